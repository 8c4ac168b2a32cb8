/*
 * Checks how readCommandLine turns program arguments into the shared application state, and how it
 * looks up the requested shop number in the register. Each test first builds a fresh Installation,
 * which resets appState and the global register, then writes shop folders and an enciphered
 * register, and only then calls readCommandLine. The data rows cover how options are matched,
 * which numbers are accepted, and what an unattended "-start" run records when its shop cannot be
 * opened. requestedShopProblem gives the reason for a failed run, and resolveRequestedShop finds
 * the shop again once the register has been rebuilt.
 */
#include "app/commandline.h"
#include "shopfixture.h"

#include <QTest>

using namespace ladora;
using shoptest::Installation;

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void unreadableRegisterStopsReading();
    void unattendedRunWithoutItsShop_data();
    void unattendedRunWithoutItsShop();
};

// Each row gives the arguments and the state expected afterwards. requestedNr is -1 when "-nr="
// carries no positive whole number, and 0 when no number is given or the number names no live
// line. shopRequested and autoStart only become true for a live shop, and currentShop then holds
// that shop's register name.
void TestCommandLine::options_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("nr");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<QString>("shop");

    QTest::newRow("no arguments") << QStringList{} << 0 << false << false << false << "";
    QTest::newRow("live shop") << QStringList{"-nr=3"} << 3 << true << false << false << "Drei";
    QTest::newRow("zero") << QStringList{"-nr=0"} << -1 << false << false << false << "";
    QTest::newRow("negative") << QStringList{"-nr=-3"} << -1 << false << false << false << "";
    QTest::newRow("letters") << QStringList{"-nr=drei"} << -1 << false << false << false << "";
    QTest::newRow("digits then letters") << QStringList{"-nr=3a"} << -1 << false << false << false << "";
    QTest::newRow("killed shop") << QStringList{"-nr=2"} << 0 << false << false << false << "";
    QTest::newRow("unknown shop") << QStringList{"-nr=9"} << 0 << false << false << false << "";
    QTest::newRow("start without nr") << QStringList{"-start"} << -1 << false << false << false << "";
    QTest::newRow("start with killed shop") << QStringList{"-start", "-nr=2"} << 0 << false << false << false << "";
    QTest::newRow("start with live shop") << QStringList{"-start", "-nr=1"} << 1 << true << true << false << "Eins";
    // Options are matched by their start, so "-startnow" counts as "-start" and "-minimizeXY"
    // counts as "-minimize".
    QTest::newRow("prefix counts") << QStringList{"-startnow", "-minimizeXY", "-nr=1"} << 1 << true << true << true
                                   << "Eins";
    // An option must begin the argument: a leading letter, blank or slash means none of the three
    // is recognised.
    QTest::newRow("anything in front counts as nothing")
        << QStringList{"x-start", " -minimize", "/-nr=1"} << -1 << false << false << false << "";
    // Matching is case-sensitive, so "-START" and "-Nr=1" are ignored and only the lowercase
    // "-nr=1" is read.
    QTest::newRow("case matters") << QStringList{"-START", "-Nr=1", "-nr=1"} << 1 << true << false << false << "Eins";
    // The later number is used; 9 has no line, so requestedNr falls to 0.
    QTest::newRow("last number wins") << QStringList{"-nr=1", "-nr=9"} << 0 << false << false << false << "";
}

