/*
 * A sort/filter proxy over the product data in one of two modes. Over a TSqlDataSet it sorts and
 * filters itself, using cached German case-insensitive collation keys per column. Over a
 * TProductListQuery it hands sorting, filtering and lookups to the query. It shows the visibility
 * column as "Ja"/"Nein" with a red background when inactive, shows dates as dd.MM.yyyy, and
 * exports the selected product ids as a comma-separated drag payload. TProductGrid is the
 * read-only table for it; it scales four column widths to the viewport and turns Enter, Delete and
 * double clicks into signals.
 */
#include "app/productlist.h"
#include "app/explorertree.h"
#include "data/dataset.h"
#include "data/productlistquery.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>

namespace ladora {

TProductListModel::TProductListModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Text is ordered by German rules, ignoring case.
    m_collator.setLocale(QLocale(QLocale::German, QLocale::Germany));
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting reads the raw EditRole values, not the "Ja"/"Nein" or dd.MM.yyyy display text.
    setSortRole(Qt::EditRole);
    setDynamicSortFilter(true);
}

void TProductListModel::setDataSet(TSqlDataSet* set)
{
    m_set = set;
    setSourceModel(set);
    // Any reset or data change in the set drops every cached sort key, since the keys are stored
    // by source row.
    auto drop = [this] { m_keys.clear(); };
    connect(set, &QAbstractItemModel::modelAboutToBeReset, this, drop);
    connect(set, &QAbstractItemModel::dataChanged, this, drop);
}

void TProductListModel::setListQuery(TProductListQuery* query)
{
    m_query = query;
    QSortFilterProxyModel::sort(-1); // the query sorts; an order kept here would read every row
    setSourceModel(query);
}

int TProductListModel::column(const QString& field) const
{
    // Gives -1 while the source in use is not active.
    if (m_query)
        return m_query->isActive() ? m_query->fieldIndex(field) : -1;
    return m_set && m_set->isActive() ? m_set->fieldIndex(field) : -1;
}

void TProductListModel::setFilterText(const QString& text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    // With a query the filter is passed down; with a data set invalidateFilter runs
    // filterAcceptsRow again.
    if (m_query)
        m_query->setFilterText(text);
    else
        invalidateFilter();
}

void TProductListModel::sort(int column, Qt::SortOrder order)
{
    if (m_query)
        m_query->sort(column, order);
    else
        QSortFilterProxyModel::sort(column, order);
}

QString TProductListModel::productId(int proxyRow) const
{
    const int col = idColumn();
    // proxyRow counts rows as shown, after sorting and filtering.
    if (col < 0 || proxyRow < 0 || proxyRow >= rowCount())
        return QString();
    return index(proxyRow, col).data(Qt::EditRole).toString();
}

int TProductListModel::proxyRowOfId(const QString& id) const
{
    // The query finds the source row; the data-set path scans the records up to the first match.
    // Either way mapFromSource gives row -1 when that row is filtered out.
    if (m_query) {
        const int row = m_query->rowOfId(id);
        return row < 0 ? -1 : mapFromSource(m_query->index(row, 0)).row();
    }
    const int col = idColumn();
    if (col < 0 || !m_set)
        return -1;
    for (int r = 0; r < m_set->recordCount(); ++r)
        if (m_set->rowValue(r, col).toString() == id)
            return mapFromSource(m_set->index(r, col)).row();
    return -1;
}

bool TProductListModel::listsProduct(const QString& id) const
{
    // On the data-set path every record is checked, filtered or not.
    if (m_query)
        return m_query->holdsProduct(id);
    const int col = idColumn();
    if (!m_set || col < 0)
        return false;
    for (int r = 0; r < m_set->recordCount(); ++r)
        if (m_set->rowValue(r, col).toString() == id)
            return true;
    return false;
}

QVariant TProductListModel::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid())
        return {};
    const int src = mapToSource(idx).column();
    // Example: a stored 0 or an empty value shows "Nein" in black on red; 1 shows "Ja" in the
    // default colours.
    if (src >= 0 && src == sichtbarColumn()) {
        const bool active = QSortFilterProxyModel::data(idx, Qt::EditRole).toBool(); // empty counts as unchecked
        if (role == Qt::DisplayRole)
            return active ? QStringLiteral("Ja") : QStringLiteral("Nein");
        if (role == Qt::BackgroundRole && !active)
            return QColor(Qt::red);
        if (role == Qt::ForegroundRole && !active)
            return QColor(Qt::black);
    }
    if (role == Qt::DisplayRole && src >= 0 && src == datumColumn()) {
        const QVariant v = QSortFilterProxyModel::data(idx, Qt::EditRole);
        // Only the first 10 characters are read as an ISO date; text that does not parse is shown
        // unchanged.
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : v;
    }
    return QSortFilterProxyModel::data(idx, role);
}

