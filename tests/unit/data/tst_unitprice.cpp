/*
 * Tests the unit price helpers on a UnitContent made of the package quantity, its unit, and a
 * reference quantity and unit. checkUnitContent returns an empty string for valid input, and
 * otherwise a message that names the bad field. unitPriceCents scales the price to the reference
 * quantity in whole cents, rounding a half cent up, and returns -1 for refused input.
 * referenceText writes the reference with a decimal comma. defaultReference picks the usual
 * reference for a quantity, and unitName maps a typed unit to its stored spelling.
 */
#include "data/unitprice.h"

#include <QtTest>

using namespace ladora;

class TestUnitPrice : public QObject
{
    Q_OBJECT
private slots:
    void computed_data();
    void computed();
    void usualReference_data();
    void usualReference();
    void refused_data();
    void refused();
    void unitNames_data();
    void unitNames();
};

void TestUnitPrice::computed_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("inhalt");
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<double>("bezug");
    QTest::addColumn<QString>("bezugseinheit");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("reference");

    // 2.49 € for 150 g is 2.49 / 150 × 100 = 1.66 € per 100 g, so 166 cents. Grams against
    // kilograms converts: 3.99 / 500 × 1000 = 7.98 €.
    QTest::newRow("g per 100 g") << 2.49 << 150.0 << "g" << 100.0 << "g" << qint64(166) << "100 g";
    QTest::newRow("g per 1 kg") << 3.99 << 500.0 << "g" << 1.0 << "kg" << qint64(798) << "1 kg";
    QTest::newRow("kg per 1 kg") << 9.99 << 0.5 << "kg" << 1.0 << "kg" << qint64(1998) << "1 kg";
    QTest::newRow("ml per 100 ml") << 1.95 << 75.0 << "ml" << 100.0 << "ml" << qint64(260) << "100 ml";
    // 7.99 / 40 = 0.19975 € per litre, which rounds to 20 cents. Per 10 l it is 1.5975 €, which
    // rounds to 160.
    QTest::newRow("l per 1 l") << 7.99 << 40.0 << "l" << 1.0 << "l" << qint64(20) << "1 l";
    QTest::newRow("l per 10 l") << 7.99 << 50.0 << "l" << 10.0 << "l" << qint64(160) << "10 l";
    // Quantities below one unit divide up: 4.49 / 0.75 = 5.9867 € per litre, so 599 cents.
    QTest::newRow("fraction of a litre") << 4.49 << 0.75 << "l" << 1.0 << "l" << qint64(599) << "1 l";
    QTest::newRow("m") << 12.90 << 25.0 << "m" << 1.0 << "m" << qint64(52) << "1 m";
    QTest::newRow("m²") << 19.95 << 2.5 << "m²" << 1.0 << "m²" << qint64(798) << "1 m²";
    // 5.00 / 3 = 1.6667 €, so 167 cents.
    QTest::newRow("pieces") << 5.00 << 3.0 << "Stück" << 1.0 << "Stück" << qint64(167) << "1 Stück";
    // 0,25 € for 200 g is 0,125 € per 100 g: the half cent goes up
    QTest::newRow("half cent up") << 0.25 << 200.0 << "g" << 100.0 << "g" << qint64(13) << "100 g";
    // 0.03 / 0.4 = 0.075 € per litre is 7.5 cents, which rounds up to 8.
    QTest::newRow("half cent from 0,4 l") << 0.03 << 0.4 << "l" << 1.0 << "l" << qint64(8) << "1 l";
    // 0.25 / 201 × 100 = 0.1244 €, below the half, so 12 cents.
    QTest::newRow("just below half") << 0.25 << 201.0 << "g" << 100.0 << "g" << qint64(12) << "100 g";
    // 2.00 € for 1 m² gives 1.00 € per 0.5 m². The reference prints with a decimal comma as "0,5
    // m²".
    QTest::newRow("half reference") << 2.00 << 1.0 << "m²" << 0.5 << "m²" << qint64(100) << "0,5 m²";
}

