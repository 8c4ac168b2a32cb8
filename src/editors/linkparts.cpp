/*
 * Builds the reusable pieces of the link page editors: the head rows for link text and the check
 * boxes, a popup window settings panel, the "Extern" page with URL and display target, and a
 * search-engine entries panel with its mode buttons. Each panel forwards user edits through its
 * own changed signal. Its setters block that signal, so filling the controls from a record reports
 * no change. The check boxes and edits are read back into a record on demand, with the popup size
 * validated only while the popup is on. Two free helpers switch the internal and external tabs and
 * show the menu picture.
 */
#include "editors/linkparts.h"

#include "editors/core/categoryedit.h"
#include "editors/core/editorplaces.h"
#include "editors/dialogparts.h"
#include "support/ui/memokeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ladora {

// --- head ---------------------------------------------------------------------------------------------------

TLinkHead linkHead(QWidget* parent, const char* nameObject, int nameLength, const char* visibleObject,
                   const QString& visibleCaption, QWidget* besideName)
{
    // The returned layout has no parent yet, so the caller must add h.layout to its own layout to
    // install the controls. An optional besideName widget sits between the name edit and the menu
    // image.
    TLinkHead h;
    h.NameEdit = lineEdit(parent, nameObject, nameLength);
    h.MenuImage = new QLabel(parent);
    h.MenuImage->setObjectName(QStringLiteral("MenuImage"));
    h.MenuImage->setFixedSize(22, 22);
    h.MenuImage->setAlignment(Qt::AlignCenter);
    h.DarstellungBtn = new QPushButton(QStringLiteral("Darstellung"), parent);
    h.DarstellungBtn->setObjectName(QStringLiteral("DarstellungBtn"));
    h.DarstellungBtn->setAutoDefault(false);
    h.VisibleCheck = new QCheckBox(visibleCaption, parent);
    h.VisibleCheck->setObjectName(QString::fromLatin1(visibleObject));
    h.ExternCheck = new QCheckBox(QStringLiteral("Externe Seite öffnen"), parent);
    h.ExternCheck->setObjectName(QStringLiteral("ExternCheck"));
    // wide enough for the longer of its two captions
    h.InfofensterCheck = new QCheckBox(QStringLiteral("In neuem Fenster öffnen"), parent);
    h.InfofensterCheck->setObjectName(QStringLiteral("InfofensterCheck"));
    // showExternalState later swaps this caption for "Als Infofenster öffnen", so the minimum
    // width fixed here keeps the boxes in the row from shifting when it does.
    h.InfofensterCheck->setMinimumWidth(h.InfofensterCheck->sizeHint().width());

    h.layout = new QGridLayout;
    h.layout->addWidget(fieldLabel(QStringLiteral("Linktext:"), h.NameEdit), 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(h.NameEdit, 1);
    if (besideName)
        nameRow->addWidget(besideName);
    nameRow->addWidget(h.MenuImage);
    nameRow->addWidget(h.DarstellungBtn);
    h.layout->addLayout(nameRow, 0, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(h.VisibleCheck);
    boxes->addWidget(h.ExternCheck);
    boxes->addWidget(h.InfofensterCheck);
    boxes->addStretch();
    h.layout->addLayout(boxes, 1, 1);
    h.layout->setColumnStretch(1, 1);
    return h;
}

// --- popup window settings ---------------------------------------------------------------------------

TPopupPanel::TPopupPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PopupPanel"));
    PopupCheck = new QCheckBox(QStringLiteral("Popupfenster:"), this);
    PopupCheck->setObjectName(QStringLiteral("PopupCheck"));
    // Right-to-left puts the box after its caption, so it reads like the "Breite:" style labels
    // below it.
    PopupCheck->setLayoutDirection(Qt::RightToLeft);
    m_details = new QWidget(this);
    WidthEdit = lineEdit(m_details, "PopupWidth", 4);
    HeightEdit = lineEdit(m_details, "PopupHeight", 4);
    for (QLineEdit* e : {WidthEdit, HeightEdit}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for five digit glyphs plus 16 pixels for frame and margins, whatever the font.
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    }
    // The check boxes get no caption of their own; the field labels in the grid name them.
    const auto flag = [this](const char* name) {
        auto* c = new QCheckBox(m_details);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    NavigationCheck = flag("NavigationCheck");
    ResizableCheck = flag("ResizableCheck");
    ScrollbarsCheck = flag("ScrollbarsCheck");
    auto* grid = new QGridLayout(m_details);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(fieldLabel(QStringLiteral("Breite:"), WidthEdit), 0, 0);
    grid->addWidget(WidthEdit, 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Höhe:"), HeightEdit), 1, 0);
    grid->addWidget(HeightEdit, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Navigation:"), NavigationCheck), 0, 2);
    grid->addWidget(NavigationCheck, 0, 3);
    grid->addWidget(fieldLabel(QStringLiteral("Größe änderbar:"), ResizableCheck), 1, 2);
    grid->addWidget(ResizableCheck, 1, 3);
    grid->addWidget(fieldLabel(QStringLiteral("Rollbalken:"), ScrollbarsCheck), 2, 2);
    grid->addWidget(ScrollbarsCheck, 2, 3);
    grid->setColumnStretch(4, 1);
    DefaultsBtn = new QPushButton(QStringLiteral("Standardwerte"), this);
    DefaultsBtn->setObjectName(QStringLiteral("DefaultsBtn"));
    DefaultsBtn->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(PopupCheck);
    top->addStretch();
    top->addWidget(DefaultsBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_details);
    layout->addStretch();

    connect(PopupCheck, &QCheckBox::toggled, this, &TPopupPanel::showDetails);
    // setSettings blocks the panel's signals, so changed is emitted once here after the defaults
    // are in.
    connect(DefaultsBtn, &QPushButton::clicked, this, [this] {
        setSettings(defaultPopup());
        emit changed();
    });
    for (QCheckBox* c : {PopupCheck, NavigationCheck, ResizableCheck, ScrollbarsCheck})
        connect(c, &QCheckBox::toggled, this, &TPopupPanel::changed);
    for (QLineEdit* e : {WidthEdit, HeightEdit})
        connect(e, &QLineEdit::textEdited, this, &TPopupPanel::changed);
    // Syncs the details with the initial unchecked state, which hides them until the popup box is
    // ticked.
    showDetails();
}

void TPopupPanel::showDetails()
{
    m_details->setVisible(PopupCheck->isChecked());
}

void TPopupPanel::setSettings(const PopupSettings& s)
{
    // Blocks only this panel's changed signal. The boxes still emit toggled, so showDetails still
    // runs, but no change is reported while filling.
    const QSignalBlocker block(this);
    PopupCheck->setChecked(s.popup);
    WidthEdit->setText(QString::number(s.width));
    HeightEdit->setText(QString::number(s.height));
    NavigationCheck->setChecked(s.navigation);
    ResizableCheck->setChecked(s.resizable);
    ScrollbarsCheck->setChecked(s.scrollbars);
    // Called directly because setChecked with an unchanged value emits no toggled and would leave
    // the details as they were.
    showDetails();
}

// With the popup off nothing is refused. A width text of "640" is kept as 640, while "abc" or an
// empty text takes the width of defaultPopup(). The same ok flag is reused for the height.
SetupProblem TPopupPanel::settings(PopupSettings* out) const
{
    out->popup = PopupCheck->isChecked();
    out->navigation = NavigationCheck->isChecked();
    out->resizable = ResizableCheck->isChecked();
    out->scrollbars = ScrollbarsCheck->isChecked();
    if (!out->popup) {
        // hidden sizes are kept as they are, or the design's when they were never valid
        const PopupSettings fallback = defaultPopup();
        bool ok = false;
        const int w = WidthEdit->text().toInt(&ok);
        out->width = ok ? w : fallback.width;
        const int h = HeightEdit->text().toInt(&ok);
        out->height = ok ? h : fallback.height;
        return {};
    }
    // With the popup on, the outcome of readPopupSize decides whether the sizes are accepted, and
    // its result is returned unchanged.
    return readPopupSize(WidthEdit->text(), HeightEdit->text(), out);
}

// Maps a refused field's name to its edit. The names are the object names given to the two edits
// at construction; any other name gives null.
QWidget* TPopupPanel::fieldWidget(const QString& field) const
{
    if (field == QLatin1String("PopupWidth"))
        return WidthEdit;
    if (field == QLatin1String("PopupHeight"))
        return HeightEdit;
    return nullptr;
}

// --- page "Extern" -------------------------------------------------------------------------------------------

TExternPage::TExternPage(QWidget* parent, bool withPopup) : QWidget(parent)
{
    setObjectName(QStringLiteral("ExternPage"));
    LinkEdit = lineEdit(this, "LinkEdit", 255);
    CallBtn = new QPushButton(QStringLiteral("Aufrufen"), this);
    CallBtn->setObjectName(QStringLiteral("CallBtn"));
    CallBtn->setAutoDefault(false);
    TargetEdit = new QComboBox(this);
    TargetEdit->setObjectName(QStringLiteral("TargetEdit"));
    TargetEdit->addItems({QStringLiteral("Normal"), QStringLiteral("Auf ganzer Seite")});
    auto* grid = new QGridLayout(this);
    grid->addWidget(fieldLabel(QStringLiteral("Link-URL:"), LinkEdit), 0, 0);
    grid->addWidget(LinkEdit, 0, 1);
    grid->addWidget(CallBtn, 0, 2);
    m_targetLabel = fieldLabel(QStringLiteral("Anzeigeart:"), TargetEdit);
    grid->addWidget(m_targetLabel, 1, 0);
    grid->addWidget(TargetEdit, 1, 1, Qt::AlignLeft);
    // Without a popup, PopupPanel stays null, and setInfoWindow checks for that.
    if (withPopup) {
        PopupPanel = new TPopupPanel(this);
        grid->addWidget(PopupPanel, 2, 0, 1, 3);
        connect(PopupPanel, &TPopupPanel::changed, this, &TExternPage::changed);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    // The call button is enabled only while isLinkTarget accepts the current text.
    const auto updateCall = [this] { CallBtn->setEnabled(isLinkTarget(LinkEdit->text())); };
    connect(LinkEdit, &QLineEdit::textChanged, this, updateCall);
    connect(LinkEdit, &QLineEdit::textChanged, this, &TExternPage::changed);
    // activated fires only on a user's choice, not on setCurrentIndex, so setting the target in
    // code reports no change.
    connect(TargetEdit, &QComboBox::activated, this, &TExternPage::changed);
    connect(CallBtn, &QPushButton::clicked, this, [this] { openLinkTarget(LinkEdit->text()); });
    // Run once by hand because no textChanged has been emitted yet for the initial empty text.
    updateCall();
    // Starts as a plain link: the target choice is shown and the popup panel is hidden.
    setInfoWindow(false);
}

void TExternPage::setInfoWindow(bool on)
{
    // The display target and the popup settings exclude each other: the info window shows only the
    // popup panel, and a plain link shows only the target.
    m_targetLabel->setVisible(!on);
    TargetEdit->setVisible(!on);
    if (PopupPanel)
        PopupPanel->setVisible(on);
}

// --- search-engine entries ------------------------------------------------------------------------------

TMetaTagsPanel::TMetaTagsPanel(QWidget* parent, const QList<int>& modes) : QWidget(parent)
{
    setObjectName(QStringLiteral("MetatagsBox"));
    // A mode id from the modes list indexes this table, so each button's id equals its caption's
    // position. For example, modes {2, 3} give "* Definieren" with id 2 and "Keine" with id 3.
    static const char* const captions[] = {"Aus Homepage", "Aus Vorgänger", "* Definieren", "Keine"};
    auto* choice = new QVBoxLayout;
    auto* label = new QLabel(QStringLiteral(" Suchmaschinen- \n einträge:"), this);
    // the blanks of the caption count: the label must not be narrower than its widest line
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
    // Two extra pixels of slack on top of the widest line's advance.
    label->setMinimumWidth(widest + 2);
    choice->addWidget(label);
    Modes = new QButtonGroup(this);
    for (int id : modes) {
        // fromUtf8 because some captions hold non-ASCII letters.
        auto* b = new QRadioButton(QString::fromUtf8(captions[id]), this);
        b->setObjectName(QStringLiteral("MetaMode%1").arg(id));
        Modes->addButton(b, id);
        choice->addWidget(b);
    }
    choice->addStretch();
    MetatagsEdit = new QPlainTextEdit(this);
    MetatagsEdit->setObjectName(QStringLiteral("MetatagsEdit"));
    tabMovesOn(MetatagsEdit);
    MetatagsEdit->setMinimumHeight(60);
    GeneratorBtn = new QPushButton(QStringLiteral("Metatag Generator"), this);
    GeneratorBtn->setObjectName(QStringLiteral("MetatagGeneratorBtn"));
    GeneratorBtn->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(choice, 0, 0, 2, 1);
    grid->addWidget(MetatagsEdit, 0, 1);
    grid->addWidget(GeneratorBtn, 1, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    // idToggled fires for the button losing the check as well as the one gaining it. Ignoring the
    // off call keeps one mode switch to one update and one changed.
    connect(Modes, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (!on)
            return;
        updateState();
        emit changed();
    });
    connect(MetatagsEdit, &QPlainTextEdit::textChanged, this, &TMetaTagsPanel::changed);
    connect(GeneratorBtn, &QPushButton::clicked, this, &TMetaTagsPanel::generatorRequested);
    // No button is checked yet, so checkedId is -1 and the edit and generator start disabled.
    updateState();
}

// A mode without a button falls back to the first button in the group. With no buttons at all,
// nothing is checked.
void TMetaTagsPanel::setValues(int mode, const QString& block)
{
    const QSignalBlocker blockSignals(this);
    QAbstractButton* b = Modes->button(mode);
    if (!b)
        b = Modes->buttons().value(0);
    if (b)
        b->setChecked(true);
    MetatagsEdit->setPlainText(block);
    // Called directly because re-checking the already checked button emits no toggle.
    updateState();
}

int TMetaTagsPanel::mode() const
{
    // Gives -1 while no button is checked.
    return Modes->checkedId();
}

QString TMetaTagsPanel::block() const
{
    return MetatagsEdit->toPlainText();
}

void TMetaTagsPanel::updateState()
{
    // the text stays when the mode changes; it is only not used
    const bool own = Modes->checkedId() == 2;
    MetatagsEdit->setEnabled(own);
    GeneratorBtn->setEnabled(own);
}

// Tab 0 is the internal page and tab 1 the external one. Only the matching tab is enabled and
// brought to the front, and the info window box is captioned to match.
void showExternalState(QTabWidget* pages, bool external, QCheckBox* infoWindowBox)
{
    pages->setTabEnabled(0, !external);
    pages->setTabEnabled(1, external);
    pages->setCurrentIndex(external ? 1 : 0);
    infoWindowBox->setText(external ? QStringLiteral("In neuem Fenster öffnen")
                                    : QStringLiteral("Als Infofenster öffnen"));
}

void showMenuPicture(QLabel* label, const QString& reference)
{
    // A blank reference skips the lookup. The resulting empty path leaves a null pixmap, which
    // clears the label.
    const QString path = reference.trimmed().isEmpty() ? QString() : pictureLookup(editorPlaces(), reference);
    QPixmap picture;
    if (!path.isEmpty())
        picture.load(path);
    label->setPixmap(picture);
    // The tooltip shows the reference only when a picture was actually loaded, so a failed load
    // leaves it empty.
    label->setToolTip(picture.isNull() ? QString() : reference);
}

} // namespace ladora
