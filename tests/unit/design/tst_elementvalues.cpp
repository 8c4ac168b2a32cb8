// The values the element property dialogs read and write: page layouts, fonts, sizes and hyperlinks.
#include "design/designvars.h"
#include "design/elementvalues.h"
#include "design/popupsettings.h"

#include <QtTest>

using namespace ladora;

class TestElementValues : public QObject
{
    Q_OBJECT
private slots:
    // designVars() is one shared set that every slot writes to, so each slot starts again from the
    // defaults.
    void init() { designVars().resetToDefaults(); }
    void frameLayoutRead_data();
    void frameLayoutRead();
    void frameLayoutWrite_data();
    void frameLayoutWrite();
    void fontKeepsTextsOutsideTheLists();
    void sizeKeepsPercent();
    void hyperlinkRoundTrip();
};

void TestElementValues::frameLayoutRead_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QStringList>("visible"); // V, first, second
    QTest::addColumn<int>("choice");
    // A first value other than "1", including text that is not a number, gives Full whatever the
    // two sides hold.
    QTest::newRow("hidden") << true << QStringList{"0", "1", "1"} << int(FrameLayoutValues::Full);
    QTest::newRow("not a number") << true << QStringList{"ja", "1", "1"} << int(FrameLayoutValues::Full);
    // Both sides shown or both hidden read as Centred; exactly one side shown picks First or
    // Second.
    QTest::newRow("both sides") << true << QStringList{"1", "1", "1"} << int(FrameLayoutValues::Centred);
    QTest::newRow("neither side") << true << QStringList{"1", "0", "0"} << int(FrameLayoutValues::Centred);
    QTest::newRow("left only") << true << QStringList{"1", "1", "0"} << int(FrameLayoutValues::First);
    QTest::newRow("right only") << true << QStringList{"1", "0", "1"} << int(FrameLayoutValues::Second);
    // Vertical layouts use the same choices, with Top as first and Bottom as second.
    QTest::newRow("top only") << false << QStringList{"1", "1", "0"} << int(FrameLayoutValues::First);
    QTest::newRow("bottom only") << false << QStringList{"1", "0", "1"} << int(FrameLayoutValues::Second);
}

void TestElementValues::frameLayoutRead()
{
    QFETCH(bool, horizontal);
    QFETCH(QStringList, visible);
    QFETCH(int, choice);
    const QString base = horizontal ? "VisibleFrameCenter" : "VisibleFrameMiddle";
    designVars().set(base, visible[0]);
    designVars().set(base + (horizontal ? "Left" : "Top"), visible[1]);
    designVars().set(base + (horizontal ? "Right" : "Bottom"), visible[2]);
    // "x" for the middle size and an empty first size are not numbers, so both fall back, to 500
    // and 50 as checked below.
    designVars().set(horizontal ? "WidthFrameCenter" : "HeightFrameMiddle", "x");
    designVars().set(horizontal ? "WidthFrameCenterLeft" : "HeightFrameMiddleTop", "");
    const FrameLayoutValues f = FrameLayoutValues::read(designVars(), horizontal);
    QCOMPARE(int(f.choice), choice);
    QCOMPARE(f.middle, 500); // not a number
    QCOMPARE(f.first, 50);
}

void TestElementValues::frameLayoutWrite_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("full") << int(FrameLayoutValues::Full) << QStringList{"0", "0", "0"};
    QTest::newRow("centred") << int(FrameLayoutValues::Centred) << QStringList{"1", "1", "1"};
    QTest::newRow("left") << int(FrameLayoutValues::First) << QStringList{"1", "1", "0"};
    QTest::newRow("right") << int(FrameLayoutValues::Second) << QStringList{"1", "0", "1"};
}

void TestElementValues::frameLayoutWrite()
{
    QFETCH(int, choice);
    QFETCH(QStringList, visible);
    FrameLayoutValues f;
    f.horizontal = true;
    f.choice = FrameLayoutValues::Choice(choice);
    f.middle = 980;
    f.first = 120;
    f.second = 30;
    // write stores the visibility flags of the choice: Full hides all three, Centred shows all
    // three, and First or Second shows only its own side.
    f.write(designVars());
    QCOMPARE((QStringList{designVars().get("VisibleFrameCenter"), designVars().get("VisibleFrameCenterLeft"),
                          designVars().get("VisibleFrameCenterRight")}),
             visible);
    // The three sizes are written as given, for every choice.
    QCOMPARE(designVars().get("WidthFrameCenter"), QStringLiteral("980"));
    QCOMPARE(designVars().get("WidthFrameCenterLeft"), QStringLiteral("120"));
    QCOMPARE(designVars().get("WidthFrameCenterRight"), QStringLiteral("30"));
}

