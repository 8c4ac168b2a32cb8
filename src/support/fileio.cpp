/*
 * Reads and writes whole files for the rest of the program. Writes go through QSaveFile, so the
 * old file stays in place until the new one is committed. Reads come back as bytes or as
 * Windows-1252 text. resolveCaseInsensitive walks a relative path one name at a time: it uses the
 * exact name when that exists and otherwise searches the folder for a name that differs only in
 * case. fileInFolder falls back to the given name when nothing is found.
 */
#include "support/fileio.h"
#include "support/platform.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ladora {

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error)
{
    QFile existing(path);
    // Adding the write bits lets the commit replace a file marked read-only; the result of
    // setPermissions is not checked, and a failure surfaces in the commit.
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner))
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    QSaveFile file(path);
    // QSaveFile refuses to replace a file in a folder it cannot write; that is a real failure here.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Datei %1 kann nicht geschrieben werden: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool readFileBytes(const QString& path, QByteArray* data, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Cleared so that a caller never works on stale bytes after a failure.
        data->clear();
        if (error)
            *error = QStringLiteral("Datei %1 kann nicht gelesen werden: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    *data = readRest(file);
    return true;
}

QByteArray readRest(QFileDevice& file)
{
    const qint64 size = file.size() - file.pos();
    // Below 4 MiB (4 << 20 = 4194304 bytes), plain readAll is used.
    if (size < (qint64(4) << 20))
        return file.readAll();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    adviseLargePages(bytes.data(), bytes.size());
    qint64 got = 0;
    // read may return less than asked; the loop stops at the end of the data or on an error and
    // keeps what arrived.
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    // A file that shrank meanwhile leaves got below size, and the buffer is cut to the bytes
    // actually read.
    bytes.truncate(qsizetype(got));
    // whatever the file has grown by meanwhile
    if (got == size)
        bytes += file.readAll();
    return bytes;
}

QString readTextFile(const QString& path, qsizetype maxLength)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A maxLength of 0 reads nothing and gives empty text.
    return fromWin1252(maxLength < 0 ? file.readAll() : file.read(maxLength));
}

bool writeTextFile(const QString& path, const QString& text, QString* error)
{
    return writeFileAtomic(path, toWin1252(text), error);
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString resolveCaseInsensitive(const QString& base, const QString& relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: "\Bilder" becomes "/Bilder" and is rejected, and so is "C:/x".
    if (rel.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(rel))
        return {};
    QString current = base;
    const auto parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        // ".." and names holding a NUL fail here, so the result stays below base.
        if (!isPlainName(part))
            return {};
        const QString direct = current + QLatin1Char('/') + part;
        // The exact name is tried first, which saves listing the folder when the case already
        // matches.
        if (QFileInfo::exists(direct)) {
            current = direct;
            continue;
        }
        QDir dir(current);
        const auto entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& e : entries) {
            // When several entries differ only in case, the first in listing order wins.
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty())
            return {};
        current += QLatin1Char('/') + found;
    }
    // A relative path with no parts (empty, or only separators) gives empty text rather than base.
    return parts.isEmpty() ? QString() : current;
}

QString fileInFolder(const QString& folder, const QString& name)
{
    const QString real = resolveCaseInsensitive(folder, name);
    // Example: folder "/s", name "Logo.GIF" with "/s/logo.gif" present gives "/s/logo.gif";
    // without it, "/s/Logo.GIF".
    return real.isEmpty() ? QDir(folder).filePath(name) : real;
}

} // namespace ladora
