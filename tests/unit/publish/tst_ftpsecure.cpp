// Publishing over FTPS (proftpd with TLS on control and data connections) and SFTP (asyncssh) on
// loopback: the server's certificate or host key shown with its fingerprint and taken only on Yes, the
// first upload and the republish that sends nothing, a connection cut on the way and completed by the
// next run, a changed or expired identity refused.
#include "publishfixture.h"

#include "../../common/cutproxy.h"
#include "../../common/testseed.h"
#include "publish/peeridentity.h"

#include <QRandomGenerator>
#include <QRegularExpression>

using namespace ladora;
using namespace ladora::test;

Q_DECLARE_METATYPE(ladora::FtpProtocol)

class TestFtpSecure : public QObject, protected PublishFixture
{
    Q_OBJECT

    // A certificate (FTPS) or host key (SFTP) per name, made on first use and kept for the test.
    QString identityFile(FtpProtocol protocol, const QString& name, int days = 30)
    {
        if (protocol == FtpProtocol::Sftp)
            return m_dir.filePath(name + QStringLiteral(".hostkey"));
        const QString cert = m_dir.filePath(name + QStringLiteral(".pem"));
        if (!QFile::exists(cert)) {
            QProcess make;
            make.start(QStringLiteral("/usr/bin/python3"),
                       {qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/tests/unit/publish/makecert.py"),
                        cert, m_dir.filePath(name + QStringLiteral(".key")), QString::number(days)});
            make.waitForFinished(30000);
        }
        return cert;
    }

    bool startServer(FtpProtocol protocol, const QString& name, int days = 30)
    {
        const QString file = identityFile(protocol, name, days);
        if (protocol == FtpProtocol::Sftp)
            return m_servers->startSftp(m_ftpRoot, kUser, kPassword, file);
        return m_servers->startFtps(m_ftpRoot, kUser, kPassword, file, m_dir.filePath(name + QStringLiteral(".key")));
    }

    // The fingerprint as the provider's own tools print it.
    QString expectedFingerprint(FtpProtocol protocol, const QString& name)
    {
        QProcess tool;
        if (protocol == FtpProtocol::Sftp)
            tool.start(QStringLiteral("ssh-keygen"),
                       {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                        identityFile(protocol, name)});
        else
            tool.start(QStringLiteral("openssl"),
                       {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                        QStringLiteral("-sha256"), QStringLiteral("-in"), identityFile(protocol, name)});
        tool.waitForFinished(10000);
        const QString out = QString::fromLatin1(tool.readAllStandardOutput());
        static const QRegularExpression ssh(QStringLiteral("(SHA256:\\S+)"));
        static const QRegularExpression x509(QStringLiteral("=([0-9A-F:]+)"));
        return (protocol == FtpProtocol::Sftp ? ssh : x509).match(out).captured(1);
    }

    FtpAccount secureAccount(FtpProtocol protocol)
    {
        FtpAccount a = account();
        a.protocol = protocol;
        return a;
    }

    // The account after the owner said Yes to the server's identity.
    FtpAccount acceptedAccount(FtpProtocol protocol)
    {
        FtpPublisher p(secureAccount(protocol));
        p.setTimeouts(shortTimeouts());
        Messages::setNextAnswer(MsgAnswer::Yes);
        const bool ok = p.testConnection();
        Messages::clearNextAnswers();
        return ok ? p.account() : FtpAccount();
    }

    // The same accepted identity, for the server now at another port (a proxy, a restarted server),
    // read back through the HTTP server now running.
    FtpAccount movedTo(const FtpAccount& accepted, int port)
    {
        PeerIdentity id;
        id.pin = trustedPin(accepted);
        id.fingerprint = trustedFingerprint(accepted);
        FtpAccount a = accepted;
        a.port = port;
        a.shopUrl = m_servers->httpUrl(QStringLiteral("shop"));
        rememberTrusted(&a, id);
        return a;
    }

    static void protocols()
    {
        QTest::addColumn<FtpProtocol>("protocol");
        QTest::newRow("FTPS") << FtpProtocol::Ftps;
        QTest::newRow("SFTP") << FtpProtocol::Sftp;
    }

private slots:
    void init()
    {
        QVERIFY(makeFolders());
        // Enough for several connections, and one file large enough to be cut inside.
        for (int i = 0; i < 12; ++i)
            writeFile(m_export + QStringLiteral("/p%1.html").arg(i, 2, 10, QLatin1Char('0')),
                      page("01.01.2026", QByteArray(500 + i * 70, char('a' + i))));
        QByteArray large(384 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char((i * 7919) % 253);
        writeFile(m_export + QStringLiteral("/bilder/gross.bin"), large);
    }

    void cleanup()
    {
        Messages::clearNextAnswers();
        m_servers.reset();
    }

    // An unknown identity is shown with its fingerprint; without a Yes (an unattended run has none)
    // nothing is sent. After the Yes: first upload, then a republish without question or transfer.
    void unknownIdentityTakenOnlyOnYes_data() { protocols(); }
    void unknownIdentityTakenOnlyOnYes()
    {
        QFETCH(FtpProtocol, protocol);
        QVERIFY(startServer(protocol, QStringLiteral("a")));
        const QString fingerprint = expectedFingerprint(protocol, QStringLiteral("a"));
        QVERIFY(!fingerprint.isEmpty());

        QVERIFY(!publishWith(secureAccount(protocol)));
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().buttons, MsgButtons::YesNo);
        QCOMPARE(Messages::last().defaultAnswer, MsgAnswer::No);
        QVERIFY2(Messages::last().text.contains(QStringLiteral("Fingerabdruck (SHA-256):\r") + fingerprint),
                 qPrintable(Messages::last().text));
        QCOMPARE(QDir(m_ftpRoot + QStringLiteral("/shop")).entryList(QDir::Files), QStringList());

        Messages::resetLog();
        Messages::setNextAnswer(MsgAnswer::Yes);
        FtpPublisher p(secureAccount(protocol));
        p.setTimeouts(shortTimeouts());
        QVERIFY2(p.publish(files(), m_export, m_mirror), qPrintable(Messages::last().text));
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(p.stats().sent, int(files().size()));
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
        const FtpAccount accepted = p.account();
        QCOMPARE(trustedFingerprint(accepted), fingerprint);

        Messages::resetLog();
        Messages::clearNextAnswers();
        FtpUploadStats stats;
        QVERIFY2(publishWith(accepted, &stats), qPrintable(Messages::last().text));
        QCOMPARE(Messages::count(), 0);
        QCOMPARE(stats.sent, 0);
        QCOMPARE(stats.skipped, int(files().size()));
    }

