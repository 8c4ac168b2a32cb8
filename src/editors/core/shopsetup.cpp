/*
 * Loads, checks and writes everything the shop setup edits: the shop row's columns, VAT rates,
 * domestic and foreign shipping methods, credit card visibility, the two order result windows, the
 * order form keys of fields.dat and six design variables. load fills both data, which the dialogs
 * edit, and m_loaded, the baseline that modified() and discard() compare with or restore. save
 * writes the tables through writeTables inside the data module's transaction, then fields.dat and
 * the design. It then reloads, so new ids and the baseline match the stored state. The free check
 * functions test dialog input before it reaches data.
 */
#include "editors/core/shopsetup.h"

#include "data/datamodule.h"
#include "data/fields.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "design/rendertext.h"
#include "support/money.h"
#include "support/strman.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ladora {

namespace {

QString sqlError(const QSqlQuery& q)
{
    return QStringLiteral("Die Einrichtung kann nicht gelesen oder gespeichert werden.\r\r") + q.lastError().text();
}

// Binds are added in list order, so they must follow the order of the ? placeholders. On success
// the query is left ready for next().
bool run(QSqlQuery& q, const QString& sql, const QVariantList& binds, QString* error)
{
    if (!q.prepare(sql)) {
        if (error)
            *error = sqlError(q);
        return false;
    }
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        if (error)
            *error = sqlError(q);
        return false;
    }
    return true;
}

// Column names go into SQL as double-quoted identifiers, so names such as Nachnahmegebühr pass
// unchanged.
QString quoted(const char* column)
{
    return QLatin1Char('"') + QString::fromUtf8(column) + QLatin1Char('"');
}

// fields.dat keeps line breaks as the marker {crlf}; this turns each marker into CR LF.
QString withLineBreaks(QString text)
{
    return text.replace(QLatin1String("{crlf}"), QLatin1String("\r\n"));
}

QString codedLineBreaks(QString text)
{
    // CR LF is replaced before the single characters, otherwise "a\r\nb" would get two markers
    // instead of one. A lone CR or LF also becomes one marker, so after a round trip every break
    // is CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("{crlf}"));
    text.replace(QLatin1Char('\r'), QLatin1String("{crlf}"));
    text.replace(QLatin1Char('\n'), QLatin1String("{crlf}"));
    return text;
}

QString inUseMessage(const QString& name, const char* hint)
{
    return QStringLiteral(
               "Umsatzsteuersatz löschen\r\rUmsatzsteuersatz '%1' kann nicht gelöscht werden!\r\rHinweis:\r%2")
        .arg(name, QString::fromUtf8(hint));
}

} // namespace

// --- order form fields -------------------------------------------------------------------------------

const QList<OrderFieldEntry>& shownFieldEntries()
{
    // Vorname/Nachname and Firmenname are only in the required list, so their shown keys are never
    // read or written here.
    static const QList<OrderFieldEntry> list = {{"Strasse", "STRASSE"},    {"PLZ/Ort", "PLZORT"}, {"Land", "LAND"},
                                                {"Telefon", "TELEFON"},    {"Fax", "FAX"},        {"EMail", "EMAIL"},
                                                {"Bemerkung", "BEMERKUNG"}};
    return list;
}

const QList<OrderFieldEntry>& requiredFieldEntries()
{
    static const QList<OrderFieldEntry> list = {{"Vorname/Nachname", "NAME"},
                                                {"Firmenname", "FIRMENNAME"},
                                                {"Strasse", "STRASSE"},
                                                {"PLZ/Ort", "PLZORT"},
                                                {"Land", "LAND"},
                                                {"Telefon", "TELEFON"},
                                                {"Fax", "FAX"},
                                                {"EMail", "EMAIL"},
                                                {"Bemerkung", "BEMERKUNG"}};
    return list;
}

