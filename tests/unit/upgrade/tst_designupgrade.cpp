// The design file upgrade, the price-line patch of the product templates and the all-or-nothing
// file changes, on files in a temporary folder.
#include "support/fileio.h"
#include "support/win1252.h"
#include "upgrade/designupgrade.h"
#include "upgrade/filechanges.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

const QString kLink = QStringLiteral("<a href=\"http://www.example.org\" target=\"_blank\" class=\"werbung\" "
                                     "title=\"Diese Seiten wurden erstellt mit www.example.org\">www.example.org</a>");

// Gives an empty array for a missing file, so a missing file and an empty one compare equal here.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first. A failed QVERIFY returns only from this helper, and the
// calling test goes on.
void writeBytes(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The keys of the four added sections, as a fully upgraded file has them.
QByteArray cartSection()
{
    // The header line comes first, and every line ends in CRLF.
    return "[Cart]\r\nTextCart=Warenkorb\r\nWidthCart=150\r\nSpacingCart=2\r\nVisibleCart=0\r\nPosCart=header\r\n"
           "PosCartLeft=650\r\nPosCartTop=20\r\nAlignCartHead=center\r\nAlignCart=center\r\n"
           "BorderCart=solid 1px #000000\r\nFontCartHead=verdana,arial,helvetica,sans-serif\r\n"
           "FontCart=arial,helvetica,sans-serif\r\nFontColorCartHead=#000000\r\nFontColorCart=#000000\r\n"
           "FontSizeCartHead=10px\r\nFontSizeCart=10px\r\nFontWeightCartHead=bold\r\nFontWeightCart=normal\r\n"
           "FontStyleCartHead=normal\r\nFontStyleCart=normal\r\nFontUnderlineCartHead=none\r\n"
           "FontUnderlineCart=none\r\nColorCartHead=#CCCCCC\r\nColorCart=#FFFFFF\r\n";
}

// Only FontColorWerbung varies: the first row takes it from werbung.inc, and #CCCCCC appears when
// there is no such file. The link is inserted as UTF-8.
QByteArray werbungSection(const QByteArray& colour)
{
    return "[Werbung]\r\nTextWerbung=" + kLink.toUtf8() +
           "\r\nPosWerbungBottom=1\r\nPosWerbungRight=3\r\nFontWerbung=arial,helvetica,sans-serif\r\n"
           "FontColorWerbung=" +
           colour +
           "\r\nFontSizeWerbung=10px\r\nFontWeightWerbung=normal\r\nFontStyleWerbung=normal\r\n"
           "FontUnderlineWerbung=none\r\n";
}

} // namespace

class TestDesignUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void designFile_data();
    void designFile();
    void templatePatch_data();
    void templatePatch();
    void generatorLinkAddress();
    void failedChangeTakesBackTheOthers();
};

