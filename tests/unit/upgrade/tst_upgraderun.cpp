// A whole run over a small installation: designs, global templates, the shops of the register and
// the two shop templates, with the command line's choices and the errors that end a run.
#include "oldshop.h"

#include "support/appstate.h"
#include "support/installation.h"
#include "support/shopregister.h"
#include "support/stringcrypt.h"
#include "upgrade/designupgrade.h"
#include "upgrade/upgraderun.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;
using namespace upgradetest;

namespace {

// Holds the [Text] section line and a [Subinfo] section, as an older design.dat had them; the run
// must drop [Subinfo] from listed designs but leave the hidden design's copy byte for byte as it
// is.
const QByteArray kOldDesign = "[Text]\r\nTextButtonSend=Senden\r\n[Subinfo]\r\nA=1\r\n";
// Price placeholders sit directly behind {OPTIONEN}; after a run each upgraded produkt.inc must
// contain newPriceLine(false) instead.
const QByteArray kOldTemplate = "<p>{OPTIONEN}{WAEHRUNG} {PREIS}\r\n</p>\r\n";

// Keeps what a run reports so tests can compare the maximum, the step count and the status texts
// in order; maximum stays -1 when setMaximum is never called, which marks a run that had nothing
// to do.
class Recorder : public UpgradeObserver
{
public:
    int maximum = -1;
    int steps = 0;
    QStringList statuses;
    void setMaximum(int n) override { maximum = n; }
    void setStatus(const QString& text) override { statuses << text; }
    void step() override { ++steps; }
};

// Creates the parent folders first, so files can go into design and shop folders that do not exist
// yet; a failed open or write is ignored here.
void writeBytes(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// Shops 1 "Gartenshop" and 2 "Blumen" of the old structure, the designs "Alt Design" and "Neu",
// both shop templates and an old product template in the global templates.
class Installation
{
public:
    // Resets the global app state and shop register first and points installDir at this test's
    // temporary folder, so every test starts from its own fresh installation.
    Installation()
    {
        root = dir.path();
        appState() = AppState();
        appState().installDir = root;
        shopRegister().clear();
        // Because && stops at the first false, error holds the message of the first database that
        // could not be created and ok is true only if all four were made.
        ok = addShop(1) && addShop(2) && copyOldDatabase(emptyTemplateDir() + "/db", &error) &&
             copyOldDatabase(demoTemplateDir() + "/db", &error);
        // Both designs get the old design.dat and product template; only "Alt Design" gets a
        // werbung.inc, whose colour the run must carry into FontColorWerbung.
        for (const QString& design : {QStringLiteral("Alt Design"), QStringLiteral("Neu")}) {
            writeBytes(designsDir() + "/" + design + "/design.dat", kOldDesign);
            writeBytes(designsDir() + "/" + design + "/produkt.inc", kOldTemplate);
        }
        writeBytes(designsDir() + "/Alt Design/werbung.inc", "color:#112233;");
        // A design folder whose name starts with a dot; the tests expect it neither listed nor
        // changed.
        writeBytes(designsDir() + "/.versteckt/design.dat", kOldDesign);
        writeBytes(globalTemplatesDir() + "/produkt.inc", kOldTemplate);
        QDir().mkpath(dllDir());
        TStringListCrypt reg;
        // The register maps shop numbers to names as "number;name"; these names are the ones that
        // appear in the "Shop: ..." status texts and in error messages.
        reg << QStringLiteral("1;Gartenshop") << QStringLiteral("2;Blumen");
        reg.SaveToFile(registerFile());
    }
    // Clears the global state again so no later test sees this installation's folders or shops.
    ~Installation()
    {
        appState() = AppState();
        shopRegister().clear();
    }

    bool addShop(int nr)
    {
        const QString shop = shopsDir() + "/" + QString::number(nr);
        writeBytes(shop + "/design.dat", kOldDesign);
        return copyOldDatabase(shop + "/db", &error);
    }

    // Builds the run's settings from command line arguments; the web address given here is the one
    // expected in the footer link written into shop designs.
    static UpgradeSettings settings(const QStringList& arguments)
    {
        UpgradeSettings s;
        s.request = parseUpgradeArguments(arguments);
        s.webAddress = QStringLiteral("www.example.org");
        s.database.busyTimeoutMs = 0;
        return s;
    }

    // The folders below the installation whose files changed.
    QStringList changedPlaces(const QHash<QString, QByteArray>& before) const
    {
        QStringList places;
        for (const QString& file : changedFiles(before, fileHashes(root))) {
            // Cuts each changed path to the folder that names it: "shops/2/db/x" gives "shops/2",
            // while "global/db/demoshop/db/x" keeps three parts and gives "global/db/demoshop".
            const QString place = file.section(QLatin1Char('/'), 0, file.startsWith(QLatin1String("global")) ? 2 : 1);
            if (!places.contains(place))
                places << place;
        }
        // Sorted so the result does not depend on the order in which fileHashes delivers files.
        places.sort();
        return places;
    }

    QTemporaryDir dir;
    QString root;
    QString error;
    bool ok = false;
};

} // namespace

class TestUpgradeRun : public QObject
{
    Q_OBJECT

private slots:
    void wholeInstallationOnceOnly();
    void commandLineChooses_data();
    void commandLineChooses();
    void errorEndsTheRun_data();
    void errorEndsTheRun();
    void unreadableRegisterChangesNothing();
};

// Six steps: the two listed designs, the two shops of the register and the two shop templates,
// reported as "Neu" and "DemoShop"; the dot folder is not among the designs.
void TestUpgradeRun::wholeInstallationOnceOnly()
{
    Installation inst;
    QVERIFY2(inst.ok, qPrintable(inst.error));
    UpgradeRun run(Installation::settings({}));
    QString error;
    QVERIFY2(run.prepare(&error), qPrintable(error));
    QCOMPARE(run.designs(), (QStringList{QStringLiteral("Alt Design"), QStringLiteral("Neu")}));
    Recorder rec;
    QVERIFY2(run.run(rec, &error), qPrintable(error));
    QCOMPARE(rec.maximum, 6);
    QCOMPARE(rec.steps, 6);
    QCOMPARE(rec.statuses, (QStringList{"Design: Alt Design", "Design: Neu", "Shop: Gartenshop", "Shop: Blumen",
                                        "Shop: Neu", "Shop: DemoShop"}));

    // designs, their templates, the global templates, shops and shop templates are current now
    const QString alt = designsDir() + "/Alt Design";
    QFile design(alt + "/design.dat");
    QVERIFY(design.open(QIODevice::ReadOnly));
    const QByteArray designText = design.readAll();
    QVERIFY(designText.contains("FontColorWerbung=#112233\r\n"));
    QVERIFY(!designText.contains("[Subinfo]"));
    QVERIFY(!QFile::exists(alt + "/werbung.inc"));
    QFile hidden(designsDir() + "/.versteckt/design.dat");
    QVERIFY(hidden.open(QIODevice::ReadOnly));
    QCOMPARE(hidden.readAll(), kOldDesign);
    for (const QString& folder : {alt, designsDir() + "/Neu", globalTemplatesDir()}) {
        QFile t(folder + "/produkt.inc");
        QVERIFY(t.open(QIODevice::ReadOnly));
        QVERIFY2(t.readAll().contains(newPriceLine(false).toLatin1()), qPrintable(folder));
    }
    // The selects can only succeed if the upgraded tables now have the Datum, Ohne_MWSt_Sichtbar
    // and FTP_Dateiersatz columns.
    for (const QString& db :
         {shopsDir() + "/1/db", shopsDir() + "/2/db", emptyTemplateDir() + "/db", demoTemplateDir() + "/db"}) {
        QString error2;
        QVERIFY2(onFile(shopTableFile(db, "produkt"), {"select Datum from produkt"}, &error2), qPrintable(db));
        QVERIFY2(onFile(shopTableFile(db, "shop"), {"select Ohne_MWSt_Sichtbar, FTP_Dateiersatz from shop"}, &error2),
                 qPrintable(db));
    }
    QFile shopDesign(shopsDir() + "/2/design.dat");
    QVERIFY(shopDesign.open(QIODevice::ReadOnly));
    QVERIFY(shopDesign.readAll().contains("TextWerbung=<a href=\"http://www.example.org\""));

    // a second run finds everything in place
    const auto after = fileHashes(inst.root);
    UpgradeRun again(Installation::settings({}));
    QVERIFY(again.prepare(&error));
    QVERIFY(again.run(rec, &error));
    QCOMPARE(changedFiles(after, fileHashes(inst.root)), QStringList());
}

void TestUpgradeRun::commandLineChooses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("statuses"); // empty: nothing to do, no window
    QTest::addColumn<QStringList>("changed");

