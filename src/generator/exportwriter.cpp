/*
 * Moves generated text to disk in three ways. ExportWriter queues whole files for a writer thread,
 * which it starts on the first write and joins in finish. TextFileStream encodes and writes one
 * file in pieces on the caller's thread. TextSpill holds a long text in memory and a temporary
 * file until replay hands it to a TextSink such as a TextFileStream. Each of them encodes to
 * Windows-1252 and keeps only the first failure message, while BackgroundRemoval runs folder
 * deletions one at a time on a static thread that a later start and program exit join.
 */
#include "generator/exportwriter.h"

#include "design/render.h"
#include "support/filereuse.h"
#include "support/shopmanager.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace ladora {

namespace {

// The writer is woken for a batch of pages, not for each one: a wake-up per page costs more than
// the page. The run waits when a few batches are queued, so memory stays small.
constexpr qsizetype kBatchChars = 64 * 1024;
constexpr qsizetype kMaxQueuedChars = 8 * kBatchChars;

} // namespace

// The destructor drains the queue and joins the writer, but drops any failure found there, so a
// caller that needs the message calls finish first.
ExportWriter::~ExportWriter()
{
    QString ignored;
    finish(&ignored);
}

void ExportWriter::reuseFrom(const QString& exportDir, const QString& asideDir)
{
    std::lock_guard lock(m_mutex);
    m_exportDir = exportDir + QLatin1Char('/');
    m_asideDir = asideDir + QLatin1Char('/');
}

bool ExportWriter::write(const QString& path, const QString& text, bool stripComments, QString* error)
{
    std::unique_lock lock(m_mutex);
    // The thread starts on the first write after construction or after a finish, because finish
    // joins it and leaves it unjoinable.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    // Example: with 524288 characters (8 batches of 65536) queued, the run blocks here until the
    // writer takes a batch and subtracts its size; a failure releases it at once.
    m_drained.wait(lock, [this] { return !m_error.isEmpty() || m_queuedChars < kMaxQueuedChars; });
    if (!m_error.isEmpty()) {
        *error = m_error;
        return false;
    }
    m_queuedChars += text.size();
    m_queue.push_back({path, text, stripComments});
    // No wake-up while the writer is busy: when it comes back it tests m_queuedChars itself before
    // sleeping, so nothing queued meanwhile is lost. Below 65536 characters the items wait for
    // more text or for finish.
    if (!m_busy && m_queuedChars >= kBatchChars)
        m_wake.notify_one();
    return true;
}

bool ExportWriter::finish(QString* error)
{
    {
        std::unique_lock lock(m_mutex);
        // m_stop makes the writer take the remaining items, however few, and return once the queue
        // is empty.
        m_stop = true;
        m_wake.notify_one();
        m_drained.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    // Clearing m_stop lets a later write start a fresh thread; m_error stays set, so such a write
    // returns the old message.
    m_stop = false;
    *error = m_error;
    return m_error.isEmpty();
}

bool ExportWriter::failed(QString* error) const
{
    std::lock_guard lock(m_mutex);
    *error = m_error;
    return !m_error.isEmpty();
}

void ExportWriter::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_queuedChars >= kBatchChars; });
        // Woken by stop with nothing left, the writer ends; woken with an empty queue otherwise,
        // as after a failure cleared it, it waits again.
        if (m_queue.empty()) {
            if (m_stop)
                return;
            continue;
        }
        std::deque<Item> batch;
        // The whole queue is taken at once and the lock released, so write can keep queuing while
        // this batch is encoded and written.
        batch.swap(m_queue);
        m_busy = true;
        lock.unlock();

        QString failure;
        qsizetype done = 0;
        for (Item& item : batch) {
            if (failure.isEmpty()) {
                const QByteArray bytes =
                    item.stripComments ? stripCommentLinesToWin1252(item.text) : toWin1252(item.text);
                qint64 oldSize = -1;
                // Example: with exportDir "/out/" and asideDir "/old/", the item "/out/css/a.css"
                // takes over "/old/css/a.css"; oldSize starts at -1 and is handed on to
                // writeFileOver.
                if (!m_asideDir.isEmpty() && item.path.startsWith(m_exportDir))
                    takeOverFile(m_asideDir + item.path.mid(m_exportDir.size()), item.path, &oldSize);
                QString reason;
                if (!writeFileOver(item.path, bytes, &reason, oldSize))
                    failure = QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.\r\r%2")
                                  .arg(QDir::toNativeSeparators(item.path), reason);
            }
            // Skipped items still count, so m_queuedChars drops by exactly what this batch held.
            done += item.text.size();
            item = {};
        }

        lock.lock();
        m_busy = false;
        m_queuedChars -= done;
        if (!failure.isEmpty() && m_error.isEmpty()) {
            // Nothing after a failure is written: the run ends with what stood before it.
            m_error = failure;
            m_queue.clear();
            m_queuedChars = 0;
        }
        // notify_all wakes both a run blocked in write and one waiting in finish for an idle,
        // empty queue.
        m_drained.notify_all();
    }
}

TextFileStream::TextFileStream(const QString& path, Mode mode) : m_path(path)
{
    if (mode == Atomic) {
        m_atomic = std::make_unique<QSaveFile>(path);
        if (!m_atomic->open(QIODevice::WriteOnly))
            fail(m_atomic->errorString());
    } else if (!m_over.open(path)) {
        fail(m_over.errorString());
    }
}

TextFileStream::~TextFileStream() = default;

