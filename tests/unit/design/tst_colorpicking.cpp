// The colour picker's state without its window: selection, hex field, value label, "&Ok" and the
// popup placement under a colour button.
#include "design/colorpicking.h"

#include <QtTest>

using namespace ladora;

class TestColorPicking : public QObject
{
    Q_OBJECT
private slots:
    void startShowsValue_data();
    void startShowsValue();
    void hexTyping_data();
    void hexTyping();
    void defaultBringsBackTheNamedColour();
    void hexKeys_data();
    void hexKeys();
    void resetAfterUse();
    void popupPlacement_data();
    void popupPlacement();
};

void TestColorPicking::startShowsValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("allowNone");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("ok");
    // The value label shows the colour number in hex with red in the lowest byte. rgb(255, 0, 0)
    // gives $000000FF and rgb(0x12, 0x34, 0x56) gives $00563412.
    QTest::newRow("red") << int(rgbColor(255, 0, 0)) << false << "#FF0000"
                         << "$000000FF" << true;
    QTest::newRow("blue grey") << int(rgbColor(0x12, 0x34, 0x56)) << true << "#123456"
                               << "$00563412" << true;
    // clNone leaves the hex field empty. OK is enabled only when allowNone is true.
    QTest::newRow("none, none allowed") << int(clNone) << true << ""
                                        << "$1FFFFFFF" << true;
    QTest::newRow("none, colour required") << int(clNone) << false << ""
                                           << "$1FFFFFFF" << false;
    // clDefault, with allowNone false, also disables OK.
    QTest::newRow("default, colour required") << int(clDefault) << false << ""
                                              << "$20000000" << false;
}

void TestColorPicking::startShowsValue()
{
    QFETCH(int, value);
    QFETCH(bool, allowNone);
    QFETCH(QString, hex);
    QFETCH(QString, label);
    QFETCH(bool, ok);
    ColorPickerModel m;
    m.start(TColor(value), allowNone);
    QCOMPARE(m.current(), TColor(value));
    QCOMPARE(m.selection(), TColor(value));
    QCOMPARE(m.hexText(), hex);
    QCOMPARE(m.valueLabel(), label);
    QCOMPARE(m.okEnabled(), ok);
}

void TestColorPicking::hexTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selection");
    QTest::newRow("full") << "#00FF00" << int(rgbColor(0, 255, 0));
    QTest::newRow("lower case and no hash") << "abcdef" << int(rgbColor(0xAB, 0xCD, 0xEF));
    // Fewer than six digits are padded with zeros on the left, so FF is 0000FF, which is blue.
    QTest::newRow("short is padded on the left") << "FF" << int(rgbColor(0, 0, 0xFF));
    // Non-hex characters are dropped first: #1x2y3 leaves 123, which pads to 000123.
    QTest::newRow("other characters dropped") << "#1x2y3" << int(rgbColor(0, 0x01, 0x23));
    // With no hex digit left, the selection falls back to clDefault and OK follows isColor on
    // that.
    QTest::newRow("nothing left") << "#" << int(clDefault);
    QTest::newRow("empty") << "" << int(clDefault);
}

void TestColorPicking::hexTyping()
{
    QFETCH(QString, typed);
    QFETCH(int, selection);
    ColorPickerModel m;
    m.start(rgbColor(1, 2, 3), false);
    m.hexEdited(typed);
    QCOMPARE(m.selection(), TColor(selection));
    QCOMPARE(m.hexText(), typed); // typing is never rewritten under the cursor
    QCOMPARE(m.okEnabled(), ColorPickerModel::isColor(TColor(selection)));
}

void TestColorPicking::defaultBringsBackTheNamedColour()
{
    ColorPickerModel m;
    m.start(clNone, true);
    m.hexEdited(QStringLiteral("#808080"));
    // Selecting clNone clears the field, so the next typing starts from an empty field.
    m.select(clNone); // "Keine Farbe" empties the field
    QCOMPARE(m.hexText(), QString());
    m.hexEdited(QStringLiteral("#404040"));
    // clDefault selects the colour the hex field names (#404040), not a default value.
    m.select(clDefault); // default takes the colour the field still names
    QCOMPARE(m.selection(), rgbColor(0x40, 0x40, 0x40));
    m.select(rgbColor(0x40, 0x40, 0x40));
    QCOMPARE(m.hexText(), QStringLiteral("#404040"));
    m.select(rgbColor(0, 0, 0x80)); // a colour from the box is written into the field
    QCOMPARE(m.hexText(), QStringLiteral("#000080"));
}

void TestColorPicking::hexKeys_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << QChar(u'7') << true;
    QTest::newRow("lower hex letter") << QChar(u'c') << true;
    QTest::newRow("upper hex letter") << QChar(u'F') << true;
    QTest::newRow("other letter") << QChar(u'g') << false;
    QTest::newRow("hash") << QChar(u'#') << false;
    QTest::newRow("blank") << QChar(u' ') << false;
    // Character 8 (backspace) and carriage return are accepted so the field can still be edited
    // and confirmed. Other non-hex characters, including #, are refused.
    QTest::newRow("backspace") << QChar(8) << true;
    QTest::newRow("enter") << QChar(u'\r') << true;
}

void TestColorPicking::hexKeys()
{
    QFETCH(QChar, key);
    QFETCH(bool, accepted);
    QCOMPARE(ColorPickerModel::hexKeyAccepted(key), accepted);
}

void TestColorPicking::resetAfterUse()
{
    ColorPickerModel m;
    m.start(rgbColor(9, 9, 9), true);
    // reset returns to clDefault, an empty field and allowNone false, whatever start set.
    m.reset();
    QCOMPARE(m.selection(), clDefault);
    QCOMPARE(m.hexText(), QString());
    QCOMPARE(m.valueLabel(), QStringLiteral("$20000000"));
    QVERIFY(!m.allowNone());
}

void TestColorPicking::popupPlacement_data()
{
    QTest::addColumn<QRect>("control");
    QTest::addColumn<QPoint>("topLeft");
    const QRect screen(0, 0, 1280, 1024);
    Q_UNUSED(screen);
    // The 412×314 popup goes below the button: top = 100 + 24 = 124, left aligned with the button.
    QTest::newRow("below the button") << QRect(100, 100, 80, 24) << QPoint(100, 124);
    // Below would end at 724 + 314 = 1038, past 1024, so the popup goes above: 700 − 314 = 386.
    QTest::newRow("above near the bottom") << QRect(100, 700, 80, 24) << QPoint(100, 700 - 314);
    // Left-aligned at 1200 it would end at 1612, past 1280. So its right edge is aligned with the
    // button's right edge, 1260: left = 1260 − 412 = 848.
    QTest::newRow("right edges aligned") << QRect(1200, 100, 60, 24) << QPoint(1260 - 412, 124);
    // The control spans 200 to 900. Below would end at 1214 and above would start at −114, so the
    // popup's top stays at the control's top, 200.
    QTest::newRow("top off the screen") << QRect(100, 200, 80, 700) << QPoint(100, 200);
}

void TestColorPicking::popupPlacement()
{
    QFETCH(QRect, control);
    QFETCH(QPoint, topLeft);
    const QRect r = colorPickerPopupRect(control, QRect(0, 0, 1280, 1024), QSize(412, 314));
    QCOMPARE(r.topLeft(), topLeft);
    QCOMPARE(r.size(), QSize(412, 314));
}

QTEST_APPLESS_MAIN(TestColorPicking)
#include "tst_colorpicking.moc"
