/*
 * Implements the "Produkt suchen" dialog and the loop that searches products with it. The dialog
 * keeps two pages in a QStackedWidget: a text search (text, field radio buttons, visible and
 * invisible checks) and an option search (radio buttons). Its state passes through
 * ProductSearchRequest in both directions. The constructor builds a request from the settings and
 * shows it with setRequest, and the destructor writes request() back, so the dialog reopens as it
 * was left. searchProduct repeats dialog, SQL query through TDM and, when several products match,
 * the result list, until a product is located, the user cancels or a step fails.
 */
#include "app/suchauswahl.h"

#include "app/explorerscope.h"
#include "app/suchergebnis.h"
#include "data/datamodule.h"
#include "support/messages.h"
#include "support/tools.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ladora {

namespace {

// This is the prefix of every settings key the dialog reads and writes, for example
// "TSuchauswahlForm/Suchtext".
const QString kGroup = QStringLiteral("TSuchauswahlForm");

// Radio buttons in two columns, filled top to bottom.
QGroupBox* choiceBox(QWidget* parent, const QString& title, const QStringList& captions, const char* prefix,
                     QButtonGroup* group, QList<QRadioButton*>* buttons)
{
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    // Rounded up, so that with 5 captions perColumn is 3: entries 0–2 fill the left column and 3–4
    // the right. Each button's group id is its index, which request() and setRequest() use as the
    // enum value. Its object name is prefix plus index, for example "Field0".
    const int perColumn = int((captions.size() + 1) / 2);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions.at(i), box);
        b->setObjectName(QString::fromLatin1(prefix) + QString::number(i));
        group->addButton(b, i);
        grid->addWidget(b, i % perColumn, i / perColumn);
        buttons->append(b);
    }
    return box;
}

} // namespace

