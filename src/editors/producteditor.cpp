/*
 * Edits the shop's products one row at a time on the data module's ActionQuery, with the price and
 * property tables held in memory tables beside it. User edits go straight into the current row
 * through setField, while loadRow copies the row back into the widgets under m_loading so those
 * writes are not echoed. Every move to another row passes through saveQuestion first, which stores
 * or discards pending changes. afterMove then refreshes the category-link checkbox, the memory
 * tables, the widgets and the picture preview. storeProduct checks the article and order numbers,
 * saves through the data module and then adds or removes the link to the category the dialog was
 * opened for. editProduct runs the dialog and clears the shared buffers afterwards.
 */
#include "editors/producteditor.h"

#include "data/datamodule.h"
#include "data/schema.h"
#include "editors/dialogparts.h"
#include "editors/picturechooser.h"
#include "editors/picturepreview.h"
#include "support/messages.h"
#include "support/tools.h"
#include "support/ui/memokeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

// One search callback shared by all editors, empty until setProductSearch installs one; while it
// is empty the search button stays disabled. A true result makes SearchBtnClick refresh the form
// through afterMove.
std::function<bool(QWidget*)>& productSearch()
{
    static std::function<bool(QWidget*)> search;
    return search;
}

// Settings group that holds the window size; it also serves as the key prefix for the memo fields'
// wrap toggles.
const char* kSettingsGroup = "TShopEditProductForm";

// Text columns of produkt stop at their declared length.
int columnLength(const char* field)
{
    // The qualified name picks the two-argument overload outside this unnamed namespace; callers
    // treat a result of 0 or less as no limit.
    return ladora::columnLength(QStringLiteral("produkt"), QString::fromLatin1(field));
}

QString doubledAmpersands(QString text)
{
    // Checkbox texts treat & as a mnemonic marker; doubling it keeps a category name such as "A&B"
    // literal as "A&&B".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void setProductSearch(std::function<bool(QWidget*)> search)
{
    // Replaces any earlier callback; an empty function switches searching off again.
    productSearch() = std::move(search);
}

bool prepareProductDuplicate()
{
    TDM* dm = TDM::instance();
    // Refuses when there is no data module, after a fatal error, without a shop, or without a
    // current product row.
    if (!dm || TDM::fatal() || !dm->hasShop() || !dm->ActionQuery->isActive() || dm->ActionQuery->recNo() < 0)
        return false;
    // Old copy buffers are cleared before the price and property queries are opened for the
    // current product.
    dm->clearCopyBuffers();
    if (!dm->openPreisQuery(true) || !dm->openEigenschaftQuery(true))
        return false;
    QString error;
    if (!dm->loadMemTables(&error)) {
        // A load failure is escalated as a fatal error, which later callers test through
        // TDM::fatal().
        dm->fatalError(error);
        return false;
    }
    return true;
}

bool editProduct(QWidget* parent, const ProductEditRequest& request, QString* savedId)
{
    TDM* dm = TDM::instance();
    if (!dm || TDM::fatal() || !dm->hasShop() || !dm->ActionQuery->isActive())
        return false;
    bool stored = false;
    {
        TShopEditProductForm form(parent, request);
        form.exec();
        stored = form.somethingStored();
        // savedId is optional and receives the id of the last product stored in this dialog, if
        // any.
        if (savedId)
            *savedId = form.savedId();
    }
    dm->clearCopyBuffers();
    TPicturePreviewForm::closePreview();
    // Override cursors stack, so they are popped until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    return stored;
}

// --- window ------------------------------------------------------------------------------------

TShopEditProductForm::TShopEditProductForm(QWidget* parent, const ProductEditRequest& request)
    : QDialog(parent), m_dm(TDM::instance()), m_request(request)
{
    setObjectName(QStringLiteral("TShopEditProductForm"));
    setProperty("helpContext", request.helpContext);
    buildWindow();
    setupGrids();
    setMinimumSize(570, 543);
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.beginGroup(QString::fromLatin1(kSettingsGroup));
    // The stored size never goes below the minimum: a saved width of 400 opens at 570.
    resize(qMax(570, settings.value(QStringLiteral("Width"), 570).toInt()),
           qMax(543, settings.value(QStringLiteral("Height"), 543).toInt()));
    settings.endGroup();

    // Any scroll, insert, cancel or post on the product query refills the widgets from the row.
    connect(m_dm->ActionQuery, &TSqlDataSet::afterScroll, this, &TShopEditProductForm::loadRow);
    connect(m_dm->ActionQuery, &TSqlDataSet::afterInsert, this, &TShopEditProductForm::loadRow);
    connect(m_dm->ActionQuery, &TSqlDataSet::afterCancel, this, &TShopEditProductForm::loadRow);
    connect(m_dm->ActionQuery, &TSqlDataSet::afterPost, this, &TShopEditProductForm::loadRow);
    // Changes in the price or property tables re-evaluate the buttons and the title through
    // updateState.
    connect(m_dm->MemPreisTable, &TMemTable::changed, this, &TShopEditProductForm::updateState);
    connect(m_dm->MemEigenschaftTable, &TMemTable::changed, this, &TShopEditProductForm::updateState);

    // a new row or one already being edited (a duplicate) takes its prices from the snapshots
    const auto state = m_dm->ActionQuery->state();
    afterMove(state == TSqlDataSet::State::Insert || state == TSqlDataSet::State::Edit);
    // The dialog always opens on the short-info page with the article number focused.
    PageControl->setCurrentIndex(0);
    DBArtikelNr->setFocus();
}

TShopEditProductForm::~TShopEditProductForm()
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.beginGroup(QString::fromLatin1(kSettingsGroup));
    // The size is saved on every close, so the next editor opens at the size this one had.
    settings.setValue(QStringLiteral("Width"), width());
    settings.setValue(QStringLiteral("Height"), height());
    settings.endGroup();
    // Models are detached from the grids before the memory tables behind them are closed.
    BetragGrid->setModel(nullptr);
    BezeichnungGrid->setModel(nullptr);
    if (m_dm) {
        m_dm->MemPreisTable->close();
        m_dm->MemEigenschaftTable->close();
        m_dm->openPreisQuery(false);
        m_dm->openEigenschaftQuery(false);
        m_dm->clearCopyBuffers();
    }
    TPicturePreviewForm::closePreview();
}

