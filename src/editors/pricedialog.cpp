/*
 * Runs the order-number dialog that edits one PriceValues record: an order number, a base price,
 * two graduated tiers of price and starting quantity, a variant text, and unit content with its
 * reference quantity. setValues fills the widgets and keeps a copy in m_result. Edits to content,
 * unit, reference or base price recompute the unit-price label through fillReferences and
 * updateUnitPrice. OkBtnClick checks the fields one by one and replaces m_result only when every
 * check passes. execute builds a new dialog on each call; it either shows it modally or, when a
 * test input is queued, types that input in and presses "&Nehmen" without showing anything.
 */
#include "editors/pricedialog.h"

#include "data/schema.h"
#include "editors/moneyedit.h"
#include "support/messages.h"
#include "support/strman.h"

#include <QComboBox>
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

// Queue shared by every dialog in the process: setNextInput appends to it, each execute call takes
// at most one entry from the front, and clearNextInputs empties it.
QQueue<QStringList>& nextInputs()
{
    static QQueue<QStringList> q;
    return q;
}

// The dialog keeps to its own limit of 20 and never exceeds the declared column.
int bestellNrLength()
{
    int length = 20;
    // Example: a declared length of 12 gives 12, while 30 stays at 20; a missing table or column,
    // or a length of 0, keeps 20.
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
    // Each label gets its field as buddy, so the label's mnemonic moves focus to that field.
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
    // Quantity fields are plain right-aligned line edits capped at 9 characters; their text is
    // parsed only in OkBtnClick, so any text can be typed.
    auto quantity = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaxLength(9);
        return e;
    };
    // created row by row: Tab follows the rows, so typing a tier's price and quantity never mixes them
    BetragEdit = money("BetragEdit");
    Betrag2Edit = money("Betrag2Edit");
    Anzahl2Edit = quantity("Anzahl2Edit");
    Betrag3Edit = money("Betrag3Edit");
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

    VarianteEdit = new QLineEdit(this);
    VarianteEdit->setObjectName(QStringLiteral("VarianteEdit"));
    VarianteEdit->setMaxLength(100);
    VarianteEdit->setPlaceholderText(QStringLiteral("z. B. Größe XL"));
    // Content reuses the quantity look but allows 12 characters, since it is read as a decimal
    // through germanDecimal rather than as a whole count.
    InhaltEdit = quantity("InhaltEdit");
    InhaltEdit->setMaxLength(12);
    EinheitCombo = new QComboBox(this);
    EinheitCombo->setObjectName(QStringLiteral("EinheitCombo"));
    // The empty first item stands for no unit; setValues falls back to it when the stored unit is
    // not in the list.
    EinheitCombo->addItem(QString());
    EinheitCombo->addItems(contentUnits());
    BezugCombo = new QComboBox(this);
    BezugCombo->setObjectName(QStringLiteral("BezugCombo"));
    GrundpreisLabel = new QLabel(this);
    GrundpreisLabel->setObjectName(QStringLiteral("GrundpreisLabel"));
    grid->addWidget(label(QStringLiteral("Variante:"), VarianteEdit), 4, 0);
    grid->addWidget(VarianteEdit, 4, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Inhalt:"), InhaltEdit), 5, 0);
    grid->addWidget(InhaltEdit, 5, 1);
    grid->addWidget(label(QStringLiteral("Einheit:"), EinheitCombo), 5, 2);
    grid->addWidget(EinheitCombo, 5, 3);
    grid->addWidget(label(QStringLiteral("Bezugsmenge:"), BezugCombo), 6, 0);
    grid->addWidget(BezugCombo, 6, 1);
    grid->addWidget(GrundpreisLabel, 6, 2, 1, 2);
    // The unit and the content decide which references are offered and which one is preset, so the
    // list is rebuilt before the label is recomputed.
    connect(EinheitCombo, &QComboBox::currentIndexChanged, this, [this] {
        fillReferences();
        updateUnitPrice();
    });
    // textEdited fires only for typing, not for the setText calls in setValues and typeTexts;
    // those callers rebuild the list themselves.
    connect(InhaltEdit, &QLineEdit::textEdited, this, [this] {
        fillReferences();
        updateUnitPrice();
    });
    connect(BezugCombo, &QComboBox::currentIndexChanged, this, &TShopPreisForm::updateUnitPrice);
    // textChanged, unlike textEdited, also fires on programmatic changes, so setValue and
    // typeTexts refresh the label as well.
    connect(BetragEdit, &QLineEdit::textChanged, this, &TShopPreisForm::updateUnitPrice);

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
    // Passing an empty PriceValues sends every field through the same path as real values, so the
    // fields and m_result agree even before any setValues call from outside.
    setValues({});
}

