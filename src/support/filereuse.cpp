#include "support/filereuse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ladora {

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

bool takeOverFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    struct stat st;
    if (::lstat(source.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return false;
    return ::rename(source.constData(), QFile::encodeName(to).constData()) == 0;
}

bool writeFileOver(const QString& path, const QByteArray& data, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = openForWriting(name);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == ELOOP)) {
        // Read-only, or a link in the file's place: a file of its own replaces it.
        if (::unlink(name.constData()) == 0)
            fd = openForWriting(name);
    }
    int error = fd >= 0 ? 0 : errno;
    for (qsizetype done = 0; error == 0 && done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            error = EIO;
        else if (errno != EINTR)
            error = errno;
    }
    struct stat st;
    if (error == 0 && ::fstat(fd, &st) == 0 && st.st_size > data.size() && ::ftruncate(fd, off_t(data.size())) != 0)
        error = errno;
    if (fd >= 0 && ::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0 && reason)
        *reason = QString::fromLocal8Bit(std::strerror(error));
    return error == 0;
}

#else

bool takeOverFile(const QString&, const QString&)
{
    return false;
}

bool writeFileOver(const QString& path, const QByteArray& data, QString* reason)
{
    QFile f(path);
    if (f.exists() && !(f.permissions() & QFileDevice::WriteOwner))
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush()) {
        if (reason)
            *reason = f.errorString();
        return false;
    }
    return true;
}

#endif

} // namespace ladora