OrderFormSettings OrderFormSettings::fromFields(const TFieldsList& fields)
{
    OrderFormSettings s;
    // The same two loops serve the order and the delivery address: each tuple pairs a key prefix
    // with pointers to that address's two sets.
    for (const auto& [prefix, shown, required] : {std::tuple{"ADRESS_", &s.orderShown, &s.orderRequired},
                                                  std::tuple{"LIEFERADRESS_", &s.deliveryShown, &s.deliveryRequired}}) {
        for (const OrderFieldEntry& e : shownFieldEntries())
            if (fields.isVisible(QLatin1String(prefix) + QLatin1String(e.key)))
                shown->insert(QLatin1String(e.key));
        for (const OrderFieldEntry& e : requiredFieldEntries())
            if (fields.isMandatory(QLatin1String(prefix) + QLatin1String(e.key)))
                required->insert(QLatin1String(e.key));
    }
    s.agreementVisible = fields.agreementVisible();
    s.agreementText = withLineBreaks(fields.agreementText());
    return s;
}

void OrderFormSettings::writeTo(TFieldsList* fields) const
{
    for (const auto& [prefix, shown, required] : {std::tuple{"ADRESS_", &orderShown, &orderRequired},
                                                  std::tuple{"LIEFERADRESS_", &deliveryShown, &deliveryRequired}}) {
        // Every key of both lists is written, true or false, so a key removed from a set is
        // switched off in the file rather than left as it was.
        for (const OrderFieldEntry& e : shownFieldEntries())
            fields->setVisible(QLatin1String(prefix) + QLatin1String(e.key), shown->contains(QLatin1String(e.key)));
        for (const OrderFieldEntry& e : requiredFieldEntries())
            fields->setMandatory(QLatin1String(prefix) + QLatin1String(e.key),
                                 required->contains(QLatin1String(e.key)));
    }
    fields->setValue(QStringLiteral("AGREEMENT_VISIBLE"), agreementVisible ? QStringLiteral("1") : QStringLiteral("0"));
    // Line breaks go back to {crlf} markers, the inverse of fromFields.
    fields->setValue(QStringLiteral("AGREEMENT_TEXT"), codedLineBreaks(agreementText));
}

// --- columns and checks ------------------------------------------------------------------------------

const QList<SetupColumn>& setupShopColumns()
{
    using K = SetupValueKind;
    // The kind decides how load converts the column: Flag to bool, Money to double, Id to int,
    // Text and Memo to string. It also makes writeTables store a Flag as 1 or 0.
    static const QList<SetupColumn> list = {
        {"Browsertitel", K::Text},
        {"Umsatzsteuer_Sichtbar", K::Flag},
        {"Ohne_MWSt_Sichtbar", K::Flag},
        {"Waehrung", K::Text},
        {"VText_Inland", K::Memo},
        {"VText_Ausland", K::Memo},
        {"VText_Ausland_Sichtbar", K::Flag},
        {"Lieferzeit", K::Text},
        {"Lastschrift_Sichtbar", K::Flag},
        {"Lastschrift", K::Memo},
        {"Nachnahme_Sichtbar", K::Flag},
        {"Nachnahme", K::Memo},
        {"Nachnahmegebühr", K::Money},
        {"Nachnahmegebühr_Ust_Id", K::Id},
        {"Nachnahme_Entfall", K::Flag},
        {"Nachnahme_Entfall_Ab", K::Money},
        {"Rechnung_Sichtbar", K::Flag},
        {"Rechnung", K::Memo},
        {"Vorkasse_Sichtbar", K::Flag},
        {"Vorkasse", K::Memo},
        {"Treuhand_Sichtbar", K::Flag},
        {"Treuhand", K::Memo},
        {"Kreditkarte_Sichtbar", K::Flag},
        {"Kreditkarte", K::Memo},
        {"ArtikelNrHint_Sichtbar", K::Flag},
        {"BestellNrHint_Sichtbar", K::Flag},
        {"ArtikelNr_Sichtbar", K::Flag},
        {"BestellNr_Sichtbar", K::Flag},
        {"Bestellung_oben", K::Memo},
        {"Bestellung_unten", K::Memo},
        {"Email_Bestellung", K::Text},
        {"Bestellung_Action", K::Text},
        {"Metatags", K::Memo},
    };
    return list;
}

const QStringList& setupDesignVariables()
{
    static const QStringList list = {QStringLiteral("Logo"),           QStringLiteral("ShopTitel"),
                                     QStringLiteral("ShopUntertitel"), QStringLiteral("ShopUntertitel2"),
                                     QStringLiteral("SideBottom"),     QStringLiteral("CopyrightBottom")};
    return list;
}

