#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace ladora {

// The file changes of one design or one shop, planned first and then applied together: when one of
// them fails, the ones already made are taken back, so the folder is left as it was. undo() also
// serves after apply() when a later step (the database commit) fails.
class FileChanges
{
public:
    void write(const QString& path, const QByteArray& data);
    void remove(const QString& path);
    bool isEmpty() const { return m_changes.isEmpty(); }
    int size() const { return int(m_changes.size()); }

    // False with a German message; whatever was changed is restored first.
    bool apply(QString* error);
    // Restores every file apply() changed (best effort: a file that can not be restored is left).
    void undo();

private:
    struct Change
    {
        QString path;
        QByteArray data;
        bool remove = false;
        // the file as it was, for undo
        bool existed = false;
        QByteArray original;
        bool applied = false;
    };
    QList<Change> m_changes;
};

} // namespace ladora
