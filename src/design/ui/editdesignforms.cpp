/*
 * Builds the concrete element property dialogs on top of TEditDesignBaseForm. Each constructor
 * creates its controls, lays them into body() and passes them to watch(). loadFields reads the
 * design variables, either through a value type (font, size, position, menu, page layout) or from
 * the text of a single variable (repeat, alignment, border), and sets the controls. writeFields
 * builds the value from the controls and stores it. The font and border dialogs also keep a sample
 * that is redrawn on every control change, next to the change tracking.
 */
#include "design/ui/editdesignforms.h"

#include "design/designvars.h"
#include "design/ui/colorbutton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Creates a named spin box with the given range and suffix; acceleration makes held steps go
// faster. setValue clamps loaded values into min..max, so a stored value outside the range is
// shown, and after any change written, as the nearest bound.
QSpinBox* spin(QWidget* parent, const char* name, int min, int max, const QString& suffix = QString())
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setSuffix(suffix);
    s->setAccelerated(true);
    return s;
}

// Creates a checkable tool button whose short text is explained by the hint, which serves both as
// tool tip and as accessible name.
QToolButton* toggle(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setCheckable(true);
    b->setMinimumSize(28, 26);
    return b;
}

// The sample of the border dialog: a panel framed the way the border will be drawn.
class BorderSample : public QWidget
{
public:
    // Starts as a child of the form and is moved into the sample group box after construction;
    // m_form stays the source of the values it draws.
    explicit BorderSample(TEditDesignBorderStyleForm* form) : QWidget(form), m_form(form)
    {
        setObjectName(QStringLiteral("Sample"));
        setMinimumSize(150, 70);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        const BorderValue b = m_form->value();
        // A width of 0 or less paints only the background, with no frame.
        if (b.width <= 0)
            return;
        const Qt::PenStyle style = b.style == BorderStyle::Dotted
                                       ? Qt::DotLine
                                       : (b.style == BorderStyle::Dashed ? Qt::DashLine : Qt::SolidLine);
        // An invalid color falls back to the palette's text color. The flat cap keeps dots and
        // dashes from growing past their own length.
        QPen pen(b.color.isValid() ? b.color : palette().color(QPalette::Text), b.width, style, Qt::FlatCap);
        p.setPen(pen);
        // The pen is centred on the outline, so moving the outline in by half the width keeps the
        // whole stroke 10 px inside each edge. With width 4 the outline sits 12 px in and the
        // stroke covers 10 to 14 px.
        const qreal half = b.width / 2.0;
        p.drawRect(QRectF(rect()).adjusted(10 + half, 10 + half, -10 - half, -10 - half));
    }

private:
    // The form is an ancestor of the sample through the group box, so it outlives it.
    TEditDesignBorderStyleForm* m_form;
};

} // namespace

// --- font ---------------------------------------------------------------------------------------------