    // With a shop number only that shop is upgraded, together with all designs and the global
    // templates, but not the shop templates.
    QTest::newRow("one shop: no shop templates")
        << QStringList{"-nr=2"} << QStringList{"Design: Alt Design", "Design: Neu", "Shop: Blumen"}
        << QStringList{"global/vorlagen/produkt.inc", "shops/2", "shopvorlagen/Alt Design", "shopvorlagen/Neu"};
    QTest::newRow("number not in the register: nothing at all")
        << QStringList{"-nr=9"} << QStringList() << QStringList();
    QTest::newRow("no number: nothing at all") << QStringList{"-nr=zwei"} << QStringList() << QStringList();
    // The design is found regardless of case, with %20 decoded and the surrounding quotes
    // stripped; only that design and shop 1 are done.
    QTest::newRow("design in other case and with escapes")
        << QStringList{"-nr=1", "\"-design=alt%20DESIGN\""} << QStringList{"Design: Alt Design", "Shop: Gartenshop"}
        << QStringList{"global/vorlagen/produkt.inc", "shops/1", "shopvorlagen/Alt Design"};
    // An unknown design name leaves out every design but still upgrades all shops, both shop
    // templates and the global templates.
    QTest::newRow("unknown design: shops only")
        << QStringList{"-design=Fehlt"}
        << QStringList{"Shop: Gartenshop", "Shop: Blumen", "Shop: Neu", "Shop: DemoShop"}
        << QStringList{"global/db/demoshop", "global/db/empty", "global/vorlagen/produkt.inc", "shops/1", "shops/2"};
}