void TShopEditProductForm::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    DBArtikelNr = new QLineEdit(this);
    DBBezeichnung = new QLineEdit(this);
    DBUntertitel = new QLineEdit(this);
    DBUntertitel->setMinimumWidth(405);
    bindLine(DBArtikelNr, "ArtikelNr");
    bindLine(DBBezeichnung, "Produktbezeichnung");
    bindLine(DBUntertitel, "Untertitel");
    DBArtikelNr->setObjectName(QStringLiteral("DBArtikelNr"));
    DBBezeichnung->setObjectName(QStringLiteral("DBBezeichnung"));
    DBUntertitel->setObjectName(QStringLiteral("DBUntertitel"));
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    top->addWidget(label(QStringLiteral("ArtikelNr.:"), DBArtikelNr), 0, 0);
    top->addWidget(DBArtikelNr, 0, 1);
    top->addWidget(label(QStringLiteral("Bezeichnung:"), DBBezeichnung), 1, 0);
    top->addWidget(DBBezeichnung, 1, 1, 1, 2);
    top->addWidget(label(QStringLiteral("Untertitel:"), DBUntertitel), 2, 0);
    top->addWidget(DBUntertitel, 2, 1, 1, 2);
    DBSichtbar = new QCheckBox(QStringLiteral("Produkt im Shop anzeigen"), this);
    DBSichtbar->setObjectName(QStringLiteral("DBSichtbar"));
    DBSichtbar_Detail = new QCheckBox(QStringLiteral("Detailinfo im Shop anzeigen"), this);
    DBSichtbar_Detail->setObjectName(QStringLiteral("DBSichtbar_Detail"));
    // clicked fires only for user clicks, so the setChecked calls in loadRow write nothing back.
    connect(DBSichtbar, &QCheckBox::clicked, this, [this](bool on) { setField(QStringLiteral("Sichtbar"), on); });
    connect(DBSichtbar_Detail, &QCheckBox::clicked, this,
            [this](bool on) { setField(QStringLiteral("Sichtbar_Detail"), on); });
    auto* flags = new QHBoxLayout;
    flags->addWidget(DBSichtbar);
    flags->addWidget(DBSichtbar_Detail);
    flags->addStretch();
    top->addLayout(flags, 3, 1, 1, 2);
    DBLieferzeit = new QLineEdit(this);
    DBLieferzeit->setObjectName(QStringLiteral("DBLieferzeit"));
    DBLieferzeit->setPlaceholderText(QStringLiteral("leer: Lieferzeit aus der Einrichtung des Shops"));
    bindLine(DBLieferzeit, "Lieferzeit");
    top->addWidget(label(QStringLiteral("Lieferzeit:"), DBLieferzeit), 4, 0);
    top->addWidget(DBLieferzeit, 4, 1, 1, 2);
    top->setColumnStretch(2, 1);
    layout->addLayout(top);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildShortPage(), QStringLiteral("Kurzinfo"));
    PageControl->addTab(buildDetailPage(), QStringLiteral("Detailinfo"));
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { showActivePagePreview(); });
    layout->addWidget(PageControl, 1);

    InfoBox = new QCheckBox(this);
    InfoBox->setObjectName(QStringLiteral("InfoBox"));
    // The link checkbox is set up only when the dialog was opened for a category, and its caption
    // carries the category name.
    if (!m_request.nodeId.isEmpty()) {
        InfoBox->setText(
            QStringLiteral("Verknüpfung für Kategorie '%1' erstellen").arg(doubledAmpersands(m_request.nodeCaption)));
        InfoBox->setChecked(true);
        // measured on the text as shown, where "&&" is one character
        InfoBox->setFixedWidth(
            InfoBox->fontMetrics().horizontalAdvance(
                QStringLiteral("Verknüpfung für Kategorie '%1' erstellen").arg(m_request.nodeCaption)) +
            22);
    }
    InfoBox->setHidden(m_request.nodeId.isEmpty());
    layout->addWidget(InfoBox);
    layout->addWidget(buildBottomBar());
}

QWidget* TShopEditProductForm::memoWithWrap(QPlainTextEdit** memo, const char* memoName, const char* toggleName,
                                            const char* fieldName)
{
    // Each memo gets its own wrap toggle, remembered under the key kSettingsGroup/<toggle name>.
    auto* box = new TWrapMemo(this, QString::fromLatin1(memoName), QString::fromLatin1(toggleName),
                              QString::fromLatin1(kSettingsGroup) + QLatin1Char('/') + QString::fromLatin1(toggleName));
    QPlainTextEdit* edit = box->memo();
    const QString name = QString::fromLatin1(fieldName);
    // textChanged also fires when loadRow fills the memo; the m_loading test keeps those loads
    // from writing back into the row.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, name] {
        if (!m_loading)
            setField(name, edit->toPlainText());
    });
    *memo = edit;
    return box;
}

void TShopEditProductForm::bindLine(QLineEdit* edit, const char* fieldName)
{
    // Limits typing to the declared column length; a length of 0 or less leaves the edit
    // unlimited.
    if (const int length = columnLength(fieldName); length > 0)
        edit->setMaxLength(length);
    const QString name = QString::fromLatin1(fieldName);
    // textEdited fires for typing only, so the setText calls in loadRow never mark the row
    // modified.
    connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) { setField(name, text); });
}

void TShopEditProductForm::bindAlignment(QComboBox* combo, const char* fieldName)
{
    fillAlignmentCombo(combo);
    const QString name = QString::fromLatin1(fieldName);
    // activated fires only for user choices; the item's data, not its caption, is written to the
    // field.
    connect(combo, &QComboBox::activated, this,
            [this, combo, name](int index) { setField(name, combo->itemData(index).toString()); });
}