TSuchauswahlForm::TSuchauswahlForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSuchauswahlForm"));
    setWindowTitle(QStringLiteral("Produkt suchen"));
    setProperty("helpContext", 11522);

    TextPageBtn = new QPushButton(QStringLiteral("&Textsuche"), this);
    TextPageBtn->setObjectName(QStringLiteral("TextPageBtn"));
    OptionPageBtn = new QPushButton(QStringLiteral("&Optionssuche"), this);
    OptionPageBtn->setObjectName(QStringLiteral("OptionPageBtn"));
    // Both page buttons are checkable and stay out of auto-default, so Enter still triggers the
    // default "Suchen". The button group below makes them exclusive.
    for (QPushButton* b : {TextPageBtn, OptionPageBtn}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
    }
    auto* pageButtons = new QButtonGroup(this);
    pageButtons->addButton(TextPageBtn);
    pageButtons->addButton(OptionPageBtn);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto* textPage = new QWidget(Pages);
    textPage->setObjectName(QStringLiteral("TextPage"));
    auto* textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(0, 0, 0, 0);
    auto* textRow = new QHBoxLayout;
    auto* textLabel = new QLabel(QStringLiteral("Suchtext:"), textPage);
    SuchEdit = new QLineEdit(textPage);
    SuchEdit->setObjectName(QStringLiteral("SuchEdit"));
    textLabel->setBuddy(SuchEdit);
    textRow->addWidget(textLabel);
    textRow->addWidget(SuchEdit, 1);
    textLayout->addLayout(textRow);
    // A button's id in m_fields is its SearchField value; the same holds for m_options and
    // SearchOption below.
    m_fields = new QButtonGroup(this);
    textLayout->addWidget(choiceBox(textPage, QStringLiteral(" Suchfeld bestimmen:"), searchFieldCaptions(), "Field",
                                    m_fields, &FieldButtons));
    auto* optionsBox = new QGroupBox(QStringLiteral(" Optionen:"), textPage);
    auto* optionsRow = new QHBoxLayout(optionsBox);
    SichtbarCheck = new QCheckBox(QStringLiteral("sichtbare Produkte"), optionsBox);
    SichtbarCheck->setObjectName(QStringLiteral("SichtbarCheck"));
    UnsichtbarCheck = new QCheckBox(QStringLiteral("unsichtbare Produkte"), optionsBox);
    UnsichtbarCheck->setObjectName(QStringLiteral("UnsichtbarCheck"));
    optionsRow->addWidget(SichtbarCheck);
    optionsRow->addWidget(UnsichtbarCheck);
    textLayout->addWidget(optionsBox);
    textLayout->addStretch();
    Pages->addWidget(textPage);

    auto* optionPage = new QWidget(Pages);
    optionPage->setObjectName(QStringLiteral("OptionPage"));
    auto* optionLayout = new QVBoxLayout(optionPage);
    optionLayout->setContentsMargins(0, 0, 0, 0);
    m_options = new QButtonGroup(this);
    optionLayout->addWidget(
        choiceBox(optionPage, QStringLiteral(" Suche:"), searchOptionCaptions(), "Option", m_options, &OptionButtons));
    optionLayout->addStretch();
    Pages->addWidget(optionPage);

    SuchenBtn = new QPushButton(QStringLiteral("&Suchen"), this);
    SuchenBtn->setObjectName(QStringLiteral("SuchenBtn"));
    SuchenBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(TextPageBtn);
    pageRow->addWidget(OptionPageBtn);
    pageRow->addStretch();
    layout->addLayout(pageRow);
    layout->addWidget(Pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SuchenBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // Tab order: page buttons, search text, field buttons, the two checks, option buttons,
    // "Suchen", "Abbruch".
    setTabOrder(TextPageBtn, OptionPageBtn);
    setTabOrder(OptionPageBtn, SuchEdit);
    QWidget* previous = SuchEdit;
    QList<QWidget*> chain(FieldButtons.begin(), FieldButtons.end());
    chain << SichtbarCheck << UnsichtbarCheck;
    chain.append(QList<QWidget*>(OptionButtons.begin(), OptionButtons.end()));
    for (QWidget* w : std::as_const(chain)) {
        setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, SuchenBtn);
    setTabOrder(SuchenBtn, CancelBtn);

    // Every radio button goes through eventFilter, which redirects tab focus to the checked entry
    // of its group.
    for (QRadioButton* b : FieldButtons + OptionButtons)
        b->installEventFilter(this);

    connect(TextPageBtn, &QPushButton::clicked, this, [this] { showPage(false); });
    connect(OptionPageBtn, &QPushButton::clicked, this, [this] { showPage(true); });
    connect(SuchenBtn, &QPushButton::clicked, this, &TSuchauswahlForm::SuchenBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // reopens as it was left
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // Stored numbers are clamped into the enum ranges. Missing keys give field 0, both checks on,
    // option 0 and the text page. A stored "Seite" of 1 means the option page.
    ProductSearchRequest r;
    r.text = settings.value(kGroup + QStringLiteral("/Suchtext")).toString();
    r.field = SearchField(
        qBound(0, settings.value(kGroup + QStringLiteral("/Suchfeld"), 0).toInt(), int(SearchField::AlleFelder)));
    r.visible = settings.value(kGroup + QStringLiteral("/Sichtbar"), true).toBool();
    r.invisible = settings.value(kGroup + QStringLiteral("/Unsichtbar"), true).toBool();
    r.option = SearchOption(
        qBound(0, settings.value(kGroup + QStringLiteral("/Suche"), 0).toInt(), int(SearchOption::OhneAbbildung)));
    r.optionPage = settings.value(kGroup + QStringLiteral("/Seite"), 0).toInt() == 1;
    setRequest(r);
    // The dialog first takes its natural size, which stays in place when no geometry is stored or
    // the stored data cannot be restored.
    resize(sizeHint());
    restoreGeometry(settings.value(kGroup + QStringLiteral("/Geometry")).toByteArray());
}

TSuchauswahlForm::~TSuchauswahlForm()
{
    // This runs on every close, accepted or cancelled, because searchProduct destroys the dialog
    // at the end of its block.
    const ProductSearchRequest r = request();
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(kGroup + QStringLiteral("/Geometry"), saveGeometry());
    settings.setValue(kGroup + QStringLiteral("/Suchtext"), r.text);
    settings.setValue(kGroup + QStringLiteral("/Suchfeld"), int(r.field));
    settings.setValue(kGroup + QStringLiteral("/Sichtbar"), r.visible);
    settings.setValue(kGroup + QStringLiteral("/Unsichtbar"), r.invisible);
    settings.setValue(kGroup + QStringLiteral("/Suche"), int(r.option));
    settings.setValue(kGroup + QStringLiteral("/Seite"), r.optionPage ? 1 : 0);
}

ProductSearchRequest TSuchauswahlForm::request() const
{
    ProductSearchRequest r;
    r.optionPage = Pages->currentIndex() == 1;
    r.text = SuchEdit->text();
    // checkedId() is -1 when no button is checked; qMax turns that into 0, the first entry.
    r.field = SearchField(qMax(0, m_fields->checkedId()));
    r.visible = SichtbarCheck->isChecked();
    r.invisible = UnsichtbarCheck->isChecked();
    r.option = SearchOption(qMax(0, m_options->checkedId()));
    return r;
}

void TSuchauswahlForm::setRequest(const ProductSearchRequest& r)
{
    SuchEdit->setText(r.text);
    // QList::value falls back to the first button when the stored index has no button.
    FieldButtons.value(int(r.field), FieldButtons.first())->setChecked(true);
    SichtbarCheck->setChecked(r.visible);
    UnsichtbarCheck->setChecked(r.invisible);
    OptionButtons.value(int(r.option), OptionButtons.first())->setChecked(true);
    // The page is chosen last, so focus goes to a widget on the page that is shown.
    showPage(r.optionPage);
}

void TSuchauswahlForm::showPage(bool optionPage)
{
    Pages->setCurrentIndex(optionPage ? 1 : 0);
    TextPageBtn->setChecked(!optionPage);
    OptionPageBtn->setChecked(optionPage);
    if (optionPage)
        OptionButtons.value(qMax(0, m_options->checkedId()))->setFocus();
    else
        SuchEdit->setFocus();
}

// Tab into a choice lands on its chosen entry, as the arrow keys go on from there.
bool TSuchauswahlForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only tab and backtab focus are redirected. For example, tabbing from SuchEdit first reaches
    // FieldButtons[0]; if "Field3" is checked, focus moves there and the original focus-in is
    // swallowed. Focus from a mouse click stays where it lands.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* button = qobject_cast<QRadioButton*>(watched);
        QButtonGroup* group = button ? button->group() : nullptr;
        if (group && !button->isChecked() && group->checkedButton() &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            group->checkedButton()->setFocus(reason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSuchauswahlForm::SuchenBtnClick()
{
    // An empty refusal message means the request is acceptable. Otherwise the message is shown and
    // focus goes to the search text or to the visibility checks.
    const SearchRefusal refusal = checkSearchRequest(request());
    if (refusal.message.isEmpty()) {
        accept();
        return;
    }
    message(refusal.message, MsgType::Information);
    if (refusal.focus == SearchRefusal::Focus::Text)
        SuchEdit->setFocus();
    else
        SichtbarCheck->setFocus();
}

// There is no search without a loaded shop and an open connection.
bool searchProduct(QWidget* parent, const std::function<bool(const QString& id)>& locate)
{
    TDM* dm = TDM::instance();
    if (!dm || !dm->hasShop() || !dm->openConnection())
        return false;
    // Its destructor closes SuchQuery on every return from the loop below, including the early
    // ones.
    struct CloseQuery
    {
        TDM* dm;
        ~CloseQuery() { dm->openSuchQuery(false); }
    } closeQuery{dm};
    // Each round builds a fresh dialog in its own block, so its destructor saves the settings
    // before the query runs.
    for (;;) {
        ProductSearchRequest request;
        {
            TSuchauswahlForm options(parent);
            if (options.exec() != QDialog::Accepted)
                return false;
            request = options.request();
        }
        {
            WaitCursor cursor;
            // The previous query is closed before the search functions are registered and the new
            // statement is opened with its bind values.
            dm->openSuchQuery(false);
            registerSearchFunctions(dm->database());
            const SearchStatement statement = searchStatement(request);
            if (!dm->openSuchQuery(true, statement.sql, statement.binds))
                return false;
        }
        TSqlDataSet* results = dm->SuchQuery;
        const int id = results->fieldIndex(QStringLiteral("id"));
        // With no match, a message is shown and the loop returns to the options dialog.
        if (results->recordCount() == 0) {
            message(QStringLiteral("Keine Übereinstimmung gefunden!"), MsgType::Information);
            continue;
        }
        // With exactly one match this row is the answer; with more, the list below may replace it.
        QString found = results->rowValue(0, id).toString();
        if (results->recordCount() > 1) {
            const int field = int(request.field);
            TSuchergebnisForm list(parent, results, searchFieldCaptions().value(field), request.text,
                                   request.optionPage);
            // "Neue Suche" starts another round and "Wählen" takes the focused id. Any other
            // answer ends the search with false.
            const int answer = list.exec();
            if (answer == TSuchergebnisForm::NeueSuche)
                continue;
            if (answer != TSuchergebnisForm::Waehlen)
                return false;
            found = list.focusedId();
        }
        // An empty id returns false without calling locate.
        return !found.isEmpty() && locate(found);
    }
}

} // namespace ladora
