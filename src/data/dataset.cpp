/*
 * Wraps a SQL statement as a Qt table model with a current-row cursor and the states Inactive,
 * Browse, Edit and Insert. Callers set the statement, update table and keyed mode first; each
 * setter closes the set, and open then runs the statement. In plain mode every row is cached. In
 * keyed mode only the current row is cached, and each move fetches one row by id order with limit
 * and offset. setValue, edit and append change the cached row and flag columns; post writes the
 * flagged columns to the update table by key, and cancel restores or drops the row. The free
 * functions turn stored values into booleans and into comma-decimal display text.
 */
#include "data/dataset.h"

#include "data/schema.h"
#include "support/errors.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace ladora {

namespace {

// Alias of the rowid column that open appends to select * statements. Because it is appended, it
// is always the last column of m_record.
constexpr const char* kRowIdColumn = "ladora_rowid";

// Only boolean fields are converted, so cached bool values are true, false or null however the
// engine stored them.
QVariant normalized(const QVariant& v, QMetaType::Type type)
{
    return type == QMetaType::Bool ? logicalValue(v) : v;
}

} // namespace

QVariant logicalValue(const QVariant& v)
{
    // Null stays null rather than becoming false.
    if (v.isNull())
        return v;
    if (v.typeId() == QMetaType::QString) {
        // Text is trimmed and lowercased before comparing: "True", " 1 " and "Y" are true, while
        // "yes" and "0" are false. Other types count as true when they convert to a nonzero
        // integer.
        const QString s = v.toString().trimmed().toLower();
        return QVariant(s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("y"));
    }
    return QVariant(v.toLongLong() != 0);
}

