#include "data/schema.h"
#include "data/shopdb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

class TestShopSchema : public QObject
{
    Q_OBJECT

private slots:
    void createsElevenFilesWithDeclaredColumns();
    void missingFileIsNoShop_data();
    void missingFileIsNoShop();
    void oneConnectionReachesEveryTable();
    void linkKennungDefaultsToSix();
    void transactionRollsBackAcrossFiles();
    void refusesExistingTables();
};

void TestShopSchema::createsElevenFilesWithDeclaredColumns()
{
    // Each test gets a fresh temporary folder, which is removed when the test ends.
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("db"));
    QString error;
    QVERIFY2(createShopTables(db, &error), qPrintable(error));
    // Exactly eleven names, and the loop below expects one `.db` file for each of them.
    QCOMPARE(shopTableNames().size(), 11);
    for (const QString& t : shopTableNames())
        QVERIFY2(QFile::exists(QDir(db).filePath(t + QStringLiteral(".db"))), qPrintable(t));
    QVERIFY(isShopDatabase(db));

    // Each test opens ShopDb under its own connection name.
    ShopDb sdb(QStringLiteral("schema_test"));
    QVERIFY2(sdb.open(db, &error), qPrintable(error));
    // declared kinds and lengths can be read back per column
    QSqlQuery q(sdb.database());
    QVERIFY(q.exec(QStringLiteral("PRAGMA produkt.table_info(produkt)")));
    QMap<QString, QString> types;
    while (q.next())
        types.insert(q.value(1).toString(), q.value(2).toString());
    QCOMPARE(types.value(QStringLiteral("ArtikelNr")), QStringLiteral("VARCHAR(40)"));
    QCOMPARE(types.value(QStringLiteral("Kurzbeschreibung")), QStringLiteral("TEXT"));
    QCOMPARE(types.value(QStringLiteral("Sichtbar")), QStringLiteral("BOOLEAN"));
    QCOMPARE(types.value(QStringLiteral("Datum")), QStringLiteral("DATE"));
    // Twenty-two columns in all, so an added or dropped produkt column fails here.
    QCOMPARE(types.size(), 22);
    QVERIFY(q.exec(QStringLiteral("PRAGMA preis.table_info(preis)")));
    while (q.next())
        if (q.value(1).toString() == QLatin1String("BestellNr"))
            QCOMPARE(q.value(2).toString(), QStringLiteral("VARCHAR(40)"));
    // The shop table lives in main, not in a schema named shop.
    QVERIFY(q.exec(QStringLiteral("PRAGMA main.table_info(shop)")));
    int proxy = 0;
    while (q.next())
        if (q.value(1).toString().startsWith(QLatin1String("HTTP_Proxy")) && q.value(2).toString() == "VARCHAR(20)")
            ++proxy;
    // Exactly three columns whose names start with HTTP_Proxy must be declared VARCHAR(20).
    QCOMPARE(proxy, 3);
    // eigenschaft's stored order is addressed by position
    QSqlRecord r = sdb.database().record(QStringLiteral("eigenschaft"));
    QCOMPARE(r.fieldName(2), QStringLiteral("preis_id"));
    QCOMPARE(r.fieldName(3), QStringLiteral("Bezeichnung"));
    QCOMPARE(r.fieldName(4), QStringLiteral("Optionen"));
}

void TestShopSchema::missingFileIsNoShop_data()
{
    QTest::addColumn<QString>("table");
    // One data row per table, so each file is removed once in its own run.
    for (const QString& t : shopTableNames())
        QTest::newRow(qPrintable(t)) << t;
}

void TestShopSchema::missingFileIsNoShop()
{
    QFETCH(QString, table);
    QTemporaryDir tmp;
    QVERIFY(createShopTables(tmp.path()));
    QVERIFY(QFile::remove(QDir(tmp.path()).filePath(table + QStringLiteral(".db"))));
    QVERIFY(!isShopDatabase(tmp.path()));
    ShopDb sdb(QStringLiteral("missing_test"));
    QString error;
    // Open fails with the same "keine vollständige Shop-Datenbank" text for whichever file is
    // gone.
    QVERIFY(!sdb.open(tmp.path(), &error));
    QVERIFY(error.contains(QStringLiteral("keine vollständige Shop-Datenbank")));
    // opening must not have created the missing file
    QVERIFY(!QFile::exists(QDir(tmp.path()).filePath(table + QStringLiteral(".db"))));
}

