/*
 * Tests the shop register and the functions built on it that check names and create, rename,
 * delete and open shops. Each test starts from a fresh Installation with empty shops/ and dll/
 * folders and two templates; most write an enciphered register and load it, because the create and
 * check functions work on the lines held in memory. A load removes kill lines and their folders,
 * and every change rewrites the file and its backup copy. A damaged or lost file blocks creation
 * until rebuildFromFolders or restoreBackup repairs it. Refusals are reported through the Messages
 * log, which the tests read back.
 */
#include "shopfixture.h"
#include "support/namecheck.h"

#include <QMap>
#include <QTest>

using namespace ladora;
using shoptest::Installation;

class TestShopRegister : public QObject
{
    Q_OBJECT
private slots:
    void firstShopWritesOneLine();
    void numbersNotReusedWhileLineExists_data();
    void numbersNotReusedWhileLineExists();
    void demoShopInAnyCase_data();
    void demoShopInAnyCase();
    void shopNameCheck_data();
    void shopNameCheck();
    void textNameCheck_data();
    void textNameCheck();
    void duplicateCheck();
    void loadCleansKillAndVanishedLines();
    void readOnlyRegisterOverwritten();
    void damagedRegisterKeepsEveryShop_data();
    void damagedRegisterKeepsEveryShop();
    void damagedRegisterRebuiltOrRestored();
    void newShopTakesFreeFolder();
    void lostRegisterWithShopsIsDamage();
    void unreadableRegisterIsFatal();
    void createCopiesAnotherShop();
    void createRefusesMissingTemplate();
    void failedRegisterWriteLeavesNoFolder();
    void renameAndDelete();
    void openDemoStartsFromTemplate();
    void designFolderList();
    void withoutInstallationFolder();
};

// With no register file yet, creating the first shop closes the open database once through the
// hook, copies the empty template to shops/1, makes that shop current and writes one line. The
// file is 14 bytes, the same as the 14 characters of "1;Mein Laden\r\n", so the cipher keeps the
// length. A fresh ShopRegister loading the file sees the same line, so the write reached disk.
void TestShopRegister::firstShopWritesOneLine()
{
    Installation inst;
    QVERIFY(!QFile::exists(registerFile()));
    int closed = 0;
    setCloseDatabaseHook([&closed] { ++closed; });
    QVERIFY(createShop("Mein Laden", QString()));
    QCOMPARE(closed, 1);
    QCOMPARE(appState().currentShop, QString("Mein Laden"));
    QCOMPARE(inst.registerText(), QString("1;Mein Laden\r\n"));
    QCOMPARE(QFileInfo(registerFile()).size(), qint64(14));
    // The empty template was copied: files, db and pictures.
    QCOMPARE(QFile(inst.shop(1) + "/db/produkt.db").size(), qint64(QByteArray("produkt empty").size()));
    QVERIFY(QFile::exists(inst.shop(1) + "/images/logo.gif"));
    QVERIFY(QFile::exists(inst.shop(1) + "/Tree.dat"));
    QCOMPARE(shopDir(), inst.shop(1));
    QCOMPARE(shopDbDir(), inst.shop(1) + "/db");

    ShopRegister fresh;
    QVERIFY(fresh.load());
    QCOMPARE(fresh.lines().size(), 1);
    QCOMPARE(fresh.lines().at(0).number, 1);
    QCOMPARE(fresh.lines().at(0).name, QString("Mein Laden"));
    QCOMPARE(fresh.liveShops(), QStringList{"Mein Laden"});
}

// A kill line for shop 3 is either still in memory or already removed by load when the new shop is
// made.
void TestShopRegister::numbersNotReusedWhileLineExists_data()
{
    QTest::addColumn<bool>("killFolderLocked");
    QTest::addColumn<int>("expected");
    QTest::newRow("kill line still there") << true << 4;
    QTest::newRow("kill line cleaned up") << false << 3;
}