TEditDesignFontForm::TEditDesignFontForm(QWidget* parent, const QString& title, const QString& element)
    : TEditDesignBaseForm(parent, title), m_element(element)
{
    setObjectName(QStringLiteral("TEditDesignFontForm"));
    // Each flag button draws its letter in its own style: F bold, K italic, U underlined.
    BoldBtn = toggle(this, "BoldBtn", QStringLiteral("F"), QStringLiteral("Fett"));
    QFont bold = BoldBtn->font();
    bold.setBold(true);
    BoldBtn->setFont(bold);
    ItalicBtn = toggle(this, "ItalicBtn", QStringLiteral("K"), QStringLiteral("Kursiv"));
    QFont italic = ItalicBtn->font();
    italic.setItalic(true);
    ItalicBtn->setFont(italic);
    UnderlineBtn = toggle(this, "UnderlineBtn", QStringLiteral("U"), QStringLiteral("Unterstrichen"));
    QFont underline = UnderlineBtn->font();
    underline.setUnderline(true);
    UnderlineBtn->setFont(underline);
    ColorBtn = new TColorButton(QStringLiteral("Schriftfarbe"), false, this);
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    FamilyCombo = new QComboBox(this);
    FamilyCombo->setObjectName(QStringLiteral("FamilyCombo"));
    // loadFields uses familyIndex and sizeIndex as positions in these two lists.
    FamilyCombo->addItems(FontValues::familyChoices());
    SizeCombo = new QComboBox(this);
    SizeCombo->setObjectName(QStringLiteral("SizeCombo"));
    SizeCombo->addItems(FontValues::sizeChoices());
    // The sample text, with umlauts, is redrawn by showSample in the chosen font and color.
    Sample = new QLabel(QStringLiteral("AaBbCcÄäÖöÜü"), this);
    Sample->setObjectName(QStringLiteral("Sample"));
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setMinimumSize(260, 56);
    Sample->setFrameShape(QFrame::StyledPanel);
    Sample->setAutoFillBackground(true);

    auto* flags = new QHBoxLayout;
    flags->addWidget(BoldBtn);
    flags->addWidget(ItalicBtn);
    flags->addWidget(UnderlineBtn);
    flags->addSpacing(12);
    flags->addWidget(ColorBtn);
    flags->addStretch();
    auto* form = new QFormLayout;
    // The ampersands let Alt+S and Alt+G move focus to the buddy combos.
    auto* familyLabel = new QLabel(QStringLiteral("&Schrift:"), this);
    familyLabel->setBuddy(FamilyCombo);
    auto* sizeLabel = new QLabel(QStringLiteral("Schrift&größe:"), this);
    sizeLabel->setBuddy(SizeCombo);
    form->addRow(familyLabel, FamilyCombo);
    form->addRow(sizeLabel, SizeCombo);
    body()->addLayout(flags);
    body()->addLayout(form);
    body()->addWidget(Sample);

    // Every control change both marks the dialog as changed and redraws the sample; during load()
    // only the redraw has an effect.
    for (QToolButton* b : {BoldBtn, ItalicBtn, UnderlineBtn})
        watch(b);
    watch(ColorBtn);
    watch(FamilyCombo);
    watch(SizeCombo);
    for (QToolButton* b : {BoldBtn, ItalicBtn, UnderlineBtn})
        connect(b, &QToolButton::toggled, this, &TEditDesignFontForm::showSample);
    connect(ColorBtn, &TColorButton::colorChanged, this, &TEditDesignFontForm::showSample);
    connect(FamilyCombo, &QComboBox::currentIndexChanged, this, &TEditDesignFontForm::showSample);
    connect(SizeCombo, &QComboBox::currentIndexChanged, this, &TEditDesignFontForm::showSample);
}

void TEditDesignFontForm::loadFields()
{
    // The read values are kept: writeFields starts from them, and showSample falls back to them
    // when a combo has no current item.
    m_stored = FontValues::read(designVars(), m_element);
    BoldBtn->setChecked(m_stored.bold);
    ItalicBtn->setChecked(m_stored.italic);
    UnderlineBtn->setChecked(m_stored.underline);
    ColorBtn->setColor(m_stored.color);
    // When the stored family or size is not among the choices, the combo can end up with no
    // current item (index -1); the >= 0 checks in writeFields and showSample handle that case.
    FamilyCombo->setCurrentIndex(FontValues::familyIndex(m_stored.family));
    SizeCombo->setCurrentIndex(FontValues::sizeIndex(m_stored.size));
    // Called directly because setChecked and setCurrentIndex emit nothing when the value is
    // already set, which would leave the sample in its previous state.
    showSample();
}

void TEditDesignFontForm::writeFields()
{
    // Copying the stored values keeps anything these controls do not set exactly as it was read.
    FontValues f = m_stored;
    f.bold = BoldBtn->isChecked();
    f.italic = ItalicBtn->isChecked();
    f.underline = UnderlineBtn->isChecked();
    f.color = ColorBtn->color();
    // a stored text that is not in a list stays as long as nothing is chosen there
    if (FamilyCombo->currentIndex() >= 0)
        f.family = FamilyCombo->currentText();
    if (SizeCombo->currentIndex() >= 0)
        f.size = SizeCombo->currentText();
    f.write(designVars(), m_element);
}

