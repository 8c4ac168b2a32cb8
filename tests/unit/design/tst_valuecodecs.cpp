/*
 * Checks the conversions between the texts kept in design variables and typed values: colours,
 * borders, the background-repeat and scrollbar entries inside a style string, sizes and positions,
 * and fonts built from variables. Most tests parse a text, compare the fields, write it back and,
 * for style strings, parse the written text again so that a round trip keeps the chosen values.
 * Bad input is expected to fall back to fixed results rather than fail: an invalid colour, a solid
 * 1px border, or 0 pixels. The last two tests pin the default variables' font values and the fixed
 * choice lists.
 */
#include "design/designvars.h"
#include "design/fonts.h"
#include "design/valuecodecs.h"

#include <QtTest>

using namespace ladora;

class TestValueCodecs : public QObject
{
    Q_OBJECT
private slots:
    void colors_data();
    void colors();
    void borders_data();
    void borders();
    void backgroundRepeat_data();
    void backgroundRepeat();
    void scrollbarColors();
    void sizes_data();
    void sizes();
    void displayFontFromVariables();
    void fontLists();
};

void TestValueCodecs::colors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("written form") << "#3D3D3D"
                                  << "#3D3D3D";
    QTest::newRow("lower case") << "#f1f7fd"
                                << "#F1F7FD";
    // Blanks, '-', ';' and '#' are ignored, and six hex digits are needed.
    QTest::newRow("noise dropped") << " # ff-00-00; "
                                   << "#FF0000";
    // The digits are read as red, green and blue in that order, which the extra check in colors
    // confirms for #FF0000.
    QTest::newRow("red first") << "FF0000"
                               << "#FF0000";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("lone hash") << "#"
                               << "";
    // Three digits are rejected, not expanded to six.
    QTest::newRow("too short") << "#FFF"
                               << "";
    QTest::newRow("no hex at all") << "rot"
                                   << "";
}

void TestValueCodecs::colors()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    const QColor c = designColor(text);
    // An invalid colour writes back as empty text, so an empty expectation also stands for a
    // rejected colour.
    QCOMPARE(c.isValid(), !normalised.isEmpty());
    QCOMPARE(designColorText(c), normalised);
    if (normalised == "#FF0000")
        QCOMPARE(c, QColor(255, 0, 0));
}

void TestValueCodecs::borders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("written");
    QTest::newRow("default") << "solid 1px #3D3D3D" << int(BorderStyle::Solid) << 1 << "#3D3D3D"
                             << "solid 1px #3D3D3D";
    QTest::newRow("dashed with ;") << "dashed 4px #3d3d3d;" << int(BorderStyle::Dashed) << 4 << "#3D3D3D"
                                   << "dashed 4px #3D3D3D";
    QTest::newRow("dotted blanks") << "  DOTTED   12px  #000000 " << int(BorderStyle::Dotted) << 12 << "#000000"
                                   << "dotted 12px #000000";
    // An unknown style word falls back to solid but keeps the width and colour.
    QTest::newRow("unknown style") << "groove 3px #FFFFFF" << int(BorderStyle::Solid) << 3 << "#FFFFFF"
                                   << "solid 3px #FFFFFF";
    // A width without digits becomes 1.
    QTest::newRow("width without digits") << "solid px #FFFFFF" << int(BorderStyle::Solid) << 1 << "#FFFFFF"
                                          << "solid 1px #FFFFFF";
    // With no colour, the written form stops after the width.
    QTest::newRow("empty") << "" << int(BorderStyle::Solid) << 1 << ""
                           << "solid 1px";
    // Zero is kept as a width and is not replaced by the default 1.
    QTest::newRow("zero width") << "solid 0px #3D3D3D" << int(BorderStyle::Solid) << 0 << "#3D3D3D"
                                << "solid 0px #3D3D3D";
}

