// The database upgrade of one shop folder on real SQLite files of the old structure.
#include "oldshop.h"

#include "data/schema.h"
#include "data/shopdb.h"
#include "upgrade/dbupgrade.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;
using namespace upgradetest;

namespace {

// Fixed date handed to every upgrade through options(), so the date the upgrade writes into
// produkt.Datum can be compared as "2024-03-05".
const QDate kToday(2024, 3, 5);

struct Column
{
    QString name;
    QString type;
    QString defaultSql;
};

// Reads the columns of one table from that table's own file, in declaration order, which is why
// the tests can index them by position (0 is id, 1 is ArtikelNr in produkt). If the file cannot be
// opened, the list is empty.
QList<Column> tableColumns(const QString& dbDir, const QString& table)
{
    QList<Column> cols;
    // A fresh connection name per call keeps repeated calls from reusing or clashing with a live
    // connection.
    const QString name = QStringLiteral("cols_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(shopTableFile(dbDir, table));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            while (q.next())
                cols.append({q.value(1).toString(), q.value(2).toString(), q.value(4).toString()});
        }
        // Closing inside the block lets the QSqlDatabase handle be destroyed before
        // removeDatabase. A handle still alive at that point makes Qt report the connection as
        // still in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return cols;
}

QStringList columnNames(const QList<Column>& cols)
{
    QStringList names;
    for (const Column& c : cols)
        names << c.name;
    return names;
}

// Rows of a query on the whole shop (tables by their plain names).
QList<QVariantList> rows(const QString& dbDir, const QString& sql)
{
    QList<QVariantList> result;
    ShopDb db(QStringLiteral("rows_") + QUuid::createUuid().toString(QUuid::Id128));
    if (!db.open(dbDir))
        return result;
    {
        QSqlQuery q(db.database());
        if (q.exec(sql))
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                result << row;
            }
    }
    db.close();
    return result;
}

// Options shared by all upgrade calls. Only the date and the busy timeout are set; everything else
// keeps the defaults of DbUpgradeOptions.
DbUpgradeOptions options()
{
    DbUpgradeOptions o;
    o.today = kToday;
    o.busyTimeoutMs = 0;
    return o;
}

} // namespace

class TestDbUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void oldShopGetsCurrentStructure();
    void columnsTheSchemaAddsLaterComeAlong();
    void alreadyCurrent_data();
    void alreadyCurrent();
    void secondRunChangesNothing();
    void failureLeavesShopAsItWas_data();
    void failureLeavesShopAsItWas();
};

