// Text and background colours of a design measured as the accessibility guidelines do, and the
// designer's list of the texts a chosen colour leaves hard to read.
#include "design/contrast.h"
#include "design/designfiles.h"
#include "design/designvars.h"

#include <QtTest>

using namespace ladora;

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void init() { designVars().resetToDefaults(); }
    void ratio_data();
    void ratio();
    void lowPairsOfAVariable();
    void standardDesignReadable();
};

void TestContrast::ratio_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("black on white") << "#000000"
                                    << "#FFFFFF" << 21.0;
    QTest::newRow("either way round") << "#FFFFFF"
                                      << "#000000" << 21.0;
    QTest::newRow("same colour") << "#808080"
                                 << "#808080" << 1.0;
    QTest::newRow("grey just below 4.5") << "#777777"
                                         << "#FFFFFF" << 4.48;
    QTest::newRow("grey just above 4.5") << "#767676"
                                         << "#FFFFFF" << 4.54;
}

void TestContrast::ratio()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, expected);
    QCOMPARE(std::round(contrastRatio(QColor(a), QColor(b)) * 100) / 100, expected);
}

// White text on light grey: the product texts stand on the product box, the box on the page; a
// text without a colour of its own, or one that is readable, is not listed.
void TestContrast::lowPairsOfAVariable()
{
    DesignVars& v = designVars();
    v.set(QStringLiteral("ColorMain"), QStringLiteral("#EEEEEE"));
    v.set(QStringLiteral("ColorProdukt"), QString());
    v.set(QStringLiteral("FontColorKurzbeschreibung"), QStringLiteral("#FFFFFF"));
    v.set(QStringLiteral("FontColorUntertitel"), QStringLiteral("#111111"));
    v.set(QStringLiteral("FontColorHersteller"), QString());

    QList<ContrastPair> low = lowContrast(QStringLiteral("FontColorKurzbeschreibung"));
    QCOMPARE(low.size(), 1);
    QCOMPARE(low[0].element, QStringLiteral("Produkt Kurzbeschreibung"));
    QCOMPARE(low[0].background, QColor(QStringLiteral("#EEEEEE")));
    QVERIFY(low[0].ratio < 1.2);
    const QString text = contrastWarning(low);
    QVERIFY2(text.contains(QStringLiteral("Produkt Kurzbeschreibung: #FFFFFF auf #EEEEEE, Kontrast 1,16:1")),
             qPrintable(text));

    // the page colour concerns every text on it that has no box colour of its own
    low = lowContrast(QStringLiteral("ColorMain"));
    QStringList names;
    for (const ContrastPair& p : low)
        names << p.element;
    QVERIFY(names.contains(QStringLiteral("Produkt Kurzbeschreibung")));
    QVERIFY(!names.contains(QStringLiteral("Produkt Untertitel")));
    QVERIFY(!names.contains(QStringLiteral("Hersteller")));

    // a box colour of its own takes over from the page
    v.set(QStringLiteral("ColorProdukt"), QStringLiteral("#202020"));
    QVERIFY(lowContrast(QStringLiteral("FontColorKurzbeschreibung")).isEmpty());
    QVERIFY(contrastWarning({}).isEmpty());
}

// The standard design as it ships: no text of the page designer below the minimum.
void TestContrast::standardDesignReadable()
{
    QString error;
    QVERIFY2(
        loadDesign(designVars(), QStringLiteral("!Standard"),
                   DesignPlaces{qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/install/shopvorlagen"),
                                QString()},
                   &error),
        qPrintable(error));
    QStringList low;
    for (int i = 0; i < designVars().size(); ++i)
        for (const ContrastPair& p : lowContrast(designVars().nameAt(i)))
            low << designVars().nameAt(i) + QStringLiteral(": ") + contrastWarning({p});
    QVERIFY2(low.isEmpty(), qPrintable(low.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
