#pragma once
#include "publish/ftpaccount.h"
#include "publish/ftpsession.h"
#include "support/messages.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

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
    int files = 0;    // looked at
    int sent = 0;     // stored on the server and confirmed by its size
    int skipped = 0;  // unchanged and not sent
    int repaired = 0; // unchanged, but the server's copy had another size or was missing: sent again
};

class MirrorCheckAhead;

// The connection test and the upload of the generated site. Every failure is shown through the
// message boxes as it happens (never once the observer reported a cancel); the functions return
// whether they succeeded.
class FtpPublisher
{
public:
    explicit FtpPublisher(const FtpAccount& account = {});
    ~FtpPublisher();
    FtpPublisher(const FtpPublisher&) = delete;
    FtpPublisher& operator=(const FtpPublisher&) = delete;

    void setAccount(const FtpAccount& account);
    // The account, with the certificate or host key the owner accepted during a test.
    const FtpAccount& account() const { return m_account; }
    void setObserver(FtpUploadObserver* observer) { m_observer = observer; }
    void setTimeouts(const NetTimeouts& timeouts);

    // Connection check, login (three attempts), remote folder (offering to create a missing one),
    // test file written by FTP and read back over HTTP, test file removed. On success the connection
    // stays open for the upload.
    bool testConnection();
    // The same test on a thread of its own, while the site is generated: nothing is shown and nothing
    // asked there. finishTestAhead() (on the window thread) waits for it, shows what it had to say,
    // asks what it left open (create the folder? accept the certificate?) and goes on from there.
    void startTestAhead();
    bool testAheadStarted() const { return m_aheadStarted; }
    bool finishTestAhead();
    bool isConnected() const { return m_session.isConnected(); }
    void disconnect();

    // Sends the files (full paths below exportDir, in list order) into the remote folder, on as many
    // connections as the account allows. With the only-changed option a file equal to its copy in
    // mirrorDir is left out, unless the server's copy has another size. Needs the open connection of
    // a passed test; logs in and tests first when there is none.
    bool upload(const QStringList& files, const QString& exportDir, const QString& mirrorDir);
    // Starts the comparison with the mirror folder for a coming upload of these files, so that it runs
    // while the connection test waits. A new account drops it.
    void prepareUpload(const QStringList& files, const QString& exportDir, const QString& mirrorDir);
    // The mirror folder of the coming upload: the test lists the remote folders it has copies of
    // during its pauses, so the upload can tell which copies on the server are damaged.
    void setMirrorFolder(const QString& mirrorDir) { m_mirrorDir = mirrorDir; }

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
    enum class Phase { Reach, Login, Folder, AskCreate, Write, Done };
    struct Test
    {
        Phase phase = Phase::Reach;
        bool background = false;
        QList<MessageRequest> notes; // what the background test would have shown
        PeerIdentity trust;          // a certificate or host key waiting for the owner's word
    };
    struct InFlight;

    bool cancelled() const;
    bool runTest();
    bool loginWithRetries();
    bool askTrust();
    bool writeTestFile(const QString& absoluteFolder);
    void removeLeftoverTestFiles(const QString& absoluteFolder);
    void listMirrorFolders();
    void pause(int ms, const std::function<void()>& work = {});
    void say(const MessageRequest& request);
    void sayError(const QString& text);
    void sayInformation(const QString& text);
    void sayFailure(const QString& lead);
    bool changeFolder(const QString& absolute, bool showErrors);
    bool ensureFolder(const QString& folder, const QString& absolute);
    void failConnection(const QString& message);
    void stopTestAhead();
    QString remoteFolderOfAccount() const;
    bool remoteCopyDamaged(const QString& absoluteFolder, const QString& name, qint64 mirrorSize);
    bool verifyStore(const InFlight& item, const FtpReply& reply, QString* problem);

    FtpAccount m_account;
    FtpSession m_session;
    NetTimeouts m_timeouts;
    FtpUploadObserver* m_observer = nullptr;
    FtpUploadStats m_stats;
    QString m_loginFolder;
    QString m_mirrorDir;
    Test m_test;
    // Remote folders (absolute, as the upload names them) with their files, listed for the repair
    // of damaged copies; a folder the server does not have is in m_missingFolders.
    QHash<QString, RemoteFolder> m_remote;
    QSet<QString> m_missingFolders;
    QSet<QString> m_unlistedFolders; // the server would not list them
    std::unique_ptr<MirrorCheckAhead> m_ahead;
    std::thread m_aheadThread;
    std::atomic<bool> m_aheadRunning{false};
    std::atomic<bool> m_aheadCancel{false};
    std::atomic<bool> m_inBackground{false};
    bool m_aheadStarted = false;
    bool m_aheadResult = false;
};

} // namespace ladora