void TShopEditProductForm::fillVatChoice()
{
    DBUmsatzsteuer_Id->clear();
    // If the VAT query cannot be opened, the choice stays empty and loadRow selects nothing.
    if (!m_dm->openUstQuery(true))
        return;
    TSqlDataSet* ust = m_dm->UstQuery;
    const int idCol = ust->fieldIndex(QStringLiteral("id"));
    const int nameCol = ust->fieldIndex(QStringLiteral("Bezeichnung"));
    // Captions come from Bezeichnung, and each item carries its row's id, which loadRow matches
    // against Umsatzsteuer_Id.
    for (int r = 0; r < ust->recordCount(); ++r)
        DBUmsatzsteuer_Id->addItem(ust->rowValue(r, nameCol).toString(), ust->rowValue(r, idCol));
}

QWidget* TShopEditProductForm::buildShortPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Kurzbeschreibung:"), page), 0, 0, 1, 4);
    layout->addWidget(memoWithWrap(&DBKuerzbeschreibung, "DBKuerzbeschreibung", "WrapKurz", "Kurzbeschreibung"), 1, 0,
                      1, 4);

    DBAbbildung = new QLineEdit(page);
    DBAbbildung->setObjectName(QStringLiteral("DBAbbildung"));
    bindLine(DBAbbildung, "Abbildung");
    // Re-evaluates the copy button while the picture name is typed.
    connect(DBAbbildung, &QLineEdit::textEdited, this, [this] { updateState(); });
    auto* choose = new QPushButton(QStringLiteral("..."), page);
    choose->setObjectName(QStringLiteral("ChoosePictureBtn"));
    choose->setToolTip(QStringLiteral("Abbildung wählen"));
    choose->setFixedWidth(40);
    connect(choose, &QPushButton::clicked, this, [this] { ChoosePictureClick(false); });
    CopyToDetailBtn = new QPushButton(QStringLiteral(">>"), page);
    CopyToDetailBtn->setObjectName(QStringLiteral("CopyToDetailBtn"));
    CopyToDetailBtn->setFixedWidth(40);
    CopyToDetailBtn->setToolTip(QStringLiteral("Abbildung nach Detailinfo kopieren"));
    connect(CopyToDetailBtn, &QPushButton::clicked, this, [this] { CopyPictureClick(true); });
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(DBAbbildung, 1);
    pictureRow->addWidget(choose);
    pictureRow->addWidget(CopyToDetailBtn);
    auto* pictureLabel = new QLabel(QStringLiteral("Abbildung:"), page);
    pictureLabel->setBuddy(DBAbbildung);
    layout->addWidget(pictureLabel, 2, 0);
    layout->addLayout(pictureRow, 2, 1, 1, 3);

    DBAusrichtung = new QComboBox(page);
    DBAusrichtung->setObjectName(QStringLiteral("DBAusrichtung"));
    bindAlignment(DBAusrichtung, "Ausrichtung");
    Design2CheckKurz = new QToolButton(page);
    Design2CheckKurz->setObjectName(QStringLiteral("Design2CheckKurz"));
    Design2CheckKurz->setCheckable(true);
    Design2CheckKurz->setText(QStringLiteral("Z"));
    Design2CheckKurz->setToolTip(QStringLiteral("Zusatzdesign"));
    // The button shows the inverse of RahmenKurz: pressed stores false, released stores true, and
    // loadRow inverts the value the same way.
    connect(Design2CheckKurz, &QToolButton::clicked, this,
            [this](bool down) { setField(QStringLiteral("RahmenKurz"), !down); });
    DBUmsatzsteuer_Id = new QComboBox(page);
    DBUmsatzsteuer_Id->setObjectName(QStringLiteral("DBUmsatzsteuer_Id"));
    DBUmsatzsteuer_Id->setMaxVisibleItems(8);
    DBUmsatzsteuer_Id->view()->setMinimumWidth(130);
    fillVatChoice();
    connect(DBUmsatzsteuer_Id, &QComboBox::activated, this,
            [this](int index) { setField(QStringLiteral("Umsatzsteuer_Id"), DBUmsatzsteuer_Id->itemData(index)); });
    auto* alignRow = new QHBoxLayout;
    auto* alignLabel = new QLabel(QStringLiteral("Ausrichtung:"), page);
    alignLabel->setBuddy(DBAusrichtung);
    auto* vatLabel = new QLabel(QStringLiteral("Umsatzsteuer:"), page);
    vatLabel->setBuddy(DBUmsatzsteuer_Id);
    alignRow->addWidget(DBAusrichtung);
    alignRow->addWidget(Design2CheckKurz);
    alignRow->addSpacing(20);
    alignRow->addWidget(vatLabel);
    alignRow->addWidget(DBUmsatzsteuer_Id);
    alignRow->addStretch();
    layout->addWidget(alignLabel, 3, 0);
    layout->addLayout(alignRow, 3, 1, 1, 3);

    // order numbers with their prices, and the properties of the selected number
    auto* prices = new QGroupBox(QStringLiteral("Preisgebung"), page);
    auto* pricesLayout = new QGridLayout(prices);
    BetragGrid = new QTableView(prices);
    BetragGrid->setObjectName(QStringLiteral("BetragGrid"));
    auto navButton = [](QWidget* parent, const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    auto* priceNav = new QHBoxLayout;
    auto* pIns = navButton(prices, "PreisInsertBtn", QStringLiteral("+"), QStringLiteral("Neue Bestellnummer"));
    auto* pDel = navButton(prices, "PreisDeleteBtn", QStringLiteral("-"), QStringLiteral("Bestellnummer löschen"));
    auto* pEdit =
        navButton(prices, "PreisEditBtn", QStringLiteral("..."), QStringLiteral("Bestellnummer bearbeiten..."));
    connect(pIns, &QToolButton::clicked, this, &TShopEditProductForm::PreisInsert);
    connect(pDel, &QToolButton::clicked, this, &TShopEditProductForm::PreisDelete);
    connect(pEdit, &QToolButton::clicked, this, &TShopEditProductForm::PreisEdit);
    for (QToolButton* b : {pIns, pDel, pEdit})
        priceNav->addWidget(b);
    priceNav->addStretch();
    pricesLayout->addWidget(BetragGrid, 0, 0);
    pricesLayout->addLayout(priceNav, 1, 0);

    auto* propLabel = new QLabel(QStringLiteral("Eigenschaften:"), prices);
    BezeichnungGrid = new QTableView(prices);
    BezeichnungGrid->setObjectName(QStringLiteral("BezeichnungGrid"));
    propLabel->setBuddy(BezeichnungGrid);
    DBOptionen = new QPlainTextEdit(prices);
    DBOptionen->setObjectName(QStringLiteral("DBOptionen"));
    tabMovesOn(DBOptionen);
    auto* propNav = new QHBoxLayout;
    auto* eIns = navButton(prices, "EigenschaftInsertBtn", QStringLiteral("+"), QStringLiteral("Neue Eigenschaft"));
    auto* eDel = navButton(prices, "EigenschaftDeleteBtn", QStringLiteral("-"), QStringLiteral("Eigenschaft löschen"));
    auto* eEdit =
        navButton(prices, "EigenschaftEditBtn", QStringLiteral("..."), QStringLiteral("Eigenschaft bearbeiten..."));
    connect(eIns, &QToolButton::clicked, this, &TShopEditProductForm::EigenschaftInsert);
    connect(eDel, &QToolButton::clicked, this, &TShopEditProductForm::EigenschaftDelete);
    connect(eEdit, &QToolButton::clicked, this, &TShopEditProductForm::EigenschaftEdit);
    for (QToolButton* b : {eIns, eDel, eEdit})
        propNav->addWidget(b);
    propNav->addStretch();
    auto* props = new QGridLayout;
    props->addWidget(propLabel, 0, 0);
    props->addWidget(BezeichnungGrid, 1, 0);
    props->addWidget(DBOptionen, 1, 1);
    props->addLayout(propNav, 2, 0);
    pricesLayout->addLayout(props, 0, 1, 2, 1);
    BetragGrid->setMinimumWidth(190);
    pricesLayout->setColumnStretch(0, 3);
    pricesLayout->setColumnStretch(1, 4);
    layout->addWidget(prices, 4, 0, 1, 4);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(4, 3);
    layout->setColumnStretch(3, 1);
    return page;
}

