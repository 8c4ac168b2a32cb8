/*
 * Lists products for a tree node without loading them whole. readIds runs the statement's
 * from/where part, plus the optional filter and the current order, and keeps only the ids in
 * m_ids. row() then reads the listed columns for a page of kPageRows ids at a time, caching up to
 * 64 pages. open and refresh replace the ids under a model reset, while sort and setFilterText go
 * through requery, which changes the layout and moves persistent indexes to their product's new
 * row. The connection needs prepareConnection first, because the generated SQL names the collation
 * ladora_de and the function ladora_contains.
 */
#include "data/productlistquery.h"

#include "data/dataset.h"
#include "data/listorder.h"
#include "data/productsearch.h"
#include "data/sqlitestatement.h"

#include <algorithm>

namespace ladora {

namespace {

const QStringList& listFields()
{
    static const QStringList fields{
        QStringLiteral("id"),    QStringLiteral("ArtikelNr"),      QStringLiteral("Produktbezeichnung"),
        QStringLiteral("Datum"), QStringLiteral("ausgeschnitten"), QStringLiteral("Sichtbar")};
    return fields;
}

bool isLogical(int column)
{
    // Columns 4 and 5 of listFields (ausgeschnitten, Sichtbar) are read through logicalValue, so
    // these numbers must follow the order of listFields.
    return column == 4 || column == 5;
}

bool isText(const QString& column)
{
    // Only these three columns get the ladora_de collation in sqlOrder; id and the logical columns
    // keep SQLite's own ordering. Names are matched ignoring case.
    return column.compare(QLatin1String("ArtikelNr"), Qt::CaseInsensitive) == 0 ||
           column.compare(QLatin1String("Produktbezeichnung"), Qt::CaseInsensitive) == 0 ||
           column.compare(QLatin1String("Datum"), Qt::CaseInsensitive) == 0;
}

// The order as SQL runs it: texts in the German collation, equal ones by id (as a stable sort of the
// table's own order would leave them).
QString sqlOrder(const QList<ListOrder>& order)
{
    // Without an order there is no order by and no id tie-break either.
    if (order.isEmpty())
        return QString();
    QStringList parts;
    for (const ListOrder& o : order)
        parts.append(o.column + (isText(o.column) ? QStringLiteral(" collate ladora_de") : QString()) +
                     (o.descending ? QStringLiteral(" desc") : QString()));
    // For example {ArtikelNr, descending} gives " order by ArtikelNr collate ladora_de desc, id".
    return QStringLiteral(" order by ") + parts.join(QStringLiteral(", ")) + QStringLiteral(", id");
}

} // namespace

TProductListQuery::TProductListQuery(QObject* parent) : QAbstractTableModel(parent) {}

void TProductListQuery::prepareConnection(const QSqlDatabase& db)
{
    // The results are ignored; on a connection without them, a statement naming ladora_de or
    // ladora_contains fails when readIds prepares it.
    registerListCollation(db);
    registerSearchFunctions(db);
    // also for the clipboard states and a category's products, asked after every command
    for (const char* sql : {"create index if not exists produkt.ladora_produktliste on produkt "
                            "(ausgeschnitten, ArtikelNr, Produktbezeichnung, Datum, Sichtbar)",
                            "create index if not exists produkt.ladora_kopie on produkt (kopie)",
                            "create index if not exists zuordnung.ladora_kategorie on zuordnung (kategorie_id, "
                            "produkt_id)"}) {
        SqliteStatement st(sqliteHandle(db));
        QString error;
        // Each index statement runs only when it prepares; any error is dropped.
        if (st.exec(sql, &error))
            st.run();
    }
}

QString TProductListQuery::columnList()
{
    return QStringLiteral("select ") + listFields().join(QLatin1Char(','));
}

QString TProductListQuery::orderClause(const QList<ListOrder>& order)
{
    // Unlike sqlOrder this adds no collation and no id column, so the text from statement() orders
    // without them.
    QStringList parts;
    for (const ListOrder& o : order)
        parts.append(o.column + (o.descending ? QStringLiteral(" DESC") : QString()));
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

void TProductListQuery::setStatement(const QString& fromWhere, const QVariantList& binds, const QList<ListOrder>& order)
{
    // The old ids and pages go away with close, so the list stays closed until open is called. A
    // column sort is dropped as well, since m_order restarts from the statement's order.
    close();
    m_fromWhere = fromWhere;
    m_binds = binds;
    m_statementOrder = order;
    m_order = order;
}

QString TProductListQuery::statement() const
{
    return columnList() + m_fromWhere + orderClause(m_order);
}

// It always returns false, so callers can return fail(...) directly.
bool TProductListQuery::fail(const QString& message) const
{
    if (m_onError)
        m_onError(message);
    return false;
}

bool TProductListQuery::readIds(std::vector<qint64>* ids)
{
    sqlite3* handle = sqliteHandle(m_db);
    if (!handle)
        return fail(QStringLiteral("Keine Shop-Datenbank geöffnet."));
    // m_fromWhere must already hold a where clause, because the filter is appended with " and".
    // The parameters are numbered with the statement's binds first, then the filter text three
    // times.
    QString sql = QStringLiteral("select id") + m_fromWhere;
    QVariantList binds = m_binds;
    if (!m_filter.isEmpty()) {
        sql += QStringLiteral(" and (ladora_contains(ArtikelNr,?) or ladora_contains(Produktbezeichnung,?) or "
                              "ladora_contains(Datum,?))");
        binds << m_filter << m_filter << m_filter;
    }
    sql += sqlOrder(m_order);
    SqliteStatement st(handle);
    QString error;
    if (!st.exec(sql.toUtf8().constData(), &error))
        return fail(error);
    for (int i = 0; i < binds.size(); ++i)
        st.bindValue(i + 1, binds.at(i));
    ids->clear();
    while (st.next())
        ids->push_back(st.integer64(0));
    // After a failing step ids may hold part of the list; open and refresh read into a local
    // vector and discard it.
    return st.failed() ? fail(error) : true;
}

bool TProductListQuery::open(const QSqlDatabase& db)
{
    close();
    if (!db.isOpen())
        return fail(QStringLiteral("Keine Shop-Datenbank geöffnet."));
    // m_db is set before readIds because readIds reads through it, and it is cleared again on
    // failure so the list stays closed.
    m_db = db;
    std::vector<qint64> ids;
    if (!readIds(&ids)) {
        m_db = QSqlDatabase();
        return false;
    }
    beginResetModel();
    m_ids.swap(ids);
    m_fields = listFields();
    m_pages.clear();
    m_active = true;
    m_current = m_ids.empty() ? -1 : 0;
    endResetModel();
    return true;
}

void TProductListQuery::close()
{
    if (!m_active)
        return;
    beginResetModel();
    m_active = false;
    m_ids.clear();
    m_fields.clear();
    m_pages.clear();
    m_current = -1;
    m_db = QSqlDatabase();
    endResetModel();
}

bool TProductListQuery::refresh()
{
    if (!m_active)
        return false;
    // The current product id and row are kept across the reread. Example: row 7 held a product
    // that is gone and 5 rows remain, so the current row becomes 4.
    const qint64 id = m_current >= 0 ? m_ids[size_t(m_current)] : -1;
    const int position = m_current;
    std::vector<qint64> ids;
    if (!readIds(&ids))
        return false;
    beginResetModel();
    m_ids.swap(ids);
    m_pages.clear();
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found != m_ids.end())
        m_current = int(found - m_ids.begin());
    else
        m_current = m_ids.empty() ? -1 : qBound(0, position, int(m_ids.size()) - 1);
    endResetModel();
    return true;
}

bool TProductListQuery::requery()
{
    if (!m_active)
        return false;
    std::vector<qint64> ids;
    if (!readIds(&ids))
        return false;
    // The row count may change here, yet views get a layout change rather than a reset, so
    // selections and other persistent indexes can follow their products.
    emit layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    QHash<qint64, int> rowOf;
    // The id-to-row map is built only when a persistent index or a current row needs it.
    if (!from.isEmpty() || m_current >= 0) {
        rowOf.reserve(qsizetype(ids.size()));
        // Walking backwards means an id listed twice maps to its lowest row.
        for (size_t i = ids.size(); i-- > 0;) // the first row of an id wins
            rowOf.insert(ids[i], int(i));
    }
    QModelIndexList to;
    to.reserve(from.size());
    // An index whose product is no longer listed becomes invalid.
    for (const QModelIndex& i : from) {
        const auto it = rowOf.constFind(m_ids[size_t(i.row())]);
        to.append(it == rowOf.cend() ? QModelIndex() : createIndex(it.value(), i.column()));
    }
    const qint64 current = m_current >= 0 ? m_ids[size_t(m_current)] : -1;
    m_ids.swap(ids);
    m_pages.clear();
    // The current row follows its product; otherwise it falls to the first row, or -1 when the
    // list is empty.
    m_current = rowOf.value(current, m_ids.empty() ? -1 : 0);
    changePersistentIndexList(from, to);
    emit layoutChanged();
    return true;
}

void TProductListQuery::sort(int column, Qt::SortOrder order)
{
    QList<ListOrder> wanted = m_statementOrder;
    // A column out of range, such as -1, returns to the statement's own order.
    if (column >= 0 && column < m_fields.size())
        wanted = {ListOrder{m_fields.at(column), order == Qt::DescendingOrder}};
    // an order the statement already starts with stands (ties keep its further columns)
    if (wanted == m_order || (wanted.size() == 1 && !m_order.isEmpty() && m_order.first() == wanted.first()))
        return;
    m_order = wanted;
    requery();
}

void TProductListQuery::setFilterText(const QString& text)
{
    if (text == m_filter)
        return;
    // The text is kept even when the list is closed; requery then does nothing and the next open
    // applies the filter.
    m_filter = text;
    requery();
}

bool TProductListQuery::moveTo(int row)
{
    if (!m_active || row < 0 || row >= recordCount())
        return false;
    // Unlike TMemTable, no signal is emitted here.
    m_current = row;
    return true;
}

QVariant TProductListQuery::value(const QString& field) const
{
    // With no current row, row(-1) gives null and the result is an invalid variant.
    return rowValue(m_current, fieldIndex(field));
}

QVariant TProductListQuery::rowValue(int r, int column) const
{
    const QVector<QVariant>* values = row(r);
    if (!values || column < 0 || column >= values->size())
        return {};
    return values->at(column);
}

QString TProductListQuery::productId(int r) const
{
    return r >= 0 && r < recordCount() ? QString::number(m_ids[size_t(r)]) : QString();
}

int TProductListQuery::rowOfId(const QString& id) const
{
    bool ok = false;
    // A text that is not a number gives -1; otherwise the ids are searched linearly.
    const qint64 key = id.toLongLong(&ok);
    if (!ok)
        return -1;
    const auto found = std::find(m_ids.begin(), m_ids.end(), key);
    return found == m_ids.end() ? -1 : int(found - m_ids.begin());
}

bool TProductListQuery::holdsProduct(const QString& id) const
{
    bool ok = false;
    const qint64 key = id.toLongLong(&ok);
    if (!m_active || !ok)
        return false;
    SqliteStatement st(sqliteHandle(m_db));
    QString error;
    // Only the existence of a row is read. The statement's binds come first and the id is the last
    // parameter.
    const QString sql = QStringLiteral("select id") + m_fromWhere + QStringLiteral(" and id=?");
    if (!st.exec(sql.toUtf8().constData(), &error))
        return fail(error);
    for (int i = 0; i < m_binds.size(); ++i)
        st.bindValue(i + 1, m_binds.at(i));
    st.bindInt(int(m_binds.size()) + 1, key);
    const bool found = st.next();
    return st.failed() ? fail(error) : found;
}

int TProductListQuery::fieldIndex(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVector<QVariant>* TProductListQuery::row(int r) const
{
    if (r < 0 || r >= recordCount())
        return nullptr;
    // Example: row 300 lies on page 2 (300 / 128), which holds ids 256 to 383; the row is entry 44
    // of it.
    const int page = r / kPageRows;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // Once 64 pages (8192 rows) are cached, the whole cache is dropped, and any pointer
        // returned earlier by row() is no longer valid.
        if (m_pages.size() >= 64)
            m_pages.clear();
        const size_t first = size_t(page) * kPageRows;
        // The last page may be shorter: with 300 ids, page 2 holds 44.
        const size_t count = std::min(size_t(kPageRows), m_ids.size() - first);
        QStringList marks;
        for (size_t i = 0; i < count; ++i)
            marks.append(QStringLiteral("?"));
        const QString sql =
            columnList() + QStringLiteral(" from produkt where id in (") + marks.join(QLatin1Char(',')) + u')';
        SqliteStatement st(sqliteHandle(m_db));
        QString error;
        if (!st.exec(sql.toUtf8().constData(), &error)) {
            fail(error);
            return nullptr;
        }
        for (size_t i = 0; i < count; ++i)
            st.bindInt(int(i) + 1, m_ids[first + i]);
        QHash<qint64, QVector<QVariant>> byId;
        const int columns = int(m_fields.size());
        while (st.next()) {
            QVector<QVariant> values(columns);
            for (int c = 0; c < columns; ++c)
                values[c] = isLogical(c) ? logicalValue(st.value(c)) : st.value(c);
            byId.insert(st.integer64(0), values);
        }
        if (st.failed()) {
            fail(error);
            return nullptr;
        }
        std::vector<QVector<QVariant>> rows(count);
        for (size_t i = 0; i < count; ++i)
            rows[i] = byId.value(m_ids[first + i]); // a product deleted meanwhile stays an empty row
        it = m_pages.insert(page, std::move(rows));
    }
    // r % kPageRows gives the row's place within its page.
    return &it.value()[size_t(r % kPageRows)];
}

int TProductListQuery::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int TProductListQuery::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant TProductListQuery::data(const QModelIndex& index, int role) const
{
    // Display and edit roles both get the raw value.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rowValue(index.row(), index.column());
}

QVariant TProductListQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < m_fields.size())
        return m_fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace ladora
