/*
 * Checks the design-variable vocabulary that DesignVars builds from designVarTable() and
 * globalVarNames(): how many names there are, that no two differ only in case, where chosen names
 * sit and which defaults they carry. Further slots pin the order of the Font… blocks,
 * case-insensitive get, set and find, the {crlf} coding of line breaks, and the shipped standard
 * template. Each slot builds its own DesignVars, so nothing carries over between slots. The
 * template slot reads its files below the directory named in the LADORA_SOURCE_DIR environment
 * variable.
 */
#include "design/designfiles.h"
#include "design/designvars.h"
#include "support/fileio.h"

#include <QDir>
#include <QSet>
#include <QtTest>

using namespace ladora;

class TestDesignVars : public QObject
{
    Q_OBJECT
private slots:
    void countsAndUniqueNames();
    void orderAndDefaults_data();
    void orderAndDefaults();
    void fontBlocksRunElementByElement();
    void lookupIgnoresCase();
    void crlfCoding_data();
    void crlfCoding();
    void standardTemplateHoldsEveryKey();
};

void TestDesignVars::countsAndUniqueNames()
{
    // The table holds 1456 entries and the globals 159 more, so a DesignVars covers 1615 names and
    // index 1614 is the last global.
    QCOMPARE(designVarTable().size(), std::size_t(1456));
    QCOMPARE(globalVarNames().size(), std::size_t(159));
    DesignVars vars;
    QCOMPARE(vars.size(), 1456 + 159);
    // Names are folded to lower case before counting, so the set only matches vars.size() if no
    // two names differ just by case; lookups ignore case and would otherwise reach the wrong cell.
    QSet<QString> seen;
    for (int i = 0; i < vars.size(); ++i)
        seen.insert(vars.nameAt(i).toLower());
    QCOMPARE(seen.size(), vars.size());
    // Globals are addressed from globalsBegin(), so these offsets hold however many table entries
    // come first.
    QCOMPARE(vars.nameAt(DesignVars::globalsBegin()), QStringLiteral("ShopTitel"));
    QCOMPARE(vars.nameAt(DesignVars::globalsBegin() + 9), QStringLiteral("HeaderImage1"));
    QCOMPARE(vars.nameAt(DesignVars::globalsBegin() + 35), QStringLiteral("FrameTopImage1"));
    QCOMPARE(vars.nameAt(DesignVars::globalsBegin() + 99), QStringLiteral("HyperlinkLogo"));
    QCOMPARE(vars.nameAt(vars.size() - 1), QStringLiteral("HyperlinkFrameRightImage8"));
}

void TestDesignVars::orderAndDefaults_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // The name serves as both row tag and expected name; an index of -1 skips the position checks
    // and tests only the default that get returns.
    const auto row = [](int i, const char* n, const QString& v) {
        QTest::newRow(n) << i << QString::fromLatin1(n) << v;
    };
    row(0, "FontColorOverTree", QString());
    row(5, "MarginLeft", "10");
    row(15, "gNull", QString());
    row(42, "HGFrameLeft", QString());
    row(87, "AlignAbbildungBasketOk", "left");
    row(139, "HeightFrameMiddleTop", "50");
    row(155, "PosSearch", "footer");
    row(163, "PosSearchLeft", "10");
    row(227, "PosFrameTopImage1Left", "5");
    row(355, "PosShoptitelLeft", "120");
    row(361, "PosMenuItemTop", "2");
    row(362, "PosMenuItemLeft", "4");
    row(378, "BorderWindow", "solid 1px #3D3D3D");
    row(407, "ColorMainBack", "#F1F7FD");
    row(478, "ColorPreis_Free", "#CCCCCC");
    row(479, "FontInput", "verdana,arial,helvetica,sans-serif");
    row(1139, "TextButtonPrint", "Drucken");
    row(1226, "TextOhneMWSt", "ohne MWSt.");
    row(1227, "FontFrameTopText1", "verdana,arial,helvetica,sans-serif");
    row(1419, "FontCartHead", "verdana,arial,helvetica,sans-serif");
    row(1431, "ColorCartHead", "#CCCCCC");
    row(1438, "BorderCart", "solid 1px #000000");
    row(1444, "FontWerbung", "arial,helvetica,sans-serif");
    row(1451, "PosWerbungRight", "3");
    row(1452, "TextButtonContinue", " Weiter >>");
    row(1453, "TextButtonSendBestellung", "Abschicken");
    row(1455, "StyleGrundpreis", "font-size:12px; color:#5B6470");
    // defaults elsewhere in the table
    row(-1, "PosFrameRightText8Top", "215");
    row(-1, "PosFooterImage12Left", "730");
    row(-1, "FontSizeShopTitel", "28px");
    row(-1, "FontColorFooterText2", "#767676");
    row(-1, "FontWeightCartHead", "bold");
    row(-1, "FontStyleBezeichnungService_Free", "italic");
    row(-1, "FontStyleBezeichnung_Free", "normal");
    row(-1, "WidthFrameMain", "*");
    row(-1, "TextButtonZurueck", QStringLiteral("<< Zur\u00fcck "));
    row(-1, "TextMussFelder",
        QStringLiteral("<b>Hinweis:</b> Alle Felder, welche mit (*) gekennzeichnet sind, m\u00fcssen korrekt "
                       "ausgef\u00fcllt werden."));
}