QWidget* TShopEditProductForm::buildDetailPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    DBAbbildung_Detail = new QLineEdit(page);
    DBAbbildung_Detail->setObjectName(QStringLiteral("DBAbbildung_Detail"));
    bindLine(DBAbbildung_Detail, "Abbildung_Detail");
    connect(DBAbbildung_Detail, &QLineEdit::textEdited, this, [this] { updateState(); });
    auto* choose = new QPushButton(QStringLiteral("..."), page);
    choose->setObjectName(QStringLiteral("ChoosePictureDetailBtn"));
    choose->setToolTip(QStringLiteral("Abbildung wählen"));
    choose->setFixedWidth(40);
    connect(choose, &QPushButton::clicked, this, [this] { ChoosePictureClick(true); });
    CopyToShortBtn = new QPushButton(QStringLiteral("<<"), page);
    CopyToShortBtn->setObjectName(QStringLiteral("CopyToShortBtn"));
    CopyToShortBtn->setFixedWidth(40);
    CopyToShortBtn->setToolTip(QStringLiteral("Abbildung nach Kurzinfo kopieren"));
    connect(CopyToShortBtn, &QPushButton::clicked, this, [this] { CopyPictureClick(false); });
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(DBAbbildung_Detail, 1);
    pictureRow->addWidget(choose);
    pictureRow->addWidget(CopyToShortBtn);
    auto* pictureLabel = new QLabel(QStringLiteral("Abbildung:"), page);
    pictureLabel->setBuddy(DBAbbildung_Detail);
    layout->addWidget(pictureLabel, 0, 0);
    layout->addLayout(pictureRow, 0, 1);

    DBHersteller = new QLineEdit(page);
    DBHersteller->setObjectName(QStringLiteral("DBHersteller"));
    bindLine(DBHersteller, "Hersteller");
    auto* makerLabel = new QLabel(QStringLiteral("Hersteller:"), page);
    makerLabel->setBuddy(DBHersteller);
    layout->addWidget(makerLabel, 1, 0);
    layout->addWidget(DBHersteller, 1, 1);

    DBAusrichtung_Detail = new QComboBox(page);
    DBAusrichtung_Detail->setObjectName(QStringLiteral("DBAusrichtung_Detail"));
    bindAlignment(DBAusrichtung_Detail, "Ausrichtung_Detail");
    Design2CheckLang = new QToolButton(page);
    Design2CheckLang->setObjectName(QStringLiteral("Design2CheckLang"));
    Design2CheckLang->setCheckable(true);
    Design2CheckLang->setText(QStringLiteral("Z"));
    Design2CheckLang->setToolTip(QStringLiteral("Zusatzdesign"));
    // Uses the same inverted mapping as the short page, here for RahmenDetail.
    connect(Design2CheckLang, &QToolButton::clicked, this,
            [this](bool down) { setField(QStringLiteral("RahmenDetail"), !down); });
    auto* alignLabel = new QLabel(QStringLiteral("Ausrichtung:"), page);
    alignLabel->setBuddy(DBAusrichtung_Detail);
    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(DBAusrichtung_Detail);
    alignRow->addWidget(Design2CheckLang);
    alignRow->addStretch();
    layout->addWidget(alignLabel, 2, 0);
    layout->addLayout(alignRow, 2, 1);

    DetailPages = new QTabWidget(page);
    DetailPages->setObjectName(QStringLiteral("DetailPages"));
    DetailPages->addTab(memoWithWrap(&DBDetailbeschreibung, "DBDetailbeschreibung", "WrapLang", "Detailbeschreibung"),
                        QStringLiteral("Langbeschreibung"));
    DetailPages->addTab(memoWithWrap(&DBBesonderheiten, "DBBesonderheiten", "WrapBesonderheiten", "Besonderheiten"),
                        QStringLiteral("Besonderheiten"));
    DetailPages->addTab(memoWithWrap(&DBAnhang, "DBAnhang", "WrapAnhang", "Anhang"), QStringLiteral("Anhang"));
    layout->addWidget(DetailPages, 3, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

QWidget* TShopEditProductForm::buildBottomBar()
{
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QHBoxLayout;
    auto* buttons = new QHBoxLayout;
    rows->addLayout(layout);
    rows->addLayout(buttons);
    RecordLabel = new QLabel(QStringLiteral("Datensatz"), bar);
    RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
    layout->addWidget(RecordLabel);
    struct Nav
    {
        const char* name;
        const char* text;
        const char* hint;
        void (TShopEditProductForm::*handler)();
    };
    // Each entry binds a button to a member handler through a member function pointer.
    const Nav navs[] = {
        {"NavFirstBtn", "|<", "Erstes Produkt", &TShopEditProductForm::NavFirst},
        {"NavPriorBtn", "<", "Vorheriges Produkt", &TShopEditProductForm::NavPrior},
        {"NavNextBtn", ">", "Nächstes Produkt", &TShopEditProductForm::NavNext},
        {"NavLastBtn", ">|", "Letztes Produkt", &TShopEditProductForm::NavLast},
        {"NavInsertBtn", "+", "Neues Produkt", &TShopEditProductForm::NavInsert},
        {"NavDeleteBtn", "-", "Produkt löschen", &TShopEditProductForm::NavDelete},
        {"NavPostBtn", "\u2713", "Übernehmen", &TShopEditProductForm::NavPost},
        {"NavCancelBtn", "x", "Änderungen verwerfen", &TShopEditProductForm::NavCancel},
    };
    for (const Nav& n : navs) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(n.name));
        b->setText(QString::fromUtf8(n.text));
        b->setToolTip(QString::fromUtf8(n.hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, n.handler);
        layout->addWidget(b);
        // The post and cancel buttons are kept so that updateState can enable them only while the
        // row is modified.
        if (QLatin1String(n.name) == QLatin1String("NavPostBtn"))
            NavPostBtn = b;
        else if (QLatin1String(n.name) == QLatin1String("NavCancelBtn"))
            NavCancelBtn = b;
    }
    layout->addStretch();
    DuplicateBtn = new QPushButton(QStringLiteral("Duplizieren..."), bar);
    DuplicateBtn->setObjectName(QStringLiteral("DuplicateBtn"));
    SearchBtn = new QPushButton(QStringLiteral("Suchen..."), bar);
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    OkBtn = new QPushButton(QStringLiteral("&Nehmen"), bar);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), bar);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(DuplicateBtn, &QPushButton::clicked, this, &TShopEditProductForm::DuplicateBtnClick);
    connect(SearchBtn, &QPushButton::clicked, this, &TShopEditProductForm::SearchBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TShopEditProductForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TShopEditProductForm::CancelBtnClick);
    buttons->addWidget(DuplicateBtn);
    buttons->addWidget(SearchBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    return bar;
}