QString percentText(double value)
{
    return germanNumber(value, 2) + QStringLiteral(" %");
}

// An empty problem means the value was accepted. Parse errors are reported before the sign check,
// and field names the input the message concerns.
SetupProblem readMoneyField(const QString& label, const QString& field, const QString& text, double* value)
{
    QString error;
    if (!parseMoney(text, value, &error))
        return {label + QStringLiteral(":\r\r") + error, field};
    if (*value < 0)
        return {QStringLiteral("%1:\r\rDer Betrag darf nicht negativ sein.").arg(label), field};
    return {};
}

SetupProblem checkVatRate(const QString& name, const QString& rateText, double* rate, const QString& emptyMessage)
{
    if (name.trimmed().isEmpty())
        return {emptyMessage, QStringLiteral("Bezeichnung")};
    QString error;
    if (!parseMoney(rateText, rate, &error))
        return {QStringLiteral("Umsatzsteuer:\r\r") + error, QStringLiteral("Umsatzsteuer")};
    // Both ends are allowed: a rate of exactly 0 or 100 passes, anything above 100 is refused.
    if (*rate < 0 || *rate > 100)
        return {QStringLiteral("Umsatzsteuer:\r\rDer Steuersatz muss zwischen 0 und 100 % liegen."),
                QStringLiteral("Umsatzsteuer")};
    return {};
}

SetupProblem checkShippingMethod(const QString& name, const QString& costText, const QString& freeFromText,
                                 ShippingMethod* method)
{
    if (name.trimmed().isEmpty())
        return {QStringLiteral("Geben Sie eine Bezeichnung an!"), QStringLiteral("Bezeichnung")};
    // The trimmed name is stored before the amounts are checked, so method->name changes even when
    // the costs are refused. Costs are checked before the threshold, and the first problem is
    // returned.
    method->name = name.trimmed();
    SetupProblem p =
        readMoneyField(QStringLiteral("Versandkosten"), QStringLiteral("Versandkosten"), costText, &method->cost);
    if (!p.isEmpty())
        return p;
    return readMoneyField(QStringLiteral("Keine Versandkosten ab einem Warenwert von"),
                          QStringLiteral("Versand_Entfall_Ab"), freeFromText, &method->freeFrom);
}

// --- the setup ---------------------------------------------------------------------------------------

ShopSetup::ShopSetup(TDM* dm) : ShopSetup(dm, currentDesignPlaces())
{
    // Starts from the current design places and, when the data module has a shop, takes its shop
    // folder, so fields.dat is read from that shop.
    if (m_dm && m_dm->hasShop())
        m_places.shopDir = m_dm->shopFolder();
}

ShopSetup::ShopSetup(TDM* dm, const DesignPlaces& places) : m_dm(dm), m_places(places) {}

bool ShopSetup::readRates(QString* error)
{
    // Cleared first, so a failed query leaves no rates. Ordering by id puts id 0 before all larger
    // ids.
    m_storedRates.clear();
    QSqlQuery q(m_dm->database());
    if (!run(q, QStringLiteral("select id, Bezeichnung, Wert from ust order by id"), {}, error))
        return false;
    while (q.next())
        m_storedRates.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()});
    return true;
}

QString ShopSetup::rateName(int id) const
{
    for (const VatRate& r : m_storedRates)
        if (r.id == id)
            return r.name;
    return {};
}

// Like rateName it searches the stored rates, not data.vat. An unknown id gives 0, the same as a
// rate of 0 %.
double ShopSetup::rateValue(int id) const
{
    for (const VatRate& r : m_storedRates)
        if (r.id == id)
            return r.value;
    return 0;
}

