/*
 * Checks and normalizes the FTP account settings and keeps the record of which server identities
 * the owner accepted. validateFtpAccount checks, in order, the address, host, port, remote folder
 * and user, and stops at the first failure; validateFtpAccountWithMessage shows that failure.
 * Remote paths are brought into a slash-enclosed form, and text bound for an FTP command line is
 * screened for control characters. Accepted identities are space-separated lines in the account's
 * fingerprints text, keyed by protocol name and lower-cased host:port. trustedLine reads them,
 * while rememberTrusted and forgetTrusted rewrite them through otherLines.
 */
#include "publish/ftpaccount.h"

#include "support/messages.h"

#include <QStringList>

namespace ladora {

int ftpPortFromText(const QString& text)
{
    bool ok = false;
    // Text that is not a number, such as "21a" or "", gives 0. Numbers like "-5" or "70000" pass
    // through here and fail the range check in validateFtpAccount.
    const int port = text.trimmed().toInt(&ok);
    return ok ? port : 0;
}

FtpValidation validateFtpAccount(const FtpAccount& account)
{
    const QString url = account.shopUrl.trimmed();
    if (url.isEmpty())
        return {FtpField::Url, QStringLiteral("Keine Internet-Adresse angegeben!")};
    if (!isValidWebAddress(url))
        return {FtpField::Url, QStringLiteral("Internet Adresse falsche Angabe!\r\rGeben Sie eine Adresse in folgender "
                                              "Form ein:\r") +
                                   QLatin1String(kExampleShopUrl)};
    if (account.host.trimmed().isEmpty())
        return {FtpField::Host, QStringLiteral("Keine Adresse für Internet Account angegeben!")};
    // Ports above 65535 cannot be dialled; they count as a wrong entry like any other.
    if (account.port <= 0 || account.port > 65535)
        return {FtpField::Port, QStringLiteral("Port fehlerhafte Angabe!")};
    // A control character or a ".." segment yields the German message, which becomes the Root
    // failure.
    if (const QString problem = remoteFolderProblem(account.remoteFolder); !problem.isEmpty())
        return {FtpField::Root, problem};
    if (account.user.trimmed().isEmpty())
        return {FtpField::User, QStringLiteral("Keinen Benutzer angegeben!")};
    return {};
}

bool validateFtpAccountWithMessage(const FtpAccount& account, FtpField* failed)
{
    const FtpValidation v = validateFtpAccount(account);
    // On success failed is set to None, so the caller can also clear the focus of a field that
    // failed before.
    if (failed)
        *failed = v.field;
    if (!v.ok())
        message(v.message, MsgType::Information);
    return v.ok();
}

QString normalizeLoginFolder(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Examples: "a\\b" becomes "/a/b/", "" becomes "//" and then "/", and "/x/" becomes "//x//"
    // and then "/x/".
    p = QLatin1Char('/') + p + QLatin1Char('/');
    // One replace pass is not enough for runs of slashes: "///" becomes "//" and needs a second
    // pass to reach "/".
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    return p;
}

QString normalizeRemotePath(const QString& path)
{
    return normalizeLoginFolder(path).toLower();
}

bool isSafeFtpArgument(const QString& text)
{
    for (const QChar c : text) {
        // Tab, CR, LF and DEL are rejected; characters above 0x7f pass.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool isSafeFtpArgument(const GuardedSecret& secret)
{
    // Works on the secret's UTF-8 bytes without building a QString from it. Bytes of multibyte
    // characters are all 0x80 or above, so they pass.
    const char* bytes = secret.utf8();
    for (std::size_t i = 0; i < secret.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

QString remoteFolderProblem(const QString& folder)
{
    if (!isSafeFtpArgument(folder))
        return QStringLiteral("Das entfernte Verzeichnis ist unzulässig: es enthält Steuerzeichen.");
    QString p = folder.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Splitting on "/" rejects only a whole ".." segment: "a/../b" fails, while "a..b" and "..."
    // pass. Because backslashes were replaced first, "a\\..\\b" fails too.
    if (p.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return QStringLiteral("Das entfernte Verzeichnis '%1' ist unzulässig: '..' darf darin nicht vorkommen.")
            .arg(folder.trimmed());
    return {};
}

FtpProtocol ftpProtocolFromNumber(int number)
{
    switch (number) {
    case static_cast<int>(FtpProtocol::Ftps):
        return FtpProtocol::Ftps;
    case static_cast<int>(FtpProtocol::Sftp):
        return FtpProtocol::Sftp;
    default:
        return FtpProtocol::Ftp;
    }
}

QString ftpProtocolName(FtpProtocol protocol)
{
    switch (protocol) {
    case FtpProtocol::Ftps:
        return QStringLiteral("FTPS");
    case FtpProtocol::Sftp:
        return QStringLiteral("SFTP");
    case FtpProtocol::Ftp:
        break;
    }
    return QStringLiteral("FTP");
}

int defaultFtpPort(FtpProtocol protocol)
{
    return protocol == FtpProtocol::Sftp ? 22 : 21;
}

namespace {

QString serverKey(const FtpAccount& a)
{
    // Example: host " Srv " with port 21 gives "srv:21".
    return a.host.trimmed().toLower() + QLatin1Char(':') + QString::number(a.port);
}

// The line of the account's server: its fields, or an empty list.
QStringList trustedLine(const FtpAccount& a)
{
    // Plain FTP never has an accepted identity, even when a matching line exists.
    if (a.protocol == FtpProtocol::Ftp)
        return {};
    const QStringList lines = a.fingerprints.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first matching line wins. Its fields are the protocol name, the server key, the pin
        // and an optional fingerprint.
        if (f.size() >= 3 && f[0] == ftpProtocolName(a.protocol) && f[1] == serverKey(a))
            return f;
    }
    return {};
}

QStringList otherLines(const FtpAccount& a)
{
    QStringList keep;
    // The trailing space keeps "srv:21" from also matching the lines of "srv:210".
    const QString prefix = ftpProtocolName(a.protocol) + QLatin1Char(' ') + serverKey(a) + QLatin1Char(' ');
    for (const QString& line : a.fingerprints.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.trimmed().startsWith(prefix))
            keep << line.trimmed();
    return keep;
}

} // namespace

QString trustedPin(const FtpAccount& account)
{
    return trustedLine(account).value(2);
}

QString trustedFingerprint(const FtpAccount& account)
{
    const QStringList f = trustedLine(account);
    // Falls back to the pin when the line has no fourth field. An empty fingerprint leaves a
    // trailing space on its line, and SkipEmptyParts drops it.
    return f.value(3, f.value(2));
}

void rememberTrusted(FtpAccount* account, const PeerIdentity& identity)
{
    // An empty pin records nothing and leaves any earlier line for this server in place.
    if (account->protocol == FtpProtocol::Ftp || identity.pin.isEmpty())
        return;
    // The server's old line is removed first, so each protocol and server keeps at most one line.
    QStringList lines = otherLines(*account);
    lines << QStringList{ftpProtocolName(account->protocol), serverKey(*account), identity.pin, identity.fingerprint}
                 .join(QLatin1Char(' '));
    account->fingerprints = lines.join(QLatin1Char('\n'));
}

void forgetTrusted(FtpAccount* account)
{
    account->fingerprints = otherLines(*account).join(QLatin1Char('\n'));
}

FtpEndpoint endpointOf(const FtpAccount& a)
{
    FtpEndpoint e;
    e.protocol = a.protocol;
    e.host = a.host.trimmed();
    e.port = a.port;
    e.passive = a.passive;
    e.user = a.user;
    e.password = a.password;
    // Only the pin goes to the session; the fingerprint is kept only for display.
    e.trustedPin = trustedPin(a);
    return e;
}

QString ftpHintText()
{
    return QStringLiteral("Mögliche Ursachen:\r1. Ihre Angaben sind fehlerhaft\r2. Sie haben nicht genügend Rechte\r"
                          "3. Eine Firewall blockiert den Port\r4. Ein Proxyserver blockiert den Port\r"
                          "5. Sonstige Internetverbindungsprobleme\r\rMögliche Abhilfe:\r"
                          "1. Überprüfen Sie Ihre Angaben\r2. Wählen Sie sich manuell in das Internet ein\r"
                          "3. Überprüfen Sie ggf. Ihre Firewalleinstellungen\r4. Überprüfen Sie ggf. Ihre "
                          "Proxyeinstellungen");
}

} // namespace ladora
