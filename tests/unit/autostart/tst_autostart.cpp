// "ladora -nr=<n> -start" end to end: the built program in a copy of the installation tree publishes
// a shop made from the demo template to a pyftpdlib server on the loopback address (HTTP server on
// the same folder for the read-back test) and ends itself with its exit status.
#include "../publish/loopbackservers.h"
#include "common/testfolders.h"

#include "data/secret.h"
#include "support/stringcrypt.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using ladora::test::copyInstallation;
using ladora::test::copyTree;

using namespace ladora;

namespace {

const QString kUser = QStringLiteral("gaertner");
const QString kPassword = QStringLiteral("Pw-7hQ2zK-geheim");
const int kShopNr = 3;

// Relative path (lower case, as the remote side names it) to content hash, and to modification time.
QHash<QString, QByteArray> contents(const QString& root)
{
    QHash<QString, QByteArray> files;
    const QHash<QString, QByteArray> hashes = ladora::test::fileHashes(root);
    for (auto it = hashes.begin(); it != hashes.end(); ++it)
        files.insert(it.key().toLower(), it.value());
    return files;
}

QHash<QString, qint64> modificationTimes(const QString& root)
{
    QHash<QString, qint64> times;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        times.insert(QDir(root).relativeFilePath(path), it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    return times;
}

// A throw-away installation: the built program and tree, one registered shop from the demo template.
struct Installation
{
    QTemporaryDir dir;
    QTemporaryDir ftpRoot;
    QString root;
    QString shopDir;
    QString remoteDir;
    QString output; // stdout and stderr of the last run
    int exitCode = -1;
    bool ok = false;

    Installation()
    {
        root = dir.path();
        if (!copyInstallation(root, QStringLiteral("ladora")))
            return;
        shopDir = root + QStringLiteral("/shops/") + QString::number(kShopNr);
        if (!copyTree(root + QStringLiteral("/global/db/demoshop"), shopDir))
            return;
        TStringListCrypt reg;
        reg << QStringLiteral("%1;Gartenshop").arg(kShopNr);
        reg.SaveToFile(root + QStringLiteral("/dll/metafilter.dll"));
        // An own application title, so a copy running elsewhere is not taken for this one.
        QSettings ini(root + QStringLiteral("/ladora.INI"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Programm/Titel"), QStringLiteral("autostart-") + QUuid::createUuid().toString());
        ini.sync();
        // The web space has the shop's folder; a missing one would be a question nobody answers.
        remoteDir = ftpRoot.path() + QStringLiteral("/shop");
        ok = QDir().mkpath(remoteDir);
    }

    QString exportDir() const { return shopDir + QStringLiteral("/export"); }

    // One statement on the shop's settings row, which must change exactly that row.
    bool updateShop(const QString& sql, const QVariantList& values)
    {
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("account"));
            db.setDatabaseName(shopDir + QStringLiteral("/db/shop.db"));
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(sql);
                for (const QVariant& v : values)
                    q.addBindValue(v);
                done = q.exec() && q.numRowsAffected() == 1;
                if (!done)
                    qWarning() << q.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("account"));
        return done;
    }

    // The shop's FTP account pointing at the loopback servers; the password stored protected.
    bool setAccount(const LoopbackServers& servers)
    {
        QString stored;
        return protectSecret(kPassword, &stored) &&
               updateShop(QStringLiteral("update shop set shop_url=?, ftp_server='127.0.0.1', ftp_port=?, "
                                         "ftp_verzeichnis='Shop', ftp_benutzername=?, ftp_passwort=?, ftp_passiv=1, "
                                         "ftp_automatik=1"),
                          {servers.httpUrl(QStringLiteral("shop")), servers.ftpPort, kUser, stored});
    }

    bool setPort(int port) { return updateShop(QStringLiteral("update shop set ftp_port=?"), {port}); }

    // The account's protocol and the identities the owner accepted ("SFTP 127.0.0.1:<port> <pin> <fingerprint>").
    bool setSecure(int protocol, const QString& fingerprints)
    {
        return updateShop(QStringLiteral("update shop set ftp_protokoll=?, ftp_fingerabdruck=?"),
                          {protocol, fingerprints});
    }

    // display empty: the offscreen platform; else the X server of that display.
    bool run(const QString& display = {}, const QStringList& extraArgs = {})
    {
        const QStringList args =
            QStringList{QStringLiteral("-nr=%1").arg(kShopNr), QStringLiteral("-start")} + extraArgs;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("LADORA_KEY_DIR"), qEnvironmentVariable("LADORA_KEY_DIR"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(root);
        p.start(root + QStringLiteral("/ladora"), args);
        if (!p.waitForStarted(10000))
            return false;
        const bool finished = p.waitForFinished(180000);
        if (!finished) {
            p.kill();
            p.waitForFinished(5000);
        }
        output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return finished;
    }
};

} // namespace

class TestAutoStart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir keyDir;

    static void checkRemoteEqualsExport(const Installation& inst)
    {
        const QHash<QString, QByteArray> local = contents(inst.exportDir());
        const QHash<QString, QByteArray> remote = contents(inst.remoteDir);
        QVERIFY(local.size() > 20);
        QCOMPARE(remote.size(), local.size());
        for (auto it = local.cbegin(); it != local.cend(); ++it) {
            QVERIFY2(remote.contains(it.key()), qPrintable(QStringLiteral("not on the server: ") + it.key()));
            QVERIFY2(remote.value(it.key()) == it.value(), qPrintable(QStringLiteral("differs: ") + it.key()));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(qEnvironmentVariable("LADORA_TREE") + QStringLiteral("/ladora")));
        QVERIFY(QFileInfo::exists(QStringLiteral("/usr/bin/python3")));
        // The program and this test share the per-user key, kept away from the real one.
        qputenv("LADORA_KEY_DIR", keyDir.path().toLocal8Bit());
    }

    // Exit status 0, the remote tree equal to the export, a republish that sends nothing, and the
    // password nowhere in the output.
    void publishesAndCloses()
    {
        Installation inst;
        QVERIFY(inst.ok);
        LoopbackServers servers;
        QVERIFY(servers.start(inst.ftpRoot.path(), kUser, kPassword));
        QVERIFY(inst.setAccount(servers));

        QVERIFY2(inst.run(), qPrintable(inst.output));
        QVERIFY2(inst.exitCode == 0, qPrintable(inst.output));
        QVERIFY(!inst.output.contains(kPassword));
        checkRemoteEqualsExport(inst);
        // The mirror holds what was sent.
        const int files = int(contents(inst.exportDir()).size());
        QCOMPARE(contents(inst.shopDir + QStringLiteral("/ftpexport")).size(), files);
        // The scheduler's log says how it ended.
        QVERIFY2(inst.output.contains(
                     QStringLiteral("Veröffentlichung abgeschlossen: %1 Dateien übertragen, 0 unverändert.\n%2")
                         .arg(files)
                         .arg(servers.httpUrl(QStringLiteral("shop")))),
                 qPrintable(inst.output));

        const QHash<QString, qint64> before = modificationTimes(inst.remoteDir);
        QTest::qWait(1100); // a file stored again would get a later time
        QVERIFY2(inst.run(), qPrintable(inst.output));
        QVERIFY2(inst.exitCode == 0, qPrintable(inst.output));
        QVERIFY(!inst.output.contains(kPassword));
        QCOMPARE(modificationTimes(inst.remoteDir), before);
        QVERIFY2(
            inst.output.contains(
                QStringLiteral("Veröffentlichung abgeschlossen: 0 Dateien übertragen, %1 unverändert.").arg(files)),
            qPrintable(inst.output));
        checkRemoteEqualsExport(inst);
    }

    // A server gone in the middle of the upload: exit status 1; the next run completes the remote tree.
    void cutUploadIsCompletedNextTime()
    {
        Installation inst;
        QVERIFY(inst.ok);
        // sitecustomize.py makes the server process end abruptly after so many received files.
        qputenv("PYTHONPATH",
                (qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/tests/unit/autostart")).toLocal8Bit());
        qputenv("LADORA_FTP_CUT_AFTER", "12");
        LoopbackServers cut;
        const bool started = cut.start(inst.ftpRoot.path(), kUser, kPassword);
        qunsetenv("LADORA_FTP_CUT_AFTER");
        qunsetenv("PYTHONPATH");
        QVERIFY(started);
        QVERIFY(inst.setAccount(cut));
        QVERIFY2(inst.run(), qPrintable(inst.output));
        QVERIFY2(inst.exitCode == 1, qPrintable(inst.output));
        QVERIFY(!inst.output.contains(kPassword));
        const int arrived = contents(inst.remoteDir).size();
        QVERIFY2(arrived > 0 && arrived < contents(inst.exportDir()).size(), qPrintable(QString::number(arrived)));

        LoopbackServers servers;
        QVERIFY(servers.start(inst.ftpRoot.path(), kUser, kPassword));
        QVERIFY(inst.setAccount(servers));
        QVERIFY2(inst.run(), qPrintable(inst.output));
        QVERIFY2(inst.exitCode == 0, qPrintable(inst.output));
        QVERIFY(!inst.output.contains(kPassword));
        checkRemoteEqualsExport(inst);
    }

    // A bare X server without a window manager: nobody activates the main window, yet the publish runs.
    void publishesOnBareXServer()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/Xvfb")))
            QSKIP("Xvfb is not installed");
        QProcess xvfb;
        xvfb.start(QStringLiteral("/usr/bin/Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24")});
        QVERIFY(xvfb.waitForStarted(10000));
        QByteArray number;
        while (!number.endsWith('\n') && xvfb.waitForReadyRead(15000))
            number += xvfb.readAllStandardOutput();
        QVERIFY2(!number.trimmed().isEmpty(), "Xvfb did not report its display");
        Installation inst;
        QVERIFY(inst.ok);
        LoopbackServers servers;
        QVERIFY(servers.start(inst.ftpRoot.path(), kUser, kPassword));
        QVERIFY(inst.setAccount(servers));
        const bool finished = inst.run(QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
        xvfb.terminate();
        xvfb.waitForFinished(5000);
        QVERIFY2(finished, qPrintable(inst.output));
        QVERIFY2(inst.exitCode == 0, qPrintable(inst.output));
        QVERIFY(!inst.output.contains(kPassword));
        checkRemoteEqualsExport(inst);
    }

    // "-minimize" beside "-start": the window goes down and the publish still runs.
    void minimisedStartPublishes()
    {
        Installation inst;
        QVERIFY(inst.ok);
        LoopbackServers servers;
        QVERIFY(servers.start(inst.ftpRoot.path(), kUser, kPassword));
        QVERIFY(inst.setAccount(servers));
        QVERIFY2(inst.run({}, {QStringLiteral("-minimize")}), qPrintable(inst.output));
        QVERIFY2(inst.exitCode == 0, qPrintable(inst.output));
        checkRemoteEqualsExport(inst);
    }

    // Without a reachable server the automatic run still ends, with exit status 1 and its message.
    void unreachableServerEndsWithFailure()
    {
        Installation inst;
        QVERIFY(inst.ok);
        LoopbackServers servers;
        QVERIFY(servers.start(inst.ftpRoot.path(), kUser, kPassword));
        QVERIFY(inst.setAccount(servers));
        servers.stop();
        QVERIFY2(inst.run(), qPrintable(inst.output));
        QCOMPARE(inst.exitCode, 1);
        QVERIFY(!inst.output.contains(kPassword));
        QVERIFY2(!inst.output.trimmed().isEmpty(), "the failure was not reported on standard error");
    }

    // A server that takes the connection and never answers: the run's time limit ends it, long before
    // the three login attempts would have given up, and says so.
    void hungServerEndsAtTimeLimit()
    {
        Installation inst;
        QVERIFY(inst.ok);
        LoopbackServers servers;
        QVERIFY(servers.start(inst.ftpRoot.path(), kUser, kPassword));
        QVERIFY(inst.setAccount(servers));
        QTcpServer silent; // never accepts: the connection waits in the backlog for a greeting
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QVERIFY(inst.setPort(silent.serverPort()));
        {
            QSettings ini(inst.root + QStringLiteral("/ladora.INI"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Automatik/Zeitlimit"), 2);
        }
        QVERIFY2(inst.run(), qPrintable(inst.output));
        QCOMPARE(inst.exitCode, 1);
        QVERIFY2(inst.output.contains(QStringLiteral("Das Zeitlimit des automatischen Laufs (2 Sekunden) ist "
                                                     "abgelaufen: die Veröffentlichung wurde abgebrochen.")),
                 qPrintable(inst.output));
        QVERIFY2(inst.output.contains(QStringLiteral("Veröffentlichung abgebrochen: 0 Dateien übertragen.")),
                 qPrintable(inst.output));
    }

    // Nobody can compare a fingerprint in an unattended run: an SSH host key the shop never accepted, or
    // another one than it accepted, ends the run with exit status 1 before anything is sent, and the
    // scheduler's log shows the key's fingerprint.
    void unacceptedHostKeyFailsTheRun_data()
    {
        QTest::addColumn<bool>("otherAccepted");
        QTest::newRow("unknown") << false;
        QTest::newRow("changed") << true;
    }

    void unacceptedHostKeyFailsTheRun()
    {
        QFETCH(bool, otherAccepted);
        Installation inst;
        QVERIFY(inst.ok);
        const QString hostKey = inst.dir.filePath(QStringLiteral("hostkey"));
        LoopbackServers servers;
        QVERIFY(servers.startSftp(inst.ftpRoot.path(), kUser, kPassword, hostKey));
        QVERIFY(inst.setAccount(servers));
        const QString other = QStringLiteral("SHA256:") + QString(43, QLatin1Char('A'));
        QVERIFY(inst.setSecure(
            2, otherAccepted ? QStringLiteral("SFTP 127.0.0.1:%1 %2 %2").arg(servers.ftpPort).arg(other) : QString()));
        QProcess keygen;
        keygen.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-E"),
                                                    QStringLiteral("sha256"), QStringLiteral("-f"), hostKey});
        QVERIFY(keygen.waitForFinished(10000));
        const QString fingerprint = QString::fromLatin1(keygen.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
        QVERIFY(fingerprint.startsWith(QLatin1String("SHA256:")));

        QVERIFY2(inst.run(), qPrintable(inst.output));
        QCOMPARE(inst.exitCode, 1);
        QVERIFY2(inst.output.contains(fingerprint), qPrintable(inst.output));
        QVERIFY(!inst.output.contains(kPassword));
        QCOMPARE(QDir(inst.remoteDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A scheduled run whose shop cannot be opened never waits for a person: it says why and ends
    // with exit status 1, and the register is left as it was.
    void runWithoutItsShopEnds_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("said");
        QTest::newRow("register missing") << "missing"
                                          << "fehlt, obwohl Shops vorhanden sind";
        QTest::newRow("register damaged") << "damaged"
                                          << "Das Shopregister";
        QTest::newRow("shop folder missing") << "folder"
                                             << "des Shops Nr. 3 fehlt";
    }
    void runWithoutItsShopEnds()
    {
        QFETCH(QString, damage);
        QFETCH(QString, said);
        Installation inst;
        QVERIFY(inst.ok);
        const QString reg = inst.root + QStringLiteral("/dll/metafilter.dll");
        QByteArray before;
        if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(reg));
        } else if (damage == QLatin1String("damaged")) {
            QFile f(reg);
            QVERIFY(f.open(QIODevice::ReadWrite));
            before = f.readAll().chopped(4);
            QVERIFY(f.resize(before.size()));
        } else {
            QVERIFY(QDir(inst.shopDir).removeRecursively());
        }
        QVERIFY2(inst.run(), qPrintable(inst.output));
        QCOMPARE(inst.exitCode, 1);
        QVERIFY2(inst.output.contains(said), qPrintable(inst.output));
        if (damage == QLatin1String("damaged")) {
            QFile f(reg);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
            QVERIFY(QFileInfo(inst.shopDir + QStringLiteral("/db")).isDir());
        }
    }
};

QTEST_GUILESS_MAIN(TestAutoStart)
#include "tst_autostart.moc"
