/*
 * Reads a shop's SQLite database for the generator. The small tables (shop settings, links, VAT
 * rates, pool names) are kept in memory; products are read per category on demand. load opens a
 * Reader, which begins a read transaction unless the caller already has one. It then reads the
 * ownership tables (assignments, prices, properties) into sorted vectors of owner and row pairs
 * and prepares three statements. productsOfCategory finds a category's rows by binary search and
 * runs the product statement for each; readPrices nests the price and property reads the same way.
 * load must come before any product read, and endReading finalizes the statements and commits.
 */
#include "generator/runsource.h"
#include "data/dataset.h"

#include "data/sqlitestatement.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include <sqlite3.h>

namespace ladora {

namespace {

// Forward-only, since every result is read once in order; on failure the driver's error text goes
// to *error when one is given.
bool runQuery(QSqlQuery& q, const QString& sql, QString* error)
{
    q.setForwardOnly(true);
    if (q.exec(sql))
        return true;
    if (error)
        *error = databaseErrorText(q.lastError());
    return false;
}

QString str(const QSqlQuery& q, int i)
{
    return q.value(i).toString();
}

// Rows of the large tables with the logical columns read as the rest of the generator reads them.
class RawQuery : public SqliteStatement
{
public:
    using SqliteStatement::SqliteStatement;
    // The statement is compiled once here; run then resets it and rebinds it for each key.
    bool prepare(const QByteArray& sql, QString* error) { return exec(sql.constData(), error); }
    // The prepared statement again, for the row with the key; errors go to the caller's message.
    bool run(qint64 key, QString* error)
    {
        // The statement must be reset before it can be rebound; the caller's next() then fetches
        // the row for the key bound to the first parameter.
        reportErrorsTo(error);
        reset();
        bindInt(1, key);
        return true;
    }
    bool flag(int i) const { return sqlFlag(value(i)); }
};

} // namespace

// Null is false. A string is trimmed and lowercased and is true only for "1", "true", "wahr", "t"
// or "y", so " TRUE " is true and "2" is false. Any other type is true when its int value is
// nonzero, so the number 2 is true.
bool sqlFlag(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("wahr") ||
               s == QLatin1String("t") || s == QLatin1String("y");
    }
    return value.toInt() != 0;
}

namespace {

// The product columns the pages use, with where each goes: a column more is one line here.
struct ProductColumn
{
    // Each entry of the table sets one target member; productsOfCategory fills the text target,
    // else the flag target, else the number target.
    const char* name;
    QString ProductRow::*text = nullptr;
    bool ProductRow::*flag = nullptr;
    int ProductRow::*number = nullptr;
};

// The order of this table is the column order of the select, so column i of a row belongs to entry
// i.
const ProductColumn kProductColumns[] = {
    {"id", nullptr, nullptr, &ProductRow::id},
    {"ArtikelNr", &ProductRow::artikelNr},
    {"Produktbezeichnung", &ProductRow::bezeichnung},
    {"Untertitel", &ProductRow::untertitel},
    {"Hersteller", &ProductRow::hersteller},
    {"Kurzbeschreibung", &ProductRow::kurzbeschreibung},
    {"Detailbeschreibung", &ProductRow::detailbeschreibung},
    {"Besonderheiten", &ProductRow::besonderheiten},
    {"Anhang", &ProductRow::anhang},
    {"Abbildung", &ProductRow::abbildung},
    {"Abbildung_Detail", &ProductRow::abbildungDetail},
    {"Ausrichtung", &ProductRow::ausrichtung},
    {"Ausrichtung_Detail", &ProductRow::ausrichtungDetail},
    {"RahmenKurz", nullptr, &ProductRow::rahmenKurz},
    {"RahmenDetail", nullptr, &ProductRow::rahmenDetail},
    {"Sichtbar", nullptr, &ProductRow::sichtbar},
    {"Sichtbar_Detail", nullptr, &ProductRow::sichtbarDetail},
    {"Umsatzsteuer_Id", nullptr, nullptr, &ProductRow::ustId},
    {"Lieferzeit", &ProductRow::lieferzeit},
};

QByteArray productStatement()
{
    QByteArray sql = "select ";
    for (const ProductColumn& c : kProductColumns)
        sql += QByteArray(c.name) + ',';
    // Removes the trailing comma left by the loop.
    sql.chop(1);
    // Products marked ausgeschnitten are filtered out here, so productsOfCategory sees them as
    // having no row and skips them.
    return sql + " from produkt where id=? and (ausgeschnitten=0 or ausgeschnitten is null)";
}

} // namespace