QVariant TProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers show no text, which leaves the narrow vertical header as a bare row indicator.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant() : QSortFilterProxyModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && sourceModel()) {
        // Maps the section to its source column through row 0; with no rows the section number is
        // used as it is.
        const int src = mapToSource(index(0, section)).isValid() ? mapToSource(index(0, section)).column() : section;
        if (src == sichtbarColumn())
            return QStringLiteral("Aktiv");
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags TProductListModel::flags(const QModelIndex& idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    // Cells are never editable, only selectable and draggable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList TProductListModel::mimeTypes() const
{
    return {QString::fromLatin1(kProductMime)};
}

QMimeData* TProductListModel::mimeData(const QModelIndexList& indexes) const
{
    // A whole-row selection gives one index per column, so ids are de-duplicated and empty ids
    // skipped. Example: two selected rows with four columns give eight indexes and two ids.
    QStringList ids;
    for (const QModelIndex& i : indexes) {
        const QString id = productId(i.row());
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kProductMime), ids.join(QLatin1Char(',')).toLatin1());
    return mime;
}

// Keys for a column are built once for all records in source-row order and reused until the set
// resets or changes.
const std::vector<QCollatorSortKey>& TProductListModel::keys(int column) const
{
    auto it = m_keys.find(column);
    if (it != m_keys.end())
        return it.value();
    std::vector<QCollatorSortKey> list;
    const int n = m_set ? m_set->recordCount() : 0;
    list.reserve(n);
    for (int r = 0; r < n; ++r)
        list.push_back(m_collator.sortKey(m_set->rowValue(r, column).toString()));
    return m_keys.insert(column, std::move(list)).value();
}

bool TProductListModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(Qt::EditRole);
    const QVariant b = right.data(Qt::EditRole);
    // The type comes from the non-null side, so a null cell compared with text still uses the
    // collation keys.
    const int type = a.isNull() ? b.typeId() : a.typeId();
    if (type == QMetaType::QString && m_set) {
        const auto& k = keys(left.column());
        // lessThan receives source indexes, so the rows match the key order; rows outside the keys
        // fall back to the generic comparison.
        if (size_t(left.row()) < k.size() && size_t(right.row()) < k.size())
            return k[size_t(left.row())].compare(k[size_t(right.row())]) < 0;
    }
    // Nulls sort before any value.
    if (a.isNull() != b.isNull())
        return a.isNull();
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

bool TProductListModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // No own filtering with an empty filter, without a data set, or in query mode.
    if (m_filter.isEmpty() || !m_set || m_query)
        return true;
    // A row passes when its article number, name or date text contains the filter, ignoring case;
    // columns that are missing (-1) are skipped.
    for (const int col : {artikelNrColumn(), nameColumn(), datumColumn()}) {
        if (col >= 0 && m_set->rowValue(sourceRow, col).toString().contains(m_filter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// --- grid ----------------------------------------------------------------------------------------

TProductGrid::TProductGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("Grid"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSortingEnabled(true);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(14); // the row indicator
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(true);
    // A clearable indicator lets a further click on the header drop the sort order again.
    horizontalHeader()->setSortIndicatorClearable(true);
}

void TProductGrid::fitColumns()
{
    auto* list = qobject_cast<TProductListModel*>(model());
    if (!list)
        return;
    // Base widths in pixels; only the columns that exist count toward the total.
    const struct
    {
        int column;
        int width;
    } columns[] = {{list->artikelNrColumn(), 70},
                   {list->nameColumn(), 204},
                   {list->datumColumn(), 55},
                   {list->sichtbarColumn(), 55}};
    int total = 0;
    for (const auto& c : columns)
        if (c.column >= 0)
            total += c.width;
    const int available = viewport()->width();
    if (total == 0 || available <= 0)
        return;
    // Widths scale by available / total. Example: with all four columns the total is 384, so a
    // 768-pixel viewport doubles them to 140, 408, 110 and 110; no column goes below 20.
    for (const auto& c : columns)
        if (c.column >= 0)
            setColumnWidth(c.column, qMax(20, c.width * available / total));
}

void TProductGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TProductGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Refits on every resize, so the columns keep filling the viewport.
    fitColumns();
}

void TProductGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a data cell only emits the signal; the base handler is never called, so
    // neither doubleClicked nor the default double-click behaviour fires.
    if (indexAt(event->position().toPoint()).isValid())
        emit cellDoubleClicked();
    // outside a data cell a double click does nothing
}

} // namespace ladora