void TShopPreisForm::setValues(const PriceValues& v)
{
    BestellNrEdit->setText(v.bestellNr);
    BetragEdit->setValue(v.betrag);
    Betrag2Edit->setValue(v.betrag2);
    // Quantities are shown as numbers even when 0, so an unused tier shows "0" rather than an
    // empty field.
    Anzahl2Edit->setText(QString::number(v.anzahl2));
    Betrag3Edit->setValue(v.betrag3);
    Anzahl3Edit->setText(QString::number(v.anzahl3));
    VarianteEdit->setText(v.variante);
    // The content field stays blank only when content is not set and the amount is 0; a nonzero
    // amount is shown even without the rest.
    InhaltEdit->setText(v.content.isSet() || v.content.inhalt != 0 ? quantityText(v.content.inhalt) : QString());
    // findText returns -1 for an unknown or empty unit, and qMax turns that into the empty first
    // item.
    EinheitCombo->setCurrentIndex(qMax(0, EinheitCombo->findText(v.content.einheit)));
    // Called directly because setCurrentIndex emits nothing when the index is unchanged, and the
    // list must match the loaded amount and unit before the stored reference is looked up.
    fillReferences();
    if (v.content.isSet()) {
        // The stored reference is looked up by its display text among the pairs fillReferences
        // just added.
        const int i = BezugCombo->findText(referenceText(v.content));
        if (i >= 0) {
            BezugCombo->setCurrentIndex(i);
        } else {
            // a reference outside the usual pairs (from an import) stays as it is
            BezugCombo->addItem(referenceText(v.content), QVariant::fromValue(v.content.bezugsmenge));
            BezugCombo->setItemData(BezugCombo->count() - 1, v.content.bezugseinheit, Qt::UserRole + 1);
            BezugCombo->setCurrentIndex(BezugCombo->count() - 1);
        }
    }
    // Recomputed last, once amount, unit and reference are all in place.
    updateUnitPrice();
    // Stored after the widgets are filled, so values() returns exactly what was passed in until
    // OkBtnClick replaces it.
    m_result = v;
}

void TShopPreisForm::fillReferences()
{
    bool ok = false;
    // An unparsable amount counts as 0 when the usual reference is chosen.
    const double inhalt = germanDecimal(InhaltEdit->text().trimmed(), &ok);
    const QString unit = EinheitCombo->currentText();
    const auto usual = defaultReference(ok ? inhalt : 0, unit);
    // Blocks currentIndexChanged while the list is cleared and refilled, so updateUnitPrice never
    // runs on a half-built list; callers recompute the label afterwards.
    const QSignalBlocker block(BezugCombo);
    BezugCombo->clear();
    for (const auto& choice : referenceChoices(unit)) {
        BezugCombo->addItem(referenceText({0, unit, choice.first, choice.second}), choice.first);
        BezugCombo->setItemData(BezugCombo->count() - 1, choice.second, Qt::UserRole + 1);
    }
    // The usual pair is preset by matching its display text; when it is not offered, preset is -1
    // and qMax picks the first choice.
    const int preset = BezugCombo->findText(referenceText({0, unit, usual.first, usual.second}));
    BezugCombo->setCurrentIndex(qMax(0, preset));
    // A list with one choice or none is disabled, since there is nothing to pick.
    BezugCombo->setEnabled(BezugCombo->count() > 1);
}

bool TShopPreisForm::readContent(UnitContent* c, QString* error, QWidget** field) const
{
    const QString text = InhaltEdit->text().trimmed();
    bool ok = true;
    // An empty field means amount 0 and is not an error; only non-empty text that germanDecimal
    // rejects fails here.
    c->inhalt = text.isEmpty() ? 0.0 : germanDecimal(text, &ok);
    c->einheit = EinheitCombo->currentText();
    // On a parse error, amount and unit are already written, but the reference parts of c stay as
    // the caller passed them.
    if (!ok) {
        *error = QStringLiteral("Inhalt: '%1' ist keine gültige Zahl.").arg(text);
        *field = InhaltEdit;
        return false;
    }
    c->bezugsmenge = BezugCombo->currentData().toDouble();
    c->bezugseinheit = BezugCombo->currentData(Qt::UserRole + 1).toString();
    *error = checkUnitContent(*c);
    if (error->isEmpty())
        return true;
    *field = error->startsWith(QLatin1String("Bezugsmenge")) ? static_cast<QWidget*>(BezugCombo)
             : error->startsWith(QLatin1String("Inhalt"))    ? static_cast<QWidget*>(InhaltEdit)
                                                             : static_cast<QWidget*>(EinheitCombo);
    return false;
}

QString TShopPreisForm::unitPriceText() const
{
    return GrundpreisLabel->text();
}