void TEditDesignFontForm::showSample()
{
    QFont font = Sample->font();
    const QString family = FamilyCombo->currentIndex() >= 0 ? FamilyCombo->currentText() : m_stored.family;
    // Only the first entry of a comma list names the sample font: "Serif, Sans" gives "Serif".
    font.setFamily(family.section(u',', 0, 0).trimmed());
    const QString size = SizeCombo->currentIndex() >= 0 ? SizeCombo->currentText() : m_stored.size;
    // Whatever digitsValue makes of the size text, with 11 as its second argument, is clamped to
    // 6..40 pixels: 72 becomes 40 and 3 becomes 6.
    font.setPixelSize(qBound(6, digitsValue(size, 11), 40));
    font.setBold(BoldBtn->isChecked());
    font.setItalic(ItalicBtn->isChecked());
    font.setUnderline(UnderlineBtn->isChecked());
    Sample->setFont(font);
    QPalette pal = Sample->palette();
    // The sample is always drawn on white, whatever the dialog's palette; an invalid color shows
    // as black.
    pal.setColor(QPalette::WindowText, ColorBtn->color().isValid() ? ColorBtn->color() : QColor(Qt::black));
    pal.setColor(QPalette::Window, Qt::white);
    Sample->setPalette(pal);
}

// --- size ---------------------------------------------------------------------------------------------

TEditDesignSizeForm::TEditDesignSizeForm(QWidget* parent, const QString& title, const Request& request)
    : TEditDesignBaseForm(parent, title), m_request(request)
{
    setObjectName(QStringLiteral("TEditDesignSizeForm"));
    // The lower bound is the request's minimum but never below 0, so a minHeight of -1 gives 0.
    // The upper bound is always 1000.
    HeightEdit = spin(this, "HeightEdit", qMax(0, request.minHeight), 1000);
    HeightPercent = new QCheckBox(QStringLiteral("%"), this);
    HeightPercent->setObjectName(QStringLiteral("HeightPercent"));
    WidthEdit = spin(this, "WidthEdit", qMax(0, request.minWidth), 1000);
    WidthPercent = new QCheckBox(QStringLiteral("%"), this);
    WidthPercent->setObjectName(QStringLiteral("WidthPercent"));
    // The percent boxes appear only where the request allows percentages.
    HeightPercent->setVisible(request.heightPercent);
    WidthPercent->setVisible(request.widthPercent);
    auto* grid = new QGridLayout;
    auto* heightLabel = new QLabel(QStringLiteral("&Höhe:"), this);
    heightLabel->setBuddy(HeightEdit);
    auto* widthLabel = new QLabel(QStringLiteral("&Breite:"), this);
    widthLabel->setBuddy(WidthEdit);
    grid->addWidget(heightLabel, 0, 0);
    grid->addWidget(HeightEdit, 0, 1);
    grid->addWidget(HeightPercent, 0, 2);
    grid->addWidget(widthLabel, 1, 0);
    grid->addWidget(WidthEdit, 1, 1);
    grid->addWidget(WidthPercent, 1, 2);
    body()->addLayout(grid);
    // An empty variable name disables that row's label, spin box and percent box.
    const bool hasHeight = !request.heightName.isEmpty();
    const bool hasWidth = !request.widthName.isEmpty();
    for (QWidget* w :
         {static_cast<QWidget*>(heightLabel), static_cast<QWidget*>(HeightEdit), static_cast<QWidget*>(HeightPercent)})
        w->setEnabled(hasHeight);
    for (QWidget* w :
         {static_cast<QWidget*>(widthLabel), static_cast<QWidget*>(WidthEdit), static_cast<QWidget*>(WidthPercent)})
        w->setEnabled(hasWidth);
    watch(HeightEdit);
    watch(HeightPercent);
    watch(WidthEdit);
    watch(WidthPercent);
}

