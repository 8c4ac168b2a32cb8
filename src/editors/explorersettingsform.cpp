/*
 * Shows a modal dialog with one check box per explorer setting and keeps the values being edited
 * in m_edit, an ExplorerSettingsEdit that also tracks whether an edit is open. A click on a box
 * writes its flag into m_edit, and showValues then sets every box and button from m_edit, so the
 * widgets always show m_edit and never hold state of their own. Posting goes through postRow,
 * which passes the values to the store callback before m_edit.post(); if the store fails, the
 * edits are cancelled. The constructor reads the window geometry from the INI settings file and
 * the destructor writes it back, both under kGroup.
 */
#include "editors/explorersettingsform.h"

#include "editors/dialogparts.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/tools.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

// INI group for this dialog's geometry; it is the same text as the dialog's object name.
const QString kGroup = QStringLiteral("TEditShopEinstellungenForm");

// Indexes in the stored order of the settings.
enum Setting {
    // Values run from 0 to 9 in declaration order. They index both m_boxes and
    // ExplorerSettings::names(), so this order, not the on-screen order, decides which box belongs
    // to which stored flag. That is why SearchBestellNr (8) follows TreeBranch (7) although it
    // sits on the search page.
    SearchKategorie,
    SearchLink,
    SearchExtern,
    SearchNoDouble,
    PriorKategorie,
    PriorProdukt,
    TreeAutomatik,
    TreeBranch,
    SearchBestellNr,
    SearchArtikelNr
};

} // namespace

// Returns true only when OkBtnClick accepted the dialog. A false result does not mean nothing was
// stored: PostBtn can hand values to store before the user cancels.
bool editExplorerSettings(QWidget* parent, const QString& caption, const ExplorerSettings& current,
                          const ExplorerSettingsStore& store)
{
    // Created on the stack, so its destructor saves the geometry as soon as this function returns.
    TEditShopEinstellungenForm form(parent, caption, current, store);
    return form.exec() == QDialog::Accepted;
}

// m_edit starts from current, and store is moved in. Nothing is written until a post reaches
// postRow.
TEditShopEinstellungenForm::TEditShopEinstellungenForm(QWidget* parent, const QString& caption,
                                                       const ExplorerSettings& current, ExplorerSettingsStore store)
    : QDialog(parent), m_edit(current), m_store(std::move(store))
{
    setObjectName(QStringLiteral("TEditShopEinstellungenForm"));
    setWindowTitle(caption);
    setProperty("helpContext", 11175);

    // Builds a box named after the setting's stored name, registers it in m_boxes at its setting
    // index, and wires it to m_edit. It uses clicked rather than toggled: setChecked in showValues
    // does not emit clicked, so refreshing the boxes never feeds back into m_edit.
    const auto makeBox = [this](QWidget* parent, int setting, const QString& text) {
        auto* b = new QCheckBox(text, parent);
        b->setObjectName(QString::fromLatin1(ExplorerSettings::names()[setting]));
        m_boxes[setting] = b;
        connect(b, &QCheckBox::clicked, this, [this, setting](bool on) {
            m_edit.setFlag(setting, on);
            showValues();
        });
        return b;
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* searchPage = new QWidget(PageControl);
    auto* search = new QVBoxLayout(searchPage);
    search->addWidget(makeBox(searchPage, SearchKategorie, QStringLiteral("Kategorien in Suche integrieren")));
    search->addWidget(makeBox(searchPage, SearchLink, QStringLiteral("Links in Suche integrieren")));
    search->addWidget(makeBox(searchPage, SearchExtern, QStringLiteral("Externe Seiten in Suche integrieren")));
    search->addWidget(makeBox(searchPage, SearchNoDouble, QStringLiteral("Doppelte Einträge in Suche ignorieren")));
    search->addWidget(makeBox(searchPage, SearchArtikelNr, QStringLiteral("Artikelnummer in Suche integrieren")));
    search->addWidget(makeBox(searchPage, SearchBestellNr, QStringLiteral("Bestellnummer in Suche integrieren")));
    // Holds the two Prior boxes. showValues enables PriorKategorie only while
    // m_edit.priorKategorieEnabled() holds.
    PriorGroup = new QGroupBox(QStringLiteral("Vorgänger Kategorien"), searchPage);
    PriorGroup->setObjectName(QStringLiteral("PriorGroup"));
    auto* prior = new QVBoxLayout(PriorGroup);
    prior->addWidget(makeBox(PriorGroup, PriorProdukt, QStringLiteral("... von Produkten in Suche integrieren")));
    prior->addWidget(makeBox(PriorGroup, PriorKategorie, QStringLiteral("... von Kategorien in Suche integrieren")));
    search->addWidget(PriorGroup);
    search->addStretch();
    PageControl->addTab(searchPage, QStringLiteral("Schnellsuche"));

    auto* navigationPage = new QWidget(PageControl);
    auto* navigation = new QVBoxLayout(navigationPage);
    navigation->addWidget(makeBox(navigationPage, TreeAutomatik, QStringLiteral("Einträge automatisch anspringen")));
    navigation->addWidget(
        makeBox(navigationPage, TreeBranch, QStringLiteral("Struktur vor dem Öffnen einer neuen Kategorie schließen")));
    navigation->addStretch();
    PageControl->addTab(navigationPage, QStringLiteral("Navigation"));

    StandardBtn = flatButton(this, "StandardBtn", QStringLiteral("Standardeinstellungen"), QStyle::SP_BrowserReload);
    PostBtn = flatButton(this, "PostBtn", QStringLiteral("Übernehmen"), QStyle::SP_DialogApplyButton);
    DiscardBtn = flatButton(this, "DiscardBtn", QStringLiteral("Änderungen verwerfen"), QStyle::SP_DialogDiscardButton);
    auto* bottom = okCancelRow(this, &OkBtn, &CancelBtn);
    // Puts the three tool buttons at the front of the row, ahead of the OK and Cancel buttons that
    // okCancelRow placed there.
    bottom->insertWidget(0, StandardBtn);
    bottom->insertWidget(1, PostBtn);
    bottom->insertWidget(2, DiscardBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bottom);

    // The tab chain starts at the page control and follows the on-screen order (ArtikelNr before
    // BestellNr, PriorProdukt before PriorKategorie), not the enum order.
    QWidget* previous = PageControl;
    for (int setting : {SearchKategorie, SearchLink, SearchExtern, SearchNoDouble, SearchArtikelNr, SearchBestellNr,
                        PriorProdukt, PriorKategorie, TreeAutomatik, TreeBranch}) {
        setTabOrder(previous, m_boxes[setting]);
        previous = m_boxes[setting];
    }
    for (QWidget* w : std::initializer_list<QWidget*>{StandardBtn, PostBtn, DiscardBtn, OkBtn, CancelBtn}) {
        setTabOrder(previous, w);
        previous = w;
    }

    connect(StandardBtn, &QToolButton::clicked, this, &TEditShopEinstellungenForm::StandardBtnClick);
    connect(PostBtn, &QToolButton::clicked, this, &TEditShopEinstellungenForm::PostBtnClick);
    connect(DiscardBtn, &QToolButton::clicked, this, &TEditShopEinstellungenForm::DiscardBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TEditShopEinstellungenForm::OkBtnClick);
    // Cancel rejects straight away with no question, so edits that were not posted stay only in
    // m_edit and are dropped with the dialog.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Must run after every button exists, because showValues dereferences OkBtn, PostBtn,
    // DiscardBtn and StandardBtn.
    showValues();
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // With no stored value the byte array is empty, restoreGeometry does nothing, and the default
    // size stays.
    restoreGeometry(settings.value(kGroup + QStringLiteral("/Geometry")).toByteArray());
}

// Writes the geometry on every close, accepted or not.
TEditShopEinstellungenForm::~TEditShopEinstellungenForm()
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(kGroup + QStringLiteral("/Geometry"), saveGeometry());
}

