/*
 * Keeps an in-memory list of pool picture names for a table view, each paired with the file it
 * resolves to in the pool folder, or with an empty file when none is found. load() fills the list
 * from the data module's pool query, add() copies a picture into the folder and lists it, remove()
 * drops only the row, and save() writes the surviving names back. makeRow() is the one place a
 * name is matched to a file, so every path that creates or refreshes a row checks the folder
 * again.
 */
#include "design/picturepool.h"

#include "data/datamodule.h"
#include "support/fileio.h"
#include "support/messages.h"
#include "support/tools.h"

#include <QBrush>
#include <QDir>
#include <QFileInfo>

namespace ladora {

TPicturePool::TPicturePool(const QString& poolDir, QObject* parent) : QAbstractTableModel(parent), m_poolDir(poolDir) {}

TPicturePool::Row TPicturePool::makeRow(const QString& name) const
{
    // a pool name is one file of the pool folder, never a path
    const QString file = isPlainName(name) ? resolveCaseInsensitive(m_poolDir, name) : QString();
    // A resolved path that is not a regular file also counts as missing.
    return {name, QFileInfo(file).isFile() ? file : QString()};
}

bool TPicturePool::load(TDM& dm)
{
    // The reset brackets the whole reload, so attached views never see a half-filled list. When
    // the query fails, the list stays empty.
    beginResetModel();
    m_rows.clear();
    bool ok = dm.openPoolQuery(true);
    if (ok) {
        TSqlDataSet* set = dm.PoolQuery;
        const int column = set->fieldIndex(QStringLiteral("Name"));
        for (int r = 0; r < set->recordCount(); ++r)
            m_rows.append(makeRow(set->rowValue(r, column).toString()));
    }
    // The query is closed again on both success and failure.
    dm.openPoolQuery(false);
    endResetModel();
    return ok;
}

QString TPicturePool::name(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : QString();
}

QString TPicturePool::file(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).file : QString();
}

bool TPicturePool::isMissing(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).file.isEmpty();
}

int TPicturePool::indexOf(const QString& name) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).name.compare(name, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

int TPicturePool::add(const QString& pictureFile, QString* error)
{
    const QFileInfo source(pictureFile);
    if (!source.isFile()) {
        *error = QStringLiteral("Datei %1 nicht gefunden.").arg(QDir::toNativeSeparators(pictureFile));
        return -1;
    }
    // If the folder already holds the name in another case, that file becomes the target and its
    // spelling becomes the row name. For example, adding C:/x/LOGO.png when logo.png exists
    // targets logo.png and lists "logo.png".
    const QString existing = resolveCaseInsensitive(m_poolDir, source.fileName());
    const QString target = existing.isEmpty() ? QDir(m_poolDir).filePath(source.fileName()) : existing;
    const QString name = QFileInfo(target).fileName();
    // The paths are compared without regard to case. Picking a file that already lies in the pool
    // therefore skips both the copy and the overwrite question.
    const bool isTarget = QDir::cleanPath(source.absoluteFilePath()).toLower() ==
                          QDir::cleanPath(QFileInfo(target).absoluteFilePath()).toLower();
    if (!isTarget) {
        bool copy = true;
        if (QFileInfo::exists(target)) {
            const QString question = QStringLiteral("Abbildung vorhanden\r\rAbbildung '%1' existiert bereits im "
                                                    "Grafikpool!\r\rWollen Sie diese überschreiben?")
                                         .arg(name);
            // Answering No skips the copy but still lists or refreshes the row below.
            copy = Messages::show({MsgType::Confirmation, MsgButtons::YesNo, MsgAnswer::Yes,
                                   QStringLiteral("Bestätigung"), question, 0, false}) == MsgAnswer::Yes;
        }
        // A failed folder creation or copy returns before the list is touched.
        if (copy && (!forceDirectories(m_poolDir) || !copyFile(source.absoluteFilePath(), target, true, error)))
            return -1;
    }
    int row = indexOf(name);
    if (row < 0) {
        row = int(m_rows.size());
        beginInsertRows(QModelIndex(), row, row);
        m_rows.append(makeRow(name));
        endInsertRows();
    } else {
        // An existing row keeps its own spelling and only its file is resolved again. A row shown
        // as missing turns normal once the copy has landed.
        m_rows[row] = makeRow(m_rows.at(row).name);
        emit dataChanged(index(row, 0), index(row, 0));
    }
    return row;
}

bool TPicturePool::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    // Only the list entry goes; the file in the pool folder is left in place.
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

bool TPicturePool::save(TDM& dm) const
{
    QList<QVariantMap> rows;
    QStringList taken;
    for (const Row& r : m_rows) {
        // checked again now: a file may have gone while the dialog was open
        if (makeRow(r.name).file.isEmpty() || taken.contains(r.name, Qt::CaseInsensitive))
            continue;
        // The first of several names that differ only by case is kept. With "a.png" and "A.PNG"
        // listed, only "a.png" is saved.
        taken << r.name;
        rows.append({{QStringLiteral("Name"), r.name}});
    }
    // Each row is passed as a map keyed by the table's column name.
    return dm.saveMarkedRows(QStringLiteral("pool"), rows);
}

int TPicturePool::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TPicturePool::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant TPicturePool::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows.at(index.row());
    const bool missing = r.file.isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        // The " (fehlt)" suffix is only for display; EditRole keeps the bare name.
        return missing ? QStringLiteral("%1 (fehlt)").arg(r.name) : r.name;
    case Qt::EditRole:
        return r.name;
    case Qt::ToolTipRole:
        return missing ? QStringLiteral("Die Abbildung fehlt im Grafikpool und wird beim Übernehmen entfernt.")
                       : QDir::toNativeSeparators(r.file);
    case Qt::ForegroundRole:
        return missing ? QVariant(QBrush(Qt::red)) : QVariant();
    default:
        return {};
    }
}

QVariant TPicturePool::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return QStringLiteral("Name");
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace ladora
