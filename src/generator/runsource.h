#pragma once
#include "data/unitprice.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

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

// Everything the run reads from the shop database. The small tables are read once. Products, their
// prices and properties are read when a category page asks for them: only which products belong to
// which category, and which price and property rows belong to which product, stay in memory (a few
// numbers per row), so a shop of any size is generated in about the same memory. Everything is read
// in one read transaction, so the pages see one state of the database.
class ShopData
{
public:
    ShopData();
    ~ShopData();
    ShopData(const ShopData&) = delete;
    ShopData& operator=(const ShopData&) = delete;

    // Reads the small tables and the indexes through the given connection (read-only statements,
    // values bound) and keeps a read transaction open until endReading().
    bool load(const QSqlDatabase& db, QString* error);
    // Ends the read transaction; products cannot be read afterwards.
    void endReading();

    // The settings row of table "shop".
    QString setting(const QString& column) const;
    bool settingFlag(const QString& column) const;
    double settingNumber(const QString& column) const;
    const QSqlRecord& shopRecord() const { return m_shop; }

    const QVector<QSqlRecord>& links() const { return m_links; }
    // First link row of the kind; nullptr when there is none.
    const QSqlRecord* linkOfKind(int kennung) const;
    bool visibleLinkOfKind(int kennung) const;

    // The products of a category (not cut) with their prices and properties, in the order of the
    // assignments or sorted by the node's sort cells 5 and 6. False with the database's message when
    // a row cannot be read.
    bool productsOfCategory(const QString& categoryId, const QString& sortArtikelNr, const QString& sortName,
                            QVector<ProductRow>* rows, QString* error) const;
    const VatRow* vat(int id) const;
    const QVector<VatRow>& vatRows() const { return m_vat; }
    const QStringList& poolNames() const { return m_pool; }

private:
    struct Reader;
    // Owner and row, in the order of the owner and then of the table.
    struct Link
    {
        qint64 owner;
        qint64 row;
        bool operator<(const Link& other) const { return owner < other.owner; }
    };
    bool readPrices(ProductRow& product, QString* error) const;
    static void rangeOf(const std::vector<Link>& links, qint64 owner, std::size_t* from, std::size_t* to);

    QSqlRecord m_shop;
    QVector<QSqlRecord> m_links;
    std::vector<Link> m_assignments; // category -> product id, assignment order
    std::vector<Link> m_prices;      // product id -> price rowid, table order
    std::vector<Link> m_properties;  // price id -> property rowid, table order
    QVector<VatRow> m_vat;
    QHash<int, int> m_vatIndex;
    QStringList m_pool;
    std::unique_ptr<Reader> m_reader;
};

// Logical columns hold 0/1; older data may carry the words.
bool sqlFlag(const QVariant& value);

} // namespace ladora