void TestDesignUpgrade::designFile_data()
{
    // Empty werbungInc means no Werbung.INC file is written before the upgrade.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("werbungInc"); // empty: no such file
    QTest::addColumn<QByteArray>("after");

    // The whole Tree section appended when a file has none (second row). In the first row, the
    // existing [Tree] keeps TreeIdent=12 but loses TreeBranch, the Subinfo and Produktlinks
    // sections disappear, and the three Text keys go right after the existing TextButtonSend.
    const QByteArray tree = "[Tree]\r\nTreeIdent=8\r\nTreeSpacing=2\r\nTreeFolderAlign=middle\r\n";
    QTest::newRow("old design: keys added into the sections, werbung.inc taken over")
        << QByteArray("[Farben]\r\nColorMain=#FFFFFF\r\n\r\n[Text]\r\nTextButtonSend=Senden\r\n\r\n"
                      "[Subinfo]\r\nSubinfoVisible=1\r\n[Produktlinks]\r\nX=1\r\n"
                      "[Tree]\r\nTreeBranch=1\r\nTreeIdent=12\r\n")
        << QByteArray("<div style=\"color:#3366FF;font-size:9px\">{TEXT_WERBUNG}</div>")
        << QByteArray("[Farben]\r\nColorMain=#FFFFFF\r\n\r\n[Text]\r\nTextButtonSend=Senden\r\n"
                      "TextButtonContinue=Weiter >>\r\nTextButtonSendBestellung=Abschicken\r\n"
                      "TextOhneMWSt=ohne MWSt\r\n\r\n[Tree]\r\nTreeIdent=12\r\n") +
               cartSection() + werbungSection("#3366FF");
    // The last line, which lacks a line end, gets CRLF before the added sections.
    QTest::newRow("no werbung.inc: grey link, tree section added")
        << QByteArray("[Text]\r\nTextOhneMWSt=netto\r\nTextButtonContinue=Weiter\r\nTextButtonSendBestellung=Los")
        << QByteArray()
        << QByteArray("[Text]\r\nTextOhneMWSt=netto\r\nTextButtonContinue=Weiter\r\nTextButtonSendBestellung=Los\r\n") +
               tree + cartSection() + werbungSection("#CCCCCC");
    // a file of the current layout holds every key without sections: the program reads it that way
    QByteArray current = "TreeIdent=16\r\nTextButtonContinue= Weiter >>\r\nTextButtonSendBestellung=Abschicken\r\n"
                         "TextOhneMWSt=ohne MWSt.\r\nTreeSpacing=1\r\nTreeFolderAlign=top\r\n";
    // split('\n') leaves each line with its '\r'. mid(1) drops the [Cart] header line and the
    // empty tail piece is skipped, so re-adding '\n' restores the CRLF keys without their header.
    for (const QByteArray& line : cartSection().split('\n').mid(1))
        if (!line.isEmpty())
            current += line + '\n';
    for (const QByteArray& line : werbungSection("#999999").split('\n').mid(1))
        if (!line.isEmpty())
            current += line + '\n';
    // Every added key already exists, only without section headers, so the expected output equals
    // the input.
    QTest::newRow("current layout without sections: unchanged") << current << QByteArray() << current;
    // The header lines here end in a lone LF or CR, one header lacks its bracket, and two raw
    // non-ASCII bytes appear. The expected output is byte-identical to the input.
    QTest::newRow("broken lines are kept as they are")
        << QByteArray("[Text\r\n=ohne Schlüssel\r\nkein Gleichheitszeichen\r\n\xe4\x81\r\n[Tree]\n[Cart]\r"
                      "[Werbung]\r\nTextButtonContinue=a\r\nTextButtonSendBestellung=b\r\nTextOhneMWSt=c\r\n")
        << QByteArray()
        << QByteArray("[Text\r\n=ohne Schlüssel\r\nkein Gleichheitszeichen\r\n\xe4\x81\r\n[Tree]\n[Cart]\r"
                      "[Werbung]\r\nTextButtonContinue=a\r\nTextButtonSendBestellung=b\r\nTextOhneMWSt=c\r\n");
    // an empty shop design file means "the template unchanged": keys in it would hide the template
    QTest::newRow("empty file stays empty") << QByteArray("\r\n") << QByteArray() << QByteArray("\r\n");
}

// Plans the upgrade, checks that planning alone changed nothing, applies the plan, and checks the
// result. Planning a second time must then find nothing to do.
void TestDesignUpgrade::designFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, werbungInc);
    QFETCH(QByteArray, after);
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("design.dat"));
    // The name's case differs from "werbung.inc" on purpose. After apply the file must be gone in
    // every row.
    const QString inc = tmp.filePath(QStringLiteral("Werbung.INC")); // found without regard to case
    writeBytes(file, before);
    if (!werbungInc.isEmpty())
        writeBytes(inc, werbungInc);

    FileChanges changes;
    QString error;
    // The address argument is what generatorLink turns into the expected kLink.
    QVERIFY2(planDesignFileUpgrade(file, QStringLiteral("www.example.org"), &changes, &error), qPrintable(error));
    QCOMPARE(readBytes(file), before); // planning writes nothing
    QVERIFY2(changes.apply(&error), qPrintable(error));
    QCOMPARE(readBytes(file), after);
    QVERIFY(!QFile::exists(inc));

    // a second upgrade finds everything in place
    FileChanges again;
    QVERIFY(planDesignFileUpgrade(file, QStringLiteral("www.example.org"), &again, &error));
    // An empty change set shows that the upgrade leaves an upgraded file alone.
    QVERIFY(again.isEmpty());
}

