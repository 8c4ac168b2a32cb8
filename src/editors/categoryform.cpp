/*
 * Runs the dialog that edits one shop category. The node's values are copied into a CategoryValues
 * record, shown in the header, the "Intern" tab and the "Extern" tab, and read back when OK is
 * pressed. showValues moves values from record to widgets and take moves them back. m_filling is
 * set while showValues runs, so the change signals it fires neither enable the discard button nor
 * open the picture preview. Menu picture and menu style have no widgets and travel through
 * m_result, which the presentation dialog updates; only checked values end up there for
 * editCategory to write.
 */
#include "editors/categoryform.h"

#include "design/rendertext.h"
#include "editors/core/editorplaces.h"
#include "editors/darstellungform.h"
#include "editors/dialogparts.h"
#include "editors/linkparts.h"
#include "editors/metatagsform.h"
#include "editors/picturechooser.h"
#include "editors/picturepreview.h"
#include "support/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Prefix of the settings key under which the description memo keeps its wrap state, giving
// "TShopEditCategoryForm/WrapBeschreibung".
const char* kSettingsGroup = "TShopEditCategoryForm/";

// Caption for the window title: the HTML caption reduced to trimmed text, or the raw caption when
// that text comes out empty, so a caption made only of markup still shows something.
QString plain(const QString& caption)
{
    const QString text = htmlToTextCaption(caption).trimmed();
    return text.isEmpty() ? caption : text;
}

} // namespace

// The form works on its own copy of the node, and the node is written only on acceptance, so a
// cancelled or rejected dialog leaves it untouched; node must not be null.
bool editCategory(QWidget* parent, TShopTreeNode* node, bool showMetaTags)
{
    TShopEditCategoryForm form(parent, *node, showMetaTags);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.values().writeTo(node);
    return true;
}

TShopEditCategoryForm::TShopEditCategoryForm(QWidget* parent, const TShopTreeNode& node, bool showMetaTags)
    : QDialog(parent), m_node(node)
{
    setObjectName(QStringLiteral("TShopEditCategoryForm"));
    setWindowTitle(QStringLiteral("Kategorie bearbeiten [%1]").arg(plain(node.caption)));
    setProperty("helpContext", 11430);

    // The header is built by the shared link helper; its widgets are copied into the form's public
    // members so the rest of the form addresses them by name.
    const TLinkHead head =
        linkHead(this, "NameEdit", 255, "VisibleCheck", QStringLiteral("Kategorie im Shop anzeigen"));
    NameEdit = head.NameEdit;
    MenuImage = head.MenuImage;
    DarstellungBtn = head.DarstellungBtn;
    VisibleCheck = head.VisibleCheck;
    ExternCheck = head.ExternCheck;
    InfofensterCheck = head.InfofensterCheck;

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildInternPage(showMetaTags), QStringLiteral("Intern"));
    // The Extern tab is added second; refuse relies on Intern being tab 0 and Extern tab 1.
    ExternPage = new TExternPage(PageControl);
    PageControl->addTab(ExternPage, QStringLiteral("Extern"));

    DiscardBtn = flatButton(this, "DiscardBtn", QStringLiteral("Änderungen verwerfen"), QStyle::SP_DialogDiscardButton);
    auto* bottom = okCancelRow(this, &OkBtn, &CancelBtn);
    bottom->insertWidget(0, DiscardBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head.layout);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bottom);

    connect(NameEdit, &QLineEdit::textChanged, this, &TShopEditCategoryForm::markChanged);
    connect(VisibleCheck, &QCheckBox::toggled, this, &TShopEditCategoryForm::markChanged);
    connect(ExternCheck, &QCheckBox::toggled, this, &TShopEditCategoryForm::externToggled);
    // The popup panel on the Extern page follows the info-window box, besides marking the change.
    connect(InfofensterCheck, &QCheckBox::toggled, this, [this](bool on) {
        ExternPage->setInfoWindow(on);
        markChanged();
    });
    connect(ExternPage, &TExternPage::changed, this, &TShopEditCategoryForm::markChanged);
    connect(DarstellungBtn, &QPushButton::clicked, this, &TShopEditCategoryForm::DarstellungBtnClick);
    connect(DiscardBtn, &QToolButton::clicked, this, &TShopEditCategoryForm::DiscardBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TShopEditCategoryForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // m_original is what OK compares against and discard restores; m_result starts equal so the
    // menu picture and style are known before the presentation dialog is opened.
    m_original = CategoryValues::fromNode(node);
    m_result = m_original;
    showValues(m_original);
    // The taller window leaves room for the meta-tag panel, which is hidden otherwise.
    resize(560, showMetaTags ? 560 : 367);
    NameEdit->setFocus();
}

