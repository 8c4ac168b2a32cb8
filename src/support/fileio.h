#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace ladora {

// Replaces the file atomically: a crash mid-save leaves the old or the new file, never half of one.
// Clears a read-only attribute of an existing file first. Returns false with a German message on failure.
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// Reads the whole file; false (and empty data) when it is missing or unreadable.
bool readFileBytes(const QString& path, QByteArray* data, QString* error = nullptr);
// The rest of an open file (readAll), a large one read into a buffer of its whole size at once.
QByteArray readRest(QFileDevice& file);

// Text files are Windows-1252, read and written byte for byte (no line-end translation).
// maxLength < 0 reads everything; a missing file reads as empty text.
QString readTextFile(const QString& path, qsizetype maxLength = -1);
bool writeTextFile(const QString& path, const QString& text, QString* error = nullptr);

// Finds the real name of an existing file or folder below base, comparing each part of relative
// without regard to case (names from designs, templates and pictures were written on a file system
// that ignores case). Returns the path with the real names, or an empty text when nothing matches.
// A relative path that would climb out of base ("..", absolute) resolves to nothing.
QString resolveCaseInsensitive(const QString& base, const QString& relative);
// A file of a folder under its real name when one exists in any case, else under the given name
// (where it is to be written).
QString fileInFolder(const QString& folder, const QString& name);

// True when name is one plain folder or file name: not empty, no separator, not "." or "..".
bool isPlainName(const QString& name);

} // namespace ladora