// --- row and state -------------------------------------------------------------------------------

QString TShopEditProductForm::field(const QString& name) const
{
    return m_dm->ActionQuery->value(name).toString();
}

bool TShopEditProductForm::isNewRow() const
{
    return m_dm->ActionQuery->state() == TSqlDataSet::State::Insert;
}

bool TShopEditProductForm::isModified() const
{
    return m_dm->ActionQuery->isModified();
}

void TShopEditProductForm::setField(const QString& name, const QVariant& value)
{
    // Writes are ignored while loadRow fills the widgets, so loading never modifies the row.
    if (m_loading)
        return;
    m_dm->ActionQuery->setValue(name, value);
    updateState();
}

void TShopEditProductForm::loadRow()
{
    // m_loading stays set for the whole fill, so signals from programmatic changes do not write
    // back; updateState runs once at the end.
    m_loading = true;
    const TSqlDataSet* q = m_dm->ActionQuery;
    auto text = [q](const char* name) { return q->value(QString::fromLatin1(name)).toString(); };
    auto flag = [q](const char* name) { return q->value(QString::fromLatin1(name)).toBool(); };
    // Texts are set only when they differ, which keeps the cursor and selection of a field that
    // has not changed.
    auto setLine = [](QLineEdit* e, const QString& t) {
        if (e->text() != t)
            e->setText(t);
    };
    auto setMemo = [](QPlainTextEdit* e, const QString& t) {
        if (e->toPlainText() != t)
            e->setPlainText(t);
    };
    setLine(DBArtikelNr, text("ArtikelNr"));
    setLine(DBBezeichnung, text("Produktbezeichnung"));
    setLine(DBUntertitel, text("Untertitel"));
    setLine(DBLieferzeit, text("Lieferzeit"));
    setLine(DBAbbildung, text("Abbildung"));
    setLine(DBAbbildung_Detail, text("Abbildung_Detail"));
    setLine(DBHersteller, text("Hersteller"));
    setMemo(DBKuerzbeschreibung, text("Kurzbeschreibung"));
    setMemo(DBDetailbeschreibung, text("Detailbeschreibung"));
    setMemo(DBBesonderheiten, text("Besonderheiten"));
    setMemo(DBAnhang, text("Anhang"));
    DBSichtbar->setChecked(flag("Sichtbar"));
    DBSichtbar_Detail->setChecked(flag("Sichtbar_Detail"));
    // The stored alignment is matched trimmed and lower-cased against the item data; an unknown
    // value gives index -1, which means no selection.
    DBAusrichtung->setCurrentIndex(DBAusrichtung->findData(text("Ausrichtung").trimmed().toLower()));
    DBAusrichtung_Detail->setCurrentIndex(
        DBAusrichtung_Detail->findData(text("Ausrichtung_Detail").trimmed().toLower()));
    Design2CheckKurz->setChecked(!flag("RahmenKurz"));
    Design2CheckLang->setChecked(!flag("RahmenDetail"));
    const QVariant vat = q->value(QStringLiteral("Umsatzsteuer_Id"));
    int vatIndex = -1;
    // VAT ids are compared as strings. A null id or no match leaves index -1, and when ids repeat
    // the last match wins.
    for (int i = 0; i < DBUmsatzsteuer_Id->count() && !vat.isNull(); ++i)
        if (DBUmsatzsteuer_Id->itemData(i).toString() == vat.toString())
            vatIndex = i;
    DBUmsatzsteuer_Id->setCurrentIndex(vatIndex);
    m_loading = false;
    updateState();
}