bool ShopSetup::load(QString* error)
{
    if (!m_dm || !m_dm->openConnection()) {
        if (error)
            *error = QStringLiteral("Kein Shop geöffnet.");
        return false;
    }
    // Filled into a local copy and assigned to data and m_loaded only at the end, so a failed load
    // leaves both as they were.
    ShopSetupData d;
    QSqlQuery q(m_dm->database());
    if (!run(q, QStringLiteral("select * from shop"), {}, error))
        return false;
    // Only the first row of shop is read.
    if (!q.next()) {
        if (error)
            *error = QStringLiteral("Die Einstellungen des Shops fehlen (Tabelle shop ist leer).");
        return false;
    }
    const QSqlRecord rec = q.record();
    for (const SetupColumn& c : setupShopColumns()) {
        // A column missing from the row gives index -1 and an invalid value, which converts to
        // false, 0 or an empty text.
        const QVariant v = q.value(rec.indexOf(QString::fromUtf8(c.name)));
        switch (c.kind) {
        case SetupValueKind::Flag:
            d.shop.insert(QString::fromUtf8(c.name), v.toInt() != 0);
            break;
        case SetupValueKind::Money:
            d.shop.insert(QString::fromUtf8(c.name), v.toDouble());
            break;
        case SetupValueKind::Id:
            d.shop.insert(QString::fromUtf8(c.name), v.toInt());
            break;
        default:
            d.shop.insert(QString::fromUtf8(c.name), v.toString());
        }
    }
    if (!readRates(error))
        return false;
    // The rate with id 0 stays in m_storedRates, where shipping methods and the fee can pick it.
    // It never enters data.vat, so it is neither edited nor written.
    for (const VatRate& r : std::as_const(m_storedRates))
        if (r.id > 0)
            d.vat.append(r);
    if (!run(q,
             QStringLiteral("select id, Versandart, Versandkosten, Umsatzsteuer_Id, Versand_Entfall, "
                            "Versand_Entfall_Ab, Inland from versand order by id"),
             {}, error))
        return false;
    while (q.next()) {
        const ShippingMethod m{q.value(0).toInt(), q.value(1).toString(),   q.value(2).toDouble(),
                               q.value(3).toInt(), q.value(4).toInt() != 0, q.value(5).toDouble()};
        (q.value(6).toInt() != 0 ? d.domestic : d.foreign).append(m);
    }
    if (!run(q, QStringLiteral("select Kreditkartenname, Kreditkarte_Sichtbar from kreditkarte order by rowid"), {},
             error))
        return false;
    while (q.next())
        d.cards.append({q.value(0).toString(), q.value(1).toInt() != 0});
    QString linkError;
    // readLink returning false with an empty message means no such row, which is not an error. The
    // record then keeps its defaults with id -1, so writeTables inserts it.
    if (!readLink(m_dm->database(), LinkOrderSent, &d.orderSent, &linkError) && !linkError.isEmpty()) {
        if (error)
            *error = linkError;
        return false;
    }
    // Set even after a successful read, so a record created from defaults carries kind 70 instead
    // of LinkOwn.
    d.orderSent.kennung = LinkOrderSent;
    if (!readLink(m_dm->database(), LinkOrderFailed, &d.orderFailed, &linkError) && !linkError.isEmpty()) {
        if (error)
            *error = linkError;
        return false;
    }
    d.orderFailed.kennung = LinkOrderFailed;

    TFieldsList fields;
    if (!fields.load(QDir(m_places.shopDir).filePath(QStringLiteral("fields.dat")), error))
        return false;
    d.orderForm = OrderFormSettings::fromFields(fields);
    for (const QString& v : setupDesignVariables())
        d.design.insert(v, designVars().get(v));

    data = d;
    m_loaded = d;
    return true;
}