void TEditDesignSizeForm::loadFields()
{
    const SizeValues s = SizeValues::read(designVars(), m_request.heightName, m_request.widthName);
    // Disabled rows are still loaded; the spin boxes clamp the values into their ranges.
    HeightEdit->setValue(s.height);
    HeightPercent->setChecked(s.heightPercent);
    WidthEdit->setValue(s.width);
    WidthPercent->setChecked(s.widthPercent);
}

void TEditDesignSizeForm::writeFields()
{
    SizeValues s;
    s.heightName = m_request.heightName;
    s.widthName = m_request.widthName;
    s.height = HeightEdit->value();
    // A percent flag is kept only when the request allows it, so a hidden box that was loaded
    // checked is written as unchecked.
    s.heightPercent = m_request.heightPercent && HeightPercent->isChecked();
    s.width = WidthEdit->value();
    s.widthPercent = m_request.widthPercent && WidthPercent->isChecked();
    s.write(designVars());
}

// --- position -----------------------------------------------------------------------------------------

TEditDesignPosForm::TEditDesignPosForm(QWidget* parent, const QString& title, const Request& request)
    : TEditDesignBaseForm(parent, title), m_request(request)
{
    setObjectName(QStringLiteral("TEditDesignPosForm"));
    // The ranges, the labels and which coordinate is disabled all come from the request.
    LeftEdit = spin(this, "LeftEdit", request.leftMin, request.leftMax, QStringLiteral(" px"));
    TopEdit = spin(this, "TopEdit", request.topMin, request.topMax, QStringLiteral(" px"));
    auto* form = new QFormLayout;
    auto* leftLabel = new QLabel(request.leftLabel, this);
    leftLabel->setBuddy(LeftEdit);
    auto* topLabel = new QLabel(request.topLabel, this);
    topLabel->setBuddy(TopEdit);
    form->addRow(leftLabel, LeftEdit);
    form->addRow(topLabel, TopEdit);
    body()->addLayout(form);
    leftLabel->setEnabled(!request.disableLeft);
    LeftEdit->setEnabled(!request.disableLeft);
    topLabel->setEnabled(!request.disableTop);
    TopEdit->setEnabled(!request.disableTop);
    watch(LeftEdit);
    watch(TopEdit);
}

void TEditDesignPosForm::loadFields()
{
    // Variable names are the request's posName followed by the left or top suffix: posName "A"
    // with suffixes "X" and "Y" reads "AX" and "AY". The negated disable flags go along, the same
    // pair that writeFields passes.
    const PositionValues p =
        PositionValues::read(designVars(), m_request.posName + m_request.leftSuffix,
                             m_request.posName + m_request.topSuffix, !m_request.disableLeft, !m_request.disableTop);
    LeftEdit->setValue(p.left);
    TopEdit->setValue(p.top);
}

void TEditDesignPosForm::writeFields()
{
    PositionValues p;
    p.leftName = m_request.posName + m_request.leftSuffix;
    p.topName = m_request.posName + m_request.topSuffix;
    p.leftEnabled = !m_request.disableLeft;
    p.topEnabled = !m_request.disableTop;
    // A disabled coordinate still carries its loaded value, clamped to its range, into the written
    // value.
    p.left = LeftEdit->value();
    p.top = TopEdit->value();
    p.write(designVars());
}

// --- menu ---------------------------------------------------------------------------------------------