// Closes the picture preview that updatePreview may have opened for this form, so it does not
// outlive the dialog.
TShopEditCategoryForm::~TShopEditCategoryForm()
{
    TPicturePreviewForm::closePreview();
}

// Lays out the Intern tab as a four-column grid: heading, subtitle, description, picture and
// alignment in rows 0 to 4, the meta-tag panel across row 5; row 2 and column 1 stretch, so the
// description memo takes the spare space.
QWidget* TShopEditCategoryForm::buildInternPage(bool showMetaTags)
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    UeberschriftEdit = lineEdit(page, "UeberschriftEdit", 255);
    UntertitleEdit = lineEdit(page, "UntertitleEdit", 255);
    // The wrapper keeps the wrap state of the description under kSettingsGroup; only its inner
    // text edit is kept as BeschreibungEdit.
    auto* memo = new TWrapMemo(page, QStringLiteral("BeschreibungEdit"), QStringLiteral("WrapBeschreibung"),
                               QString::fromLatin1(kSettingsGroup) + QStringLiteral("WrapBeschreibung"));
    BeschreibungEdit = memo->memo();
    // A checkable tool button stands in for a check box; its checked state is the no-footer flag.
    NoHinweiseCheck = new QToolButton(page);
    NoHinweiseCheck->setObjectName(QStringLiteral("NoHinweiseCheck"));
    NoHinweiseCheck->setCheckable(true);
    NoHinweiseCheck->setText(QStringLiteral("§"));
    NoHinweiseCheck->setToolTip(QStringLiteral("Fußzeile und Copyright\nVermerk ausblenden"));
    NoHinweiseCheck->setAccessibleName(QStringLiteral("Fußzeile und Copyright Vermerk ausblenden"));
    ImageEdit = lineEdit(page, "ImageEdit", 255);
    ImageBtn = new QPushButton(QStringLiteral("..."), page);
    ImageBtn->setObjectName(QStringLiteral("ImageBtn"));
    ImageBtn->setToolTip(QStringLiteral("Abbildung wählen"));
    ImageBtn->setAutoDefault(false);
    ImageBtn->setFixedWidth(40);
    AlignCombo = new QComboBox(page);
    AlignCombo->setObjectName(QStringLiteral("AlignCombo"));
    fillAlignmentCombo(AlignCombo);

    grid->addWidget(fieldLabel(QStringLiteral("Überschrift:"), UeberschriftEdit), 0, 0);
    grid->addWidget(UeberschriftEdit, 0, 1, 1, 3);
    grid->addWidget(fieldLabel(QStringLiteral("Untertitel:"), UntertitleEdit), 1, 0);
    grid->addWidget(UntertitleEdit, 1, 1, 1, 3);
    grid->addWidget(fieldLabel(QStringLiteral("Beschreibung:"), BeschreibungEdit), 2, 0, Qt::AlignTop);
    grid->addWidget(memo, 2, 1, 1, 2);
    grid->addWidget(NoHinweiseCheck, 2, 3, Qt::AlignTop);
    grid->addWidget(fieldLabel(QStringLiteral("Abbildung:"), ImageEdit), 3, 0);
    grid->addWidget(ImageEdit, 3, 1, 1, 2);
    grid->addWidget(ImageBtn, 3, 3);
    grid->addWidget(fieldLabel(QStringLiteral("Ausrichtung:"), AlignCombo), 4, 0);
    grid->addWidget(AlignCombo, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    // The panel is built even when hidden, so showValues and take can always fill and read it.
    MetatagsBox = new TMetaTagsPanel(page, {0, 1, 2, 3});
    MetatagsGroupEdit = MetatagsBox->Modes;
    MetatagsEdit = MetatagsBox->MetatagsEdit;
    MetatagGeneratorBtn = MetatagsBox->GeneratorBtn;
    grid->addWidget(MetatagsBox, 5, 0, 1, 4);
    MetatagsBox->setVisible(showMetaTags);

    connect(UeberschriftEdit, &QLineEdit::textChanged, this, &TShopEditCategoryForm::markChanged);
    connect(UntertitleEdit, &QLineEdit::textChanged, this, &TShopEditCategoryForm::markChanged);
    connect(BeschreibungEdit, &QPlainTextEdit::textChanged, this, &TShopEditCategoryForm::markChanged);
    connect(NoHinweiseCheck, &QToolButton::toggled, this, &TShopEditCategoryForm::markChanged);
    // A changed picture path also refreshes the preview; the other fields only mark the change.
    connect(ImageEdit, &QLineEdit::textChanged, this, [this] {
        markChanged();
        updatePreview();
    });
    connect(ImageBtn, &QPushButton::clicked, this, &TShopEditCategoryForm::ChoosePictureClick);
    connect(AlignCombo, &QComboBox::currentIndexChanged, this, &TShopEditCategoryForm::markChanged);
    connect(MetatagsBox, &TMetaTagsPanel::changed, this, &TShopEditCategoryForm::markChanged);
    connect(MetatagsBox, &TMetaTagsPanel::generatorRequested, this, &TShopEditCategoryForm::MetatagGeneratorClick);
    return page;
}

