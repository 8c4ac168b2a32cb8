#include "editors/pricedialog.h"

#include "data/schema.h"
#include "editors/moneyedit.h"
#include "support/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QVBoxLayout>

namespace ladora {

namespace {

QQueue<QStringList>& nextInputs()
{
    static QQueue<QStringList> q;
    return q;
}

// The dialog keeps to its own limit of 20 and never exceeds the declared column.
int bestellNrLength()
{
    int length = 20;
    if (const TableDef* t = shopTableDef(QStringLiteral("preis")))
        if (const ColumnDef* c = t->column(QStringLiteral("BestellNr")); c && c->length > 0)
            length = qMin(length, c->length);
    return length;
}

} // namespace

TShopPreisForm::TShopPreisForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TShopPreisForm"));
    setProperty("helpContext", 11512);
    auto* grid = new QGridLayout;
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    BestellNrEdit = new QLineEdit(this);
    BestellNrEdit->setObjectName(QStringLiteral("BestellNrEdit"));
    BestellNrEdit->setMaxLength(bestellNrLength());
    auto money = [this](const char* name) {
        auto* e = new TMoneyEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto quantity = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaxLength(9);
        return e;
    };
    BetragEdit = money("BetragEdit");
    Betrag2Edit = money("Betrag2Edit");
    Betrag3Edit = money("Betrag3Edit");
    Anzahl2Edit = quantity("Anzahl2Edit");
    Anzahl3Edit = quantity("Anzahl3Edit");

    grid->addWidget(label(QStringLiteral("BestellNr.:"), BestellNrEdit), 0, 0);
    grid->addWidget(BestellNrEdit, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Preis:"), BetragEdit), 1, 0);
    grid->addWidget(BetragEdit, 1, 1);
    grid->addWidget(label(QStringLiteral("Preis:"), Betrag2Edit), 2, 0);
    grid->addWidget(Betrag2Edit, 2, 1);
    grid->addWidget(label(QStringLiteral("ab Anzahl:"), Anzahl2Edit), 2, 2);
    grid->addWidget(Anzahl2Edit, 2, 3);
    grid->addWidget(label(QStringLiteral("Preis:"), Betrag3Edit), 3, 0);
    grid->addWidget(Betrag3Edit, 3, 1);
    grid->addWidget(label(QStringLiteral("ab Anzahl:"), Anzahl3Edit), 3, 2);
    grid->addWidget(Anzahl3Edit, 3, 3);

    auto* ok = new QPushButton(QStringLiteral("&Nehmen"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(ok, &QPushButton::clicked, this, &TShopPreisForm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setValues({});
}

void TShopPreisForm::setValues(const PriceValues& v)
{
    BestellNrEdit->setText(v.bestellNr);
    BetragEdit->setValue(v.betrag);
    Betrag2Edit->setValue(v.betrag2);
    Anzahl2Edit->setText(QString::number(v.anzahl2));
    Betrag3Edit->setValue(v.betrag3);
    Anzahl3Edit->setText(QString::number(v.anzahl3));
    m_result = v;
}

void TShopPreisForm::typeTexts(const QStringList& texts)
{
    QLineEdit* fields[] = {BestellNrEdit, BetragEdit, Betrag2Edit, Anzahl2Edit, Betrag3Edit, Anzahl3Edit};
    for (int i = 0; i < 6 && i < texts.size(); ++i) {
        fields[i]->clear();
        fields[i]->insert(texts.at(i)); // stops at the field's length like typing does
    }
}

void TShopPreisForm::OkBtnClick()
{
    PriceValues v;
    v.bestellNr = BestellNrEdit->text().trimmed();
    if (v.bestellNr.isEmpty()) {
        message(QStringLiteral("Geben Sie eine BestellNr. an!"), MsgType::Information);
        BestellNrEdit->setFocus();
        return;
    }
    QString error;
    auto refuse = [&](QLineEdit* field) {
        message(error, MsgType::Information);
        field->setFocus();
        field->selectAll();
    };
    const auto price = [&error](TMoneyEdit* field, double* value) {
        if (!field->value(value, &error))
            return false;
        if (*value < 0)
            error = QStringLiteral("Der Preis darf nicht negativ sein!");
        return *value >= 0;
    };
    const auto quantity = [&error](QLineEdit* field, int* value) {
        if (field->text().trimmed().startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("Die Anzahl darf nicht negativ sein!");
            return false;
        }
        return parseQuantity(field->text(), value, &error);
    };
    if (!price(BetragEdit, &v.betrag))
        return refuse(BetragEdit);
    if (!price(Betrag2Edit, &v.betrag2))
        return refuse(Betrag2Edit);
    if (!quantity(Anzahl2Edit, &v.anzahl2))
        return refuse(Anzahl2Edit);
    if (!price(Betrag3Edit, &v.betrag3))
        return refuse(Betrag3Edit);
    if (!quantity(Anzahl3Edit, &v.anzahl3))
        return refuse(Anzahl3Edit);
    // a graduated price needs the quantity it starts at, and the third tier starts above the second
    if (v.betrag2 != 0 && v.anzahl2 < 1) {
        error = QStringLiteral("Geben Sie an, ab welcher Anzahl der zweite Preis gilt!");
        return refuse(Anzahl2Edit);
    }
    if (v.betrag3 != 0 && v.anzahl3 < 1) {
        error = QStringLiteral("Geben Sie an, ab welcher Anzahl der dritte Preis gilt!");
        return refuse(Anzahl3Edit);
    }
    if (v.betrag2 != 0 && v.betrag3 != 0 && v.anzahl3 <= v.anzahl2) {
        error = QStringLiteral("Die Anzahl des dritten Preises muss größer sein als die des zweiten!");
        return refuse(Anzahl3Edit);
    }
    m_result = v;
    accept();
}

bool TShopPreisForm::execute(QWidget* parent, const QString& caption, PriceValues* values)
{
    TShopPreisForm form(parent);
    form.setWindowTitle(caption);
    form.setValues(*values);
    if (!nextInputs().isEmpty()) {
        const QStringList texts = nextInputs().dequeue();
        if (texts.isEmpty())
            return false;
        form.typeTexts(texts);
        form.OkBtnClick();
        if (form.result() != QDialog::Accepted)
            return false;
    } else {
        if (parent) {
            // the dialog's own size is known only after its layout has been applied
            form.adjustSize();
            form.move(parent->geometry().center() - form.rect().center());
        }
        if (form.exec() != QDialog::Accepted)
            return false;
    }
    *values = form.values();
    return true;
}

void TShopPreisForm::setNextInput(const QStringList& texts)
{
    nextInputs().enqueue(texts);
}

void TShopPreisForm::clearNextInputs()
{
    nextInputs().clear();
}

} // namespace ladora