QString displayText(const QVariant& value, DisplayFormat format)
{
    // Plain returns the value as text. Every other format renders a number with two decimals and a
    // comma, e.g. 3.5 -> "3,50", and Percent adds " %" to give "3,50 %".
    if (format == DisplayFormat::Plain)
        return value.toString();
    // Null or blank values show nothing rather than "0,00".
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QString();
    bool ok = false;
    double d = value.toDouble(&ok);
    // Text that does not convert as it stands is retried with the comma read as the decimal point,
    // so "2,5" gives "2,50". Anything still unreadable is shown unchanged.
    if (!ok) {
        QString s = value.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        d = s.toDouble(&ok);
        if (!ok)
            return value.toString();
    }
    QString text = QString::number(d, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    if (format == DisplayFormat::Percent)
        text += QStringLiteral(" %");
    return text;
}

QString databaseErrorText(const QSqlError& error)
{
    return databaseErrorText(error.text(), error.nativeErrorCode());
}

TSqlDataSet::TSqlDataSet(const QString& name, QObject* parent) : QAbstractTableModel(parent), m_name(name) {}

void TSqlDataSet::setStatement(const QString& sql, const QVariantList& binds)
{
    // Changing the statement closes the set, so the caller must open it again. setUpdateTable and
    // setKeyedNavigation behave the same way.
    close();
    m_sql = sql;
    m_binds = binds;
}

void TSqlDataSet::setUpdateTable(const QString& table)
{
    close();
    m_table = table;
}

void TSqlDataSet::setKeyedNavigation(bool keyed)
{
    close();
    m_keyed = keyed;
}

int TSqlDataSet::recordCount() const
{
    // In keyed mode the count comes from the last count(*) query, plus one for a row being
    // inserted that the database does not hold yet.
    if (!m_keyed)
        return int(m_rows.size());
    return m_count + (m_state == State::Insert ? 1 : 0);
}

int TSqlDataSet::recNo() const
{
    // Keyed mode reports the row's place in id order, not its index in the one-row cache. A row
    // being inserted is placed after all stored rows.
    if (!m_keyed || m_current < 0)
        return m_current;
    return m_state == State::Insert ? m_count : m_position;
}

bool TSqlDataSet::fail(const QString& message)
{
    // Records the message and passes it to the error callback, if one is set. The result is always
    // false, so callers can write return fail(...).
    m_lastError = message;
    if (m_onError)
        m_onError(message);
    return false;
}

bool TSqlDataSet::exec(QSqlQuery& q, const QString& sql, const QVariantList& binds)
{
    // Values are bound by position in list order. Errors from prepare and from exec both go
    // through fail.
    if (!q.prepare(sql))
        return fail(databaseErrorText(q.lastError().text(), q.lastError().nativeErrorCode()));
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return fail(databaseErrorText(q.lastError().text(), q.lastError().nativeErrorCode()));
    return true;
}

bool TSqlDataSet::open(const QSqlDatabase& db)
{
    close();
    if (!db.isOpen())
        return fail(QStringLiteral("Keine Shop-Datenbank geöffnet."));
    // With an update table that has no auto-increment id column, or no known definition, a select
    // * statement gets rowid as an extra last column, so post and deleteRecord can address rows.
    // "select * from pool" becomes "select *, rowid as ladora_rowid from pool".
    QString sql = m_sql;
    m_hiddenRowId = false;
    if (!m_table.isEmpty()) {
        const TableDef* def = shopTableDef(m_table);
        const bool hasId = def && def->column(QStringLiteral("id")) &&
                           def->column(QStringLiteral("id"))->kind == ColumnKind::AutoIncrement;
        static const QRegularExpression selectAll(QStringLiteral("^\\s*select\\s+\\*\\s+from\\s"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (!hasId && selectAll.match(sql).hasMatch()) {
            const int star = int(sql.indexOf(QLatin1Char('*')));
            sql.insert(star + 1, QStringLiteral(", rowid as ") + QLatin1String(kRowIdColumn));
            m_hiddenRowId = true;
        }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!exec(q, sql, m_binds))
        return false;
    if (m_keyed) {
        // the statement gives the fields and their kinds; rows are read one at a time
        beginResetModel();
        m_db = db;
        m_record = q.record();
        // Only the record of fields is taken from this query; its rows are not read.
        q.finish();
        m_rows.clear();
        m_current = -1;
        m_position = -1;
        m_state = State::Browse;
        endResetModel();
        // A negative count means the count query failed and the set is closed again. An empty
        // result opens with no current row; otherwise the first row in id order is fetched as
        // position 0.
        m_count = countKeyed(QString(), {});
        bool found = false;
        if (m_count < 0 || (m_count > 0 && !fetchKeyed(QString(), {}, false, 0, 0, &found))) {
            close();
            return false;
        }
        emit afterOpen();
        emit afterScroll();
        return true;
    }
    beginResetModel();
    m_db = db;
    m_record = q.record();
    m_rows.clear();
    const int n = m_record.count();
    // Plain mode reads all rows at once, normalizing bool columns, and puts the cursor on the
    // first row, or -1 when there are none.
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = normalized(q.value(i), QMetaType::Type(m_record.field(i).metaType().id()));
        m_rows.append(row);
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_state = State::Browse;
    endResetModel();
    emit afterOpen();
    emit afterScroll();
    return true;
}

void TSqlDataSet::close()
{
    // An inactive set returns without resetting or signalling, so repeated closes emit afterClose
    // only once.
    if (m_state == State::Inactive)
        return;
    beginResetModel();
    m_rows.clear();
    m_record = QSqlRecord();
    m_current = -1;
    m_count = 0;
    m_position = -1;
    m_state = State::Inactive;
    m_db = QSqlDatabase();
    endResetModel();
    emit afterClose();
}

bool TSqlDataSet::refresh()
{
    if (!isActive())
        return false;
    // Key and position are taken before re-reading, so the cursor can return to the same record
    // or, failing that, to the same place.
    const QVariant key = m_current >= 0 ? keyValue(m_current) : QVariant();
    const int position = recNo();
    const QSqlDatabase db = m_db;
    if (m_keyed) {
        // In keyed mode unposted changes are discarded, not posted, before the count is re-read.
        if (isModified())
            cancel();
        m_count = countKeyed(QString(), {});
        if (m_count < 0)
            return false;
        // locate by id puts the cursor back on the same record. If the record is gone, the old
        // position is clamped: position 7 with 5 rows left moves to 4.
        if (!key.isNull() && locate(QStringLiteral("id"), key))
            return true;
        if (m_count == 0) {
            beginResetModel();
            m_rows.clear();
            m_current = -1;
            m_position = -1;
            endResetModel();
            emit afterScroll();
            return true;
        }
        return moveKeyed(qBound(0, position, m_count - 1));
    }
    // Plain refresh reopens the whole statement through open, which also drops any edit in
    // progress.
    if (!open(db))
        return false;
    if (!key.isNull()) {
        for (int r = 0; r < m_rows.size(); ++r)
            if (keyValue(r) == key) {
                moveTo(r);
                return true;
            }
    }
    if (position >= 0 && !m_rows.isEmpty())
        moveTo(qMin(position, recordCount() - 1));
    return true;
}

bool TSqlDataSet::moveTo(int row)
{
    // Target rows are clamped into range, e.g. -3 goes to 0. A pending edit or insert is posted
    // first, and a failed post leaves the cursor where it was.
    if (m_keyed) {
        if (!isActive() || recordCount() == 0)
            return false;
        row = qBound(0, row, recordCount() - 1);
        if (row == recNo() && !isModified())
            return true;
        if (isModified() && !post())
            return false;
        if (m_count == 0)
            return false;
        return moveKeyed(qBound(0, row, m_count - 1));
    }
    if (!isActive() || m_rows.isEmpty())
        return false;
    row = qBound(0, row, recordCount() - 1);
    // Moving to the current row with no changes returns true and emits no afterScroll.
    if (row == m_current && !isModified())
        return true;
    if (isModified() && !post())
        return false;
    m_current = qBound(0, row, recordCount() - 1);
    emit afterScroll();
    return true;
}

bool TSqlDataSet::locate(const QString& field, const QVariant& value)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    // A keyed search by any field other than id scans the statement in id order and takes the
    // first case-insensitive text match. The key found is turned into a position by counting
    // smaller ids: with ids 3, 8 and 12, id 12 is at position 2.
    if (m_keyed) {
        if (isModified() && !post())
            return false;
        QVariant key = value;
        if (field.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0) {
            // the first row in key order whose field reads the same
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            if (!exec(q, QStringLiteral("select id, %1 from (%2) order by id").arg(sqlIdentifier(field), m_sql),
                      m_binds))
                return false;
            key = QVariant();
            while (key.isNull() && q.next())
                if (q.value(1).toString().compare(value.toString(), Qt::CaseInsensitive) == 0)
                    key = q.value(0);
            if (key.isNull())
                return false;
        }
        const int position = countKeyed(QStringLiteral("where id < ?"), {key});
        bool found = false;
        if (position < 0 || !fetchKeyed(QStringLiteral("where id = ?"), {key}, false, 0, position, &found) || !found)
            return false;
        emit afterScroll();
        return true;
    }
    // Plain search compares text without regard to case, so the number 5 matches "5", and moves to
    // the first matching row.
    const QString wanted = value.toString();
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).at(col).toString().compare(wanted, Qt::CaseInsensitive) == 0)
            return moveTo(r);
    return false;
}

