#include "publish/ftppublisher.h"

#include "publish/ftpmirror.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <curl/curl.h>

namespace ladora {
namespace {

constexpr const char* kTestContent = "UploadTestFile";

QString withHint(const QString& text)
{
    return text + ftpHintText();
}

// The control connection was never established, or broke on the socket level.
bool isSocketError(const FtpReply& r)
{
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

// Commands take the path without a trailing "/" (except the root).
QString commandPath(const QString& folder)
{
    QString p = folder;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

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

} // namespace

FtpPublisher::FtpPublisher(const FtpAccount& account) : m_account(account)
{
    m_session.setCancelCheck([this] { return cancelled(); });
}

FtpPublisher::~FtpPublisher() = default;

void FtpPublisher::setAccount(const FtpAccount& account)
{
    m_account = account;
    // The account dialog may have emptied the mirror folder: what was compared ahead is void.
    m_ahead.reset();
    disconnect();
}

void FtpPublisher::prepareUpload(const QStringList& files, const QString& exportDir, const QString& mirrorDir)
{
    m_ahead.reset();
    m_ahead = std::make_unique<MirrorCheckAhead>(exportDir, mirrorDir, files, !m_account.onlyChanged);
}

void FtpPublisher::setTimeouts(const NetTimeouts& timeouts)
{
    m_timeouts = timeouts;
    m_session.setTimeouts(timeouts);
}

bool FtpPublisher::cancelled() const
{
    return m_observer && m_observer->cancelled();
}

void FtpPublisher::disconnect()
{
    m_session.close();
    m_currentFolder.clear();
}

QString FtpPublisher::absoluteRemote(const QString& normalizedFolder) const
{
    return normalizeLoginFolder(m_loginFolder + QLatin1Char('/') + normalizedFolder);
}

QString FtpPublisher::remoteFolderOfAccount() const
{
    return normalizeRemotePath(m_account.remoteFolder.trimmed());
}

void FtpPublisher::failConnection(const QString& message)
{
    disconnect();
    if (!cancelled())
        showError(message);
}

bool FtpPublisher::loginWithRetries()
{
    QString lastMessage;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const FtpReply r = m_session.login();
        if (r.transportOk()) {
            m_loginFolder = m_session.loginFolder();
            return true;
        }
        if (r.cancelled || cancelled())
            return false;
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
            showError(r.errorText);
            return false;
        }
        if (attempt < 3)
            waitMs(500);
        if (cancelled())
            return false;
    }
    warning(QStringLiteral("Warnung"), lastMessage);
    return false;
}

bool FtpPublisher::changeFolder(const QString& absolute, bool showErrors)
{
    if (!isSafeFtpArgument(absolute)) {
        if (showErrors && !cancelled())
            showError(QStringLiteral("Ungültiger Verzeichnisname: %1").arg(absolute));
        return false;
    }
    const FtpReply r = m_session.command(QStringLiteral("CWD ") + commandPath(absolute));
    if (r.positive()) {
        m_currentFolder = absolute;
        return true;
    }
    if (!r.transportOk()) {
        if (showErrors)
            failConnection(r.errorText);
        else
            disconnect();
        return false;
    }
    if (showErrors && !cancelled())
        showError(QStringLiteral("FTP-Verzeichnis '%1' nicht vorhanden!\r\r%2").arg(absolute, r.replyText).trimmed());
    return false;
}

bool FtpPublisher::createFolderPath(const QString& normalizedFolder)
{
    const QStringList parts = normalizedFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString level = QStringLiteral("/");
    for (const QString& part : parts) {
        level += part + QLatin1Char('/');
        if (cancelled()) {
            disconnect();
            return false;
        }
        const QString absolute = absoluteRemote(level);
        if (!isSafeFtpArgument(absolute)) {
            failConnection(QStringLiteral("Ungültiger Verzeichnisname: %1").arg(absolute));
            return false;
        }
        if (changeFolder(absolute, false))
            continue;
        if (!m_session.isConnected()) {
            failConnection(QString::fromLatin1(kResConnectionLost));
            return false;
        }
        const FtpReply r = m_session.command(QStringLiteral("MKD ") + commandPath(absolute));
        if (!r.transportOk()) {
            failConnection(r.errorText);
            return false;
        }
        // Some servers answer MKD oddly although the folder is there afterwards.
        switch (r.replyCode) {
        case 150:
        case 200:
        case 226:
        case 250:
        case 257:
            continue;
        case 550:
            failConnection(withHint(QStringLiteral("FTP-Verzeichnis '%1' nicht vorhanden!\r\r").arg(normalizedFolder)));
            return false;
        default:
            failConnection(r.replyText.isEmpty() ? r.errorText : r.replyText);
            return false;
        }
    }
    return true;
}

bool FtpPublisher::testConnection()
{
    BusyGuard busy(m_observer);
    // 1. A fresh client with the account as it stands.
    disconnect();
    // User and password go into command lines of their own; a line break would start another command.
    if (!isSafeFtpArgument(m_account.user) || !isSafeFtpArgument(m_account.password) ||
        !isSafeFtpArgument(m_account.host)) {
        showError(QStringLiteral("Server, Benutzername oder Passwort enthalten unzulässige Steuerzeichen."));
        return false;
    }
    m_session.setServer(m_account.host, m_account.port, m_account.passive);
    m_session.setLogin(m_account.user, m_account.password);
    m_session.setTimeouts(m_timeouts);
    m_loginFolder.clear();

    // 2. Is the shop's web server reachable at all?
    const HttpProxy proxy{m_account.httpProxy, m_account.proxyHost, m_account.proxyPort, m_account.proxyUser,
                          m_account.proxyPassword};
    const CancelCheck cancel = [this] { return cancelled(); };
    if (!httpReachable(m_account.shopUrl, proxy, m_timeouts, cancel)) {
        if (!cancelled())
            message(QStringLiteral("Keine automatische Verbindung zum Internet möglich!\rWählen Sie sich manuell ein "
                                   "und probieren Sie es dananch noch einmal."),
                    MsgType::Information);
        return false;
    }

    // 3. Log in.
    if (!loginWithRetries()) {
        disconnect();
        return false;
    }

    // 4. Login folder and remote folder.
    const QString remote = remoteFolderOfAccount();
    const QString absoluteFolder = absoluteRemote(remote);
    if (!changeFolder(absoluteFolder, false)) {
        if (!m_session.isConnected()) {
            failConnection(QString::fromLatin1(kResConnectionLost));
            return false;
        }
        if (cancelled() ||
            !warningQuestion(
                QStringLiteral("Bestätigung"),
                QStringLiteral("FTP-Verzeichnis '%1' nicht vorhanden!\r\rVerzeichnis erstellen?").arg(remote))) {
            disconnect();
            return false;
        }
        createFolderPath(remote);
        if (!m_session.isConnected() || !changeFolder(absoluteFolder, true)) {
            disconnect();
            return false;
        }
    }

    // 5. Test file written by FTP.
    const QString name = QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".txt");
    const QString remoteFile = absoluteFolder + name;
    const QByteArray content(kTestContent);
    bool ok = true;
    const FtpReply stored = m_session.store(remoteFile, content);
    if (!stored.positive()) {
        ok = false;
        if (!cancelled())
            message(withHint(QStringLiteral("Schreibversuch auf FTP-Verzeichnis fehlgeschlagen!\r\r")), MsgType::Error);
    }