void TestDesignVars::orderAndDefaults()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, value);
    DesignVars vars;
    // Indexes below 1456 address the table, so both the name at that index and the table's own
    // UTF-8 default must match.
    if (index >= 0) {
        QCOMPARE(vars.nameAt(index), name);
        QCOMPARE(QString::fromUtf8(designVarTable()[std::size_t(index)].defaultValue), value);
    }
    // Every row, with a position or without one, also checks the default that a fresh DesignVars
    // returns on a lookup by name.
    QCOMPARE(vars.get(name), value);
}

void TestDesignVars::fontBlocksRunElementByElement()
{
    // Per block of elements: all Font…, then all FontColor…, … FontUnderline…, element order kept.
    DesignVars vars;
    // With 110 elements starting at 479, FontColor for element e sits at 589 + e and FontUnderline
    // at 479 + 5 * 110 + e = 1029 + e, so the block ends at 1138 and TextButtonPrint follows at
    // 1139; the second block of 32 runs from 1227 to 1418.
    const QStringList props{"Font", "FontColor", "FontSize", "FontWeight", "FontStyle", "FontUnderline"};
    for (const auto& [start, count] : {std::pair{479, 110}, std::pair{1227, 32}}) {
        for (int e = 0; e < count; ++e) {
            // mid(4) drops the leading "Font" to leave the element name, so FontMenu gives Menu.
            const QString element = vars.nameAt(start + e).mid(4);
            for (int p = 0; p < props.size(); ++p)
                QCOMPARE(vars.nameAt(start + p * count + e), props[p] + element);
        }
    }
    // Pins the last element of each block, so a block that grew or shrank fails here.
    QCOMPARE(vars.nameAt(479 + 109).mid(4), QStringLiteral("EMail_Free"));
    QCOMPARE(vars.nameAt(1227 + 31).mid(4), QStringLiteral("FrameRightText8"));
}

void TestDesignVars::lookupIgnoresCase()
{
    DesignVars vars;
    QCOMPARE(vars.get(u"colormainback"), QStringLiteral("#F1F7FD"));
    QCOMPARE(vars.indexOf(u"COLORMAINBACK"), 407);
    // set reports whether the name exists; an unknown name returns false, and get then gives an
    // empty string.
    QVERIFY(vars.set(u"shoptitel", QStringLiteral("Mein Shop")));
    QCOMPARE(vars.get(u"ShopTitel"), QStringLiteral("Mein Shop"));
    QVERIFY(!vars.set(u"NoSuchVariable", QStringLiteral("x")));
    QVERIFY(vars.get(u"NoSuchVariable").isEmpty());
    QCOMPARE(vars.find(u"NoSuchVariable"), nullptr);
    // Eingangsseite is not a variable; the entry page and the start page are held in the entryPage
    // and startPage fields.
    QVERIFY(vars.find(u"Eingangsseite") == nullptr);
    QVERIFY(vars.entryPage.isEmpty());
    QCOMPARE(vars.startPage, QStringLiteral("index.html")); // until a defaults file is read
    // find hands out a pointer to the stored value, and the comparison after the next set shows
    // that the pointer sees the new value.
    const QString* cell = vars.find(u"SHOPTITEL");
    QVERIFY(cell);
    vars.set(u"ShopTitel", QStringLiteral("Anders"));
    QCOMPARE(*cell, QStringLiteral("Anders")); // cells stay where they are
    vars.startPage = QStringLiteral("start.html");
    // resetToDefaults restores the variables and also startPage, which was changed just before.
    vars.resetToDefaults();
    QVERIFY(vars.get(u"ShopTitel").isEmpty());
    QCOMPARE(vars.startPage, QStringLiteral("index.html"));
}