// A number stays taken while any line carries it, killed or not. With the kill line kept, 1 to 3
// are taken and the new shop gets 4. Once load has deleted folder 3 and its line, 3 is free again.
void TestShopRegister::numbersNotReusedWhileLineExists()
{
    QFETCH(bool, killFolderLocked);
    QFETCH(int, expected);
    Installation inst;
    for (int nr = 1; nr <= 3; ++nr)
        inst.makeShopFolder(nr);
    inst.writeRegister({"1;Eins", "2;Zwei", "3;Drei;kill"});
    if (killFolderLocked) {
        // Loading with the folder undeletable keeps the line; here the list is taken as read.
        QList<ShopLine> lines;
        // setLines installs the parsed lines without loading, so the kill line for 3 survives, as
        // it would if its folder could not be deleted.
        for (const QString& t : {QString("1;Eins"), QString("2;Zwei"), QString("3;Drei;kill")}) {
            ShopLine l;
            QVERIFY(ShopLine::parse(t, &l));
            lines.append(l);
        }
        shopRegister().setLines(lines);
    } else {
        QVERIFY(shopRegister().load());
        QVERIFY(!QFileInfo::exists(inst.shop(3)));
    }
    QVERIFY(createShop("Neu", QString()));
    QCOMPARE(shopRegister().lastNumber(), expected);
    QVERIFY(QFileInfo(inst.shop(expected) + "/db").isDir());
    // shopFolderName ignores case: "neu" finds "Neu" and returns its number as the folder name.
    QCOMPARE(shopFolderName("neu"), QString::number(expected));
}

void TestShopRegister::demoShopInAnyCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("as written") << "DemoShop";
    QTest::newRow("lower") << "demoshop";
    QTest::newRow("upper") << "DEMOSHOP";
    QTest::newRow("mixed") << "dEmOsHoP";
}

// The demo name is recognised in any letter case and always maps to the folder "DemoShop".
// Creating it copies the demo template, shown by the 9-byte "tree demo" marker, writes no register
// line, and is named by number 0. "DemoShop2" shows that the whole name must match.
void TestShopRegister::demoShopInAnyCase()
{
    QFETCH(QString, name);
    Installation inst;
    QVERIFY(isDemoShopName(name));
    QCOMPARE(shopFolderName(name), QString("DemoShop"));
    QVERIFY(createShop(name, name));
    QCOMPARE(appState().currentShop, QString("DemoShop"));
    QVERIFY(QFile::exists(inst.root + "/shops/DemoShop/db/produkt.db"));
    QCOMPARE(QFile(inst.root + "/shops/DemoShop/Tree.dat").size(), qint64(QByteArray("tree demo").size()));
    QVERIFY(!QFile::exists(registerFile())); // the demo shop has no line
    QCOMPARE(shopRegister().shopName(0), QString("DemoShop"));
    QVERIFY(!isDemoShopName("DemoShop2"));
}

// Each row gives a name and the character the check should report as refused, empty when the name
// passes.
void TestShopRegister::shopNameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused"); // empty: accepted
    QTest::newRow("letters digits spaces parentheses") << "Mein Shop (2)"
                                                       << "";
    QTest::newRow("umlauts, sharp s, signs") << "Ökö-Straße & Co. [neu]_+"
                                             << "";
    QTest::newRow("slash") << "Haus/Hof"
                           << "/";
    QTest::newRow("backslash") << "Haus\\Hof"
                               << "\\";
    QTest::newRow("tab") << "Haus\tHof"
                         << "\t";
    QTest::newRow("control character") << QString("Haus") + QChar(1) << QString(QChar(1));
    // Only the first refused character is named, in the case it was typed: "%" comes before "*".
    QTest::newRow("first of several, as typed") << "Ab%c*"
                                                << "%";
    QTest::newRow("capital outside the set stays capital") << "Preis€"
                                                           << "€";
    QTest::newRow("semicolon would break the register") << "a;b"
                                                        << ";";
    // U+212A has no Windows-1252 byte and is refused, even though its lower-case form is the plain
    // letter k.
    QTest::newRow("letter outside Windows-1252 lowering to a")
        << QString("K") + QChar(0x212A) << QString(QChar(0x212A));
}