// Upgrades a copy of the old fixture and checks four things: the schema, the column order and
// types, that rows and ids survive, and the defaults of the added columns.
void TestDbUpgrade::oldShopGetsCurrentStructure()
{
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("db"));
    QString error;
    QVERIFY2(copyOldDatabase(db, &error), qPrintable(error));
    const QStringList produktBefore = columnNames(tableColumns(db, QStringLiteral("produkt")));
    const QStringList preisBefore = columnNames(tableColumns(db, QStringLiteral("preis")));
    // Confirms the fixture really has the 20-character ArtikelNr from oldStructure before the
    // upgrade widens it.
    QCOMPARE(tableColumns(db, QStringLiteral("produkt")).at(1).type, QStringLiteral("VARCHAR(20)"));

    // The empty callback means no extra file step before commit.
    QCOMPARE(upgradeDatabase(db, options(), {}, &error), DbUpgradeOutcome::Done);

    // every column of the schema is there, with its declared type
    for (const TableDef& t : shopTableDefs()) {
        const QList<Column> cols = tableColumns(db, t.name);
        // Names are matched case-insensitively, the same way oldDefinition drops columns. A column
        // missing from table_info fails the test and names table.column.
        for (const ColumnDef& c : t.columns) {
            const auto it = std::find_if(cols.begin(), cols.end(), [&](const Column& x) {
                return x.name.compare(c.name, Qt::CaseInsensitive) == 0;
            });
            QVERIFY2(it != cols.end(), qPrintable(t.name + "." + c.name));
            // the key's declaration lives in the key clause; table_info shows its type alone
            QCOMPARE(it->type, c.kind == ColumnKind::AutoIncrement ? QStringLiteral("INTEGER") : declaredType(c));
        }
    }
    // the rebuilt tables keep their columns in place; only the number columns are wider
    const QList<Column> produkt = tableColumns(db, QStringLiteral("produkt"));
    // The old columns must form an unchanged prefix of the new list. Added columns may only follow
    // them.
    QCOMPARE(columnNames(produkt).mid(0, produktBefore.size()), produktBefore);
    // SQLite cannot change a column's type in place, so widening ArtikelNr to 40 means rebuilding
    // produkt. The checks around this line show that the rebuild keeps positions and defaults.
    QCOMPARE(produkt.at(1).type, QStringLiteral("VARCHAR(40)"));
    // RahmenKurz is a column the old structure already had. It must stay at index 6 with default 0
    // after the rebuild.
    QCOMPARE(produkt.at(6).name, QStringLiteral("RahmenKurz"));
    QCOMPARE(produkt.at(6).defaultSql, QStringLiteral("0"));
    QCOMPARE(columnNames(tableColumns(db, QStringLiteral("preis"))).mid(0, preisBefore.size()), preisBefore);
    QCOMPARE(tableColumns(db, QStringLiteral("preis")).at(2).type, QStringLiteral("VARCHAR(40)"));

    // rows and ids kept, the date of the upgrade in the new column, 40 characters fit now
    QCOMPARE(
        rows(db, QStringLiteral("select id, ArtikelNr, Produktbezeichnung, Sichtbar, Datum from produkt order by id")),
        (QList<QVariantList>{{1, "A-1", "Rose", 1, "2024-03-05"},
                             {2, "A-2", "Tulpe", 0, "2024-03-05"},
                             {4, "12345678901234567890", "Nelke", 1, "2024-03-05"}}));
    // Price ids 7 and 9 are kept, together with their links to products 1 and 4.
    QCOMPARE(rows(db, QStringLiteral("select id, produkt_id, BestellNr, Betrag from preis order by id")),
             (QList<QVariantList>{{7, 1, "B-1", 2.5}, {9, 4, "B-4", 3.75}}));
    // the index on the article number went along; the id counter did not go back to 4
    QCOMPARE(rows(db, QStringLiteral("select name from produkt.sqlite_master where type='index'")),
             (QList<QVariantList>{{"produkt_nr"}}));
    // A new product row gets id 5, one past the highest kept id 4, and takes a full 40-character
    // article number.
    ShopDb sdb(QStringLiteral("after"));
    QVERIFY2(sdb.open(db, &error), qPrintable(error));
    {
        QSqlQuery q(sdb.database());
        QVERIFY(q.exec(QStringLiteral("insert into produkt (ArtikelNr) values ('%1')").arg(QString(40, u'x'))));
        QCOMPARE(q.lastInsertId().toInt(), 5);
    }
    // Closed before the temporary folder is removed at the end of the test.
    sdb.close();

    // the defaults of the added columns
    const QList<QVariantList> shop =
        rows(db, QStringLiteral("select FTP_Loeschen, FTP_Ersetzen, HTTP_Proxy, FTP_Dateiersatz, Nachnahme_Entfall, "
                                "Nachnahme_Entfall_Ab, ArtikelNr_Sichtbar, BestellNr_Sichtbar, Ohne_MWSt_Sichtbar, "
                                "ArtikelNrHint_Sichtbar, BestellNrHint_Sichtbar, design from shop"));
    // The fixture inserted exactly one shop row.
    QCOMPARE(shop.size(), 1);
    // Every added flag column reads 0. FTP_Dateiersatz instead gets the text of redirectPage(),
    // and design shows the old values were kept.
    QCOMPARE(shop.first(), (QVariantList{0, 0, 0, redirectPage(), 0, 0, 0, 0, 0, 0, 0, "!Standard"}));
    QVERIFY(redirectPage().contains(QStringLiteral("top.location.href=\"{START_SIDE}\";")));
    // The redirect page uses CRLF line ends, nine of them.
    QCOMPARE(redirectPage().count(QStringLiteral("\r\n")), 9);
    // Both added versand columns default to 0 for the existing row.
    QCOMPARE(rows(db, QStringLiteral("select Versandart, Versand_Entfall, Versand_Entfall_Ab from versand")),
             (QList<QVariantList>{{"Paket", 0, 0}}));
    // assignments of vanished products and without a product are gone
    QCOMPARE(rows(db, QStringLiteral("select kategorie_id, produkt_id from zuordnung order by kategorie_id")),
             (QList<QVariantList>{{10, 1}, {11, 4}}));
}

