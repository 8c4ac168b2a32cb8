/*
 * Two small editing dialogs for the shop setup: one edits a VAT rate's name and percentage, and
 * the other edits a shipping method with its cost, VAT rate and optional free-shipping threshold.
 * Each dialog keeps a copy of the record it edits, and setRate or setMethod fills the fields from
 * that copy. The OK handler passes the raw field texts to a check function. If a problem comes
 * back, it shows the message and focuses the named field; otherwise it writes the parsed values
 * into the copy and accepts. Callers read the result through rate() or method() after exec returns
 * Accepted.
 */
#include "editors/setupdialogs.h"

#include "editors/dialogparts.h"
#include "editors/moneyedit.h"
#include "support/messages.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ladora {

namespace {

TMoneyEdit* moneyEdit(QWidget* parent, const char* name)
{
    auto* e = new TMoneyEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The width is capped at the advance of a sample amount with separators plus 16 pixels of
    // margin, so the money field does not stretch across its grid column.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
    return e;
}

// Shows a refusal and puts the focus on the field it names.
void refuse(const SetupProblem& p, const QHash<QString, QWidget*>& fields)
{
    message(p.message, MsgType::Information);
    // The problem's field name is looked up in the caller's map; a name that is not a key gives
    // null, and then only the message is shown.
    if (QWidget* w = fields.value(p.field)) {
        w->setFocus();
        // Selecting the whole text lets the user type over the refused value at once.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
}

} // namespace

// --- VAT rate ------------------------------------------------------------------------------------------

TShopEditUmsatzsteuerForm::TShopEditUmsatzsteuerForm(QWidget* parent, const QString& caption,
                                                     const QString& emptyMessage)
    : QDialog(parent), m_emptyMessage(emptyMessage)
{
    setObjectName(QStringLiteral("TShopEditUmsatzsteuerForm"));
    setWindowTitle(caption);
    setProperty("helpContext", 11221);
    BezeichnungEdit = lineEdit(this, "BezeichnungEdit", 50);
    BezeichnungEdit->setMinimumWidth(BezeichnungEdit->fontMetrics().averageCharWidth() * 30);
    WertEdit = moneyEdit(this, "WertEdit");
    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel(QStringLiteral("Bezeichnung:"), BezeichnungEdit), 0, 0);
    // The name spans columns 1 and 2; column 2 also holds the unit label and is the only
    // stretching column.
    grid->addWidget(BezeichnungEdit, 0, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Umsatzsteuer:"), WertEdit), 1, 0);
    grid->addWidget(WertEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("in %"), this), 1, 2);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(okCancelRow(this, &OkBtn, &CancelBtn));
    connect(OkBtn, &QPushButton::clicked, this, &TShopEditUmsatzsteuerForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Loading a default-constructed record keeps m_rate and the fields in step even if the caller
    // never calls setRate.
    setRate({});
}

void TShopEditUmsatzsteuerForm::setRate(const VatRate& rate)
{
    m_rate = rate;
    BezeichnungEdit->setText(rate.name);
    WertEdit->setValue(rate.value);
}

void TShopEditUmsatzsteuerForm::OkBtnClick()
{
    double value = 0;
    // checkVatRate gets the raw texts and writes the parsed rate into value; an empty problem
    // means the input passed, and any field name it returns must be one of the two keys passed to
    // refuse below.
    const SetupProblem p = checkVatRate(BezeichnungEdit->text(), WertEdit->text(), &value, m_emptyMessage);
    if (!p.isEmpty()) {
        refuse(p, {{QStringLiteral("Bezeichnung"), BezeichnungEdit}, {QStringLiteral("Umsatzsteuer"), WertEdit}});
        return;
    }
    // Only name and value are overwritten, so the other members of the record given to setRate,
    // such as its id, are kept.
    m_rate.name = BezeichnungEdit->text().trimmed();
    m_rate.value = value;
    accept();
}

// --- shipping method -------------------------------------------------------------------------------------

TShopEditVersandartForm::TShopEditVersandartForm(QWidget* parent, const QString& caption, const QList<VatRate>& rates)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TShopEditVersandartForm"));
    setWindowTitle(caption);
    setProperty("helpContext", 11231);
    BezeichnungEdit = lineEdit(this, "BezeichnungEdit", 100);
    BezeichnungEdit->setMinimumWidth(BezeichnungEdit->fontMetrics().averageCharWidth() * 36);
    KostenEdit = moneyEdit(this, "KostenEdit");
    UstCombo = new QComboBox(this);
    UstCombo->setObjectName(QStringLiteral("UstCombo"));
    // Each rate's id is stored as item data; setMethod looks the method's rate up by it and
    // OkBtnClick reads it back.
    for (const VatRate& r : rates)
        UstCombo->addItem(r.name, r.id);
    // The popup is at least 130 pixels wide, so rate names are not cut off by a narrow combo box.
    UstCombo->view()->setMinimumWidth(130);
    EntfallCheck = new QCheckBox(QStringLiteral("Keine Versandkosten ab einem Warenwert von:"), this);
    EntfallCheck->setObjectName(QStringLiteral("EntfallCheck"));
    EntfallAbEdit = moneyEdit(this, "EntfallAbEdit");
    // This connection keeps the threshold field in step with user clicks; setMethod also sets the
    // enabled state directly, because setChecked emits toggled only when the state actually
    // changes.
    connect(EntfallCheck, &QCheckBox::toggled, EntfallAbEdit, &QWidget::setEnabled);

    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel(QStringLiteral("Bezeichnung:"), BezeichnungEdit), 0, 0);
    grid->addWidget(BezeichnungEdit, 0, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Versandkosten:"), KostenEdit), 1, 0);
    grid->addWidget(KostenEdit, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Umsatzsteuer:"), UstCombo), 2, 0);
    grid->addWidget(UstCombo, 2, 1);
    auto* free = new QHBoxLayout;
    free->addWidget(EntfallCheck);
    free->addWidget(EntfallAbEdit);
    free->addStretch();
    grid->addLayout(free, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(okCancelRow(this, &OkBtn, &CancelBtn));
    connect(OkBtn, &QPushButton::clicked, this, &TShopEditVersandartForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setMethod({});
}

void TShopEditVersandartForm::setMethod(const ShippingMethod& method)
{
    m_method = method;
    BezeichnungEdit->setText(method.name);
    KostenEdit->setValue(method.cost);
    const int i = UstCombo->findData(method.vatId);
    // A record with a negative id and an empty name starts on the first rate. Otherwise the
    // method's rate is chosen, and an unknown vatId (findData gives -1) falls back to index 0
    // through qMax.
    UstCombo->setCurrentIndex(method.id < 0 && method.name.isEmpty() ? 0 : qMax(0, i));
    EntfallCheck->setChecked(method.free);
    EntfallAbEdit->setValue(method.freeFrom);
    EntfallAbEdit->setEnabled(method.free);
}

void TShopEditVersandartForm::OkBtnClick()
{
    // Working on a copy leaves m_method untouched when the input is refused, and keeps members
    // that the check does not set.
    ShippingMethod m = m_method;
    const SetupProblem p = checkShippingMethod(BezeichnungEdit->text(), KostenEdit->text(),
                                               EntfallCheck->isChecked() ? EntfallAbEdit->text() : QString(), &m);
    if (!p.isEmpty()) {
        refuse(p, {{QStringLiteral("Bezeichnung"), BezeichnungEdit},
                   {QStringLiteral("Versandkosten"), KostenEdit},
                   {QStringLiteral("Versand_Entfall_Ab"), EntfallAbEdit}});
        return;
    }
    // With no rates in the combo, currentData is invalid and toInt gives 0.
    m.vatId = UstCombo->currentData().toInt();
    m.free = EntfallCheck->isChecked();
    if (!m.free)
        m.freeFrom = m_method.freeFrom; // the disabled amount stays as it was
    m_method = m;
    accept();
}

} // namespace ladora
