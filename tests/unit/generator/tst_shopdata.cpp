/*
 * Compares ShopData's reading of one category with a reference built from plain QSqlQuery calls
 * over a fixture seeded once with awkward values. initTestCase fills produkt, preis, eigenschaft
 * and zuordnung. Each data row gives a category text, the two sort settings and the ORDER BY
 * prefix the reference must use for them. The test loads ShopData, reads the category and ends
 * reading, then builds the reference on the same connection. It checks every product, price and
 * property field in order, and checks text fields for null against empty as well.
 */
#include "genfixture.h"

#include "generator/runsource.h"

#include <QSqlQuery>
#include <QtTest>

using namespace ladora;

// The run reads products, prices and properties one category at a time, past Qt's driver. Whatever a
// column holds, the rows must come out as a plain query through the driver and its usual conversions
// gives them, in the same order.
class TestShopData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsAsAPlainQueryGivesThem_data();
    void rowsAsAPlainQueryGivesThem();

private:
    // Created once in initTestCase and shared by all data rows, which only read the seeded tables.
    std::unique_ptr<GenFixture> m_fixture;
};

namespace {

// What a plain query gives for the products of a category, with their prices and properties.
QVector<ProductRow> plainRows(const QSqlDatabase& db, qint64 category, const QString& order)
{
    QVector<ProductRow> rows;
    QSqlQuery q(db);
    // Cut products are filtered out by ausgeschnitten being 0 or NULL. z.rowid is appended after
    // the caller's order, so ties and the unsorted case fall back to the order in which zuordnung
    // rows were inserted. order must therefore be empty or end with ", ".
    q.prepare(QStringLiteral(
                  "select p.id,ArtikelNr,Produktbezeichnung,Untertitel,Hersteller,Kurzbeschreibung,Detailbeschreibung,"
                  "Besonderheiten,Anhang,Abbildung,Abbildung_Detail,Ausrichtung,Ausrichtung_Detail,RahmenKurz,"
                  "RahmenDetail,Sichtbar,Sichtbar_Detail,Umsatzsteuer_Id,Lieferzeit from zuordnung z join produkt p on "
                  "p.id=z.produkt_id where z.kategorie_id=? and (ausgeschnitten=0 or ausgeschnitten is null) "
                  "order by ") +
              order + QStringLiteral("z.rowid"));
    q.addBindValue(category);
    // A query that fails gives an empty vector, just as a category without rows does.
    if (!q.exec())
        return rows;
    while (q.next()) {
        ProductRow p;
        p.id = q.value(0).toInt();
        // Pointers into p let one loop fill the twelve text fields in select order; field i reads
        // column i+1 because column 0 is the id.
        QString* texts[] = {&p.artikelNr,        &p.bezeichnung,        &p.untertitel,     &p.hersteller,
                            &p.kurzbeschreibung, &p.detailbeschreibung, &p.besonderheiten, &p.anhang,
                            &p.abbildung,        &p.abbildungDetail,    &p.ausrichtung,    &p.ausrichtungDetail};
        for (int i = 0; i < 12; ++i)
            *texts[i] = q.value(i + 1).toString();
        // Columns 13 to 16 are the four flags, converted with sqlFlag; 17 is the tax id as int and
        // 18 the delivery time as text.
        p.rahmenKurz = sqlFlag(q.value(13));
        p.rahmenDetail = sqlFlag(q.value(14));
        p.sichtbar = sqlFlag(q.value(15));
        p.sichtbarDetail = sqlFlag(q.value(16));
        p.ustId = q.value(17).toInt();
        p.lieferzeit = q.value(18).toString();
        QSqlQuery pq(db);
        // The reference issues one price query per product and one property query per price, each
        // in rowid order. Their exec results go unchecked, so a failing query here simply yields
        // no prices or properties.
        pq.prepare(QStringLiteral("select id,bestellnr,betrag,betrag2,anzahl2,betrag3,anzahl3,variante,inhalt,einheit,"
                                  "bezugsmenge,bezugseinheit from preis where produkt_id=? order by rowid"));
        pq.addBindValue(p.id);
        pq.exec();
        while (pq.next()) {
            PriceRow r;
            r.id = pq.value(0).toInt();
            r.bestellnr = pq.value(1).toString();
            r.betrag = pq.value(2).toDouble();
            r.betrag2 = pq.value(3).toDouble();
            r.anzahl2 = pq.value(4).toInt();
            r.betrag3 = pq.value(5).toDouble();
            r.anzahl3 = pq.value(6).toInt();
            r.variante = pq.value(7).toString();
            // The content fields take inhalt, einheit, bezugsmenge and bezugseinheit from columns
            // 8 to 11 in that order.
            r.content = {pq.value(8).toDouble(), pq.value(9).toString(), pq.value(10).toDouble(),
                         pq.value(11).toString()};
            QSqlQuery eq(db);
            eq.prepare(
                QStringLiteral("select id,bezeichnung,optionen from eigenschaft where preis_id=? order by rowid"));
            eq.addBindValue(r.id);
            eq.exec();
            while (eq.next())
                r.properties.append({eq.value(0).toInt(), eq.value(1).toString(), eq.value(2).toString()});
            p.prices.append(r);
        }
        rows.append(p);
    }
    return rows;
}

// QString treats a null and an empty string as equal, so the second check is what catches a NULL
// column coming out as "" or the reverse; what names the column in the failure message.
void compareText(const QString& actual, const QString& expected, const QByteArray& what)
{
    QVERIFY2(actual == expected, what.constData());
    QVERIFY2(actual.isNull() == expected.isNull(), what.constData());
}

} // namespace

