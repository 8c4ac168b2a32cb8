/*
 * Runs FTP, FTPS and SFTP requests through one libcurl multi handle and a growing list of slots,
 * each with its own easy handle, share handle and the buffers its callbacks fill. Slot 0 carries
 * the synchronous requests (login, quote, store, size, list, retrieve): each is set up afresh by
 * prepare() and run to its end by runSync() and drive(). Slots from 1 up carry parallel stores,
 * started by startStore() and collected by waitForStores(). login() has to succeed first, because
 * it sets m_connected, which the other requests check, and a transport failure closes the whole
 * session again. finish() turns a slot's curl result and reply lines into an FtpReply and gives
 * SFTP outcomes FTP reply codes, so callers can read both protocols the same way.
 */
#include "publish/ftpsession.h"

#include "publish/curlsupport.h"
#include "publish/ftpaccount.h"
#include "publish/peeridentity.h"

#include <QStringList>
#include <QUrl>

#include <cctype>
#include <cstring>

namespace ladora {

using namespace curlsupport;

namespace {

// Error text returned by every request made before login() succeeded or after close().
constexpr const char* kNotConnected = "Keine Verbindung zum Server";
// Cap on the bytes kept from one listing; onWrite drops anything past it but still accepts the
// data, so the transfer itself completes.
constexpr qsizetype kListingLimit = 64 * 1024 * 1024;

// An invalid validUntil (a date that could not be read) never counts as expired here.
bool isExpired(const PeerIdentity& id)
{
    return id.validUntil.isValid() && id.validUntil < QDateTime::currentDateTimeUtc();
}

// The server's own certificate (PEM) from a handshake made with CURLOPT_CERTINFO.
QByteArray firstCertificate(CURL* easy)
{
    // Empty when libcurl has no certificate chain, for example when CURLOPT_CERTINFO was not set
    // for the handshake.
    curl_certinfo* info = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CERTINFO, &info) != CURLE_OK || !info || info->num_of_certs < 1)
        return {};
    // Only the first certificate of the chain is searched; the PEM text is everything after the
    // five-character prefix.
    for (curl_slist* item = info->certinfo[0]; item; item = item->next)
        if (qstrncmp(item->data, "Cert:", 5) == 0)
            return QByteArray(item->data + 5);
    return {};
}

// Both "230-Welcome" and "230 Ready" qualify; the fourth character tells a continuation line from
// a final one.
bool isReplyLine(const QByteArray& line)
{
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]));
}

// Gives 0 for any line that is not a reply line, so it never matches a real code such as 213.
int replyCodeOf(const QByteArray& line)
{
    return isReplyLine(line) ? line.left(3).toInt() : 0;
}

// Built without touching curl: the reply code keeps its default and only the curl code and text
// say what went wrong.
FtpReply notConnected()
{
    FtpReply r;
    r.curlCode = CURLE_FAILED_INIT;
    r.errorText = QString::fromLatin1(kNotConnected);
    return r;
}

// The server knows no such command (or not with this argument).
bool notImplemented(long code)
{
    // Used to switch SIZE, MLST or MLSD off for the rest of the session after the server refuses
    // them.
    return code == 500 || code == 501 || code == 502 || code == 504;
}

// "size=123;type=file;modify=...; name" (MLST and MLSD)
bool factsOf(const QByteArray& line, QByteArray* name, qint64* size, bool* isFile)
{
    // The facts end at the first space and the name keeps any later spaces. Example:
    // "size=123;type=file; index.html" gives name "index.html", size 123 and isFile true; the
    // empty fact after the last ";" has no "=" and is skipped.
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return false;
    *name = line.mid(space + 1);
    *size = -1;
    *isFile = false;
    for (const QByteArray& fact : line.left(space).split(';')) {
        const qsizetype eq = fact.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = fact.left(eq).trimmed().toLower();
        const QByteArray value = fact.mid(eq + 1);
        // A size value that is not a number becomes 0, not -1.
        if (key == "size")
            *size = value.toLongLong();
        else if (key == "type")
            *isFile = value.toLower() == "file";
    }
    return true;
}

// "-rw-r--r-- 1 owner group 1234 Dec 15 09:27 name" (LIST of Unix servers, and SFTP listings)
bool unixEntryOf(const QByteArray& line, QByteArray* name, qint64* size, bool* isFile)
{
    // The search for a month starts at the third field, and three fields must follow it (day, time
    // or year, name), so the size is always the field just before the month.
    static const QList<QByteArray> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};
    const QList<QByteArray> parts = line.simplified().split(' ');
    // Example: "-rw-r--r-- 1 owner group 1234 Dec 15 09:27 index.html" has nine fields; the month
    // is found at index 5, the size is 1234, and fields 0 to 7 are skipped to reach the name.
    for (int m = 2; m + 3 < parts.size(); ++m) {
        if (!months.contains(parts[m].toLower()))
            continue;
        bool numeric = false;
        *size = parts[m - 1].toLongLong(&numeric);
        // A month-like word whose previous field is not a number, such as an owner called "may",
        // is passed over and the search goes on.
        if (!numeric)
            continue;
        // The name is the rest of the line after the time or year, spaces and all.
        qsizetype pos = 0;
        // Walks the raw line rather than the simplified one, so runs of spaces inside the name
        // survive; each field is searched for from the end of the previous one.
        for (int skipped = 0; skipped <= m + 2; ++skipped) {
            pos = line.indexOf(parts[skipped], pos) + parts[skipped].size();
        }
        *name = line.mid(pos).trimmed();
        *isFile = line.startsWith('-');
        return !name->isEmpty();
    }
    return false;
}

