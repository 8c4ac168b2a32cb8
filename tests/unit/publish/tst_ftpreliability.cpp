// The upload when things go wrong: connections refused, transfers cut on the way (through a proxy
// that cuts control and data connections), damaged copies on the server, servers without SIZE or
// MLST, leftovers of an interrupted test, remote folders that would leave the shop's folder, and the
// connection test that runs ahead of the upload.
#include "publishfixture.h"

#include "../../common/cutproxy.h"
#include "../../common/testseed.h"

using namespace ladora;
using namespace ladora::test;

namespace {

constexpr qsizetype kLargeFile = 256 * 1024;

} // namespace

class TestFtpReliability : public QObject, protected PublishFixture
{
    Q_OBJECT

    // Pages enough to keep several connections busy, and one file large enough to be cut inside.
    void addFiles()
    {
        for (int i = 0; i < 24; ++i)
            writeFile(m_export + QStringLiteral("/p%1.html").arg(i, 2, 10, QLatin1Char('0')),
                      page("01.01.2026", QByteArray(300 + i * 40, char('a' + i % 26))));
        QByteArray large(kLargeFile, Qt::Uninitialized);
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char((i * 7919) % 251);
        writeFile(m_export + QStringLiteral("/bilder/gross.bin"), large);
    }

    FtpAccount viaProxy(const CutProxy& proxy)
    {
        FtpAccount a = account();
        a.port = proxy.port;
        return a;
    }

private slots:
    void init()
    {
        QVERIFY(makeFolders());
        addFiles();
    }

    void cleanup() { m_servers.reset(); }