void TextFileStream::put(QStringView piece)
{
    m_text.append(piece);
    if (m_text.size() >= kBatchChars)
        flush();
}

void TextFileStream::flush()
{
    // A surrogate pair is one character of the file: its first half waits for the second.
    qsizetype n = m_text.size();
    // Example: 65537 characters ending in a high surrogate write 65536 and keep one back for the
    // next put or for finish.
    if (n > 0 && m_text.at(n - 1).isHighSurrogate())
        --n;
    writeBytes(toWin1252(QStringView(m_text).left(n)));
    m_text.remove(0, n);
}

void TextFileStream::writeBytes(const QByteArray& bytes)
{
    if (!m_error.isEmpty() || bytes.isEmpty())
        return;
    if (m_atomic ? m_atomic->write(bytes) != bytes.size() : !m_over.write(bytes.constData(), bytes.size()))
        fail(m_atomic ? m_atomic->errorString() : m_over.errorString());
}

void TextFileStream::finish()
{
    flush();
    // A first half without its second, at the very end.
    writeBytes(toWin1252(m_text));
    m_text.clear();
    // The QSaveFile is committed only when every write succeeded; an uncommitted one is discarded
    // and the old file stays as it was.
    if (m_error.isEmpty() && !(m_atomic ? m_atomic->commit() : m_over.close()))
        fail(m_atomic ? m_atomic->errorString() : m_over.errorString());
}

void TextFileStream::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.\r\r%2")
                      .arg(QDir::toNativeSeparators(m_path), reason);
}

bool TextFileStream::ok(QString* error) const
{
    if (error)
        *error = m_error;
    return m_error.isEmpty();
}

namespace {

// Up to this many characters the text stays in memory.
constexpr qsizetype kSpillChars = 256 * 1024;

} // namespace

TextSpill::TextSpill() = default;

TextSpill::~TextSpill() = default;

TextSpill& TextSpill::operator<<(const QString& piece)
{
    m_memory.append(piece);
    // Example: pieces pile up until memory holds at least 262144 characters; then all of it goes
    // to the file as raw UTF-16, two bytes per character, and memory starts empty again.
    if (m_memory.size() >= kSpillChars && !m_failed) {
        if (!m_file) {
            m_file = std::make_unique<QTemporaryFile>();
            m_failed = !m_file->open();
        }
        const qint64 bytes = m_memory.size() * qint64(sizeof(char16_t));
        if (!m_failed && m_file->write(reinterpret_cast<const char*>(m_memory.utf16()), bytes) == bytes) {
            m_spilled += m_memory.size();
            m_memory.clear();
        } else {
            // After a failure nothing more is spilled; the text keeps growing in memory and replay
            // reports the failure.
            m_failed = true;
        }
    }
    return *this;
}

bool TextSpill::replay(TextSink& sink, QString* error) const
{
    if (m_failed) {
        if (error)
            *error = QStringLiteral("Die temporäre Datei '%1' kann nicht geschrieben werden.")
                         .arg(m_file ? QDir::toNativeSeparators(m_file->fileName()) : QString());
        return false;
    }
    if (m_file) {
        // The file is read back through a second handle by its name, so the bytes buffered in the
        // first must be flushed before.
        m_file->flush();
        QFile in(m_file->fileName());
        if (!in.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Die temporäre Datei '%1' kann nicht gelesen werden.")
                             .arg(QDir::toNativeSeparators(m_file->fileName()));
            return false;
        }
        QString chunk;
        for (qint64 left = m_spilled; left > 0;) {
            // Example: 300000 spilled characters arrive as four chunks of 65536 and one of 37856;
            // a chunk may end between the halves of a surrogate pair, which TextFileStream::flush
            // holds back.
            const qsizetype n = qsizetype(qMin<qint64>(left, kBatchChars));
            chunk.resize(n);
            if (in.read(reinterpret_cast<char*>(chunk.data()), n * qint64(sizeof(char16_t))) !=
                n * qint64(sizeof(char16_t))) {
                if (error)
                    *error = QStringLiteral("Die temporäre Datei '%1' kann nicht gelesen werden.")
                                 .arg(QDir::toNativeSeparators(m_file->fileName()));
                return false;
            }
            sink.put(chunk);
            left -= n;
        }
    }
    for (qsizetype at = 0; at < m_memory.size(); at += kBatchChars)
        sink.put(QStringView(m_memory).mid(at, kBatchChars));
    return true;
}

namespace {

struct Removal
{
    ~Removal() { wait(); }
    bool wait()
    {
        // Joining under the mutex keeps start on another thread from replacing the thread in the
        // middle of the join.
        std::lock_guard lock(mutex);
        if (thread.joinable())
            thread.join();
        return ok;
    }
    std::mutex mutex;
    std::thread thread;
    bool ok = true;
};

Removal& removal()
{
    // A function-local static: it is built on first use and destroyed at program end, where its
    // destructor joins the last removal.
    static Removal r;
    return r;
}

} // namespace

void BackgroundRemoval::start(const QString& path)
{
    Removal& r = removal();
    // The previous removal is finished first, so only one runs at a time; its result is
    // overwritten just below.
    r.wait();
    std::lock_guard lock(r.mutex);
    r.ok = true;
    // The lambda copies path and r lives until program end, so the thread needs nothing from this
    // call's frame.
    r.thread = std::thread([&r, path] { r.ok = deleteFolderTree(path); });
}

bool BackgroundRemoval::wait()
{
    return removal().wait();
}

} // namespace ladora