// A refused name logs exactly one Information message: the caption, two carriage returns and the
// refused character; an accepted name logs nothing. createShop then refuses the same name with one
// message of its own and leaves shops/ empty.
void TestShopRegister::shopNameCheck()
{
    QFETCH(QString, name);
    QFETCH(QString, refused);
    Installation inst;
    const bool ok = checkShopName(name, "Shopname unzulässig!");
    QCOMPARE(ok, refused.isEmpty());
    if (ok) {
        QCOMPARE(Messages::count(), 0);
        return;
    }
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().type, MsgType::Information);
    QCOMPARE(Messages::last().text, "Shopname unzulässig!\r\rZeichen " + refused + " ist unzulässig");
    // create refuses the same name before touching any folder
    Messages::resetLog();
    QVERIFY(!createShop(name, QString()));
    QCOMPARE(Messages::count(), 1);
    QVERIFY(QDir(inst.root + "/shops").isEmpty());
}

void TestShopRegister::textNameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowSpace");
    QTest::addColumn<QString>("refused");
    QTest::newRow("category with blank") << "Neue Kategorie" << true << "";
    QTest::newRow("signs of the set") << "A&B: 1/2 {x} §3 20° (ok)?!" << true << "";
    QTest::newRow("percent") << "50% Rabatt" << true << "%";
    QTest::newRow("asterisk") << "a*b" << true << "*";
    QTest::newRow("picture name with blank") << "mein bild.gif" << false << " ";
    QTest::newRow("tab") << "a\tb" << true << "\t";
}

// checkTextName appends " unzulässig!" to the caption it is given and accepts a wider set than
// shop names: "/", ":", "{}" and "§" pass, while "%", "*" and tab do not. With allowSpace false,
// the blank is refused too.
void TestShopRegister::textNameCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, allowSpace);
    QFETCH(QString, refused);
    Installation inst;
    QCOMPARE(checkTextName(name, "Kategoriename", allowSpace), refused.isEmpty());
    if (!refused.isEmpty())
        QCOMPARE(Messages::last().text, "Kategoriename unzulässig!\r\rZeichen " + refused + " ist unzulässig");
}

// The duplicate check ignores case, and its warning doubles "&" to "&&". A name that appears only
// on a kill line counts as free.
void TestShopRegister::duplicateCheck()
{
    Installation inst;
    inst.makeShopFolder(1);
    inst.makeShopFolder(2);
    inst.writeRegister({"1;Haus & Hof", "2;Alt;kill"});
    QVERIFY(shopRegister().load());
    QVERIFY(!checkShopDuplicate("haus & hof"));
    QCOMPARE(Messages::last().type, MsgType::Warning);
    QCOMPARE(Messages::last().text, QString("Shop 'haus && hof' existiert bereits!"));
    // a name that only a "kill" line carries may be used again
    QVERIFY(checkShopDuplicate("Alt"));
}

// load drops blank lines, lines whose folder is gone ("2;Weg von Hand") and kill lines, and it
// deletes a killed folder even when it holds a read-only file deep inside. It then rewrites the
// file with only "1;Eins".
void TestShopRegister::loadCleansKillAndVanishedLines()
{
    Installation inst;
    inst.makeShopFolder(1);
    inst.makeShopFolder(3);
    shoptest::writeFile(inst.shop(3) + "/sub/deep/file.txt", "x");
    QFile::setPermissions(inst.shop(3) + "/sub/deep/file.txt", QFile::ReadOwner);
    inst.writeRegister({"", "1;Eins", "2;Weg von Hand", "3;Drei;kill", ""});
    QVERIFY(shopRegister().load());
    QCOMPARE(shopRegister().lines().size(), 1);
    QCOMPARE(shopRegister().lines().at(0).name, QString("Eins"));
    QVERIFY(!QFileInfo::exists(inst.shop(3)));
    QCOMPARE(inst.registerText(), QString("1;Eins\r\n"));

    // nothing left: the file goes
    QVERIFY(deleteFolderTree(inst.shop(1)));
    // When no line remains, the register file is removed instead of being written empty.
    QVERIFY(shopRegister().load());
    QVERIFY(shopRegister().lines().isEmpty());
    QVERIFY(!QFile::exists(registerFile()));
}

