#pragma once
#include "support/guardedsecret.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

typedef void CURL;
typedef void CURLM;

namespace ladora {

// How files reach the server: plain FTP, FTP with explicit TLS ("AUTH TLS", data connections
// protected too) or SFTP over SSH. Stored in the shop row as 0, 1, 2.
enum class FtpProtocol { Ftp = 0, Ftps = 1, Sftp = 2 };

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

// What a server showed to prove who it is when that was not enough to trust it.
struct PeerIdentity
{
    enum class Problem {
        None,
        Unknown, // no known issuer (self-signed) or an SSH host key seen for the first time
        Changed, // differs from the one the owner accepted for this server
        Expired  // a certificate past its date: refused, never offered
    };
    Problem problem = Problem::None;
    bool ssh = false;
    QString fingerprint;  // SHA-256: hex pairs of the certificate, or "SHA256:..." of the host key
    QString pin;          // what is stored to trust it from now on
    QString details;      // German lines: holder, issuer, validity or key type
    QDateTime validUntil; // certificates: the end of their validity (UTC)
};

// Outcome of one exchange with the server.
struct FtpReply
{
    int curlCode = 0;       // 0: the exchange itself went through (the server may still have said no)
    long replyCode = 0;     // last reply code of the server (SFTP: 250 done, 550 refused)
    QString replyText;      // last reply line of the server, code included
    QString errorText;      // what went wrong on the transport side, in German
    bool connected = false; // a control connection had been set up
    bool cancelled = false;
    bool loginDenied = false;
    bool setupFailed = false; // a new connection failed before its first command (greeting, login)
    qint64 sentBytes = -1;    // stores: bytes handed to the connection
    qint64 remoteSize = -1;   // stores: the size the server reported afterwards, -1 when it said none
    PeerIdentity identity;    // set when the server's certificate or host key was refused
    bool transportOk() const { return curlCode == 0 && !cancelled; }
    // Positive completion of the command itself.
    bool positive() const { return transportOk() && replyCode >= 200 && replyCode < 300; }
};

// One entry of a folder listing: file names in lower case with their sizes.
using RemoteFolder = QHash<QString, qint64>;

// Where and how to log in.
struct FtpEndpoint
{
    FtpProtocol protocol = FtpProtocol::Ftp;
    QString host;
    int port = 21;
    bool passive = true;
    QString user;
    GuardedSecret password;
    QString trustedPin; // the accepted certificate key ("sha256//...") or host key ("SHA256:..."), empty: none
};

// The connections to one server. libcurl's multi interface drives every transfer from the calling
// thread: on the window thread the event loop runs while it waits, so the window stays alive and the
// cancel check is polled every few milliseconds; on another thread nothing but the cancel check runs.
// Every path handed in is absolute on the server, and curl never changes folders on its own, so any
// connection can carry any command. Single commands go one after the other; stores may run side by
// side on up to eight slots, each with its own connection.
class FtpSession
{
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    void setEndpoint(const FtpEndpoint& endpoint);
    const FtpEndpoint& endpoint() const { return m_endpoint; }
    void setTimeouts(const NetTimeouts& timeouts) { m_timeouts = timeouts; }
    void setCancelCheck(CancelCheck check) { m_cancel = std::move(check); }

    // Connects and logs in; afterwards loginFolder() holds the folder the server reported.
    FtpReply login();
    QString loginFolder() const { return m_loginFolder; }
    bool isConnected() const { return m_connected; }

    // A negative answer of the server is no transport failure: read replyCode.
    FtpReply changeFolder(const QString& folder);
    FtpReply makeFolder(const QString& folder);
    FtpReply deleteFile(const QString& path);
    // Stores data as a binary file and asks the server for its size afterwards.
    FtpReply store(const QString& path, const QByteArray& data);
    // The size of a file on the server (SIZE, else MLST, else LIST); -1 when it has none.
    FtpReply remoteSize(const QString& path, qint64* size);
    // The files of a folder with their sizes (MLSD, else LIST). A missing folder answers 550.
    FtpReply listFolder(const QString& folder, RemoteFolder* files);
    // Reads a small file (at most maxBytes).
    FtpReply retrieve(const QString& path, QByteArray* content, qsizetype maxBytes);

    // Stores side by side: slots 1 to parallelSlots(); each keeps its own connection.
    void setParallelSlots(int count);
    int parallelSlots() const { return m_parallel; }
    // Lowers the number of connections after the server refused another one.
    void limitConnections(int connections);
    bool startStore(int slot, const QString& path, const QByteArray* data);
    bool slotBusy(int slot) const;
    struct Finished
    {
        int slot = 0;
        FtpReply reply;
    };
    // Runs the started stores until at least one of them has finished (or a cancel).
    QList<Finished> waitForStores();
    int activeStores() const;

    // Drops every connection (and with it any running transfer).
    void close();

private:
    struct Slot;
    enum class Request { Login, Quote, Store, Size, List, Retrieve };

    bool ensureMulti();
    Slot& slot(int index);
    QByteArray urlFor(const QString& absolutePath, bool folder) const;
    void prepare(Slot& s, Request request, const QString& path);
    FtpReply runSync(Slot& s);
    void drive(const std::function<bool()>& done);
    void abortAll();
    FtpReply finish(Slot& s);
    FtpReply quote(const QByteArray& command, const QString& path);
    PeerIdentity probeCertificate(bool changed);
    void noteTrustFailure(FtpReply* reply, const QString& detail);
    void applyTrust(CURL* easy);
    QByteArray sftpQuoted(const QString& path) const;

    CURLM* m_multi = nullptr;
    std::vector<std::unique_ptr<Slot>> m_slots; // [0] single commands, [1..] parallel stores
    FtpEndpoint m_endpoint;
    QByteArray m_baseUrl;
    QByteArray m_user;
    NetTimeouts m_timeouts;
    CancelCheck m_cancel;
    QString m_loginFolder;
    bool m_connected = false;
    bool m_cancelled = false;
    int m_parallel = 1;
    // Server traits learnt on the way.
    bool m_pinnedTls = false; // the certificate is trusted by the owner's pin, not by the system store
    bool m_noSize = false;
    bool m_noMlst = false;
    bool m_noMlsd = false;
    QString m_seenHostKey; // set by the host key check of the last SSH connection
    QString m_seenHostKeyType;

    static int hostKeyCallback(void* self, int keyType, const char* key, size_t keyLength);
};

} // namespace ladora