    void serverLimitingConnections()
    {
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword, {}, {2, {}}));
        FtpAccount a = account();
        a.connections = 6;
        FtpUploadStats stats;
        QVERIFY(publishWith(a, &stats));
        QCOMPARE(Messages::count(), 0);
        QCOMPARE(stats.sent, int(files().size()));
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
    }

    // The proxy lets the client send every byte but passes only some to the server, which then
    // reports the file complete: only the server's size shows what happened.
    void truncatedTransferNeverCountsAsSent_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("cuts");
        QTest::newRow("FIN, the retry succeeds") << false << 1;
        QTest::newRow("RST, the retry succeeds") << true << 1;
        QTest::newRow("FIN twice, the run fails") << false << 2;
        QTest::newRow("RST twice, the run fails") << true << 2;
    }

    void truncatedTransferNeverCountsAsSent()
    {
        QFETCH(bool, reset);
        QFETCH(int, cuts);
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        const quint32 seed = testSeed();
        const int after = 20000 + int(seed % 200000);
        CutProxy proxy;
        QVERIFY(proxy.start(m_servers->ftpPort, {Cut::Kind::Data, 1, after, reset, true, cuts}));
        FtpAccount a = viaProxy(proxy);
        a.connections = 1;
        const bool ok = publishWith(a);
        QVERIFY2(mirrorCopiesAreOnServer(QStringLiteral("shop")), seedNote(seed).constData());
        if (cuts == 1) {
            QVERIFY2(ok, qPrintable(seedNote(seed) + ' ' + Messages::last().text));
            QVERIFY2(remoteEqualsExport(QStringLiteral("shop")), seedNote(seed).constData());
            return;
        }
        QVERIFY(!ok);
        QCOMPARE(Messages::count(), 1);
        QVERIFY2(Messages::last().text.contains(QStringLiteral("/shop/bilder/gross.bin")),
                 qPrintable(Messages::last().text));
        QVERIFY(!QFile::exists(m_mirror + QStringLiteral("/bilder/gross.bin")));
        // The next run completes the tree.
        proxy.stop();
        FtpUploadStats stats;
        QVERIFY(publishWith(account(), &stats));
        QVERIFY(stats.sent >= 1);
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
    }

    // Cuts of control and data connections at random points: whatever a run leaves behind, the
    // copies it recorded are on the server whole, and a run without cuts completes the tree.
    void randomCutsAreCompletedByTheNextRun_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("reset");
        QTest::newRow("control, FIN") << int(Cut::Kind::Control) << false;
        QTest::newRow("control, RST") << int(Cut::Kind::Control) << true;
        QTest::newRow("data, FIN") << int(Cut::Kind::Data) << false;
        QTest::newRow("data, RST") << int(Cut::Kind::Data) << true;
    }

    void randomCutsAreCompletedByTheNextRun()
    {
        QFETCH(int, kind);
        QFETCH(bool, reset);
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        const quint32 seed = testSeed();
        QRandomGenerator random(seed);
        const QByteArray context = seedNote(seed);
        for (int round = 0; round < 2; ++round) {
            const bool control = Cut::Kind(kind) == Cut::Kind::Control;
            const int after = control ? 200 + int(random.bounded(3000)) : 1000 + int(random.bounded(200000));
            CutProxy proxy;
            QVERIFY(proxy.start(m_servers->ftpPort, {Cut::Kind(kind), 1 + int(random.bounded(4)), after, reset, false,
                                                     1 + int(random.bounded(3))}));
            Messages::setNextAnswer(MsgAnswer::Yes);
            publishWith(viaProxy(proxy));
            Messages::clearNextAnswers();
            QVERIFY2(mirrorCopiesAreOnServer(QStringLiteral("shop")), context.constData());
        }
        QVERIFY2(publishWith(account()), context.constData());
        const QByteArray difference = remoteDifference(QStringLiteral("shop"));
        QVERIFY2(difference.isEmpty(), (context + difference).constData());
    }

    // A copy damaged on the server (by an older version, or by anyone) is sent again although the
    // file is unchanged; a missing one too.
    void damagedRemoteCopyIsRepaired()
    {
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        QVERIFY(publishWith(account()));
        QFile cut(m_ftpRoot + QStringLiteral("/shop/bilder/gross.bin"));
        QVERIFY(cut.resize(12));
        QVERIFY(QFile::remove(m_ftpRoot + QStringLiteral("/shop/style.css")));
        FtpUploadStats stats;
        QVERIFY(publishWith(account(), &stats));
        QCOMPARE(stats.repaired, 2);
        QCOMPARE(stats.sent, 2);
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
        QVERIFY(publishWith(account(), &stats));
        QCOMPARE(stats.sent, 0);
    }

    void serverWithoutSizeCommands_data()
    {
        QTest::addColumn<QString>("without");
        QTest::newRow("no SIZE: MLST") << "SIZE";
        QTest::newRow("no SIZE, no MLST: LIST") << "SIZE,MLST";
        QTest::newRow("no SIZE, MLST, MLSD: LIST") << "SIZE,MLST,MLSD";
    }

    void serverWithoutSizeCommands()
    {
        QFETCH(QString, without);
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword, {}, {0, without}));
        FtpUploadStats stats;
        QVERIFY2(publishWith(account(), &stats), qPrintable(Messages::last().text));
        QCOMPARE(stats.sent, int(files().size()));
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
        // The server's sizes still show a damaged copy.
        QFile cut(m_ftpRoot + QStringLiteral("/shop/bilder/gross.bin"));
        QVERIFY(cut.resize(100));
        QVERIFY(publishWith(account(), &stats));
        QCOMPARE(stats.repaired, 1);
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
    }

    void leftoverTestFilesRemoved()
    {
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        const QString shop = m_ftpRoot + QStringLiteral("/shop/");
        writeFile(shop + QStringLiteral("1765800000000.txt"), "UploadTestFile");
        // A test cut while its file was on the way leaves the file empty or with its first bytes.
        writeFile(shop + QStringLiteral("1765800000002.txt"), QByteArray());
        writeFile(shop + QStringLiteral("1765800000003.txt"), "Upload");
        writeFile(shop + QStringLiteral("1765800000001.txt"), "Eigene Datei!!"); // same size, other text
        writeFile(shop + QStringLiteral("1765800000004.txt"), "Uplink");
        writeFile(shop + QStringLiteral("notiz.txt"), "UploadTestFile");
        FtpPublisher p(account());
        p.setTimeouts(shortTimeouts());
        QVERIFY(p.testConnection());
        QCOMPARE(QDir(shop).entryList(QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("1765800000001.txt"), QStringLiteral("1765800000004.txt"),
                              QStringLiteral("notiz.txt")}));
    }

    void remoteFolderRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("parent segments") << "/shop/../../outside";
        QTest::newRow("backslash parents") << "shop\\..\\..";
        QTest::newRow("control character") << "sh\top";
    }

    void remoteFolderRefused()
    {
        QFETCH(QString, folder);
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        Messages::setNextAnswer(MsgAnswer::Yes);
        FtpPublisher p(account(folder));
        p.setTimeouts(shortTimeouts());
        QVERIFY(!p.publish(files(), m_export, m_mirror));
        Messages::clearNextAnswers();
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().type, MsgType::Information);
        QVERIFY(Messages::last().text.contains(QStringLiteral("unzulässig")));
        QCOMPARE(QDir(m_ftpRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"shop"});
    }

    // Ahead of the upload the test shows nothing; what it had to say comes when the upload needs it.
    void testAheadSpeaksWhenTheUploadStarts_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("passes") << "shop" << kPassword << true << QString();
        QTest::newRow("folder created on Yes")
            << "neu" << kPassword << true << "FTP-Verzeichnis '/neu/' nicht vorhanden!\r\rVerzeichnis erstellen?";
        QTest::newRow("login refused") << "shop"
                                       << "falsch" << false << "Verbindungsversuch für Benutzer anna fehlgeschlagen!";
    }

    void testAheadSpeaksWhenTheUploadStarts()
    {
        QFETCH(QString, remote);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        FtpAccount a = account(remote, remote);
        a.password = password;
        FtpPublisher p(a);
        p.setTimeouts(shortTimeouts());
        p.setMirrorFolder(m_mirror);
        p.startTestAhead();
        QVERIFY(p.testAheadStarted());
        QTest::qWait(300);
        QCOMPARE(Messages::count(), 0);
        Messages::setNextAnswer(MsgAnswer::Yes);
        p.prepareUpload(files(), m_export, m_mirror);
        QCOMPARE(p.finishTestAhead(), ok);
        Messages::clearNextAnswers();
        QCOMPARE(Messages::count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(Messages::last().text.startsWith(message), qPrintable(Messages::last().text));
        if (!ok)
            return;
        QVERIFY(p.upload(files(), m_export, m_mirror));
        QVERIFY(remoteEqualsExport(remote));
    }

    void testAheadStoppedByCancel()
    {
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        Observer o;
        o.cancel = true;
        FtpPublisher p(account());
        p.setObserver(&o);
        p.startTestAhead();
        QVERIFY(!p.finishTestAhead());
        QVERIFY(!p.isConnected());
        QCOMPARE(Messages::count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFtpReliability)
#include "tst_ftpreliability.moc"
