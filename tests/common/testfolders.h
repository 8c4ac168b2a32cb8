#pragma once
#include "support/tools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>

namespace ladora::test {

// Tests work on copies of folders; the built installation tree stays read only.
using ladora::copyTree;

// The data folders of the built tree (LADORA_TREE) copied under root, so a test may change them.
inline bool copyDataFolders(const QString& root)
{
    const QString tree = qEnvironmentVariable("LADORA_TREE");
    for (const char* sub : {"global", "shopvorlagen", "dll"})
        if (!copyTree(tree + QLatin1Char('/') + QLatin1String(sub), root + QLatin1Char('/') + QLatin1String(sub)))
            return false;
    return true;
}

// A throw-away installation under root: the data folders and one of the built programs, so a test can
// run the built program without touching the tree.
inline bool copyInstallation(const QString& root, const QString& program)
{
    if (!copyDataFolders(root))
        return false;
    const QString tree = qEnvironmentVariable("LADORA_TREE");
    const QString target = root + QLatin1Char('/') + program;
    return QFile::copy(tree + QLatin1Char('/') + program, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Writes a small fixture file, making its folders; false when it cannot be written.
inline bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray readTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder with a hash of its bytes, by relative path.
inline QHash<QString, QByteArray> fileHashes(const QString& root)
{
    QHash<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(path),
                         QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

} // namespace ladora::test
