/*
 * Queues writes and removals in order and later carries them out. For each change it records
 * whether the file existed and its earlier bytes, so undo() can restore them. apply() stops at the
 * first failure, undoes what it had done and hands back the message.
 */
#include "upgrade/filechanges.h"
#include "support/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ladora {

void FileChanges::write(const QString& path, const QByteArray& data)
{
    Change c;
    c.path = path;
    c.data = data;
    m_changes.append(c);
}

void FileChanges::remove(const QString& path)
{
    Change c;
    c.path = path;
    c.remove = true;
    m_changes.append(c);
}

bool FileChanges::apply(QString* error)
{
    for (Change& c : m_changes) {
        // Captured at apply time, so a second change to the same path records the bytes the first
        // one wrote.
        c.existed = QFileInfo(c.path).isFile();
        c.original.clear();
        QString message;
        if (c.existed && !readFileBytes(c.path, &c.original, &message)) {
            undo();
            if (error)
                *error = message;
            return false;
        }
        if (c.remove) {
            if (c.existed && !QFile::remove(c.path)) {
                // A second attempt after granting read and write, for files marked read-only.
                QFile(c.path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
                if (!QFile::remove(c.path)) {
                    undo();
                    if (error)
                        *error = QStringLiteral("Datei '%1' kann nicht gelöscht werden.")
                                     .arg(QDir::toNativeSeparators(c.path));
                    return false;
                }
            }
        } else if (!writeFileAtomic(c.path, c.data, &message)) {
            undo();
            if (error)
                *error = message;
            return false;
        }
        c.applied = true;
    }
    return true;
}

void FileChanges::undo()
{
    // Reverse order: when a path was changed twice, its earliest original is written last. A file
    // that did not exist and was written is deleted.
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        if (!it->applied)
            continue;
        if (it->existed)
            writeFileAtomic(it->path, it->original);
        else if (!it->remove)
            QFile::remove(it->path);
        // Cleared so a repeated undo() does nothing.
        it->applied = false;
    }
}

} // namespace ladora
