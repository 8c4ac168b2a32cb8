/*
 * Generates the order basket script js/js_basket.js from the run's js_basket.js template. It fills
 * "{...}" placeholders with script-quoted texts taken from the shop settings and from fields.dat,
 * which OrderFields reads as key/value pairs. It keeps or cuts marked template blocks according to
 * which address groups and payment methods are shown, and writes one checkField line per checked
 * form field. Shipping types, cash-on-delivery fees, credit cards and VAT rates are read with SQL
 * queries and written as script array lines. A failing query, a missing inland shipping type or no
 * enabled payment method throws RunError before writeExport is reached.
 */
#include "generator/basket.h"

#include "design/designfiles.h"
#include "design/designvars.h"
#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/fileio.h"
#include "support/jsstring.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ladora {

namespace {

// Describes one checked form field. group decides visibility and the mandatory state, field is the
// form element named in the script, and check is the prefix of the field's _CHECKTYP, _CHECKTEXT
// and _MINLENGTH keys. Delivery rows reuse the address check keys.
struct FieldRow
{
    const char* group;
    const char* field;
    const char* check;
};

// Form fields and the keys of their checks; delivery fields use the address checks.
constexpr FieldRow kFields[] = {
    {"ADRESS_NAME", "form.vorname", "ADRESS_NAME"},
    {"ADRESS_NAME", "form.nachname", "ADRESS_NACHNAME"},
    {"ADRESS_FIRMENNAME", "form.firmenname", "ADRESS_FIRMENNAME"},
    {"ADRESS_STRASSE", "form.strasse", "ADRESS_STRASSE"},
    {"ADRESS_PLZORT", "form.plz", "ADRESS_PLZ"},
    {"ADRESS_PLZORT", "form.ort", "ADRESS_ORT"},
    {"ADRESS_LAND", "form.land", "ADRESS_LAND"},
    {"ADRESS_TELEFON", "form.telefon", "ADRESS_TELEFON"},
    {"ADRESS_FAX", "form.fax", "ADRESS_FAX"},
    {"ADRESS_EMAIL", "form.email", "ADRESS_EMAIL"},
    {"ADRESS_BEMERKUNG", "form.bemerkung", "ADRESS_BEMERKUNG"},
    {"LIEFERADRESS_NAME", "form.liefervorname", "ADRESS_NAME"},
    {"LIEFERADRESS_NAME", "form.liefernachname", "ADRESS_NACHNAME"},
    {"LIEFERADRESS_FIRMENNAME", "form.lieferfirmenname", "ADRESS_FIRMENNAME"},
    {"LIEFERADRESS_STRASSE", "form.lieferstrasse", "ADRESS_STRASSE"},
    {"LIEFERADRESS_PLZORT", "form.lieferplz", "ADRESS_PLZ"},
    {"LIEFERADRESS_PLZORT", "form.lieferort", "ADRESS_ORT"},
    {"LIEFERADRESS_LAND", "form.lieferland", "ADRESS_LAND"},
    {"LIEFERADRESS_TELEFON", "form.liefertelefon", "ADRESS_TELEFON"},
    {"LIEFERADRESS_FAX", "form.lieferfax", "ADRESS_FAX"},
    {"LIEFERADRESS_EMAIL", "form.lieferemail", "ADRESS_EMAIL"},
    {"LIEFERADRESS_BEMERKUNG", "form.lieferbemerkung", "ADRESS_BEMERKUNG"},
};

// These names are joined with the prefixes ADRESS_ and LIEFERADRESS_ to give the 18 group names
// whose template blocks are kept or cut.
constexpr const char* kGroups[] = {"NAME",    "FIRMENNAME", "STRASSE", "PLZORT",   "LAND",
                                   "TELEFON", "FAX",        "EMAIL",   "BEMERKUNG"};

// Each entry is both a template token and a fields.dat key; the key's value replaces the first
// occurrence of the token.
constexpr const char* kFixedCheckTexts[] = {
    "INTEGER_CHECKTEXT",      "LIEFERADRESS_CHECKTEXT", "GELDINSTITUT_CHECKTEXT",    "KONTONUMMER_CHECKTEXT",
    "BANKLEITZAHL_CHECKTEXT", "KONTOINHABER_CHECKTEXT", "DISCOVER_CHECKTEXT",        "EUROCARD_CHECKTEXT",
    "MASTERCARD_CHECKTEXT",   "EXPRESSCARD_CHECKTEXT",  "VISACARD_CHECKTEXT",        "CARDDATE_CHECKTEXT",
    "CARDMONTH_CHECKTEXT",    "CARDYEAR_CHECKTEXT",     "CARDDATEEXPIRED_CHECKTEXT", "KARTENINHABER_CHECKTEXT",
};

QString token(const QString& name)
{
    // token("LAND") gives "{LAND}", the form of every placeholder and block marker in the
    // template.
    return QLatin1Char('{') + name + QLatin1Char('}');
}

// The script's templates hold the texts in either quote.
QString js(const QString& text)
{
    return jsString(text, JsQuote::Both);
}

// Names in the script: "'" becomes the acute accent, then everything a string literal cannot hold.
QString scriptName(QString s)
{
    // The quote is replaced by the acute accent before the text is quoted for the script.
    return js(acuteQuotes(s));
}

// The check text with the minimum length in place of "%d" (the way a format call fills it).
QString formatCheckText(const QString& text, int minLength)
{
    // Only "%d" and "%%" are replaced; other "%" sequences and a trailing "%" are copied
    // unchanged. With minLength 3, "min. %d chars, 100%%" becomes "min. 3 chars, 100%".
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar c = text.at(i + 1);
            if (c == QLatin1Char('d')) {
                out += QString::number(minLength);
                ++i;
                continue;
            }
            if (c == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

QSqlQuery query(RunState& st, const QString& sql)
{
    QSqlQuery q(st.database());
    // The query is forward-only because each result is read once, in order. A failed statement
    // throws RunError with the driver's message, which ends the build.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw RunError(q.lastError().text());
    return q;
}

// One array line: "<array>[i]=new zE();zElement(<array>[i],'name',a,b,c);".
QString arrayLine(const QString& array, int index, const QString& name, const QString& a, const QString& b,
                  const QString& c)
{
    // Only the name passes through scriptName. a, b and c go in unchanged, so callers pass ready
    // script values such as moneyScript results or "0.00".
    const QString i = QString::number(index);
    return array + QLatin1Char('[') + i + QStringLiteral("]=new zE();zElement(") + array + QLatin1Char('[') + i +
           QStringLiteral("],'") + scriptName(name) + QStringLiteral("',") + a + QLatin1Char(',') + b +
           QLatin1Char(',') + c + QStringLiteral(");\r\n");
}

QString shippingLines(RunState& st, bool inland, bool* any)
{
    // The columns are 0 name, 1 cost, 2 VAT value, 3 free-shipping flag and 4 threshold; rows in
    // id order become array indexes 0, 1, 2 and so on.
    QSqlQuery q = query(st, QStringLiteral("select versandart,versandkosten,wert as ust,versand_entfall,"
                                           "versand_entfall_ab from versand inner join ust on "
                                           "ust.id=versand.umsatzsteuer_id where inland=%1 order by versand.id")
                                .arg(inland ? 1 : 0));
    const QString array =
        inland ? QStringLiteral("bestellung.versandart_inland") : QStringLiteral("bestellung.versandart_ausland");
    QString lines;
    int i = 0;
    while (q.next()) {
        // The threshold is passed only when the flag is set; otherwise 0.0 is written to the
        // script.
        const double freeFrom = sqlFlag(q.value(3)) ? q.value(4).toDouble() : 0.0;
        lines += arrayLine(array, i, q.value(0).toString(), gen::moneyScript(q.value(1).toDouble()),
                           gen::moneyScript(q.value(2).toDouble()), gen::moneyScript(freeFrom));
        ++i;
    }
    *any = i > 0;
    // *any tells the caller whether at least one row was read; without rows the returned lines are
    // empty.
    return lines;
}

} // namespace

OrderFields OrderFields::load(const QString& shopDir)
{
    OrderFields f;
    // Without fields.dat, values stays empty, so every lookup gives an empty string and every
    // number gives its fallback.
    const QString path = resolveCaseInsensitive(shopDir, QStringLiteral("fields.dat"));
    if (!path.isEmpty())
        f.values = parseKeyValues(readTextFile(path));
    return f;
}

QString OrderFields::value(const QString& key) const
{
    // The lookup uses the lowercased key, so callers may pass a key in any case.
    return values.value(key.toLower());
}

int OrderFields::number(const QString& key, int fallback) const
{
    bool ok = false;
    // Surrounding blanks are ignored, and empty or non-numeric values give the fallback: " 5 "
    // gives 5, "" gives the fallback.
    const int n = value(key).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

void buildBasketScript(RunState& st)
{
    using namespace gen;
    QString t = readTemplate(st, QStringLiteral("js_basket.js"), QStringLiteral("js"));

    // A PosCart value other than header, footer or tree leaves {CART_INDEX} in t.
    const QString posCart = var(u"PosCart");
    if (posCart == QLatin1String("header"))
        fillFirst(t, u"{CART_INDEX}", QStringLiteral("{INDEX_HEADER}"));
    else if (posCart == QLatin1String("footer"))
        fillFirst(t, u"{CART_INDEX}", QStringLiteral("{INDEX_FOOTER}"));
    else if (posCart == QLatin1String("tree"))
        fillFirst(t, u"{CART_INDEX}", QStringLiteral("{INDEX_LEFT}"));

    // The inserted script text itself contains tokens such as {TEXT_ARTIKELNR}; they stay in t for
    // the later fills, the last of which is fillDesign.
    fillFirst(t, u"{SHOW_ARTIKELNR}",
              st.artikelNrVisible ? QStringLiteral("bez+=', {TEXT_ARTIKELNR}: '+anr;") : QString());
    fillFirst(t, u"{SHOW_BESTELLNR}",
              st.bestellNrVisible ? QStringLiteral("bez+=', {TEXT_BESTELLNR}: '+bnr;") : QString());

    fillFirst(t, u"{TEXT_BUTTON_SEND}", js(var(u"TextButtonSendBestellung")));
    // fillAll replaces every occurrence, while fillFirst replaces only the first, so a token that
    // appears twice in the template needs fillAll.
    fillAll(t, u"{WAEHRUNG}", js(st.currency));
    fillAll(t, u"{ZURUECK}",
            js(QStringLiteral("<a class=more href=\"javascript:history.go(-1)\">") + var(u"Zurueck") +
               QStringLiteral("</a>")));

    // Each pair is a template token and a setting key; each setting value passes through
    // textToHtml and is then quoted for both quote types.
    static const char* const kTexts[][2] = {
        {"TEXT_INLAND_ZUSATZTEXT", "vtext_inland"},
        {"TEXT_AUSLAND_ZUSATZTEXT", "vtext_ausland"},
        {"TEXT_LASTSCHRIFT_ZUSATZTEXT", "lastschrift"},
        {"TEXT_NACHNAHME_ZUSATZTEXT", "nachnahme"},
        {"TEXT_KREDITKARTE_ZUSATZTEXT", "kreditkarte"},
        {"TEXT_RECHNUNG_ZUSATZTEXT", "rechnung"},
        {"TEXT_VORKASSE_ZUSATZTEXT", "vorkasse"},
        {"TEXT_TREUHAND_ZUSATZTEXT", "treuhand"},
        {"TEXT_FAX_ZUSATZTEXT", "bestellung_fax"},
        {"TEXT_BESTELL_ZUSATZTEXT_OBEN", "bestellung_oben"},
        {"TEXT_BESTELL_ZUSATZTEXT_UNTEN", "bestellung_unten"},
    };
    for (const auto& p : kTexts)
        fillAll(t, token(QLatin1String(p[0])), js(textToHtml(st.data.setting(QLatin1String(p[1])))));

    // Field groups, then one check line per shown form field.
    const OrderFields fields = OrderFields::load(st.shopDir);
    for (const char* prefix : {"ADRESS_", "LIEFERADRESS_"}) {
        for (const char* g : kGroups) {
            const QString group = QLatin1String(prefix) + QLatin1String(g);
            // A shown group keeps its blocks and gets {G_KREUZ} as its mandatory mark, or nothing.
            // A hidden group loses up to three blocks between its _START and _ENDE marker pairs.
            if (fields.visible(group)) {
                fillFirst(t, token(group + QStringLiteral("_MUST_GRAFIK")),
                          fields.mandatory(group) ? QStringLiteral("{G_KREUZ}") : QString());
            } else {
                cutBlock(t, token(group + QStringLiteral("_START")), token(group + QStringLiteral("_ENDE")));
                cutBlock(t, token(group + QStringLiteral("_START2")), token(group + QStringLiteral("_ENDE2")));
                cutBlock(t, token(group + QStringLiteral("_START3")), token(group + QStringLiteral("_ENDE3")));
            }
            // The first occurrence of each of the six markers is then removed, so a shown group's
            // content stays in the template without its markers.
            for (const char* m : {"_START", "_ENDE", "_START2", "_ENDE2", "_START3", "_ENDE3"})
                removeFirst(t, token(group + QLatin1String(m)));
        }
    }
    QStringList addressChecks;
    QStringList deliveryChecks;
    for (const FieldRow& row : kFields) {
        const QString group = QLatin1String(row.group);
        // Fields of hidden groups get no check line.
        if (!fields.visible(group))
            continue;
        const QString check = QLatin1String(row.check);
        // Check type 2 is handled apart below: its text is not formatted, and in an optional group
        // it still gets a check, with type 3.
        const int kind = fields.number(check + QStringLiteral("_CHECKTYP"), 0);
        const QString text = fields.value(check + QStringLiteral("_CHECKTEXT"));
        const int minLength = fields.number(check + QStringLiteral("_MINLENGTH"), 0);
        const bool delivery = group.startsWith(QLatin1String("LIEFER"));
        const QString extra = delivery ? QStringLiteral("+hs") : QString();
        QString line;
        // Example: mandatory ADRESS_PLZORT with ADRESS_PLZ_CHECKTYP 1, _MINLENGTH 5 and text "%d
        // digits" gives "if (!checkField(form.plz, 5, '5 digits', 1)) return false;". For delivery
        // fields, "+hs" follows the quoted text.
        if (fields.mandatory(group) && !text.isEmpty()) {
            line = QStringLiteral("if (!checkField(%1, %2, '%3'%4, %5)) return false;")
                       .arg(QLatin1String(row.field), QString::number(minLength),
                            js(kind != 2 ? formatCheckText(text, minLength) : text), extra, QString::number(kind));
        } else if (!fields.mandatory(group) && kind == 2 && !text.isEmpty()) {
            // Optional groups with type 2 and a check text get a check with the fixed type 3; all
            // other optional fields get no check.
            line = QStringLiteral("if (!checkField(%1, %2, '%3'%4, 3)) return false;")
                       .arg(QLatin1String(row.field), QString::number(minLength), js(text), extra);
        }
        // A line goes to the delivery list when its group starts with LIEFER, otherwise to the
        // address list.
        if (!line.isEmpty())
            (delivery ? deliveryChecks : addressChecks) << line;
    }
    for (const char* key : kFixedCheckTexts)
        fillFirst(t, token(QLatin1String(key)), js(fields.value(QLatin1String(key))));
    // Every occurrence of the card number text in the template is filled.
    fillAll(t, u"{KARTENNUMMER_CHECKTEXT}", js(fields.value(QStringLiteral("KARTENNUMMER_CHECKTEXT"))));
    // The lines are joined with CR LF and trimmed, so an empty list leaves nothing in place of the
    // token.
    fillFirst(t, u"{ADRESS_CHECK}", addressChecks.join(QStringLiteral("\r\n")).trimmed());
    fillFirst(t, u"{LIEFERADRESS_CHECK}", deliveryChecks.join(QStringLiteral("\r\n")).trimmed());

    // Agreement.
    const QString agreementCheck = fields.value(QStringLiteral("AGREEMENT_CHECKTEXT"));
    // The agreement text passes through decodeCrlf, then textToHtml, then script quoting.
    fillFirst(t, u"{AGREEMENT_TEXT}", js(textToHtml(decodeCrlf(fields.value(QStringLiteral("AGREEMENT_TEXT"))))));
    fillFirst(t, u"{AGREEMENT_CHECKTEXT}", js(agreementCheck));
    QString sendCheck;
    // The agreement block and its send check appear only when AGREEMENT_VISIBLE reads exactly 1;
    // otherwise the block is cut and {SEND_CHECK} is filled with an empty string.
    if (fields.number(QStringLiteral("AGREEMENT_VISIBLE"), 0) == 1)
        sendCheck =
            QStringLiteral("if (!checkField(form.agreement, 0, '%1', 4)) return false;").arg(js(agreementCheck));
    else
        cutBlock(t, u"{AGREEMENT_START}", u"{AGREEMENT_ENDE}");
    removeFirst(t, u"{AGREEMENT_START}");
    removeFirst(t, u"{AGREEMENT_ENDE}");
    fillFirst(t, u"{SEND_CHECK}", sendCheck);

    // Shipping.
    bool any = false;
    // At least one inland shipping type is required; without one, the build stops here.
    const QString inland = shippingLines(st, true, &any);
    if (!any)
        throw RunError(QStringLiteral("Es ist keine Versandart Inland definiert!\r\rÜberprüfen Sie dies unter:\r"
                                      "Einrichtung/Versandarten..."));
    fillFirst(t, u"{ARRAY_VERSANDART_INLAND}", inland);
    // The abroad block is kept only when the setting is on and at least one abroad row exists; any
    // is reused for this second query.
    if (st.data.settingFlag(QStringLiteral("vtext_ausland_sichtbar"))) {
        const QString abroad = shippingLines(st, false, &any);
        if (any) {
            removeFirst(t, u"{AUSLAND_START}");
            removeFirst(t, u"{AUSLAND_ENDE}");
            fillFirst(t, u"{ARRAY_VERSANDART_AUSLAND}", abroad);
        } else {
            cutBlock(t, u"{AUSLAND_START}", u"{AUSLAND_ENDE}");
        }
    } else {
        cutBlock(t, u"{AUSLAND_START}", u"{AUSLAND_ENDE}");
    }

    // Payment methods.
    const bool lastschrift = st.data.settingFlag(QStringLiteral("lastschrift_sichtbar"));
    const bool nachnahme = st.data.settingFlag(QStringLiteral("nachnahme_sichtbar"));
    const bool rechnung = st.data.settingFlag(QStringLiteral("rechnung_sichtbar"));
    const bool vorkasse = st.data.settingFlag(QStringLiteral("vorkasse_sichtbar"));
    const bool treuhand = st.data.settingFlag(QStringLiteral("treuhand_sichtbar"));
    const bool kreditkarte = st.data.settingFlag(QStringLiteral("kreditkarte_sichtbar"));
    // With all six payment methods off the build stops; this also ensures that the default search
    // below finds a method.
    if (!lastschrift && !nachnahme && !rechnung && !vorkasse && !treuhand && !kreditkarte)
        throw RunError(QStringLiteral("Es muss mindestens eine Zahlungsweise aktiviert sein!\r\rÜberprüfen Sie dies "
                                      "unter:\rEinrichtung/Zahlungsweisen..."));
    // A shown block loses only its _START marker here; all _ENDE markers are removed together near
    // the end.
    const auto showOrCut = [&t](bool shown, const QString& block) {
        if (shown)
            removeFirst(t, token(block + QStringLiteral("_START")));
        else
            cutBlock(t, token(block + QStringLiteral("_START")), token(block + QStringLiteral("_ENDE")));
    };
    showOrCut(lastschrift, QStringLiteral("LASTSCHRIFT"));
    showOrCut(lastschrift, QStringLiteral("LASTSCHRIFT_SWITCH"));
    showOrCut(lastschrift, QStringLiteral("LASTSCHRIFT_SWITCH2"));
    showOrCut(nachnahme, QStringLiteral("NACHNAHME"));
    if (nachnahme) {
        // Only the first row is used, giving one array line with index 0 and an empty name.
        // Without a row, the array placeholder stays until the cleanup below.
        QSqlQuery q = query(st, QStringLiteral("select nachnahmegebühr,wert as ust,nachnahme_entfall,"
                                               "nachnahme_entfall_ab from shop inner join ust on "
                                               "ust.id=shop.nachnahmegebühr_ust_id"));
        if (q.next()) {
            const double freeFrom = sqlFlag(q.value(2)) ? q.value(3).toDouble() : 0.0;
            fillFirst(t, u"{ARRAY_ZAHLUNGSWEISE_NACHNAHME}",
                      arrayLine(QStringLiteral("bestellung.zahlungsweise_nachnahme"), 0, QString(),
                                moneyScript(q.value(0).toDouble()), moneyScript(q.value(1).toDouble()),
                                moneyScript(freeFrom)));
        }
    }
    showOrCut(rechnung, QStringLiteral("RECHNUNG"));
    showOrCut(vorkasse, QStringLiteral("VORKASSE"));
    showOrCut(treuhand, QStringLiteral("TREUHAND"));
    if (kreditkarte) {
        // The _ENDE marker of the main credit card block is removed directly here; the other end
        // markers are removed in the cleanup below.
        for (const char* m : {"{KREDITKARTE_START}", "{KREDITKARTE_ENDE}", "{KREDITKARTE_CHECK_START}",
                              "{KREDITKARTE_SWITCH_START}", "{KREDITKARTE_SWITCH2_START}"})
            removeFirst(t, QString::fromLatin1(m));
        // Each visible card becomes one array line with zero amounts, with indexes counted from 0.
        QSqlQuery q =
            query(st, QStringLiteral("select kreditkartenname from kreditkarte where kreditkarte_sichtbar=1"));
        QString lines;
        int i = 0;
        while (q.next())
            lines += arrayLine(QStringLiteral("bestellung.zahlungsweise_kreditkarte"), i++, q.value(0).toString(),
                               QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"));
        fillFirst(t, u"{ARRAY_ZAHLUNGSWEISE_KREDITKARTE}", lines);
    } else {
        for (const char* b : {"KREDITKARTE", "KREDITKARTE_CHECK", "KREDITKARTE_SWITCH", "KREDITKARTE_SWITCH2"})
            cutBlock(t, token(QLatin1String(b) + QStringLiteral("_START")),
                     token(QLatin1String(b) + QStringLiteral("_ENDE")));
    }

    // VAT rates.
    {
        // Only rates with an id above 0 are read, in id order; the rate goes into the middle
        // value, and the other two values are zero.
        QSqlQuery q = query(st, QStringLiteral("select bezeichnung as ust_text,wert as ust from ust where id>0 "
                                               "order by id"));
        QString lines;
        int i = 0;
        while (q.next())
            lines += arrayLine(QStringLiteral("bestellung.mwst"), i++, q.value(0).toString(), QStringLiteral("0.00"),
                               moneyScript(q.value(1).toDouble()), QStringLiteral("0.00"));
        fillFirst(t, u"{ARRAY_MWST_SAETZE}", lines);
    }
    if (st.data.settingFlag(QStringLiteral("Umsatzsteuer_Sichtbar")))
        removeFirst(t, u"{UMSATZSTEUER_WK_START}");
    else
        cutBlock(t, u"{UMSATZSTEUER_WK_START}", u"{UMSATZSTEUER_WK_ENDE}");

    // This is the index of the first shown method in the order listed below. If only rechnung and
    // kreditkarte are shown, it is 2.
    int defaultPayment = 0;
    const bool shownInOrder[] = {lastschrift, nachnahme, rechnung, vorkasse, treuhand, kreditkarte};
    for (int i = 0; i < 6; ++i)
        if (shownInOrder[i]) {
            defaultPayment = i;
            break;
        }
    fillFirst(t, u"{DEFAULT_ZAHLUNGSWEISE}", QString::number(defaultPayment));

    // Every end marker still in the template is removed here; shown blocks still carry their end
    // markers at this point.
    for (const char* m :
         {"{AUSLAND_ENDE}", "{RECHNUNG_ENDE}", "{VORKASSE_ENDE}", "{TREUHAND_ENDE}", "{LASTSCHRIFT_ENDE}",
          "{LASTSCHRIFT_SWITCH_ENDE}", "{LASTSCHRIFT_SWITCH2_ENDE}", "{NACHNAHME_ENDE}", "{KREDITKARTE_ENDE}",
          "{KREDITKARTE_CHECK_ENDE}", "{KREDITKARTE_SWITCH_ENDE}", "{KREDITKARTE_SWITCH2_ENDE}", "{FAX_ENDE}",
          "{UMSATZSTEUER_WK_ENDE}"})
        removeAll(t, QString::fromLatin1(m));
    // Removes array placeholders that were never filled, such as the abroad array when that block
    // was cut, or the cash-on-delivery array when the query gave no row.
    for (const char* a : {"{ARRAY_VERSANDART_INLAND}", "{ARRAY_VERSANDART_AUSLAND}", "{ARRAY_ZAHLUNGSWEISE_NACHNAHME}",
                          "{ARRAY_ZAHLUNGSWEISE_KREDITKARTE}", "{ARRAY_MWST_SAETZE}"})
        removeAll(t, QString::fromLatin1(a));

    // fillDesign runs after all the other fills, so the tokens they inserted are already in t when
    // it runs.
    fillDesign(st, t);
    // This call is reached only when no RunError was thrown above.
    st.writeExport(QStringLiteral("js/js_basket.js"), t);
}

} // namespace ladora
