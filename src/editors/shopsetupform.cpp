// The shop setup dialog: loading, showing and taking the values, the lists and the save question.
// The pages are built in shopsetupform_pages.cpp.
#include "editors/shopsetupform.h"

#include "data/datamodule.h"
#include "editors/core/editorplaces.h"
#include "editors/dialogparts.h"
#include "editors/metatagsform.h"
#include "editors/moneyedit.h"
#include "editors/picturechooser.h"
#include "editors/picturepreview.h"
#include "editors/setupdialogs.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/strman.h"
#include "support/ui/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ladora {

namespace {

// Holds one help context per top-level tab in tab order; currentHelpContext clamps the index to
// 0..6 before reading it.
constexpr int kPageHelp[] = {11210, 11220, 11230, 11240, 11250, 11260, 11270};

// Brings every page that holds w to the front.
void revealPage(QWidget* w)
{
    // The walk goes up through the ancestors. A QTabWidget keeps its pages in an internal
    // QStackedWidget, so whenever a widget's parent is a stack owned by a tab widget, that widget
    // is a page and becomes current; this also opens nested sub-tabs.
    for (QWidget* child = w; child; child = child->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
    }
}

void setChecks(QListWidget* list, const QSet<QString>& keys)
{
    // An item is checked exactly when the key in its Qt::UserRole data is in keys; keys with no
    // matching item are ignored.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(keys.contains(list->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                                 : Qt::Unchecked);
}

QSet<QString> checkedKeys(const QListWidget* list)
{
    QSet<QString> keys;
    // Only fully checked items count, so partially checked items are left out.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            keys.insert(list->item(i)->data(Qt::UserRole).toString());
    return keys;
}

} // namespace

bool editShopSetup(QWidget* parent, const QString& caption, int page)
{
    TShopEditEinrichtungForm form(parent, caption, page);
    // If loading failed, the dialog already reported it and is never shown, so false is returned
    // without asking anything.
    if (!form.loaded())
        return false;
    return form.exec() == QDialog::Accepted;
}

TShopEditEinrichtungForm::TShopEditEinrichtungForm(QWidget* parent, const QString& caption, int page)
    : QDialog(parent), m_dm(TDM::instance()), m_setup(TDM::instance())
{
    WaitCursor cursor;
    setObjectName(QStringLiteral("TShopEditEinrichtungForm"));
    setWindowTitle(caption);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The pages are built before loading, so the tab widgets and the lines, memos, checks and
    // amounts maps exist when showData fills them.
    PageControl->addTab(buildHeaderPage(), QStringLiteral("Kopfdaten"));
    PageControl->addTab(buildTaxPage(), QStringLiteral("Währung/Steuer"));
    PageControl->addTab(buildShippingPage(), QStringLiteral("Versandart"));
    PageControl->addTab(buildPaymentPage(), QStringLiteral("Zahlungsweise"));
    PageControl->addTab(buildOrderPage(), QStringLiteral("Bestellung"));
    PageControl->addTab(buildNotesPage(), QStringLiteral("Hinweise"));
    PageControl->addTab(buildSearchPage(), QStringLiteral("Suchmaschine"));

    PostBtn = flatButton(this, "PostBtn", QStringLiteral("Übernehmen"), QStyle::SP_DialogApplyButton);
    DiscardBtn = flatButton(this, "DiscardBtn", QStringLiteral("Änderungen verwerfen"), QStyle::SP_DialogDiscardButton);
    connect(PostBtn, &QToolButton::clicked, this, &TShopEditEinrichtungForm::PostBtnClick);
    connect(DiscardBtn, &QToolButton::clicked, this, &TShopEditEinrichtungForm::DiscardBtnClick);
    auto* bottom = okCancelRow(this, &OkBtn, &CancelBtn);
    bottom->insertWidget(0, PostBtn);
    bottom->insertWidget(1, DiscardBtn);
    connect(OkBtn, &QPushButton::clicked, this, &TShopEditEinrichtungForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TShopEditEinrichtungForm::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bottom);
    resize(780, 580);

    // The page builders must have set these four sub-tab pointers; changing any sub-tab recomputes
    // the help context.
    for (QTabWidget* tabs : {PaymentPages, OrderPages, WindowPages, InputPages})
        connect(tabs, &QTabWidget::currentChanged, this, [this] { setProperty("helpContext", currentHelpContext()); });

    QString error;
    // On failure the constructor returns with m_loaded false, so editShopSetup skips exec, and the
    // page-change handler is never connected.
    if (!m_dm || !m_setup.load(&error)) {
        message(error.isEmpty() ? QStringLiteral("Kein Shop geöffnet.") : error, MsgType::Error);
        return;
    }
    m_loaded = true;
    // The fee rate combo is filled before showData, so the Id column can find its rate in it.
    fillRateChoice();
    showData();
    // An out-of-range page is clamped: with seven tabs, page 9 becomes 6 and page -1 becomes 0.
    m_page = qBound(0, page, PageControl->count() - 1);
    PageControl->setCurrentIndex(m_page);
    // Connected only after the start page is set, so choosing that page does not run pageChanging
    // and its save question.
    connect(PageControl, &QTabWidget::currentChanged, this, &TShopEditEinrichtungForm::pageChanging);
    setProperty("helpContext", currentHelpContext());
    updatePreview();
}

