#pragma once
#include <QCollator>
#include <QCollatorSortKey>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <optional>
#include <vector>

namespace ladora {

class TSqlDataSet;
class TProductListQuery;

// A product list in the grid: the columns with their captions, "Ja"/"Nein" and a red cell for
// inactive products in "Aktiv", German case-insensitive sorting and a case-insensitive filter over
// the shown columns. Over a data set (search results) it sorts and filters the rows in memory (sort
// keys are made once per list); over the explorer's product query the query sorts and filters in SQL.
class TProductListModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TProductListModel(QObject* parent = nullptr);

    void setDataSet(TSqlDataSet* set);
    void setListQuery(TProductListQuery* query);

    // Source columns by field name; -1 while the product query is closed.
    int idColumn() const { return column(QStringLiteral("id")); }
    int artikelNrColumn() const { return column(QStringLiteral("ArtikelNr")); }
    int nameColumn() const { return column(QStringLiteral("Produktbezeichnung")); }
    int datumColumn() const { return column(QStringLiteral("Datum")); }
    int sichtbarColumn() const { return column(QStringLiteral("Sichtbar")); }
    int cutColumn() const { return column(QStringLiteral("ausgeschnitten")); }
    int column(const QString& field) const;

    void setFilterText(const QString& text);
    QString filterText() const { return m_filter; }
    bool filterActive() const { return !m_filter.isEmpty(); }

    QString productId(int proxyRow) const;
    int proxyRowOfId(const QString& id) const;
    // The product is in the list, whatever the filter hides.
    bool listsProduct(const QString& id) const;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const std::vector<QCollatorSortKey>& keys(int column) const;

    TSqlDataSet* m_set = nullptr;
    TProductListQuery* m_query = nullptr;
    QString m_filter;
    QCollator m_collator;
    mutable QHash<int, std::vector<QCollatorSortKey>> m_keys;
};

// The grid (object name "Grid"): read-only, whole rows, several rows selectable, drags the selected
// products; Enter and Delete are passed to the window.
class TProductGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TProductGrid(QWidget* parent = nullptr);
    // Column widths in proportion to 70, 204, 55, 55 across the available width.
    void fitColumns();

signals:
    void enterPressed();
    void deletePressed();
    void cellDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace ladora