// Splits on "\n" and drops a trailing "\r", so both CRLF and LF listings parse. Only files go into
// the result, keyed by their lower-cased name so lookups ignore case; of two names that differ
// only in case, the later size wins.
RemoteFolder parseListing(const QByteArray& body, bool mlsd)
{
    RemoteFolder files;
    for (QByteArray line : body.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QByteArray name;
        qint64 size = -1;
        bool isFile = false;
        // MLSD lines go to the facts parser; LIST output and SFTP listings go to the Unix parser.
        const bool parsed = mlsd ? factsOf(line, &name, &size, &isFile) : unixEntryOf(line, &name, &size, &isFile);
        if (parsed && isFile)
            files.insert(QString::fromUtf8(name).toLower(), size);
    }
    return files;
}

// Keeps the trailing slash: "/site/img/a.png" gives "/site/img/", while "/a.png" and "a.png" both
// give "/".
QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash + 1);
}

// A path with no slash comes back whole.
QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Commands take a folder without its trailing "/" (except the root).
QString commandPath(const QString& path)
{
    // "/site/" becomes "/site", "//" becomes "/", and "/" stays as it is.
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

} // namespace

// The state of one request. libcurl holds pointers into the slot (private data, callback data,
// error buffer), so FtpSession keeps slots behind unique_ptr, where growing the list never moves
// them.
struct FtpSession::Slot
{
    CURL* easy = nullptr;
    // Each slot keeps its connection to itself: a TLS data connection must resume the session of its
    // own control connection, and the session cache is per handle, the multi's pool is not.
    CURLSH* share = nullptr;
    // In the multi handle right now.
    bool active = false;
    // Finished, with its result in code, but not yet read by finish(); slotBusy() counts a slot in
    // this state as busy.
    bool done = false;
    CURLcode code = CURLE_OK;
    Request request = Request::Quote;
    QString path;
    QByteArray url;
    QByteArray customRequest;
    curl_slist* quote = nullptr;
    curl_slist* postQuote = nullptr;
    // Not owned: points at the caller's bytes, which must outlive the transfer; store() and
    // waitForStores() reset it afterwards.
    const QByteArray* upload = nullptr;
    qsizetype uploadPos = 0;
    QByteArray body;
    qsizetype bodyLimit = 0;
    QList<QByteArray> replies; // every reply line of this request, continuation lines included
    // Bytes after the last newline, held back until their line is complete.
    QByteArray partial;
    // Set when a SIZE command follows the store, so finish() reads the last final reply as the
    // answer to SIZE.
    bool sizeAsked = false;
    // Filled by libcurl through CURLOPT_ERRORBUFFER and cleared in prepare(), so an old message
    // never shows up on a new request.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle is cleaned up before the share handle it refers to.
    ~Slot()
    {
        clearLists();
        if (easy)
            curl_easy_cleanup(easy);
        if (share)
            curl_share_cleanup(share); // closes the slot's connection
    }
    void clearLists()
    {
        curl_slist_free_all(quote);
        curl_slist_free_all(postQuote);
        quote = nullptr;
        postQuote = nullptr;
    }
    // Skips continuation lines; example: "211-Features", " SIZE", "211 End" gives "211 End". Empty
    // when no final line arrived.
    QByteArray lastReply() const
    {
        for (qsizetype i = replies.size() - 1; i >= 0; --i)
            if (isReplyLine(replies[i]) && (replies[i].size() == 3 || replies[i][3] == ' '))
                return replies[i];
        return {};
    }

    // libcurl delivers the control connection's replies in pieces of any size; the lines are
    // reassembled here. Returning n tells libcurl that every byte was taken.
    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* s = static_cast<Slot*>(self);
        const size_t n = size * count;
        s->partial.append(data, static_cast<qsizetype>(n));
        qsizetype end;
        while ((end = s->partial.indexOf('\n')) >= 0) {
            QByteArray line = s->partial.left(end);
            s->partial.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            s->replies.append(line);
        }
        return n;
    }
    // Feeds the upload from the referenced array; returning 0 ends it, which is also what happens
    // when no data is set.
    static size_t onRead(char* data, size_t size, size_t count, void* self)
    {
        auto* s = static_cast<Slot*>(self);
        if (!s->upload)
            return 0;
        const qsizetype left = s->upload->size() - s->uploadPos;
        const qsizetype n = qMin<qsizetype>(left, static_cast<qsizetype>(size * count));
        if (n > 0) {
            memcpy(data, s->upload->constData() + s->uploadPos, static_cast<size_t>(n));
            s->uploadPos += n;
        }
        return static_cast<size_t>(n);
    }
    // Returns n even when the body is cut off, because returning fewer bytes would make libcurl
    // abort with a write error.
    static size_t onWrite(char* data, size_t size, size_t count, void* self)
    {
        auto* s = static_cast<Slot*>(self);
        const size_t n = size * count;
        if (s->body.size() < s->bodyLimit)
            s->body.append(data, qMin<qsizetype>(static_cast<qsizetype>(n), s->bodyLimit - s->body.size()));
        return n;
    }
};

