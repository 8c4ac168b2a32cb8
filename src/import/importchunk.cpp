/*
 * Fills ImportChunk's flat buffers and runs chunks on a worker thread through ChunkWriter.
 * submit() hands one chunk and its commit flag to loop(), which runs the work without holding the
 * lock and then stores the outcome and error. wait() blocks until that outcome is ready, so
 * callers alternate submit() and wait().
 */
#include "import/importchunk.h"

namespace ladora {

void ImportChunk::clear()
{
    texts.clear();
    params.clear();
    calls.clear();
    rows.clear();
    undo.clear();
    cleared.clear();
    linked.clear();
}

void ImportChunk::bind(std::string_view text)
{
    // The text's offset is the size of texts before the append, so textAt(offset, length) finds it
    // again.
    params.push_back({Param::Text, quint32(texts.size()), quint32(text.size()), 0, 0});
    texts.append(text);
}

ChunkWriter::ChunkWriter(Work work) : m_work(std::move(work))
{
    // Started in the body, after every member has been initialised, because the thread reads them
    // at once.
    m_thread = std::thread([this] { loop(); });
}

ChunkWriter::~ChunkWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ChunkWriter::submit(ImportChunk* chunk, bool commit)
{
    {
        std::lock_guard lock(m_mutex);
        m_chunk = chunk;
        m_commit = commit;
        // Cleared here, so a later wait() blocks until this chunk is done.
        m_done = false;
    }
    m_changed.notify_all();
}

int ChunkWriter::wait(QString* error)
{
    std::unique_lock lock(m_mutex);
    // m_done starts out true, so a wait() with nothing submitted returns the initial outcome 0 at
    // once.
    m_changed.wait(lock, [this] { return m_done; });
    *error = m_error;
    return m_outcome;
}

void ChunkWriter::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || m_chunk; });
        // Quit is checked before a pending chunk, so a chunk that has not been picked up yet is
        // not run.
        if (m_quit)
            return;
        ImportChunk* chunk = m_chunk;
        const bool commit = m_commit;
        // Cleared before unlocking, so the same chunk is not run twice.
        m_chunk = nullptr;
        // The work runs unlocked, so submit() and wait() are not held up by it.
        lock.unlock();
        QString error;
        const int outcome = m_work(*chunk, commit, &error);
        lock.lock();
        m_outcome = outcome;
        m_error = error;
        m_done = true;
        m_changed.notify_all();
    }
}

} // namespace ladora
