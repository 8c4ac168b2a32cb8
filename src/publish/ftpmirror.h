#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ladora {

// Every file below the export folder, a folder's own files (sorted by name) before its sub-folders.
QStringList collectUploadList(const QString& exportDir);

// Equal for the upload: in ".html" files the first creation-date meta element is left out of the
// comparison when both texts carry one, so a page rebuilt without other changes is not sent again.
bool sameForUpload(const QByteArray& a, const QByteArray& b, bool html);

// The mirror folder holds a copy of every file as it was last sent, under the same relative path as
// in the export folder. It decides which files have changed since the last upload.
class FtpMirror
{
public:
    FtpMirror(const QString& exportDir, const QString& mirrorDir);

    struct Check
    {
        bool readOk = false;
        bool changed = true;        // differs from the mirror copy (or there is none)
        bool mirrorCurrent = false; // the mirror copy is byte for byte the file
        qint64 mirrorSize = -1;     // size of the mirror copy, -1 without one
        QByteArray content;         // the file, read once: it is what gets sent and mirrored
        QString error;
    };
    Check check(const QString& localFile) const;

    // Records a file as sent. Called only after its transfer succeeded, so a file whose transfer
    // failed counts as changed at the next upload.
    bool remember(const QString& localFile, const QByteArray& content, QString* error = nullptr) const;

    // Path of the copy; empty for a file outside the export folder.
    QString mirrorPathOf(const QString& localFile) const;
    // The file's folder relative to the export folder with "/" separators, empty for the export
    // folder itself; false for a file outside it.
    bool relativeFolderOf(const QString& localFile, QString* folder) const;

private:
    QString m_exportDir;
    QString m_mirrorDir;
};

// Runs the mirror checks of an upload list on a second thread, ahead of the upload: the comparison
// of an unchanged site is done while the connection test waits for the server. The contents read
// ahead are bounded, so a first upload of a large site does not end up in memory whole. Each file is
// still read once.
class MirrorCheckAhead
{
public:
    // keepUnchanged: also keep the content of unchanged files (every file is sent).
    MirrorCheckAhead(const QString& exportDir, const QString& mirrorDir, QStringList files, bool keepUnchanged);
    ~MirrorCheckAhead();
    MirrorCheckAhead(const MirrorCheckAhead&) = delete;
    MirrorCheckAhead& operator=(const MirrorCheckAhead&) = delete;

    // True when made for this upload.
    bool serves(const QStringList& files, const QString& exportDir, const QString& mirrorDir, bool keepUnchanged) const
    {
        return files == m_files && exportDir == m_exportDir && mirrorDir == m_mirrorDir &&
               keepUnchanged == m_keepUnchanged;
    }
    // The check of the next file of the list, in list order; idle runs while it is not ready yet.
    FtpMirror::Check next(const std::function<void()>& idle = {});

private:
    void work();

    FtpMirror m_mirror;
    QString m_exportDir;
    QString m_mirrorDir;
    QStringList m_files;
    bool m_keepUnchanged;
    std::mutex m_mutex;
    std::condition_variable m_ready; // a check is done
    std::condition_variable m_room;  // the upload took one, or stop
    std::deque<FtpMirror::Check> m_done;
    qsizetype m_bytesAhead = 0;
    qsizetype m_taken = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace ladora