void TShopEditProductForm::updateState()
{
    const bool fresh = isNewRow();
    const bool modified = isModified();
    const bool hasRow = m_dm->ActionQuery->recNo() >= 0;
    setWindowTitle(fresh ? QStringLiteral("Produkt hinzufügen") : QStringLiteral("Produkt bearbeiten"));
    // The detail flag can only be edited while the product itself is shown in the shop.
    DBSichtbar_Detail->setEnabled(DBSichtbar->isChecked());
    // Duplicate and search need a saved, unmodified current row; search also needs an installed
    // callback.
    DuplicateBtn->setEnabled(hasRow && !fresh && !modified);
    SearchBtn->setEnabled(hasRow && !fresh && !modified && bool(productSearch()));
    NavPostBtn->setEnabled(modified);
    NavCancelBtn->setEnabled(modified);
    CopyToDetailBtn->setEnabled(!DBAbbildung->text().isEmpty());
    CopyToShortBtn->setEnabled(!DBAbbildung_Detail->text().isEmpty());
    const int count = m_dm->ActionQuery->recordCount();
    // recNo is zero-based: recNo 0 of 5 rows shows "Datensatz: 1 von 5".
    RecordLabel->setText(fresh ? QStringLiteral("Datensatz: neu")
                               : QStringLiteral("Datensatz: %1 von %2").arg(m_dm->ActionQuery->recNo() + 1).arg(count));
}

bool TShopEditProductForm::linkExists(const QString& produktId)
{
    // Without a category or a product id there is no link to look for.
    if (m_request.nodeId.isEmpty() || produktId.isEmpty())
        return false;
    return m_dm->singleValue(QStringLiteral("select count(*) from zuordnung where kategorie_id=? and produkt_id=?"),
                             {m_request.nodeId.toLongLong(), produktId.toLongLong()})
               .toInt() > 0;
}

void TShopEditProductForm::rememberLinkState()
{
    m_linkChecked = InfoBox->isChecked();
}

void TShopEditProductForm::afterMove(bool fromSnapshots)
{
    if (!m_request.nodeId.isEmpty()) {
        // The checkbox is shown for a new row, or for an existing product already linked to the
        // category, so the user can keep or drop that link. It starts checked either way, and that
        // state is remembered for discardChanges.
        const bool shown = isNewRow() || linkExists(field(QStringLiteral("id")));
        InfoBox->setHidden(!shown);
        InfoBox->setChecked(true);
        rememberLinkState();
    }
    // The memory tables are reloaded before loadRow, so the grids and the fields show the same
    // product.
    reloadMemTables(fromSnapshots);
    loadRow();
    showActivePagePreview();
}

void TShopEditProductForm::discardChanges()
{
    // Read before cancel, which ends the insert state.
    const bool wasNew = isNewRow();
    if (isModified())
        m_dm->ActionQuery->cancel();
    if (wasNew) {
        // Cancelling a new row leaves a different row current, so the full move refresh runs.
        afterMove(false);
        return;
    }
    // An existing row keeps its place; only the checkbox returns to the state remembered on the
    // last move or save.
    InfoBox->setChecked(m_linkChecked);
    reloadMemTables(false);
    loadRow();
    showActivePagePreview();
}

// --- preview ----------------------------------------------------------------------------------------

void TShopEditProductForm::showPreview(const QString& reference)
{
    // The second argument is true for a blank or whitespace-only reference.
    TPicturePreviewForm::instance()->request(reference, reference.trimmed().isEmpty(), this);
}

void TShopEditProductForm::showActivePagePreview()
{
    // Page 1 is Detailinfo and uses Abbildung_Detail; any other page uses Abbildung.
    showPreview(
        field(PageControl->currentIndex() == 1 ? QStringLiteral("Abbildung_Detail") : QStringLiteral("Abbildung")));
}

// --- buttons ----------------------------------------------------------------------------------------

bool TShopEditProductForm::saveQuestion(bool offerCancel)
{
    // There is nothing to ask when the row is unchanged.
    if (!isModified())
        return true;
    const QString text = QStringLiteral("Aktuelle Änderungen übernehmen?");
    // Without offerCancel, a plain yes/no confirmation maps to Yes or No, so Cancel cannot occur.
    const MsgAnswer answer = offerCancel ? confirmOrCancel(text) : (confirm(text) ? MsgAnswer::Yes : MsgAnswer::No);
    if (answer == MsgAnswer::Cancel)
        return false;
    if (answer == MsgAnswer::No) {
        discardChanges();
        return true;
    }
    // Yes returns whatever storeProduct reports, so a refused article number keeps the user on the
    // row.
    return storeProduct();
}