TEditDesignMenuForm::TEditDesignMenuForm(QWidget* parent, const QString& title) : TEditDesignBaseForm(parent, title)
{
    setObjectName(QStringLiteral("TEditDesignMenuForm"));
    // Creates, names and watches one color button. allowNone is false only for the font color
    // outside an entry and true for the other five buttons.
    const auto button = [this](const char* name, const QString& hint, bool allowNone) {
        auto* b = new TColorButton(hint, allowNone, this);
        b->setObjectName(QLatin1String(name));
        watch(b);
        return b;
    };
    FontColorBtn = button("FontColorBtn", QStringLiteral("Schriftfarbe"), false);
    ButtonColorBtn = button("ButtonColorBtn", QStringLiteral("Hintergrundfarbe"), true);
    FontColorOverBtn = button("FontColorOverBtn", QStringLiteral("Schriftfarbe"), true);
    ButtonColorOverBtn = button("ButtonColorOverBtn", QStringLiteral("Hintergrundfarbe"), true);
    BorderColorBtn = button("BorderColorBtn", QStringLiteral("Rahmenfarbe"), true);
    ShadowColorBtn = button("ShadowColorBtn", QStringLiteral("Schattenfarbe"), true);
    // Border and shadow widths range from 0 to 10.
    BorderWidthEdit = spin(this, "BorderWidthEdit", 0, 10);
    ShadowWidthEdit = spin(this, "ShadowWidthEdit", 0, 10);
    watch(BorderWidthEdit);
    watch(ShadowWidthEdit);

    // Builds a captioned group box with two labelled rows. The labels have no buddies, so these
    // controls get no Alt shortcuts.
    const auto group = [this](const QString& caption, const QString& first, QWidget* a, const QString& second,
                              QWidget* b) {
        auto* g = new QGroupBox(caption, this);
        auto* f = new QFormLayout(g);
        f->addRow(new QLabel(first, g), a);
        f->addRow(new QLabel(second, g), b);
        return g;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(group(QStringLiteral("Maus außerhalb Eintrag"), QStringLiteral("Schriftfarbe:"), FontColorBtn,
                          QStringLiteral("Hintergrundfarbe:"), ButtonColorBtn),
                    0, 0);
    grid->addWidget(group(QStringLiteral("Maus über Eintrag"), QStringLiteral("Schriftfarbe:"), FontColorOverBtn,
                          QStringLiteral("Hintergrundfarbe:"), ButtonColorOverBtn),
                    0, 1);
    grid->addWidget(group(QStringLiteral("Rahmen"), QStringLiteral("Farbe:"), BorderColorBtn, QStringLiteral("Breite:"),
                          BorderWidthEdit),
                    1, 0);
    grid->addWidget(group(QStringLiteral("Schatten"), QStringLiteral("Farbe:"), ShadowColorBtn,
                          QStringLiteral("Breite:"), ShadowWidthEdit),
                    1, 1);
    body()->addLayout(grid);
}

void TEditDesignMenuForm::loadFields()
{
    const MenuValues m = MenuValues::read(designVars());
    FontColorBtn->setColor(m.fontColor);
    ButtonColorBtn->setColor(m.buttonColor);
    FontColorOverBtn->setColor(m.fontColorOver);
    ButtonColorOverBtn->setColor(m.buttonColorOver);
    BorderColorBtn->setColor(m.borderColor);
    BorderWidthEdit->setValue(m.borderWidth);
    ShadowColorBtn->setColor(m.shadowColor);
    ShadowWidthEdit->setValue(m.shadowWidth);
}

void TEditDesignMenuForm::writeFields()
{
    // Starts from a default MenuValues rather than the loaded one, so each of the eight fields
    // comes from a control.
    MenuValues m;
    m.fontColor = FontColorBtn->color();
    m.buttonColor = ButtonColorBtn->color();
    m.fontColorOver = FontColorOverBtn->color();
    m.buttonColorOver = ButtonColorOverBtn->color();
    m.borderColor = BorderColorBtn->color();
    m.borderWidth = BorderWidthEdit->value();
    m.shadowColor = ShadowColorBtn->color();
    m.shadowWidth = ShadowWidthEdit->value();
    m.write(designVars());
}

// --- background repetition ----------------------------------------------------------------------------

TEditDesignRepeatForm::TEditDesignRepeatForm(QWidget* parent, const QString& title, const QString& styleName)
    : TEditDesignBaseForm(parent, title), m_name(styleName)
{
    setObjectName(QStringLiteral("TEditDesignRepeatForm"));
    RepeatXCheck = new QCheckBox(QStringLiteral("Wiederholungseffekt nach &rechts"), this);
    RepeatXCheck->setObjectName(QStringLiteral("RepeatXCheck"));
    RepeatYCheck = new QCheckBox(QStringLiteral("Wiederholungseffekt nach &unten"), this);
    RepeatYCheck->setObjectName(QStringLiteral("RepeatYCheck"));
    body()->addWidget(RepeatXCheck);
    body()->addWidget(RepeatYCheck);
    watch(RepeatXCheck);
    watch(RepeatYCheck);
}

void TEditDesignRepeatForm::loadFields()
{
    // The variable's text is parsed into the two flags, one for repeating right and one for
    // repeating down.
    const BackgroundRepeat r = readBackgroundRepeat(designVars().get(m_name));
    RepeatXCheck->setChecked(r.x);
    RepeatYCheck->setChecked(r.y);
}

void TEditDesignRepeatForm::writeFields()
{
    // writeBackgroundRepeat gets the variable's current text together with the new flags, and its
    // result replaces the variable.
    designVars().set(m_name,
                     writeBackgroundRepeat(designVars().get(m_name),
                                           BackgroundRepeat{RepeatXCheck->isChecked(), RepeatYCheck->isChecked()}));
}

// --- alignment ----------------------------------------------------------------------------------------

TEditDesignAlignForm::TEditDesignAlignForm(QWidget* parent, const QString& title, bool vertical,
                                           const QString& alignName)
    : TEditDesignBaseForm(parent, title), m_words(alignmentWords(vertical)), m_name(alignName)
{
    setObjectName(QStringLiteral("TEditDesignAlignForm"));
    const QStringList captions =
        vertical ? QStringList{QStringLiteral("&Oben"), QStringLiteral("&Mitte"), QStringLiteral("&Unten")}
                 : QStringList{QStringLiteral("&Links"), QStringLiteral("&Zentriert"), QStringLiteral("&Rechts")};
    m_group = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    QToolButton** buttons[] = {&FirstBtn, &SecondBtn, &ThirdBtn};
    const char* names[] = {"FirstBtn", "SecondBtn", "ThirdBtn"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(names[i]));
        b->setText(captions[i]);
        b->setCheckable(true);
        b->setMinimumSize(90, 32);
        // The group id is the index into both the captions and m_words, and writeFields reads it
        // back through checkedId.
        m_group->addButton(b, i);
        row->addWidget(b);
        watch(b);
        *buttons[i] = b;
    }
    body()->addLayout(row);
}

