// The built ladoraupgrade in a copy of the installation tree, run as an installation script would
// run it (no display), on a shop of the old structure made from the demo template; the upgraded
// shop is then opened and generated as the main program does it.
#include "oldshop.h"

#include "common/testfolders.h"
#include "data/shopdb.h"
#include "data/shoptree.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "generator/run.h"
#include "support/stringcrypt.h"

#include <QDate>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;
using namespace upgradetest;
using ladora::test::copyTree;

namespace {

const int kShopNr = 3;

struct Installation
{
    QTemporaryDir dir;
    QString root;
    QString shopDir;
    QString output;
    bool ok = false;

    Installation()
    {
        root = dir.path();
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        // what the upgrade reads and writes; the generation reads the rest from the built tree
        for (const char* sub : {"global/db", "global/vorlagen", "shopvorlagen", "dll"})
            if (!copyTree(tree + QLatin1Char('/') + QLatin1String(sub), root + QLatin1Char('/') + QLatin1String(sub)))
                return;
        const QString program = root + QStringLiteral("/ladoraupgrade");
        if (!QFile::copy(tree + QStringLiteral("/ladoraupgrade"), program))
            return;
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        shopDir = root + QStringLiteral("/shops/") + QString::number(kShopNr);
        QString error;
        if (!copyTree(tree + QStringLiteral("/global/db/demoshop"), shopDir) ||
            !degradeDatabase(shopDir + QStringLiteral("/db"), oldStructure(), &error) ||
            !onFile(shopTableFile(shopDir + QStringLiteral("/db"), QStringLiteral("zuordnung")),
                    {QStringLiteral("INSERT INTO zuordnung VALUES (3, 99999)")}, &error))
            return;
        // a design of an older version beside the shipped one
        const QString old = root + QStringLiteral("/shopvorlagen/Mein Design");
        QDir().mkpath(old);
        QFile design(old + QStringLiteral("/design.dat"));
        if (!design.open(QIODevice::WriteOnly) || design.write("[Text]\r\nTextButtonSend=Senden\r\n") < 0)
            return;
        design.close();
        TStringListCrypt reg;
        reg << QStringLiteral("%1;Gartenshop").arg(kShopNr);
        reg.SaveToFile(root + QStringLiteral("/dll/metafilter.dll"));
        QSettings ini(root + QStringLiteral("/ladora.INI"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Programm/Titel"), QStringLiteral("www.example.org"));
        ini.sync();
        ok = true;
    }

    int upgrade(const QStringList& arguments = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // as from a console without any display
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(root + QStringLiteral("/ladoraupgrade"), arguments);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        output = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

} // namespace

class TestUpgradeProgram : public QObject
{
    Q_OBJECT

private slots:
    void upgradedShopOpensAndGenerates();
    void failureGivesExitStatusAndMessage();
};

void TestUpgradeProgram::upgradedShopOpensAndGenerates()
{
    Installation inst;
    QVERIFY(inst.ok);
    const QString standard = inst.root + QStringLiteral("/shopvorlagen/!Standard");
    const auto shipped = snapshot(standard);
    const auto templates = snapshot(inst.root + QStringLiteral("/global/db"));

    QCOMPARE(inst.upgrade(), 0);

    // what the installation brings along is current already and stays as it is
    QCOMPARE(changedFiles(shipped, snapshot(standard)), QStringList());
    QCOMPARE(changedFiles(templates, snapshot(inst.root + QStringLiteral("/global/db"))), QStringList());
    QFile design(inst.root + QStringLiteral("/shopvorlagen/Mein Design/design.dat"));
    QVERIFY(design.open(QIODevice::ReadOnly));
    QVERIFY(design.readAll().contains("title=\"Diese Seiten wurden erstellt mit www.example.org\""));

    ShopDb db(QStringLiteral("tst_upgradeprogram"));
    QString error;
    QVERIFY2(db.open(inst.shopDir + QStringLiteral("/db"), &error), qPrintable(error));
    {
        QSqlQuery q(db.database());
        QVERIFY(q.exec(QStringLiteral("select count(*), min(Datum) from produkt")));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() > 0);
        QCOMPARE(q.value(1).toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(q.exec(QStringLiteral("select count(*) from zuordnung where produkt_id=99999")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    TShopTree tree;
    QVERIFY2(tree.load(inst.shopDir + QStringLiteral("/Tree.dat"), &error), qPrintable(error));
    RunConfig c;
    c.preview = true;
    c.installDir = qEnvironmentVariable("LADORA_TREE"); // only read: the run writes below the shop folder
    c.shopDir = inst.shopDir;
    c.shopNr = kShopNr;
    c.shopName = QStringLiteral("Gartenshop");
    c.connectionName = db.connectionName();
    c.tree = tree;
    c.generatorUrl = QStringLiteral("www.example.org");
    const DesignPlaces places{inst.root + QStringLiteral("/shopvorlagen"), inst.shopDir};
    c.loadDesign = [places](QString* err) {
        designVars().resetToDefaults();
        return loadDesign(designVars(), QStringLiteral("!Standard"), places, err);
    };
    GenerationRun run(c);
    RunObserver observer;
    QVERIFY2(run.run(observer) == RunResult::Success, qPrintable(run.errorMessage()));
    QVERIFY(QFileInfo::exists(run.exportDir() + QStringLiteral("/index.html")));
    QVERIFY(QFileInfo::exists(run.exportDir() + QStringLiteral("/js/js_basket.js")));
    db.close();
}

void TestUpgradeProgram::failureGivesExitStatusAndMessage()
{
    Installation inst;
    QVERIFY(inst.ok);
    QString error;
    QVERIFY2(degradeDatabase(inst.shopDir + QStringLiteral("/db"), {{"zuordnung", {"produkt_id"}, {}}}, &error),
             qPrintable(error));
    const auto before = snapshot(inst.shopDir);
    QCOMPARE(inst.upgrade({QStringLiteral("-nr=3")}), 1);
    QVERIFY2(inst.output.contains(QStringLiteral("Der Shop 'Gartenshop' kann nicht angepasst werden")),
             qPrintable(inst.output));
    QCOMPARE(changedFiles(before, snapshot(inst.shopDir)), QStringList());
}

QTEST_GUILESS_MAIN(TestUpgradeProgram)
#include "tst_upgradeprogram.moc"