void TestShopData::initTestCase()
{
    // Held on the heap so the seeded database outlives initTestCase and serves every data row of
    // the test.
    m_fixture = std::make_unique<GenFixture>();
    GenFixture& f = *m_fixture;
    QVERIFY(f.ok());
    // A short string with umlauts, typographic quotes and an emoji, repeated 100000 times. It is
    // bound to Detailbeschreibung of product 11, and its first 70000 characters to
    // Kurzbeschreibung of product 12.
    const QString longText = QStringLiteral("Größe „Ä“ 😀 ").repeated(100000);
    // Texts with umlauts, very long texts and NULLs, numbers stored as text, text in number columns,
    // blobs, floats in flag columns, a flag as a word; product 13 is cut, 14 has no prices.
    QVERIFY(f.exec(
        QStringLiteral(
            "insert into produkt (id, ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, Anhang, "
            "Detailbeschreibung, Sichtbar, Sichtbar_Detail, RahmenKurz, RahmenDetail, Umsatzsteuer_Id, "
            "ausgeschnitten, Lieferzeit) values "
            "(11, 'Ä-1', 'Grüße „Ω“ 😀', NULL, X'48C3BC', '', 'a\r\nb', ?, 'wahr', 0.5, '1', NULL, '2', 0, "
            "'2–3 Wochen, für Übersee länger'),"
            "(12, '0012', 'Zwölf', 'u', 'h', ?, '', NULL, 1.5, 'nein', 2, 'T', 2.7, NULL, NULL),"
            "(13, 'B', 'ausgeschnitten', 'u', 'h', 'k', '', '', 1, 1, 1, 1, 1, 1, 'x'),"
            "(14, 'Ä-1', 'Apfel', 'u', 'h', 'k', '', '', 1, 1, 0, 0, 0, 0, 7)"),
        {longText, longText.left(70000)}));
    // Product ids, amounts and counts are mixed across types: '11' as text, comma decimals like
    // '12,5', 1e3, a fractional count 2.5 and 'x' in a number column. Price 23 points at missing
    // product 99 and price 24 at cut product 13, so neither may show up.
    QVERIFY(f.exec(QStringLiteral(
        "insert into preis (id, produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3, variante, inhalt, "
        "einheit, bezugsmenge, bezugseinheit) values "
        "(22, 12, NULL, 4.9, 1e3, 2.5, 'x', '10', NULL, '0,75', 'l', NULL, NULL),"
        "(21, '11', 'B-1', '12,5', '7.25', '3', NULL, 4.9, 'Größe XL „weit“', 250, 'g', '1', 'kg'),"
        "(23, 99, 'verwaist', 1, 1, 1, 1, 1, 'v', 1, 'm', 1, 'm'),"
        "(24, 13, 'ausgeschnitten', 1, 1, 1, 1, 1, 'v', 1, 'm', 1, 'm'),"
        "(25, 11, 'zweite', 2, 2, 2, 2, 2, '', 1.5, 'm²', 2, 'm²')")));
    // Property 34 refers to its price as the text '21', and property 32 has a NULL name with blob
    // options. Property 33 hangs on missing price 98 and property 35 on the cut product's price
    // 24.
    QVERIFY(f.exec(QStringLiteral("insert into eigenschaft (id, preis_id, Bezeichnung, Optionen) values "
                                  "(31, 21, 'Farbe', 'rot|1\r\nblau'), (32, 22, NULL, X'00'), (33, 98, 'x', 'y'),"
                                  "(34, '21', 'Größe', NULL), (35, 24, 'z', 'z')")));
    // Category 5 as number and as text, a product twice, a cut product, one that does not exist.
    QVERIFY(f.exec(QStringLiteral("insert into zuordnung values (5, 14), (5, 11), ('5', 12), (6, 99), (5, 13), "
                                  "(5, 99), (5, 11)")));
}

