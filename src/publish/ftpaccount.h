#pragma once
#include "design/rendertext.h" // isValidWebAddress
#include "publish/ftpsession.h"

#include <QString>

namespace ladora {

// The FTP account of a shop as kept in its settings row. The dialog edits a copy; the caller loads
// and saves it through the data module (which keeps the passwords protected at rest).
struct FtpAccount
{
    QString shopUrl;              // shop_url: the web address that serves the remote folder
    QString host;                 // ftp_server
    int port = 21;                // ftp_port
    bool passive = true;          // ftp_passiv
    QString remoteFolder;         // ftp_verzeichnis, relative to the login folder
    QString user;                 // ftp_benutzername
    GuardedSecret password;       // ftp_passwort, plain only in guarded memory
    bool onlyChanged = true;      // ftp_automatik
    bool deleteOutdated = false;  // FTP_Loeschen
    bool replaceOutdated = false; // FTP_Ersetzen
    QString replacementText;      // FTP_Dateiersatz

    bool httpProxy = false;      // HTTP_Proxy: the read-back over HTTP goes through this proxy
    QString proxyHost;           // HTTP_ProxyName
    int proxyPort = 0;           // HTTP_ProxyPort
    QString proxyUser;           // HTTP_ProxyUsername
    GuardedSecret proxyPassword; // HTTP_ProxyPasswort

    FtpProtocol protocol = FtpProtocol::Ftp; // ftp_protokoll
    int connections = 3;                     // ftp_verbindungen: parallel connections of the upload, 1 to 8
    // ftp_fingerabdruck: the certificates and host keys the owner accepted, one line each:
    // "<FTPS|SFTP> <host>:<port> <pin> <fingerprint>"
    QString fingerprints;

    bool operator==(const FtpAccount&) const = default;
};

inline constexpr int kMaxFtpConnections = 8;
inline constexpr int kDefaultFtpConnections = 3;

// The number stored in the shop row; anything unknown is plain FTP.
FtpProtocol ftpProtocolFromNumber(int number);
// "FTP", "FTPS", "SFTP"
QString ftpProtocolName(FtpProtocol protocol);
// 21 for FTP and FTPS, 22 for SFTP
int defaultFtpPort(FtpProtocol protocol);

// The accepted certificate key or host key for the account's protocol, host and port; empty: none.
QString trustedPin(const FtpAccount& account);
// Its fingerprint as shown to the owner; empty: none.
QString trustedFingerprint(const FtpAccount& account);
// Records (or replaces) the accepted identity of the account's server.
void rememberTrusted(FtpAccount* account, const PeerIdentity& identity);
// Drops the accepted identity of the account's server.
void forgetTrusted(FtpAccount* account);

// The connection settings of the account for the session.
FtpEndpoint endpointOf(const FtpAccount& account);

// The field that failed validation, so a visible dialog can focus its control.
enum class FtpField { None, Url, Host, Port, Root, User };

struct FtpValidation
{
    FtpField field = FtpField::None;
    QString message; // German, empty when valid
    bool ok() const { return field == FtpField::None; }
};

// Checks in a fixed order and stops at the first failure.
FtpValidation validateFtpAccount(const FtpAccount& account);
// Shows the failure as an information box; true when valid.
bool validateFtpAccountWithMessage(const FtpAccount& account, FtpField* failed = nullptr);

// Port text of the dialog: 0 for anything that is not a plain number.
int ftpPortFromText(const QString& text);

// Remote paths: "\" becomes "/", enclosed in "/", no "//", lower case; empty becomes "/".
QString normalizeRemotePath(const QString& path);
// Same without lower-casing: the login folder is the server's own name for it and may hold capitals
// on servers that tell case apart.
QString normalizeLoginFolder(const QString& path);
// True when the text can go into an FTP command line: no control characters (a CR or LF would start
// a second command).
bool isSafeFtpArgument(const QString& text);
bool isSafeFtpArgument(const GuardedSecret& secret);
// The remote folder as typed: no ".." segment (it would leave the folder the address serves) and no
// control character. Empty when fine, else the German message.
QString remoteFolderProblem(const QString& folder);

// Example addresses shown in the dialog and in the validation message.
inline constexpr const char* kExampleShopUrl = "http://www.ihr-shop.de/shop";
inline constexpr const char* kExampleFtpHost = "ftp.ihr-shop.de";

// Hint text appended after two CRs to most connection messages.
QString ftpHintText();

} // namespace ladora
