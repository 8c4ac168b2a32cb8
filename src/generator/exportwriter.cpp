#include "generator/exportwriter.h"

#include "design/render.h"
#include "support/filereuse.h"
#include "support/shopmanager.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>

namespace ladora {

namespace {

// The writer is woken for a batch of pages, not for each one: a wake-up per page costs more than
// the page. The run waits when a few batches are queued, so memory stays small.
constexpr qsizetype kBatchChars = 64 * 1024;
constexpr qsizetype kMaxQueuedChars = 8 * kBatchChars;

} // namespace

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
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    m_drained.wait(lock, [this] { return !m_error.isEmpty() || m_queuedChars < kMaxQueuedChars; });
    if (!m_error.isEmpty()) {
        *error = m_error;
        return false;
    }
    m_queuedChars += text.size();
    m_queue.push_back({path, text, stripComments});
    if (!m_busy && m_queuedChars >= kBatchChars)
        m_wake.notify_one();
    return true;
}

bool ExportWriter::finish(QString* error)
{
    {
        std::unique_lock lock(m_mutex);
        m_stop = true;
        m_wake.notify_one();
        m_drained.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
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
        if (m_queue.empty()) {
            if (m_stop)
                return;
            continue;
        }
        std::deque<Item> batch;
        batch.swap(m_queue);
        m_busy = true;
        lock.unlock();

        QString failure;
        qsizetype done = 0;
        for (Item& item : batch) {
            if (failure.isEmpty()) {
                const QByteArray bytes = toWin1252(item.stripComments ? stripCommentLines(item.text) : item.text);
                if (!m_asideDir.isEmpty() && item.path.startsWith(m_exportDir))
                    takeOverFile(m_asideDir + item.path.mid(m_exportDir.size()), item.path);
                QString reason;
                if (!writeFileOver(item.path, bytes, &reason))
                    failure = QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.\r\r%2")
                                  .arg(QDir::toNativeSeparators(item.path), reason);
            }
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
        m_drained.notify_all();
    }
}

namespace {

struct Removal
{
    ~Removal() { wait(); }
    bool wait()
    {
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
    static Removal r;
    return r;
}

} // namespace

void BackgroundRemoval::start(const QString& path)
{
    Removal& r = removal();
    r.wait();
    std::lock_guard lock(r.mutex);
    r.ok = true;
    r.thread = std::thread([&r, path] { r.ok = deleteFolderTree(path); });
}

bool BackgroundRemoval::wait()
{
    return removal().wait();
}

} // namespace ladora