// Covers columns that come from the current schema alone, not from a fixed upgrade step. In the
// fixture this is pool.Spezial.
void TestDbUpgrade::columnsTheSchemaAddsLaterComeAlong()
{
    // pool.Spezial is in none of the fixed steps: it comes from the schema with its default
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("db"));
    QString error;
    QVERIFY2(copyOldDatabase(db, &error), qPrintable(error));
    QVERIFY(!columnNames(tableColumns(db, QStringLiteral("pool"))).contains(QStringLiteral("Spezial")));
    QCOMPARE(upgradeDatabase(db, options(), {}, &error), DbUpgradeOutcome::Done);
    const QList<Column> pool = tableColumns(db, QStringLiteral("pool"));
    // The column added from the schema lands after all existing columns, with type INTEGER and
    // default 0.
    QCOMPARE(pool.last().name, QStringLiteral("Spezial"));
    QCOMPARE(pool.last().type, QStringLiteral("INTEGER"));
    QCOMPARE(pool.last().defaultSql, QStringLiteral("0"));
    // The existing pool row receives the default, so Spezial reads 0.
    QCOMPARE(rows(db, QStringLiteral("select Name, Spezial from pool")), (QList<QVariantList>{{"bild.gif", 0}}));
    // old order numbers get no content data, so their pages show no price per unit
    QCOMPARE(rows(db, QStringLiteral("select distinct Inhalt, coalesce(Einheit, '') from preis")),
             (QList<QVariantList>{{0, ""}}));
}

// missingTable is a table whose file is deleted before the upgrade (empty for none). changed is
// the sorted list of files expected to differ afterwards.
void TestDbUpgrade::alreadyCurrent_data()
{
    QTest::addColumn<QString>("missingTable");
    QTest::addColumn<QStringList>("changed");
    // complete tables: only the clean-up of assignments writes
    QTest::newRow("current shop: only the clean-up") << QString() << QStringList{QStringLiteral("zuordnung.db")};
    // a folder without one of the eleven files is no shop database and stays untouched
    QTest::newRow("table file missing: skipped") << QStringLiteral("kreditkarte") << QStringList();
}

// Starts from current tables, so no structure step has anything to do. The assignment to the
// non-existent product 77 gives the clean-up one row to delete, which makes zuordnung.db the only
// file written in the complete case.
void TestDbUpgrade::alreadyCurrent()
{
    QFETCH(QString, missingTable);
    QFETCH(QStringList, changed);
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("db"));
    QString error;
    QVERIFY2(createShopTables(db, &error), qPrintable(error));
    QVERIFY2(onFile(shopTableFile(db, QStringLiteral("zuordnung")),
                    {QStringLiteral("INSERT INTO zuordnung VALUES (10, 77)")}, &error),
             qPrintable(error));
    QVERIFY2(onFile(shopTableFile(db, QStringLiteral("produkt")),
                    {QStringLiteral("INSERT INTO produkt (ArtikelNr) VALUES ('A')")}, &error),
             qPrintable(error));
    // With a table file deleted, the upgrade must report Skipped. Even the orphaned assignment
    // then stays, so no file changes.
    if (!missingTable.isEmpty())
        QVERIFY(QFile::remove(shopTableFile(db, missingTable)));
    // Snapshot of the bytes of every file in the folder, compared after the upgrade.
    const auto before = fileHashes(db);

    QCOMPARE(upgradeDatabase(db, options(), {}, &error),
             missingTable.isEmpty() ? DbUpgradeOutcome::Done : DbUpgradeOutcome::Skipped);
    QCOMPARE(changedFiles(before, fileHashes(db)), changed);
}

