#pragma once
#include <QByteArray>
#include <QString>

class QFile;

namespace ladora {

// Writing a large folder of generated files again. Freeing the blocks of a deleted file is the most
// expensive part of replacing it on many file systems (and on one mounted with "discard" it waits for
// the disk), so a file of the folder's previous state is moved into place and written over instead.
// The only platform-specific file calls of the program live here.

// Moves from to to when from is a plain file of its own (no link of any kind, a single name); false
// when it is not, or cannot be moved. An existing to is replaced. size, when given, receives the
// size of the file moved.
bool takeOverFile(const QString& from, const QString& to, qint64* size = nullptr);

// Writes a file over its old content without freeing its blocks first; closing cuts it to the size
// written. A file that cannot be opened for writing (read-only, a link) is removed and made anew.
class FileOverWriter
{
public:
    FileOverWriter() = default;
    ~FileOverWriter();
    FileOverWriter(const FileOverWriter&) = delete;
    FileOverWriter& operator=(const FileOverWriter&) = delete;

    // oldSize: the size of the file at path when the caller knows it, which spares asking the
    // system on closing; -1 when unknown.
    bool open(const QString& path, qint64 oldSize = -1);
    bool write(const char* data, qsizetype size);
    bool close();
    // The system's reason for the first failure.
    QString errorString() const { return m_error; }

private:
    bool fail(int code);
    int m_fd = -1;
    qint64 m_written = 0;
    qint64 m_oldSize = -1;
    QString m_error;
#ifndef Q_OS_UNIX
    QFile* m_file = nullptr;
#endif
};

// The whole file at once; false with the system's reason. oldSize as for FileOverWriter::open().
bool writeFileOver(const QString& path, const QByteArray& data, QString* reason, qint64 oldSize = -1);

} // namespace ladora
