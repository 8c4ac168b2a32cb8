/*
 * Builds the SQL for the product search dialog and supplies ladora_contains, the SQL function used
 * by that search and by the product list's filter. checkSearchRequest refuses a text search with a
 * blank text or with neither visibility chosen. searchStatement then returns either a fixed
 * statement for an option-page query or a text search whose pattern is bound once per searched
 * column. ladora_contains folds both the column text and the pattern through foldUtf8, so a match
 * ignores case and takes ß as ss. registerSearchFunctions must run on the connection before such a
 * statement is prepared.
 */
#include "data/productsearch.h"

#include "data/sqlitestatement.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <string_view>

namespace ladora {

namespace {

// Every statement here selects these six columns in this order, with a as produkt and b as preis.
const char* kColumns = "select a.id,a.ArtikelNr,b.BestellNr,a.Produktbezeichnung,a.Untertitel,a.Hersteller";
const char* kOrder = " order by ArtikelNr";

// UTF-8 folded for comparing: ASCII and the Latin-1 letters in place (the common case of German
// texts, no conversion; plain ASCII eight bytes at a time), "ß" as "ss"; from the first other character
// on, Qt's Unicode case folding. Up to there the folded text is never longer than the text.
void foldUtf8(std::string_view in, std::string& out)
{
    constexpr quint64 kHigh = 0x8080808080808080ULL;
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    const size_t n = in.size();
    out.resize(n);
    const char* src = in.data();
    char* dst = out.data();
    size_t i = 0;
    size_t o = 0;
    while (i < n) {
        while (i + 8 <= n) {
            quint64 v;
            std::memcpy(&v, src + i, 8);
            // A byte with its high bit set ends the eight-byte path, and the rest is handled a
            // byte at a time.
            if (v & kHigh)
                break;
            // bytes from 'A' to 'Z' get 0x20; no byte carries into the next, all are below 0x80
            const quint64 fromA = v + (0x80 - 'A') * kOnes;
            const quint64 beyondZ = v + (0x80 - 'Z' - 1) * kOnes;
            v |= ((fromA & ~beyondZ) & kHigh) >> 2;
            std::memcpy(dst + o, &v, 8);
            i += 8;
            o += 8;
        }
        if (i >= n)
            break;
        const auto c = static_cast<unsigned char>(src[i]);
        if (c < 0x80) {
            dst[o++] = c >= 'A' && c <= 'Z' ? char(c + 32) : char(c);
            ++i;
            continue;
        }
        // C3 xx covers U+00C0 to U+00FF: xx 0x80 to 0x9E are À to Þ, and +0x20 turns them into à
        // to þ. C3 9F is ß. A lone C3 as the last byte takes the Qt path below.
        if (c == 0xC3 && i + 1 < n) {
            auto d = static_cast<unsigned char>(src[i + 1]);
            if (d == 0x9F) {
                dst[o++] = 's';
                dst[o++] = 's';
            } else {
                if (d >= 0x80 && d <= 0x9E && d != 0x97) // upper-case Latin-1 letters, not the sign ×
                    d = static_cast<unsigned char>(d + 0x20);
                dst[o++] = char(0xC3);
                dst[o++] = char(d);
            }
            i += 2;
            continue;
        }
        // Everything from the first other character on is folded by searchFolded and appended
        // after the bytes already written.
        out.resize(o);
        out += searchFolded(QString::fromUtf8(src + i, qsizetype(n - i))).toStdString();
        return;
    }
    out.resize(o);
}

// ladora_contains(text, pattern): 1 when the folded text holds the folded pattern. The pattern is
// a bound value, so its folded form is kept for the whole statement.
void containsFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* hay = sqlite3_value_text(argv[0]);
    // A NULL column never matches.
    if (!hay) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // Auxdata slot 1 holds the folded pattern for the statement. The first call folds it and hands
    // SQLite a heap copy, which the lambda deletes. A NULL pattern folds to an empty string, which
    // every non-NULL text contains.
    const auto* needle = static_cast<const std::string*>(sqlite3_get_auxdata(ctx, 1));
    std::string pattern;
    if (!needle) {
        if (const auto* raw = sqlite3_value_text(argv[1]))
            foldUtf8(std::string_view(reinterpret_cast<const char*>(raw), size_t(sqlite3_value_bytes(argv[1]))),
                     pattern);
        sqlite3_set_auxdata(ctx, 1, new std::string(pattern), [](void* p) { delete static_cast<std::string*>(p); });
        needle = &pattern;
    }
    // The buffer is reused for every row on the thread, so its capacity carries over between
    // calls.
    thread_local std::string text;
    foldUtf8(std::string_view(reinterpret_cast<const char*>(hay), size_t(sqlite3_value_bytes(argv[0]))), text);
    // The result is a plain byte search in the folded UTF-8.
    sqlite3_result_int(ctx, text.find(*needle) != std::string::npos);
}

QString contains(const char* column)
{
    // The column name goes into the SQL text, while the pattern is a bound parameter.
    return QStringLiteral("ladora_contains(%1,?)").arg(QLatin1String(column));
}

} // namespace

