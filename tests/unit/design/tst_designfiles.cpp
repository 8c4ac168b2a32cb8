/*
 * Exercises the design file layer against a scratch folder tree that is rebuilt before every test.
 * The tree holds a designs folder with the template '!Standard' (design.dat and defaults.dat) and
 * a shop folder with globals.dat. Each test writes CRLF files with the helpers, calls loadDesign,
 * saveDesign, loadGlobals, saveGlobals or the name helpers, and checks both the returned flag and
 * the bytes left on disk. Loading merges template or shop design.dat, globals.dat and defaults.dat
 * into a DesignVars. Saving writes the template's lines with the current values and removes a shop
 * file that would equal the template.
 */
#include "design/designfiles.h"
#include "design/designvars.h"
#include "support/fileio.h"
#include "support/messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// Appends CRLF after every line, the last one included, so crlf({"a","b"}) gives "a\r\nb\r\n" and
// an empty list gives an empty array; expected file contents are built with it so byte comparisons
// match the saved line ends exactly.
QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

// Creates any missing parent folders first, then overwrites the file; a failing QVERIFY here only
// returns from this helper, so the failure is recorded but the calling test goes on.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The return value of readFileBytes is not checked, so callers compare only the bytes it left in
// the buffer.
QByteArray bytesOf(const QString& path)
{
    QByteArray b;
    readFileBytes(path, &b);
    return b;
}

// Covers a colour, a comment line, a text, a number, a key that no variable matches and a size
// with a unit; saves must keep the comment line and this order.
const QByteArray kTemplate = crlf({"ColorMainBack=#FFFFFF", "# a comment line", "TextCart=Korb", "MarginLeft=10",
                                   "UnknownKey=whatever", "FontSizeShopTitel=28px"});

} // namespace

// Every slot runs after init rebuilds the shared folder tree, so a test may change or delete files
// freely.
class TestDesignFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void designListSkipsDotFoldersAndFoldersWithoutDesign();
    void protectedNames_data();
    void protectedNames();
    void designNameResolution_data();
    void designNameResolution();
    void missingDesignWithoutStandardFails();
    void loadTakesShopFileOverTemplate();
    void loadReadsDamagedFilesPredictably();
    void loadStopsWithoutDefaults();
    void saveDeletesShopFileEqualToTemplate();
    void saveWritesTemplateKeysWithCurrentValues();
    void multiLineValueRoundTrips_data();
    void multiLineValueRoundTrips();
    void saveAsTemplateUsesCurrentTemplateKeys();
    void saveKeepsShopFileWhenTemplateEmpty();
    void globalsKeepTheirOwnKeys();
    void saveGlobalsFailsWithoutFile();
    void charactersOutsideCodePage();

private:
    // One temporary directory serves the whole test object; init empties and recreates its folder
    // instead of making a new one.
    QTemporaryDir m_tmp;
    // Designs folder and shop folder under m_tmp, passed to every load and save.
    DesignPlaces m_places;
    // Folder of the fallback template '!Standard'.
    QString m_standard;
};

void TestDesignFiles::init()
{
    QVERIFY(m_tmp.isValid());
    // Removing and recreating the folder drops files left by the previous test, so each test
    // starts from the same three files.
    QDir(m_tmp.path()).removeRecursively();
    QDir().mkpath(m_tmp.path());
    m_places.designsDir = m_tmp.filePath("shopvorlagen");
    m_places.shopDir = m_tmp.filePath("shops/1");
    m_standard = m_places.designsDir + "/!Standard";
    put(m_standard + "/design.dat", kTemplate);
    put(m_standard + "/defaults.dat", crlf({"Eingangsseite=willkommen.html", "Startseite=index.html"}));
    put(m_places.shopDir + "/globals.dat", crlf({"ShopTitel=Alter Titel", "Logo=logo.gif"}));
    // Clears messages from earlier tests so Messages::count and Messages::last see only this
    // test's output.
    Messages::resetLog();
}

void TestDesignFiles::designListSkipsDotFoldersAndFoldersWithoutDesign()
{
    // A dot folder is skipped even when it holds a design.dat.
    put(m_places.designsDir + "/.svn/design.dat", kTemplate);
    // A folder with only defaults.dat is not a design.
    put(m_places.designsDir + "/Ohne/defaults.dat", "Startseite=index.html\r\n");
    put(m_places.designsDir + "/blau/Design.dat", kTemplate); // written on a file system that ignores case
    put(m_places.designsDir + "/Apfel/design.dat", kTemplate);
    // 'blau' is listed although its file is spelled Design.dat, so the file name is matched
    // regardless of case.
    QCOMPARE(designList(m_places.designsDir), (QStringList{"!Standard", "Apfel", "blau"}));
    // A designs folder that does not exist gives an empty list.
    QVERIFY(designList(m_tmp.filePath("nirgends")).isEmpty());
}