SetupProblem ShopSetup::validate() const
{
    // Checks run in this order and the first problem found is returned, so only one message comes
    // back at a time.
    for (const char* field : {"Nachnahmegebühr", "Nachnahme_Entfall_Ab"}) {
        const QString name = QString::fromUtf8(field);
        if (data.shop.value(name).toDouble() < 0)
            return {QStringLiteral("%1:\r\rDer Betrag darf nicht negativ sein.")
                        .arg(name == QStringLiteral("Nachnahmegebühr") ? QStringLiteral("Nachnahmegebühr")
                                                                       : QStringLiteral("Keine Nachnahmegebühr ab")),
                    name};
    }
    const QString action = data.shop.value(QStringLiteral("Bestellung_Action")).toString().trimmed();
    // An empty script address or order mail is allowed; only a non-empty one must be valid.
    if (!action.isEmpty() && !isValidWebAddress(action))
        return {QStringLiteral("Script-URL:\r\r'%1' ist keine gültige Web-Adresse.\r\rGeben Sie die Adresse in Form: "
                               "http://... bzw. https://... an!")
                    .arg(action),
                QStringLiteral("Bestellung_Action")};
    const QString mail = data.shop.value(QStringLiteral("Email_Bestellung")).toString().trimmed();
    if (!mail.isEmpty() && !isValidEmail(mail))
        return {QStringLiteral("Ziel EMail:\r\r'%1' ist keine gültige EMail Adresse.").arg(mail),
                QStringLiteral("Email_Bestellung")};
    // The problem's field names the list, VersandInland or VersandAusland, rather than a column.
    for (const auto* list : {&data.domestic, &data.foreign})
        for (const ShippingMethod& m : *list)
            if (m.cost < 0 || m.freeFrom < 0)
                return {QStringLiteral("Versandart '%1':\r\rDer Betrag darf nicht negativ sein.").arg(m.name),
                        list == &data.domestic ? QStringLiteral("VersandInland") : QStringLiteral("VersandAusland")};
    for (const VatRate& r : data.vat)
        if (r.value < 0 || r.value > 100)
            return {QStringLiteral("Umsatzsteuersatz '%1':\r\rDer Steuersatz muss zwischen 0 und 100 % liegen.")
                        .arg(r.name),
                    QStringLiteral("Umsatzsteuer")};
    return {};
}

QString ShopSetup::vatInUse(const VatRate& rate) const
{
    // A rate that was never stored cannot be referenced by any row, so it may always go.
    if (rate.id < 0)
        return {};
    QSqlQuery q(m_dm->database());
    const auto used = [&](const char* sql) {
        QString error;
        return run(q, QString::fromUtf8(sql), {rate.id}, &error) && q.next();
    };
    // Products are checked only in the database. Shipping methods and the fee are checked both in
    // the database and in the edited data, so an assignment made in the dialogs but not yet saved
    // also blocks deletion.
    if (used("select id from produkt where umsatzsteuer_id=? limit 1"))
        return inUseMessage(rate.name, "Produktverknüpfung vorhanden.");
    bool shipping = used("select id from versand where umsatzsteuer_id=? limit 1");
    for (const auto* list : {&data.domestic, &data.foreign})
        for (const ShippingMethod& m : *list)
            shipping = shipping || m.vatId == rate.id;
    if (shipping)
        return inUseMessage(rate.name, "Versandartverknüpfung vorhanden.");
    if (used("select 1 from shop where \"Nachnahmegebühr_Ust_Id\"=? limit 1") ||
        data.shop.value(QStringLiteral("Nachnahmegebühr_Ust_Id")).toInt() == rate.id)
        return inUseMessage(rate.name, "Nachnahmeverknüpfung vorhanden.");
    return {};
}