// The only place that updates widgets from m_edit. Every handler calls it after changing m_edit,
// so enable states never fall behind the flags.
void TEditShopEinstellungenForm::showValues()
{
    for (int i = 0; i < ExplorerSettings::kCount; ++i)
        m_boxes[i]->setChecked(m_edit.values().flag(i));
    m_boxes[PriorKategorie]->setEnabled(m_edit.priorKategorieEnabled());
    OkBtn->setEnabled(m_edit.okEnabled());
    PostBtn->setEnabled(m_edit.isEditing());
    DiscardBtn->setEnabled(m_edit.isEditing());
    StandardBtn->setEnabled(m_edit.defaultsEnabled());
}

// The settings reach the shop only together with the post; a failed store takes the edits back.
bool TEditShopEinstellungenForm::postRow()
{
    QString error;
    // With an empty m_store the store step is skipped and the post always succeeds. Otherwise the
    // store's error text gets a note appended, with \r as line breaks, and m_edit.cancel() returns
    // the boxes to their last posted values.
    if (m_store && !m_store(m_edit.values(), &error)) {
        showError(error + QStringLiteral("\r\rHinweis:\rDaten werden zurückgesetzt."));
        m_edit.cancel();
        showValues();
        return false;
    }
    m_edit.post();
    showValues();
    return true;
}

void TEditShopEinstellungenForm::PostBtnClick()
{
    // Does nothing when no edit is open or the user declines.
    if (!m_edit.isEditing() || !confirm(QStringLiteral("Aktuelle Änderungen übernehmen?")))
        return;
    postRow();
}

void TEditShopEinstellungenForm::DiscardBtnClick()
{
    m_edit.cancel();
    showValues();
}

void TEditShopEinstellungenForm::StandardBtnClick()
{
    m_edit.setDefaults();
    showValues();
}

// With no edit open the click is ignored. Yes closes only if postRow succeeds; after a failed
// store the dialog stays open with the edits reverted. No cancels the edits but still accepts, so
// editExplorerSettings returns true. Any other answer keeps the dialog open.
void TEditShopEinstellungenForm::OkBtnClick()
{
    if (!m_edit.isEditing())
        return;
    switch (confirmOrCancel(QStringLiteral("Aktuelle Änderungen übernehmen?"))) {
    case MsgAnswer::Yes:
        if (postRow())
            accept();
        return;
    case MsgAnswer::No:
        m_edit.cancel();
        accept();
        return;
    default:
        return;
    }
}

} // namespace ladora