void TestDesignFiles::protectedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isProtected");
    QTest::newRow("standard") << "!Standard" << true;
    // Protection ignores case.
    QTest::newRow("other case") << "EXTENDED Gray Green" << true;
    QTest::newRow("teal") << "extended teal" << true;
    QTest::newRow("own") << "Mein Design" << false;
    // A name that only starts with a protected name is not protected, so the whole name must
    // match.
    QTest::newRow("near") << "extended teal2" << false;
}

void TestDesignFiles::protectedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, isProtected);
    QCOMPARE(isProtectedDesign(name), isProtected);
}

void TestDesignFiles::designNameResolution_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("exact") << "Blau"
                           << "Blau";
    // A stored name matches a folder regardless of case and resolves to the folder's own spelling.
    QTest::newRow("other case") << "bLAU"
                                << "Blau";
    // Unknown or empty names fall back to '!Standard' instead of failing.
    QTest::newRow("unknown falls back") << "Rot"
                                        << "!Standard";
    QTest::newRow("empty falls back") << ""
                                      << "!Standard";
    // Names that would leave the designs folder, by relative steps, nested steps or an absolute
    // path, also fall back, although 'draussen' exists beside the designs folder.
    QTest::newRow("climbing") << "../draussen"
                              << "!Standard";
    QTest::newRow("parent") << ".."
                            << "!Standard";
    QTest::newRow("nested") << "Blau/../../draussen"
                            << "!Standard";
    QTest::newRow("absolute") << "/tmp"
                              << "!Standard";
}

void TestDesignFiles::designNameResolution()
{
    QFETCH(QString, stored);
    QFETCH(QString, resolved);
    put(m_places.designsDir + "/Blau/design.dat", kTemplate);
    put(m_tmp.filePath("draussen/design.dat"), kTemplate); // a design beside, not below, the designs folder
    QString design;
    QString error;
    // Succeeds in every row because '!Standard' exists to fall back to.
    QVERIFY(resolveDesignName(m_places.designsDir, stored, &design, &error));
    QCOMPARE(design, resolved);
    // designFolder gives a path only when the stored name itself names a design, here the rows
    // resolving to 'Blau'; fallback rows get an empty string.
    QCOMPARE(designFolder(m_places.designsDir, stored).isEmpty(), resolved != "Blau");
}

void TestDesignFiles::missingDesignWithoutStandardFails()
{
    // Without '!Standard' there is nothing to fall back to.
    QDir(m_standard).removeRecursively();
    DesignVars vars;
    vars.set(u"TextCart", "vorher");
    QString error;
    // The message names the stored name, and vars keeps its earlier value because nothing was
    // loaded.
    QVERIFY(!loadDesign(vars, "../draussen", m_places, &error));
    QCOMPARE(error, QStringLiteral("Design '../draussen' nicht gefunden!"));
    QCOMPARE(vars.get(u"TextCart"), QStringLiteral("vorher"));

    put(m_places.designsDir + "/Gruen/design.dat", kTemplate);
    QVERIFY(!loadDesign(vars, "Rot", m_places, &error));
    // With 'Rot' unknown, the failure names '!Standard', the fallback that was tried.
    QCOMPARE(error, QStringLiteral("Design '!Standard' nicht gefunden!"));
}

