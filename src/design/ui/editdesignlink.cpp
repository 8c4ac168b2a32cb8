/*
 * Two modal forms, each editing one design variable: a picture's hyperlink and a style's four
 * scrollbar colours. Each constructor builds the widgets, passes every input to watch() and wires
 * their signals. loadFields reads the variable through designVars(), parses it and fills the
 * widgets; writeFields turns the widgets back into text and sets the variable under the same name.
 * In the hyperlink form, updatePanels keeps the popup panels and the call button in step with the
 * mode, the popup check and the link text. In the scrollbar form, every colour change repaints a
 * TFatScrollBar sample.
 */
#include "design/ui/editdesignlink.h"

#include "data/datamodule.h"
#include "design/designvars.h"
#include "design/popupsettings.h"
#include "design/renderplaces.h"
#include "design/ui/colorbutton.h"
#include "design/ui/fatscrollbar.h"
#include "generator/links.h"
#include "support/messages.h"
#include "support/ui/opendocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Places of the current design when a data module exists and has a shop; otherwise
// TemplatePlaces::current gets an empty name. It is built afresh on every call.
TemplatePlaces currentPlaces()
{
    TDM* dm = TDM::instance();
    return TemplatePlaces::current(dm && dm->hasShop() ? dm->designName() : QString(), false);
}

// Parses the trimmed text as a decimal int and returns fallback when it is empty or not a number:
// " 800 " gives 800, "800px" gives the fallback.
int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

// --- hyperlink ----------------------------------------------------------------------------------------

TEditDesignHyperlinkForm::TEditDesignHyperlinkForm(QWidget* parent, const QString& title, const QString& hyperlinkName)
    : TEditDesignBaseForm(parent, title), m_name(hyperlinkName)
{
    setObjectName(QStringLiteral("TEditDesignHyperlinkForm"));
    LinkEdit = new QLineEdit(this);
    LinkEdit->setObjectName(QStringLiteral("LinkEdit"));
    LinkEdit->setMinimumWidth(280);
    CallBtn = new QPushButton(QStringLiteral("&Aufrufen"), this);
    CallBtn->setObjectName(QStringLiteral("CallBtn"));
    HintEdit = new QLineEdit(this);
    HintEdit->setObjectName(QStringLiteral("HintEdit"));
    ModeCombo = new QComboBox(this);
    ModeCombo->setObjectName(QStringLiteral("ModeCombo"));
    // The item order is the stored mode. loadFields and writeFields copy the index unchanged, and
    // index 2, a new window, is the one that shows PopupPanel.
    ModeCombo->addItems(
        {QStringLiteral("Normal"), QStringLiteral("Auf ganzer Seite"), QStringLiteral("In neuem Fenster")});

    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(LinkEdit, 1);
    linkRow->addWidget(CallBtn);
    auto* form = new QFormLayout;
    auto* linkLabel = new QLabel(QStringLiteral("&Link-URL:"), this);
    linkLabel->setBuddy(LinkEdit);
    auto* hintLabel = new QLabel(QStringLiteral("&Hinweistext:"), this);
    hintLabel->setBuddy(HintEdit);
    auto* modeLabel = new QLabel(QStringLiteral("An&zeigeart:"), this);
    modeLabel->setBuddy(ModeCombo);
    form->addRow(linkLabel, linkRow);
    form->addRow(hintLabel, HintEdit);
    form->addRow(modeLabel, ModeCombo);
    body()->addLayout(form);

    PopupPanel = new QGroupBox(this);
    PopupPanel->setObjectName(QStringLiteral("PopupPanel"));
    PopupCheck = new QCheckBox(QStringLiteral("&Popupfenster:"), PopupPanel);
    PopupCheck->setObjectName(QStringLiteral("PopupCheck"));
    // Right-to-left puts the box after its caption, so the check reads like the form labels beside
    // it.
    PopupCheck->setLayoutDirection(Qt::RightToLeft);
    PopupSizePanel = new QWidget(PopupPanel);
    PopupSizePanel->setObjectName(QStringLiteral("PopupSizePanel"));
    WidthEdit = new QSpinBox(PopupSizePanel);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    // setValue clamps, so a stored width or height outside 10 to 1000 is loaded as the nearest
    // bound and written back that way; 5 becomes 10.
    WidthEdit->setRange(10, 1000);
    HeightEdit = new QSpinBox(PopupSizePanel);
    HeightEdit->setObjectName(QStringLiteral("HeightEdit"));
    HeightEdit->setRange(10, 1000);
    ResizableCheck = new QCheckBox(PopupSizePanel);
    ResizableCheck->setObjectName(QStringLiteral("ResizableCheck"));
    NavigationCheck = new QCheckBox(PopupSizePanel);
    NavigationCheck->setObjectName(QStringLiteral("NavigationCheck"));
    ScrollbarsCheck = new QCheckBox(PopupSizePanel);
    ScrollbarsCheck->setObjectName(QStringLiteral("ScrollbarsCheck"));
    DefaultsBtn = new QPushButton(QStringLiteral("&Standardwerte"), PopupSizePanel);
    DefaultsBtn->setObjectName(QStringLiteral("DefaultsBtn"));
    // The size layout belongs to PopupSizePanel, so hiding that one widget hides every size
    // control and the defaults button together.
    auto* sizes = new QFormLayout(PopupSizePanel);
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->addRow(QStringLiteral("Breite:"), WidthEdit);
    sizes->addRow(QStringLiteral("Höhe:"), HeightEdit);
    sizes->addRow(QStringLiteral("Größe änderbar:"), ResizableCheck);
    sizes->addRow(QStringLiteral("Navigation:"), NavigationCheck);
    sizes->addRow(QStringLiteral("Rollbalken:"), ScrollbarsCheck);
    sizes->addRow(QString(), DefaultsBtn);
    auto* popup = new QVBoxLayout(PopupPanel);
    popup->addWidget(PopupCheck, 0, Qt::AlignLeft);
    popup->addWidget(PopupSizePanel);
    body()->addWidget(PopupPanel);

    watch(LinkEdit);
    watch(HintEdit);
    watch(ModeCombo);
    watch(PopupCheck);
    watch(WidthEdit);
    watch(HeightEdit);
    watch(ResizableCheck);
    watch(NavigationCheck);
    watch(ScrollbarsCheck);
    connect(ModeCombo, &QComboBox::currentIndexChanged, this, &TEditDesignHyperlinkForm::updatePanels);
    connect(PopupCheck, &QCheckBox::toggled, this, &TEditDesignHyperlinkForm::updatePanels);
    connect(LinkEdit, &QLineEdit::textChanged, this, &TEditDesignHyperlinkForm::updatePanels);
    connect(CallBtn, &QPushButton::clicked, this, &TEditDesignHyperlinkForm::CallBtnClick);
    connect(DefaultsBtn, &QPushButton::clicked, this, &TEditDesignHyperlinkForm::DefaultsBtnClick);
}

