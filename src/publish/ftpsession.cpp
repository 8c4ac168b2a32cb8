#include "publish/ftpsession.h"

#include "publish/ftpaccount.h"
#include "support/errors.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>

namespace ladora {
namespace {

constexpr const char* kNotConnected = "Keine Verbindung zum FTP-Server";

void globalInit()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

struct PerformOutcome
{
    CURLcode code = CURLE_OK;
    bool cancelled = false;
};

// Waits as long as libcurl asks for, at most 50 ms so the window and the cancel check are served.
// curl_multi_wait (unlike curl_multi_poll) returns at once when libcurl offers no socket and no timer,
// which happens when it read a reply (the 229 of EPSV) in the same call that sent the command: the
// next perform call then opens the data connection without any pause.
std::atomic<int> g_idleWaits{0};

void waitForCurl(CURLM* multi)
{
    constexpr long kCapMs = 50;
    long timeoutMs = -1;
    curl_multi_timeout(multi, &timeoutMs);
    if (timeoutMs == 0)
        return;
    const bool capped = timeoutMs < 0 || timeoutMs > kCapMs;
    if (capped)
        timeoutMs = kCapMs;
    QElapsedTimer waited;
    waited.start();
    int ready = 0;
    curl_multi_wait(multi, nullptr, 0, static_cast<int>(timeoutMs), &ready);
    if (capped && ready == 0 && waited.elapsed() >= kCapMs - 1)
        g_idleWaits.fetch_add(1, std::memory_order_relaxed);
}

// Runs one transfer of the easy handle on the multi handle. The event loop runs between waits of at
// most 50 ms; a cancel removes the handle at once, which closes its connection.
PerformOutcome runOnMulti(CURLM* multi, CURL* easy, const CancelCheck& cancel)
{
    PerformOutcome out;
    if (cancel && cancel()) {
        out.cancelled = true;
        return out;
    }
    curl_multi_add_handle(multi, easy);
    int running = 1;
    bool finished = false;
    while (!finished) {
        const CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc != CURLM_OK) {
            out.code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                out.code = msg->data.result;
                finished = true;
            }
        }
        if (finished || running == 0)
            break;
        waitForCurl(multi);
        keepWindowAlive();
        if (cancel && cancel()) {
            out.cancelled = true;
            break;
        }
    }
    curl_multi_remove_handle(multi, easy);
    return out;
}

QString curlText(CURLcode code, const char* buffer)
{
    const QString detail = QString::fromUtf8(buffer).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
}

// German texts for what a shop owner meets; anything rarer keeps curl's own wording behind a German lead.
QString germanError(CURLcode code, const char* buffer, const QString& host, const QString& reply)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Der Server '%1' wurde nicht gefunden.").arg(host);
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Der Proxyserver wurde nicht gefunden.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Der Server '%1' nimmt keine Verbindung an.").arg(host);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Der Server '%1' antwortet nicht (Zeitüberschreitung).").arg(host);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return QString::fromLatin1(kResConnectionLost);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Anmeldung abgelehnt.") + (reply.isEmpty() ? QString() : QStringLiteral("\r") + reply);
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        if (!reply.isEmpty())
            return QStringLiteral("Der Server lehnt ab:\r") + reply;
        break;
    default:
        break;
    }
    return QStringLiteral("Netzwerkfehler: ") + curlText(code, buffer);
}

struct EasyDeleter
{
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter
{
    void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};

size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto* body = static_cast<QByteArray*>(target);
    const size_t n = size * count;
    constexpr qsizetype kKeep = 64 * 1024;
    if (body->size() < kKeep)
        body->append(data, static_cast<qsizetype>(qMin<size_t>(n, static_cast<size_t>(kKeep - body->size()))));
    return n;
}

void applyHttpOptions(CURL* easy, const QByteArray& url, const HttpProxy& proxy, const NetTimeouts& t,
                      QByteArray* proxyUrl, char* errorBuffer)
{
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connectMs));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(t.stallSec));
    // Only the shop's own proxy settings count; a proxy from the environment would make the
    // comparison of the two folders depend on the machine the run happens on.
    if (proxy.use && !proxy.host.trimmed().isEmpty()) {
        *proxyUrl = proxy.host.trimmed().toUtf8();
        curl_easy_setopt(easy, CURLOPT_PROXY, proxyUrl->constData());
        if (proxy.port > 0)
            curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
        if (!proxy.user.isEmpty()) {
            curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxy.user.toUtf8().constData());
            curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
        }
    } else {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
}

} // namespace