// Fills every widget from v; afterwards the discard button is disabled because the form now
// matches v, and the preview is updated once after filling ends.
void TShopEditCategoryForm::showValues(const CategoryValues& v)
{
    m_filling = true;
    NameEdit->setText(v.name);
    VisibleCheck->setChecked(v.visible);
    UeberschriftEdit->setText(v.heading);
    UntertitleEdit->setText(v.subtitle);
    BeschreibungEdit->setPlainText(v.description);
    NoHinweiseCheck->setChecked(v.noFooter);
    ImageEdit->setText(v.picture);
    setAlignment(AlignCombo, QString(alignmentValue(v.alignment)));
    MetatagsBox->setValues(v.metaMode, v.metatags);
    ExternPage->LinkEdit->setText(v.link);
    // Target index 1 means the whole page, any other index not; take reads it back the same way.
    ExternPage->TargetEdit->setCurrentIndex(v.wholePage ? 1 : 0);
    ExternPage->PopupPanel->setSettings(v.popup);
    ExternCheck->setChecked(v.external);
    InfofensterCheck->setChecked(v.infoWindow);
    // setChecked emits toggled only when the state changes, so the popup panel is set directly as
    // well.
    ExternPage->setInfoWindow(v.infoWindow);
    // Set directly for the same reason: externToggled does not run when the extern box keeps its
    // state.
    showExternalState(PageControl, v.external, InfofensterCheck);
    showMenuPicture(MenuImage, v.menuPicture);
    // Menu picture and style have no widget; keeping them in m_result lets take copy them into the
    // record, and a discard brings back the original ones.
    m_result.menuPicture = v.menuPicture;
    m_result.menuStyle = v.menuStyle;
    DiscardBtn->setEnabled(false);
    m_filling = false;
    updatePreview();
}

// Reads the widgets into v, trimming the picture path and the link, and returns a problem only
// from the popup panel, otherwise an empty one.
SetupProblem TShopEditCategoryForm::take(CategoryValues* v) const
{
    v->name = NameEdit->text();
    v->visible = VisibleCheck->isChecked();
    v->heading = UeberschriftEdit->text();
    v->subtitle = UntertitleEdit->text();
    v->description = BeschreibungEdit->toPlainText();
    v->noFooter = NoHinweiseCheck->isChecked();
    v->picture = ImageEdit->text().trimmed();
    v->alignment = AlignCombo->currentIndex();
    // A negative mode from the panel is stored as 0.
    v->metaMode = qMax(0, MetatagsBox->mode());
    v->metatags = MetatagsBox->block();
    v->link = ExternPage->LinkEdit->text().trimmed();
    v->wholePage = ExternPage->TargetEdit->currentIndex() == 1;
    v->external = ExternCheck->isChecked();
    v->infoWindow = InfofensterCheck->isChecked();
    v->menuPicture = m_result.menuPicture;
    v->menuStyle = m_result.menuStyle;
    // the popup sizes count only where they can be seen
    if (v->external && v->infoWindow)
        return ExternPage->PopupPanel->settings(&v->popup);
    // The popup settings are still read so they are kept in the record, but a problem with them is
    // ignored; an external link without info window is thus accepted whatever the popup fields
    // hold.
    ExternPage->PopupPanel->settings(&v->popup);
    return {};
}

// Changes made while showValues fills the form do not count as user edits.
void TShopEditCategoryForm::markChanged()
{
    if (!m_filling)
        DiscardBtn->setEnabled(true);
}