void TEditDesignAlignForm::loadFields()
{
    // With no variable name, m_text keeps whatever the last writeFields stored in it.
    if (!m_name.isEmpty())
        m_text = designVars().get(m_name);
    // The text is matched after trimming and lowercasing, so surrounding spaces and case do not
    // matter; a text not in m_words gives -1 and leaves every button unchecked.
    const int index = m_words.indexOf(m_text.trimmed().toLower());
    // An exclusive group refuses to uncheck its checked button, so exclusivity is dropped while
    // the states are set and turned back on afterwards.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == index);
    m_group->setExclusive(true);
}

void TEditDesignAlignForm::writeFields()
{
    const int index = m_group->checkedId();
    // With no button checked nothing is written, so an unrecognised stored text survives OK.
    if (index < 0)
        return;
    // What gets stored is the word from m_words, not the button caption.
    m_text = m_words[index];
    if (!m_name.isEmpty())
        designVars().set(m_name, m_text);
}

// --- page layout --------------------------------------------------------------------------------------

TEditDesignFrameForm::TEditDesignFrameForm(QWidget* parent, const QString& title, bool horizontal)
    : TEditDesignBaseForm(parent, title), m_horizontal(horizontal)
{
    setObjectName(horizontal ? QStringLiteral("TEditDesignFrameCenterForm")
                             : QStringLiteral("TEditDesignFrameMiddleForm"));
    auto* choice = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    FullRadio = new QRadioButton(
        horizontal ? QStringLiteral("Ganze\nSeitenbreite") : QStringLiteral("Ganze\nSeitenhöhe"), choice);
    FullRadio->setObjectName(QStringLiteral("FullRadio"));
    CentredRadio = new QRadioButton(QStringLiteral("&Zentriert"), choice);
    CentredRadio->setObjectName(QStringLiteral("CentredRadio"));
    FirstRadio = new QRadioButton(horizontal ? QStringLiteral("&Links") : QStringLiteral("&Oben"), choice);
    FirstRadio->setObjectName(QStringLiteral("FirstRadio"));
    SecondRadio = new QRadioButton(horizontal ? QStringLiteral("&Rechts") : QStringLiteral("&Unten"), choice);
    SecondRadio->setObjectName(QStringLiteral("SecondRadio"));
    auto* choices = new QVBoxLayout(choice);
    for (QRadioButton* r : {FullRadio, CentredRadio, FirstRadio, SecondRadio}) {
        choices->addWidget(r);
        watch(r);
        // Every radio toggle re-evaluates which size fields apply; a switch fires it both for the
        // radio going off and for the one going on.
        connect(r, &QRadioButton::toggled, this, &TEditDesignFrameForm::updateEnabled);
    }
    auto* sizes = new QGroupBox(horizontal ? QStringLiteral("Breiten") : QStringLiteral("Höhen"), this);
    // Side sizes may be 0 in the horizontal dialog but must be at least 5 in the vertical one; the
    // middle ranges from 300 to 2000 in both.
    const int minimum = horizontal ? 0 : 5;
    MiddleEdit = spin(sizes, "MiddleEdit", 300, 2000, QStringLiteral(" px"));
    FirstEdit = spin(sizes, "FirstEdit", minimum, 2000, QStringLiteral(" px"));
    SecondEdit = spin(sizes, "SecondEdit", minimum, 2000, QStringLiteral(" px"));
    auto* form = new QFormLayout(sizes);
    form->addRow(QStringLiteral("Mitte:"), MiddleEdit);
    form->addRow(horizontal ? QStringLiteral("Links:") : QStringLiteral("Oben:"), FirstEdit);
    form->addRow(horizontal ? QStringLiteral("Rechts:") : QStringLiteral("Unten:"), SecondEdit);
    for (QSpinBox* s : {MiddleEdit, FirstEdit, SecondEdit})
        watch(s);
    auto* row = new QHBoxLayout;
    row->addWidget(choice);
    row->addWidget(sizes);
    body()->addLayout(row);
}