int TSqlDataSet::fieldCount() const
{
    // The hidden rowid column is not counted, so views and field lookups never see it, while
    // m_record.count() still includes it.
    return m_record.count() - (m_hiddenRowId ? 1 : 0);
}

QStringList TSqlDataSet::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < fieldCount(); ++i)
        names.append(m_record.fieldName(i));
    return names;
}

int TSqlDataSet::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (m_record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QMetaType::Type TSqlDataSet::fieldType(int column) const
{
    if (column < 0 || column >= m_record.count())
        return QMetaType::UnknownType;
    return QMetaType::Type(m_record.field(column).metaType().id());
}

QVariant TSqlDataSet::rowValue(int row, int column) const
{
    // A row or column out of range gives a null QVariant.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant TSqlDataSet::value(int column) const
{
    return rowValue(m_current, column);
}

QVariant TSqlDataSet::value(const QString& field) const
{
    return value(fieldIndex(field));
}

bool TSqlDataSet::setValue(int column, const QVariant& v)
{
    if (!isActive() || column < 0 || column >= fieldCount())
        return false;
    // A browsing record enters edit state first. The column is flagged in m_modified, so post
    // writes only the changed columns.
    if (m_state == State::Browse && !edit())
        return false;
    m_rows[m_current][column] = normalized(v, fieldType(column));
    m_modified[column] = true;
    emit dataChanged(index(m_current, column), index(m_current, column));
    emit valueChanged(column);
    return true;
}

bool TSqlDataSet::setValue(const QString& field, const QVariant& v)
{
    return setValue(fieldIndex(field), v);
}

bool TSqlDataSet::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    // Fails when the set is not browsing or has no current row.
    if (m_state != State::Browse || m_current < 0)
        return false;
    // The backup lets cancel restore the row. m_modified spans all record columns, including a
    // hidden rowid.
    m_backup = m_rows.at(m_current);
    m_modified = QVector<bool>(m_record.count(), false);
    m_state = State::Edit;
    return true;
}

bool TSqlDataSet::append()
{
    if (!isActive())
        return false;
    if (isModified() && !post())
        return false;
    // The blank row goes at the end of the cache (after the single cached row in keyed mode) and
    // becomes current in Insert state. A pending change is posted before that.
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(QVector<QVariant>(m_record.count()));
    endInsertRows();
    m_current = row;
    m_modified = QVector<bool>(m_record.count(), false);
    m_state = State::Insert;
    emit afterScroll();
    emit afterInsert();
    return true;
}

QString TSqlDataSet::keyColumn() const
{
    // Rows are addressed by rowid when open added it, and otherwise by a column named id.
    return m_hiddenRowId ? QStringLiteral("rowid") : QStringLiteral("id");
}

QVariant TSqlDataSet::keyValue(int row) const
{
    // The hidden rowid is always the last record column.
    if (m_hiddenRowId)
        return rowValue(row, m_record.count() - 1);
    const int id = fieldIndex(QStringLiteral("id"));
    return id >= 0 ? rowValue(row, id) : QVariant();
}

bool TSqlDataSet::reloadRow(int row, const QVariant& key)
{
    // Re-reads the just-posted row from the update table by key, so values set by the engine are
    // shown. Columns are matched by name, so fields the table lacks keep their cached value.
    QSqlQuery q(m_db);
    const QString sql =
        QStringLiteral("select *%1 from %2 where %3 = ?")
            .arg(m_hiddenRowId ? QStringLiteral(", rowid as ") + QLatin1String(kRowIdColumn) : QString(),
                 sqlIdentifier(m_table), keyColumn());
    if (!exec(q, sql, {key}))
        return false;
    if (!q.next())
        return true; // the row no longer matches; keep what was posted
    const QSqlRecord rec = q.record();
    for (int c = 0; c < m_record.count(); ++c) {
        const int src = rec.indexOf(m_record.fieldName(c));
        if (src >= 0)
            m_rows[row][c] = normalized(q.value(src), fieldType(c));
    }
    emit dataChanged(index(row, 0), index(row, qMax(0, fieldCount() - 1)));
    return true;
}

bool TSqlDataSet::post()
{
    // Browse has nothing to post and counts as success.
    if (m_state == State::Browse)
        return true;
    if (!isModified())
        return false;
    if (m_table.isEmpty())
        return fail(QStringLiteral("Die Datenmenge '%1' kann nicht geändert werden.").arg(m_name));
    // m_beforePost can veto the post. Its message goes to m_lastError without calling the error
    // callback.
    if (m_beforePost) {
        QString message;
        if (!m_beforePost(*this, &message)) {
            m_lastError = message; // a refusal, not an engine error
            return false;
        }
    }
    QStringList columns;
    QVariantList values;
    const TableDef* def = shopTableDef(m_table);
    // Only columns flagged by setValue are written. When the table definition is unknown, every
    // flagged column is written.
    for (int c = 0; c < fieldCount(); ++c) {
        // only columns of the update table are written
        if (!m_modified.value(c) || (def && !def->column(m_record.fieldName(c))))
            continue;
        columns.append(sqlIdentifier(m_record.fieldName(c)));
        values.append(m_rows.at(m_current).at(c));
    }
    QSqlQuery q(m_db);
    if (m_state == State::Insert) {
        QString sql;
        // An insert with no written column falls back to the table's default values.
        if (columns.isEmpty()) {
            sql = QStringLiteral("insert into %1 default values").arg(sqlIdentifier(m_table));
        } else {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks.append(QStringLiteral("?"));
            sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(sqlIdentifier(m_table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        if (!exec(q, sql, values))
            return false;
        m_lastInsertId = q.lastInsertId();
        // The key for reloading is the engine's last insert id, unless the caller set a non-null
        // id column itself. For example, an id of 40 typed into the row is used instead of the
        // generated one.
        QVariant key = m_lastInsertId;
        const int id = fieldIndex(QStringLiteral("id"));
        if (!m_hiddenRowId && id >= 0 && m_modified.value(id) && !m_rows.at(m_current).at(id).isNull())
            key = m_rows.at(m_current).at(id);
        if (m_hiddenRowId)
            m_rows[m_current][m_record.count() - 1] = m_lastInsertId;
        else if (id >= 0)
            m_rows[m_current][id] = key;
        m_state = State::Browse;
        reloadRow(m_current, key);
        // Keyed mode then narrows the cache to the posted row, raises the count and works out the
        // row's place by counting smaller ids.
        if (m_keyed) {
            ++m_count;
            const int position = countKeyed(QStringLiteral("where id < ?"), {key});
            beginResetModel();
            m_rows = {m_rows.at(m_current)};
            m_current = 0;
            m_position = qMax(0, position);
            endResetModel();
        }
    } else {
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString& c : columns)
                sets.append(c + QStringLiteral("=?"));
            values.append(keyValue(m_current));
            const QString sql = QStringLiteral("update %1 set %2 where %3 = ?")
                                    .arg(sqlIdentifier(m_table), sets.join(QLatin1Char(',')), keyColumn());
            if (!exec(q, sql, values))
                return false;
        }
        // When every changed column lies outside the table definition, no statement runs and the
        // post still succeeds.
        m_state = State::Browse;
    }
    m_backup.clear();
    emit afterPost();
    return true;
}

void TSqlDataSet::cancel()
{
    // Cancelling an insert removes the blank row and moves to the nearest remaining row: dropping
    // row 5 of 6 leaves the cursor on row 4. Cancelling an edit restores the backup. In Browse or
    // Inactive state nothing happens.
    if (m_state == State::Insert) {
        beginRemoveRows(QModelIndex(), m_current, m_current);
        m_rows.removeAt(m_current);
        endRemoveRows();
        m_state = State::Browse;
        m_current = m_rows.isEmpty() ? -1 : qMin(m_current, int(m_rows.size()) - 1);
        emit afterCancel();
        emit afterScroll();
    } else if (m_state == State::Edit) {
        m_rows[m_current] = m_backup;
        m_state = State::Browse;
        emit dataChanged(index(m_current, 0), index(m_current, qMax(0, fieldCount() - 1)));
        emit afterCancel();
    }
}

bool TSqlDataSet::deleteRecord()
{
    if (!isActive() || m_current < 0)
        return false;
    // Deleting an unposted insert only cancels it, and no statement runs.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_table.isEmpty())
        return fail(QStringLiteral("Die Datenmenge '%1' kann nicht geändert werden.").arg(m_name));
    // A pending edit is discarded before the row is deleted by key.
    if (m_state == State::Edit)
        cancel();
    QSqlQuery q(m_db);
    if (!exec(q, QStringLiteral("delete from %1 where %2 = ?").arg(sqlIdentifier(m_table), keyColumn()),
              {keyValue(m_current)}))
        return false;
    if (m_keyed) {
        // Keyed mode fetches whichever row now holds the deleted one's place, or the new last row.
        // Deleting position 4 of 5 moves to position 3.
        const int position = m_position;
        m_count = qMax(0, m_count - 1);
        beginResetModel();
        m_rows.clear();
        m_current = -1;
        m_position = -1;
        endResetModel();
        emit afterDelete();
        if (m_count > 0)
            return moveKeyed(qMin(position, m_count - 1));
        emit afterScroll();
        return true;
    }
    beginRemoveRows(QModelIndex(), m_current, m_current);
    m_rows.removeAt(m_current);
    endRemoveRows();
    m_current = m_rows.isEmpty() ? -1 : qMin(m_current, recordCount() - 1);
    emit afterDelete();
    emit afterScroll();
    return true;
}

int TSqlDataSet::countKeyed(const QString& condition, const QVariantList& binds)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The statement becomes a subquery so the condition applies to its result. Its own binds come
    // first, then the condition's. -1 marks failure, so callers can tell it apart from an empty
    // set.
    if (!exec(q, QStringLiteral("select count(*) from (%1) %2").arg(m_sql, condition), m_binds + binds) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool TSqlDataSet::fetchKeyed(const QString& condition, const QVariantList& binds, bool descending, int offset,
                             int position, bool* found)
{
    *found = false;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Fetches one row: the offset-th in id order (reverse order when descending) among rows
    // meeting the condition, so offset 7 gives the eighth. position is only recorded as
    // m_position; the query does not use it.
    const QString sql = QStringLiteral("select * from (%1) %2 order by id%3 limit 1 offset %4")
                            .arg(m_sql, condition, descending ? QStringLiteral(" desc") : QString())
                            .arg(qMax(0, offset));
    if (!exec(q, sql, m_binds + binds))
        return false;
    // No row is not an error: found stays false and the cache is left as it was.
    if (!q.next())
        return true;
    QVector<QVariant> row(m_record.count());
    for (int c = 0; c < row.size(); ++c)
        row[c] = normalized(q.value(c), fieldType(c));
    beginResetModel();
    m_rows = {row};
    m_current = 0;
    m_position = position;
    endResetModel();
    *found = true;
    return true;
}

// Next and prior go by key from the current row; other rows by their place in key order.
bool TSqlDataSet::moveKeyed(int row)
{
    bool found = false;
    const QVariant key = m_current >= 0 ? keyValue(m_current) : QVariant();
    bool ok = false;
    // First and last rows use a plain ascending or descending fetch. The neighbours of the current
    // row use a key comparison instead of an offset, and any other row is fetched with offset
    // equal to row. At position 5 with key 20, moving to 6 fetches the first row with id > 20.
    if (row == 0)
        ok = fetchKeyed(QString(), {}, false, 0, 0, &found);
    else if (row == m_count - 1)
        ok = fetchKeyed(QString(), {}, true, 0, row, &found);
    else if (!key.isNull() && row == m_position + 1)
        ok = fetchKeyed(QStringLiteral("where id > ?"), {key}, false, 0, row, &found);
    else if (!key.isNull() && row == m_position - 1)
        ok = fetchKeyed(QStringLiteral("where id < ?"), {key}, true, 0, row, &found);
    else
        ok = fetchKeyed(QString(), {}, false, row, row, &found);
    // On failure, or when no row turns up, the call returns false without emitting afterScroll.
    if (!ok || !found)
        return false;
    emit afterScroll();
    return true;
}

void TSqlDataSet::setDisplayFormat(const QString& field, DisplayFormat format)
{
    // The format is stored by column index, so it takes effect only after open, once the field
    // exists. An unknown field is ignored.
    const int col = fieldIndex(field);
    if (col >= 0)
        m_formats.insert(col, format);
}

int TSqlDataSet::rowCount(const QModelIndex& parent) const
{
    // Views see only the cached rows. In keyed mode that is the single current row (two while
    // inserting), not recordCount().
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TSqlDataSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QVariant TSqlDataSet::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid())
        return {};
    const QVariant v = rowValue(idx.row(), idx.column());
    if (role == Qt::EditRole)
        return v;
    if (role == Qt::DisplayRole) {
        const auto format = m_formats.value(idx.column(), DisplayFormat::Plain);
        // EditRole gives the raw value. Double columns with no format set are displayed like
        // prices with two decimals.
        if (format == DisplayFormat::Plain && fieldType(idx.column()) == QMetaType::Double)
            return displayText(v, DisplayFormat::Price);
        return format == DisplayFormat::Plain ? v : QVariant(displayText(v, format));
    }
    return {};
}

QVariant TSqlDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < fieldCount())
        return m_record.fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TSqlDataSet::flags(const QModelIndex& idx) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(idx);
    // Cells are editable only when an update table is set.
    if (!m_table.isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TSqlDataSet::setData(const QModelIndex& idx, const QVariant& v, int role)
{
    if (!idx.isValid() || role != Qt::EditRole || m_table.isEmpty())
        return false;
    // In plain mode, editing another row first moves the cursor there. In keyed mode only the
    // cached current row can be edited.
    if (idx.row() != m_current && (m_keyed || !moveTo(idx.row())))
        return false;
    return setValue(idx.column(), v);
}

} // namespace ladora