void TestUpgradeRun::commandLineChooses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, changed);
    Installation inst;
    QVERIFY2(inst.ok, qPrintable(inst.error));
    const auto before = fileHashes(inst.root);
    UpgradeRun run(Installation::settings(arguments));
    QString error;
    QVERIFY2(run.prepare(&error), qPrintable(error));
    // An empty run means nothing to do; run() is then not called, so the recorder keeps no
    // statuses and a maximum of -1.
    QCOMPARE(run.isEmpty(), statuses.isEmpty());
    Recorder rec;
    if (!run.isEmpty())
        QVERIFY2(run.run(rec, &error), qPrintable(error));
    QCOMPARE(rec.statuses, statuses);
    QCOMPARE(rec.maximum, statuses.isEmpty() ? -1 : int(statuses.size()));
    QCOMPARE(inst.changedPlaces(before), changed);
}

void TestUpgradeRun::errorEndsTheRun_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("table broken") << "table";
    QTest::newRow("design file unreadable") << "design";
}

// Breaks shop 1, the first shop after the designs, either by removing the produkt_id column of
// zuordnung or by turning design.dat into a folder so it cannot be read as a file.
void TestUpgradeRun::errorEndsTheRun()
{
    QFETCH(QString, fault);
    Installation inst;
    QVERIFY2(inst.ok, qPrintable(inst.error));
    const QString shop = shopsDir() + "/1";
    if (fault == QLatin1String("table")) {
        QVERIFY2(degradeDatabase(shop + "/db", {{"zuordnung", {"produkt_id"}, {}}}, &inst.error),
                 qPrintable(inst.error));
    } else {
        QVERIFY(QFile::remove(shop + "/design.dat"));
        QVERIFY(QDir().mkpath(shop + "/design.dat"));
    }
    const auto before = fileHashes(inst.root);

    UpgradeRun run(Installation::settings({}));
    QString error;
    // Preparing still succeeds; the fault only shows when the shop itself is upgraded.
    QVERIFY(run.prepare(&error));
    Recorder rec;
    QVERIFY(!run.run(rec, &error));
    QVERIFY2(
        error.startsWith(QStringLiteral("Der Shop 'Gartenshop' kann nicht angepasst werden; er bleibt unverändert.")),
        qPrintable(error));
    QCOMPARE(rec.steps, 2); // the designs
    // the designs before it stay done; the failing shop, later shops and the templates are untouched
    QCOMPARE(inst.changedPlaces(before),
             (QStringList{"global/vorlagen/produkt.inc", "shopvorlagen/Alt Design", "shopvorlagen/Neu"}));
}

// The register file is replaced by a folder of that name, so reading it fails; prepare must report
// this before any file in the installation is touched.
void TestUpgradeRun::unreadableRegisterChangesNothing()
{
    Installation inst;
    QVERIFY2(inst.ok, qPrintable(inst.error));
    QVERIFY(QFile::remove(registerFile()));
    QVERIFY(QDir().mkpath(registerFile()));
    const auto before = fileHashes(inst.root);
    UpgradeRun run(Installation::settings({}));
    QString error;
    QVERIFY(!run.prepare(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(inst.changedPlaces(before), QStringList());
}

QTEST_GUILESS_MAIN(TestUpgradeRun)
#include "tst_upgraderun.moc"