void TestUnitPrice::computed()
{
    QFETCH(double, price);
    QFETCH(double, inhalt);
    QFETCH(QString, einheit);
    QFETCH(double, bezug);
    QFETCH(QString, bezugseinheit);
    QFETCH(qint64, cents);
    QFETCH(QString, reference);
    const UnitContent c{inhalt, einheit, bezug, bezugseinheit};
    QCOMPARE(checkUnitContent(c), QString());
    QCOMPARE(unitPriceCents(price, c), cents);
    QCOMPARE(referenceText(c), reference);
}

void TestUnitPrice::usualReference_data()
{
    QTest::addColumn<double>("inhalt");
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<QString>("reference");
    // 249 g stays per 100 g and 250 g switches to 1 kg, so 250 g is the boundary.
    QTest::newRow("small in g") << 249.0 << "g"
                                << "100 g";
    QTest::newRow("250 g") << 250.0 << "g"
                           << "1 kg";
    // 0.2 kg is 200 g, under 250 g, so a kilogram quantity also gets 100 g.
    QTest::newRow("kg") << 0.2 << "kg"
                        << "100 g";
    QTest::newRow("small in ml") << 200.0 << "ml"
                                 << "100 ml";
    QTest::newRow("l") << 40.0 << "l"
                       << "1 l";
    QTest::newRow("m²") << 3.0 << "m²"
                        << "1 m²";
    QTest::newRow("Stück") << 6.0 << "Stück"
                           << "1 Stück";
}

void TestUnitPrice::usualReference()
{
    QFETCH(double, inhalt);
    QFETCH(QString, einheit);
    QFETCH(QString, reference);
    const auto r = defaultReference(inhalt, einheit);
    QCOMPARE(referenceText({inhalt, einheit, r.first, r.second}), reference);
}

void TestUnitPrice::refused_data()
{
    QTest::addColumn<double>("inhalt");
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<double>("bezug");
    QTest::addColumn<QString>("bezugseinheit");
    QTest::addColumn<QString>("field");
    QTest::newRow("zero") << 0.0 << "g" << 100.0 << "g"
                          << "Inhalt";
    QTest::newRow("negative") << -5.0 << "l" << 1.0 << "l"
                              << "Inhalt";
    // A NaN quantity is refused like zero or a negative one.
    QTest::newRow("not a number") << qQNaN() << "l" << 1.0 << "l"
                                  << "Inhalt";
    QTest::newRow("quantity without unit") << 40.0 << "" << 1.0 << "l"
                                           << "Einheit";
    // A litre quantity cannot be priced against a kilogram reference. The message names the
    // reference field.
    QTest::newRow("kg against l") << 40.0 << "l" << 1.0 << "kg"
                                  << "Bezugsmenge";
    QTest::newRow("reference of 0") << 40.0 << "l" << 0.0 << "l"
                                    << "Bezugsmenge";
    QTest::newRow("unknown unit") << 40.0 << "Fass" << 1.0 << "l"
                                  << "Einheit";
}

void TestUnitPrice::refused()
{
    QFETCH(double, inhalt);
    QFETCH(QString, einheit);
    QFETCH(double, bezug);
    QFETCH(QString, bezugseinheit);
    QFETCH(QString, field);
    const UnitContent c{inhalt, einheit, bezug, bezugseinheit};
    const QString message = checkUnitContent(c);
    QVERIFY2(message.contains(field), qPrintable(message));
    // Each refused input also makes unitPriceCents return -1 instead of a price.
    QCOMPARE(unitPriceCents(9.99, c), qint64(-1));
}

void TestUnitPrice::unitNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Case and surrounding blanks are dropped, m2 becomes m² and stück becomes Stück. An unknown
    // unit is returned unchanged.
    QTest::newRow("upper case") << "KG"
                                << "kg";
    QTest::newRow("blanks") << " L "
                            << "l";
    QTest::newRow("without superscript") << "m2"
                                         << "m²";
    QTest::newRow("umlaut in lower case") << "stück"
                                          << "Stück";
    QTest::newRow("unknown stays") << "Fass"
                                   << "Fass";
}

void TestUnitPrice::unitNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(unitName(typed), stored);
}

QTEST_GUILESS_MAIN(TestUnitPrice)
#include "tst_unitprice.moc"