FrameLayoutValues TEditDesignFrameForm::current() const
{
    FrameLayoutValues f;
    f.horizontal = m_horizontal;
    // The radios are tested in this order, and Full is the fallback, so a state with no radio
    // checked reads as Full.
    f.choice = CentredRadio->isChecked()  ? FrameLayoutValues::Centred
               : FirstRadio->isChecked()  ? FrameLayoutValues::First
               : SecondRadio->isChecked() ? FrameLayoutValues::Second
                                          : FrameLayoutValues::Full;
    // All three sizes go into the value whether or not their spin boxes are enabled.
    f.middle = MiddleEdit->value();
    f.first = FirstEdit->value();
    f.second = SecondEdit->value();
    return f;
}

void TEditDesignFrameForm::updateEnabled()
{
    const FrameLayoutValues f = current();
    // FrameLayoutValues, not the dialog, decides which sizes apply to the current choice.
    MiddleEdit->setEnabled(f.middleEnabled());
    FirstEdit->setEnabled(f.firstEnabled());
    SecondEdit->setEnabled(f.secondEnabled());
}

void TEditDesignFrameForm::loadFields()
{
    const FrameLayoutValues f = FrameLayoutValues::read(designVars(), m_horizontal);
    QRadioButton* radios[] = {FullRadio, CentredRadio, FirstRadio, SecondRadio};
    // The array order Full, Centred, First, Second has to match the choice values that index it;
    // the radios' auto-exclusivity inside the group box unchecks the others.
    radios[f.choice]->setChecked(true);
    MiddleEdit->setValue(f.middle);
    FirstEdit->setValue(f.first);
    SecondEdit->setValue(f.second);
    // Called directly because checking a radio that is already checked emits no toggled signal.
    updateEnabled();
}

void TEditDesignFrameForm::writeFields()
{
    current().write(designVars());
}

