#include "generator/runsource.h"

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

bool runQuery(QSqlQuery& q, const QString& sql, QString* error)
{
    q.setForwardOnly(true);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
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
    bool flag(int i) const { return sqlFlag(value(i)); }
};

} // namespace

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

bool ShopData::load(const QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);

    if (!runQuery(q, QStringLiteral("select * from shop"), error))
        return false;
    q.next();
    m_shop = q.record();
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

    sqlite3* handle = sqliteHandle(db);
    if (!handle) {
        if (error)
            *error = QStringLiteral("Die Shop-Datenbank ist nicht geöffnet.");
        return false;
    }
    RawQuery r(handle);
    m_products.clear();
    m_productIndex.clear();
    if (!r.exec("select id,ArtikelNr,Produktbezeichnung,Untertitel,Hersteller,Kurzbeschreibung,"
                "Detailbeschreibung,Besonderheiten,Anhang,Abbildung,Abbildung_Detail,Ausrichtung,"
                "Ausrichtung_Detail,RahmenKurz,RahmenDetail,Sichtbar,Sichtbar_Detail,"
                "Umsatzsteuer_Id,Lieferzeit from produkt where ausgeschnitten=0 or ausgeschnitten is null order by id",
                error))
        return false;
    while (r.next()) {
        ProductRow p;
        p.id = r.integer(0);
        p.artikelNr = r.text(1);
        p.bezeichnung = r.text(2);
        p.untertitel = r.text(3);
        p.hersteller = r.text(4);
        p.kurzbeschreibung = r.text(5);
        p.detailbeschreibung = r.text(6);
        p.besonderheiten = r.text(7);
        p.anhang = r.text(8);
        p.abbildung = r.text(9);
        p.abbildungDetail = r.text(10);
        p.ausrichtung = r.text(11);
        p.ausrichtungDetail = r.text(12);
        p.rahmenKurz = r.flag(13);
        p.rahmenDetail = r.flag(14);
        p.sichtbar = r.flag(15);
        p.sichtbarDetail = r.flag(16);
        p.ustId = r.integer(17);
        p.lieferzeit = r.text(18);
        m_productIndex.insert(p.id, int(m_products.size()));
        m_products.append(std::move(p));
    }
    if (r.failed())
        return false;

    // Prices and properties in the order the database keeps them, grouped by their owners.
    QHash<int, QPair<int, int>> priceAt; // price id -> (product index, row index)
    if (!r.exec("select id,produkt_id,bestellnr,betrag,betrag2,anzahl2,betrag3,anzahl3,variante,inhalt,einheit,"
                "bezugsmenge,bezugseinheit from preis order by rowid",
                error))
        return false;
    while (r.next()) {
        const auto it = m_productIndex.constFind(r.integer(1));
        if (it == m_productIndex.constEnd())
            continue;
        PriceRow row;
        row.id = r.integer(0);
        row.bestellnr = r.text(2);
        row.betrag = r.number(3);
        row.betrag2 = r.number(4);
        row.anzahl2 = r.integer(5);
        row.betrag3 = r.number(6);
        row.anzahl3 = r.integer(7);
        row.variante = r.text(8);
        row.content = {r.number(9), r.text(10), r.number(11), r.text(12)};
        QVector<PriceRow>& rows = m_products[*it].prices;
        priceAt.insert(row.id, {*it, int(rows.size())});
        rows.append(std::move(row));
    }
    if (r.failed())
        return false;

    if (!r.exec("select id,preis_id,bezeichnung,optionen from eigenschaft order by rowid", error))
        return false;
    while (r.next()) {
        const auto it = priceAt.constFind(r.integer(1));
        if (it == priceAt.constEnd())
            continue;
        m_products[it->first].prices[it->second].properties.append({r.integer(0), r.text(2), r.text(3)});
    }
    if (r.failed())
        return false;

    m_categoryProducts.clear();
    if (!r.exec("select kategorie_id,produkt_id from zuordnung order by rowid", error))
        return false;
    while (r.next()) {
        const auto it = m_productIndex.constFind(r.integer(1));
        if (it == m_productIndex.constEnd())
            continue;
        m_categoryProducts[r.value(0).toLongLong()].append(*it);
    }
    return !r.failed();
}

QString ShopData::setting(const QString& column) const
{
    return m_shop.value(column).toString();
}

bool ShopData::settingFlag(const QString& column) const
{
    return sqlFlag(m_shop.value(column));
}

double ShopData::settingNumber(const QString& column) const
{
    return m_shop.value(column).toDouble();
}

const QSqlRecord* ShopData::linkOfKind(int kennung) const
{
    for (const QSqlRecord& r : m_links)
        if (r.value(QStringLiteral("kennung")).toInt() == kennung)
            return &r;
    return nullptr;
}

bool ShopData::visibleLinkOfKind(int kennung) const
{
    for (const QSqlRecord& r : m_links)
        if (r.value(QStringLiteral("kennung")).toInt() == kennung && sqlFlag(r.value(QStringLiteral("sichtbar"))))
            return true;
    return false;
}

QVector<int> ShopData::productsOfCategory(const QString& categoryId, const QString& sortArtikelNr,
                                          const QString& sortName) const
{
    bool ok = false;
    const qint64 id = categoryId.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    QVector<int> list = m_categoryProducts.value(id);
    const int a = sortArtikelNr == QLatin1String("1") ? 1 : sortArtikelNr == QLatin1String("2") ? 2 : 0;
    const int n = sortName == QLatin1String("1") ? 1 : sortName == QLatin1String("2") ? 2 : 0;
    if (a == 0 && n == 0)
        return list;
    // The same order the database gives for "ORDER BY ArtikelNr[ DESC], Produktbezeichnung[ DESC]".
    std::stable_sort(list.begin(), list.end(), [this, a, n](int x, int y) {
        const ProductRow& px = m_products.at(x);
        const ProductRow& py = m_products.at(y);
        if (a != 0) {
            const int c = px.artikelNr.compare(py.artikelNr);
            if (c != 0)
                return a == 1 ? c < 0 : c > 0;
        }
        if (n != 0) {
            const int c = px.bezeichnung.compare(py.bezeichnung);
            if (c != 0)
                return n == 1 ? c < 0 : c > 0;
        }
        return false;
    });
    return list;
}

const VatRow* ShopData::vat(int id) const
{
    const auto it = m_vatIndex.constFind(id);
    return it == m_vatIndex.constEnd() ? nullptr : &m_vat.at(*it);
}

} // namespace ladora