bool TEditDesignHyperlinkForm::linkAccepted(const QString& text)
{
    return isLocalPageOrWebAddress(currentPlaces(), text.trimmed());
}

void TEditDesignHyperlinkForm::updatePanels()
{
    // PopupSizePanel sits inside PopupPanel, so the size controls show only for mode 2 with the
    // popup box checked.
    PopupPanel->setVisible(ModeCombo->currentIndex() == 2);
    PopupSizePanel->setVisible(PopupCheck->isChecked());
    CallBtn->setEnabled(linkAccepted(LinkEdit->text()));
}

void TEditDesignHyperlinkForm::loadFields()
{
    // Setting the widgets below fires the connected signals while the fields are only partly
    // loaded. The closing updatePanels call sets the final state. It is also needed when a value
    // equals the widget's current one and so emits nothing, e.g. a stored mode 0.
    const HyperlinkValue h = HyperlinkValue::parse(designVars().get(m_name));
    LinkEdit->setText(h.address);
    HintEdit->setText(h.hint);
    ModeCombo->setCurrentIndex(h.mode);
    PopupCheck->setChecked(h.popup.popup);
    WidthEdit->setValue(h.popup.width);
    HeightEdit->setValue(h.popup.height);
    ResizableCheck->setChecked(h.popup.resizable);
    NavigationCheck->setChecked(h.popup.navigation);
    ScrollbarsCheck->setChecked(h.popup.scrollbars);
    updatePanels();
}

void TEditDesignHyperlinkForm::writeFields()
{
    HyperlinkValue h;
    // Trimmed like the text linkAccepted checks; the hint is kept as typed.
    h.address = LinkEdit->text().trimmed();
    h.hint = HintEdit->text();
    h.mode = ModeCombo->currentIndex();
    h.popup.popup = PopupCheck->isChecked();
    h.popup.width = WidthEdit->value();
    h.popup.height = HeightEdit->value();
    h.popup.resizable = ResizableCheck->isChecked();
    h.popup.navigation = NavigationCheck->isChecked();
    h.popup.scrollbars = ScrollbarsCheck->isChecked();
    // The popup settings are written whatever the mode, so they survive a switch away from a new
    // window and back.
    designVars().set(m_name, h.text());
}