void TestShopData::rowsAsAPlainQueryGivesThem_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("sortArtikelNr");
    QTest::addColumn<QString>("sortName");
    QTest::addColumn<QString>("order");
    // Sort codes traced from the rows: 0 means unsorted, 1 ascending, 2 descending. ArtikelNr
    // sorts before the name, so "2","1" maps to ArtikelNr desc, Produktbezeichnung. Category 6
    // only reaches product 99, which the join drops, and category 7 has no assignments, so both
    // expect no rows.
    QTest::newRow("assignment order") << "5"
                                      << "0"
                                      << "0"
                                      << "";
    // The category text carries spaces here, and the reference trims it before converting to 5.
    QTest::newRow("by number") << " 5 "
                               << "1"
                               << ""
                               << "ArtikelNr, ";
    QTest::newRow("by number down, name") << "5"
                                          << "2"
                                          << "1"
                                          << "ArtikelNr desc, Produktbezeichnung, ";
    QTest::newRow("by name down") << "5"
                                  << "0"
                                  << "2"
                                  << "Produktbezeichnung desc, ";
    QTest::newRow("only missing products") << "6"
                                           << ""
                                           << ""
                                           << "";
    QTest::newRow("no such category") << "7"
                                      << ""
                                      << ""
                                      << "";
}

void TestShopData::rowsAsAPlainQueryGivesThem()
{
    QFETCH(QString, category);
    QFETCH(QString, sortArtikelNr);
    QFETCH(QString, sortName);
    QFETCH(QString, order);
    QSqlDatabase db = QSqlDatabase::database(m_fixture->connectionName());
    ShopData data;
    QString error;
    // qPrintable(error) makes a failed load or read print the error ShopData reported.
    QVERIFY2(data.load(db, &error), qPrintable(error));
    QVector<ProductRow> rows;
    QVERIFY2(data.productsOfCategory(category, sortArtikelNr, sortName, &rows, &error), qPrintable(error));
    // Reading is ended before plainRows queries the same connection.
    data.endReading();

    // The reference gets the category as a number, trimmed first, so " 5 " becomes 5.
    const QVector<ProductRow> expected = plainRows(db, category.trimmed().toLongLong(), order);
    // Sizes are compared first so the loops below never index past either vector; the same holds
    // for prices and properties further down.
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        const ProductRow& p = rows.at(i);
        const ProductRow& e = expected.at(i);
        QCOMPARE(p.id, e.id);
        compareText(p.artikelNr, e.artikelNr, "ArtikelNr");
        compareText(p.bezeichnung, e.bezeichnung, "Produktbezeichnung");
        compareText(p.untertitel, e.untertitel, "Untertitel");
        compareText(p.hersteller, e.hersteller, "Hersteller");
        compareText(p.kurzbeschreibung, e.kurzbeschreibung, "Kurzbeschreibung");
        compareText(p.detailbeschreibung, e.detailbeschreibung, "Detailbeschreibung");
        compareText(p.besonderheiten, e.besonderheiten, "Besonderheiten");
        compareText(p.anhang, e.anhang, "Anhang");
        compareText(p.abbildung, e.abbildung, "Abbildung");
        compareText(p.abbildungDetail, e.abbildungDetail, "Abbildung_Detail");
        compareText(p.ausrichtung, e.ausrichtung, "Ausrichtung");
        compareText(p.ausrichtungDetail, e.ausrichtungDetail, "Ausrichtung_Detail");
        QCOMPARE(p.rahmenKurz, e.rahmenKurz);
        QCOMPARE(p.rahmenDetail, e.rahmenDetail);
        QCOMPARE(p.sichtbar, e.sichtbar);
        QCOMPARE(p.sichtbarDetail, e.sichtbarDetail);
        QCOMPARE(p.ustId, e.ustId);
        compareText(p.lieferzeit, e.lieferzeit, "Lieferzeit");
        QCOMPARE(p.prices.size(), e.prices.size());
        for (int k = 0; k < p.prices.size(); ++k) {
            const PriceRow& r = p.prices.at(k);
            const PriceRow& x = e.prices.at(k);
            QCOMPARE(r.id, x.id);
            compareText(r.bestellnr, x.bestellnr, "BestellNr");
            QCOMPARE(r.betrag, x.betrag);
            QCOMPARE(r.betrag2, x.betrag2);
            QCOMPARE(r.anzahl2, x.anzahl2);
            QCOMPARE(r.betrag3, x.betrag3);
            QCOMPARE(r.anzahl3, x.anzahl3);
            compareText(r.variante, x.variante, "variante");
            QCOMPARE(r.content.inhalt, x.content.inhalt);
            compareText(r.content.einheit, x.content.einheit, "einheit");
            QCOMPARE(r.content.bezugsmenge, x.content.bezugsmenge);
            compareText(r.content.bezugseinheit, x.content.bezugseinheit, "bezugseinheit");
            QCOMPARE(r.properties.size(), x.properties.size());
            for (int j = 0; j < r.properties.size(); ++j) {
                // Properties are compared by position, so ShopData must keep the rowid order
                // within each price.
                QCOMPARE(r.properties.at(j).id, x.properties.at(j).id);
                compareText(r.properties.at(j).bezeichnung, x.properties.at(j).bezeichnung, "Bezeichnung");
                compareText(r.properties.at(j).optionen, x.properties.at(j).optionen, "Optionen");
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestShopData)
#include "tst_shopdata.moc"