int ftpIdleWaits()
{
    return g_idleWaits.load(std::memory_order_relaxed);
}

FtpSession::FtpSession()
{
    globalInit();
}

FtpSession::~FtpSession()
{
    close();
}

void FtpSession::setServer(const QString& host, int port, bool passive)
{
    close();
    m_host = host.trimmed();
    m_port = port;
    m_passive = passive;
    m_baseUrl.clear();
}

void FtpSession::setLogin(const QString& user, const QString& password)
{
    close();
    m_user = user.toUtf8();
    m_password = password.toUtf8();
}

bool FtpSession::ensureHandles()
{
    if (!m_multi)
        m_multi = curl_multi_init();
    if (!m_easy)
        m_easy = curl_easy_init();
    if (m_baseUrl.isEmpty()) {
        // The host goes through curl's URL parser so a typed "/" or "@" cannot turn into a path or a login.
        CURLU* u = curl_url();
        if (!u)
            return false;
        const QByteArray host = m_host.toUtf8();
        const QByteArray port = QByteArray::number(m_port);
        char* full = nullptr;
        if (curl_url_set(u, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK &&
            curl_url_set(u, CURLUPART_HOST, host.constData(), 0) == CURLUE_OK &&
            curl_url_set(u, CURLUPART_PORT, port.constData(), 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK && full) {
            m_baseUrl = QByteArray(full);
            if (m_baseUrl.endsWith('/'))
                m_baseUrl.chop(1);
        }
        curl_free(full);
        curl_url_cleanup(u);
    }
    return m_multi && m_easy && !m_baseUrl.isEmpty();
}

QByteArray FtpSession::urlFor(const QString& absolutePath) const
{
    // "%2F" makes the path absolute on the server instead of relative to the login folder.
    QString rest = absolutePath;
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    return m_baseUrl + "/%2F" + QUrl::toPercentEncoding(rest, "/");
}

void FtpSession::applyCommon()
{
    CURL* e = m_easy;
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_USERNAME, m_user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, m_password.constData());
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
    if (m_passive)
        curl_easy_setopt(e, CURLOPT_FTPPORT, static_cast<char*>(nullptr));
    else
        curl_easy_setopt(e, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_timeouts.connectMs));
    curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(m_timeouts.connectMs));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_timeouts.responseSec));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_timeouts.stallSec));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &FtpSession::headerCallback);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &FtpSession::readCallback);
    curl_easy_setopt(e, CURLOPT_READDATA, this);
}

size_t FtpSession::headerCallback(char* data, size_t size, size_t count, void* self)
{
    auto* s = static_cast<FtpSession*>(self);
    const size_t n = size * count;
    s->m_partialLine.append(data, static_cast<qsizetype>(n));
    qsizetype end;
    while ((end = s->m_partialLine.indexOf('\n')) >= 0) {
        QByteArray line = s->m_partialLine.left(end).trimmed();
        s->m_partialLine.remove(0, end + 1);
        // A final reply line is three digits and a space; continuation lines are skipped.
        if (line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
            std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
            line[3] == ' ')
            s->m_lastReply = line;
    }
    return n;
}

size_t FtpSession::readCallback(char* data, size_t size, size_t count, void* self)
{
    auto* s = static_cast<FtpSession*>(self);
    if (!s->m_upload)
        return 0;
    const qsizetype left = s->m_upload->size() - s->m_uploadPos;
    const qsizetype n = qMin<qsizetype>(left, static_cast<qsizetype>(size * count));
    if (n > 0) {
        memcpy(data, s->m_upload->constData() + s->m_uploadPos, static_cast<size_t>(n));
        s->m_uploadPos += n;
    }
    return static_cast<size_t>(n);
}

FtpReply FtpSession::perform()
{
    m_lastReply.clear();
    m_partialLine.clear();
    m_errorBuffer[0] = 0;
    const PerformOutcome out = runOnMulti(m_multi, m_easy, m_cancel);
    FtpReply r;
    r.cancelled = out.cancelled;
    r.curlCode = static_cast<int>(out.code);
    long code = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &code);
    r.replyCode = code;
    r.replyText = QString::fromUtf8(m_lastReply);
    curl_off_t connectTime = 0;
    curl_easy_getinfo(m_easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    r.connected = m_connected || connectTime > 0 || code > 0;
    r.loginDenied = out.code == CURLE_LOGIN_DENIED;
    if (out.code != CURLE_OK)
        r.errorText = germanError(out.code, m_errorBuffer, m_host, r.replyText);
    if (out.cancelled) {
        close();
    } else if (out.code != CURLE_OK) {
        // After a transport failure the state of the control connection is unknown: start afresh.
        close();
    }
    return r;
}