// file is the template name written into an empty folder. before and after are its bytes around
// planTemplatePatch and apply.
void TestDesignUpgrade::templatePatch_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The expected replacement lines for normal and free templates, as Latin-1 bytes.
    const QByteArray price = newPriceLine(false).toLatin1();
    const QByteArray freePrice = newPriceLine(true).toLatin1();
    QVERIFY(freePrice.contains("class=waehrung_free>") && freePrice.contains("class=options_free>"));

    // {Optionen} is matched despite its case. The old bold currency-and-price markup behind it is
    // replaced by the new line.
    QTest::newRow("old price line replaced")
        << "produkt.inc" << QByteArray("<p>{Optionen}<b>{WAEHRUNG} {PREIS}</b>\r\n</p>\r\n")
        << "<p>{Optionen}" + price + "\r\n</p>\r\n";
    // For a free template, the id tab1 becomes tab1_free and {PREIS} becomes the free price line.
    QTest::newRow("free template: own classes, table id")
        << "Produktdetail_Free.INC" << QByteArray("<table id=tab1 border=0>\r\n{OPTIONEN}{PREIS}\r\n</table>\r\n")
        << "<table id=tab1_free border=0>\r\n{OPTIONEN}" + freePrice + "\r\n</table>\r\n";
    // {PREIS} on its own line, not right after {OPTIONEN}, is left unchanged.
    QTest::newRow("current layout: no price line behind the placeholder")
        << "produktdetail.inc" << QByteArray("<div class=\"options\">{OPTIONEN}</div>\r\n{PREIS}\r\n")
        << QByteArray("<div class=\"options\">{OPTIONEN}</div>\r\n{PREIS}\r\n");
    // With no line end after {PREIS}, the template is unchanged.
    QTest::newRow("no line end after the placeholder")
        << "produkt_free.inc" << QByteArray("{OPTIONEN}{PREIS}") << QByteArray("{OPTIONEN}{PREIS}");
    // A template that already holds the new line stays as it is.
    QTest::newRow("already patched") << "produkt.inc"
                                     << "{OPTIONEN}" + price + "\r\n"
                                     << "{OPTIONEN}" + price + "\r\n";
    // A name outside the product templates is not patched, even though it has the same
    // placeholders.
    QTest::newRow("other templates untouched")
        << "kategorie.inc" << QByteArray("{OPTIONEN}{PREIS}\r\n") << QByteArray("{OPTIONEN}{PREIS}\r\n");
}

void TestDesignUpgrade::templatePatch()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir tmp;
    writeBytes(tmp.filePath(file), before);
    FileChanges changes;
    QString error;
    QVERIFY2(planTemplatePatch(tmp.path(), &changes, &error), qPrintable(error));
    QVERIFY2(changes.apply(&error), qPrintable(error));
    QCOMPARE(readBytes(tmp.filePath(file)), after);
    // The folder must still hold only the one template, with no backups or temporary files left by
    // apply.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{file});
    FileChanges again;
    QVERIFY(planTemplatePatch(tmp.path(), &again, &error));
    QVERIFY(again.isEmpty());
}

// & and " in the address become &amp; and &quot;, identically in href, title and link text.
void TestDesignUpgrade::generatorLinkAddress()
{
    QCOMPARE(generatorLink(QStringLiteral("www.example.org")), kLink);
    QCOMPARE(generatorLink(QStringLiteral("https://shop.example.org/a?b=1&c=\"2\"")),
             QStringLiteral("<a href=\"https://shop.example.org/a?b=1&amp;c=&quot;2&quot;\" target=\"_blank\" "
                            "class=\"werbung\" title=\"Diese Seiten wurden erstellt mit "
                            "https://shop.example.org/a?b=1&amp;c=&quot;2&quot;\">"
                            "https://shop.example.org/a?b=1&amp;c=&quot;2&quot;</a>"));
}

// Four planned changes, where the last cannot be carried out. apply must report it and take back
// the write of a, the removal of b and the creation of c.
void TestDesignUpgrade::failedChangeTakesBackTheOthers()
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath(QStringLiteral("a.dat"));
    const QString b = tmp.filePath(QStringLiteral("b.inc"));
    writeBytes(a, "alt\r\n");
    writeBytes(b, "weg\r\n");
    // A plain file named datei, so that no path below it can be created.
    writeBytes(tmp.filePath(QStringLiteral("datei")), "x");
    FileChanges changes;
    changes.write(a, "neu\r\n");
    changes.remove(b);
    changes.write(tmp.filePath(QStringLiteral("c.dat")), "neu");
    changes.write(tmp.filePath(QStringLiteral("datei/unmöglich.dat")), "y"); // below a file: fails
    QString error;
    // The error names the failing file. The checks after it show that the earlier changes were
    // undone.
    QVERIFY(!changes.apply(&error));
    QVERIFY2(error.contains(QStringLiteral("unmöglich.dat")), qPrintable(error));
    QCOMPARE(readBytes(a), QByteArray("alt\r\n"));
    QCOMPARE(readBytes(b), QByteArray("weg\r\n"));
    // A file that did not exist before is removed again, not left behind with the new content.
    QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("c.dat"))));
}

QTEST_GUILESS_MAIN(TestDesignUpgrade)
#include "tst_designupgrade.moc"
