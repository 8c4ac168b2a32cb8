/*
 * Decides which exported files must be sent by comparing each one with a mirror copy of what was
 * last uploaded, and writes a new copy once a send is confirmed. collectUploadList walks the
 * export folder depth first. FtpMirror::check reads a file once and compares it with its copy,
 * treating two pages as equal when only their creation-date element differs. MirrorCheckAhead runs
 * these checks in list order on a worker thread and hands them to next() through a queue guarded
 * by a mutex, whose held content is capped at 32 MiB.
 */
#include "publish/ftpmirror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ladora {
namespace {

void collect(const QString& dir, QStringList* out)
{
    const QDir d(dir);
    // Hidden entries are included. Folders reached through a symbolic link are never entered.
    const QFileInfoList files = d.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : files)
        out->append(f.absoluteFilePath());
    const QFileInfoList dirs =
        d.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& sub : dirs)
        collect(sub.absoluteFilePath(), out);
}

QByteArray withoutCreationDate(const QByteArray& text, qsizetype start)
{
    // Removes everything from the marker through the closing quote and ">". Example: "a<META ...
    // CONTENT=\"x\">b" becomes "ab". Without a closing quote, all text from the marker on is
    // dropped.
    const qsizetype close = text.indexOf("\">", start);
    if (close < 0)
        return text.left(start);
    QByteArray out = text;
    out.remove(start, close + 2 - start);
    return out;
}

} // namespace

QStringList collectUploadList(const QString& exportDir)
{
    QStringList out;
    if (QFileInfo(exportDir).isDir())
        collect(QFileInfo(exportDir).absoluteFilePath(), &out);
    return out;
}

bool sameForUpload(const QByteArray& a, const QByteArray& b, bool html)
{
    if (!html)
        return a == b;
    static const QByteArray marker("<META NAME=\"creation-date\" CONTENT=\"");
    const qsizetype ia = a.indexOf(marker);
    const qsizetype ib = b.indexOf(marker);
    // When only one text carries the marker, the two are compared byte for byte.
    if (ia < 0 || ib < 0)
        return a == b;
    return withoutCreationDate(a, ia) == withoutCreationDate(b, ib);
}

FtpMirror::FtpMirror(const QString& exportDir, const QString& mirrorDir)
    : m_exportDir(QDir::cleanPath(QFileInfo(exportDir).absoluteFilePath())),
      m_mirrorDir(QDir::cleanPath(QFileInfo(mirrorDir).absoluteFilePath()))
{
}

bool FtpMirror::relativeFolderOf(const QString& localFile, QString* folder) const
{
    const QString rel = QDir(m_exportDir).relativeFilePath(QFileInfo(localFile).absoluteFilePath());
    // A file outside the export folder gives a path starting with "../" or, on another drive, an
    // absolute path; an empty result is the export folder itself.
    if (rel.isEmpty() || rel.startsWith(QLatin1String("../")) || rel == QLatin1String("..") ||
        QDir::isAbsolutePath(rel))
        return false;
    const qsizetype slash = rel.lastIndexOf(QLatin1Char('/'));
    *folder = slash < 0 ? QString() : rel.left(slash + 1);
    return true;
}

QString FtpMirror::mirrorPathOf(const QString& localFile) const
{
    const QString rel = QDir(m_exportDir).relativeFilePath(QFileInfo(localFile).absoluteFilePath());
    if (rel.isEmpty() || rel.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(rel))
        return {};
    return m_mirrorDir + QLatin1Char('/') + rel;
}

