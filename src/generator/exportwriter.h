#pragma once
#include "design/textstream.h"
#include "support/filereuse.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class QSaveFile;
class QTemporaryFile;

namespace ladora {

// Writes the generated pages on a second thread, so encoding and the file system's work overlap
// with building the next page. Files are written in the order handed over. The first failure stops
// the writing; its message comes back from the next call of the run's thread.
class ExportWriter
{
public:
    ExportWriter() = default;
    ~ExportWriter();
    ExportWriter(const ExportWriter&) = delete;
    ExportWriter& operator=(const ExportWriter&) = delete;

    // Files of the folder's previous state, moved aside to asideDir, are taken over and written over
    // where the new folder has a file of the same name. Set before the first write.
    void reuseFrom(const QString& exportDir, const QString& asideDir);
    // Queues the text for the absolute path, in Windows-1252; with stripComments the comment-line
    // cleanup of the design filler runs here too. Waits while much is queued already. Returns false
    // with the message of an earlier failure.
    bool write(const QString& path, const QString& text, bool stripComments, QString* error);
    // Waits until every queued file is on disk; false with the message of the first failure.
    bool finish(QString* error);
    // The failure message so far, without waiting.
    bool failed(QString* error) const;

private:
    struct Item
    {
        QString path;
        QString text;
        bool stripComments = false;
    };
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // the writer: work arrived or stop
    std::condition_variable m_drained; // the run: room in the queue or all written
    std::deque<Item> m_queue;
    qsizetype m_queuedChars = 0;
    bool m_busy = false;
    bool m_stop = false;
    QString m_error;
    QString m_exportDir;
    QString m_asideDir;
    std::thread m_thread;
};

// A file written in pieces on the run's own thread, in Windows-1252 byte for byte: over the file
// of the same name, or atomically (the old file stays until the new one is complete).
class TextFileStream : public TextSink
{
public:
    enum Mode { Over, Atomic };
    TextFileStream(const QString& path, Mode mode);
    ~TextFileStream() override;
    void put(QStringView piece) override;
    void finish() override;
    // False with the message of the first failure.
    bool ok(QString* error) const;

private:
    void flush();
    void writeBytes(const QByteArray& bytes);
    void fail(const QString& reason);

    QString m_path;
    FileOverWriter m_over;
    std::unique_ptr<QSaveFile> m_atomic;
    QString m_text;
    QString m_error;
};

// A text that may grow large, kept in a temporary file beyond a first part in memory, and handed
// on once complete.
class TextSpill
{
public:
    TextSpill();
    ~TextSpill();
    TextSpill& operator<<(const QString& piece);
    // The text so far into the sink (without finishing it); false with a message when the temporary
    // file failed.
    bool replay(TextSink& sink, QString* error) const;

private:
    QString m_memory;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_spilled = 0; // characters in the file
    bool m_failed = false;
};

// Removes the folder a run left aside, with its contents, on a thread of its own: the program goes on
// meanwhile. A second removal, and the end of the program, wait for the first.
class BackgroundRemoval
{
public:
    static void start(const QString& path);
    // Waits for the removal under way; false when it left something behind.
    static bool wait();
};

} // namespace ladora