void TestDesignVars::crlfCoding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("coded");
    QTest::addColumn<QString>("decoded");
    // Every line-break form (CRLF, lone CR or lone LF) codes as {crlf} and decodes as CRLF.
    QTest::newRow("crlf") << "a\r\nb"
                          << "a{crlf}b"
                          << "a\r\nb";
    QTest::newRow("lone cr") << "a\rb"
                             << "a{crlf}b"
                             << "a\r\nb";
    QTest::newRow("lone lf") << "a\nb"
                             << "a{crlf}b"
                             << "a\r\nb";
    // An LF followed by a CR is not one break but two lone ones, hence two {crlf} tokens and two
    // CRLF pairs.
    QTest::newRow("lf cr") << "a\n\rb"
                           << "a{crlf}{crlf}b"
                           << "a\r\n\r\nb";
    QTest::newRow("none") << "abc"
                          << "abc"
                          << "abc";
}

void TestDesignVars::crlfCoding()
{
    QFETCH(QString, value);
    QFETCH(QString, coded);
    QFETCH(QString, decoded);
    QCOMPARE(encodeCrlf(value), coded);
    QCOMPARE(decodeCrlf(coded), decoded);
    DesignVars vars;
    // A value stored in coded form reads back through get with real CRLF breaks.
    vars.set(u"TextCart", coded);
    QCOMPARE(vars.get(u"TextCart"), decoded);
}

void TestDesignVars::standardTemplateHoldsEveryKey()
{
    const QString path = QDir(qEnvironmentVariable("LADORA_SOURCE_DIR"))
                             .filePath(QStringLiteral("install/shopvorlagen/!Standard/design.dat"));
    QByteArray bytes;
    QVERIFY2(readFileBytes(path, &bytes), qPrintable(path));
    QVERIFY(bytes.endsWith("\r\n"));
    // 1456 CRLF pairs and exactly 1456 LF bytes mean that every line ends in CRLF and that no bare
    // LF occurs anywhere.
    QCOMPARE(bytes.count("\r\n"), 1456);
    QCOMPARE(bytes.count('\n'), 1456);
    const QStringList lines = splitLines(readTextFile(path));
    // One line per table entry; the final CRLF adds no extra empty line.
    QCOMPARE(lines.size(), 1456);
    // The shipped design tunes the values; every key is there once, in vocabulary order.
    for (int i = 0; i < 1456; ++i) {
        const auto& def = designVarTable()[std::size_t(i)];
        // The key is the text before the first '='; the value is left unchecked because the
        // template tunes it.
        QCOMPARE(lines[i].section(u'=', 0, 0), QString::fromLatin1(def.name));
    }
    const QString defaults = QDir(qEnvironmentVariable("LADORA_SOURCE_DIR"))
                                 .filePath(QStringLiteral("install/shopvorlagen/!Standard/defaults.dat"));
    QVERIFY(readFileBytes(defaults, &bytes));
    // The defaults file must match byte for byte: an empty Eingangsseite, then
    // Startseite=index.html, each line ending in CRLF.
    QCOMPARE(bytes, QByteArray("Eingangsseite=\r\nStartseite=index.html\r\n"));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestDesignVars)
#include "tst_designvars.moc"
