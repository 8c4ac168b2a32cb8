#include "app/singleinstance.h"

#include <QDirIterator>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace ladora;

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondCopyRaisesFirstAndEnds();
};

namespace {

// The program takes the folder of its own file as installation folder: give it a private one.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(from).relativeFilePath(path);
        if (rel.startsWith("shops/") || rel.endsWith(".INI"))
            continue;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(to + "/" + rel))
                return false;
        } else if (!QFile::copy(path, to + "/" + rel)) {
            return false;
        }
    }
    return QDir().mkpath(to + "/shops");
}

} // namespace

void TestSingleInstance::secondCopyRaisesFirstAndEnds()
{
    const QString tree = qEnvironmentVariable("LADORA_TREE");
    QVERIFY2(QFile::exists(tree + "/ladora"), "the built program is missing");
    QTemporaryDir dir;
    QVERIFY(copyTree(tree, dir.path()));
    // A title of its own keeps this pair apart from any other copy the user runs.
    const QString title = "ladora-test-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSettings ini(dir.path() + "/ladora.INI", QSettings::IniFormat);
        ini.setValue("Programm/Titel", title);
    }

    QProcessEnvironment firstEnv = QProcessEnvironment::systemEnvironment();
    firstEnv.insert("USER", "erste-sitzung");
    QProcess first;
    first.setProcessEnvironment(firstEnv);
    first.setProgram(dir.path() + "/ladora");
    first.start();
    QVERIFY(first.waitForStarted());
    auto stopFirst = qScopeGuard([&first] {
        first.kill();
        first.waitForFinished();
    });

    // Wait until the first copy listens (it does so before anything else).
    bool listening = false;
    for (int i = 0; i < 200 && !listening && first.state() == QProcess::Running; ++i) {
        QLocalSocket probe;
        probe.connectToServer(SingleInstance::serverName(title));
        listening = probe.waitForConnected(100);
        if (!listening)
            QTest::qWait(50);
    }
    QVERIFY2(listening, "the first copy never listened");

    // The second copy ends only after the first answered its raise request; otherwise it would
    // start up itself and wait in its splash and start dialog.
    // The user is who runs the program, whatever the environment says.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("USER");
    env.insert("USERNAME", "jemand-anders");
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProgram(dir.path() + "/ladora");
    second.setArguments({"-nr=1"});
    second.start();
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardOutput().isEmpty());
    QCOMPARE(first.state(), QProcess::Running);

    // The first copy keeps answering raise requests.
    QVERIFY(SingleInstance(title).askRunningCopyToRaise());
    // Another title is another program.
    QVERIFY(!SingleInstance(title + "x").askRunningCopyToRaise(500));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