void TestValueCodecs::borders()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(QString, color);
    QFETCH(QString, written);
    const BorderValue b = parseBorder(text);
    QCOMPARE(int(b.style), style);
    QCOMPARE(b.width, width);
    QCOMPARE(designColorText(b.color), color);
    QCOMPARE(borderText(b), written);
}

void TestValueCodecs::backgroundRepeat_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("x");
    QTest::addColumn<bool>("y");
    QTest::addColumn<bool>("newX");
    QTest::addColumn<bool>("newY");
    QTest::addColumn<QString>("written");
    // Without a background-repeat entry, both directions read as repeating; writing that back adds
    // nothing.
    QTest::newRow("nothing set, keep both") << "" << true << true << true << true << "";
    // Turning both directions off adds a no-repeat entry.
    QTest::newRow("nothing set, none") << "" << true << true << false << false << "background-repeat:no-repeat;";
    // The whole written style is lower-cased, other entries included: Red becomes red and #FF0000
    // becomes #ff0000.
    QTest::newRow("no-repeat, x only") << "background-repeat:no-repeat;color:Red;" << false << false << true << false
                                       << "background-repeat:repeat-x;color:red;";
    QTest::newRow("repeat-x then scrollbar")
        << "background-repeat:repeat-x;scrollbar-base-color:#FF0000;" << true << false << false << true
        << "background-repeat:repeat-y;scrollbar-base-color:#ff0000;";
    // Upper case is read as well; turning both directions on removes the entry, which leaves the
    // text empty here.
    QTest::newRow("upper case, y") << "BACKGROUND-REPEAT:REPEAT-Y;" << false << true << true << true << "";
    // The new entry goes first, and the rest of the style keeps its order.
    QTest::newRow("keeps no-repeat") << "Margin:0;" << true << true << false << false
                                     << "background-repeat:no-repeat;margin:0;";
}

void TestValueCodecs::backgroundRepeat()
{
    QFETCH(QString, style);
    QFETCH(bool, x);
    QFETCH(bool, y);
    QFETCH(bool, newX);
    QFETCH(bool, newY);
    QFETCH(QString, written);
    const BackgroundRepeat r = readBackgroundRepeat(style);
    QCOMPARE(r.x, x);
    QCOMPARE(r.y, y);
    const QString out = writeBackgroundRepeat(style, {newX, newY});
    QCOMPARE(out, written);
    // Reading the written text must give back the values just written.
    const BackgroundRepeat back = readBackgroundRepeat(out);
    QCOMPARE(back.x, newX);
    QCOMPARE(back.y, newY);
}

void TestValueCodecs::scrollbarColors()
{
    const QString style = QStringLiteral("background-repeat:repeat-x;SCROLLBAR-BASE-COLOR:#ff0000;margin:0;"
                                         "scrollbar-arrow-color:#00FF00;");
    // None of the four checked colours equals the colour passed as the second argument. Base and
    // arrow come from the style, while background and border come out as the fixed values checked
    // below.
    ScrollbarColors c = readScrollbarColors(style, QColor(1, 2, 3));
    QCOMPARE(designColorText(c.foreground), QStringLiteral("#FF0000"));
    QCOMPARE(designColorText(c.background), QStringLiteral("#E3E0DB"));
    QCOMPARE(designColorText(c.border), QStringLiteral("#808080"));
    QCOMPARE(designColorText(c.arrow), QStringLiteral("#00FF00"));
    // With an empty style and no second argument, the foreground is #F0F0F0.
    QCOMPARE(designColorText(readScrollbarColors(u"").foreground), QStringLiteral("#F0F0F0"));

    c.background = QColor(0, 0, 255);
    // An invalid border colour leaves the border out of the written text.
    c.border = QColor();
    const QString out = writeScrollbarColors(style, c);
    // The old scrollbar entries are removed wherever they stood, the other entries keep their
    // order, and the new ones are appended: the foreground as base and face, the background as
    // darkshadow and track.
    QCOMPARE(out, QStringLiteral("background-repeat:repeat-x;margin:0;"
                                 "scrollbar-base-color:#FF0000;scrollbar-face-color:#FF0000;"
                                 "scrollbar-darkshadow-color:#0000FF;scrollbar-track-color:#0000FF;"
                                 "scrollbar-arrow-color:#00FF00;"));
    // Rewriting the scrollbar entries must leave the background-repeat entry intact.
    const BackgroundRepeat r = readBackgroundRepeat(out);
    QVERIFY(r.x && !r.y);
    QCOMPARE(designColorText(readScrollbarColors(out).background), QStringLiteral("#0000FF"));
}

