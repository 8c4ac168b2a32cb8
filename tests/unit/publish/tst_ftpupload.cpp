// Connection test and upload against a real FTP server and HTTP server on loopback.
#include "publishfixture.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace ladora;
using namespace ladora::test;

// Each test gets fresh folders and a plain FTP server with its HTTP server from init, and cleanup
// drops them again; a run is judged by its return value, by what Messages recorded (count, type,
// caption, exact text) and by the files found under m_ftpRoot and m_mirror.
class TestFtpUpload : public QObject, protected PublishFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(makeFolders());
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
    }

    // Resetting m_servers discards the server object between tests, so a server killed or started
    // a second time inside a test does not carry over into the next one.
    void cleanup() { m_servers.reset(); }

    void connectionTestSucceeds()
    {
        FtpPublisher p(account());
        p.setTimeouts(shortTimeouts());
        // A successful test leaves the connection open: isConnected stays true until disconnect,
        // and the login folder reads as "/" because the server is started on m_ftpRoot.
        QVERIFY(p.testConnection());
        QCOMPARE(Messages::count(), 0);
        QVERIFY(p.isConnected());
        QCOMPARE(p.loginFolder(), QStringLiteral("/"));
        // The test file was removed from the server again.
        QCOMPARE(QDir(m_ftpRoot + QStringLiteral("/shop")).entryList(QDir::Files), QStringList());
        p.disconnect();
        QVERIFY(!p.isConnected());
    }

    void httpServesAnotherFolder()
    {
        const QString other = m_dir.filePath(QStringLiteral("andere"));
        QDir().mkpath(other + QStringLiteral("/shop"));
        // The servers are started again with another folder as fourth argument; shop exists under
        // that folder too, so the refusal cannot rest on the HTTP path being absent.
        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword, other));
        FtpPublisher p(account());
        p.setTimeouts(shortTimeouts());
        QVERIFY(!p.testConnection());
        QCOMPARE(Messages::count(), 1);
        QVERIFY(Messages::last().text.startsWith(
            QStringLiteral("Internet-Adresse (HTTP) und entferntes Verzeichnis (FTP) stimmen nicht überein!\r\r")));
        QVERIFY(Messages::last().text.endsWith(ftpHintText()));
        QVERIFY(!p.isConnected());
        QCOMPARE(QDir(m_ftpRoot + QStringLiteral("/shop")).entryList(QDir::Files), QStringList());
    }

    void loginRejectedThreeTimes()
    {
        FtpAccount a = account();
        a.password = QStringLiteral("falsch-Passwort-77");
        FtpPublisher p(a);
        p.setTimeouts(shortTimeouts());
        // However many login attempts the publisher makes, exactly one warning comes out, and the
        // wrong password must not appear in its text.
        QVERIFY(!p.testConnection());
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().type, MsgType::Warning);
        QCOMPARE(Messages::last().caption, QStringLiteral("Warnung"));
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Verbindungsversuch für Benutzer anna fehlgeschlagen!\r\r") + ftpHintText());
        QVERIFY(!Messages::last().text.contains(a.password.toString()));
    }

    void controlCharactersNeverReachTheServer()
    {
        FtpAccount a = account();
        // The user name carries a CR LF followed by a second FTP command; the test only passes if
        // the publisher refuses the name before anything is sent.
        a.user = QStringLiteral("anna\r\nDELE index.html");
        // A file placed only as a sign: had the injected DELE reached the server as a command, it
        // would no longer exist afterwards.
        writeFile(m_ftpRoot + QStringLiteral("/index.html"), "x");
        FtpPublisher p(a);
        p.setTimeouts(shortTimeouts());
        QVERIFY(!p.testConnection());
        QCOMPARE(Messages::count(), 1);
        // Unlike a rejected login, which gives a Warning, a name the publisher refuses itself is
        // reported as an Error.
        QCOMPARE(Messages::last().type, MsgType::Error);
        QVERIFY(QFile::exists(m_ftpRoot + QStringLiteral("/index.html")));
    }

    void malformedHostIsNamedOnce()
    {
        FtpAccount a = account();
        // A scheme and path in the host field are not taken apart; the whole text is named as
        // typed in a single error.
        a.host = QStringLiteral("ftp://127.0.0.1/shop");
        FtpPublisher p(a);
        p.setTimeouts(shortTimeouts());
        QVERIFY(!p.testConnection());
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().type, MsgType::Error);
        QCOMPARE(Messages::last().text, QStringLiteral("Ungültige Adresse des FTP-Servers: ftp://127.0.0.1/shop"));
    }

    void refusedConnection()
    {
        FtpAccount a = account();
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        // Listening on port 0 picks a free port; closing the listener right after leaves a port
        // where the connection is refused rather than left waiting.
        a.port = probe.serverPort();
        probe.close(); // nothing listens there now
        FtpPublisher p(a);
        p.setTimeouts(shortTimeouts());
        QVERIFY(!p.testConnection());
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().caption, QStringLiteral("Warnung"));
        QVERIFY(Messages::last().text.startsWith(QStringLiteral("Verbindungsversuch fehlgeschlagen!\r\r")));
        QVERIFY(Messages::last().text.endsWith(QStringLiteral("\r\r") + ftpHintText()));
    }

    void missingRemoteFolder_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("Yes creates it") << true;
        QTest::newRow("No ends the test") << false;
    }

    void missingRemoteFolder()
    {
        QFETCH(bool, create);
        // The answer is queued before the run, because the question is asked inside
        // testConnection; with No the test fails, with Yes the folder is made and the test
        // succeeds.
        Messages::setNextAnswer(create ? MsgAnswer::Yes : MsgAnswer::No);
        // The remote folder Neu\Tief comes out as '/neu/tief/' in the question: backslash turned
        // into a slash, lower case, a slash at both ends.
        FtpPublisher p(account(QStringLiteral("Neu\\Tief"), QStringLiteral("neu/tief")));
        p.setTimeouts(shortTimeouts());
        QCOMPARE(p.testConnection(), create);
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().caption, QStringLiteral("Bestätigung"));
        QCOMPARE(Messages::last().defaultAnswer, MsgAnswer::No);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("FTP-Verzeichnis '/neu/tief/' nicht vorhanden!\r\rVerzeichnis erstellen?"));
        QCOMPARE(QFileInfo(m_ftpRoot + QStringLiteral("/neu/tief")).isDir(), create);
    }

    void folderCreationRefused()
    {
        // A plain file in the way: the server answers MKD with 550.
        writeFile(m_ftpRoot + QStringLiteral("/block"), "x");
        // Yes to the creation question so that the MKD is really tried and refused; that is why
        // two messages are expected.
        Messages::setNextAnswer(MsgAnswer::Yes);
        FtpPublisher p(account(QStringLiteral("block/shop"), QStringLiteral("block/shop")));
        p.setTimeouts(shortTimeouts());
        QVERIFY(!p.testConnection());
        QVERIFY(!p.isConnected());
        // The question, then the refusal naming the path.
        QCOMPARE(Messages::count(), 2);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("FTP-Verzeichnis '/block/shop/' nicht vorhanden!\r\r") + ftpHintText());
    }

    void uploadNormalizesRemoteFolder_data()
    {
        QTest::addColumn<QString>("remote");
        // All three spellings must end up in /shop/: a leading slash is added, backslashes become
        // slashes, upper case is lowered, surrounding slashes are collapsed.
        QTest::newRow("without leading slash") << "shop";
        QTest::newRow("backslash and upper case") << "\\SHOP";
        QTest::newRow("surrounded by slashes") << "/Shop/";
    }

    void uploadNormalizesRemoteFolder()
    {
        QFETCH(QString, remote);
        Observer o;
        FtpPublisher p(account(remote));
        p.setTimeouts(shortTimeouts());
        p.setObserver(&o);
        QVERIFY(p.publish(files(), m_export, m_mirror));
        QCOMPARE(Messages::count(), 0);
        QCOMPARE(p.stats().sent, 4);
        QCOMPARE(o.position, 4);
        QCOMPARE(o.maximum, 4);
        // The observer records one folder per file sent, in order: two files in the root, one in
        // bilder, one in bilder/unter, so position and maximum both reach 4.
        QCOMPARE(o.folders, QStringList({"/shop/", "/shop/", "/shop/bilder/", "/shop/bilder/unter/"}));
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
        QVERIFY(QFile::exists(m_ftpRoot + QStringLiteral("/shop/bilder/logo.gif")));
        // Every sent file has its mirror copy.
        QCOMPARE(tree(m_mirror, false), tree(m_export, false));
    }

    void emptyRemoteFolderUsesLoginFolder()
    {
        // With both remote folder and HTTP path empty, files go into the login folder itself and
        // keep their subfolders.
        FtpPublisher p(account(QString(), QString()));
        p.setTimeouts(shortTimeouts());
        QVERIFY(p.publish(files(), m_export, m_mirror));
        QVERIFY(QFile::exists(m_ftpRoot + QStringLiteral("/index.html")));
        QVERIFY(QFile::exists(m_ftpRoot + QStringLiteral("/bilder/unter/x.js")));
    }

    void onlyChangedRepublish()
    {
        {
            FtpPublisher p(account());
            p.setTimeouts(shortTimeouts());
            QVERIFY(p.publish(files(), m_export, m_mirror));
            QCOMPARE(p.stats().sent, 4);
        }
        // Unchanged: nothing goes.
        {
            FtpPublisher p(account());
            p.setTimeouts(shortTimeouts());
            QVERIFY(p.publish(files(), m_export, m_mirror));
            QCOMPARE(p.stats().sent, 0);
            QCOMPARE(p.stats().skipped, 4);
        }
        // A rebuilt page whose creation date alone moved is not sent either; a real change is.
        const QByteArray newDate = page("24.12.2026 18:30:00", "Willkommen");
        writeFile(m_export + QStringLiteral("/Index.html"), newDate);
        writeFile(m_export + QStringLiteral("/style.css"), "body { color: #fff; }\r\n");
        {
            FtpPublisher p(account());
            p.setTimeouts(shortTimeouts());
            QVERIFY(p.publish(files(), m_export, m_mirror));
            QCOMPARE(p.stats().sent, 1);
        }
        QCOMPARE(readFile(m_ftpRoot + QStringLiteral("/shop/style.css")), QByteArray("body { color: #fff; }\r\n"));
        // The date-only rebuild was skipped, so the server keeps the page with the first run's
        // date while style.css carries the new content.
        QCOMPARE(readFile(m_ftpRoot + QStringLiteral("/shop/index.html")), page("01.01.2026 10:00:00", "Willkommen"));
        QCOMPARE(Messages::count(), 0);
    }

    // The comparison starts before the connection test; an account dialog in between may empty the
    // mirror folder, and then everything must go again.
    void comparisonAheadDroppedWithNewAccount()
    {
        QVERIFY(FtpPublisher(account()).publish(files(), m_export, m_mirror));
        FtpPublisher p(account());
        p.setTimeouts(shortTimeouts());
        // The comparison is started ahead, then the mirror is removed and the account set anew;
        // setAccount must drop the prepared comparison, otherwise nothing would count as changed
        // and fewer than 4 would be sent.
        p.prepareUpload(files(), m_export, m_mirror);
        QVERIFY(QDir(m_mirror).removeRecursively());
        p.setAccount(account());
        QVERIFY(p.testConnection());
        QVERIFY(p.upload(files(), m_export, m_mirror));
        QCOMPARE(p.stats().sent, 4);
        // Prepared for another list: the upload compares the list it is given.
        writeFile(m_export + QStringLiteral("/style.css"), "body { color: #123; }\r\n");
        FtpPublisher q(account());
        q.setTimeouts(shortTimeouts());
        // Prepared for the first file only, yet upload is given all four: stats().files is 4 and
        // only the changed style.css is sent.
        q.prepareUpload(files().mid(0, 1), m_export, m_mirror);
        QVERIFY(q.testConnection());
        QVERIFY(q.upload(files(), m_export, m_mirror));
        QCOMPARE(q.stats().files, 4);
        QCOMPARE(q.stats().sent, 1);
        QCOMPARE(readFile(m_ftpRoot + QStringLiteral("/shop/style.css")), QByteArray("body { color: #123; }\r\n"));
    }

    void everythingSentWithoutOnlyChanged()
    {
        FtpAccount a = account();
        QVERIFY(FtpPublisher(a).publish(files(), m_export, m_mirror));
        // The page is rebuilt with a new date; without the option it goes anyway and its copy follows.
        writeFile(m_export + QStringLiteral("/Index.html"), page("02.01.2026 08:00:00", "Willkommen"));
        // With onlyChanged off, the mirror is not used to skip anything: all 4 go, none is
        // skipped, and the mirror copy of the rebuilt page is renewed.
        a.onlyChanged = false;
        FtpPublisher p(a);
        p.setTimeouts(shortTimeouts());
        QVERIFY(p.publish(files(), m_export, m_mirror));
        QCOMPARE(p.stats().sent, 4);
        QCOMPARE(p.stats().skipped, 0);
        QCOMPARE(tree(m_mirror, false), tree(m_export, false));
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
    }

    void serverKilledMidUpload()
    {
        int sentBefore = 0;
        addLargeFile();
        Observer o;
        // The hook registered through duringThirdFile kills the server while the large file added
        // just before is under way.
        duringThirdFile(o, [this] { m_servers->kill(); });
        {
            FtpPublisher p(account());
            p.setTimeouts(shortTimeouts());
            p.setObserver(&o);
            QVERIFY(!p.publish(files(), m_export, m_mirror));
            QVERIFY(!p.isConnected());
            sentBefore = p.stats().sent;
        }
        // Files beside the large one may have gone on the other connections, never the large one.
        QVERIFY(sentBefore <= 4);
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().type, MsgType::Error);
        QVERIFY(!Messages::last().text.contains(kPassword));
        // The file that did not arrive has no mirror copy, so it counts as changed next time.
        QVERIFY(mirrorCopiesAreOnServer(QStringLiteral("shop")));
        QVERIFY(!QFile::exists(m_mirror + QStringLiteral("/zdaten.bin")));
        QVERIFY(!remoteEqualsExport(QStringLiteral("shop")));

        QVERIFY(m_servers->start(m_ftpRoot, kUser, kPassword));
        FtpPublisher again(account());
        again.setTimeouts(shortTimeouts());
        QVERIFY(again.publish(files(), m_export, m_mirror));
        // The rerun sends exactly what the first run did not record: if 2 files went before the
        // kill, 3 go now, the large one among them.
        QCOMPARE(again.stats().sent, 5 - sentBefore);
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
    }

    void cancelAbortsTransfer()
    {
        addLargeFile();
        Observer o;
        // Setting cancel on the observer from the same hook stops the transfer the way a user's
        // cancel would.
        duringThirdFile(o, [&o] { o.cancel = true; });
        FtpPublisher p(account());
        p.setTimeouts(shortTimeouts());
        p.setObserver(&o);
        QVERIFY(!p.publish(files(), m_export, m_mirror));
        QVERIFY(!p.isConnected());
        QVERIFY(p.stats().sent <= 4);
        QVERIFY(!QFile::exists(m_mirror + QStringLiteral("/zdaten.bin")));
        QVERIFY(mirrorCopiesAreOnServer(QStringLiteral("shop")));
        // A cancel is the user's choice: no message.
        QCOMPARE(Messages::count(), 0);
    }

    void garbageOrSilentServer_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::newRow("silent") << QByteArray();
        QTest::newRow("garbage") << QByteArray("Hallo Welt\r\n");
    }

    void garbageOrSilentServer()
    {
        QFETCH(QByteArray, greeting);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Each accepted socket stays open and is never read; the silent row writes nothing, the
        // garbage row writes a line that is no FTP reply.
        connect(&server, &QTcpServer::newConnection, &server, [&server, greeting] {
            while (QTcpSocket* s = server.nextPendingConnection())
                if (!greeting.isEmpty())
                    s->write(greeting);
        });
        FtpAccount a = account();
        a.port = server.serverPort();
        FtpPublisher p(a);
        NetTimeouts t = shortTimeouts();
        // One second for a response keeps both rows short; both must end in the same timeout
        // message, the garbage line being treated like no answer.
        t.responseSec = 1;
        p.setTimeouts(t);
        QVERIFY(!p.testConnection());
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Zeitüberschreitung beim Verbindungsversuch!\r\r") + ftpHintText());
    }

    void activeMode()
    {
        FtpAccount a = account();
        // With passive off the server connects back to the client for each data transfer.
        a.passive = false;
        FtpPublisher p(a);
        // the program's own timeouts: the server connecting back can be slow on a busy machine
        QVERIFY(p.publish(files(), m_export, m_mirror));
        QCOMPARE(p.stats().sent, 4);
        QVERIFY(remoteEqualsExport(QStringLiteral("shop")));
    }
};

QTEST_GUILESS_MAIN(TestFtpUpload)
#include "tst_ftpupload.moc"