void TestDesignFiles::loadTakesShopFileOverTemplate()
{
    DesignVars vars;
    QString error;
    // Lower-case '!standard' still finds the template folder.
    QVERIFY(loadDesign(vars, "!standard", m_places, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(vars.get(u"ColorMainBack"), QStringLiteral("#FFFFFF"));
    QCOMPARE(vars.get(u"TextCart"), QStringLiteral("Korb"));
    // ShopTitel comes from globals.dat, not from the template.
    QCOMPARE(vars.get(u"ShopTitel"), QStringLiteral("Alter Titel"));
    // entryPage and startPage come from the Eingangsseite and Startseite lines of defaults.dat.
    QCOMPARE(vars.entryPage, QStringLiteral("willkommen.html"));
    QCOMPARE(vars.startPage, QStringLiteral("index.html"));
    // Keys the file lacks load empty, whatever their built-in default.
    QVERIFY(vars.get(u"ColorBezeichnung").isEmpty());
    QVERIFY(vars.get(u"Banner").isEmpty());

    // A shop design.dat replaces the template completely: keys that only the template has, such as
    // ColorMainBack, load empty.
    put(m_places.shopDir + "/design.dat", crlf({"TextCart=Mein Korb"}));
    QVERIFY(loadDesign(vars, "!Standard", m_places, &error));
    QCOMPARE(vars.get(u"TextCart"), QStringLiteral("Mein Korb"));
    QVERIFY(vars.get(u"ColorMainBack").isEmpty());

    // A shop file holding only a line break counts as no shop file, so the template is used again.
    put(m_places.shopDir + "/design.dat", "\r\n");
    QVERIFY(loadDesign(vars, "!Standard", m_places, &error));
    QCOMPARE(vars.get(u"TextCart"), QStringLiteral("Korb"));
}

void TestDesignFiles::loadReadsDamagedFilesPredictably()
{
    // Lines without '=' or with an empty name are skipped; keys match regardless of case and the
    // first occurrence wins; only the first '=' splits, so 'a=b' stays whole; spaces around a
    // value are kept; {crlf} turns back into CR LF.
    put(m_places.shopDir + "/design.dat",
        crlf({"kaputte Zeile ohne Gleichheitszeichen", "=ohne Namen", "textcart=erster", "TextCart=zweiter",
              "TextWkOk=a=b", "MarginLeft", "ColorMainBack= #123456 ", "TextRecalc=eins{crlf}zwei"}));
    DesignVars vars;
    QVERIFY(loadDesign(vars, "!Standard", m_places));
    QCOMPARE(vars.get(u"TextCart"), QStringLiteral("erster"));
    QCOMPARE(vars.get(u"TextWkOk"), QStringLiteral("a=b"));
    // The bare MarginLeft line is skipped and the shop file replaces the template, so the key ends
    // empty.
    QVERIFY(vars.get(u"MarginLeft").isEmpty());
    QCOMPARE(vars.get(u"ColorMainBack"), QStringLiteral(" #123456 "));
    QCOMPARE(*vars.find(u"TextRecalc"), QStringLiteral("eins\r\nzwei"));
}

void TestDesignFiles::loadStopsWithoutDefaults()
{
    DesignVars vars;
    // An empty defaults.dat makes loading fail without setting an error text.
    put(m_standard + "/defaults.dat", "");
    QString error;
    QVERIFY(!loadDesign(vars, "!Standard", m_places, &error));
    QVERIFY(error.isEmpty());
    // Loading stopped before any design file was applied, so the built-in default remains, while
    // globals.dat had already been read.
    QCOMPARE(vars.get(u"TextCart"), QStringLiteral("Warenkorb"));    // the built-in default stays
    QCOMPARE(vars.get(u"ShopTitel"), QStringLiteral("Alter Titel")); // globals come first

    put(m_standard + "/defaults.dat", "Startseite=start.html\r\n");
    // A template holding only blank space fails the same way, even with defaults present.
    put(m_standard + "/design.dat", " \r\n");
    QVERIFY(!loadDesign(vars, "!Standard", m_places, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(vars.get(u"TextCart"), QStringLiteral("Warenkorb"));
}

void TestDesignFiles::saveDeletesShopFileEqualToTemplate()
{
    const QByteArray plain = crlf({"ColorMainBack=#FFFFFF", "# a comment line", "TextCart=Korb"});
    put(m_standard + "/design.dat", plain);
    // The shop file differs only by trailing blank space, which the comparison trims.
    put(m_places.shopDir + "/design.dat", plain + "\r\n  "); // equal after trimming
    put(m_places.shopDir + "/design.old", "alt");
    DesignVars vars;
    QVERIFY(loadDesign(vars, "!Standard", m_places));
    // Saving unchanged values removes the shop's design.dat and design.old, leaving the shop on
    // the template.
    QVERIFY(saveDesign(vars, "!Standard", m_places));
    QVERIFY(!QFile::exists(m_places.shopDir + "/design.dat"));
    QVERIFY(!QFile::exists(m_places.shopDir + "/design.old"));

    vars.set(u"TextCart", "Kiste");
    // A changed value writes the full template text with the new value, comment line included.
    QVERIFY(saveDesign(vars, "!Standard", m_places));
    QCOMPARE(bytesOf(m_places.shopDir + "/design.dat"),
             crlf({"ColorMainBack=#FFFFFF", "# a comment line", "TextCart=Kiste"}));

    // A template with LF line ends and the values unchanged: the shop again uses the template.
    put(m_standard + "/design.dat", "ColorMainBack=#FFFFFF\n# a comment line\nTextCart=Korb\n");
    vars.set(u"TextCart", "Korb");
    QVERIFY(saveDesign(vars, "!Standard", m_places));
    QVERIFY(!QFile::exists(m_places.shopDir + "/design.dat"));
    // None of these saves reported a message.
    QCOMPARE(Messages::count(), 0);
}

void TestDesignFiles::saveWritesTemplateKeysWithCurrentValues()
{
    DesignVars vars;
    QVERIFY(loadDesign(vars, "!Standard", m_places));
    // set matches the key regardless of case; the written line keeps the template's spelling.
    vars.set(u"colormainback", "#000000");
    vars.set(u"ShopTitel", "Neuer Titel");
    QVERIFY(saveDesign(vars, "!Standard", m_places));
    QCOMPARE(bytesOf(m_places.shopDir + "/design.dat"),
             crlf({"ColorMainBack=#000000", "# a comment line", "TextCart=Korb", "MarginLeft=10",
                   "UnknownKey=", "FontSizeShopTitel=28px"}));
    // saveDesign also writes globals.dat, with the new ShopTitel and Logo as it was.
    QCOMPARE(bytesOf(m_places.shopDir + "/globals.dat"), crlf({"ShopTitel=Neuer Titel", "Logo=logo.gif"}));
}

void TestDesignFiles::multiLineValueRoundTrips_data()
{
    QTest::addColumn<QString>("value");
    // CR LF, LF alone and CR alone all save as {crlf} and load back as CR LF.
    QTest::newRow("crlf") << "Zeile 1\r\nZeile 2\r\n";
    QTest::newRow("lf") << "Zeile 1\nZeile 2\n";
    QTest::newRow("cr") << "Zeile 1\rZeile 2\r";
}

void TestDesignFiles::multiLineValueRoundTrips()
{
    QFETCH(QString, value);
    DesignVars vars;
    QVERIFY(loadDesign(vars, "!Standard", m_places));
    vars.set(u"TextCart", value);
    vars.set(u"ShopTitel", value);
    QVERIFY(saveDesign(vars, "!Standard", m_places));
    // The leading \r\n makes sure TextCart starts a line in design.dat; in globals.dat ShopTitel
    // is the first line.
    QVERIFY(bytesOf(m_places.shopDir + "/design.dat").contains("\r\nTextCart=Zeile 1{crlf}Zeile 2{crlf}\r\n"));
    QVERIFY(bytesOf(m_places.shopDir + "/globals.dat").startsWith("ShopTitel=Zeile 1{crlf}Zeile 2{crlf}\r\n"));
    DesignVars again;
    QVERIFY(loadDesign(again, "!Standard", m_places));
    QCOMPARE(again.get(u"TextCart"), QStringLiteral("Zeile 1\r\nZeile 2\r\n"));
    QCOMPARE(again.get(u"ShopTitel"), QStringLiteral("Zeile 1\r\nZeile 2\r\n"));
}

void TestDesignFiles::saveAsTemplateUsesCurrentTemplateKeys()
{
    const QString target = m_places.designsDir + "/Neu/design.dat";
    // The target's own keys are ignored; the written lines come from the current '!Standard'
    // template.
    put(target, crlf({"ColorTree=#123456", "TextCart=anders"}));
    put(m_places.shopDir + "/design.dat", crlf({"TextCart=Korb"})); // left alone by saving elsewhere
    DesignVars vars;
    QVERIFY(loadDesign(vars, "!Standard", m_places));
    vars.set(u"ColorTree", "#654321");
    vars.set(u"TextCart", "Kiste");
    // The fourth argument names the file to write in place of the shop's design.dat.
    QVERIFY(saveDesign(vars, "!Standard", m_places, target));
    // Values other than TextCart are empty because the shop design.dat, holding only TextCart, was
    // loaded in place of the template.
    QCOMPARE(bytesOf(target), crlf({"ColorMainBack=", "# a comment line", "TextCart=Kiste",
                                    "MarginLeft=", "UnknownKey=", "FontSizeShopTitel="}));
    QCOMPARE(bytesOf(m_places.shopDir + "/design.dat"), crlf({"TextCart=Korb"}));
}

void TestDesignFiles::saveKeepsShopFileWhenTemplateEmpty()
{
    put(m_places.shopDir + "/design.dat", crlf({"TextCart=Korb"}));
    DesignVars vars;
    QVERIFY(loadDesign(vars, "!Standard", m_places));
    // The template is emptied after loading, so saving has no keys to write.
    put(m_standard + "/design.dat", "");
    // The save fails with an error message and the existing shop file stays as it was.
    QVERIFY(!saveDesign(vars, "!Standard", m_places));
    QCOMPARE(Messages::last().type, MsgType::Error);
    QCOMPARE(Messages::last().text, QStringLiteral("Die Designvorlage '!Standard' enth\u00e4lt keine Eintr\u00e4ge."));
    QCOMPARE(bytesOf(m_places.shopDir + "/design.dat"), crlf({"TextCart=Korb"}));
}

void TestDesignFiles::globalsKeepTheirOwnKeys()
{
    // Loading matches keys regardless of case and keeps the first occurrence; the line without '='
    // is kept on saving.
    put(m_places.shopDir + "/globals.dat", crlf({"logo=bild.gif", "Kommentar", "Banner=b.gif", "LOGO=zweites"}));
    DesignVars vars;
    vars.set(u"ShopTitel", "vorher");
    QVERIFY(loadGlobals(vars, m_places.shopDir));
    QCOMPARE(vars.get(u"Logo"), QStringLiteral("bild.gif"));
    // Globals missing from the file are cleared, so ShopTitel set before loading is now empty.
    QVERIFY(vars.get(u"ShopTitel").isEmpty());
    vars.set(u"Banner", "neu.gif");
    vars.set(u"ShopTitel", "nicht in der Datei");
    // Saving rewrites only the file's own lines: both spellings of Logo get its value, and
    // ShopTitel, absent from the file, is not added.
    QVERIFY(saveGlobals(vars, m_places.shopDir));
    QCOMPARE(bytesOf(m_places.shopDir + "/globals.dat"),
             crlf({"logo=bild.gif", "Kommentar", "Banner=neu.gif", "LOGO=bild.gif"}));
    QFile::remove(m_places.shopDir + "/globals.dat");
    // Without globals.dat loading fails and leaves the variables unchanged.
    QVERIFY(!loadGlobals(vars, m_places.shopDir));
    QCOMPARE(vars.get(u"Banner"), QStringLiteral("neu.gif"));
}

void TestDesignFiles::saveGlobalsFailsWithoutFile()
{
    QFile::remove(m_places.shopDir + "/globals.dat");
    DesignVars vars;
    QVERIFY(loadDesign(vars, "!Standard", m_places));
    vars.set(u"TextCart", "geändert");
    // Without globals.dat saveDesign returns false and reports an error naming that file, while
    // design.dat still gets written.
    QVERIFY(!saveDesign(vars, "!Standard", m_places));
    QCOMPARE(Messages::last().type, MsgType::Error);
    QVERIFY(Messages::last().text.contains("globals.dat"));
    QVERIFY(QFile::exists(m_places.shopDir + "/design.dat")); // the design itself was saved
    QVERIFY(!QFile::exists(m_places.shopDir + "/globals.dat"));
}

void TestDesignFiles::charactersOutsideCodePage()
{
    // 0x81 is undefined in Windows-1252 and must survive; a snowman cannot be stored and becomes '?'.
    put(m_places.shopDir + "/design.dat", QByteArray("TextCart=K\x81rb \x80\r\n"));
    DesignVars vars;
    QVERIFY(loadDesign(vars, "!Standard", m_places));
    // Every byte becomes one character on loading, including the byte the code page leaves
    // undefined.
    QCOMPARE(vars.get(u"TextCart"), QStringLiteral("K\u0081rb \u20AC"));
    QVERIFY(saveDesign(vars, "!Standard", m_places));
    // Saving writes the same bytes back.
    QVERIFY(bytesOf(m_places.shopDir + "/design.dat").contains("\r\nTextCart=K\x81rb \x80\r\n"));
    vars.set(u"TextCart", QStringLiteral("Schnee \u2603"));
    QVERIFY(saveDesign(vars, "!Standard", m_places));
    // A character the code page cannot hold is saved as '?'.
    QVERIFY(bytesOf(m_places.shopDir + "/design.dat").contains("\r\nTextCart=Schnee ?\r\n"));
}

QTEST_GUILESS_MAIN(TestDesignFiles)
#include "tst_designfiles.moc"