void TShopEditCategoryForm::externToggled(bool on)
{
    showExternalState(PageControl, on, InfofensterCheck);
    markChanged();
    updatePreview();
}

// The preview is shown only for an internal category with a non-blank picture path; an external
// category or a blank path closes it. Skipped during filling, since showValues calls it once at
// its end.
void TShopEditCategoryForm::updatePreview()
{
    if (m_filling)
        return;
    if (ExternCheck->isChecked() || ImageEdit->text().trimmed().isEmpty())
        TPicturePreviewForm::closePreview();
    else
        TPicturePreviewForm::instance()->request(ImageEdit->text());
}

// Shows p's message (an error for the name, information for every other field) and moves focus to
// the field it names; fields other than Name, Link and Picture are looked up in the popup panel,
// and when none matches only the message appears.
void TShopEditCategoryForm::refuse(const SetupProblem& p)
{
    message(p.message, p.field == QLatin1String("Name") ? MsgType::Error : MsgType::Information);
    QWidget* w = nullptr;
    if (p.field == QLatin1String("Name"))
        w = NameEdit;
    else if (p.field == QLatin1String("Link"))
        w = ExternPage->LinkEdit;
    else if (p.field == QLatin1String("Picture"))
        w = ImageEdit;
    else
        w = ExternPage->PopupPanel->fieldWidget(p.field);
    if (!w)
        return;
    // The name edit sits in the header outside the tabs, so the current tab stays; the picture
    // edit is on Intern (0), link and popup fields on Extern (1).
    PageControl->setCurrentWidget(w == NameEdit    ? PageControl->currentWidget()
                                  : w == ImageEdit ? PageControl->widget(0)
                                                   : PageControl->widget(1));
    w->setFocus();
    // Selecting the whole text lets typing replace the refused value.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
}

// Complete values equal to the opened ones close the dialog without a question. Otherwise the user
// is asked: Cancel keeps the dialog open, No rejects it so nothing is written, Yes checks the
// values and accepts only when no problem remains.
void TShopEditCategoryForm::OkBtnClick()
{
    CategoryValues v;
    const SetupProblem taken = take(&v);
    if (taken.isEmpty() && v == m_original) {
        m_result = v;
        accept();
        return;
    }
    const MsgAnswer answer = confirmOrCancel(QStringLiteral("Aktuelle Änderungen übernehmen?"));
    if (answer == MsgAnswer::Cancel)
        return;
    if (answer == MsgAnswer::No) {
        reject();
        return;
    }
    // A popup problem from take is reported first; checkCategory checks the record against the
    // editor places only when take found none.
    const SetupProblem p = taken.isEmpty() ? checkCategory(v, editorPlaces()) : taken;
    if (!p.isEmpty()) {
        // The dialog stays open with focus on the refused field.
        refuse(p);
        return;
    }
    m_result = v;
    accept();
}

// Puts back the values the dialog opened with, menu picture and style included, and disables the
// discard button again.
void TShopEditCategoryForm::DiscardBtnClick()
{
    showValues(m_original);
}

void TShopEditCategoryForm::ChoosePictureClick()
{
    choosePictureInto(this, ImageEdit, false);
}

// Edits menu style and picture starting from m_result; a cancelled presentation dialog changes
// nothing. The style key is "tcss" followed by the node's CellId cell, and the title uses the
// stored caption, not the plain text of the window title.
void TShopEditCategoryForm::DarstellungBtnClick()
{
    QString style = m_result.menuStyle;
    QString picture = m_result.menuPicture;
    if (!editPresentation(this, QStringLiteral("Darstellung bearbeiten [%1]").arg(m_node.caption),
                          QStringLiteral("tcss%1").arg(m_node.cell(CellId)), &style, &picture))
        return;
    m_result.menuStyle = style;
    m_result.menuPicture = picture;
    showMenuPicture(MenuImage, picture);
    markChanged();
}

// Opens the meta-tag editor on the current block, titled with the name as now typed; the block is
// replaced only when that editor is confirmed.
void TShopEditCategoryForm::MetatagGeneratorClick()
{
    QString block = MetatagsEdit->toPlainText();
    if (editMetaTags(this, QStringLiteral("Suchmaschineneinträge bearbeiten [%1]").arg(NameEdit->text()), &block, true))
        MetatagsEdit->setPlainText(block);
}

} // namespace ladora