// A read-only register file is still replaced when a shop is added.
void TestShopRegister::readOnlyRegisterOverwritten()
{
    Installation inst;
    inst.makeShopFolder(1);
    inst.writeRegister({"1;Eins"});
    QVERIFY(QFile::setPermissions(registerFile(), QFile::ReadOwner | QFile::ReadUser));
    QVERIFY(shopRegister().load());
    QVERIFY(createShop("Zwei", QString()));
    QCOMPARE(inst.registerText(), QString("1;Eins\r\n2;Zwei\r\n"));
}

namespace {

// Every file below a folder with its bytes, to see that nothing was touched.
QMap<QString, QByteArray> treeContents(const QString& root)
{
    // Keys are paths relative to root; files that cannot be opened are left out, so comparing two
    // maps shows any file added, removed or changed.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(f.fileName()), f.readAll());
    }
    return files;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // Gives an empty array for a missing file as well as for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each row is a register file that load must reject.
void TestShopRegister::damagedRegisterKeepsEveryShop_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = TStringListCrypt::cipher("1;Eins\r\n2;Anderer Laden\r\n");
    QByteArray random(300, Qt::Uninitialized);
    // The seed is fixed, so the bytes are the same on every run.
    quint32 x = 0x9E3779B9u;
    for (char& c : random) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    QByteArray foreign = "1;Eins\r\n";
    const QByteArray otherKey = "ein ganz anderer Schluessel 36 Zeich";
    // Enciphers a valid line with a different 36-byte key, so the file has the right shape but was
    // made with other constants.
    for (int i = 0; i < foreign.size(); ++i)
        foreign[i] = char(uchar(foreign[i]) ^ 0x33 ^ uchar(otherKey[i % 36]));
    QTest::newRow("random bytes") << random;
    // The remaining rows cut a valid file at different points, give an empty file, or encipher a
    // valid text in which two lines share number 1.
    QTest::newRow("cut to half") << good.left(good.size() / 2);
    QTest::newRow("last 4 bytes cut") << good.chopped(4);
    QTest::newRow("line break cut") << good.chopped(1);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other constants") << foreign;
    QTest::newRow("number twice") << TStringListCrypt::cipher("1;Eins\r\n1;Anderer Laden\r\n");
}

// A register that is not whole is reported, kept as it is, and no shop folder is touched; a new
// shop cannot take over a folder meanwhile.
void TestShopRegister::damagedRegisterKeepsEveryShop()
{
    QFETCH(QByteArray, bytes);
    Installation inst;
    inst.makeShopFolder(1);
    inst.makeShopFolder(2);
    shoptest::writeFile(registerFile(), bytes);
    const QMap<QString, QByteArray> before = treeContents(inst.root + "/shops");

    QString error;
    // load fails and marks the register damaged without setting fatalError, and the error names
    // the register's native path.
    QVERIFY(!shopRegister().load(&error));
    QVERIFY(shopRegister().damaged());
    QVERIFY(!appState().fatalError);
    QVERIFY2(error.contains(QDir::toNativeSeparators(registerFile())), qPrintable(error));
    // While the register is damaged, createShop and save both refuse, so the file keeps its bytes
    // and no file under shops/ changes.
    QVERIFY(!createShop("Neu", QString()));
    QVERIFY(!shopRegister().save());
    QCOMPARE(fileBytes(registerFile()), bytes);
    QCOMPARE(treeContents(inst.root + "/shops"), before);
}