TShopEditEinrichtungForm::~TShopEditEinrichtungForm()
{
    // Closes the picture preview that updatePreview may have opened.
    TPicturePreviewForm::closePreview();
}

int TShopEditEinrichtungForm::currentHelpContext() const
{
    const int page = PageControl->currentIndex();
    // The payment and order tabs take their help context from the current sub-page's own property;
    // every other tab uses kPageHelp.
    if (page == 3 && PaymentPages->currentWidget())
        return PaymentPages->currentWidget()->property("helpContext").toInt();
    if (page == 4 && OrderPages->currentWidget())
        return OrderPages->currentWidget()->property("helpContext").toInt();
    return kPageHelp[qBound(0, page, 6)];
}

// --- values ------------------------------------------------------------------------------------------

void TShopEditEinrichtungForm::fillRateChoice()
{
    // The caller's flag is saved and restored, so this works both inside showData and on its own;
    // while the combo is cleared and refilled, markChanged returns early.
    const bool filling = m_filling;
    m_filling = true;
    NachnahmeUstCombo->clear();
    for (const VatRate& r : m_setup.storedRates())
        NachnahmeUstCombo->addItem(r.name, r.id);
    m_filling = filling;
}

void TShopEditEinrichtungForm::showData()
{
    // While filling, markChanged and updatePreview return early, so loading the fields neither
    // marks the setup dirty nor opens previews.
    m_filling = true;
    const ShopSetupData& d = m_setup.data;
    // The column kind decides which widget map is searched by the column name.
    for (const SetupColumn& c : setupShopColumns()) {
        const QString name = QString::fromUtf8(c.name);
        const QVariant v = d.shop.value(name);
        switch (c.kind) {
        case SetupValueKind::Text:
            lines.value(name)->setText(v.toString());
            break;
        case SetupValueKind::Memo:
            memos.value(name)->setPlainText(v.toString());
            break;
        case SetupValueKind::Flag:
            checks.value(name)->setChecked(v.toBool());
            break;
        case SetupValueKind::Money:
            amounts.value(name)->setValue(v.toDouble());
            break;
        case SetupValueKind::Id:
            // Every Id column is shown in the fee rate combo; an id that is not listed falls back
            // to the first entry.
            NachnahmeUstCombo->setCurrentIndex(qMax(0, NachnahmeUstCombo->findData(v.toInt())));
            break;
        }
    }
    // The threshold's enabled state is set from the flag just loaded.
    amounts.value(QStringLiteral("Nachnahme_Entfall_Ab"))
        ->setEnabled(checks.value(QStringLiteral("Nachnahme_Entfall"))->isChecked());
    // A design variable can live in either a line edit or a memo; variables in neither map are
    // skipped.
    for (const QString& v : setupDesignVariables()) {
        if (QLineEdit* e = lines.value(v))
            e->setText(d.design.value(v));
        else if (QPlainTextEdit* m = memos.value(v))
            m->setPlainText(d.design.value(v));
    }
    showVat();
    showShipping();
    CardList->clear();
    // Cards are listed in data order, and takeData matches items back to cards by that same index.
    for (const CreditCard& c : d.cards) {
        auto* item = new QListWidgetItem(c.name, CardList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(c.offered ? Qt::Checked : Qt::Unchecked);
    }
    // The same steps fill both confirmation windows, pairing each record with its line map, text
    // memo and alignment widget.
    for (const auto& [record, fields, text, align] :
         {std::tuple{&d.orderSent, &sentLines, SentText, SentAlign},
          std::tuple{&d.orderFailed, &failedLines, FailedText, FailedAlign}}) {
        fields->value(QStringLiteral("Bezeichnung"))->setText(record->bezeichnung);
        fields->value(QStringLiteral("Untertitel"))->setText(record->untertitel);
        fields->value(QStringLiteral("Abbildung"))->setText(record->abbildung);
        setAlignment(align, record->ausrichtung);
        text->setPlainText(record->beschreibung);
    }
    setChecks(OrderShownList, d.orderForm.orderShown);
    setChecks(OrderRequiredList, d.orderForm.orderRequired);
    setChecks(DeliveryShownList, d.orderForm.deliveryShown);
    setChecks(DeliveryRequiredList, d.orderForm.deliveryRequired);
    AgreementCheck->setChecked(d.orderForm.agreementVisible);
    AgreementText->setPlainText(d.orderForm.agreementText);
    m_filling = false;
    // Called after m_filling is cleared, so the buttons reflect the freshly loaded data.
    updateButtons();
}

// Widgets are copied into m_setup.data in the same order showData reads them. The first money
// field that fails to parse returns its problem at once, and every column after it keeps its old
// value in data.
SetupProblem TShopEditEinrichtungForm::takeData()
{
    ShopSetupData& d = m_setup.data;
    for (const SetupColumn& c : setupShopColumns()) {
        const QString name = QString::fromUtf8(c.name);
        switch (c.kind) {
        case SetupValueKind::Text:
            d.shop[name] = lines.value(name)->text();
            break;
        case SetupValueKind::Memo:
            d.shop[name] = memos.value(name)->toPlainText();
            break;
        case SetupValueKind::Flag:
            d.shop[name] = checks.value(name)->isChecked();
            break;
        case SetupValueKind::Money: {
            double value = 0;
            // The column named Nachnahmegebühr gets its own label; every other money column is
            // labelled as the fee threshold.
            const QString label = name == QStringLiteral("Nachnahmegebühr")
                                      ? QStringLiteral("Nachnahmegebühr")
                                      : QStringLiteral("Keine Nachnahmegebühr ab");
            const SetupProblem p = readMoneyField(label, name, amounts.value(name)->text(), &value);
            if (!p.isEmpty())
                return p;
            d.shop[name] = value;
            break;
        }
        case SetupValueKind::Id:
            d.shop[name] = NachnahmeUstCombo->currentData().toInt();
            break;
        }
    }
    for (const QString& v : setupDesignVariables()) {
        if (QLineEdit* e = lines.value(v))
            d.design[v] = e->text();
        else if (QPlainTextEdit* m = memos.value(v))
            d.design[v] = m->toPlainText();
    }
    // Only the first min(list size, card count) entries are copied back.
    for (int i = 0; i < CardList->count() && i < d.cards.size(); ++i)
        d.cards[i].offered = CardList->item(i)->checkState() == Qt::Checked;
    for (const auto& [record, fields, text, align] :
         {std::tuple{&d.orderSent, &sentLines, SentText, SentAlign},
          std::tuple{&d.orderFailed, &failedLines, FailedText, FailedAlign}}) {
        record->bezeichnung = fields->value(QStringLiteral("Bezeichnung"))->text();
        record->untertitel = fields->value(QStringLiteral("Untertitel"))->text();
        // Only the picture reference is trimmed; the other texts are kept as typed.
        record->abbildung = fields->value(QStringLiteral("Abbildung"))->text().trimmed();
        record->ausrichtung = alignment(align);
        record->beschreibung = text->toPlainText();
    }
    d.orderForm.orderShown = checkedKeys(OrderShownList);
    d.orderForm.orderRequired = checkedKeys(OrderRequiredList);
    d.orderForm.deliveryShown = checkedKeys(DeliveryShownList);
    d.orderForm.deliveryRequired = checkedKeys(DeliveryRequiredList);
    d.orderForm.agreementVisible = AgreementCheck->isChecked();
    d.orderForm.agreementText = AgreementText->toPlainText();

    const TemplatePlaces places = editorPlaces();
    const std::tuple<QString, QString, QString> pictures[] = {
        {d.design.value(QStringLiteral("Logo")), QStringLiteral("Logo"), QStringLiteral("Logo")},
        {d.orderSent.abbildung, QStringLiteral("Erfolgfenster: Abbildung"), QStringLiteral("SentAbbildung")},
        {d.orderFailed.abbildung, QStringLiteral("Fehlerfenster: Abbildung"), QStringLiteral("FailedAbbildung")}};
    // The first picture that lies outside the shop returns a problem with a field key that
    // focusField understands: "Logo" is found in lines, and "SentAbbildung" becomes "Abbildung" in
    // sentLines.
    for (const auto& [reference, label, field] : pictures)
        if (pictureOutsideShop(places, reference))
            return {pictureOutsideMessage(label, reference), field};
    return {};
}

void TShopEditEinrichtungForm::showVat()
{
    VatList->clear();
    for (const VatRate& r : m_setup.data.vat)
        new QTreeWidgetItem(VatList, {r.name, percentText(r.value)});
    // The first row is selected; callers that want another row set it afterwards.
    if (VatList->topLevelItemCount() > 0)
        VatList->setCurrentItem(VatList->topLevelItem(0));
    updateButtons();
}

void TShopEditEinrichtungForm::showShipping()
{
    for (const bool domestic : {true, false}) {
        QTreeWidget* list = domestic ? DomesticList : ForeignList;
        list->clear();
        // The columns are name, cost, free flag, threshold and the percentage of the rate found by
        // vatId.
        for (const ShippingMethod& m : domestic ? m_setup.data.domestic : m_setup.data.foreign)
            new QTreeWidgetItem(list,
                                {m.name, formatMoney(m.cost), m.free ? QStringLiteral("ja") : QStringLiteral("nein"),
                                 formatMoney(m.freeFrom), percentText(m_setup.rateValue(m.vatId))});
        if (list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(0));
    }
    updateButtons();
}

void TShopEditEinrichtungForm::markChanged()
{
    if (m_filling)
        return;
    m_dirty = true;
    updateButtons();
}

void TShopEditEinrichtungForm::updateButtons()
{
    // Returns early while OkBtn is still null, that is, before the constructor creates the button
    // row.
    if (!OkBtn)
        return;
    VatEditBtn->setEnabled(!m_setup.data.vat.isEmpty());
    VatDeleteBtn->setEnabled(!m_setup.data.vat.isEmpty());
    DomesticEditBtn->setEnabled(!m_setup.data.domestic.isEmpty());
    DomesticDeleteBtn->setEnabled(!m_setup.data.domestic.isEmpty());
    ForeignEditBtn->setEnabled(!m_setup.data.foreign.isEmpty());
    ForeignDeleteBtn->setEnabled(!m_setup.data.foreign.isEmpty());
    // The script button is enabled only when the order action text is a link target.
    ScriptCallBtn->setEnabled(isLinkTarget(lines.value(QStringLiteral("Bestellung_Action"))->text()));
    PostBtn->setEnabled(m_dirty);
    DiscardBtn->setEnabled(m_dirty);
}

int TShopEditEinrichtungForm::selectedRow(QTreeWidget* list) const
{
    // Gives -1 when there is no current item, so every caller checks the range before using the
    // row.
    return list->indexOfTopLevelItem(list->currentItem());
}

void TShopEditEinrichtungForm::focusField(const QString& field)
{
    // Searches the lines, amounts and memos maps, then the three list names, then the Sent/Failed
    // prefixes; for example "FailedUntertitel" becomes "Untertitel" in failedLines. Unknown fields
    // change nothing.
    QWidget* w = lines.value(field);
    if (!w)
        w = amounts.value(field);
    if (!w)
        w = memos.value(field);
    if (!w && field == QLatin1String("VersandInland"))
        w = DomesticList;
    if (!w && field == QLatin1String("VersandAusland"))
        w = ForeignList;
    if (!w && field == QLatin1String("Umsatzsteuer"))
        w = VatList;
    if (!w && field.startsWith(QLatin1String("Sent")))
        w = sentLines.value(field.mid(4));
    if (!w && field.startsWith(QLatin1String("Failed")))
        w = failedLines.value(field.mid(6));
    if (!w)
        return;
    // m_switching makes pageChanging ignore the tab change made by revealPage, so no save question
    // pops up while a problem is being shown; m_page is then brought in line with the tab now
    // shown.
    m_switching = true;
    revealPage(w);
    m_page = PageControl->currentIndex();
    m_switching = false;
    setProperty("helpContext", currentHelpContext());
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
    updatePreview();
}

// --- save question -----------------------------------------------------------------------------------

bool TShopEditEinrichtungForm::saveQuestion(bool offerCancel)
{
    // Returns true when nothing changed, after a successful save or after a discard; returns false
    // when saving failed or the user cancelled.
    if (!m_dirty)
        return true;
    const QString question = QStringLiteral("Aktuelle Änderungen übernehmen?");
    const MsgAnswer answer =
        offerCancel ? confirmOrCancel(question) : (confirm(question) ? MsgAnswer::Yes : MsgAnswer::No);
    if (answer == MsgAnswer::Yes)
        return saveAll();
    if (answer == MsgAnswer::No) {
        // No throws away every unsaved edit and reloads the fields.
        DiscardBtnClick();
        return true;
    }
    return false;
}

bool TShopEditEinrichtungForm::saveAll()
{
    SetupProblem p = takeData();
    // Validation runs only when every field could be taken, so at most one problem is reported at
    // a time.
    if (p.isEmpty())
        p = m_setup.validate();
    if (!p.isEmpty()) {
        message(p.message, MsgType::Information);
        focusField(p.field);
        return false;
    }
    WaitCursor cursor;
    QString error;
    if (!m_setup.save(&error)) {
        message(error, MsgType::Error);
        return false;
    }
    m_dirty = false;
    // After saving, the rate combo and all fields are reloaded, because the stored rates may have
    // changed.
    fillRateChoice();
    showData();
    return true;
}

void TShopEditEinrichtungForm::pageChanging(int index)
{
    // m_switching is set by focusField and may be set by changeTabAllowed, which receives its
    // address.
    if (m_switching || index == m_page)
        return;
    // When changeTabAllowed returns false, m_page keeps the old index.
    if (!changeTabAllowed(PageControl, m_page, index, &m_switching, [this] { return saveQuestion(true); }))
        return;
    m_page = index;
    setProperty("helpContext", currentHelpContext());
    updatePreview();
}

void TShopEditEinrichtungForm::OkBtnClick()
{
    // The dialog closes only when nothing changed, the edits were saved or they were discarded.
    if (saveQuestion(true))
        accept();
}

void TShopEditEinrichtungForm::reject()
{
    // Also runs for Escape and the window's close button, since QDialog routes them through
    // reject; any unsaved edits in m_setup are dropped.
    m_setup.discard();
    m_dirty = false;
    QDialog::reject();
}

void TShopEditEinrichtungForm::PostBtnClick()
{
    // Offers only Yes or No; the result is ignored because a failure has already been reported.
    saveQuestion(false);
}

void TShopEditEinrichtungForm::DiscardBtnClick()
{
    m_setup.discard();
    m_dirty = false;
    showData();
    updatePreview();
}

// --- lists ---------------------------------------------------------------------------------------------

void TShopEditEinrichtungForm::VatAddClick()
{
    TShopEditUmsatzsteuerForm form(this, QStringLiteral("Umsatzsteuer - Hinzufügen"),
                                   QStringLiteral("Geben Sie eine Bezeichnung an!"));
    if (form.exec() != QDialog::Accepted)
        return;
    // The rate is added only to the data in memory; it is written when the setup is saved.
    m_setup.data.vat.append(form.rate());
    showVat();
    VatList->setCurrentItem(VatList->topLevelItem(VatList->topLevelItemCount() - 1));
    markChanged();
}

void TShopEditEinrichtungForm::VatEditClick()
{
    const int row = selectedRow(VatList);
    if (row < 0 || row >= m_setup.data.vat.size())
        return;
    TShopEditUmsatzsteuerForm form(this, QStringLiteral("Umsatzsteuer - Bearbeiten"),
                                   QStringLiteral("Geben Sie eine Bezeichnung an!"));
    form.setRate(m_setup.data.vat.at(row));
    // An edit that leaves the rate unchanged returns here and does not mark the setup dirty.
    if (form.exec() != QDialog::Accepted || form.rate() == m_setup.data.vat.at(row))
        return;
    m_setup.data.vat[row] = form.rate();
    showVat();
    VatList->setCurrentItem(VatList->topLevelItem(row));
    markChanged();
}

void TShopEditEinrichtungForm::VatDeleteClick()
{
    const int row = selectedRow(VatList);
    if (row < 0 || row >= m_setup.data.vat.size())
        return;
    const VatRate rate = m_setup.data.vat.at(row);
    takeData(); // the fee's rate as the page shows it
    // A non-empty answer names the use that still needs this rate, and the deletion is refused.
    const QString used = m_setup.vatInUse(rate);
    if (!used.isEmpty()) {
        message(used, MsgType::Error);
        return;
    }
    if (!warningQuestion(QStringLiteral("Bestätigung"),
                         QStringLiteral("Umsatzsteuersatz löschen\r\rUmsatzsteuersatz '%1' soll gelöscht werden!\r\r"
                                        "Sind Sie sicher?")
                             .arg(rate.name)))
        return;
    m_setup.data.vat.removeAt(row);
    showVat();
    markChanged();
}

void TShopEditEinrichtungForm::ShippingAddClick(bool domestic)
{
    // The rate choice is built from m_setup.storedRates(), the same source that fillRateChoice
    // uses.
    TShopEditVersandartForm form(
        this,
        (domestic ? QStringLiteral("Versandart Inland - ") : QStringLiteral("Versandart Ausland - ")) +
            QStringLiteral("Hinzufügen"),
        m_setup.storedRates());
    if (form.exec() != QDialog::Accepted)
        return;
    QList<ShippingMethod>& list = domestic ? m_setup.data.domestic : m_setup.data.foreign;
    list.append(form.method());
    showShipping();
    QTreeWidget* view = domestic ? DomesticList : ForeignList;
    view->setCurrentItem(view->topLevelItem(view->topLevelItemCount() - 1));
    markChanged();
}

void TShopEditEinrichtungForm::ShippingEditClick(bool domestic)
{
    QTreeWidget* view = domestic ? DomesticList : ForeignList;
    QList<ShippingMethod>& list = domestic ? m_setup.data.domestic : m_setup.data.foreign;
    const int row = selectedRow(view);
    if (row < 0 || row >= list.size())
        return;
    TShopEditVersandartForm form(
        this,
        (domestic ? QStringLiteral("Versandart Inland - ") : QStringLiteral("Versandart Ausland - ")) +
            QStringLiteral("Bearbeiten"),
        m_setup.storedRates());
    form.setMethod(list.at(row));
    // An unchanged method returns here and does not mark the setup dirty.
    if (form.exec() != QDialog::Accepted || form.method() == list.at(row))
        return;
    list[row] = form.method();
    showShipping();
    view->setCurrentItem(view->topLevelItem(row));
    markChanged();
}

void TShopEditEinrichtungForm::ShippingDeleteClick(bool domestic)
{
    QTreeWidget* view = domestic ? DomesticList : ForeignList;
    QList<ShippingMethod>& list = domestic ? m_setup.data.domestic : m_setup.data.foreign;
    const int row = selectedRow(view);
    if (row < 0 || row >= list.size())
        return;
    const QString kind = domestic ? QStringLiteral("Versandart Inland") : QStringLiteral("Versandart Ausland");
    if (!warningQuestion(QStringLiteral("Bestätigung"),
                         QStringLiteral("%1 löschen\r\rVersandart '%2' soll gelöscht werden!\r\rSind Sie sicher?")
                             .arg(kind, list.at(row).name)))
        return;
    list.removeAt(row);
    showShipping();
    markChanged();
}

bool TShopEditEinrichtungForm::eventFilter(QObject* watched, QEvent* event)
{
    // For the three lists, Insert adds, Return or Enter edits and Delete removes; these keys are
    // consumed and all other events go to the base class.
    if (event->type() == QEvent::KeyPress &&
        (watched == VatList || watched == DomesticList || watched == ForeignList)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool domestic = watched == DomesticList;
        const bool vat = watched == VatList;
        if (key == Qt::Key_Insert) {
            vat ? VatAddClick() : ShippingAddClick(domestic);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            vat ? VatEditClick() : ShippingEditClick(domestic);
            return true;
        }
        if (key == Qt::Key_Delete) {
            vat ? VatDeleteClick() : ShippingDeleteClick(domestic);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- pictures, meta tags, defaults -----------------------------------------------------------------------

void TShopEditEinrichtungForm::updatePreview()
{
    // Returns early before loading and while filling. The Logo field is shown on the first tab; on
    // the order tab's first sub-page, window page 2 shows the sent window's picture and later
    // pages show the failed window's picture.
    if (!m_loaded || m_filling)
        return;
    QString reference;
    if (PageControl->currentIndex() == 0)
        reference = lines.value(QStringLiteral("Logo"))->text();
    else if (PageControl->currentIndex() == 4 && OrderPages->currentIndex() == 0 && WindowPages->currentIndex() >= 2)
        reference =
            (WindowPages->currentIndex() == 2 ? sentLines : failedLines).value(QStringLiteral("Abbildung"))->text();
    // A blank reference closes the preview instead of requesting it.
    if (reference.trimmed().isEmpty())
        TPicturePreviewForm::closePreview();
    else
        TPicturePreviewForm::instance()->request(reference);
}

void TShopEditEinrichtungForm::ChoosePictureClick(QLineEdit* target)
{
    // The preview is refreshed only when a picture was actually chosen into the field.
    if (choosePictureInto(this, target, false))
        updatePreview();
}

void TShopEditEinrichtungForm::MetatagGeneratorClick()
{
    QPlainTextEdit* memo = memos.value(QStringLiteral("Metatags"));
    QString block = memo->toPlainText();
    // The memo text is edited as a copy; it is written back and marked dirty only when the editor
    // accepts.
    if (editMetaTags(this, QStringLiteral("Suchmaschineneinträge bearbeiten"), &block, false)) {
        memo->setPlainText(block);
        markChanged();
    }
}

void TShopEditEinrichtungForm::DefaultFieldsClick()
{
    if (!confirm(QStringLiteral("Aktuelle Einstellungen der Eingabefelder sollen als\rStandardkonfiguration "
                                "gespeichert werden.\r\rHinweis:\rDies betrifft neu erstellte Shops, welche nicht\r"
                                "abgeleitet bzw. importiert werden.\r\rSind Sie sicher?")))
        return;
    // takeData brings the order form widgets into data before they are saved as the default; its
    // problem, if any, is ignored here.
    takeData();
    QString error;
    // An empty error text is replaced by a general message.
    if (!m_setup.saveOrderFormAsDefault(emptyTemplateDir(), &error))
        message(error.isEmpty() ? QStringLiteral("Die Vorgabe kann nicht gespeichert werden.") : error, MsgType::Error);
}

} // namespace ladora