FtpReply FtpSession::login()
{
    close();
    FtpReply r;
    if (!ensureHandles()) {
        r.curlCode = CURLE_URL_MALFORMAT;
        r.errorText = QStringLiteral("Ungültige Adresse des FTP-Servers: %1").arg(m_host);
        return r;
    }
    applyCommon();
    const QByteArray url = urlFor(QStringLiteral("/"));
    curl_easy_setopt(m_easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, nullptr);
    r = perform();
    if (r.transportOk()) {
        m_connected = true;
        char* entry = nullptr;
        curl_easy_getinfo(m_easy, CURLINFO_FTP_ENTRY_PATH, &entry);
        m_loginFolder = normalizeLoginFolder(entry ? QString::fromUtf8(entry) : QString());
    }
    return r;
}

FtpReply FtpSession::command(const QString& line)
{
    FtpReply r;
    if (!m_connected) {
        r.curlCode = CURLE_FAILED_INIT;
        r.errorText = QString::fromLatin1(kNotConnected);
        return r;
    }
    // "*" lets curl carry on after a negative reply; the caller judges the reply code.
    const QByteArray cmd = "*" + line.toUtf8();
    curl_slist* list = curl_slist_append(nullptr, cmd.constData());
    const QByteArray url = urlFor(QStringLiteral("/"));
    curl_easy_setopt(m_easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, list);
    r = perform();
    if (m_easy)
        curl_easy_setopt(m_easy, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
    return r;
}

FtpReply FtpSession::store(const QString& absolutePath, const QByteArray& data)
{
    FtpReply r;
    if (!m_connected) {
        r.curlCode = CURLE_FAILED_INIT;
        r.errorText = QString::fromLatin1(kNotConnected);
        return r;
    }
    const QByteArray url = urlFor(absolutePath);
    curl_easy_setopt(m_easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_easy, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
    m_upload = &data;
    m_uploadPos = 0;
    r = perform();
    m_upload = nullptr;
    if (m_easy)
        curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 0L);
    return r;
}

void FtpSession::close()
{
    m_connected = false;
    if (m_easy) {
        curl_easy_cleanup(m_easy);
        m_easy = nullptr;
    }
    // The multi handle owns the connection cache: cleaning it up closes the control connection.
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
}

HttpResult httpGet(const QString& url, const HttpProxy& proxy, const NetTimeouts& timeouts, const CancelCheck& cancel)
{
    globalInit();
    HttpResult result;
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!multi || !easy) {
        result.errorText = QStringLiteral("Netzwerkbibliothek nicht verfügbar");
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray proxyUrl;
    const QByteArray u = url.toUtf8();
    applyHttpOptions(easy.get(), u, proxy, timeouts, &proxyUrl, errorBuffer);
    curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, static_cast<long>(timeouts.responseSec + timeouts.connectMs / 1000));
    // The test file must come from the server, never from a cache on the way.
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &result.body);
    const PerformOutcome out = runOnMulti(multi.get(), easy.get(), cancel);
    curl_slist_free_all(headers);
    result.cancelled = out.cancelled;
    result.ok = !out.cancelled && out.code == CURLE_OK;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    if (out.code != CURLE_OK)
        result.errorText = germanError(out.code, errorBuffer, QUrl(url).host(), QString());
    return result;
}

bool httpReachable(const QString& url, const HttpProxy& proxy, const NetTimeouts& timeouts, const CancelCheck& cancel)
{
    globalInit();
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!multi || !easy)
        return false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray proxyUrl;
    const QByteArray u = url.trimmed().toUtf8();
    applyHttpOptions(easy.get(), u, proxy, timeouts, &proxyUrl, errorBuffer);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECT_ONLY, 1L);
    const PerformOutcome out = runOnMulti(multi.get(), easy.get(), cancel);
    return !out.cancelled && out.code == CURLE_OK;
}

} // namespace ladora