void TShopPreisForm::updateUnitPrice()
{
    UnitContent c;
    QString error;
    QWidget* field = nullptr;
    double price = 0;
    // -1 marks "no unit price". It stays -1 when content or base price cannot be read, and a
    // negative result from unitPriceCents also leaves the label empty.
    qint64 cents = -1;
    if (readContent(&c, &error, &field) && BetragEdit->value(&price, &error))
        cents = unitPriceCents(price, c);
    // Example: 20 cents are passed on as 0.20 with two decimals and followed by the reference
    // text, as in "Grundpreis: 0,20 / 1 l".
    GrundpreisLabel->setText(cents < 0 ? QString()
                                       : QStringLiteral("Grundpreis: %1 / %2")
                                             .arg(germanNumber(double(cents) / 100.0, 2, true), referenceText(c)));
}

void TShopPreisForm::typeTexts(const QStringList& texts)
{
    // The order matches the test hook's list; the money edits fit into this array because
    // TMoneyEdit is used as a QLineEdit.
    QLineEdit* fields[] = {BestellNrEdit, BetragEdit,  Betrag2Edit,  Anzahl2Edit,
                           Betrag3Edit,   Anzahl3Edit, VarianteEdit, InhaltEdit};
    // Texts that are missing leave their fields as setValues set them.
    for (int i = 0; i < 8 && i < texts.size(); ++i) {
        fields[i]->clear();
        fields[i]->insert(texts.at(i)); // stops at the field's length like typing does
    }
    if (texts.size() > 8)
        EinheitCombo->setCurrentIndex(EinheitCombo->findText(texts.at(8)));
    // untouched content keeps its reference, also one outside the usual pairs
    if (texts.size() > 7)
        fillReferences();
    if (texts.size() > 9)
        BezugCombo->setCurrentIndex(BezugCombo->findText(texts.at(9)));
    updateUnitPrice();
}

void TShopPreisForm::OkBtnClick()
{
    PriceValues v;
    // The order number is the only required field and is checked before any price.
    v.bestellNr = BestellNrEdit->text().trimmed();
    if (v.bestellNr.isEmpty()) {
        message(QStringLiteral("Geben Sie eine BestellNr. an!"), MsgType::Information);
        BestellNrEdit->setFocus();
        return;
    }
    QString error;
    // Shows the message held in error, then focuses and selects the refused field so the user can
    // retype it.
    auto refuse = [&](QLineEdit* field) {
        message(error, MsgType::Information);
        field->setFocus();
        field->selectAll();
    };
    // Fails with the money edit's own message when its text cannot be read, or with a separate
    // message when the amount is negative.
    const auto price = [&error](TMoneyEdit* field, double* value) {
        if (!field->value(value, &error))
            return false;
        if (*value < 0)
            error = QStringLiteral("Der Preis darf nicht negativ sein!");
        return *value >= 0;
    };
    const auto quantity = [&error](QLineEdit* field, int* value) {
        // A leading minus is refused with its own message before parseQuantity sees the text.
        if (field->text().trimmed().startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("Die Anzahl darf nicht negativ sein!");
            return false;
        }
        return parseQuantity(field->text(), value, &error);
    };
    // Checks run in Tab order, so the first bad field in that order is the one refused.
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
    // Example: a second tier from 10 and a third from 10 is refused, while a third from 11 passes.
    // This order is checked only when both tier prices are set.
    if (v.betrag2 != 0 && v.betrag3 != 0 && v.anzahl3 <= v.anzahl2) {
        error = QStringLiteral("Die Anzahl des dritten Preises muss größer sein als die des zweiten!");
        return refuse(Anzahl3Edit);
    }
    v.variante = VarianteEdit->text().trimmed();
    QWidget* field = nullptr;
    // readContent sets field on each failure, so field is non-null here.
    if (!readContent(&v.content, &error, &field)) {
        message(error, MsgType::Information);
        field->setFocus();
        return;
    }
    // Content that does not count as set is reset to its defaults, so a lone unit or reference is
    // not kept.
    if (!v.content.isSet())
        v.content = {};
    // m_result changes only on this path, after every check has passed.
    m_result = v;
    accept();
}

bool TShopPreisForm::execute(QWidget* parent, const QString& caption, PriceValues* values)
{
    // A fresh dialog on each call; setValues runs before any queued input is typed over it.
    TShopPreisForm form(parent);
    form.setWindowTitle(caption);
    form.setValues(*values);
    if (!nextInputs().isEmpty()) {
        const QStringList texts = nextInputs().dequeue();
        // An empty queued list stands for "Abbruch", and values stays untouched.
        if (texts.isEmpty())
            return false;
        form.typeTexts(texts);
        form.OkBtnClick();
        // A refused input leaves the result not Accepted, so the run counts as cancelled.
        if (form.result() != QDialog::Accepted)
            return false;
    } else {
        if (parent) {
            // the dialog's own size is known only after its layout has been applied
            form.adjustSize();
            // Centres the dialog on the parent's geometry; without a parent the window system
            // places it.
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