FtpSession::FtpSession()
{
    // Runs before the session can create any curl handle.
    globalInit();
}

FtpSession::~FtpSession()
{
    close();
}

// Forgets everything learned about the previous server: the connection, the base URL, the use of
// the pin and the flags for refused commands.
void FtpSession::setEndpoint(const FtpEndpoint& endpoint)
{
    close();
    m_endpoint = endpoint;
    m_endpoint.host = endpoint.host.trimmed();
    m_user = m_endpoint.user.toUtf8();
    m_baseUrl.clear();
    m_pinnedTls = false;
    m_noSize = m_noMlst = m_noMlsd = false;
}

// Creates the multi handle once and builds the base URL once per endpoint; false means the host
// cannot form a valid URL.
bool FtpSession::ensureMulti()
{
    if (!m_multi) {
        m_multi = curl_multi_init();
        if (!m_multi)
            return false;
        // Applies the connection limit now; a call of setParallelSlots() made before this point
        // could only store the number.
        setParallelSlots(m_parallel);
    }
    if (m_baseUrl.isEmpty()) {
        // The host goes through curl's URL parser so a typed "/" or "@" cannot turn into a path or a login.
        CURLU* u = curl_url();
        if (!u)
            return false;
        const QByteArray host = m_endpoint.host.toUtf8();
        const QByteArray port = QByteArray::number(m_endpoint.port);
        const char* scheme = m_endpoint.protocol == FtpProtocol::Sftp ? "sftp" : "ftp";
        char* full = nullptr;
        if (curl_url_set(u, CURLUPART_SCHEME, scheme, 0) == CURLUE_OK &&
            curl_url_set(u, CURLUPART_HOST, host.constData(), 0) == CURLUE_OK &&
            curl_url_set(u, CURLUPART_PORT, port.constData(), 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK && full) {
            m_baseUrl = QByteArray(full);
            if (m_baseUrl.endsWith('/'))
                m_baseUrl.chop(1);
        }
        // curl_free accepts null, so this also runs when one of the steps failed.
        curl_free(full);
        curl_url_cleanup(u);
    }
    return !m_baseUrl.isEmpty();
}

// Creates slots on demand; they are not removed until close().
FtpSession::Slot& FtpSession::slot(int index)
{
    while (static_cast<int>(m_slots.size()) <= index)
        m_slots.push_back(std::make_unique<Slot>());
    return *m_slots[static_cast<size_t>(index)];
}

// Example for FTP: folder "/my site" becomes base + "/%2Fmy%20site/". The trailing slash tells
// libcurl that the URL names a folder, and "/" stays unencoded as the separator.
QByteArray FtpSession::urlFor(const QString& absolutePath, bool folder) const
{
    QString rest = absolutePath;
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    if (folder && !rest.isEmpty() && !rest.endsWith(QLatin1Char('/')))
        rest += QLatin1Char('/');
    const QByteArray encoded = QUrl::toPercentEncoding(rest, "/");
    // FTP: "%2F" makes the path absolute on the server instead of relative to the login folder. An
    // SFTP path is absolute as it stands.
    if (m_endpoint.protocol == FtpProtocol::Sftp)
        return m_baseUrl + "/" + encoded;
    return m_baseUrl + "/%2F" + encoded;
}

void FtpSession::applyTrust(CURL* e)
{
    // Plain FTP and FTPS share the FTP code path; plain FTP gets no TLS or key options at all.
    if (m_endpoint.protocol == FtpProtocol::Ftps) {
        curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        // Servers accept a data connection only when it resumes the control connection's session. Under
        // TLS 1.3 this libcurl files the ticket of each data connection in the control's place, and the
        // second transfer is refused; TLS 1.2 resumes the one session throughout.
        curl_easy_setopt(e, CURLOPT_SSLVERSION,
                         static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
        // m_pinnedTls only turns on in login(), after a failed verification when a pin is stored.
        if (m_pinnedTls) {
            // The owner accepted this server's key; the pin is checked in the handshake, before any login.
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
            curl_easy_setopt(e, CURLOPT_PINNEDPUBLICKEY, m_endpoint.trustedPin.toLatin1().constData());
        } else {
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        }
    } else if (m_endpoint.protocol == FtpProtocol::Sftp) {
        curl_easy_setopt(e, CURLOPT_SSH_HOSTKEYFUNCTION, &FtpSession::hostKeyCallback);
        curl_easy_setopt(e, CURLOPT_SSH_HOSTKEYDATA, this);
    }
}

// Records the fingerprint and key type of every key offered, so noteTrustFailure() can show it to
// the owner. An empty stored pin never matches.
int FtpSession::hostKeyCallback(void* self, int keyType, const char* key, size_t keyLength)
{
    auto* s = static_cast<FtpSession*>(self);
    s->m_seenHostKey = sshFingerprint(QByteArray(key, static_cast<qsizetype>(keyLength)));
    s->m_seenHostKeyType = sshKeyTypeName(keyType);
    // Refused before the password is sent; the owner decides about an unknown key.
    return !s->m_endpoint.trustedPin.isEmpty() && s->m_seenHostKey == s->m_endpoint.trustedPin ? CURLKHMATCH_OK
                                                                                               : CURLKHMATCH_MISMATCH;
}

// Resets the slot and every curl option before each request, so nothing set for one request
// carries over into the next. The share handle is made only once per slot and kept, so the slot's
// connection stays cached between its requests.
void FtpSession::prepare(Slot& s, Request request, const QString& path)
{
    if (!s.easy)
        s.easy = curl_easy_init();
    else
        curl_easy_reset(s.easy);
    if (!s.share) {
        s.share = curl_share_init();
        curl_share_setopt(s.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    s.clearLists();
    s.request = request;
    s.path = path;
    s.done = false;
    s.code = CURLE_OK;
    s.customRequest.clear();
    s.upload = nullptr;
    s.uploadPos = 0;
    s.body.clear();
    s.bodyLimit = 0;
    s.replies.clear();
    s.partial.clear();
    s.sizeAsked = false;
    s.errorBuffer[0] = 0;

    CURL* e = s.easy;
    const bool sftp = m_endpoint.protocol == FtpProtocol::Sftp;
    // drive() uses this to find the slot behind a finished easy handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
    curl_easy_setopt(e, CURLOPT_SHARE, s.share);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, sftp ? "sftp" : "ftp");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy string turns off any proxy taken from the environment.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_USERNAME, m_user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, m_endpoint.password.utf8());
    if (sftp) {
        curl_easy_setopt(e, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    } else {
        // NOCWD sends the full path with each command instead of changing folders step by step.
        curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        // A null port means passive mode; "-" means active mode on the default address, and the
        // accept timeout below bounds how long to wait for the server's connection back.
        curl_easy_setopt(e, CURLOPT_FTPPORT, m_endpoint.passive ? static_cast<char*>(nullptr) : "-");
        curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(m_timeouts.connectMs));
    }
    // Every data connection files its port in the name cache, and with an expiry each new connection
    // walks the whole cache to drop old entries: that grows with the square of the files sent. Kept for
    // the session instead, which ends with the upload; data connections use the control connection's
    // numeric address anyway. (A short expiry crashed a cut upload once, and 0 crashes this libcurl.)
    curl_easy_setopt(e, CURLOPT_DNS_CACHE_TIMEOUT, -1L);
    curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_timeouts.connectMs));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_timeouts.responseSec));
    // A transfer slower than one byte per second for stallSec seconds fails instead of hanging.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_timeouts.stallSec));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Slot::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &Slot::onRead);
    curl_easy_setopt(e, CURLOPT_READDATA, &s);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Slot::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
    applyTrust(e);

    // Login and Quote point at the root folder with NOBODY, so only the connection, the login and
    // any quote commands run, and no transfer takes place.
    switch (request) {
    case Request::Login:
    case Request::Quote:
        s.url = urlFor(QStringLiteral("/"), true);
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        break;
    case Request::Store:
        s.url = urlFor(path, false);
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        // The server's size of the file, asked on the same connection right after the transfer.
        if (!sftp && !m_noSize) {
            // The "*" lets a refused SIZE leave the store itself successful; the path is sent as
            // raw UTF-8, for example "*SIZE /site/a.html".
            const QByteArray size = "*SIZE " + path.toUtf8();
            s.postQuote = curl_slist_append(nullptr, size.constData());
            curl_easy_setopt(e, CURLOPT_POSTQUOTE, s.postQuote);
            s.sizeAsked = true;
        }
        break;
    case Request::Size:
        s.url = urlFor(path, false);
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        break;
    case Request::List:
        s.url = urlFor(path, true);
        // Only listings get a default body limit; retrieve() sets its own, and the other requests
        // keep 0, so any body they receive is dropped.
        s.bodyLimit = kListingLimit;
        break;
    case Request::Retrieve:
        s.url = urlFor(path, false);
        break;
    }
    curl_easy_setopt(e, CURLOPT_URL, s.url.constData());
}

