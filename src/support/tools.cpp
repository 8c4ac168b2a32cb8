/*
 * File system helpers: deleting and copying folder trees, and copying a single file by writing a
 * temporary file beside the target and renaming it over the target. Further helpers probe whether
 * a folder is writable and locate the settings file and the program title. Write-protected entries
 * are made writable before they are deleted or replaced, and symbolic links are never followed
 * into. The settings file's folder is the install folder from the application state when one is
 * set.
 */
#include "support/tools.h"
#include "support/appstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <filesystem>

namespace ladora {
namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QDir::separator();
}

void makeWritable(const QString& path)
{
    QFile f(path);
    const auto p = f.permissions();
    // Owner and user write bits are added only when the owner lacks write permission; a failure to
    // change them is not reported.
    if (!(p & QFileDevice::WriteOwner))
        f.setPermissions(p | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

bool isRootPath(const QString& absPath)
{
    return QDir(absPath).isRoot() || absPath == QLatin1String("/");
}

bool deleteBelow(const QString& folder, bool removeFolders)
{
    makeWritable(folder); // files of a write-protected folder could not be removed otherwise
    bool ok = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString p = e.absoluteFilePath();
        // A linked folder is removed as a link and not entered, so nothing outside the tree is
        // deleted.
        if (e.isDir() && !e.isSymLink()) {
            // The call comes before && ok so that one failure does not stop the remaining entries
            // from being tried.
            ok = deleteBelow(p, removeFolders) && ok;
            if (removeFolders)
                ok = QDir().rmdir(p) && ok;
        } else {
            if (!e.isSymLink())
                makeWritable(p);
            ok = QFile::remove(p) && ok;
        }
    }
    return ok;
}

QString programFolder()
{
    if (!appState().installDir.isEmpty())
        return appState().installDir;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace

QString withTrailingSeparator(const QString& path)
{
    if (path.isEmpty() || isSeparator(path.back()))
        return path;
#ifdef Q_OS_WIN
    // On Windows "C:" stays as it is, and a lone letter "C" becomes "C:\".
    if (path.back() == QLatin1Char(':'))
        return path;
    if (path.size() == 1 && path.at(0).isLetter())
        return path + QStringLiteral(":\\");
#endif
    return path + QDir::separator();
}

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool forceDirectories(const QString& path)
{
    // Paths of two characters or fewer, such as "C:", are only checked and never created.
    if (path.size() <= 2 || folderExists(path))
        return folderExists(path);
    return QDir().mkpath(path);
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    // Returns -1 for an empty path, a missing entry or a folder, so a size of 0 still means an
    // existing empty file.
    if (path.isEmpty() || !info.exists() || info.isDir())
        return -1;
    return info.size();
}

bool deleteTree(const QString& path, bool removeFolders)
{
    // Refuses a blank path, a root, a link or a file; a missing folder counts as already deleted.
    // With removeFolders false the files go and the folder structure stays.
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    const QString abs = QDir::cleanPath(info.absoluteFilePath());
    if (isRootPath(abs))
        return false;
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return false; // a file or a link is no folder tree
    if (!info.exists())
        return true;
    bool ok = deleteBelow(abs, removeFolders);
    if (removeFolders)
        ok = QDir().rmdir(abs) && ok;
    return ok;
}

bool copyFile(const QString& source, const QString& target, bool overwrite, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const QFileInfo src(source);
    const QFileInfo dst(target);
    if (!src.isFile())
        return fail(QStringLiteral("Datei %1 nicht gefunden.").arg(QDir::toNativeSeparators(source)));
    if (dst.exists()) {
        if (!overwrite)
            return fail(QStringLiteral("Datei %1 existiert bereits.").arg(QDir::toNativeSeparators(target)));
        if (dst.isDir())
            return fail(QStringLiteral("%1 ist ein Ordner.").arg(QDir::toNativeSeparators(target)));
        if (src.canonicalFilePath() == dst.canonicalFilePath())
            return true; // copying a file onto itself must not destroy it
    }
    // Copy beside the target first, then replace it in one step: a failed copy leaves the old target.
    QString tmpName;
    {
        // The temporary file only reserves a unique name in the target's folder. It is closed and
        // removed again because QFile::copy does not write over an existing file. Keeping it in
        // the target's folder keeps the rename on one file system.
        QTemporaryFile tmp(dst.absolutePath() + QStringLiteral("/.copy-XXXXXX"));
        if (!tmp.open())
            return fail(QStringLiteral("Datei %1 kann nicht geschrieben werden: %2")
                            .arg(QDir::toNativeSeparators(target), tmp.errorString()));
        tmpName = tmp.fileName();
    }
    QFile::remove(tmpName);
    QFile in(source);
    if (!in.copy(tmpName))
        return fail(QStringLiteral("Datei %1 kann nicht nach %2 kopiert werden: %3")
                        .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), in.errorString()));
    if (dst.exists())
        makeWritable(target);
    std::error_code ec;
    // std::filesystem::rename replaces an existing target file.
    std::filesystem::rename(std::filesystem::path(tmpName.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        QFile::remove(tmpName);
        return fail(QStringLiteral("Datei %1 kann nicht geschrieben werden: %2")
                        .arg(QDir::toNativeSeparators(target), QString::fromStdString(ec.message())));
    }
    return true;
}

bool copyTree(const QString& source, const QString& target, QString* error)
{
    if (!QDir().mkpath(target)) {
        if (error)
            *error =
                QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    const QDir base(source);
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi = it.fileInfo();
        // Links are skipped, neither copied nor followed.
        if (fi.isSymLink())
            continue;
        const QString to = target + QLatin1Char('/') + base.relativeFilePath(path);
        if (fi.isDir()) {
            if (!QDir().mkpath(to)) {
                if (error)
                    *error =
                        QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(QDir::toNativeSeparators(to));
                return false;
            }
        } else if (!copyFile(path, to, true, error)) {
            return false;
        }
    }
    return true;
}

QString tempFolder()
{
    return QDir::cleanPath(QDir::tempPath());
}

QString longPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The path is made absolute and cleaned of "." and ".." parts; links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isFolderWritable(const QString& folder)
{
    if (!folderExists(folder))
        return false;
    QFile probe(QDir(folder).filePath(QStringLiteral("TEMP.TMP")));
    // NewOnly fails when TEMP.TMP already exists, so an existing file of that name is never
    // overwritten or removed.
    if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        probe.close();
        // The folder counts as writable only if the probe can also be deleted again.
        return probe.remove();
    }
    // If the name was free but could not be created, the folder is not writable. If it exists, a
    // uniquely named temporary file decides, and that file removes itself when it goes out of
    // scope.
    if (!probe.exists())
        return false;
    QTemporaryFile other(QDir(folder).filePath(QStringLiteral("TEMP-XXXXXX.TMP")));
    return other.open();
}

QString settingsFilePath()
{
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QStringLiteral("ladora");
    // A program file app.exe gives app.INI in the program folder, since completeBaseName drops
    // only the last suffix.
    return programFolder() + QLatin1Char('/') + QFileInfo(program).completeBaseName() + QStringLiteral(".INI");
}

QString applicationTitle(const QString& settingsFile)
{
    const QString title =
        QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("Programm/Titel")).toString().trimmed();
    return title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : title;
}

QString unescapeArgument(const QString& argument)
{
    QString text = argument;
    text.remove(QLatin1Char('"'));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            const QStringView rest = QStringView(text).mid(i + 1);
            if (rest.startsWith(QLatin1Char('%'))) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            // Only "%%", "%20" and "%26" are decoded, into "%", a blank and "&"; any other "%"
            // stays. "a%20b%%c" gives "a b%c".
            if (rest.startsWith(QLatin1String("20")) || rest.startsWith(QLatin1String("26"))) {
                out += rest.at(1) == QLatin1Char('0') ? QLatin1Char(' ') : QLatin1Char('&');
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace ladora