void TestShopRegister::damagedRegisterRebuiltOrRestored()
{
    Installation inst;
    QVERIFY(createShop("Eins", QString()));
    QVERIFY(createShop("Anderer Laden", QString()));
    // the copy beside the register is written with every change
    QList<ShopLine> saved;
    // Every change also writes the backup copy, so after two creations it holds both lines.
    QVERIFY(ShopRegister::readBackup(&saved));
    QCOMPARE(saved.size(), 2);
    // Folder 5 has tables but no name file.
    inst.makeShopFolder(5); // a shop whose folder knows no name
    const QByteArray cut = fileBytes(registerFile()).chopped(4);
    shoptest::writeFile(registerFile(), cut);

    QVERIFY(!shopRegister().load());
    // rebuildFromFolders takes the numbers from the folders and the names from each shop's name
    // file, using "Shop 5" where none exists. It writes a new register and moves the damaged file
    // into dll/ under a name beginning "metafilter.dll.defekt-".
    QVERIFY(shopRegister().rebuildFromFolders());
    QVERIFY(!shopRegister().damaged());
    QCOMPARE(inst.registerText(), QString("1;Eins\r\n2;Anderer Laden\r\n5;Shop 5\r\n"));
    // the damaged file is kept aside
    const QStringList aside = QDir(inst.root + "/dll").entryList({"metafilter.dll.defekt-*"});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(fileBytes(inst.root + "/dll/" + aside.first()), cut);

    // damaged again: the copy holds the state of the last change
    shoptest::writeFile(registerFile(), "\x01\x02");
    QVERIFY(!shopRegister().load());
    // The rebuild wrote the backup too, so restoring it brings back all three shops, Shop 5
    // included.
    QVERIFY(shopRegister().restoreBackup());
    QCOMPARE(shopRegister().liveShops(), (QStringList{"Eins", "Anderer Laden", "Shop 5"}));
    // names made unique, a folder without tables is no shop
    QVERIFY(renameShop("Shop 5", "eins"));
    QDir().mkpath(inst.shop(7));
    const QList<ShopLine> rebuilt = ShopRegister::linesFromFolders();
    QCOMPARE(rebuilt.size(), 3);
    QCOMPARE(rebuilt.at(2).name, QString("eins (5)"));
}

// Folder 2 exists without a line, so the new shop skips it and takes 3, and the files in folder 2
// stay unchanged. Each name file holds the name followed by "\n".
void TestShopRegister::newShopTakesFreeFolder()
{
    Installation inst;
    inst.makeShopFolder(1);
    inst.makeShopFolder(2); // a shop whose line was lost
    inst.writeRegister({"1;Eins"});
    QVERIFY(shopRegister().load());
    const QMap<QString, QByteArray> second = treeContents(inst.shop(2));
    QVERIFY(createShop("Neu", QString()));
    QCOMPARE(inst.registerText(), QString("1;Eins\r\n3;Neu\r\n"));
    QCOMPARE(treeContents(inst.shop(2)), second);
    QCOMPARE(fileBytes(inst.shop(3) + "/shopname.txt"), QByteArray("Neu\n"));
    // an older shop learns its name at the next load
    QCOMPARE(fileBytes(inst.shop(1) + "/shopname.txt"), QByteArray("Eins\n"));
}

// A deleted register must not make the shops beside it look absent: that is how a new shop used to
// take over folder 1.
void TestShopRegister::lostRegisterWithShopsIsDamage()
{
    // Deleting the register while shop folders exist counts as damage, not as an empty register,
    // so createShop refuses; restoreBackup then recovers both names. With the backup gone as well,
    // rebuildFromFolders recovers them from the folders. Passing false as the second argument to
    // load makes a missing file read as an empty register.
    Installation inst;
    QVERIFY(createShop("Eins", QString()));
    QVERIFY(createShop("Zwei", QString()));
    QVERIFY(QFile::remove(registerFile()));
    QString error;
    QVERIFY(!shopRegister().load(&error));
    QVERIFY(shopRegister().damaged());
    QVERIFY2(error.contains(QDir::toNativeSeparators(registerFile())), qPrintable(error));
    QVERIFY(!createShop("Neu", QString()));
    QVERIFY(shopRegister().restoreBackup());
    QCOMPARE(shopRegister().liveShops(), (QStringList{"Eins", "Zwei"}));

    // without the copy the folders still tell
    QVERIFY(QFile::remove(registerFile()));
    QVERIFY(QFile::remove(registerBackupFile()));
    QVERIFY(!shopRegister().load());
    QVERIFY(shopRegister().rebuildFromFolders());
    QCOMPARE(inst.registerText(), QString("1;Eins\r\n2;Zwei\r\n"));

    // the upgrade program only reads, and a fresh installation has nothing to lose
    QVERIFY(QFile::remove(registerFile()));
    QVERIFY(shopRegister().load(nullptr, false));
    QVERIFY(shopRegister().lines().isEmpty());
}

