#include "genfixture.h"

#include "generator/runsource.h"

#include <QSqlQuery>
#include <QtTest>

using namespace ladora;

// The run reads products, prices, properties and assignments past Qt's driver; whatever a column
// holds, it must come out as the driver and the usual conversions would give it.
class TestShopData : public QObject
{
    Q_OBJECT

private slots:
    void valuesAsTheDriverGivesThem();
};

void TestShopData::valuesAsTheDriverGivesThem()
{
    GenFixture f;
    QVERIFY(f.ok());
    // Texts with umlauts and NULLs, numbers stored as text, text in number columns, blobs, floats in
    // flag columns, a flag as a word.
    QVERIFY(f.exec(QStringLiteral(
        "insert into produkt (id, ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, Anhang, "
        "Sichtbar, Sichtbar_Detail, RahmenKurz, RahmenDetail, Umsatzsteuer_Id) values "
        "(11, 'Ä-1', 'Grüße „Ω“ 😀', NULL, X'48C3BC', '', 'a\r\nb', 'wahr', 0.5, '1', NULL, '2'),"
        "(12, '0012', 'Zwölf', 'u', 'h', 'k', '', 1.5, 'nein', 2, 'T', 2.7)")));
    QVERIFY(f.exec(QStringLiteral(
        "insert into preis (id, produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3) values "
        "(21, 11, 'B-1', '12,5', '7.25', '3', NULL, 4.9),"
        "(22, 12, NULL, 4.9, 1e3, 2.5, 'x', '10'),"
        "(23, 99, 'verwaist', 1, 1, 1, 1, 1)")));
    QVERIFY(f.exec(QStringLiteral("insert into eigenschaft (id, preis_id, Bezeichnung, Optionen) values "
                                  "(31, 21, 'Farbe', 'rot|1\r\nblau'), (32, 22, NULL, X'00'), (33, 98, 'x', 'y')")));
    QVERIFY(f.exec(QStringLiteral("insert into zuordnung values (5, 11), ('5', 12), (6, 99)")));

    QSqlDatabase db = QSqlDatabase::database(f.connectionName());
    ShopData data;
    QString error;
    QVERIFY2(data.load(db, &error), qPrintable(error));

    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral(
        "select id,ArtikelNr,Produktbezeichnung,Untertitel,Hersteller,Kurzbeschreibung,Detailbeschreibung,"
        "Besonderheiten,Anhang,Abbildung,Abbildung_Detail,Ausrichtung,Ausrichtung_Detail,RahmenKurz,RahmenDetail,"
        "Sichtbar,Sichtbar_Detail,Umsatzsteuer_Id from produkt where id in (11, 12) order by id")));
    int n = 0;
    while (q.next()) {
        const ProductRow* p = nullptr;
        for (const ProductRow& row : data.products())
            if (row.id == q.value(0).toInt())
                p = &row;
        QVERIFY(p);
        const QString texts[] = {p->artikelNr,        p->bezeichnung,        p->untertitel,     p->hersteller,
                                 p->kurzbeschreibung, p->detailbeschreibung, p->besonderheiten, p->anhang,
                                 p->abbildung,        p->abbildungDetail,    p->ausrichtung,    p->ausrichtungDetail};
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(texts[i], q.value(i + 1).toString());
            QCOMPARE(texts[i].isNull(), q.value(i + 1).toString().isNull());
        }
        QCOMPARE(p->rahmenKurz, sqlFlag(q.value(13)));
        QCOMPARE(p->rahmenDetail, sqlFlag(q.value(14)));
        QCOMPARE(p->sichtbar, sqlFlag(q.value(15)));
        QCOMPARE(p->sichtbarDetail, sqlFlag(q.value(16)));
        QCOMPARE(p->ustId, q.value(17).toInt());
        ++n;
    }
    QCOMPARE(n, 2);
    QCOMPARE(data.products().size(), 2);

    QVERIFY(q.exec(QStringLiteral("select id,produkt_id,bestellnr,betrag,betrag2,anzahl2,betrag3,anzahl3 from preis "
                                  "where id in (21, 22) order by id")));
    n = 0;
    while (q.next()) {
        const PriceRow* r = nullptr;
        for (const ProductRow& p : data.products())
            for (const PriceRow& row : p.prices)
                if (row.id == q.value(0).toInt())
                    r = &row;
        QVERIFY(r);
        QCOMPARE(r->bestellnr, q.value(2).toString());
        QCOMPARE(r->betrag, q.value(3).toDouble());
        QCOMPARE(r->betrag2, q.value(4).toDouble());
        QCOMPARE(r->anzahl2, q.value(5).toInt());
        QCOMPARE(r->betrag3, q.value(6).toDouble());
        QCOMPARE(r->anzahl3, q.value(7).toInt());
        ++n;
    }
    QCOMPARE(n, 2);

    QVERIFY(q.exec(QStringLiteral("select id,preis_id,bezeichnung,optionen from eigenschaft where id in (31, 32)")));
    n = 0;
    while (q.next()) {
        const PropertyRow* e = nullptr;
        for (const ProductRow& p : data.products())
            for (const PriceRow& row : p.prices)
                for (const PropertyRow& prop : row.properties)
                    if (prop.id == q.value(0).toInt())
                        e = &prop;
        QVERIFY(e);
        QCOMPARE(e->bezeichnung, q.value(2).toString());
        QCOMPARE(e->optionen, q.value(3).toString());
        ++n;
    }
    QCOMPARE(n, 2);

    // Assignments by category number, whether stored as number or text; unknown products left out.
    QCOMPARE(data.productsOfCategory(QStringLiteral("5"), QString(), QString()).size(), 2);
    QVERIFY(data.productsOfCategory(QStringLiteral("6"), QString(), QString()).isEmpty());
}

QTEST_GUILESS_MAIN(TestShopData)
#include "tst_shopdata.moc"
