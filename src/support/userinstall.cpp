#include "support/userinstall.h"
#include "support/tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace ladora {

namespace {

// What a user's installation takes over from the program's folder; the program, its help and
// its settings stay behind.
constexpr const char* kSeededFolders[] = {"global", "shopvorlagen", "dll", "Texte"};

QString seedPattern(const QString& userDir)
{
    return QFileInfo(userDir).fileName() + QStringLiteral(".seed-");
}

// Files of a read-only installation come over read-only; the user's copy must take changes.
void makeOwnerWritable(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
}

InstallationFolder failed(const QString& userDir, const QString& detail)
{
    InstallationFolder f;
    f.perUser = true;
    f.error = QStringLiteral("Der Ordner für Ihre Shops '%1' kann nicht angelegt werden.")
                  .arg(QDir::toNativeSeparators(userDir));
    if (!detail.isEmpty())
        f.error += QStringLiteral("\r\r") + detail;
    return f;
}

} // namespace

QString userInstallationDir()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/ladora"));
}

InstallationFolder chooseInstallationFolder(const QString& programDir, const QString& userDir)
{
    if (isFolderWritable(programDir))
        return {QDir::cleanPath(programDir), false, {}};
    return seedUserFolder(programDir, userDir);
}

InstallationFolder seedUserFolder(const QString& programDir, const QString& userDir)
{
    const QFileInfo target(userDir);
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent) || !QFileInfo(parent).isDir())
        return failed(
            userDir,
            QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(QDir::toNativeSeparators(parent)));

    // Two first starts at once: the second waits and then finds the folder the first one made.
    QLockFile lock(parent + QLatin1Char('/') + QFileInfo(userDir).fileName() + QStringLiteral(".seed.lock"));
    if (!lock.lock())
        return failed(userDir, QStringLiteral("Die Sperrdatei '%1' kann nicht angelegt werden.")
                                   .arg(QDir::toNativeSeparators(lock.fileName())));

    // A start that was cut short while seeding leaves its temporary folder; it is never used.
    const QString pattern = seedPattern(userDir);
    const QFileInfoList leftovers =
        QDir(parent).entryInfoList({pattern + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& leftover : leftovers)
        deleteTree(leftover.absoluteFilePath(), true);

    if (target.isDir())
        return {QDir::cleanPath(target.absoluteFilePath()), true, {}};

    QTemporaryDir seed(parent + QLatin1Char('/') + pattern + QStringLiteral("XXXXXX"));
    if (!seed.isValid())
        return failed(userDir, seed.errorString());
    QString error;
    for (const char* name : kSeededFolders) {
        const QString from = programDir + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(from).isDir() && !copyTree(from, seed.path() + QLatin1Char('/') + QLatin1String(name), &error))
            return failed(userDir, error);
    }
    if (!QDir().mkpath(seed.path() + QStringLiteral("/shops")))
        return failed(userDir, {});
    makeOwnerWritable(seed.path());
    // QTemporaryDir made the folder for its owner alone; the user's data folder gets the usual mode.
    QFile::setPermissions(seed.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    if (!QDir().rename(seed.path(), target.absoluteFilePath()))
        return failed(
            userDir,
            QStringLiteral("Der Ordner '%1' kann nicht umbenannt werden.").arg(QDir::toNativeSeparators(seed.path())));
    seed.setAutoRemove(false);
    return {QDir::cleanPath(target.absoluteFilePath()), true, {}};
}

} // namespace ladora
