#pragma once
// The servers of the publish tests on 127.0.0.1: an FTP server (pyftpdlib), an FTPS server (proftpd
// with mod_tls and a configuration of the test's own), or an SFTP server (asyncssh), each with an HTTP
// server for the read-back. Every process is stopped by its own id when the object goes away.
#include "../../common/helperprocess.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

struct LoopbackOptions
{
    int maxConnections = 0; // FTP: connections from one address before the server answers 421
    QString without;        // FTP: commands the server lacks ("SIZE,MLST")
};

class LoopbackServers
{
public:
    using Options = LoopbackOptions;

    LoopbackServers() = default;
    LoopbackServers(const LoopbackServers&) = delete;
    LoopbackServers& operator=(const LoopbackServers&) = delete;
    ~LoopbackServers() { stop(); }

    // httpRoot empty: the HTTP server serves the FTP root.
    bool start(const QString& ftpRoot, const QString& user, const QString& password, const QString& httpRoot = {},
               const Options& options = {})
    {
        stop();
        QStringList args{ftpRoot, user, password, m_ftp.portFile(), httpRoot.isEmpty() ? ftpRoot : httpRoot};
        if (options.maxConnections > 0)
            args << QStringLiteral("--max-cons") << QString::number(options.maxConnections);
        if (!options.without.isEmpty())
            args << QStringLiteral("--without") << options.without;
        if (!m_ftp.startScript(QStringLiteral("unit/publish/ftpserver.py"), args, 2))
            return false;
        ftpPort = m_ftp.ports.value(0);
        httpPort = m_ftp.ports.value(1);
        return ftpPort > 0 && httpPort > 0;
    }

    // FTPS with explicit TLS on data connections too, presenting the certificate in certFile.
    bool startFtps(const QString& ftpRoot, const QString& user, const QString& password, const QString& certFile,
                   const QString& keyFile)
    {
        stop();
        if (!startHttp(ftpRoot))
            return false;
        // proftpd cannot tell its port; a port just found free is taken, and taken again if lost.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost))
                return false;
            ftpPort = probe.serverPort();
            probe.close();
            if (!writeProftpdConfig(ftpRoot, user, password, certFile, keyFile))
                return false;
            m_ftp.start(
                QStringLiteral("/usr/sbin/proftpd"),
                {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"), m_conf.filePath("proftpd.conf")}, 0);
            if (waitForPort(ftpPort))
                return true;
            m_ftp.stop();
        }
        return false;
    }

    // SFTP with password login; the host key lies in hostKeyFile (made there when missing).
    bool startSftp(const QString& root, const QString& user, const QString& password, const QString& hostKeyFile)
    {
        stop();
        if (!startHttp(root))
            return false;
        const QStringList args{root, user, password, hostKeyFile, m_ftp.portFile()};
        if (!m_ftp.startScript(QStringLiteral("unit/publish/sftpserver.py"), args, 1))
            return false;
        ftpPort = m_ftp.ports.value(0);
        return ftpPort > 0;
    }

    // Ends the servers at once, as a crash or a cut line would.
    void kill()
    {
        m_ftp.kill();
        m_http.kill();
    }

    void stop()
    {
        m_ftp.stop();
        m_http.stop();
    }

    QString httpUrl(const QString& path = {}) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(httpPort).arg(path);
    }

    int ftpPort = 0;
    int httpPort = 0;

private:
    bool startHttp(const QString& root)
    {
        const QStringList args{root, QStringLiteral("-"),          QStringLiteral("-"), m_http.portFile(),
                               root, QStringLiteral("--http-only")};
        if (!m_http.startScript(QStringLiteral("unit/publish/ftpserver.py"), args, 2))
            return false;
        httpPort = m_http.ports.value(1);
        return httpPort > 0;
    }

    static bool waitForPort(int port)
    {
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
            if (socket.waitForConnected(500)) {
                socket.waitForReadyRead(2000); // the greeting: the server is really there
                return socket.readAll().startsWith("220");
            }
            QThread::msleep(50);
        }
        return false;
    }

    bool writeProftpdConfig(const QString& root, const QString& user, const QString& password, const QString& certFile,
                            const QString& keyFile)
    {
        const QString dir = m_conf.path();
        QProcess crypt;
        crypt.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import crypt,sys; print(crypt.crypt(sys.argv[1], crypt.mksalt(crypt.METHOD_SHA512)))"),
             password});
        if (!crypt.waitForFinished(10000))
            return false;
        const QString hash = QString::fromLatin1(crypt.readAllStandardOutput()).trimmed();
        const QString uid = QString::number(getuid());
        const QString gid = QString::number(getgid());
        // By name: "#" starts a comment in proftpd's configuration.
        const passwd* self = getpwuid(getuid());
        const group* ownGroup = getgrgid(getgid());
        if (!self || !ownGroup)
            return false;
        const QString userName = QString::fromLocal8Bit(self->pw_name);
        const QString groupName = QString::fromLocal8Bit(ownGroup->gr_name);
        if (!writePrivate(dir + QStringLiteral("/passwd"),
                          QStringLiteral("%1:%2:%3:%4::%5:/bin/false\n").arg(user, hash, uid, gid, root)) ||
            !writePrivate(dir + QStringLiteral("/group"), QStringLiteral("ftp:x:%1:\n").arg(gid)))
            return false;
        QString conf;
        QTextStream(&conf) << "ServerType standalone\nDefaultAddress 127.0.0.1\nPort " << ftpPort
                           << "\nSocketBindTight on\nUseIPv6 off\nUser " << userName << "\nGroup " << groupName
                           << "\nPidFile " << dir << "/pid\nScoreboardFile " << dir
                           << "/scoreboard\nDelayTable none\nWtmpLog off\nUseReverseDNS off\nRequireValidShell off\n"
                              "AuthOrder mod_auth_file.c\nAuthUserFile "
                           << dir << "/passwd\nAuthGroupFile " << dir
                           << "/group\nRootLogin on\nTransferLog none\nSystemLog " << dir
                           << "/system.log\nMaxInstances 30\nLoadModule mod_tls.c\nTLSEngine on\nTLSRequired on\n"
                              "TLSProtocol TLSv1.2 TLSv1.3\nTLSECCertificateFile "
                           << certFile << "\nTLSECCertificateKeyFile " << keyFile << "\nTLSVerifyClient off\nTLSLog "
                           << dir << "/tls.log\n<Directory />\nAllowOverwrite on\n"
                           << "</Directory>\n";
        return writePrivate(dir + QStringLiteral("/proftpd.conf"), conf);
    }

    // proftpd refuses user files others can read.
    static bool writePrivate(const QString& path, const QString& text)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return f.write(text.toUtf8()) == text.toUtf8().size();
    }

    ladora::test::HelperProcess m_ftp;
    ladora::test::HelperProcess m_http;
    QTemporaryDir m_conf;
};
