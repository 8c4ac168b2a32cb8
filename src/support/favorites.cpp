/*
 * Keeps the favourite-folder list in memory and mirrors it to one INI section: load reads and
 * filters the list, add and remove change it, and save writes it back. Folders are stored cleaned
 * and with forward slashes, so the same folder written differently compares equal. indexOf decides
 * equality by the platform's case rule. After load and add, the list is sorted by a
 * case-insensitive collator.
 */
#include "support/favorites.h"
#include "support/appstate.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ladora {
namespace {

const QString kSection = QStringLiteral("Favorite-Folders");

QString programFolder()
{
    // installDir wins when it is set; otherwise the executable's folder is used, or the working
    // folder while no application object exists.
    if (!appState().installDir.isEmpty())
        return appState().installDir;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString normalized(const QString& folder)
{
    // Example: "C:\Shops\a\..\b\" becomes "C:/Shops/b".
    QString f = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    return f;
}

Qt::CaseSensitivity fileCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

void sortFolders(QStringList& list)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(list.begin(), list.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

} // namespace

QString FavoriteFolders::storagePath()
{
    return programFolder() + QStringLiteral("/favoriten.ini");
}

void FavoriteFolders::load(const QString& iniPath)
{
    m_folders.clear();
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(kSection);
    const int count = ini.value(QStringLiteral("Count"), 0).toInt();
    for (int i = 0; i < count; ++i) {
        const QString folder = normalized(ini.value(QString::number(i)).toString());
        // Empty entries, folders that no longer exist and duplicates are skipped, so the stored
        // Count can exceed the number of folders kept.
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && indexOf(folder) < 0)
            m_folders.append(folder);
    }
    m_picturePath = ini.value(QStringLiteral("PicturePath")).toString();
    ini.endGroup();
    sortFolders(m_folders);
}

bool FavoriteFolders::save(const QString& iniPath) const
{
    QSettings ini(iniPath, QSettings::IniFormat);
    // Removing the whole section first drops numbered keys left over from a longer earlier list.
    ini.remove(kSection);
    ini.beginGroup(kSection);
    ini.setValue(QStringLiteral("Count"), m_folders.size());
    for (int i = 0; i < m_folders.size(); ++i)
        ini.setValue(QString::number(i), QDir::toNativeSeparators(m_folders.at(i)));
    ini.setValue(QStringLiteral("PicturePath"), QDir::toNativeSeparators(picturePath()));
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

int FavoriteFolders::indexOf(const QString& folder) const
{
    const QString f = normalized(folder);
    for (int i = 0; i < m_folders.size(); ++i)
        if (m_folders.at(i).compare(f, fileCase()) == 0)
            return i;
    return -1;
}

int FavoriteFolders::add(const QString& folder)
{
    const QString f = normalized(folder);
    if (f.isEmpty())
        return -1;
    if (indexOf(f) < 0) {
        m_folders.append(f);
        // Sorting moves the new folder, so its position is looked up again below.
        sortFolders(m_folders);
    }
    return indexOf(f);
}

bool FavoriteFolders::remove(const QString& folder)
{
    const int i = indexOf(folder);
    if (i < 0)
        return false;
    // Removing an entry keeps the others in order, so no new sort is needed.
    m_folders.removeAt(i);
    return true;
}

QString FavoriteFolders::picturePath() const
{
    // The stored path is normalized on reading; setPicturePath keeps the text as given.
    return m_picturePath.isEmpty() ? programFolder() : normalized(m_picturePath);
}

} // namespace ladora
