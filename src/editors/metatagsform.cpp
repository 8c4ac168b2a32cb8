/*
 * Edits a block of meta tags as form fields backed by a MetaTagModel. The dialog opens the block
 * in the model and uses showFields to write the model's fields into the widgets. takeFields reads
 * them back whenever the user edits, toggles an Auto box or accepts. Every edit goes through
 * fieldChanged or autoToggled, which tell the model and refresh the enabled state of
 * "Standardeinstellungen" and "Änderungen verwerfen" from it. editMetaTags wraps the dialog and
 * writes the model's result into the caller's block only when the dialog is accepted.
 */
#include "editors/metatagsform.h"

#include "editors/dialogparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Items are added in list order, so an item's index is its position in the choices. The model's
// language, charset and other indexes are set and read against that order.
QComboBox* choiceCombo(QWidget* parent, const char* name, const QList<MetaChoice>& choices)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const MetaChoice& m : choices)
        c->addItem(QString::fromUtf8(m.text));
    return c;
}

// The font is shrunk to nine tenths, and disabling the label gives it the style's dimmed colour.
QLabel* hint(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    l->setFont(f);
    l->setEnabled(false);
    return l;
}

} // namespace

bool editMetaTags(QWidget* parent, const QString& caption, QString* block, bool offerAutomatic)
{
    TShopEditMetatagsForm form(parent, caption, *block, offerAutomatic);
    // On cancel the caller's block keeps its old text.
    if (form.exec() != QDialog::Accepted)
        return false;
    *block = form.result();
    return true;
}