// --- border -------------------------------------------------------------------------------------------

TEditDesignBorderStyleForm::TEditDesignBorderStyleForm(QWidget* parent, const QString& title, const QString& borderName)
    : TEditDesignBaseForm(parent, title), m_name(borderName)
{
    setObjectName(QStringLiteral("TEditDesignBorderStyleForm"));
    auto* kind = new QGroupBox(QStringLiteral("Rahmenart"), this);
    // The three radios are auto-exclusive within their group box.
    SolidRadio = new QRadioButton(QStringLiteral("&durchgezogen"), kind);
    SolidRadio->setObjectName(QStringLiteral("SolidRadio"));
    DottedRadio = new QRadioButton(QStringLiteral("&punktiert"), kind);
    DottedRadio->setObjectName(QStringLiteral("DottedRadio"));
    DashedRadio = new QRadioButton(QStringLiteral("&gestrichelt"), kind);
    DashedRadio->setObjectName(QStringLiteral("DashedRadio"));
    auto* kinds = new QVBoxLayout(kind);
    for (QRadioButton* r : {SolidRadio, DottedRadio, DashedRadio}) {
        kinds->addWidget(r);
        watch(r);
    }
    ColorBtn = new TColorButton(QStringLiteral("Rahmenfarbe"), false, this);
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    // Widths range from 0 to 30 px; at 0 the sample shows no frame.
    WidthEdit = spin(this, "WidthEdit", 0, 30, QStringLiteral(" px"));
    watch(ColorBtn);
    watch(WidthEdit);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Rahmenfarbe:"), ColorBtn);
    auto* widthLabel = new QLabel(QStringLiteral("Rahmen&stärke:"), this);
    widthLabel->setBuddy(WidthEdit);
    form->addRow(widthLabel, WidthEdit);
    auto* sampleBox = new QGroupBox(QStringLiteral("Beispiel"), this);
    // Created with the form as parent so it keeps a pointer to the form for value(), then moved
    // into the sample box.
    Sample = new BorderSample(this);
    Sample->setParent(sampleBox);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(Sample);
    auto* left = new QVBoxLayout;
    left->addWidget(kind);
    left->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addWidget(sampleBox);
    body()->addLayout(row);
    // Every style, color or width change repaints the sample from value().
    for (QRadioButton* r : {SolidRadio, DottedRadio, DashedRadio})
        connect(r, &QRadioButton::toggled, Sample, qOverload<>(&QWidget::update));
    connect(ColorBtn, &TColorButton::colorChanged, Sample, qOverload<>(&QWidget::update));
    connect(WidthEdit, &QSpinBox::valueChanged, Sample, qOverload<>(&QWidget::update));
}

BorderValue TEditDesignBorderStyleForm::value() const
{
    BorderValue b;
    // Dotted is tested before Dashed, and Solid is the fallback, so a state with no radio checked
    // reads as Solid.
    b.style = DottedRadio->isChecked() ? BorderStyle::Dotted
                                       : (DashedRadio->isChecked() ? BorderStyle::Dashed : BorderStyle::Solid);
    b.width = WidthEdit->value();
    b.color = ColorBtn->color();
    return b;
}

void TEditDesignBorderStyleForm::loadFields()
{
    // parseBorder turns the variable's text into style, width and color; any style other than
    // Dotted or Dashed checks Solid.
    const BorderValue b = parseBorder(designVars().get(m_name));
    (b.style == BorderStyle::Dotted ? DottedRadio : (b.style == BorderStyle::Dashed ? DashedRadio : SolidRadio))
        ->setChecked(true);
    WidthEdit->setValue(b.width);
    ColorBtn->setColor(b.color);
    // Repainted explicitly, because no control signal fires when the loaded values equal the ones
    // already shown.
    Sample->update();
}

void TEditDesignBorderStyleForm::writeFields()
{
    // borderText rebuilds the whole border text from the controls, and the result replaces the
    // variable.
    designVars().set(m_name, borderText(value()));
}

} // namespace ladora