void TestValueCodecs::sizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("pixels") << "310" << int(SizeValue::Pixels) << 310 << "310";
    QTest::newRow("px") << "450px" << int(SizeValue::Pixels) << 450 << "450";
    QTest::newRow("percent") << "98%" << int(SizeValue::Percent) << 98 << "98%";
    // "*" means the remaining space, with value 0.
    QTest::newRow("rest") << " * " << int(SizeValue::Remaining) << 0 << "*";
    // Text with no number gives 0 pixels, which writes back as "0".
    QTest::newRow("garbage") << "breit" << int(SizeValue::Pixels) << 0 << "0";
}

void TestValueCodecs::sizes()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QString, written);
    const SizeValue s = parseSize(text);
    QCOMPARE(int(s.kind), kind);
    QCOMPARE(s.value, value);
    QCOMPARE(sizeText(s), written);
    // positionValue trims blanks and keeps a minus sign.
    QCOMPARE(positionValue(u" 42 "), 42);
    QCOMPARE(positionValue(u"-5"), -5);
}

void TestValueCodecs::displayFontFromVariables()
{
    DesignVars vars;
    // Fresh DesignVars already hold values; for ShopTitel they give arial, 28 px, bold, with
    // colour #FFFFE2.
    DisplayFont f = displayFont(vars, u"ShopTitel");
    QCOMPARE(f.font.family(), QStringLiteral("arial"));
    QCOMPARE(f.font.pixelSize(), 28);
    QVERIFY(f.font.bold());
    QVERIFY(!f.font.italic());
    QVERIFY(!f.font.underline());
    QCOMPARE(designColorText(f.color), QStringLiteral("#FFFFE2"));

    // "groß" is no px value, yet the font ends up at 11 px. The underline text is matched ignoring
    // case and outer blanks, and italic comes out set even though this test never sets it.
    vars.set(u"FontSizeMore", "groß");
    vars.set(u"FontUnderlineMore", " UnderLine ");
    vars.set(u"FontWeightMore", "normal");
    f = displayFont(vars, u"More");
    QCOMPARE(f.font.pixelSize(), 11);
    QVERIFY(f.font.underline());
    QVERIFY(f.font.italic());
    QVERIFY(!f.font.bold());
}

void TestValueCodecs::fontLists()
{
    // Both lists start with "<Vorlage>"; then come 8 families and 20 px sizes, with the fifth size
    // entry 11px and the last 40px.
    QCOMPARE(fontFamilyList().size(), 9);
    QCOMPARE(fontSizeList().size(), 21);
    QCOMPARE(fontFamilyList().first(), QStringLiteral("<Vorlage>"));
    QCOMPARE(fontSizeList().first(), QStringLiteral("<Vorlage>"));
    QCOMPARE(fontSizeList().at(4), QStringLiteral("11px"));
    QCOMPARE(fontSizeList().last(), QStringLiteral("40px"));
    QCOMPARE(fontFamilyList().last(), QStringLiteral("ms sans serif,arial,helvetica"));
    QCOMPARE(fontWeightList(), (QStringList{"normal", "bold"}));
    QCOMPARE(fontDecorationList(), (QStringList{"none", "underline"}));
    QCOMPARE(fontStyleList(), (QStringList{"normal", "italic"}));
}

QTEST_GUILESS_MAIN(TestValueCodecs)
#include "tst_valuecodecs.moc"
