/*
 * Checks conversion between the program's integer colour values and six-digit HTML text in both
 * directions. This covers named colours, hex text, the none and default values and system colours.
 * Each _data slot feeds rows to the slot of the same name.
 */
#include "support/colors.h"

#include <QTest>

using namespace ladora;

class TestColors : public QObject
{
    Q_OBJECT
private slots:
    void htmlColor_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("html");
        // Red sits in the lowest byte and blue in the highest, so the HTML text lists the bytes
        // from low to high: 0x0000FF gives FF0000.
        QTest::newRow("pure red is stored in the lowest byte") << int(0x0000FF) << "FF0000";
        QTest::newRow("pure blue") << int(0xFF0000) << "0000FF";
        // Each channel takes two upper-case digits, so 1, 2, 3 give 010203 and not 123.
        QTest::newRow("mixed keeps leading zeros") << rgbColor(0x01, 0x02, 0x03) << "010203";
        QTest::newRow("none") << int(clNone) << "";
        QTest::newRow("default") << int(clDefault) << "";
        // Without a palette the Windows defaults apply: window text is black, window is white.
        QTest::newRow("system window text") << int(clSystemFlag | 8) << "000000";
        QTest::newRow("system window") << int(clSystemFlag | 5) << "FFFFFF";
        QTest::newRow("unknown system colour") << int(clSystemFlag | 0x7F) << "";
    }
    void htmlColor()
    {
        QFETCH(int, color);
        QFETCH(QString, html);
        QCOMPARE(ladora::htmlColor(color), html);
    }

    void colorFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("color");
        QTest::newRow("name") << "red" << int(0x0000FF);
        QTest::newRow("name any case") << "DodgerBlue" << rgbColor(0x1E, 0x90, 0xFF);
        QTest::newRow("hex") << "1E90FF" << rgbColor(0x1E, 0x90, 0xFF);
        QTest::newRow("hex lower case") << "00ff00" << rgbColor(0, 0xFF, 0);
        // Hex text counts only with exactly six hex digits. Five digits, a non-hex letter or a
        // leading sign give clDefault, not an error.
        QTest::newRow("five digits") << "12345" << int(clDefault);
        QTest::newRow("not hex") << "12345G" << int(clDefault);
        QTest::newRow("sign is no digit") << "+12345" << int(clDefault);
        QTest::newRow("empty") << "" << int(clDefault);
        QTest::newRow("unknown name") << "notacolour" << int(clDefault);
    }
    void colorFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, color);
        QCOMPARE(ladora::colorFromText(text), color);
    }

    void roundTripThroughHtml()
    {
        // Passing each value through htmlColor and back through colorFromText must return it
        // unchanged, which ties the two byte orders together.
        for (TColor c : {rgbColor(0, 0, 0), rgbColor(0xFF, 0x80, 0x01), rgbColor(0x12, 0x34, 0x56)})
            QCOMPARE(ladora::colorFromText(ladora::htmlColor(c)), c);
    }

    void nameTableIsTheHtmlColourTable()
    {
        const QStringList names = colorNames();
        // Each of the 147 names must be known to QColor::fromString and map to the same colour as
        // Qt's.
        QCOMPARE(names.size(), 147);
        for (const QString& name : names) {
            const QColor qt = QColor::fromString(name);
            QVERIFY2(qt.isValid(), qPrintable(name));
            QCOMPARE(toQColor(ladora::colorFromText(name)), qt);
        }
    }
};

QTEST_GUILESS_MAIN(TestColors)
#include "tst_colors.moc"
