#pragma once
#include "publish/ftpaccount.h"
#include "publish/ftpsession.h"

#include <QStringList>

#include <memory>

namespace ladora {

// How the window (or an unattended run, or a test) follows and steers an upload.
class FtpUploadObserver
{
public:
    virtual ~FtpUploadObserver() = default;
    // Polled before every FTP command and while a transfer runs; true aborts it and drops the connection.
    virtual bool cancelled() { return false; }
    // The progress bar: position of maximum files done (sent or not).
    virtual void setProgress(int position, int maximum)
    {
        (void)position;
        (void)maximum;
    }
    // The remote folder and the local file now looked at.
    virtual void showFile(const QString& remoteFolder, const QString& localFile)
    {
        (void)remoteFolder;
        (void)localFile;
    }
    // The hourglass during the connection test.
    virtual void setBusy(bool busy) { (void)busy; }
};

struct FtpUploadStats
{
    int files = 0;   // looked at
    int sent = 0;    // stored on the server
    int skipped = 0; // unchanged and not sent
};

// The connection test and the upload of the generated site. Every failure is shown through the
// message boxes as it happens (never once the observer reported a cancel); the functions return
// whether they succeeded.
class MirrorCheckAhead;

class FtpPublisher
{
public:
    explicit FtpPublisher(const FtpAccount& account = {});
    ~FtpPublisher();
    FtpPublisher(const FtpPublisher&) = delete;
    FtpPublisher& operator=(const FtpPublisher&) = delete;

    void setAccount(const FtpAccount& account);
    const FtpAccount& account() const { return m_account; }
    void setObserver(FtpUploadObserver* observer) { m_observer = observer; }
    void setTimeouts(const NetTimeouts& timeouts);

    // Connection check, login (three attempts), login and remote folder (offering to create a missing
    // one), test file written by FTP and read back over HTTP, test file removed. On success the
    // control connection stays open for the upload.
    bool testConnection();
    bool isConnected() const { return m_session.isConnected(); }
    void disconnect();

    // Sends the files (full paths below exportDir, in list order) into the remote folder. With the
    // only-changed option a file equal to its copy in mirrorDir is left out. Needs the open
    // connection of a passed test; logs in and tests first when there is none.
    bool upload(const QStringList& files, const QString& exportDir, const QString& mirrorDir);
    // Starts the comparison with the mirror folder for a coming upload of these files, so that it runs
    // while the connection test waits. A new account drops it.
    void prepareUpload(const QStringList& files, const QString& exportDir, const QString& mirrorDir);

    // The whole publishing without any dialog: silent validation (its message shown on failure),
    // connection test, upload.
    bool publish(const QStringList& files, const QString& exportDir, const QString& mirrorDir);

    const FtpUploadStats& stats() const { return m_stats; }
    // Absolute remote folder for a normalized folder below the login folder.
    QString absoluteRemote(const QString& normalizedFolder) const;
    QString loginFolder() const { return m_loginFolder; }

    // Creates a normalized folder path below the login folder level by level. On failure the message
    // is shown and the connection closed.
    bool createFolderPath(const QString& normalizedFolder);

private:
    bool cancelled() const;
    bool loginWithRetries();
    bool changeFolder(const QString& absolute, bool showErrors);
    void failConnection(const QString& message);
    QString remoteFolderOfAccount() const;

    FtpAccount m_account;
    FtpSession m_session;
    NetTimeouts m_timeouts;
    FtpUploadObserver* m_observer = nullptr;
    FtpUploadStats m_stats;
    QString m_loginFolder;
    QString m_currentFolder;
    std::unique_ptr<MirrorCheckAhead> m_ahead;
};

} // namespace ladora
