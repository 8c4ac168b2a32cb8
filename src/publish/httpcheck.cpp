/*
 * Runs two HTTP probes through libcurl. httpGet reads an address, follows up to five redirects,
 * sends no-cache headers and keeps at most 64 KiB of the body. httpReachable only sets up a
 * connection to the host, or to the proxy when one is configured. Each call builds its own multi
 * and easy handle, frees them through the unique_ptr deleters on every return path, applies the
 * shared settings from applyHttpOptions, and hands the easy handle and the caller's cancel check
 * to runOne.
 */
#include "publish/httpcheck.h"

#include "publish/curlsupport.h"

#include <QUrl>

#include <memory>

namespace ladora {
namespace {

using namespace curlsupport;

struct EasyDeleter
{
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter
{
    void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};

// Write callback that caps what is kept but still reports every byte as taken, because libcurl
// aborts a transfer when a callback returns less than it was given. For example, with 65000 bytes
// already kept and a 1000-byte chunk arriving, 536 bytes are appended (65536 − 65000) and 1000 is
// returned.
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
    // The same list is set for redirects, so a followed Location can never switch to another
    // scheme.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, since transfers may run on a thread other
    // than the main one.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.connectMs));
    // Together with the next line: a transfer that averages under 1 byte per second for stallSec
    // seconds (30 by default) is aborted.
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
            curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy.password.utf8());
        }
    } else {
        // An empty string turns proxy use off entirely, so proxy variables from the environment
        // are ignored too.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
}

} // namespace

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
    // The overall limit is the reply wait plus the connect limit in whole seconds. With the
    // defaults that is 30 + 20000/1000 = 50 seconds, and integer division drops the remainder, so
    // 1500 ms adds only 1.
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, static_cast<long>(timeouts.responseSec + timeouts.connectMs / 1000));
    // The test file must come from the server, never from a cache on the way.
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &result.body);
    const PerformOutcome out = runOne(multi.get(), easy.get(), cancel);
    // The header list is freed only after the transfer, because libcurl reads it while the request
    // runs.
    curl_slist_free_all(headers);
    result.cancelled = out.cancelled;
    // FAILONERROR is not set, so a 404 or 500 page still gives ok true; status then holds that
    // code. It stays 0 when no response arrived.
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
    // The connection is set up and nothing is sent, so reaching the host is the whole test.
    curl_easy_setopt(easy.get(), CURLOPT_CONNECT_ONLY, 1L);
    const PerformOutcome out = runOne(multi.get(), easy.get(), cancel);
    return !out.cancelled && out.code == CURLE_OK;
}

} // namespace ladora