void TestShopRegister::unreadableRegisterIsFatal()
{
    Installation inst;
    // load fails, fills the error text and sets fatalError.
    QDir().mkpath(registerFile()); // a folder where the file should be: cannot be read
    QString error;
    QVERIFY(!shopRegister().load(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(appState().fatalError);
    // once fatal, loading does nothing
    QVERIFY(shopRegister().load());
}

// The source is looked up ignoring case ("quelle"). The whole shop is copied, its own db files
// included, but not its export and ftpexport folders, and the copy becomes current as shop 2.
void TestShopRegister::createCopiesAnotherShop()
{
    Installation inst;
    QVERIFY(createShop("Quelle", "DemoShop"));
    shoptest::writeFile(inst.shop(1) + "/export/index.html", "x");
    shoptest::writeFile(inst.shop(1) + "/ftpexport/index.html", "x");
    shoptest::writeFile(inst.shop(1) + "/db/preis.db", "eigene Preise");
    QVERIFY(createShop("Kopie", "quelle"));
    QCOMPARE(appState().currentShop, QString("Kopie"));
    QVERIFY(QFile::exists(inst.shop(2) + "/db/preis.db"));
    QCOMPARE(QFile(inst.shop(2) + "/Tree.dat").size(), qint64(QByteArray("tree demo").size()));
    QVERIFY(QFile::exists(inst.shop(2) + "/images/logo.gif"));
    QVERIFY(!QFileInfo::exists(inst.shop(2) + "/export"));
    QVERIFY(!QFileInfo::exists(inst.shop(2) + "/ftpexport"));
    QCOMPARE(inst.registerText(), QString("1;Quelle\r\n2;Kopie\r\n"));
}

// Without the empty template's db folder, createShop logs an Error that names the missing folder
// in native form, and it creates no folder and no line. An unknown source shop is refused with the
// same start of message.
void TestShopRegister::createRefusesMissingTemplate()
{
    Installation inst;
    QVERIFY(deleteFolderTree(inst.root + "/global/db/empty/db"));
    QVERIFY(!createShop("Neu", QString()));
    QCOMPARE(Messages::last().type, MsgType::Error);
    QCOMPARE(Messages::last().text, "Fataler Fehler beim Shop anlegen!\r\rVerzeichnis " +
                                        QDir::toNativeSeparators(inst.root + "/global/db/empty/db") +
                                        " nicht gefunden!");
    QVERIFY(QDir(inst.root + "/shops").isEmpty());
    QVERIFY(shopRegister().lines().isEmpty());
    QVERIFY(!createShop("Neu", "Gibtsnicht"));
    QVERIFY(Messages::last().text.startsWith("Fataler Fehler beim Shop anlegen!\r\rVerzeichnis "));
    QVERIFY(QDir(inst.root + "/shops").isEmpty());
}

// A file where dll/ belongs makes writing the register fail. createShop then sets fatalError and
// logs an Error; afterwards shops/1 does not exist, no line is kept and no shop is current.
void TestShopRegister::failedRegisterWriteLeavesNoFolder()
{
    Installation inst;
    QVERIFY(deleteFolderTree(inst.root + "/dll"));
    shoptest::writeFile(inst.root + "/dll", "a file where the folder belongs");
    QVERIFY(!createShop("Neu", QString()));
    QVERIFY(appState().fatalError);
    QCOMPARE(Messages::last().type, MsgType::Error);
    QVERIFY(!QFileInfo::exists(inst.shop(1)));
    QVERIFY(shopRegister().lines().isEmpty());
    QVERIFY(appState().currentShop.isEmpty());
}

// renameShop finds "alt" ignoring case and moves currentShop along to the new name. deleteShop
// only marks the line with kill: the shop leaves liveShops and shopName, but it keeps its number
// and folder until the next load, after which a second delete fails.
void TestShopRegister::renameAndDelete()
{
    Installation inst;
    QVERIFY(createShop("Alt", QString()));
    QVERIFY(createShop("Zweiter", QString()));
    appState().currentShop = "Alt";
    QVERIFY(renameShop("alt", "Neu"));
    QCOMPARE(appState().currentShop, QString("Neu"));
    QCOMPARE(shopRegister().numberOf("Neu"), 1);
    QCOMPARE(shopRegister().numberOf("Alt"), 0);
    QVERIFY(deleteShop("zweiter"));
    QCOMPARE(inst.registerText(), QString("1;Neu\r\n2;Zweiter;kill\r\n"));
    QCOMPARE(shopRegister().liveShops(), QStringList{"Neu"});
    QCOMPARE(shopRegister().shopName(2), QString());
    QCOMPARE(shopRegister().numberOf("Zweiter"), 2); // the number of a killed line is still taken
    QVERIFY(QFileInfo(inst.shop(2)).isDir());        // the folder goes at the next load
    QVERIFY(shopRegister().load());
    QVERIFY(!QFileInfo::exists(inst.shop(2)));
    QVERIFY(!deleteShop("Zweiter"));
}

// Each openDemoShop copies the template again, so the file added in between is gone and the shop
// folder becomes the demo folder.
void TestShopRegister::openDemoStartsFromTemplate()
{
    Installation inst;
    QVERIFY(openDemoShop());
    const QString demo = inst.root + "/shops/DemoShop";
    shoptest::writeFile(demo + "/db/neu.db", "Änderung");
    QVERIFY(openDemoShop());
    QVERIFY(!QFile::exists(demo + "/db/neu.db"));
    QVERIFY(QFile::exists(demo + "/db/produkt.db"));
    QCOMPARE(shopDir(), demo);
}

// designFolders returns false while shopvorlagen/ is missing. It then lists the subfolders holding
// design.dat in any letter case; ".git" is left out even though it has one, and "Leer" is left out
// because it has none.
void TestShopRegister::designFolderList()
{
    Installation inst;
    QStringList names;
    QVERIFY(!designFolders(&names));
    shoptest::writeFile(inst.root + "/shopvorlagen/Blau/design.dat", "x");
    shoptest::writeFile(inst.root + "/shopvorlagen/!Standard/DESIGN.DAT", "x");
    shoptest::writeFile(inst.root + "/shopvorlagen/.git/design.dat", "x");
    shoptest::writeFile(inst.root + "/shopvorlagen/Leer/preview.jpg", "x");
    QVERIFY(designFolders(&names));
    QCOMPARE(names, (QStringList{"!Standard", "Blau"}));
}

// With no installation folder, load clears the lines set in memory, even the kill line, and
// returns true. createShop and openDemoShop fail, and shopDir and exportDir are empty.
void TestShopRegister::withoutInstallationFolder()
{
    Installation inst;
    appState().installDir.clear();
    ShopLine killed;
    QVERIFY(ShopLine::parse("1;Eins;kill", &killed));
    shopRegister().setLines({killed});
    QVERIFY(shopRegister().load()); // no register file without a folder: an empty register
    QVERIFY(shopRegister().lines().isEmpty());
    QVERIFY(!createShop("Neu", QString()));
    QVERIFY(!openDemoShop());
    QVERIFY(shopDir().isEmpty());
    QVERIFY(exportDir().isEmpty());
}

QTEST_GUILESS_MAIN(TestShopRegister)
#include "tst_shopregister.moc"