FtpMirror::Check FtpMirror::check(const QString& localFile) const
{
    Check c;
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        c.error = QStringLiteral("Datei %1 kann nicht gelesen werden: %2")
                      .arg(QDir::toNativeSeparators(localFile), file.errorString());
        return c;
    }
    c.content = file.readAll();
    c.readOk = true;
    const QString mirrorPath = mirrorPathOf(localFile);
    QFile mirror(mirrorPath);
    // Without a mirror copy the defaults stand: changed is true and mirrorSize is -1.
    if (mirrorPath.isEmpty() || !mirror.open(QIODevice::ReadOnly))
        return c;
    c.mirrorSize = mirror.size();
    // Different sizes settle it for anything but pages, whose creation dates may differ in length.
    const bool html = localFile.toLower().endsWith(QLatin1String(".html"));
    // For a file that is not a page, a size mismatch leaves changed true without reading the copy.
    if (!html && mirror.size() != c.content.size())
        return c;
    const QByteArray old = mirror.readAll();
    c.mirrorCurrent = old == c.content;
    // A page that differs only in its creation date gets changed false but mirrorCurrent false, so
    // remember still rewrites its copy whenever it is sent.
    c.changed = !c.mirrorCurrent && !sameForUpload(c.content, old, html);
    return c;
}

namespace {
constexpr qsizetype kMaxBytesAhead = 32 * 1024 * 1024;
}

MirrorCheckAhead::MirrorCheckAhead(const QString& exportDir, const QString& mirrorDir, QStringList files,
                                   bool keepUnchanged)
    : m_mirror(exportDir, mirrorDir), m_exportDir(exportDir), m_mirrorDir(mirrorDir), m_files(std::move(files)),
      m_keepUnchanged(keepUnchanged)
{
    // The worker starts only after every member is initialised, because it reads m_files and
    // m_mirror.
    m_thread = std::thread([this] { work(); });
}

MirrorCheckAhead::~MirrorCheckAhead()
{
    {
        std::lock_guard lock(m_mutex);
        // m_stop is set under the lock so the worker's wait predicate sees it. The join then waits
        // for any check already being read.
        m_stop = true;
    }
    m_room.notify_all();
    m_thread.join();
}

void MirrorCheckAhead::work()
{
    for (const QString& file : std::as_const(m_files)) {
        {
            std::unique_lock lock(m_mutex);
            // The limit is tested before reading, so while it is not yet reached the next file is
            // read whatever its size. The held total can therefore pass the cap by at most one
            // file.
            m_room.wait(lock, [this] { return m_stop || m_bytesAhead < kMaxBytesAhead; });
            if (m_stop)
                return;
        }
        FtpMirror::Check c = m_mirror.check(file);
        // Unchanged files keep no content unless every file is sent; the upload reads one again if
        // it has to repair it.
        if (!c.changed && !m_keepUnchanged)
            c.content = QByteArray();
        std::lock_guard lock(m_mutex);
        m_bytesAhead += c.content.size();
        m_done.push_back(std::move(c));
        m_ready.notify_one();
    }
}

FtpMirror::Check MirrorCheckAhead::next(const std::function<void()>& idle)
{
    std::unique_lock lock(m_mutex);
    // Once every check has been taken, further calls return an empty Check with readOk false.
    if (m_taken >= m_files.size())
        return {};
    while (m_done.empty()) {
        // The window keeps painting while a large file is read.
        if (m_ready.wait_for(lock, std::chrono::milliseconds(50), [this] { return !m_done.empty(); }))
            break;
        if (idle) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }
    FtpMirror::Check c = std::move(m_done.front());
    m_done.pop_front();
    ++m_taken;
    // Frees the taken content from the budget and wakes the worker if it waits for room.
    m_bytesAhead -= c.content.size();
    lock.unlock();
    m_room.notify_one();
    return c;
}

bool FtpMirror::remember(const QString& localFile, const QByteArray& content, QString* error) const
{
    const QString path = mirrorPathOf(localFile);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Datei %1 liegt nicht im Exportordner.").arg(QDir::toNativeSeparators(localFile));
        return false;
    }
    // The result of mkpath is not checked; a failure shows up as the open error below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A plain write is enough: a torn copy only differs from the page and gets it sent again.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        if (error)
            *error = QStringLiteral("Datei %1 kann nicht geschrieben werden: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace ladora
