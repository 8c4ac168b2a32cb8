/*
 * Rewrites files in place instead of replacing them. takeOverFile moves a file of the previous
 * state under the new name. FileOverWriter then opens it without truncating, writes from the
 * start, and on close cuts off whatever lies beyond the written length. On Unix this uses POSIX
 * calls directly; elsewhere takeOverFile declines and the writer falls back to a QFile opened with
 * truncation. writeFileOver runs open, write and close in one call.
 */
#include "support/filereuse.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ladora {

bool writeFileOver(const QString& path, const QByteArray& data, QString* reason, qint64 oldSize)
{
    FileOverWriter w;
    // A failed step skips the rest; if close is never reached, the destructor closes the
    // descriptor.
    if (w.open(path, oldSize) && w.write(data.constData(), data.size()) && w.close())
        return true;
    if (reason)
        *reason = w.errorString();
    return false;
}

#ifdef Q_OS_UNIX

namespace {

int openForWriting(const QByteArray& path)
{
    int fd;
    do
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

bool takeOverFile(const QString& from, const QString& to, qint64* size)
{
    const QByteArray source = QFile::encodeName(from);
    struct stat st;
    // lstat does not follow links, so a symbolic link is not a regular file here; st_nlink of 1
    // rules out hard links, whose other names would see the new content.
    if (::lstat(source.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return false;
    if (::rename(source.constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    if (size)
        *size = qint64(st.st_size);
    return true;
}

FileOverWriter::~FileOverWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileOverWriter::fail(int code)
{
    if (m_error.isEmpty())
        m_error = QString::fromLocal8Bit(std::strerror(code ? code : EIO));
    return false;
}

bool FileOverWriter::open(const QString& path, qint64 oldSize)
{
    const QByteArray name = QFile::encodeName(path);
    m_written = 0;
    m_oldSize = oldSize;
    m_fd = openForWriting(name);
    // Read-only, or a link in the file's place: a file of its own replaces it.
    if (m_fd < 0 && (errno == EACCES || errno == EPERM || errno == ELOOP) && ::unlink(name.constData()) == 0)
        m_fd = openForWriting(name);
    return m_fd >= 0 || fail(errno);
}

bool FileOverWriter::write(const char* data, qsizetype size)
{
    if (m_fd < 0)
        return fail(EBADF);
    for (qsizetype done = 0; done < size;) {
        // A partial write continues where it stopped; EINTR retries the call, and a write of zero
        // bytes counts as EIO.
        const ssize_t n = ::write(m_fd, data + done, std::size_t(size - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            return fail(n == 0 ? EIO : errno);
    }
    // m_written adds up over calls, and the data lies contiguously from offset 0 of the freshly
    // opened descriptor.
    m_written += size;
    return true;
}

bool FileOverWriter::close()
{
    if (m_fd < 0)
        return fail(EBADF);
    bool ok = true;
    qint64 size = m_oldSize;
    if (size < 0) {
        struct stat st;
        size = ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
    }
    // A file made anew in place of a read-only one is no longer than what was written: cutting it
    // to that length changes nothing.
    if (size > m_written && ::ftruncate(m_fd, off_t(m_written)) != 0)
        ok = fail(errno);
    if (::close(m_fd) != 0 && ok)
        ok = fail(errno);
    // The descriptor is given up even when close failed, so the destructor never closes it a
    // second time.
    m_fd = -1;
    return ok;
}

#else

bool takeOverFile(const QString&, const QString&, qint64*)
{
    return false;
}

FileOverWriter::~FileOverWriter()
{
    delete m_file;
}

bool FileOverWriter::fail(int)
{
    if (m_error.isEmpty())
        m_error = m_file ? m_file->errorString() : QStringLiteral("Die Datei ist nicht geöffnet.");
    return false;
}

bool FileOverWriter::open(const QString& path, qint64)
{
    delete m_file;
    m_file = new QFile(path);
    if (m_file->exists() && !(m_file->permissions() & QFileDevice::WriteOwner))
        m_file->setPermissions(m_file->permissions() | QFileDevice::WriteOwner);
    // Truncate empties the file at open, so close has nothing to cut.
    return m_file->open(QIODevice::WriteOnly | QIODevice::Truncate) || fail(0);
}

bool FileOverWriter::write(const char* data, qsizetype size)
{
    return (m_file && m_file->write(data, size) == size) || fail(0);
}

bool FileOverWriter::close()
{
    if (!m_file || !m_file->flush())
        return fail(0);
    m_file->close();
    return true;
}

#endif

} // namespace ladora
