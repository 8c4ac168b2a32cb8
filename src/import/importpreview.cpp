/*
 * Serves the import's preview grid to Qt views. Rows and cells come from a CsvTable, column titles
 * and how values show come from the ImportFieldList, and edited cells come from a hash keyed by
 * editKey. Cell text is read on demand through rowValues, which splits one row and keeps its
 * values until another row is asked for. setTable drops all edits and the cached row, while
 * setFields resets the model only when the number of fields changes. PreviewCellText adapts one
 * cell for the field text editor, reading through cellText and writing through setCellText.
 */
#include "import/importpreview.h"

#include "import/productimport.h"

namespace ladora {

ImportPreviewModel::ImportPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

void ImportPreviewModel::setTable(CsvTable table)
{
    beginResetModel();
    m_table = std::move(table);
    // Edits are keyed by row and column of the old table and would land on the wrong cells of the
    // new one; the cached row is dropped for the same reason.
    m_edits.clear();
    m_cachedRow = -1;
    endResetModel();
}

void ImportPreviewModel::setFields(const ImportFieldList& fields)
{
    // A changed field count can change columnCount, which a view only takes through a reset; with
    // the same count only titles and the way values show can differ, so a header and data refresh
    // is enough.
    const bool sameCount = fields.fields.size() == m_fields.fields.size();
    if (!sameCount)
        beginResetModel();
    m_fields = fields;
    if (!sameCount) {
        endResetModel();
        return;
    }
    if (columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        emit dataChanged(index(0, 0), index(qMax(0, rowCount() - 1), columnCount() - 1));
    }
}

const std::vector<CsvValue>& ImportPreviewModel::rowValues(int row) const
{
    // The row is split only when it changes, and the members are mutable so a const read can
    // cache; a view reading all 20 cells of row 5 one after the other splits that row once.
    if (row != m_cachedRow) {
        m_table.split(row, &m_cachedValues);
        m_cachedRow = row;
    }
    return m_cachedValues;
}

QString ImportPreviewModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    if (!m_edits.isEmpty()) {
        const auto it = m_edits.constFind(editKey(row, column));
        if (it != m_edits.constEnd())
            return *it;
    }
    const std::vector<CsvValue>& values = rowValues(row);
    // A row with fewer values than columns gives empty text for the rest, e.g. column 7 of a row
    // with 5 values.
    return size_t(column) < values.size() ? m_table.text(values[size_t(column)]) : QString();
}

void ImportPreviewModel::setCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    m_edits.insert(editKey(row, column), text);
    emit dataChanged(index(row, column), index(row, column));
}

bool ImportPreviewModel::columnShown(int column) const
{
    return column < m_fields.fields.size() && ImportFieldList::hasPreviewColumn(m_fields.fields[column].name);
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qMin(m_table.columnCount(), int(m_fields.fields.size()));
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    QString text = cellText(index.row(), index.column());
    const ImportField& field = m_fields.fields[index.column()];
    const ImportTarget* target = importTarget(field.name);
    // Numbers are checked with the import's own parsers: a quantity must read as a whole number,
    // other numeric kinds as a number; value_or(-1) turns an unreadable value into -1 so it fails
    // the same test as a negative one, and a valid number is returned untruncated.
    if (target && isNumericField(target->kind)) {
        // not a number, or a negative one, shows empty (the import takes it as 0)
        const QByteArray utf8 = text.toUtf8();
        const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
        const bool valid = target->kind == ImportFieldKind::Quantity ? parseImportInteger(bytes).value_or(-1) >= 0
                                                                     : parseImportNumber(bytes).value_or(-1) >= 0;
        return valid ? text : QString();
    }
    // Only the display role is cut, so an editor reading EditRole gets the whole text; a
    // 300-character ordinary field shows 255 characters, a description up to 1000.
    const int limit = ImportFieldList::isLongText(field.name) ? kCellLength : kShortLength;
    if (role == Qt::DisplayRole && text.size() > limit)
        text.truncate(limit);
    return text;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section < rowCount() ? QVariant(m_table.lineOf(section)) : QVariant();
    if (section < 0 || section >= columnCount())
        return {};
    const ImportField& f = m_fields.fields[section];
    return f.selected ? f.label : QStringLiteral("?");
}

PreviewCellText::PreviewCellText(ImportPreviewModel* model, int row, int column)
    : m_model(model), m_row(row), m_column(column)
{
}

bool PreviewCellText::hasField() const
{
    return m_model && m_row >= 0 && m_row < m_model->rowCount() && m_column >= 0 && m_column < m_model->columnCount();
}

FieldTextKind PreviewCellText::kind() const
{
    const QString name = m_model->fields().fields[m_column].name;
    if (ImportFieldList::isLongText(name))
        return {FieldTextType::Memo, 0};
    const ImportTarget* target = importTarget(name);
    const int length = target ? importColumnLength(*target) : 0;
    // A known field with a column limit offers that limit; a field without a limit (0) or one the
    // import does not know falls back to 255.
    return {FieldTextType::FixedText, length > 0 ? length : ImportPreviewModel::kShortLength};
}

QString PreviewCellText::text() const
{
    return m_model->cellText(m_row, m_column);
}

bool PreviewCellText::store(const QVariant& value, QString* /*error*/)
{
    m_model->setCellText(m_row, m_column, value.toString());
    return true;
}

} // namespace ladora
