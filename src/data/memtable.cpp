/*
 * Keeps a table in memory as rows of QVariant, with column names and types copied from a
 * TSqlDataSet by loadFrom or given by openEmpty. It serves both a record interface (value,
 * setValue, appendRow, removeRowAt, moveTo) and Qt's table model for views. Loads and close wrap
 * their state changes in a model reset, and row inserts and removals send the matching begin/end
 * notifications. Every cell edit, whether from a view or from code, goes through setValue, so
 * views get dataChanged and the owner gets changed(). m_current is the current row, -1 when there
 * is none; appendRow, removeRowAt and moveTo move it.
 */
#include "data/memtable.h"

namespace ladora {

TMemTable::TMemTable(const QString& name, QObject* parent) : QAbstractTableModel(parent), m_name(name) {}

void TMemTable::close()
{
    // Display formats are cleared too, so setDisplayFormat must be called again after the table is
    // opened again.
    beginResetModel();
    m_active = false;
    m_fields.clear();
    m_types.clear();
    m_rows.clear();
    m_current = -1;
    m_formats.clear();
    endResetModel();
}

void TMemTable::loadFrom(const TSqlDataSet& source)
{
    beginResetModel();
    // m_formats is kept here and is keyed by column number, so after loading a dataset with other
    // columns an old format applies to whatever column now has that index.
    m_fields = source.fieldNames();
    m_types.clear();
    for (int c = 0; c < m_fields.size(); ++c)
        m_types.append(source.fieldType(c));
    m_rows.clear();
    // Every value is copied up front through rowValue, so later edits to either the dataset or
    // this table are not seen by the other.
    for (int r = 0; r < source.recordCount(); ++r) {
        QVector<QVariant> row(m_fields.size());
        for (int c = 0; c < m_fields.size(); ++c)
            row[c] = source.rowValue(r, c);
        m_rows.append(row);
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_active = true;
    endResetModel();
}

void TMemTable::openEmpty(const QStringList& fields)
{
    beginResetModel();
    m_fields = fields;
    // With UnknownType, data() never switches these columns to Price formatting by itself.
    m_types = QList<QMetaType::Type>(fields.size(), QMetaType::UnknownType);
    m_rows.clear();
    m_current = -1;
    m_active = true;
    endResetModel();
}

int TMemTable::fieldIndex(const QString& field) const
{
    // The search is linear and ignores case; with duplicate names the first column wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TMemTable::moveTo(int row)
{
    if (row < 0 || row >= recordCount())
        return false;
    // afterScroll fires only on a real move; moving to the current row returns true without a
    // signal.
    if (row != m_current) {
        m_current = row;
        emit afterScroll();
    }
    return true;
}

QVariant TMemTable::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).at(column);
}

bool TMemTable::setValue(int row, int column, const QVariant& v)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return false;
    // No type check is made, so any variant is stored as given; one dataChanged for the single
    // cell comes before changed().
    m_rows[row][column] = v;
    emit dataChanged(index(row, column), index(row, column));
    emit changed();
    return true;
}

int TMemTable::appendRow(const QVector<QVariant>& values)
{
    if (!m_active)
        return -1;
    // Extra values are dropped and missing ones stay null, e.g. 3 columns and {1} give {1, null,
    // null}.
    QVector<QVariant> row(m_fields.size());
    for (int c = 0; c < row.size() && c < values.size(); ++c)
        row[c] = values.at(c);
    const int r = recordCount();
    beginInsertRows(QModelIndex(), r, r);
    m_rows.append(row);
    endInsertRows();
    // The current row is set before the signals, so handlers of afterInsert and afterScroll
    // already see the new row as recNo().
    m_current = r;
    emit afterInsert(r);
    emit afterScroll();
    emit changed();
    return r;
}

bool TMemTable::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // Only a current row that now lies past the end is pulled back, e.g. 3 rows, current 2, remove
    // 2 gives current 1; an empty table gives -1; removing an earlier row leaves m_current
    // pointing at the row that followed.
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    emit afterScroll();
    emit changed();
    return true;
}

QList<int> TMemTable::rowsWhere(const QString& field, const QVariant& v) const
{
    QList<int> result;
    const int col = fieldIndex(field);
    if (col < 0)
        return result;
    // Null cells never match, but a null value turns into an empty text and then matches cells
    // that hold an empty string.
    const QString wanted = v.toString();
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_rows.at(r).at(col).isNull() && m_rows.at(r).at(col).toString() == wanted)
            result.append(r);
    return result;
}

void TMemTable::setDisplayFormat(const QString& field, DisplayFormat format)
{
    const int col = fieldIndex(field);
    if (col >= 0)
        m_formats.insert(col, format);
}

int TMemTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int TMemTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QVariant TMemTable::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid())
        return {};
    const QVariant v = value(idx.row(), idx.column());
    // Edit role gets the raw value; every role other than edit and display gets an empty variant.
    if (role == Qt::EditRole)
        return v;
    if (role != Qt::DisplayRole)
        return {};
    DisplayFormat format = m_formats.value(idx.column(), DisplayFormat::Plain);
    // An explicit Plain entry reads the same as no entry, so a Double column shows as Price either
    // way.
    if (format == DisplayFormat::Plain && m_types.value(idx.column()) == QMetaType::Double)
        format = DisplayFormat::Price;
    return format == DisplayFormat::Plain ? v : QVariant(displayText(v, format));
}

QVariant TMemTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < m_fields.size())
        return m_fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TMemTable::flags(const QModelIndex& idx) const
{
    // Every cell is offered as editable; setData accepts only the edit role.
    return QAbstractTableModel::flags(idx) | Qt::ItemIsEditable;
}

bool TMemTable::setData(const QModelIndex& idx, const QVariant& v, int role)
{
    if (!idx.isValid() || role != Qt::EditRole)
        return false;
    return setValue(idx.row(), idx.column(), v);
}

} // namespace ladora