// After a first upgrade, a second run with the next day's date must not rewrite anything. In
// particular, Datum keeps 2024-03-05 instead of taking the new date.
void TestDbUpgrade::secondRunChangesNothing()
{
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("db"));
    QString error;
    QVERIFY2(copyOldDatabase(db, &error), qPrintable(error));
    QCOMPARE(upgradeDatabase(db, options(), {}, &error), DbUpgradeOutcome::Done);
    const auto first = fileHashes(db);
    DbUpgradeOptions later = options();
    later.today = kToday.addDays(1);
    QCOMPARE(upgradeDatabase(db, later, {}, &error), DbUpgradeOutcome::Done);
    QCOMPARE(changedFiles(first, fileHashes(db)), QStringList());
}

// fault picks how the upgrade is made to fail. message is a text the returned error must contain.
void TestDbUpgrade::failureLeavesShopAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // the clean-up of step 5 fails after the shop table got its first columns
    QTest::newRow("broken assignment table") << QStringLiteral("zuordnung") << QStringLiteral("produkt_id");
    // the shop's files could not be written at the very end
    QTest::newRow("file step fails before commit") << QStringLiteral("files") << QStringLiteral("Platte voll");
    // the main program holds a table
    QTest::newRow("table locked by another program") << QStringLiteral("lock") << QStringLiteral("gesperrt");
}

void TestDbUpgrade::failureLeavesShopAsItWas()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("db"));
    QString error;
    QVERIFY2(copyOldDatabase(db, &error), qPrintable(error));
    // Rebuilds zuordnung without its produkt_id column, so the assignment clean-up cannot run
    // after earlier steps have already altered tables.
    if (fault == QLatin1String("zuordnung"))
        QVERIFY2(degradeDatabase(db, {{QStringLiteral("zuordnung"), {QStringLiteral("produkt_id")}, {}}}, &error),
                 qPrintable(error));
    // Taken after the sabotage: the rollback must restore exactly this state.
    const auto before = fileHashes(db);

    // Called by upgradeDatabase before it commits. In the "files" row it fails with its own
    // message, and reached records that it was called.
    std::function<bool(QString*)> beforeCommit;
    bool reached = false;
    if (fault == QLatin1String("files"))
        beforeCommit = [&](QString* e) {
            reached = true;
            *e = QStringLiteral("Platte voll");
            return false;
        };
    // A second connection to the produkt file. BEGIN IMMEDIATE takes SQLite's write reservation,
    // so the upgrade cannot write that table while it is held.
    QSqlDatabase holder;
    if (fault == QLatin1String("lock")) {
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(shopTableFile(db, QStringLiteral("produkt")));
        QVERIFY(holder.open());
        QSqlQuery q(holder);
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
    }

    QCOMPARE(upgradeDatabase(db, options(), beforeCommit, &error), DbUpgradeOutcome::Failed);
    QVERIFY2(error.contains(message), qPrintable(error));
    // In the other rows beforeCommit is empty, so reached stays false. In the "files" row this
    // confirms the hook ran.
    QCOMPARE(reached, fault == QLatin1String("files"));
    // The lock must be released and the connection closed before the file comparison. A leftover
    // journal would show up as a file present only after.
    if (holder.isOpen()) {
        QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
        holder.close();
    }
    // The handle is dropped before removeDatabase so Qt does not report the connection as still in
    // use.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // byte for byte as before, and no journal left behind
    QCOMPARE(changedFiles(before, fileHashes(db)), QStringList());
}

QTEST_GUILESS_MAIN(TestDbUpgrade)
#include "tst_dbupgrade.moc"
