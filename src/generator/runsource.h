#pragma once
#include "data/unitprice.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVector>

class QSqlDatabase;

namespace ladora {

struct PropertyRow
{
    int id = 0;
    QString bezeichnung;
    QString optionen;
};

struct PriceRow
{
    int id = 0;
    QString bestellnr;
    double betrag = 0;
    double betrag2 = 0;
    int anzahl2 = 0;
    double betrag3 = 0;
    int anzahl3 = 0;
    QString variante;
    UnitContent content;
    QVector<PropertyRow> properties;
};

struct ProductRow
{
    int id = 0;
    QString artikelNr;
    QString bezeichnung;
    QString untertitel;
    QString hersteller;
    QString kurzbeschreibung;
    QString detailbeschreibung;
    QString besonderheiten;
    QString anhang;
    QString abbildung;
    QString abbildungDetail;
    QString ausrichtung;
    QString ausrichtungDetail;
    bool rahmenKurz = false;
    bool rahmenDetail = false;
    bool sichtbar = false;
    bool sichtbarDetail = false;
    int ustId = 0;
    QString lieferzeit;
    QVector<PriceRow> prices;
};

struct VatRow
{
    int id = 0;
    QString bezeichnung;
    double wert = 0;
};

// Everything the run reads from the shop database, loaded once before the tree walk. Products are
// kept once; categories refer to them by index.
class ShopData
{
public:
    // Reads the tables through the given connection (read-only statements, values bound).
    bool load(const QSqlDatabase& db, QString* error);

    // The settings row of table "shop".
    QString setting(const QString& column) const;
    bool settingFlag(const QString& column) const;
    double settingNumber(const QString& column) const;
    const QSqlRecord& shopRecord() const { return m_shop; }

    const QVector<QSqlRecord>& links() const { return m_links; }
    // First link row of the kind; nullptr when there is none.
    const QSqlRecord* linkOfKind(int kennung) const;
    bool visibleLinkOfKind(int kennung) const;

    const QVector<ProductRow>& products() const { return m_products; }
    // Products of a category (not cut), sorted by the node's sort cells 5 and 6.
    QVector<int> productsOfCategory(const QString& categoryId, const QString& sortArtikelNr,
                                    const QString& sortName) const;
    const VatRow* vat(int id) const;
    const QVector<VatRow>& vatRows() const { return m_vat; }
    const QStringList& poolNames() const { return m_pool; }

private:
    QSqlRecord m_shop;
    QVector<QSqlRecord> m_links;
    QVector<ProductRow> m_products;
    QHash<int, int> m_productIndex;
    QHash<qint64, QVector<int>> m_categoryProducts; // assignment order
    QVector<VatRow> m_vat;
    QHash<int, int> m_vatIndex;
    QStringList m_pool;
};

// Logical columns hold 0/1; older data may carry the words.
bool sqlFlag(const QVariant& value);

} // namespace ladora