    // 6. ... and read back over HTTP from the shop's address.
    if (ok) {
        waitMs(500);
        QString url = m_account.shopUrl.trimmed();
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        const HttpResult read = httpGet(url + QLatin1Char('/') + name, proxy, m_timeouts, cancel);
        if (!read.ok) {
            ok = false;
            if (!cancelled())
                message(withHint(QStringLiteral("HTTP / FTP Verzeichnisvergleich fehlgeschlagen!\rVermutlich arbeitet "
                                                "Ihr Browser im Moment Offline-Modus!\r\r")),
                        MsgType::Error);
        } else if (read.body != content) {
            ok = false;
            if (!cancelled())
                message(
                    withHint(QStringLiteral("Internet-Adresse (HTTP) und entferntes Verzeichnis (FTP) stimmen nicht "
                                            "überein!\r\r")),
                    MsgType::Error);
        }
    }

    // 7. The remote test file goes again in every case.
    if (m_session.isConnected() && !cancelled()) {
        waitMs(500);
        const FtpReply removed = m_session.command(QStringLiteral("DELE ") + remoteFile);
        if (ok && !removed.positive()) {
            ok = false;
            if (!cancelled())
                message(withHint(QStringLiteral("Leseversuch auf FTP-Verzeichnis fehlgeschlagen!\r\r")),
                        MsgType::Error);
        }
    }
    if (cancelled())
        ok = false;
    if (!ok)
        disconnect();
    return ok;
}