void TShopEditProductForm::OkBtnClick()
{
    // With changes pending, only the save question runs, and link handling happens inside
    // storeProduct. The dialog closes unless the user cancels or the save fails.
    if (isModified()) {
        if (!saveQuestion(true))
            return;
        done(QDialog::Accepted);
        return;
    }
    const QString id = field(QStringLiteral("id"));
    // With no changes, only the category link can differ. It is offered when the checkbox is shown
    // and the product has an id.
    if (!m_request.nodeId.isEmpty() && !InfoBox->isHidden() && !id.isEmpty()) {
        const QString artikelNr = field(QStringLiteral("ArtikelNr"));
        const bool linked = linkExists(id);
        // Checked but unlinked asks to create the link; unchecked but linked asks to remove it.
        // Both questions default to No, Cancel keeps the dialog open, and m_stored is set only
        // when the change succeeds.
        if (InfoBox->isChecked() && !linked) {
            const MsgAnswer a = Messages::show(
                {MsgType::Confirmation, MsgButtons::YesNoCancel, MsgAnswer::No, QStringLiteral("Verknüpfung erzeugen"),
                 QStringLiteral("Verknüpfung erzeugen\r\rVerknüpfung für Produkt mit ArtikelNr.: '%1' in Kategorie "
                                "'%2' soll erzeugt werden!\r\rSind Sie sicher?")
                     .arg(artikelNr, m_request.nodeCaption),
                 0, true});
            if (a == MsgAnswer::Cancel)
                return;
            if (a == MsgAnswer::Yes && m_dm->assign(m_request.nodeId, id))
                m_stored = true;
        } else if (!InfoBox->isChecked() && linked) {
            const MsgAnswer a = Messages::show(
                {MsgType::Warning, MsgButtons::YesNoCancel, MsgAnswer::No, QStringLiteral("Verknüpfung löschen"),
                 QStringLiteral("Verknüpfung löschen\r\rVerknüpfung für Produkt mit ArtikelNr.: '%1' in Kategorie "
                                "'%2' soll gelöscht werden!\r\rSind Sie sicher?")
                     .arg(artikelNr, m_request.nodeCaption),
                 0, true});
            if (a == MsgAnswer::Cancel)
                return;
            if (a == MsgAnswer::Yes && m_dm->removeAssignment(m_request.nodeId, id))
                m_stored = true;
        }
    }
    done(QDialog::Accepted);
}

void TShopEditProductForm::CancelBtnClick()
{
    // Pending changes are discarded before the dialog is rejected.
    if (isModified())
        discardChanges();
    done(QDialog::Rejected);
}

void TShopEditProductForm::reject()
{
    // Escape and any other reject take the same discard path as the Abbruch button.
    CancelBtnClick();
}

void TShopEditProductForm::closeEvent(QCloseEvent* event)
{
    // An unchanged row closes at once as rejected.
    if (!isModified()) {
        event->accept();
        done(QDialog::Rejected);
        return;
    }
    if (!saveQuestion(true)) {
        event->ignore();
        return;
    }
    event->accept();
    // After the save question, the close counts as accepted only if something was stored during
    // this dialog.
    done(m_stored ? QDialog::Accepted : QDialog::Rejected);
}

void TShopEditProductForm::DuplicateBtnClick()
{
    if (isNewRow() || isModified() || m_dm->ActionQuery->recNo() < 0)
        return;
    reloadMemTables(false); // takes the snapshots of this product
    // The row copy is taken before append, which moves the query to the new empty row that
    // applyRecordCopy then fills.
    m_dm->takeRecordCopy();
    if (!m_dm->ActionQuery->append())
        return;
    m_dm->applyRecordCopy();
    // true makes afterMove take prices and properties from the snapshots just taken, rather than
    // from the new row.
    afterMove(true);
    PageControl->setCurrentIndex(0);
    DBArtikelNr->setFocus();
}

void TShopEditProductForm::SearchBtnClick()
{
    // Searching is refused on a new or modified row, in line with the disabled button.
    if (!productSearch() || isNewRow() || isModified())
        return;
    if (productSearch()(this))
        afterMove(false);
}

bool TShopEditProductForm::moveGuarded(const std::function<void()>& move)
{
    // The move runs only after pending changes are stored or discarded; a cancelled question or a
    // failed save keeps the current row.
    if (!saveQuestion(true))
        return false;
    move();
    afterMove(false);
    return true;
}

void TShopEditProductForm::NavFirst()
{
    moveGuarded([this] { m_dm->ActionQuery->first(); });
}

void TShopEditProductForm::NavPrior()
{
    moveGuarded([this] { m_dm->ActionQuery->prior(); });
}

void TShopEditProductForm::NavNext()
{
    moveGuarded([this] { m_dm->ActionQuery->next(); });
}

void TShopEditProductForm::NavLast()
{
    moveGuarded([this] { m_dm->ActionQuery->last(); });
}

void TShopEditProductForm::NavInsert()
{
    // Focus moves to the article number only when the save question let the insert through.
    if (moveGuarded([this] { m_dm->ActionQuery->append(); })) {
        PageControl->setCurrentIndex(0);
        DBArtikelNr->setFocus();
    }
}

void TShopEditProductForm::NavPost()
{
    // The result is not checked here; the preview is refreshed and the copy buffers are cleared
    // either way.
    saveQuestion(false);
    showActivePagePreview();
    m_dm->clearCopyBuffers();
}

void TShopEditProductForm::NavCancel()
{
    discardChanges();
}

void TShopEditProductForm::NavDelete()
{
    if (m_dm->ActionQuery->recNo() < 0)
        return;
    const QString text = QStringLiteral("Produkt löschen\r\rProdukt mit ArtikelNr.: '%1' soll gelöscht werden!\r\r"
                                        "A C H T U N G\rNach diesem Vorgang kann dieses Produkt nicht "
                                        "wiederhergestellt werden!\r\rSind Sie sicher?")
                             .arg(field(QStringLiteral("ArtikelNr")));
    if (!warningQuestion(QStringLiteral("Produkt löschen"), text))
        return;
    // A new row was never stored, so deleting it only cancels the insert.
    if (isNewRow()) {
        m_dm->ActionQuery->cancel();
    } else {
        const QString id = field(QStringLiteral("id"));
        if (isModified())
            m_dm->ActionQuery->cancel();
        // Links to every category (an empty node id) are removed before the product itself; a
        // failure stops here without moving.
        if (!m_dm->removeAssignment(QString(), id) || !m_dm->deleteProduct(id))
            return;
        // Set as soon as the deletion succeeds, so the caller sees a change even if the refresh
        // fails.
        m_stored = true;
        if (!m_dm->ActionQuery->refresh())
            return;
    }
    afterMove(false);
}

