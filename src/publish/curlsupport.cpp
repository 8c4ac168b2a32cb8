/*
 * Runs single libcurl transfers on the window thread and turns their failures into German
 * messages. runOne adds the easy handle to the multi handle, then alternates curl_multi_perform, a
 * wait capped at 50 ms, a pass of window events and the cancel check, and removes the handle on
 * every exit. waitForCurl counts capped waits that passed with no activity in a process-wide
 * counter, which ftpIdleWaits reads. germanError picks a wording by result code and otherwise
 * falls back to curl's error buffer or its generic text.
 */
#include "publish/curlsupport.h"

#include "support/errors.h"
#include "support/wait.h"

#include <QElapsedTimer>

#include <atomic>

namespace ladora {
namespace {

// Only waitForCurl raises it. Relaxed ordering is enough because it is a plain count and no other
// data is published through it.
std::atomic<int> g_idleWaits{0};

QString curlText(CURLcode code, const char* buffer)
{
    // The error buffer wins when it holds text after trimming; otherwise curl's generic text for
    // the code is used.
    const QString detail = QString::fromUtf8(buffer).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
}

} // namespace

int ftpIdleWaits()
{
    return g_idleWaits.load(std::memory_order_relaxed);
}

namespace curlsupport {

void globalInit()
{
    // A function-local static runs curl_global_init once, even when the first calls come from
    // several threads. The result is kept but nowhere checked, and a failure is not retried.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// curl_multi_wait (unlike curl_multi_poll) returns at once when libcurl offers no socket and no timer,
// which happens when it read a reply (the 229 of EPSV) in the same call that sent the command: the
// next perform call then opens the data connection without any pause.
void waitForCurl(CURLM* multi)
{
    constexpr long kCapMs = 50;
    long timeoutMs = -1;
    // The return value is ignored. If the call fails, timeoutMs stays -1 and is treated like "no
    // timer", so it is capped to 50.
    curl_multi_timeout(multi, &timeoutMs);
    // Zero means libcurl wants perform called again at once, so there is no wait.
    if (timeoutMs == 0)
        return;
    // For example, -1 or 200 become 50 and count as capped, while 30 stays 30 and is never counted
    // as idle.
    const bool capped = timeoutMs < 0 || timeoutMs > kCapMs;
    if (capped)
        timeoutMs = kCapMs;
    QElapsedTimer waited;
    waited.start();
    int ready = 0;
    curl_multi_wait(multi, nullptr, 0, static_cast<int>(timeoutMs), &ready);
    // Counted only when the full cap ran out with no ready socket. The limit of 49 ms allows for
    // timer granularity, and a wait that returns at once, as described above, is not counted.
    if (capped && ready == 0 && waited.elapsed() >= kCapMs - 1)
        g_idleWaits.fetch_add(1, std::memory_order_relaxed);
}

void serveWindow()
{
    keepWindowAlive();
}

PerformOutcome runOne(CURLM* multi, CURL* easy, const CancelCheck& cancel)
{
    PerformOutcome out;
    // A cancel before the start returns without adding the handle, so code stays CURLE_OK beside
    // cancelled; callers must test cancelled first.
    if (cancel && cancel()) {
        out.cancelled = true;
        return out;
    }
    curl_multi_add_handle(multi, easy);
    int running = 1;
    bool finished = false;
    while (!finished) {
        // A multi-level failure has no easy code of its own, so it is reported as
        // CURLE_FAILED_INIT.
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            out.code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        // Drains every queued message. Only a DONE for this easy handle sets the result; any other
        // message is read and dropped.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                out.code = msg->data.result;
                finished = true;
            }
        }
        // If running drops to 0 without a DONE message for this handle, code stays CURLE_OK.
        if (finished || running == 0)
            break;
        waitForCurl(multi);
        serveWindow();
        // The cancel is checked after each wait, so it takes effect within one wait of at most 50
        // ms plus the window work.
        if (cancel && cancel()) {
            out.cancelled = true;
            break;
        }
    }
    // Runs after success, error and cancel alike, so the caller always gets the easy handle back
    // detached from the multi handle.
    curl_multi_remove_handle(multi, easy);
    return out;
}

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
        // "\r" is the line break in all these messages; the server's reply follows only when there
        // is one.
        return QStringLiteral("Anmeldung abgelehnt.") + (reply.isEmpty() ? QString() : QStringLiteral("\r") + reply);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Der Server '%1' lehnt die verschlüsselte Verbindung (AUTH TLS) ab. Wählen Sie ein "
                              "anderes Protokoll oder fragen Sie Ihren Anbieter, ob er FTPS anbietet.")
            .arg(host);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Die verschlüsselte Verbindung zum Server '%1' kam nicht zustande:\r%2")
            .arg(host, curlText(code, buffer));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return QStringLiteral("Der Server '%1' konnte nicht als echt bestätigt werden.").arg(host);
    case CURLE_SSH:
        return QStringLiteral("Die SSH-Verbindung zum Server '%1' ist fehlgeschlagen:\r%2")
            .arg(host, curlText(code, buffer));
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        if (!reply.isEmpty())
            return QStringLiteral("Der Server lehnt ab:\r") + reply;
        // With no server reply, the rejection falls through to the generic "Netzwerkfehler" text
        // with curl's wording.
        break;
    default:
        break;
    }
    return QStringLiteral("Netzwerkfehler: ") + curlText(code, buffer);
}

} // namespace curlsupport
} // namespace ladora
