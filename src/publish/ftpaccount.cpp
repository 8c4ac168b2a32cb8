#include "publish/ftpaccount.h"

#include "support/messages.h"

namespace ladora {

int ftpPortFromText(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok ? port : 0;
}

FtpValidation validateFtpAccount(const FtpAccount& account)
{
    const QString url = account.shopUrl.trimmed();
    if (url.isEmpty())
        return {FtpField::Url, QStringLiteral("Keinen Internet-Adresse angegeben!")};
    if (!isValidWebAddress(url))
        return {FtpField::Url, QStringLiteral("Internet Adresse falsche Angabe!\r\rGeben Sie eine Adresse in folgender "
                                              "Form ein:\r") +
                                   QLatin1String(kExampleShopUrl)};
    if (account.host.trimmed().isEmpty())
        return {FtpField::Host, QStringLiteral("Keine Adresse für Internet Account angegeben!")};
    // Ports above 65535 cannot be dialled; they count as a wrong entry like any other.
    if (account.port <= 0 || account.port > 65535)
        return {FtpField::Port, QStringLiteral("Port fehlerhafte Angabe!")};
    if (account.user.trimmed().isEmpty())
        return {FtpField::User, QStringLiteral("Keinen Benutzer angegeben!")};
    return {};
}

bool validateFtpAccountWithMessage(const FtpAccount& account, FtpField* failed)
{
    const FtpValidation v = validateFtpAccount(account);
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
    p = QLatin1Char('/') + p + QLatin1Char('/');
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
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString ftpHintText()
{
    return QStringLiteral("Mögliche Ursachen:\r1. Ihre Angaben sind fehlerhaft\r2. Sie haben nicht genügend Rechte\r"
                          "3. Eine Firewall blockiert den Port\r4. Ein Proxyserver blockiert den Port\r"
                          "5. Sonstige Internetverbindungsprobleme\r\rMögliche Abhilfe:\r"
                          "1. Überpüfen Sie Ihre Angaben\r2. Wählen Sie sich manuell in das Internet ein\r"
                          "3. Überprüfen Sie ggf. Ihre Firewalleinstellungen\r4. Überprüfen Sie ggf. Ihre "
                          "Proxyeinstellungen");
}

} // namespace ladora
