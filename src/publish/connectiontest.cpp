// The connection test of the publisher: in the foreground it shows its messages and asks as it goes;
// ahead of the upload it runs on a thread of its own, keeps what it would have shown and stops where
// it would have to ask.
#include "publish/ftpmirror.h"
#include "publish/ftppublisher.h"
#include "publish/httpcheck.h"
#include "support/errors.h"
#include "support/wait.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <chrono>
#include <curl/curl.h>

namespace ladora {
namespace {

// The bytes written by FTP and expected back over HTTP; leftover test files are recognised as
// prefixes of them.
constexpr const char* kTestContent = "UploadTestFile";

QString withHint(const QString& text)
{
    return text + ftpHintText();
}

// The control connection was never established, or broke on the socket level.
bool isSocketError(const FtpReply& r)
{
    // A timeout counts as a socket error only when no connection was made; a timeout after
    // connecting is sorted among the login failures instead.
    switch (static_cast<CURLcode>(r.curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SSL_CONNECT_ERROR:
        return true;
    case CURLE_OPERATION_TIMEDOUT:
        return !r.connected;
    default:
        return false;
    }
}

// Marks the observer busy for one scope and clears it on every way out, early returns included; a
// null observer is allowed, and copying is forbidden so busy is cleared only once.
class BusyGuard
{
public:
    explicit BusyGuard(FtpUploadObserver* o) : m_o(o)
    {
        if (m_o)
            m_o->setBusy(true);
    }
    ~BusyGuard()
    {
        if (m_o)
            m_o->setBusy(false);
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    FtpUploadObserver* m_o;
};

HttpProxy proxyOf(const FtpAccount& a)
{
    return {a.httpProxy, a.proxyHost, a.proxyPort, a.proxyUser, a.proxyPassword};
}

} // namespace

// While the ahead test runs, only m_aheadCancel counts; finishTestAhead carries the observer's
// cancel over into it.
bool FtpPublisher::cancelled() const
{
    if (m_inBackground)
        return m_aheadCancel;
    return m_observer && m_observer->cancelled();
}

void FtpPublisher::say(const MessageRequest& request)
{
    // In the background nothing is shown: the request is kept in m_test.notes, and finishTestAhead
    // shows the notes in order.
    if (m_test.background)
        m_test.notes.append(request);
    else
        Messages::show(request);
}

void FtpPublisher::sayError(const QString& text)
{
    const QString shown = errorDisplayText(text);
    // An empty display text means nothing is shown.
    if (!shown.isEmpty())
        say({MsgType::Error, MsgButtons::Ok, MsgAnswer::Ok, {}, shown, 0, false});
}

// One of the test's failures: the lead, then the hint text; nothing once the user cancelled.
void FtpPublisher::sayFailure(const QString& lead)
{
    if (!cancelled())
        say({MsgType::Error, MsgButtons::Ok, MsgAnswer::Ok, {}, withHint(lead), 0, false});
}

void FtpPublisher::sayInformation(const QString& text)
{
    say({MsgType::Information, MsgButtons::Ok, MsgAnswer::Ok, {}, text, 0, false});
}

// Pads to at least ms including the work's own time: ms 500 with work taking 320 waits 180 more;
// work taking 600 waits not at all.
void FtpPublisher::pause(int ms, const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    if (work)
        work();
    const qint64 left = ms - timer.elapsed();
    if (left <= 0)
        return;
    if (!m_test.background) {
        waitMs(static_cast<int>(left));
        return;
    }
    // In the background it sleeps in slices of at most 10 ms and checks cancelled() between them,
    // so a stop ends the wait within about 10 ms.
    while (timer.elapsed() < ms && !cancelled())
        std::this_thread::sleep_for(std::chrono::milliseconds(qMin<qint64>(10, ms - timer.elapsed())));
}

void FtpPublisher::failConnection(const QString& message)
{
    // Disconnects first; the error is kept quiet once the user cancelled.
    disconnect();
    if (!cancelled())
        sayError(message);
}

bool FtpPublisher::loginWithRetries()
{
    QString lastMessage;
    // Up to three attempts with 500 ms between them; identity, TLS and other non-socket failures
    // of an unconnected attempt end at once, while socket errors and failures after connecting are
    // retried with their message remembered.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const FtpReply r = m_session.login();
        if (r.transportOk()) {
            // The folder after login is kept for resolving the remote paths.
            m_loginFolder = m_session.loginFolder();
            return true;
        }
        if (r.cancelled || cancelled())
            return false;
        if (r.identity.problem != PeerIdentity::Problem::None) {
            // Not a failed attempt: the owner has to decide (or is told why it cannot be).
            m_test.trust = r.identity;
            return false;
        }
        if (r.curlCode == CURLE_USE_SSL_FAILED) { // the server will not speak TLS: no retry helps
            sayError(r.errorText);
            return false;
        }
        // Socket failures keep curl's error text in the message for the final warning.
        if (isSocketError(r)) {
            lastMessage = QStringLiteral("Verbindungsversuch fehlgeschlagen!\r\r") + r.errorText +
                          QStringLiteral("\r\r") + ftpHintText();
        } else if (r.connected) {
            // A rejected login says so by its reply code; servers word the text differently.
            if (r.loginDenied || r.replyText.contains(QLatin1String("cannot log in"), Qt::CaseInsensitive))
                lastMessage = withHint(
                    QStringLiteral("Verbindungsversuch für Benutzer %1 fehlgeschlagen!\r\r").arg(m_account.user));
            else
                lastMessage = withHint(QStringLiteral("Zeitüberschreitung beim Verbindungsversuch!\r\r"));
        } else {
            // Any other failure without a connection is shown at once and not retried.
            sayError(r.errorText);
            return false;
        }
        // No pause after the third attempt.
        if (attempt < 3)
            pause(500);
        if (cancelled())
            return false;
    }
    // After three failed attempts only the last failure's message is shown, as a warning.
    say({MsgType::Warning, MsgButtons::Ok, MsgAnswer::Ok, QStringLiteral("Warnung"), lastMessage, 0, true});
    return false;
}

// An unknown certificate or host key is accepted only by an explicit Yes; a changed or expired one
// never. True when the owner accepted it (the login is then tried again).
bool FtpPublisher::askTrust()
{
    // Copied because every case below clears m_test.trust.
    const PeerIdentity id = m_test.trust;
    const QString host = m_account.host.trimmed();
    const QString what = id.ssh ? QStringLiteral("SSH-Schlüssel") : QStringLiteral("Zertifikat");
    switch (id.problem) {
    case PeerIdentity::Problem::None:
        return false;
    // Expired and changed identities are reported and refused; clearing trust makes runTest
    // disconnect and end.
    case PeerIdentity::Problem::Expired:
        m_test.trust = {};
        say({MsgType::Error,
             MsgButtons::Ok,
             MsgAnswer::Ok,
             {},
             QStringLiteral("Das Zertifikat des Servers '%1' ist abgelaufen.\r\r%2\r\rDie Verbindung wurde nicht "
                            "aufgebaut. Bitten Sie Ihren Anbieter, das Zertifikat zu erneuern.")
                 .arg(host, id.details),
             0,
             false});
        return false;
    case PeerIdentity::Problem::Changed:
        m_test.trust = {};
        say({MsgType::Warning, MsgButtons::Ok, MsgAnswer::Ok, QStringLiteral("Warnung"),
             QStringLiteral("Achtung: Der Server '%1' weist sich mit einem anderen %2 aus als dem, den Sie "
                            "angenommen haben!\r\rAngenommen: %3\rJetzt: %4\r\rDie Verbindung wurde nicht aufgebaut: "
                            "ein anderer Rechner könnte sich als Ihr Server ausgeben. Hat Ihr Anbieter den %2 "
                            "erneuert, vergessen Sie den angenommenen in den FTP-Einstellungen (Seite "
                            "\"Erweitert\") und verbinden Sie sich neu.")
                 .arg(host, what, trustedFingerprint(m_account), id.fingerprint),
             0, true});
        return false;
    case PeerIdentity::Problem::Unknown:
        break;
    }
    // In the background the unknown identity stays in m_test.trust, so the foreground run of
    // finishTestAhead asks.
    if (m_test.background)
        return false;
    // Cleared before asking, so a No leaves no pending question.
    m_test.trust = {};
    const QString intro =
        id.ssh ? QStringLiteral("Der Server '%1' ist noch unbekannt. Er weist sich mit diesem SSH-Schlüssel aus:")
                     .arg(host)
               : QStringLiteral("Das Zertifikat des Servers '%1' ist von keiner bekannten Stelle bestätigt (zum "
                                "Beispiel selbst ausgestellt):")
                     .arg(host);
    const QString text = intro + QStringLiteral("\r\r%1\rFingerabdruck (SHA-256):\r%2\r\rVergleichen Sie den "
                                                "Fingerabdruck mit den Angaben Ihres Anbieters. Stimmt er überein, "
                                                "nehmen Sie den %3 an; künftig wird für diesen Server nur noch "
                                                "dieser angenommen.\r\r%3 annehmen?")
                                     .arg(id.details, id.fingerprint, what);
    const MsgAnswer answer = Messages::show(
        {MsgType::Warning, MsgButtons::YesNo, MsgAnswer::No, QStringLiteral("Bestätigung"), text, 0, true});
    if (answer != MsgAnswer::Yes)
        return false;
    // Stored first, then a new endpoint, so the login that follows accepts this identity.
    rememberTrusted(&m_account, id);
    m_session.setEndpoint(endpointOf(m_account));
    return true;
}

// Stops any ahead test, starts from the first phase and runs the whole test in the foreground with
// busy shown.
bool FtpPublisher::testConnection()
{
    stopTestAhead();
    m_test = {};
    BusyGuard busy(m_observer);
    return runTest();
}

// Runs runTest on its own thread with background set; m_aheadRunning drops when it ends and is
// what finishTestAhead waits on, and m_inBackground makes cancelled() follow m_aheadCancel.
void FtpPublisher::startTestAhead()
{
    stopTestAhead();
    m_test = {};
    m_test.background = true;
    m_aheadStarted = true;
    m_aheadCancel = false;
    m_aheadRunning = true;
    m_inBackground = true;
    m_aheadThread = std::thread([this] {
        m_aheadResult = runTest();
        m_aheadRunning = false;
    });
}

void FtpPublisher::stopTestAhead()
{
    // The test thread itself closes its connection without waiting for itself.
    if (!m_aheadThread.joinable() || std::this_thread::get_id() == m_aheadThread.get_id())
        return;
    // Asks the thread to stop, waits for it, and throws its state and collected notes away.
    m_aheadCancel = true;
    m_aheadThread.join();
    m_inBackground = false;
    m_aheadStarted = false;
    m_test = {};
}

bool FtpPublisher::finishTestAhead()
{
    // Without an ahead test the whole test runs now.
    if (!m_aheadThread.joinable())
        return testConnection();
    {
        BusyGuard busy(m_observer);
        // Polls every 10 ms with busy shown, passing a cancel from the observer on to the thread.
        while (m_aheadRunning) {
            if (m_observer && m_observer->cancelled())
                m_aheadCancel = true;
            waitMs(10);
        }
    }
    m_aheadThread.join();
    m_inBackground = false;
    m_aheadStarted = false;
    m_test.background = false;
    // A cancelled run drops its collected notes and ends the connection.
    if (m_aheadCancel || cancelled()) {
        disconnect();
        return false;
    }
    // Taken out of m_test, so messages said from here on are not mixed with the old ones.
    const QList<MessageRequest> notes = std::exchange(m_test.notes, {});
    for (const MessageRequest& note : notes)
        Messages::show(note);
    // A finished run gives its result; otherwise the run stopped where it had to ask, and runTest
    // continues from that phase in the foreground.
    if (m_test.phase == Phase::Done)
        return m_aheadResult;
    BusyGuard busy(m_observer);
    return runTest();
}

bool FtpPublisher::runTest()
{
    // A phase machine over m_test.phase: Reach, Login, Folder, optionally AskCreate, Write, Done.
    // Each case either sets the next phase and breaks to loop again, or returns; a background run
    // returns false where a question is due, leaving the phase for the foreground run to resume.
    while (true) {
        switch (m_test.phase) {
        case Phase::Reach: {
            // 1. A fresh client with the account as it stands.
            disconnect();
            // User and password go into command lines of their own; a line break would start another command.
            if (!isSafeFtpArgument(m_account.user) || !isSafeFtpArgument(m_account.password) ||
                !isSafeFtpArgument(m_account.host)) {
                sayError(QStringLiteral("Server, Benutzername oder Passwort enthalten unzulässige Steuerzeichen."));
                // Setting Done makes every later call only report whether the session is
                // connected.
                m_test.phase = Phase::Done;
                return false;
            }
            if (const QString problem = remoteFolderProblem(m_account.remoteFolder); !problem.isEmpty()) {
                sayInformation(problem);
                m_test.phase = Phase::Done;
                return false;
            }
            // Caches from an earlier run are cleared, so listings of an old account or server are
            // not reused.
            m_session.setEndpoint(endpointOf(m_account));
            m_session.setTimeouts(m_timeouts);
            m_session.setParallelSlots(m_account.connections);
            m_loginFolder.clear();
            m_remote.clear();
            m_missingFolders.clear();
            m_unlistedFolders.clear();
            // 2. Is the shop's web server reachable at all?
            if (!httpReachable(m_account.shopUrl, proxyOf(m_account), m_timeouts, [this] { return cancelled(); })) {
                if (!cancelled())
                    sayInformation(QStringLiteral("Keine automatische Verbindung zum Internet möglich!\rWählen Sie "
                                                  "sich manuell ein und probieren Sie es dananch noch einmal."));
                m_test.phase = Phase::Done;
                return false;
            }
            m_test.phase = Phase::Login;
            break;
        }
        case Phase::Login:
            // 3. Log in.
            if (m_test.trust.problem == PeerIdentity::Problem::None) {
                if (loginWithRetries()) {
                    m_test.phase = Phase::Folder;
                    break;
                }
                // Phase and identity stay as they are, so the foreground run asks.
                if (m_test.trust.problem == PeerIdentity::Problem::Unknown && m_test.background && !cancelled())
                    return false; // the owner is asked once the run needs the connection
            }
            // Accepted: trust is cleared and the loop logs in again; a refusal falls through to
            // disconnect.
            if (m_test.trust.problem != PeerIdentity::Problem::None && !cancelled() && askTrust())
                break; // accepted: log in again
            disconnect();
            m_test.phase = Phase::Done;
            return false;
        case Phase::Folder:
            // 4. Login folder and remote folder.
            if (changeFolder(absoluteRemote(remoteFolderOfAccount()), false)) {
                m_test.phase = Phase::Write;
                break;
            }
            if (!m_session.isConnected()) {
                failConnection(QString::fromLatin1(kResConnectionLost));
                m_test.phase = Phase::Done;
                return false;
            }
            m_test.phase = Phase::AskCreate;
            // The background run stops here; the foreground run asks.
            if (m_test.background)
                return false;
            break;
        case Phase::AskCreate: {
            const QString remote = remoteFolderOfAccount();
            // Set before asking, so every way out of this case ends the test.
            m_test.phase = Phase::Done;
            // After a cancel the question is not shown.
            if (cancelled() ||
                Messages::show(
                    {MsgType::Warning, MsgButtons::YesNo, MsgAnswer::No, QStringLiteral("Bestätigung"),
                     QStringLiteral("FTP-Verzeichnis '%1' nicht vorhanden!\r\rVerzeichnis erstellen?").arg(remote), 0,
                     true}) != MsgAnswer::Yes) {
                disconnect();
                return false;
            }
            createFolderPath(remote);
            // The folder counts as made only if the session survived and the change into it now
            // works.
            if (!m_session.isConnected() || !changeFolder(absoluteRemote(remote), true)) {
                disconnect();
                return false;
            }
            m_test.phase = Phase::Write;
            break;
        }
        case Phase::Write: {
            // A cancel after a successful write still makes the test fail.
            const bool ok = writeTestFile(absoluteRemote(remoteFolderOfAccount())) && !cancelled();
            m_test.phase = Phase::Done;
            if (!ok)
                disconnect();
            return ok;
        }
        case Phase::Done:
            // Reached when the test already ran: the result is whether the session is still open.
            return m_session.isConnected();
        }
    }
}

// 5. to 7.: the test file written by FTP, read back over HTTP and removed again. The two pauses give
// the web server time to see the file; the listings the upload needs are made meanwhile.
bool FtpPublisher::writeTestFile(const QString& absoluteFolder)
{
    // Also caches the folder's listing for the upload.
    removeLeftoverTestFiles(absoluteFolder);
    // Milliseconds since the epoch, currently 13 digits, which matches the leftover pattern of 10
    // to 16 digits.
    const QString name = QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".txt");
    const QString remoteFile = absoluteFolder + name;
    const QByteArray content(kTestContent);
    bool ok = true;
    const FtpReply stored = m_session.store(remoteFile, content);
    if (!stored.positive()) {
        ok = false;
        sayFailure(QStringLiteral("Schreibversuch auf FTP-Verzeichnis fehlgeschlagen!\r\r"));
    }
    if (ok) {
        // Listing the mirror folders counts toward the 500 ms.
        pause(500, [this] { listMirrorFolders(); });
        QString url = m_account.shopUrl.trimmed();
        // Trailing slashes go so exactly one separates URL and file name, e.g. an address ending
        // "shop//" becomes "shop" before "/" and the name are appended.
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        const HttpResult read =
            httpGet(url + QLatin1Char('/') + name, proxyOf(m_account), m_timeouts, [this] { return cancelled(); });
        // An unreachable file and a file with other content get different messages.
        if (!read.ok) {
            ok = false;
            sayFailure(QStringLiteral("HTTP / FTP Verzeichnisvergleich fehlgeschlagen!\rVermutlich arbeitet "
                                      "Ihr Browser im Moment im Offline-Modus!\r\r"));
        } else if (read.body != content) {
            ok = false;
            sayFailure(QStringLiteral("Internet-Adresse (HTTP) und entferntes Verzeichnis (FTP) stimmen nicht "
                                      "überein!\r\r"));
        }
    }
    // The remote test file goes again in every case.
    if (m_session.isConnected() && !cancelled()) {
        // Another pause before removing the file.
        pause(500);
        const FtpReply removed = m_session.deleteFile(remoteFile);
        // A failed removal is reported only when everything before it succeeded.
        if (ok && !removed.positive()) {
            ok = false;
            sayFailure(QStringLiteral("Leseversuch auf FTP-Verzeichnis fehlgeschlagen!\r\r"));
        }
    }
    return ok;
}

// A test cut between writing and removing its file leaves it behind, whole or, when the cut came
// during its transfer, empty or with its first bytes. Only files of the test's own name holding such
// content go.
void FtpPublisher::removeLeftoverTestFiles(const QString& absoluteFolder)
{
    // The test's own file names: 10 to 16 digits and ".txt".
    static const QRegularExpression testName(QStringLiteral("^[0-9]{10,16}\\.txt$"));
    RemoteFolder files;
    const FtpReply listed = m_session.listFolder(absoluteFolder, &files);
    if (!listed.positive())
        return;
    // Kept so the upload can use this listing.
    m_remote.insert(absoluteFolder, files);
    const QByteArray testContent(kTestContent);
    for (auto it = files.cbegin(); it != files.cend() && !cancelled(); ++it) {
        // Only files no longer than the 14 test bytes are read; a negative listed size is skipped.
        if (it.value() < 0 || it.value() > testContent.size() || !testName.match(it.key()).hasMatch())
            continue;
        QByteArray content;
        // The limit is one byte beyond the test content, so a longer file shows up as a mismatch.
        const FtpReply read = m_session.retrieve(absoluteFolder + it.key(), &content, testContent.size() + 1);
        // Removed only when the bytes read match the listed size and begin the test content: a
        // 6-byte "Upload" goes, "Uploat" stays.
        if (read.transportOk() && content.size() == it.value() && testContent.startsWith(content) &&
            m_session.deleteFile(absoluteFolder + it.key()).positive())
            m_remote[absoluteFolder].remove(it.key());
    }
}

// The remote counterparts of the mirror's folders, so the upload can compare the server's sizes with
// the copies without a round trip per file.
void FtpPublisher::listMirrorFolders()
{
    // Only when a mirror folder exists and the account uploads just changed files.
    if (m_mirrorDir.isEmpty() || !m_account.onlyChanged || !QFileInfo(m_mirrorDir).isDir())
        return;
    // The empty entry stands for the mirror's root; each subfolder follows as a relative path
    // ending in "/".
    QStringList relative{QString()};
    QDirIterator it(m_mirrorDir, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        relative << QDir(m_mirrorDir).relativeFilePath(it.next()) + QLatin1Char('/');
    QString remoteBase = m_account.remoteFolder.trimmed();
    for (const QString& rel : std::as_const(relative)) {
        if (cancelled() || !m_session.isConnected())
            return;
        const QString absolute =
            absoluteRemote(normalizeRemotePath(remoteBase + QLatin1Char('/') + QDir::fromNativeSeparators(rel)));
        // Folders already listed, or known to be missing, are not asked for again.
        if (m_remote.contains(absolute) || m_missingFolders.contains(absolute))
            continue;
        RemoteFolder files;
        const FtpReply r = m_session.listFolder(absolute, &files);
        // A 550 reply marks the folder as missing; other failures record nothing.
        if (r.positive())
            m_remote.insert(absolute, files);
        else if (r.transportOk() && r.replyCode == 550)
            m_missingFolders.insert(absolute);
    }
}

} // namespace ladora
