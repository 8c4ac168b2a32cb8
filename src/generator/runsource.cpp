#include "generator/runsource.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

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

    m_products.clear();
    m_productIndex.clear();
    if (!runQuery(q,
                  QStringLiteral("select id,ArtikelNr,Produktbezeichnung,Untertitel,Hersteller,Kurzbeschreibung,"
                                 "Detailbeschreibung,Besonderheiten,Anhang,Abbildung,Abbildung_Detail,Ausrichtung,"
                                 "Ausrichtung_Detail,RahmenKurz,RahmenDetail,Sichtbar,Sichtbar_Detail,"
                                 "Umsatzsteuer_Id from produkt where ausgeschnitten=0 or ausgeschnitten is null "
                                 "order by id"),
                  error))
        return false;
    while (q.next()) {
        ProductRow p;
        p.id = q.value(0).toInt();
        p.artikelNr = str(q, 1);
        p.bezeichnung = str(q, 2);
        p.untertitel = str(q, 3);
        p.hersteller = str(q, 4);
        p.kurzbeschreibung = str(q, 5);
        p.detailbeschreibung = str(q, 6);
        p.besonderheiten = str(q, 7);
        p.anhang = str(q, 8);
        p.abbildung = str(q, 9);
        p.abbildungDetail = str(q, 10);
        p.ausrichtung = str(q, 11);
        p.ausrichtungDetail = str(q, 12);
        p.rahmenKurz = sqlFlag(q.value(13));
        p.rahmenDetail = sqlFlag(q.value(14));
        p.sichtbar = sqlFlag(q.value(15));
        p.sichtbarDetail = sqlFlag(q.value(16));
        p.ustId = q.value(17).toInt();
        m_productIndex.insert(p.id, int(m_products.size()));
        m_products.append(std::move(p));
    }
    q.finish();

    // Prices and properties in the order the database keeps them, grouped by their owners.
    QHash<int, QPair<int, int>> priceAt; // price id -> (product index, row index)
    if (!runQuery(q,
                  QStringLiteral("select id,produkt_id,bestellnr,betrag,betrag2,anzahl2,betrag3,anzahl3 from preis "
                                 "order by rowid"),
                  error))
        return false;
    while (q.next()) {
        const auto it = m_productIndex.constFind(q.value(1).toInt());
        if (it == m_productIndex.constEnd())
            continue;
        PriceRow r;
        r.id = q.value(0).toInt();
        r.bestellnr = str(q, 2);
        r.betrag = q.value(3).toDouble();
        r.betrag2 = q.value(4).toDouble();
        r.anzahl2 = q.value(5).toInt();
        r.betrag3 = q.value(6).toDouble();
        r.anzahl3 = q.value(7).toInt();
        QVector<PriceRow>& rows = m_products[*it].prices;
        priceAt.insert(r.id, {*it, int(rows.size())});
        rows.append(std::move(r));
    }
    q.finish();

    if (!runQuery(q, QStringLiteral("select id,preis_id,bezeichnung,optionen from eigenschaft order by rowid"), error))
        return false;
    while (q.next()) {
        const auto it = priceAt.constFind(q.value(1).toInt());
        if (it == priceAt.constEnd())
            continue;
        m_products[it->first].prices[it->second].properties.append({q.value(0).toInt(), str(q, 2), str(q, 3)});
    }
    q.finish();

    m_categoryProducts.clear();
    if (!runQuery(q, QStringLiteral("select kategorie_id,produkt_id from zuordnung order by rowid"), error))
        return false;
    while (q.next()) {
        const auto it = m_productIndex.constFind(q.value(1).toInt());
        if (it == m_productIndex.constEnd())
            continue;
        m_categoryProducts[q.value(0).toLongLong()].append(*it);
    }
    q.finish();
    return true;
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