// Runs the multi handle until the predicate holds. Each finished easy handle is removed from the
// multi and its slot marked done, so the slot can be prepared and added again later. The predicate
// is checked before the cancel, so a request that finished in the same round is reported as
// finished. Between rounds it calls waitForCurl() and serveWindow().
void FtpSession::drive(const std::function<bool()>& done)
{
    while (true) {
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Slot* s = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &s);
            const CURLcode result = msg->data.result;
            curl_multi_remove_handle(m_multi, msg->easy_handle);
            if (s) {
                s->code = result;
                s->active = false;
                s->done = true;
            }
        }
        if (done())
            return;
        if (m_cancel && m_cancel()) {
            m_cancelled = true;
            abortAll();
            return;
        }
        waitForCurl(m_multi);
        serveWindow();
    }
}

// Slots that are already done keep their real results; only running ones are marked as aborted,
// which finish() then reports as cancelled.
void FtpSession::abortAll()
{
    for (auto& s : m_slots) {
        if (s->active) {
            curl_multi_remove_handle(m_multi, s->easy);
            s->active = false;
            s->done = true;
            s->code = CURLE_ABORTED_BY_CALLBACK;
        }
    }
}

// A cancel seen before the start ends the request without adding it to the multi; m_cancelled is
// reset only when the request really starts.
FtpReply FtpSession::runSync(Slot& s)
{
    if (m_cancel && m_cancel()) {
        m_cancelled = true;
        s.done = true;
        s.code = CURLE_ABORTED_BY_CALLBACK;
        return finish(s);
    }
    m_cancelled = false;
    curl_multi_add_handle(m_multi, s.easy);
    s.active = true;
    drive([&s] { return s.done; });
    return finish(s);
}

