#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

typedef void CURL;
typedef void CURLM;

namespace ladora {

// Limits that keep a silent peer from holding the window forever.
struct NetTimeouts
{
    int connectMs = 20000; // establishing a connection
    int responseSec = 30;  // waiting for a reply on the control connection
    int stallSec = 30;     // a transfer that moves no byte for this long is given up
};

// Polled while network work runs; true stops the running command and drops the connection.
using CancelCheck = std::function<bool()>;

// Waits of the full 50 ms in which no socket became ready: against a server on loopback each one is a
// pause nobody asked for. The upload benchmark reports the count.
int ftpIdleWaits();

// Outcome of one exchange with the FTP server.
struct FtpReply
{
    int curlCode = 0;       // 0: the exchange itself went through (the server may still have said no)
    long replyCode = 0;     // last reply code of the server
    QString replyText;      // last reply line of the server, code included
    QString errorText;      // what went wrong on the transport side
    bool connected = false; // a control connection had been set up
    bool cancelled = false;
    bool loginDenied = false;
    bool transportOk() const { return curlCode == 0 && !cancelled; }
    // Positive completion of the command itself.
    bool positive() const { return transportOk() && replyCode >= 200 && replyCode < 300; }
};

// One FTP control connection, kept for a whole upload. libcurl is driven through its multi interface
// and the Qt event loop runs while it waits, so the window stays alive and the cancel check is polled
// every few milliseconds. Every path handed in is absolute on the server; curl never changes folders
// on its own, so each command is exactly the one asked for.
class FtpSession
{
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    void setServer(const QString& host, int port, bool passive);
    void setLogin(const QString& user, const QString& password);
    void setTimeouts(const NetTimeouts& timeouts) { m_timeouts = timeouts; }
    void setCancelCheck(CancelCheck check) { m_cancel = std::move(check); }

    // Connects and logs in; afterwards loginFolder() holds the folder the server reported (PWD).
    FtpReply login();
    QString loginFolder() const { return m_loginFolder; }
    bool isConnected() const { return m_connected; }

    // Sends one command (CWD, MKD, DELE ...) on the open connection. A negative reply of the server is
    // no transport failure: read replyCode.
    FtpReply command(const QString& line);
    // Stores data as a binary file under an absolute remote path.
    FtpReply store(const QString& absolutePath, const QByteArray& data);

    // Drops the connection (and with it any running transfer).
    void close();

private:
    bool ensureHandles();
    QByteArray urlFor(const QString& absolutePath) const;
    FtpReply perform();
    void applyCommon();

    CURLM* m_multi = nullptr;
    CURL* m_easy = nullptr;
    QString m_host;
    int m_port = 21;
    bool m_passive = true;
    QByteArray m_user;
    QByteArray m_password;
    QByteArray m_baseUrl;
    NetTimeouts m_timeouts;
    CancelCheck m_cancel;
    QString m_loginFolder;
    bool m_connected = false;

    // Filled by curl's callbacks during perform().
    QByteArray m_lastReply;
    QByteArray m_partialLine;
    const QByteArray* m_upload = nullptr;
    qsizetype m_uploadPos = 0;
    char m_errorBuffer[256] = {};

    static size_t headerCallback(char* data, size_t size, size_t count, void* self);
    static size_t readCallback(char* data, size_t size, size_t count, void* self);
};

// Proxy for the HTTP side (the shop's own proxy settings; without them no proxy is used).
struct HttpProxy
{
    bool use = false;
    QString host;
    int port = 0;
    QString user;
    QString password;
};

struct HttpResult
{
    bool ok = false; // a response arrived (any status)
    bool cancelled = false;
    long status = 0;
    QByteArray body; // at most the first 64 KiB
    QString errorText;
};

// Reads an address; a status page of the server counts as content.
HttpResult httpGet(const QString& url, const HttpProxy& proxy, const NetTimeouts& timeouts, const CancelCheck& cancel);
// True when the host of the address (or the proxy) accepts a connection.
bool httpReachable(const QString& url, const HttpProxy& proxy, const NetTimeouts& timeouts, const CancelCheck& cancel);

} // namespace ladora