const QStringList& searchFieldCaptions()
{
    // The order lines up with columnsOf in searchStatement, with Alle Felder last.
    static const QStringList captions{QStringLiteral("BestellNr."),         QStringLiteral("ArtikelNr."),
                                      QStringLiteral("Produktbezeichnung"), QStringLiteral("Untertitel"),
                                      QStringLiteral("Kurzbeschreibung"),   QStringLiteral("Langbeschreibung"),
                                      QStringLiteral("Besonderheiten"),     QStringLiteral("Anhang"),
                                      QStringLiteral("Hersteller"),         QStringLiteral("Alle Felder")};
    return captions;
}

const QStringList& searchOptionCaptions()
{
    static const QStringList captions{
        QStringLiteral("sichtbare Produkte"),     QStringLiteral("unsichtbare Produkte"),
        QStringLiteral("verknüpfte Produkte"),    QStringLiteral("unverknüpfte Produkte"),
        QStringLiteral("Produkte mit Preis"),     QStringLiteral("Produkte ohne Preis"),
        QStringLiteral("Produkte mit Abbildung"), QStringLiteral("Produkte ohne Abbildung")};
    return captions;
}

SearchRefusal checkSearchRequest(const ProductSearchRequest& request)
{
    // A search from the option page is never refused.
    if (request.optionPage)
        return {};
    // Only the emptiness check trims; the search itself uses the text as typed.
    if (request.text.trimmed().isEmpty())
        return {QStringLiteral("Geben Sie einen Suchtext an!"), SearchRefusal::Focus::Text};
    if (!request.visible && !request.invisible)
        return {QStringLiteral("Wählen Sie mindestens eine der folgenden Optionen:\r\rSichtbare "
                               "Produkte\rUnsichtbare Produkte"),
                SearchRefusal::Focus::Visible};
    return {};
}