FtpReply FtpSession::finish(Slot& s)
{
    FtpReply r;
    s.done = false;
    // A request counts as cancelled only when the session saw a cancel and this slot was aborted
    // by it; any other abort stays an error.
    r.cancelled = m_cancelled && s.code == CURLE_ABORTED_BY_CALLBACK;
    r.curlCode = r.cancelled ? 0 : static_cast<int>(s.code);
    long code = 0;
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &code);
    r.replyCode = code;
    r.replyText = QString::fromUtf8(s.lastReply());
    curl_off_t connectTime = 0;
    curl_easy_getinfo(s.easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    // Counted as connected when the session was already logged in, a connect time was measured, or
    // any reply code arrived.
    r.connected = m_connected || connectTime > 0 || code > 0;
    r.loginDenied = s.code == CURLE_LOGIN_DENIED;
    if (s.code != CURLE_OK && !r.cancelled) {
        long connects = 0;
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(s.easy, CURLINFO_NUM_CONNECTS, &connects);
        curl_easy_getinfo(s.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        // setupFailed: a connection was made, but the request never reached the point of starting
        // its transfer.
        r.setupFailed = connects > 0 && pretransfer == 0;
        r.errorText = germanError(s.code, s.errorBuffer, m_endpoint.host, r.replyText);
    }
    if (s.request == Request::Store) {
        curl_off_t sent = 0;
        curl_easy_getinfo(s.easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        r.sentBytes = sent;
        if (s.code == CURLE_OK && s.sizeAsked) {
            // The last reply is the one to SIZE; the one before it ended the transfer.
            QList<QByteArray> finals;
            for (const QByteArray& line : std::as_const(s.replies))
                if (isReplyLine(line) && (line.size() == 3 || line[3] == ' '))
                    finals.append(line);
            const QByteArray sizeReply = finals.value(finals.size() - 1);
            const int sizeCode = replyCodeOf(sizeReply);
            if (sizeCode == 213) {
                bool ok = false;
                const qint64 size = sizeReply.mid(4).trimmed().toLongLong(&ok);
                r.remoteSize = ok ? size : -1;
            } else if (notImplemented(sizeCode)) {
                // A refused SIZE is switched off for the rest of the session, both here and in
                // remoteSize().
                m_noSize = true;
            }
            if (finals.size() >= 2) {
                r.replyCode = replyCodeOf(finals[finals.size() - 2]);
                r.replyText = QString::fromUtf8(finals[finals.size() - 2]);
            }
        }
    }
    // The SFTP mapping runs last, so it overrides the codes set above.
    if (m_endpoint.protocol == FtpProtocol::Sftp && !r.cancelled) {
        // SFTP has no reply codes: a refusal of the server reads as 550, success as 250.
        switch (s.code) {
        case CURLE_OK:
            r.replyCode = s.request == Request::Store ? 226 : 250;
            break;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_QUOTE_ERROR:
        case CURLE_UPLOAD_FAILED:
        case CURLE_REMOTE_DISK_FULL:
            r.replyCode = 550;
            r.replyText = QStringLiteral("550 ") + QString::fromUtf8(s.errorBuffer).trimmed();
            // The curl code is cleared so these count as the server's answer rather than a broken
            // connection.
            r.curlCode = 0;
            break;
        default:
            break;
        }
    }
    // Only the command lists are freed; the easy handle stays in the slot for reuse.
    s.clearLists();
    return r;
}

void FtpSession::noteTrustFailure(FtpReply* r, const QString& detail)
{
    // No recorded key means the failure came before the key exchange, so there is nothing to
    // offer.
    if (m_endpoint.protocol == FtpProtocol::Sftp) {
        if (m_seenHostKey.isEmpty())
            return;
        r->identity.problem =
            m_endpoint.trustedPin.isEmpty() ? PeerIdentity::Problem::Unknown : PeerIdentity::Problem::Changed;
        r->identity.ssh = true;
        r->identity.fingerprint = m_seenHostKey;
        r->identity.pin = m_seenHostKey;
        r->identity.details = QStringLiteral("Schlüsseltyp: %1").arg(m_seenHostKeyType);
        return;
    }
    if (m_endpoint.protocol != FtpProtocol::Ftps)
        return;
    // FTPS needs a second handshake to read the certificate; a pin mismatch marks it as changed.
    r->identity = probeCertificate(r->curlCode == CURLE_SSL_PINNEDPUBKEYNOTMATCH);
    // Should its date not be readable, the verification's own word counts.
    if (detail.contains(QLatin1String("expired"), Qt::CaseInsensitive) &&
        r->identity.problem == PeerIdentity::Problem::Unknown)
        r->identity.problem = PeerIdentity::Problem::Expired;
}

// The probe is a local slot outside m_slots: its destructor closes its handles and connection when
// the function returns. abortAll() only walks m_slots, so after a cancel the probe may still sit
// in the multi handle; the check after drive() removes it.
PeerIdentity FtpSession::probeCertificate(bool changed)
{
    // A handshake that stops at a pin nobody has: the certificate is read, no login is sent.
    Slot probe;
    prepare(probe, Request::Login, QStringLiteral("/"));
    // Verification is switched off and a pin is required instead, so the handshake runs far enough
    // to collect the certificate details and then fails on the pin.
    curl_easy_setopt(probe.easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(probe.easy, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(probe.easy, CURLOPT_PINNEDPUBLICKEY, "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    curl_easy_setopt(probe.easy, CURLOPT_CERTINFO, 1L);
    curl_multi_add_handle(m_multi, probe.easy);
    probe.active = true;
    drive([&probe] { return probe.done; });
    if (probe.active)
        curl_multi_remove_handle(m_multi, probe.easy);
    const QByteArray pem = firstCertificate(probe.easy);
    QStringList details;
    curl_certinfo* info = nullptr;
    if (curl_easy_getinfo(probe.easy, CURLINFO_CERTINFO, &info) == CURLE_OK && info && info->num_of_certs > 0) {
        for (curl_slist* item = info->certinfo[0]; item; item = item->next) {
            const QByteArray field(item->data);
            if (field.startsWith("Subject:"))
                details << QStringLiteral("Ausgestellt für: ") + QString::fromUtf8(field.mid(8));
            else if (field.startsWith("Issuer:"))
                details << QStringLiteral("Aussteller: ") + QString::fromUtf8(field.mid(7));
            else if (field.startsWith("Expire date:"))
                details << QStringLiteral("Gültig bis: ") + QString::fromUtf8(field.mid(12));
        }
    }
    PeerIdentity id = certificateIdentity(pem);
    // Details are joined with "\r", one field per line.
    id.details = details.join(QLatin1Char('\r'));
    // Any problem found by certificateIdentity() becomes Changed or Unknown as the caller says;
    // Expired then replaces only Unknown, so a changed certificate past its date stays Changed.
    if (id.problem != PeerIdentity::Problem::None)
        id.problem = changed ? PeerIdentity::Problem::Changed : PeerIdentity::Problem::Unknown;
    // A certificate past its date is never offered, whoever issued it.
    if (id.problem == PeerIdentity::Problem::Unknown && isExpired(id))
        id.problem = PeerIdentity::Problem::Expired;
    return id;
}

FtpReply FtpSession::login()
{
    // Each login starts from a new multi handle and new connections.
    close();
    FtpReply r;
    if (!ensureMulti()) {
        r.curlCode = CURLE_URL_MALFORMAT;
        r.errorText = QStringLiteral("Ungültige Adresse des FTP-Servers: %1").arg(m_endpoint.host);
        return r;
    }
    m_seenHostKey.clear();
    Slot& s = slot(0);
    prepare(s, Request::Login, QStringLiteral("/"));
    r = runSync(s);
    // A certificate without a known issuer may be the one the owner accepted.
    if (m_endpoint.protocol == FtpProtocol::Ftps && r.curlCode == CURLE_PEER_FAILED_VERIFICATION && !m_pinnedTls &&
        !m_endpoint.trustedPin.isEmpty()) {
        m_pinnedTls = true;
        prepare(s, Request::Login, QStringLiteral("/"));
        // Certificate details are collected so the accepted certificate's date can be checked once
        // the pinned handshake succeeds.
        curl_easy_setopt(s.easy, CURLOPT_CERTINFO, 1L);
        r = runSync(s);
        // The pin trusts the key, not an old date.
        if (r.transportOk()) {
            PeerIdentity id = certificateIdentity(firstCertificate(s.easy));
            if (isExpired(id)) {
                id.problem = PeerIdentity::Problem::Expired;
                id.details = QStringLiteral("Gültig bis: %1").arg(id.validUntil.toString(Qt::ISODate));
                r.identity = id;
                r.curlCode = CURLE_PEER_FAILED_VERIFICATION;
                r.errorText = germanError(CURLE_PEER_FAILED_VERIFICATION, "", m_endpoint.host, {});
            }
        }
    }
    // Only added when the retry has not already set an identity, such as the expired one above.
    if (r.identity.problem == PeerIdentity::Problem::None &&
        (r.curlCode == CURLE_PEER_FAILED_VERIFICATION || r.curlCode == CURLE_SSL_PINNEDPUBKEYNOTMATCH))
        noteTrustFailure(&r, QString::fromUtf8(s.errorBuffer));
    if (r.transportOk()) {
        m_connected = true;
        char* entry = nullptr;
        curl_easy_getinfo(s.easy, CURLINFO_FTP_ENTRY_PATH, &entry);
        // The login folder is taken from the entry path libcurl recorded during the login.
        m_loginFolder = normalizeLoginFolder(entry ? QString::fromUtf8(entry) : QString());
    } else {
        // A failed login closes the session again, so later requests return notConnected().
        close();
    }
    return r;
}

// Always runs on slot 0 against the root URL; a transport failure closes the session, so the next
// request returns notConnected().
FtpReply FtpSession::quote(const QByteArray& command, const QString& path)
{
    if (!m_connected)
        return notConnected();
    FtpReply r;
    Slot& s = slot(0);
    prepare(s, Request::Quote, QStringLiteral("/"));
    // FTP: "*" lets curl carry on after a negative reply; the caller judges the reply code. SFTP
    // commands fail the request instead, which finish() turns into a 550.
    QByteArray line;
    if (m_endpoint.protocol == FtpProtocol::Sftp)
        line = command + " " + sftpQuoted(path);
    else
        line = "*" + command + " " + commandPath(path).toUtf8();
    s.quote = curl_slist_append(nullptr, line.constData());
    curl_easy_setopt(s.easy, CURLOPT_QUOTE, s.quote);
    r = runSync(s);
    if (!r.transportOk())
        close();
    return r;
}

// Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled: a"b
// becomes "a\"b".
QByteArray FtpSession::sftpQuoted(const QString& path) const
{
    QByteArray p = commandPath(path).toUtf8();
    p.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + p + '"';
}

FtpReply FtpSession::changeFolder(const QString& folder)
{
    // With the "*" prefix in quote(), a missing folder comes back as a 550 reply with the
    // transport still fine.
    if (m_endpoint.protocol != FtpProtocol::Sftp)
        return quote("CWD", folder);
    // SFTP knows no current folder: a folder exists when it can be listed.
    RemoteFolder ignored;
    return listFolder(folder, &ignored);
}

FtpReply FtpSession::makeFolder(const QString& folder)
{
    FtpReply r = quote(m_endpoint.protocol == FtpProtocol::Sftp ? "mkdir" : "MKD", folder);
    // Turns SFTP's 250 into MKD's 257, so callers check a single code.
    if (m_endpoint.protocol == FtpProtocol::Sftp && r.replyCode == 250)
        r.replyCode = 257;
    return r;
}

FtpReply FtpSession::deleteFile(const QString& path)
{
    return quote(m_endpoint.protocol == FtpProtocol::Sftp ? "rm" : "DELE", path);
}

// data must stay alive during the call; the slot's pointer to it is cleared afterwards.
FtpReply FtpSession::store(const QString& path, const QByteArray& data)
{
    if (!m_connected)
        return notConnected();
    FtpReply r;
    Slot& s = slot(0);
    prepare(s, Request::Store, path);
    curl_easy_setopt(s.easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
    s.upload = &data;
    r = runSync(s);
    s.upload = nullptr;
    if (!r.transportOk())
        close();
    return r;
}

// Tries SIZE, then MLST, then a listing of the parent folder; a command the server refuses is
// switched off for the session. Example: SIZE answered with 502 sets m_noSize, then an MLST fact
// line " size=1234;type=file; /site/a.html" gives 1234.
FtpReply FtpSession::remoteSize(const QString& path, qint64* size)
{
    *size = -1;
    if (!m_connected)
        return notConnected();
    FtpReply r;
    if (m_endpoint.protocol == FtpProtocol::Sftp) {
        Slot& s = slot(0);
        prepare(s, Request::Size, path);
        r = runSync(s);
        curl_off_t length = -1;
        if (r.positive() && curl_easy_getinfo(s.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            *size = length;
        return r;
    }
    // A 213 reply whose number cannot be read falls through to MLST without switching SIZE off.
    if (!m_noSize) {
        r = quote("SIZE", path);
        if (!r.transportOk())
            return r;
        if (r.replyCode == 213) {
            bool ok = false;
            const qint64 value = r.replyText.mid(4).trimmed().toLongLong(&ok);
            if (ok) {
                *size = value;
                return r;
            }
        }
        m_noSize = m_noSize || notImplemented(r.replyCode);
    }
    if (!m_noMlst) {
        // Taken before quote(), which also runs on slot 0, so afterwards s.replies holds the MLST
        // reply lines.
        Slot& s = slot(0);
        r = quote("MLST", path);
        if (!r.transportOk())
            return r;
        if (r.replyCode == 250) {
            for (const QByteArray& line : std::as_const(s.replies)) {
                QByteArray name;
                qint64 value = -1;
                bool isFile = false;
                // MLST's fact line is the one that starts with a space.
                if (line.startsWith(' ') && factsOf(line.mid(1), &name, &value, &isFile) && value >= 0) {
                    *size = value;
                    return r;
                }
            }
        }
        m_noMlst = m_noMlst || notImplemented(r.replyCode);
    }
    RemoteFolder files;
    // Last resort: a file missing from the parent's listing gives -1 with a positive reply.
    r = listFolder(parentFolder(path), &files);
    if (r.positive())
        *size = files.value(fileNameOf(path).toLower(), -1);
    return r;
}

// At most two tries: MLSD first, then LIST if the server refuses MLSD.
FtpReply FtpSession::listFolder(const QString& folder, RemoteFolder* files)
{
    files->clear();
    if (!m_connected)
        return notConnected();
    FtpReply r;
    const bool sftp = m_endpoint.protocol == FtpProtocol::Sftp;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool mlsd = !sftp && !m_noMlsd;
        Slot& s = slot(0);
        prepare(s, Request::List, folder);
        if (mlsd)
            curl_easy_setopt(s.easy, CURLOPT_CUSTOMREQUEST, "MLSD");
        r = runSync(s);
        if (r.cancelled)
            return r;
        // The transfer's own result: an SFTP refusal reads as curlCode 0 with a 550.
        if (s.code == CURLE_OK) {
            // A successful transfer always reports a 2xx code; without one it becomes 226.
            r.replyCode = r.replyCode >= 200 && r.replyCode < 300 ? r.replyCode : 226;
            *files = parseListing(s.body, mlsd);
            return r;
        }
        if (mlsd && notImplemented(r.replyCode)) {
            m_noMlsd = true;
            continue;
        }
        // A folder that is not there (or not ours to read) is the server's answer, not a broken line.
        if (r.replyCode >= 400 && r.replyCode < 600) {
            r.curlCode = 0;
            return r;
        }
        // Any other failure closes the session.
        if (!r.transportOk())
            close();
        return r;
    }
    return r;
}

// Keeps at most maxBytes of the file; the rest is received and dropped.
FtpReply FtpSession::retrieve(const QString& path, QByteArray* content, qsizetype maxBytes)
{
    content->clear();
    if (!m_connected)
        return notConnected();
    FtpReply r;
    Slot& s = slot(0);
    prepare(s, Request::Retrieve, path);
    s.bodyLimit = maxBytes;
    r = runSync(s);
    if (s.code == CURLE_OK)
        *content = s.body;
    else if (r.replyCode >= 400 && r.replyCode < 600)
        r.curlCode = 0;
    return r;
}

void FtpSession::setParallelSlots(int count)
{
    // Clamped to the range 1 to 8, so 0 becomes 1 and 20 becomes 8; the pool is set one connection
    // above the per-host limit.
    m_parallel = qBound(1, count, 8);
    if (m_multi) {
        curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(m_parallel));
        curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, static_cast<long>(m_parallel + 1));
    }
}

void FtpSession::limitConnections(int connections)
{
    setParallelSlots(connections);
}

// Slot 0 is reserved for the synchronous requests, and a busy slot is refused until
// waitForStores() collects its result. Only adds the handle; the transfer moves only while drive()
// runs.
bool FtpSession::startStore(int index, const QString& path, const QByteArray* data)
{
    if (!m_connected || index < 1 || slotBusy(index))
        return false;
    Slot& s = slot(index);
    prepare(s, Request::Store, path);
    curl_easy_setopt(s.easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data->size()));
    s.upload = data;
    m_cancelled = false;
    curl_multi_add_handle(m_multi, s.easy);
    s.active = true;
    return true;
}

bool FtpSession::slotBusy(int index) const
{
    // An index outside the list counts as free; slot() creates it on use.
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        return false;
    const Slot& s = *m_slots[static_cast<size_t>(index)];
    return s.active || s.done;
}

int FtpSession::activeStores() const
{
    int n = 0;
    // Counts both running stores and finished ones not yet collected.
    for (size_t i = 1; i < m_slots.size(); ++i)
        n += m_slots[i]->active || m_slots[i]->done ? 1 : 0;
    return n;
}

// Drives until at least one store slot is done or none is active, then collects every done slot.
// An empty list means no store was running; after a cancel, abortAll() has marked every running
// store as done, so all come back cancelled.
QList<FtpSession::Finished> FtpSession::waitForStores()
{
    QList<Finished> out;
    const auto anyDone = [this] {
        bool active = false;
        for (size_t i = 1; i < m_slots.size(); ++i) {
            if (m_slots[i]->done)
                return true;
            active = active || m_slots[i]->active;
        }
        return !active;
    };
    if (m_multi)
        drive(anyDone);
    for (size_t i = 1; i < m_slots.size(); ++i) {
        Slot& s = *m_slots[i];
        if (!s.done)
            continue;
        Finished f;
        f.slot = static_cast<int>(i);
        f.reply = finish(s);
        s.upload = nullptr;
        out.append(f);
    }
    return out;
}

void FtpSession::close()
{
    m_connected = false;
    // Handles leave the multi before the slots and their easy and share handles are destroyed,
    // then the multi handle itself is cleaned up.
    if (m_multi)
        abortAll();
    // Cleaning up the multi handle closes every cached connection; the easy handles go with it.
    m_slots.clear();
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
}

} // namespace ladora