TShopEditMetatagsForm::TShopEditMetatagsForm(QWidget* parent, const QString& caption, const QString& block,
                                             bool offerAutomatic)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TShopEditMetatagsForm"));
    setWindowTitle(caption);
    setProperty("helpContext", offerAutomatic ? 18103 : 18102);

    auto* group = new QGroupBox(QStringLiteral("Metatag Generator"), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Puts the label, field and optional extra widget in columns 0 to 2 of the current row, then
    // any note on the next row spanning columns 1 and 2. For example, "Beschreibung:" takes row 0
    // and its hint row 1, so "Schlüsselworte:" lands in row 2.
    auto addRow = [&](const QString& label, QWidget* field, QWidget* extra = nullptr, QWidget* note = nullptr) {
        grid->addWidget(fieldLabel(label, field), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
        if (note)
            grid->addWidget(note, row++, 1, 1, 2);
    };
    auto autoBox = [&](const char* name) {
        auto* b = new QCheckBox(QStringLiteral("Auto"), group);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    DescriptionEdit = lineEdit(group, "DescriptionEdit");
    AutoDescriptionCheck = autoBox("AutoDescriptionCheck");
    addRow(QStringLiteral("Beschreibung:"), DescriptionEdit, AutoDescriptionCheck,
           hint(group, QStringLiteral("max. 255 Zeichen, mit Leerzeichen trennen")));
    KeywordsEdit = lineEdit(group, "KeywordsEdit");
    AutoKeywordsCheck = autoBox("AutoKeywordsCheck");
    addRow(QStringLiteral("Schlüsselworte:"), KeywordsEdit, AutoKeywordsCheck,
           hint(group, QStringLiteral("max. 1024 Zeichen, mit Komma trennen")));
    AuthorEdit = lineEdit(group, "AuthorEdit");
    addRow(QStringLiteral("Verfasser:"), AuthorEdit);
    PublisherEdit = lineEdit(group, "PublisherEdit");
    addRow(QStringLiteral("Herausgeber:"), PublisherEdit);
    CopyrightEdit = lineEdit(group, "CopyrightEdit");
    addRow(QStringLiteral("Copyright:"), CopyrightEdit);
    DateEdit = lineEdit(group, "DateEdit");
    AutoDateCheck = autoBox("AutoDateCheck");
    addRow(QStringLiteral("Erstelldatum:"), DateEdit, AutoDateCheck, hint(group, QStringLiteral("Format: JJJJ-MM-TT")));
    ReplyToEdit = lineEdit(group, "ReplyToEdit");
    addRow(QStringLiteral("EMail Adresse:"), ReplyToEdit);

    RevisitEdit = lineEdit(group, "RevisitEdit", 4);
    // The field is sized to the advance of five zeros plus 16 pixels, enough for a short day
    // count.
    RevisitEdit->setMaximumWidth(RevisitEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    auto* revisit = new QWidget(group);
    auto* revisitRow = new QHBoxLayout(revisit);
    revisitRow->setContentsMargins(0, 0, 0, 0);
    revisitRow->addWidget(RevisitEdit);
    revisitRow->addWidget(new QLabel(QStringLiteral("Tagen"), revisit));
    revisitRow->addWidget(hint(revisit, QStringLiteral("wie oft soll ein Robot wiederkommen")));
    revisitRow->addStretch();
    // This row is placed by hand instead of through addRow because the field shares a sub-row with
    // its unit and hint, spanning columns 1 and 2.
    grid->addWidget(fieldLabel(QStringLiteral("Wiederkehr nach:"), RevisitEdit), row, 0);
    grid->addWidget(revisit, row++, 1, 1, 2);

    LanguageCombo = choiceCombo(group, "LanguageCombo", metaLanguages());
    addRow(QStringLiteral("Sprache:"), LanguageCombo);
    CharsetCombo = choiceCombo(group, "CharsetCombo", metaCharsets());
    addRow(QStringLiteral("Zeichensatz:"), CharsetCombo);
    RobotsCombo = choiceCombo(group, "RobotsCombo", metaRobots());
    addRow(QStringLiteral("Linkverfolgung:"), RobotsCombo);
    AudienceCombo = choiceCombo(group, "AudienceCombo", metaAudiences());
    addRow(QStringLiteral("Zielgruppe:"), AudienceCombo);
    PageTypeCombo = choiceCombo(group, "PageTypeCombo", metaPageTypes());
    addRow(QStringLiteral("Seitentyp:"), PageTypeCombo);
    PageTopicCombo = choiceCombo(group, "PageTopicCombo", metaPageTopics());
    addRow(QStringLiteral("Seiten-Thema:"), PageTopicCombo);
    NoCacheCheck = new QCheckBox(QStringLiteral("Seiten sollen nicht zwischengespeichert werden"), group);
    NoCacheCheck->setObjectName(QStringLiteral("NoCacheCheck"));
    addRow(QStringLiteral("Seiten-Cache:"), NoCacheCheck);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 300);

    // Only the description and keyword Auto boxes depend on offerAutomatic; the date's Auto box
    // always shows.
    AutoDescriptionCheck->setVisible(offerAutomatic);
    AutoKeywordsCheck->setVisible(offerAutomatic);

    StandardBtn = flatButton(this, "StandardBtn", QStringLiteral("Standardeinstellungen"), QStyle::SP_BrowserReload);
    DiscardBtn = flatButton(this, "DiscardBtn", QStringLiteral("Änderungen verwerfen"), QStyle::SP_DialogDiscardButton);
    auto* bottom = okCancelRow(this, &OkBtn, &CancelBtn);
    // Inserting at positions 0 and 1 puts the two flat buttons before everything okCancelRow laid
    // out.
    bottom->insertWidget(0, StandardBtn);
    bottom->insertWidget(1, DiscardBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bottom);

    connect(OkBtn, &QPushButton::clicked, this, &TShopEditMetatagsForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(StandardBtn, &QToolButton::clicked, this, &TShopEditMetatagsForm::StandardBtnClick);
    connect(DiscardBtn, &QToolButton::clicked, this, &TShopEditMetatagsForm::DiscardBtnClick);
    for (QLineEdit* e :
         {DescriptionEdit, KeywordsEdit, AuthorEdit, PublisherEdit, CopyrightEdit, DateEdit, ReplyToEdit, RevisitEdit})
        connect(e, &QLineEdit::textChanged, this, &TShopEditMetatagsForm::fieldChanged);
    for (QComboBox* c : {LanguageCombo, CharsetCombo, RobotsCombo, AudienceCombo, PageTypeCombo, PageTopicCombo})
        connect(c, &QComboBox::currentIndexChanged, this, &TShopEditMetatagsForm::fieldChanged);
    connect(NoCacheCheck, &QCheckBox::toggled, this, &TShopEditMetatagsForm::fieldChanged);
    for (QCheckBox* b : {AutoDescriptionCheck, AutoKeywordsCheck, AutoDateCheck})
        connect(b, &QCheckBox::toggled, this, [this, b](bool on) { autoToggled(b, on); });

    // The model must be opened before showFields, which reads both its fields and its button
    // states.
    m_model.open(block, offerAutomatic);
    showFields();
}

void TShopEditMetatagsForm::showFields()
{
    // setText, setChecked and setCurrentIndex all emit the signals connected in the constructor.
    // Without this flag, fieldChanged would run takeFields on half-filled widgets and overwrite
    // model fields that are not yet shown.
    m_filling = true;
    const MetaTagFields& f = m_model.fields;
    const std::pair<QLineEdit*, const QString*> texts[] = {
        {DescriptionEdit, &f.description}, {KeywordsEdit, &f.keywords},   {AuthorEdit, &f.author},
        {PublisherEdit, &f.publisher},     {CopyrightEdit, &f.copyright}, {DateEdit, &f.date},
        {ReplyToEdit, &f.replyTo},         {RevisitEdit, &f.revisitDays}};
    for (const auto& [edit, text] : texts)
        edit->setText(*text);
    AutoDescriptionCheck->setChecked(f.autoDescription);
    AutoKeywordsCheck->setChecked(f.autoKeywords);
    AutoDateCheck->setChecked(f.autoDate);
    // A field left to the generator is disabled, so its text cannot be typed over.
    DescriptionEdit->setEnabled(!f.autoDescription);
    KeywordsEdit->setEnabled(!f.autoKeywords);
    DateEdit->setEnabled(!f.autoDate);
    LanguageCombo->setCurrentIndex(f.language);
    CharsetCombo->setCurrentIndex(f.charset);
    RobotsCombo->setCurrentIndex(f.robots);
    AudienceCombo->setCurrentIndex(f.audience);
    PageTypeCombo->setCurrentIndex(f.pageType);
    PageTopicCombo->setCurrentIndex(f.pageTopic);
    NoCacheCheck->setChecked(f.noCache);
    StandardBtn->setEnabled(m_model.standardEnabled);
    DiscardBtn->setEnabled(m_model.discardEnabled);
    m_filling = false;
}

void TShopEditMetatagsForm::takeFields()
{
    // The three Auto flags are not read back here; they reach the model only through autoToggled.
    MetaTagFields& f = m_model.fields;
    f.description = DescriptionEdit->text();
    f.keywords = KeywordsEdit->text();
    f.author = AuthorEdit->text();
    f.publisher = PublisherEdit->text();
    f.copyright = CopyrightEdit->text();
    f.date = DateEdit->text();
    f.replyTo = ReplyToEdit->text();
    f.revisitDays = RevisitEdit->text();
    f.language = LanguageCombo->currentIndex();
    f.charset = CharsetCombo->currentIndex();
    f.robots = RobotsCombo->currentIndex();
    f.audience = AudienceCombo->currentIndex();
    f.pageType = PageTypeCombo->currentIndex();
    f.pageTopic = PageTopicCombo->currentIndex();
    f.noCache = NoCacheCheck->isChecked();
}

void TShopEditMetatagsForm::fieldChanged()
{
    if (m_filling)
        return;
    takeFields();
    m_model.changed();
    StandardBtn->setEnabled(m_model.standardEnabled);
    DiscardBtn->setEnabled(m_model.discardEnabled);
}

void TShopEditMetatagsForm::autoToggled(QCheckBox* box, bool on)
{
    if (m_filling)
        return;
    // Fields are taken before the flag changes. showFields then runs afterwards because switching
    // an Auto box may change what the model holds and which edits are enabled.
    takeFields();
    if (box == AutoDescriptionCheck)
        m_model.setAutoDescription(on);
    else if (box == AutoKeywordsCheck)
        m_model.setAutoKeywords(on);
    else
        m_model.setAutoDate(on);
    m_model.changed();
    showFields();
}

void TShopEditMetatagsForm::StandardBtnClick()
{
    // The model replaces its fields wholesale. showFields then writes them out under the m_filling
    // guard and sets both buttons from the model.
    m_model.setDefaults();
    showFields();
}

void TShopEditMetatagsForm::DiscardBtnClick()
{
    m_model.discard();
    showFields();
}

void TShopEditMetatagsForm::OkBtnClick()
{
    // Reading the widgets once more keeps result() in step with what the dialog shows when it is
    // accepted.
    takeFields();
    accept();
}

} // namespace ladora