SearchStatement searchStatement(const ProductSearchRequest& request)
{
    SearchStatement s;
    const QString columns = QString::fromLatin1(kColumns);
    // Option queries ignore text, field and visibility, and each one lists only products whose
    // ausgeschnitten is 0.
    if (request.optionPage) {
        // The left join gives one row per price row; a product without a price appears once with a
        // null BestellNr.
        const QString prices = QStringLiteral(" from produkt a left outer join preis b on (a.id = b.produkt_id)");
        const QString live = QStringLiteral(" where (a.ausgeschnitten=0)");
        const QString picture =
            QStringLiteral("(trim(coalesce(a.Abbildung,'')) != '' or trim(coalesce(a.Abbildung_Detail,'')) != '')");
        switch (request.option) {
        case SearchOption::Sichtbar:
            s.sql = columns + prices + live + QStringLiteral(" and (a.sichtbar=1)");
            break;
        case SearchOption::Unsichtbar:
            s.sql = columns + prices + live + QStringLiteral(" and (a.sichtbar=0)");
            break;
        case SearchOption::Verknuepft:
            // mid(6) drops "select" so that distinct can be put in. The inner join keeps only
            // assigned products, and distinct removes repeats caused by several assignments.
            s.sql = QStringLiteral("select distinct") + columns.mid(6) +
                    QStringLiteral(" from zuordnung c inner join produkt a on (a.id=c.produkt_id) left outer join "
                                   "preis b on (a.id=b.produkt_id)") +
                    live;
            break;
        case SearchOption::Unverknuepft:
            s.sql = columns +
                    QStringLiteral(" from produkt a left outer join zuordnung c on (a.id=c.produkt_id) left outer join "
                                   "preis b on (a.id=b.produkt_id)") +
                    live + QStringLiteral(" and (c.produkt_id is null)");
            break;
        case SearchOption::MitPreis:
            s.sql = columns + prices + live + QStringLiteral(" and (b.produkt_id is not null)");
            break;
        case SearchOption::OhnePreis:
            s.sql = columns + prices + live + QStringLiteral(" and (b.produkt_id is null)");
            break;
        case SearchOption::MitAbbildung:
            s.sql = columns + prices + live + QStringLiteral(" and ") + picture;
            break;
        case SearchOption::OhneAbbildung:
            s.sql = columns + prices + live + QStringLiteral(" and not ") + picture;
            break;
        }
        // The order is SQLite's default for ArtikelNr, not the ladora_de collation.
        s.sql += QLatin1String(kOrder);
        return s;
    }

    // an order-number search finds only products that have prices
    const bool byOrderNumber = request.field == SearchField::BestellNr;
    s.sql = columns + QStringLiteral(" from produkt a ") +
            (byOrderNumber ? QStringLiteral("inner join") : QStringLiteral("left outer join")) +
            QStringLiteral(" preis b on (a.id = b.produkt_id) where");
    // With both visibilities, or neither, no visibility condition is added; neither is already
    // refused by checkSearchRequest.
    if (request.visible && !request.invisible)
        s.sql += QStringLiteral(" (a.sichtbar=1) and");
    else if (request.invisible && !request.visible)
        s.sql += QStringLiteral(" (a.sichtbar=0) and");
    s.sql += QStringLiteral(" (a.ausgeschnitten=0) and ");
    static const char* const columnsOf[] = {"b.BestellNr",      "a.ArtikelNr",        "a.Produktbezeichnung",
                                            "a.Untertitel",     "a.Kurzbeschreibung", "a.Detailbeschreibung",
                                            "a.Besonderheiten", "a.Anhang",           "a.Hersteller"};
    const QString& text = request.text; // blanks count, as typed
    // Each ? is its own parameter, so the text is bound nine times, once per column.
    if (request.field == SearchField::AlleFelder) {
        QStringList any;
        for (const char* column : columnsOf) {
            any << contains(column);
            s.binds << text;
        }
        s.sql += QLatin1Char('(') + any.join(QStringLiteral(" or ")) + QLatin1Char(')');
    } else {
        // The field value indexes columnsOf directly, so SearchField must keep the same order.
        s.sql += contains(columnsOf[int(request.field)]);
        s.binds << text;
    }
    s.sql += QLatin1String(kOrder);
    return s;
}

bool registerSearchFunctions(const QSqlDatabase& db)
{
    sqlite3* sqlite = sqliteHandle(db);
    if (!sqlite)
        return false;
    // Two arguments; SQLITE_DETERMINISTIC declares the same result for the same inputs.
    return sqlite3_create_function_v2(sqlite, "ladora_contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      containsFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString searchFolded(const QString& text)
{
    QString folded = text.toCaseFolded();
    // After the replace, "Straße" and "STRASSE" fold to the same text.
    folded.replace(QChar(0x00DF), QStringLiteral("ss"));
    return folded;
}

} // namespace ladora