void TestElementValues::fontKeepsTextsOutsideTheLists()
{
    designVars().set("FontMenu", "Tahoma, sans-serif");
    designVars().set("FontSizeMenu", "1.2em");
    designVars().set("FontColorMenu", "");
    FontValues f = FontValues::read(designVars(), "Menu");
    // Tahoma and 1.2em are in neither dialog list, so both indexes are -1, yet write still keeps
    // the original texts.
    QCOMPARE(FontValues::familyIndex(f.family), -1);
    QCOMPARE(FontValues::sizeIndex(f.size), -1);
    // sizeIndex ignores case: 11PX matches list entry 3.
    QCOMPARE(FontValues::sizeIndex("11PX"), 3);
    f.bold = true;
    f.write(designVars(), "Menu");
    QCOMPARE(designVars().get("FontMenu"), QStringLiteral("Tahoma, sans-serif"));
    QCOMPARE(designVars().get("FontSizeMenu"), QStringLiteral("1.2em"));
    QCOMPARE(designVars().get("FontColorMenu"), QStringLiteral("#")); // no colour was ever chosen
    // Only bold was set; style and underline come out as normal and none.
    QCOMPARE(designVars().get("FontWeightMenu"), QStringLiteral("bold"));
    QCOMPARE(designVars().get("FontStyleMenu"), QStringLiteral("normal"));
    QCOMPARE(designVars().get("FontUnderlineMenu"), QStringLiteral("none"));
}

void TestElementValues::sizeKeepsPercent()
{
    designVars().set("WidthTableMain", "98%");
    // A trailing % sets widthPercent and leaves 98 in width, and write puts the % back.
    SizeValues s = SizeValues::read(designVars(), QString(), "WidthTableMain");
    QCOMPARE(s.width, 98);
    QVERIFY(s.widthPercent);
    s.write(designVars());
    QCOMPARE(designVars().get("WidthTableMain"), QStringLiteral("98%"));
    // Without the flag, the width is written as a bare number.
    s.widthPercent = false;
    s.width = 700;
    s.write(designVars());
    QCOMPARE(designVars().get("WidthTableMain"), QStringLiteral("700"));
}

void TestElementValues::hyperlinkRoundTrip()
{
    designVars().set("WidthWindow", "640");
    // The tab-separated fields are address, hint and mode, then the popup settings split by |:
    // popup flag, width, height, navigation, resizable and scrollbars.
    HyperlinkValue h = HyperlinkValue::parse("https://example.org\tZur Seite\t2\t1|300|x|1|0|1");
    QCOMPARE(h.address, QStringLiteral("https://example.org"));
    QCOMPARE(h.hint, QStringLiteral("Zur Seite"));
    QCOMPARE(h.mode, 2);
    QVERIFY(h.popup.popup);
    QCOMPARE(h.popup.width, 300);
    QCOMPARE(h.popup.height, 510); // not a number, HeightWindow default
    QVERIFY(h.popup.navigation && !h.popup.resizable && h.popup.scrollbars);
    // text() writes the fields back in the same order, with the fallback height filled in.
    QCOMPARE(h.text(), QStringLiteral("https://example.org\tZur Seite\t2\t1|300|510|1|0|1"));
    h.hint = "mit\tTab";
    // A tab in the hint would split the field, so after a round trip it comes back as a space.
    QCOMPARE(HyperlinkValue::parse(h.text()).hint, QStringLiteral("mit Tab"));
    // An empty text takes its popup width from WidthWindow, which is set to 640 above.
    QCOMPARE(HyperlinkValue::parse(QString()).popup.width, 640);
    // Mode 7 is not accepted and reads as 0.
    QCOMPARE(HyperlinkValue::parse("a\tb\t7").mode, 0);
}

// QTEST_APPLESS_MAIN creates no application object; these slots need none.
QTEST_APPLESS_MAIN(TestElementValues)
#include "tst_elementvalues.moc"