void TestCommandLine::options()
{
    QFETCH(QStringList, args);
    QFETCH(int, nr);
    QFETCH(bool, requested);
    QFETCH(bool, autoStart);
    QFETCH(bool, minimized);
    QFETCH(QString, shop);
    Installation inst;
    inst.makeShopFolder(1);
    inst.makeShopFolder(3);
    // Only shops 1 and 3 are live, so "-nr=2" resolves to 0 just like the unknown 9.
    inst.writeRegister({"1;Eins", "2;Zwei;kill", "3;Drei"});
    // shop 2's folder is in use: its "kill" line stays
    shopRegister().clear();

    // readCommandLine succeeds for every row, even for invalid numbers; the outcome shows only in
    // the state fields.
    QVERIFY(readCommandLine(args));
    const AppState& s = appState();
    QCOMPARE(s.requestedNr, nr);
    QCOMPARE(s.shopRequested, requested);
    QCOMPARE(s.autoStart, autoStart);
    QCOMPARE(s.minimizedStart, minimized);
    QCOMPARE(s.currentShop, shop);
}

void TestCommandLine::unreadableRegisterStopsReading()
{
    Installation inst;
    // A folder at the register's path cannot be read as a file.
    QDir().mkpath(registerFile());
    QString error;
    // Reading fails, sets fatalError and fills the error text, so "-minimize", which follows
    // "-nr=1", is never applied.
    QVERIFY(!readCommandLine({"-nr=1", "-minimize"}, &error));
    QVERIFY(appState().fatalError);
    QVERIFY(!error.isEmpty());
    QVERIFY(!appState().minimizedStart); // reading stopped at the failure
}

// Each row names a damage done before reading, the arguments, and the expected reason, with %1 for
// the shop folder and %2 for the register path.
void TestCommandLine::unattendedRunWithoutItsShop_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    QTest::newRow("register missing") << "register" << QStringList{"-nr=1", "-start"}
                                      << "Der Shop Nr. 1 ist im Shopregister %2 nicht eingetragen.";
    QTest::newRow("register damaged") << "damaged" << QStringList{"-nr=1", "-start"}
                                      << "Der Shop Nr. 1 ist im Shopregister %2 nicht eingetragen.";
    QTest::newRow("folder missing") << "folder" << QStringList{"-start", "-nr=1"}
                                    << "Das Verzeichnis %1 des Shops Nr. 1 fehlt.";
    QTest::newRow("no number") << "" << QStringList{"-start", "-nr=x"} << "\"-nr=\" nennt keine gültige Shopnummer.";
}

// "-start" with "-nr=" is a scheduled run even when its shop cannot be opened: it is told why, and
// a damaged register is mended later and the number looked up again.
void TestCommandLine::unattendedRunWithoutItsShop()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    Installation inst;
    inst.makeShopFolder(1);
    inst.writeRegister({"1;Eins"});
    // "register" deletes the file, "damaged" overwrites it with three bytes the register does not
    // accept, and "folder" removes shop 1's folder; an empty damage leaves everything whole.
    if (damage == "register")
        QVERIFY(QFile::remove(registerFile()));
    else if (damage == "damaged")
        shoptest::writeFile(registerFile(), "\x01\x02\x03");
    else if (damage == "folder")
        QVERIFY(deleteFolderTree(inst.shop(1)));

    // Reading still returns true. startRequested is set while shopRequested and autoStart stay
    // false, so the run is known to be scheduled but has no shop.
    QVERIFY(readCommandLine(args));
    QVERIFY(appState().startRequested);
    QVERIFY(!appState().shopRequested);
    QVERIFY(!appState().autoStart);
    // The placeholders are replaced by native paths, the same form the message uses.
    QCOMPARE(requestedShopProblem(),
             "Automatischer Lauf abgebrochen: " + QString(problem)
                                                      .replace("%1", QDir::toNativeSeparators(inst.shop(1)))
                                                      .replace("%2", QDir::toNativeSeparators(registerFile())));
    // Folder 1 from makeShopFolder carries no name file, so the rebuilt line is called "Shop 1",
    // and resolveRequestedShop then finds number 1 again.
    if (damage == "damaged") {
        QVERIFY(shopRegister().damaged());
        QVERIFY(shopRegister().rebuildFromFolders());
        resolveRequestedShop();
        QVERIFY(appState().shopRequested);
        QCOMPARE(appState().currentShop, QString("Shop 1"));
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