    // Another certificate or host key where the owner accepted one: refused with a warning, never
    // asked about, and the accepted one stays.
    void changedIdentityRefused_data() { protocols(); }
    void changedIdentityRefused()
    {
        QFETCH(FtpProtocol, protocol);
        QVERIFY(startServer(protocol, QStringLiteral("a")));
        const FtpAccount accepted = acceptedAccount(protocol);
        QVERIFY(!trustedPin(accepted).isEmpty());
        QVERIFY(startServer(protocol, QStringLiteral("b")));
        const FtpAccount a = movedTo(accepted, m_servers->ftpPort);

        Messages::resetLog();
        Messages::setNextAnswer(MsgAnswer::Yes); // a Yes given to anything would be misused
        FtpPublisher p(a);
        p.setTimeouts(shortTimeouts());
        QVERIFY(!p.publish(files(), m_export, m_mirror));
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().type, MsgType::Warning);
        QCOMPARE(Messages::last().buttons, MsgButtons::Ok);
        QVERIFY2(Messages::last().text.contains(expectedFingerprint(protocol, QStringLiteral("b"))),
                 qPrintable(Messages::last().text));
        QVERIFY(Messages::last().text.contains(trustedFingerprint(a)));
        QCOMPARE(p.account().fingerprints, a.fingerprints);
        QCOMPARE(QDir(m_ftpRoot + QStringLiteral("/shop")).entryList(QDir::Files), QStringList());
    }

    // A connection cut after a random number of bytes: what the run recorded is on the server whole,
    // and the next run completes the tree.
    void cutConnectionCompletedByNextRun_data() { protocols(); }
    void cutConnectionCompletedByNextRun()
    {
        QFETCH(FtpProtocol, protocol);
        QVERIFY(startServer(protocol, QStringLiteral("a")));
        const FtpAccount accepted = acceptedAccount(protocol);
        QVERIFY(!trustedPin(accepted).isEmpty());
        const quint32 seed = testSeed();
        QRandomGenerator random(seed);
        const QByteArray context = seedNote(seed);
        // FTPS: the control connection (data goes around the proxy); SFTP: its only connection.
        const int after =
            protocol == FtpProtocol::Ftps ? 3000 + int(random.bounded(12000)) : 20000 + int(random.bounded(400000));
        CutProxy proxy;
        QVERIFY(proxy.start(m_servers->ftpPort,
                            {Cut::Kind::Control, 1 + int(random.bounded(3)), after, random.bounded(2) == 1, false, 1},
                            false));
        publishWith(movedTo(accepted, proxy.port));
        QVERIFY2(mirrorCopiesAreOnServer(QStringLiteral("shop")), context.constData());

        Messages::resetLog();
        QVERIFY2(publishWith(accepted), context.constData());
        QCOMPARE(Messages::count(), 0);
        QVERIFY2(remoteEqualsExport(QStringLiteral("shop")), context.constData());
    }

    // Expired: refused with its own message, not offered for acceptance, also once its key was accepted.
    void expiredCertificateRefused()
    {
        QVERIFY(startServer(FtpProtocol::Ftps, QStringLiteral("alt"), -2));
        Messages::setNextAnswer(MsgAnswer::Yes);
        QVERIFY(!publishWith(secureAccount(FtpProtocol::Ftps)));
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().buttons, MsgButtons::Ok);
        QVERIFY2(Messages::last().text.contains(QStringLiteral("abgelaufen")), qPrintable(Messages::last().text));

        QFile pem(identityFile(FtpProtocol::Ftps, QStringLiteral("alt")));
        QVERIFY(pem.open(QIODevice::ReadOnly));
        const PeerIdentity id = certificateIdentity(pem.readAll());
        QVERIFY(id.validUntil < QDateTime::currentDateTimeUtc());
        FtpAccount pinned = secureAccount(FtpProtocol::Ftps);
        rememberTrusted(&pinned, id);
        Messages::resetLog();
        QVERIFY(!publishWith(pinned));
        QCOMPARE(Messages::count(), 1);
        QVERIFY2(Messages::last().text.contains(QStringLiteral("abgelaufen")), qPrintable(Messages::last().text));
        QCOMPARE(QDir(m_ftpRoot + QStringLiteral("/shop")).entryList(QDir::Files), QStringList());
    }

    // A server without TLS: no login in the clear, one clear message.
    void serverWithoutTls()
    {
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        QVERIFY(!publishWith(secureAccount(FtpProtocol::Ftps)));
        QCOMPARE(Messages::count(), 1);
        QVERIFY2(Messages::last().text.contains(QStringLiteral("AUTH TLS")), qPrintable(Messages::last().text));
    }
};

QTEST_GUILESS_MAIN(TestFtpSecure)
#include "tst_ftpsecure.moc"