void TestShopSchema::oneConnectionReachesEveryTable()
{
    QTemporaryDir tmp;
    QVERIFY(createShopTables(tmp.path()));
    ShopDb sdb(QStringLiteral("reach_test"));
    QVERIFY(sdb.open(tmp.path()));
    QSqlQuery q(sdb.database());
    for (const QString& t : shopTableNames())
        QVERIFY2(q.exec(QStringLiteral("select count(*) from ") + t) && q.next(), qPrintable(t));
    // the statement engine matches names without regard to case
    QVERIFY(q.exec(QStringLiteral("select Umsatzsteuer_Id, umsatzsteuer_id from Produkt")));
    // The column is quoted with its umlaut and mixed case, then read back below unquoted with a
    // lower-case n.
    QVERIFY(q.exec(QStringLiteral("insert into shop (\"Nachnahmegebühr\") values (2.5)")));
    QVERIFY(q.exec(QStringLiteral("select nachnahmegebühr from shop")) && q.next());
    QCOMPARE(q.value(0).toDouble(), 2.5);
}

void TestShopSchema::linkKennungDefaultsToSix()
{
    QTemporaryDir tmp;
    QVERIFY(createShopTables(tmp.path()));
    ShopDb sdb(QStringLiteral("link_test"));
    QVERIFY(sdb.open(tmp.path()));
    QSqlQuery q(sdb.database());
    // Only Linktext is given, so kennung and Sichtbar come from the column defaults: 6 and 0.
    QVERIFY(q.exec(QStringLiteral("insert into link (Linktext) values ('x')")));
    QVERIFY(q.exec(QStringLiteral("select kennung, Sichtbar, Text from link")) && q.next());
    QCOMPARE(q.value(0).toInt(), 6);
    QCOMPARE(q.value(1).toInt(), 0);
}

void TestShopSchema::transactionRollsBackAcrossFiles()
{
    QTemporaryDir tmp;
    QVERIFY(createShopTables(tmp.path()));
    ShopDb sdb(QStringLiteral("tx_test"));
    QVERIFY(sdb.open(tmp.path()));
    QSqlQuery q(sdb.database());
    // The lambda runs both inserts and then reports failure by returning false. inTransaction must
    // then return false and undo both rows, though they went to two files.
    const bool ok = sdb.inTransaction([&](QString*) {
        q.exec(QStringLiteral("insert into produkt (ArtikelNr) values ('A')"));
        q.exec(QStringLiteral("insert into preis (produkt_id) values (1)"));
        return false;
    });
    QVERIFY(!ok);
    // The row counts of produkt and preis added together. Zero proves that neither file kept its
    // insert.
    QVERIFY(q.exec(QStringLiteral("select (select count(*) from produkt) + (select count(*) from preis)")) && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    // Returning true commits, so both rows stay and the sum is 2.
    QVERIFY(sdb.inTransaction([&](QString*) {
        return q.exec(QStringLiteral("insert into produkt (ArtikelNr) values ('A')")) &&
               q.exec(QStringLiteral("insert into preis (produkt_id) values (1)"));
    }));
    QVERIFY(q.exec(QStringLiteral("select (select count(*) from produkt) + (select count(*) from preis)")) && q.next());
    QCOMPARE(q.value(0).toInt(), 2);
}

void TestShopSchema::refusesExistingTables()
{
    QTemporaryDir tmp;
    QVERIFY(createShopTables(tmp.path()));
    QString error;
    // A second creation in the same folder fails with an "existiert bereits" message instead of
    // overwriting.
    QVERIFY(!createShopTables(tmp.path(), &error));
    QVERIFY(error.contains(QStringLiteral("existiert bereits")));
}

QTEST_GUILESS_MAIN(TestShopSchema)
#include "tst_shopschema.moc"
