#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace ladora {

// One column of a list's order.
struct ListOrder
{
    QString column;
    bool descending = false;
    bool operator==(const ListOrder& o) const { return column == o.column && descending == o.descending; }
};

// The product list of a tree node, read on demand, so a shop of 100,000 products lists as fast as
// one of a hundred: sorting and filtering run in SQL and read only the products' ids in their order;
// the rows on screen are read a page at a time by their ids. The columns are those of the explorer's
// list (id first). Texts sort German and case-insensitive (the collation "ladora_de"); the filter
// finds its text in the article number, the name or the date, upper and lower case alike.
class TProductListQuery : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kPageRows = 128;
    using ErrorHandler = std::function<void(const QString& message)>;

    explicit TProductListQuery(QObject* parent = nullptr);

    // Readies a freshly opened shop connection for the lists: the collation and the filter's function
    // (they live with the connection), and an index that holds the listed columns of every product,
    // so a sort or a filter reads that instead of whole product rows with all their texts. Readers
    // that do not know the index do not use it, and writers keep it up to date without knowing it, so
    // the tables stay what every version reads; a shop that cannot be written simply lists without it.
    static void prepareConnection(const QSqlDatabase& db);

    // "select id,ArtikelNr,Produktbezeichnung,Datum,ausgeschnitten,Sichtbar"
    static QString columnList();
    // " ORDER BY ArtikelNr DESC, Produktbezeichnung", empty for no order.
    static QString orderClause(const QList<ListOrder>& order);

    // The rows: the part from " from" on, which holds a where clause, with its bound values, and the
    // order the statement asks for. Changing it closes the list.
    void setStatement(const QString& fromWhere, const QVariantList& binds, const QList<ListOrder>& order);
    // The statement with the order the list has now.
    QString statement() const;
    QVariantList binds() const { return m_binds; }
    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

    bool open(const QSqlDatabase& db);
    void close();
    bool isActive() const { return m_active; }
    // Reads the list again; the current row stays on its product where the product is still listed.
    bool refresh();

    // -1: the statement's own order. Rows keep their products in persistent indexes.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QList<ListOrder> order() const { return m_order; }
    void setFilterText(const QString& text);
    QString filterText() const { return m_filter; }

    int recordCount() const { return int(m_ids.size()); }
    int recNo() const { return m_current; } // -1 when there is no row
    bool moveTo(int row);
    QVariant value(const QString& field) const; // of the current row
    QVariant rowValue(int row, int column) const;
    QString productId(int row) const;
    int rowOfId(const QString& id) const; // -1 when not listed
    // The statement lists the product, whatever the filter hides.
    bool holdsProduct(const QString& id) const;
    int fieldIndex(const QString& field) const;
    QStringList fieldNames() const { return m_fields; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool readIds(std::vector<qint64>* ids);
    bool requery(); // keys in the current order and filter; persistent indexes follow their products
    const QVector<QVariant>* row(int r) const;
    bool fail(const QString& message) const;

    QString m_fromWhere;
    QVariantList m_binds;
    QList<ListOrder> m_statementOrder;
    QList<ListOrder> m_order;
    QString m_filter;
    QSqlDatabase m_db;
    bool m_active = false;
    QStringList m_fields;
    std::vector<qint64> m_ids;
    int m_current = -1;
    mutable QHash<int, std::vector<QVector<QVariant>>> m_pages;
    ErrorHandler m_onError;
};

} // namespace ladora