void TShopEditProductForm::ChoosePictureClick(bool detail)
{
    const QString name = detail ? QStringLiteral("Abbildung_Detail") : QStringLiteral("Abbildung");
    QString reference = field(name);
    // A cancelled choice leaves the field as it was.
    if (!choosePictureReference(this, &reference, false))
        return;
    // a picture outside the shop's picture places is stored with its whole path
    if (const int length = columnLength(detail ? "Abbildung_Detail" : "Abbildung");
        length > 0 && reference.size() > length) {
        // Example: with a column length of 100, a 130-character path is refused and the field
        // keeps its old value.
        message(QStringLiteral("Der Name der Abbildung ist länger als %1 Zeichen:\r\r%2\r\rKopieren Sie das Bild in "
                               "den Ordner images des Shops (Strg beim Übernehmen).")
                    .arg(length)
                    .arg(reference),
                MsgType::Information);
        return;
    }
    setField(name, reference);
    // setField writes only to the row, so loadRow brings the new name into the edit.
    loadRow();
    PageControl->setCurrentIndex(detail ? 1 : 0);
    (detail ? DBAbbildung_Detail : DBAbbildung)->setFocus();
    showPreview(reference);
}

void TShopEditProductForm::CopyPictureClick(bool toDetail)
{
    const QString from = field(toDetail ? QStringLiteral("Abbildung") : QStringLiteral("Abbildung_Detail"));
    const QString target = toDetail ? QStringLiteral("Abbildung_Detail") : QStringLiteral("Abbildung");
    const QString to = field(target);
    // Identical names need neither a copy nor a question.
    if (from == to)
        return;
    // Only overwriting a non-empty target is confirmed.
    if (!to.isEmpty() &&
        !warningQuestion(QStringLiteral("Warnung"),
                         QStringLiteral("Vorhandene Abbildung in %1 soll ersetzt werden\r\rSind Sie sicher?")
                             .arg(toDetail ? QStringLiteral("Detailinfo") : QStringLiteral("Kurzinfo"))))
        return;
    setField(target, from);
    loadRow();
}

// --- storing --------------------------------------------------------------------------------------------

bool TShopEditProductForm::storeProduct()
{
    const QString hint = QStringLiteral("\r\rHinweis:\rDaten werden zurückgesetzt.");
    const QString artikelNr = field(QStringLiteral("ArtikelNr"));
    // Checks run in this order: the article number must be present, orderNumbersFree must report
    // no taken order number, and the article number must be unique.
    if (artikelNr.trimmed().isEmpty()) {
        message(QStringLiteral("Geben Sie eine ArtikelNr. an!"), MsgType::Information);
        PageControl->setCurrentIndex(0);
        DBArtikelNr->setFocus();
        return false;
    }
    QString taken;
    if (!orderNumbersFree(&taken)) {
        message(QStringLiteral("Produkt mit BestellNr.: '%1' existiert bereits!").arg(taken), MsgType::Information);
        return false;
    }
    // The article number is unique: a taken one is refused before the engine would be asked. The
    // owner only has to change the number, so everything typed stays where it is.
    const auto refuseArtikelNr = [this, &artikelNr] {
        message(QStringLiteral("Produkt mit ArtikelNr.: '%1' existiert bereits!").arg(artikelNr), MsgType::Information);
        PageControl->setCurrentIndex(0);
        DBArtikelNr->setFocus();
        DBArtikelNr->selectAll();
        return false;
    };
    // A new row has no id yet; -1 makes the id<>? test exclude nothing, while an existing row
    // excludes itself.
    const QVariant ownId = isNewRow() ? QVariant(-1) : m_dm->ActionQuery->value(QStringLiteral("id"));
    if (m_dm->singleValue(QStringLiteral("select count(*) from produkt where ArtikelNr=? and id<>?"),
                          {artikelNr, ownId})
            .toInt() > 0)
        return refuseArtikelNr();
    if (TDM::fatal())
        return false;
    // The row's Datum is set to today's date in ISO form right before saving.
    m_dm->ActionQuery->setValue(QStringLiteral("Datum"), QDate::currentDate().toString(Qt::ISODate));
    // Grid repaints are switched off for the save and switched on again afterwards, whatever the
    // outcome.
    BetragGrid->setUpdatesEnabled(false);
    BezeichnungGrid->setUpdatesEnabled(false);
    QString error;
    const bool ok = m_dm->saveProduct(&error);
    BetragGrid->setUpdatesEnabled(true);
    BezeichnungGrid->setUpdatesEnabled(true);
    if (!ok) {
        if (TDM::fatal())
            return false;
        // An error starting with "Indexfehler" is read as a duplicate key.
        const bool keyTaken = error.startsWith(QLatin1String("Indexfehler"));
        // a number taken between the check and the save: the row is still as typed
        if (keyTaken && isModified())
            return refuseArtikelNr();
        // Any other failure, or a duplicate on a row that is no longer modified, is reported with
        // the reset hint, and the changes are discarded.
        message(keyTaken ? QStringLiteral("Produkt mit ArtikelNr.: '%1' existiert bereits!").arg(artikelNr) + hint
                         : error + hint,
                MsgType::Information);
        discardChanges();
        return false;
    }
    const QString id = field(QStringLiteral("id"));
    m_savedId = id;
    m_stored = true;
    // Link changes follow the checkbox only when it is shown: checked adds the link, unchecked
    // removes an existing one.
    if (!m_request.nodeId.isEmpty() && !InfoBox->isHidden()) {
        if (InfoBox->isChecked())
            m_dm->assign(m_request.nodeId, id);
        else if (linkExists(id))
            m_dm->removeAssignment(m_request.nodeId, id);
    }
    // The checkbox state at save time becomes the one discardChanges restores later.
    rememberLinkState();
    // An open link query is refreshed so that it shows the added or removed link.
    if (m_dm->ZuordnungQuery->isActive())
        m_dm->ZuordnungQuery->refresh();
    // Reloads the widgets from the row as saved.
    loadRow();
    return true;
}

} // namespace ladora
