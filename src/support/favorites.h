#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

// The favourite folders of the open and save dialogs and the folder of the last chosen picture,
// kept in "favoriten.ini" in the program folder, section "Favorite-Folders".
class FavoriteFolders
{
public:
    // Path of "favoriten.ini" (program folder: appState().installDir, else the executable's folder).
    static QString storagePath();

    // Reads the list; folders that no longer exist are dropped. The list is kept sorted.
    void load(const QString& iniPath = storagePath());
    // Erases the section and writes the list and the picture folder again.
    bool save(const QString& iniPath = storagePath()) const;

    const QStringList& folders() const { return m_folders; }
    // Position of the folder in the list, -1 when it is no favourite (compared as the file system does).
    int indexOf(const QString& folder) const;
    // Adds the folder once; returns its position.
    int add(const QString& folder);
    bool remove(const QString& folder);

    // Folder of the last picture chosen; default: the program folder.
    QString picturePath() const;
    void setPicturePath(const QString& folder) { m_picturePath = folder; }

private:
    QStringList m_folders;
    QString m_picturePath;
};

} // namespace ladora