void TEditDesignHyperlinkForm::OkBtnClick()
{
    // Only a changed form has its link checked; an unchanged one closes even with a link that
    // linkAccepted rejects. On rejection the dialog stays open with the focus on the link.
    if (changed() && !linkAccepted(LinkEdit->text())) {
        message(QStringLiteral("Geben Sie einen Link in Form: http://... bzw. https://... an!"), MsgType::Warning);
        LinkEdit->setFocus();
        return;
    }
    TEditDesignBaseForm::OkBtnClick();
}

void TEditDesignHyperlinkForm::CallBtnClick()
{
    // The button is disabled for rejected text, yet the check repeats here before linkAddress maps
    // the text, with the current places, to what openDocument gets.
    const QString text = LinkEdit->text().trimmed();
    if (linkAccepted(text))
        openDocument(linkAddress(currentPlaces(), text));
}

void TEditDesignHyperlinkForm::DefaultsBtnClick()
{
    // Width and height come from the design's WidthWindow and HeightWindow variables, or 630 and
    // 510 when these are empty or not numbers, and are then clamped to the spin boxes' range.
    // PopupCheck is left as it is.
    WidthEdit->setValue(numberOr(designVars().get("WidthWindow"), 630));
    HeightEdit->setValue(numberOr(designVars().get("HeightWindow"), 510));
    NavigationCheck->setChecked(false);
    ResizableCheck->setChecked(false);
    ScrollbarsCheck->setChecked(false);
}

// --- scrollbar colours --------------------------------------------------------------------------------

TEditDesignScrollbarForm::TEditDesignScrollbarForm(QWidget* parent, const QString& title, const QString& styleName)
    : TEditDesignBaseForm(parent, title), m_name(styleName)
{
    setObjectName(QStringLiteral("TEditDesignScrollbarForm"));
    // Each colour button is watched and repaints the sample on every colorChanged, so the sample
    // follows edits without a separate refresh.
    const auto button = [this](const char* name, const QString& hint) {
        auto* b = new TColorButton(hint, false, this);
        b->setObjectName(QLatin1String(name));
        watch(b);
        connect(b, &TColorButton::colorChanged, this, &TEditDesignScrollbarForm::showSample);
        return b;
    };
    ForegroundBtn = button("ForegroundBtn", QStringLiteral("Vordergrund"));
    BackgroundBtn = button("BackgroundBtn", QStringLiteral("Hintergrund"));
    BorderBtn = button("BorderBtn", QStringLiteral("Rahmen"));
    ArrowBtn = button("ArrowBtn", QStringLiteral("Pfeile"));
    auto* colours = new QGroupBox(QStringLiteral("Rollbalken Farben"), this);
    auto* form = new QFormLayout(colours);
    form->addRow(QStringLiteral("Vordergrund:"), ForegroundBtn);
    form->addRow(QStringLiteral("Hintergrund:"), BackgroundBtn);
    form->addRow(QStringLiteral("Rahmen:"), BorderBtn);
    form->addRow(QStringLiteral("Pfeile:"), ArrowBtn);
    auto* sampleBox = new QGroupBox(QStringLiteral("Beispiel"), this);
    Sample = new TFatScrollBar(Qt::Vertical, sampleBox);
    Sample->setObjectName(QStringLiteral("Sample"));
    Sample->setFixedSize(Sample->sizeHint());
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(Sample, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addWidget(colours);
    row->addWidget(sampleBox);
    body()->addLayout(row);
}

void TEditDesignScrollbarForm::loadFields()
{
    // The palette's button colour goes to readScrollbarColors as the second argument, beside the
    // variable text. showSample runs at the end so the sample shows the loaded colours whether or
    // not setColor signals.
    const ScrollbarColors c = readScrollbarColors(designVars().get(m_name), palette().color(QPalette::Button));
    ForegroundBtn->setColor(c.foreground);
    BackgroundBtn->setColor(c.background);
    BorderBtn->setColor(c.border);
    ArrowBtn->setColor(c.arrow);
    showSample();
}

void TEditDesignScrollbarForm::showSample()
{
    // The brace list follows the field order of ScrollbarColors (foreground, background, border,
    // arrow), the same order writeFields uses.
    Sample->setColors({ForegroundBtn->color(), BackgroundBtn->color(), BorderBtn->color(), ArrowBtn->color()});
}

void TEditDesignScrollbarForm::writeFields()
{
    // writeScrollbarColors gets the variable's current text as well as the new colours, and its
    // result replaces the variable.
    designVars().set(m_name,
                     writeScrollbarColors(designVars().get(m_name), {ForegroundBtn->color(), BackgroundBtn->color(),
                                                                     BorderBtn->color(), ArrowBtn->color()}));
}

} // namespace ladora