// The prepared statements of the row reads and the read transaction they run in.
struct ShopData::Reader
{
    explicit Reader(sqlite3* db) : handle(db), product(db), price(db), property(db) {}
    // When m_reader is reset, this finalizes the statements and commits any transaction the Reader
    // began.
    ~Reader() { end(); }

    bool begin(QString* error)
    {
        // Inside a transaction of the caller its state is read; otherwise one of our own keeps every
        // read on one state and spares each a lock of its own.
        if (sqlite3_get_autocommit(handle) == 0)
            return true;
        if (sqlite3_exec(handle, "begin", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // A failed begin reports the message together with the extended error code, and leaves
            // ownTransaction false so that end commits nothing.
            if (error)
                *error = databaseErrorText(QString::fromUtf8(sqlite3_errmsg(handle)),
                                           QString::number(sqlite3_extended_errcode(handle)));
            return false;
        }
        ownTransaction = true;
        return true;
    }
    // Finalizes all three statements, then commits only a transaction begun by begin; clearing the
    // flag makes a second call harmless.
    void end()
    {
        product.finalize();
        price.finalize();
        property.finalize();
        if (ownTransaction)
            sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
        ownTransaction = false;
    }

    sqlite3* handle;
    RawQuery product;
    RawQuery price;
    RawQuery property;
    bool ownTransaction = false;
};

ShopData::ShopData() = default;

ShopData::~ShopData() = default;

// Afterwards productsOfCategory fails with the not-open message until load runs again.
void ShopData::endReading()
{
    m_reader.reset();
}

// Binary search over a vector that load has stable-sorted; the result is the half-open range
// [from, to) of the owner's entries, empty when from equals to.
void ShopData::rangeOf(const std::vector<Link>& links, qint64 owner, std::size_t* from, std::size_t* to)
{
    const auto range = std::equal_range(links.begin(), links.end(), Link{owner, 0});
    *from = std::size_t(range.first - links.begin());
    *to = std::size_t(range.second - links.begin());
}

bool ShopData::load(const QSqlDatabase& db, QString* error)
{
    // The old Reader is dropped first, so its statements and transaction end before a new one
    // begins on the handle.
    m_reader.reset();
    sqlite3* handle = sqliteHandle(db);
    if (!handle) {
        if (error)
            *error = QStringLiteral("Die Shop-Datenbank ist nicht geöffnet.");
        return false;
    }
    m_reader = std::make_unique<Reader>(handle);
    if (!m_reader->begin(error))
        return false;

    QSqlQuery q(db);

    if (!runQuery(q, QStringLiteral("select * from shop"), error))
        return false;
    // Only the first row of shop is kept as the settings.
    q.next();
    m_shop = q.record();
    // finish releases the result before the same query object runs the next statement.
    q.finish();

    m_links.clear();
    if (!runQuery(q, QStringLiteral("select * from link order by id"), error))
        return false;
    while (q.next())
        m_links.append(q.record());
    q.finish();

    m_vat.clear();
    m_vatIndex.clear();
    if (!runQuery(q, QStringLiteral("select id,bezeichnung,wert from ust order by id"), error))
        return false;
    while (q.next()) {
        // Maps each VAT id to its position in m_vat, so ids 1 and 2 read in order give {1:0, 2:1}.
        m_vatIndex.insert(q.value(0).toInt(), int(m_vat.size()));
        m_vat.append({q.value(0).toInt(), str(q, 1), q.value(2).toDouble()});
    }
    q.finish();

    m_pool.clear();
    if (!runQuery(q, QStringLiteral("select name from pool"), error))
        return false;
    while (q.next())
        m_pool.append(str(q, 0));
    q.finish();

    // Who belongs to whom, in table order; the owners compare as the driver's values convert.
    const auto readLinks = [&](const char* sql, std::vector<Link>* links, bool assignments) {
        links->clear();
        RawQuery r(handle);
        if (!r.exec(sql, error))
            return false;
        while (r.next()) {
            if (assignments)
                links->push_back({r.integer64(1), r.integer(0)});
            else
                links->push_back({r.integer(1), r.integer64(0)});
        }
        // next() also returns false on an error, so failed() is what tells an error apart from the
        // end of the rows.
        if (r.failed())
            return false;
        // The stable sort keeps rowid order among links that compare equal.
        std::stable_sort(links->begin(), links->end());
        return true;
    };
    // The chain stops at the first failure, with its message in *error; the Reader and its
    // transaction stay until endReading or the next load.
    return readLinks("select produkt_id,kategorie_id from zuordnung order by rowid", &m_assignments, true) &&
           readLinks("select rowid,produkt_id from preis order by rowid", &m_prices, false) &&
           readLinks("select rowid,preis_id from eigenschaft order by rowid", &m_properties, false) &&
           m_reader->product.prepare(productStatement(), error) &&
           m_reader->price.prepare("select id,bestellnr,betrag,betrag2,anzahl2,betrag3,anzahl3,variante,inhalt,"
                                   "einheit,bezugsmenge,bezugseinheit from preis where rowid=?",
                                   error) &&
           m_reader->property.prepare("select id,bezeichnung,optionen from eigenschaft where rowid=?", error);
}

bool ShopData::productsOfCategory(const QString& categoryId, const QString& sortArtikelNr, const QString& sortName,
                                  QVector<ProductRow>* rows, QString* error) const
{
    rows->clear();
    bool ok = false;
    // A category id that is not a number gives an empty list and success; "12 " is trimmed and
    // read as 12.
    const qint64 id = categoryId.trimmed().toLongLong(&ok);
    if (!ok)
        return true;
    if (!m_reader) {
        if (error)
            *error = QStringLiteral("Die Shop-Datenbank ist nicht geöffnet.");
        return false;
    }
    std::size_t from = 0, to = 0;
    rangeOf(m_assignments, id, &from, &to);
    // One product statement per assignment, in zuordnung rowid order, which is the order kept when
    // no sort is asked for.
    for (std::size_t a = from; a < to; ++a) {
        RawQuery& r = m_reader->product;
        if (!r.run(m_assignments[a].row, error))
            return false;
        if (!r.next()) {
            if (r.failed())
                return false;
            continue; // cut, or no such product
        }
        ProductRow p;
        int i = 0;
        for (const ProductColumn& c : kProductColumns) {
            if (c.text)
                p.*c.text = r.text(i);
            else if (c.flag)
                p.*c.flag = r.flag(i);
            else
                p.*c.number = r.integer(i);
            ++i;
        }
        // A price error ends the whole call; the rows read so far stay in *rows.
        if (!readPrices(p, error))
            return false;
        rows->append(std::move(p));
    }

    // "1" means ascending, "2" descending, anything else no sort. For example, sortArtikelNr "2"
    // with sortName "1" sorts ArtikelNr descending and breaks ties by name ascending.
    const int a = sortArtikelNr == QLatin1String("1") ? 1 : sortArtikelNr == QLatin1String("2") ? 2 : 0;
    const int n = sortName == QLatin1String("1") ? 1 : sortName == QLatin1String("2") ? 2 : 0;
    if (a == 0 && n == 0)
        return true;
    // The same order the database gives for "ORDER BY ArtikelNr[ DESC], Produktbezeichnung[ DESC]".
    std::stable_sort(rows->begin(), rows->end(), [a, n](const ProductRow& px, const ProductRow& py) {
        if (a != 0) {
            // QString::compare is case-sensitive and compares UTF-16 code units, so "A10" sorts
            // before "A9".
            const int c = px.artikelNr.compare(py.artikelNr);
            if (c != 0)
                return a == 1 ? c < 0 : c > 0;
        }
        if (n != 0) {
            const int c = px.bezeichnung.compare(py.bezeichnung);
            if (c != 0)
                return n == 1 ? c < 0 : c > 0;
        }
        // Rows with equal keys return false, so the stable sort keeps their assignment order.
        return false;
    });
    return true;
}

// The same lookup one level down: prices are found by product id in m_prices, and properties by
// price id in m_properties. Rows that no longer exist are skipped.
bool ShopData::readPrices(ProductRow& p, QString* error) const
{
    std::size_t from = 0, to = 0;
    rangeOf(m_prices, p.id, &from, &to);
    for (std::size_t k = from; k < to; ++k) {
        RawQuery& r = m_reader->price;
        if (!r.run(m_prices[k].row, error))
            return false;
        if (!r.next()) {
            if (r.failed())
                return false;
            continue;
        }
        PriceRow row;
        row.id = r.integer(0);
        row.bestellnr = r.text(1);
        row.betrag = r.number(2);
        row.betrag2 = r.number(3);
        row.anzahl2 = r.integer(4);
        row.betrag3 = r.number(5);
        row.anzahl3 = r.integer(6);
        row.variante = r.text(7);
        // Columns 8 to 11 are inhalt, einheit, bezugsmenge and bezugseinheit.
        row.content = {r.number(8), r.text(9), r.number(10), r.text(11)};

        std::size_t pFrom = 0, pTo = 0;
        rangeOf(m_properties, row.id, &pFrom, &pTo);
        for (std::size_t e = pFrom; e < pTo; ++e) {
            RawQuery& pr = m_reader->property;
            if (!pr.run(m_properties[e].row, error))
                return false;
            if (!pr.next()) {
                if (pr.failed())
                    return false;
                continue;
            }
            row.properties.append({pr.integer(0), pr.text(1), pr.text(2)});
        }
        p.prices.append(std::move(row));
    }
    return true;
}

// A column that is missing or null gives an empty string.
QString ShopData::setting(const QString& column) const
{
    return m_shop.value(column).toString();
}

bool ShopData::settingFlag(const QString& column) const
{
    return sqlFlag(m_shop.value(column));
}

// Gives 0 for a missing or non-numeric setting.
double ShopData::settingNumber(const QString& column) const
{
    return m_shop.value(column).toDouble();
}

// Returns the first link of the kind in id order. The pointer points into m_links and stays valid
// only until the next load clears it.
const QSqlRecord* ShopData::linkOfKind(int kennung) const
{
    for (const QSqlRecord& r : m_links)
        if (r.value(QStringLiteral("kennung")).toInt() == kennung)
            return &r;
    return nullptr;
}

// True when any link of the kind has sichtbar set by the sqlFlag rules.
bool ShopData::visibleLinkOfKind(int kennung) const
{
    for (const QSqlRecord& r : m_links)
        if (r.value(QStringLiteral("kennung")).toInt() == kennung && sqlFlag(r.value(QStringLiteral("sichtbar"))))
            return true;
    return false;
}

// Null for an unknown id; the pointer points into m_vat and stays valid only until the next load.
const VatRow* ShopData::vat(int id) const
{
    const auto it = m_vatIndex.constFind(id);
    return it == m_vatIndex.constEnd() ? nullptr : &m_vat.at(*it);
}

} // namespace ladora