bool ShopSetup::writeTables(QString* error)
{
    QSqlQuery q(m_dm->database());
    QStringList sets;
    QVariantList values;
    // Each column gets one quoted "name=?" part and one value at the same position, so the joined
    // text and the bind list stay aligned.
    for (const SetupColumn& c : setupShopColumns()) {
        sets.append(quoted(c.name) + QStringLiteral("=?"));
        const QVariant v = data.shop.value(QString::fromUtf8(c.name));
        values.append(c.kind == SetupValueKind::Flag ? QVariant(v.toBool() ? 1 : 0) : v);
    }
    // The update has no where clause and sets every row of shop; load reads only the first.
    if (!run(q, QStringLiteral("update shop set ") + sets.join(QLatin1Char(',')), values, error))
        return false;

    QList<QVariantMap> rates;
    // Rates without a stored id are passed with a null id.
    for (const VatRate& r : data.vat)
        rates.append({{QStringLiteral("id"), r.id > 0 ? QVariant(r.id) : QVariant()},
                      {QStringLiteral("Bezeichnung"), r.name},
                      {QStringLiteral("Wert"), r.value}});
    if (!m_dm->saveMarkedRows(QStringLiteral("ust"), rates))
        return false;
    for (const bool inland : {true, false}) {
        QList<QVariantMap> rows;
        for (const ShippingMethod& m : inland ? data.domestic : data.foreign)
            rows.append({{QStringLiteral("id"), m.id > 0 ? QVariant(m.id) : QVariant()},
                         {QStringLiteral("Versandart"), m.name},
                         {QStringLiteral("Versandkosten"), m.cost},
                         {QStringLiteral("Inland"), inland ? 1 : 0},
                         {QStringLiteral("Umsatzsteuer_Id"), m.vatId},
                         {QStringLiteral("Versand_Entfall"), m.free ? 1 : 0},
                         {QStringLiteral("Versand_Entfall_Ab"), m.freeFrom}});
        // Each list is passed in a separate call, together with the filter id>0 and inland=? bound
        // to that list's flag, and every row carries its own Inland value.
        if (!m_dm->saveMarkedRows(QStringLiteral("versand"), rows, QStringLiteral("id>0 and inland=?"),
                                  {inland ? 1 : 0}))
            return false;
    }
    // Cards are matched by name and only their visibility is written; no card is added or removed
    // here.
    for (const CreditCard& c : data.cards)
        if (!run(q, QStringLiteral("update kreditkarte set Kreditkarte_Sichtbar=? where Kreditkartenname=?"),
                 {c.offered ? 1 : 0, c.name}, error))
            return false;
    // A window read as missing still has id -1 and is inserted here; writeLink puts the new id
    // into data.
    for (LinkRecord* window : {&data.orderSent, &data.orderFailed})
        if (!writeLink(m_dm->database(), window, error))
            return false;
    return true;
}

bool ShopSetup::save(QString* error)
{
    if (!m_dm || !m_dm->openConnection()) {
        if (error)
            *error = QStringLiteral("Kein Shop geöffnet.");
        return false;
    }
    const QString fieldsPath = QDir(m_places.shopDir).filePath(QStringLiteral("fields.dat"));
    const QString designName = m_dm->designName();
    const bool ok = m_dm->shopDb().inTransaction(
        [&](QString* e) {
            if (!writeTables(e))
                return false;
            // The files follow the tables; a failing file rolls the tables back.
            TFieldsList fields;
            // fields.dat is read again from disk instead of reusing a loaded copy, so keys other
            // than the order form's stay as the file has them now. before keeps that content for
            // restoring.
            if (!fields.load(fieldsPath, e))
                return false;
            const TFieldsList before = fields;
            data.orderForm.writeTo(&fields);
            if (!fields.save(fieldsPath, e))
                return false;
            // The old value of every variable is kept, but only changed ones are set. The design
            // is saved only when any of them differs from m_loaded.
            QMap<QString, QString> old;
            for (const QString& v : setupDesignVariables()) {
                old.insert(v, designVars().get(v));
                if (data.design.value(v) != m_loaded.design.value(v))
                    designVars().set(v, data.design.value(v));
            }
            if (data.design != m_loaded.design && !saveDesign(designVars(), designName, m_places)) {
                for (auto it = old.begin(); it != old.end(); ++it)
                    designVars().set(it.key(), it.value());
                // A failing design write sets the variables back and writes the previous
                // fields.dat again. Returning false then lets inTransaction undo the tables.
                before.save(fieldsPath);
                if (e)
                    *e = QStringLiteral("Das Design kann nicht gespeichert werden.");
                return false;
            }
            return true;
        },
        error);
    // On success save returns the result of load, so it is false when the reload fails even though
    // everything was written.
    if (ok)
        m_dm->refreshVatQueries();
    // read back: new rows have their ids now, and this is the state to return to
    return ok && load(error);
}

bool ShopSetup::saveOrderFormAsDefault(const QString& emptyTemplateDir, QString* error) const
{
    const QString path = QDir(emptyTemplateDir).filePath(QStringLiteral("fields.dat"));
    TFieldsList fields;
    // An empty template folder returns false without a message. Otherwise only the keys that
    // writeTo sets change in the template's file.
    if (emptyTemplateDir.isEmpty() || !fields.load(path, error))
        return false;
    data.orderForm.writeTo(&fields);
    return fields.save(path, error);
}

} // namespace ladora
