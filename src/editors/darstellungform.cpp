/*
 * Edits a menu entry's look in a modal dialog: picture, bold, italic, underline, font colour, font
 * family and size. The constructor builds the widgets, connects every edit to markChanged and then
 * fills them with showValues from the parsed style text; m_filling keeps that filling from
 * counting as a change. current and styleText turn the widgets back into style text under the
 * original key, changed compares it and the trimmed picture with what was passed in, and
 * editPresentation copies both out only when the dialog was accepted with a change.
 */
#include "editors/darstellungform.h"

#include "data/datamodule.h"
#include "design/fonts.h"
#include "editors/core/editorplaces.h"
#include "editors/dialogparts.h"
#include "editors/linkparts.h"
#include "editors/picturechooser.h"
#include "support/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

bool editPresentation(QWidget* owner, const QString& caption, const QString& styleKey, QString* styleText,
                      QString* picture)
{
    // styleText and picture are dereferenced before the dialog opens, so neither pointer may be
    // null.
    TEditDarstellungForm form(owner, caption, styleKey, *styleText, *picture);
    if (form.exec() != QDialog::Accepted || !form.changed())
        return false;
    *styleText = form.styleText();
    *picture = form.picture();
    return true;
}

TEditDarstellungForm::TEditDarstellungForm(QWidget* owner, const QString& caption, const QString& styleKey,
                                           const QString& styleText, const QString& picture)
    : QDialog(owner), m_key(styleKey), m_styleText(styleText), m_picture(picture)
{
    setObjectName(QStringLiteral("TEditDarstellungForm"));
    setWindowTitle(caption);
    setProperty("helpContext", 18107);

    // The picture path is limited to 255 characters.
    ImageEdit = lineEdit(this, "ImageEdit", 255);
    ImagePreview = new QLabel(this);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setFixedSize(22, 22);
    ImagePreview->setAlignment(Qt::AlignCenter);
    ImagePreview->setFrameShape(QFrame::StyledPanel);
    ChooseBtn = new QPushButton(QStringLiteral("..."), this);
    ChooseBtn->setObjectName(QStringLiteral("ChooseBtn"));
    ChooseBtn->setToolTip(QStringLiteral("Abbildung wählen"));
    ChooseBtn->setAutoDefault(false);
    ChooseBtn->setFixedWidth(40);

    // Checkable tool buttons of fixed width for the three style switches.
    const auto toggle = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setCheckable(true);
        b->setFixedWidth(28);
        return b;
    };
    // Each switch shows its letter in its own style: F bold, K italic, U underlined.
    BoldBtn = toggle("BoldBtn", QStringLiteral("F"), QStringLiteral("Fett"));
    QFont bold = BoldBtn->font();
    bold.setBold(true);
    BoldBtn->setFont(bold);
    ItalicBtn = toggle("ItalicBtn", QStringLiteral("K"), QStringLiteral("Kursiv"));
    QFont italic = ItalicBtn->font();
    italic.setItalic(true);
    ItalicBtn->setFont(italic);
    UnderlineBtn = toggle("UnderlineBtn", QStringLiteral("U"), QStringLiteral("Unterstrichen"));
    QFont underline = UnderlineBtn->font();
    underline.setUnderline(true);
    UnderlineBtn->setFont(underline);
    ColorBtn = new QPushButton(this);
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    ColorBtn->setAutoDefault(false);
    FontCombo = new QComboBox(this);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    FontCombo->addItems(fontFamilyList());
    SizeCombo = new QComboBox(this);
    SizeCombo->setObjectName(QStringLiteral("SizeCombo"));
    SizeCombo->addItems(fontSizeList());

    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel(QStringLiteral("Abbildung:"), ImageEdit), 0, 0);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(ImagePreview);
    pictureRow->addWidget(ImageEdit, 1);
    pictureRow->addWidget(ChooseBtn);
    grid->addLayout(pictureRow, 0, 1);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(BoldBtn);
    styleRow->addWidget(ItalicBtn);
    styleRow->addWidget(UnderlineBtn);
    styleRow->addSpacing(12);
    styleRow->addWidget(fieldLabel(QStringLiteral("Schriftfarbe:"), ColorBtn));
    styleRow->addWidget(ColorBtn);
    styleRow->addStretch();
    grid->addLayout(styleRow, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Schrift:"), FontCombo), 2, 0);
    grid->addWidget(FontCombo, 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Schriftgröße:"), SizeCombo), 3, 0);
    grid->addWidget(SizeCombo, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    DiscardBtn = flatButton(this, "DiscardBtn", QStringLiteral("Änderungen verwerfen"), QStyle::SP_DialogDiscardButton);
    auto* bottom = okCancelRow(this, &OkBtn, &CancelBtn);
    bottom->insertWidget(0, DiscardBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    connect(ChooseBtn, &QPushButton::clicked, this, &TEditDarstellungForm::ChoosePictureClick);
    connect(ColorBtn, &QPushButton::clicked, this, &TEditDarstellungForm::ColorBtnClick);
    connect(DiscardBtn, &QToolButton::clicked, this, &TEditDarstellungForm::DiscardBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TEditDarstellungForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Every widget edit goes to markChanged; the colour has no such signal, so ColorBtnClick calls
    // it directly.
    connect(ImageEdit, &QLineEdit::textChanged, this, &TEditDarstellungForm::markChanged);
    for (QToolButton* b : {BoldBtn, ItalicBtn, UnderlineBtn})
        connect(b, &QToolButton::toggled, this, &TEditDarstellungForm::markChanged);
    for (QComboBox* c : {FontCombo, SizeCombo})
        connect(c, &QComboBox::currentIndexChanged, this, &TEditDarstellungForm::markChanged);

    // Filled after the connections; m_filling keeps the Discard button disabled for these initial
    // values.
    showValues(PresentationStyle::parse(styleText), picture);
}

void TEditDarstellungForm::showValues(const PresentationStyle& style, const QString& picture)
{
    m_filling = true;
    ImageEdit->setText(picture);
    BoldBtn->setChecked(style.bold);
    ItalicBtn->setChecked(style.italic);
    UnderlineBtn->setChecked(style.underline);
    // Stored indices are clamped to the lists: a family index of 99 with 20 families selects the
    // last one, 19; a negative one selects the first.
    FontCombo->setCurrentIndex(qBound(0, style.familyIndex, FontCombo->count() - 1));
    SizeCombo->setCurrentIndex(qBound(0, style.sizeIndex, SizeCombo->count() - 1));
    m_colour = style.colour;
    showColour();
    showMenuPicture(ImagePreview, picture);
    // The shown values are the original ones, so there is nothing to discard.
    DiscardBtn->setEnabled(false);
    m_filling = false;
}

void TEditDarstellungForm::showColour()
{
    // An empty colour means the design's own and shows <Vorlage> with the default look.
    if (m_colour.isEmpty()) {
        ColorBtn->setText(QStringLiteral("<Vorlage>"));
        ColorBtn->setStyleSheet(QString());
        return;
    }
    ColorBtn->setText(QLatin1Char('#') + m_colour);
    const QColor c(QLatin1Char('#') + m_colour);
    // The button shows the colour as its background with readable text: 000080 has lightness 64,
    // under 128, so the text is white.
    ColorBtn->setStyleSheet(
        QStringLiteral("background-color:%1; color:%2")
            .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

PresentationStyle TEditDarstellungForm::current() const
{
    PresentationStyle s;
    // The key is the one passed in, not one read from the style text.
    s.key = m_key;
    s.bold = BoldBtn->isChecked();
    s.italic = ItalicBtn->isChecked();
    s.underline = UnderlineBtn->isChecked();
    s.familyIndex = FontCombo->currentIndex();
    s.sizeIndex = SizeCombo->currentIndex();
    s.colour = m_colour;
    return s;
}

QString TEditDarstellungForm::styleText() const
{
    return current().toText(m_key);
}

QString TEditDarstellungForm::picture() const
{
    return ImageEdit->text().trimmed();
}

bool TEditDarstellungForm::changed() const
{
    // Compared as text against the style text passed in, and the picture with surrounding spaces
    // ignored on both sides.
    return styleText() != m_styleText || picture() != m_picture.trimmed();
}

void TEditDarstellungForm::markChanged()
{
    // Changes made by showValues are the starting values, not edits.
    if (m_filling)
        return;
    DiscardBtn->setEnabled(true);
    // The preview follows the picture edit as it is typed.
    showMenuPicture(ImagePreview, ImageEdit->text());
}

void TEditDarstellungForm::DiscardBtnClick()
{
    // Parses the original text again; showValues then disables Discard.
    showValues(PresentationStyle::parse(m_styleText), m_picture);
}

void TEditDarstellungForm::ChoosePictureClick()
{
    choosePictureInto(this, ImageEdit, true);
}

void TEditDarstellungForm::ColorBtnClick()
{
    TDM* dm = TDM::instance();
    // Without the data module no colour can be chosen and nothing changes.
    if (!dm)
        return;
    // With no colour set, the chooser starts from an invalid QColor.
    const QColor current = m_colour.isEmpty() ? QColor() : QColor(QLatin1Char('#') + m_colour);
    QColor chosen;
    ColorRequest request;
    request.owner = ColorBtn;
    request.title = QStringLiteral("Schriftfarbe");
    request.allowNone = true; // "none" is the design's colour
    if (!dm->chooseColor(current, &chosen, request))
        return;
    // An invalid result clears the colour back to the design's; a valid one is stored without '#'
    // in capitals, e.g. #ff8000 becomes FF8000.
    m_colour = chosen.isValid() ? chosen.name().mid(1).toUpper() : QString();
    showColour();
    markChanged();
}

void TEditDarstellungForm::OkBtnClick()
{
    // A picture outside the shop shows a message and puts focus on the picture field; the dialog
    // stays open.
    if (pictureOutsideShop(editorPlaces(), ImageEdit->text())) {
        message(pictureOutsideMessage(QStringLiteral("Abbildung:"), ImageEdit->text()), MsgType::Information);
        ImageEdit->setFocus();
        return;
    }
    accept();
}

} // namespace ladora