bool FtpPublisher::upload(const QStringList& files, const QString& exportDir, const QString& mirrorDir)
{
    m_stats = {};
    if (!m_session.isConnected() && !testConnection())
        return false;

    // 3. Remote folder with a leading "/"; files are placed relative to the export folder.
    QString remoteBase = m_account.remoteFolder.trimmed();
    if (!remoteBase.startsWith(QLatin1Char('/')))
        remoteBase.prepend(QLatin1Char('/'));
    const FtpMirror mirror(exportDir, mirrorDir);
    std::unique_ptr<MirrorCheckAhead> ahead = std::move(m_ahead);
    if (!ahead || !ahead->serves(files, exportDir, mirrorDir, !m_account.onlyChanged))
        ahead = std::make_unique<MirrorCheckAhead>(exportDir, mirrorDir, files, !m_account.onlyChanged);

    // 4.
    const int total = static_cast<int>(files.size());
    if (m_observer)
        m_observer->setProgress(0, total);

    // 5.
    for (int i = 0; i < total; ++i) {
        const QString& file = files.at(i);
        if (cancelled()) {
            disconnect();
            return false;
        }
        QString relFolder;
        if (!mirror.relativeFolderOf(file, &relFolder)) {
            failConnection(QStringLiteral("Datei %1 liegt nicht im Exportordner.").arg(QDir::toNativeSeparators(file)));
            return false;
        }
        const QString folder = normalizeRemotePath(remoteBase + QLatin1Char('/') + relFolder);
        if (m_observer)
            m_observer->showFile(folder, file);
        keepWindowAlive();
        ++m_stats.files;

        FtpMirror::Check check = ahead->next([] { keepWindowAlive(); });
        if (!check.readOk) {
            failConnection(check.error);
            return false;
        }
        if (check.changed || !m_account.onlyChanged) {
            const QString absolute = absoluteRemote(folder);
            if (absolute != m_currentFolder && !changeFolder(absolute, false)) {
                if (!m_session.isConnected()) {
                    failConnection(QString::fromLatin1(kResConnectionLost));
                    return false;
                }
                if (!createFolderPath(folder) || !changeFolder(absolute, true)) {
                    disconnect();
                    return false;
                }
            }
            const QString name = QFileInfo(file).fileName().toLower();
            if (!isSafeFtpArgument(name)) {
                failConnection(QStringLiteral("Ungültiger Dateiname: %1").arg(name));
                return false;
            }
            const FtpReply r = m_session.store(absolute + name, check.content);
            if (!r.positive()) {
                failConnection(QStringLiteral("Die Datei '%1' konnte nicht übertragen werden.\r\r%2")
                                   .arg(absolute + name, r.transportOk() ? r.replyText : r.errorText));
                return false;
            }
            ++m_stats.sent;
            // The copy follows the transfer, so a file that did not arrive is sent again next time.
            QString error;
            if (!check.mirrorCurrent && !mirror.remember(file, check.content, &error)) {
                failConnection(error);
                return false;
            }
        } else {
            ++m_stats.skipped;
        }
        if (m_observer)
            m_observer->setProgress(i + 1, total);
    }
    return true;
}

bool FtpPublisher::publish(const QStringList& files, const QString& exportDir, const QString& mirrorDir)
{
    if (!validateFtpAccountWithMessage(m_account))
        return false;
    prepareUpload(files, exportDir, mirrorDir);
    if (!testConnection())
        return false;
    return upload(files, exportDir, mirrorDir);
}

} // namespace ladora
