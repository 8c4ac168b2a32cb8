/*
 * Unit tests for the product list's German text order, its SQL sorting and filtering, its row
 * tracking and paging, and keyed navigation in TSqlDataSet. The first two tests check
 * compareListTexts against a case-insensitive German QCollator, on fixed pairs and then on random
 * texts. The other tests build a fresh shop database in a temporary folder, fill the produkt table
 * and open it through TDM, TProductListQuery or TSqlDataSet. init clears the fatal-error flag and
 * the message log before every test, so each test's final fatalError check sees only its own
 * errors.
 */
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/listorder.h"
#include "data/productlistquery.h"
#include "data/schema.h"
#include "data/shoptree.h"
#include "support/appstate.h"
#include "support/messages.h"

#include <QCollator>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <tuple>

using namespace ladora;

namespace {

// The reference order every comparison is checked against: German locale, with case ignored.
QCollator german()
{
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Only the sign of a comparison is compared, because compareListTexts and QCollator::compare need
// not return the same magnitudes.
int sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// The byte arrays stay alive until the return, so the string views passed to compareListTexts
// point at valid UTF-8 data.
int ours(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return sign(compareListTexts(std::string_view(x.constData(), size_t(x.size())),
                                 std::string_view(y.constData(), size_t(y.size()))));
}

// The database lies at shop/db inside tmp, so it is removed with the QTemporaryDir. If the tables
// cannot be created, qFatal ends the whole run, because no test can go on without them.
QString makeShop(const QTemporaryDir& tmp)
{
    const QString db = tmp.filePath(QStringLiteral("shop/db"));
    QString error;
    if (!createShopTables(db, &error))
        qFatal("%s", qPrintable(error));
    return db;
}

// The new row's id is read back as max(id), which assumes the inserted row holds the largest id in
// the table. cut sets ausgeschnitten to 1.
int addProduct(TDM& dm, const QString& nr, const QString& name, bool cut = false)
{
    dm.runStatement(
        QStringLiteral(
            "insert into produkt (ArtikelNr, Produktbezeichnung, ausgeschnitten, Sichtbar) values (?,?,?,1)"),
        true, {nr, name, cut ? 1 : 0});
    return dm.singleValue(QStringLiteral("select max(id) from produkt")).toInt();
}

// Reads one field of every row as text, in the query's current row order.
QStringList column(const TProductListQuery& q, const char* field)
{
    QStringList values;
    for (int r = 0; r < q.recordCount(); ++r)
        values << q.rowValue(r, q.fieldIndex(QString::fromLatin1(field))).toString();
    return values;
}

} // namespace

class TestProductList : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function.
    void init()
    {
        appState().fatalError = false;
        Messages::resetLog();
    }

    void germanOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        const char* const pairs[][2] = {
            {"apfel", "Apfel"},
            {"Äpfel", "Apfel"},
            {"Äpfel", "Birne"},
            {"äpfel", "apfeln"},
            {"Zange", "zucker"},
            {"GW-1003", "GW-1004"},
            {"GW-1003", "GW_1003"},
            {"A-1", "A1"},
            {"a b", "ab"},
            {"Produkt 9", "Produkt 10"},
            {"ab", "abc"},
            {"", "a"},
            {"x.y", "x-y"},
            {"(1)", "1"},
            {"grün groß", "grün Glas"},
            {"Öl", "Oma"},
            {"straße", "strasse"},
            {"A\tB", "A B"},
            {"Ab", "a"},
            {"#1", "$1"},
            {"ü", "u\xcc\x88"},
            {"Zürich", "Zurich"},
            {"~", "0"},
            {"Z", "é"},
        };
        // Each data row is named after its first text.
        for (const auto& p : pairs)
            QTest::newRow(p[0]) << QString::fromUtf8(p[0]) << QString::fromUtf8(p[1]);
    }

    // The fast comparison orders exactly as the collator does.
    void germanOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const QCollator c = german();
        // Both directions are checked, so a comparison that is not antisymmetric is caught.
        QCOMPARE(ours(a, b), sign(c.compare(a, b)));
        QCOMPARE(ours(b, a), sign(c.compare(b, a)));
    }

    void germanOrderOnRandomTexts()
    {
        // The fixed seed gives the same 250 texts on every run, so a failure can be reproduced.
        // Each text has 0 to 5 characters, because bounded(6) yields 0..5.
        QRandomGenerator rnd(24);
        const QString alphabet = QStringLiteral(" -_.,/()#&+0123456789aAbBcCmMzZäÄöüß");
        QStringList texts;
        for (int i = 0; i < 250; ++i) {
            QString t;
            const int n = int(rnd.bounded(6));
            for (int k = 0; k < n; ++k)
                t += alphabet.at(int(rnd.bounded(alphabet.size())));
            texts << t;
        }
        const QCollator c = german();
        // All 62500 ordered pairs are compared, including each text with itself and any
        // duplicates.
        for (const QString& a : std::as_const(texts))
            for (const QString& b : std::as_const(texts))
                if (ours(a, b) != sign(c.compare(a, b)))
                    QFAIL(qPrintable(QStringLiteral("'%1' against '%2'").arg(a, b)));
    }

    // Sorting and filtering run in SQL and give what the collator and a case-blind search give.
    void sortAndFilter()
    {
        QTemporaryDir tmp;
        TDM dm;
        QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
        const QStringList names{QStringLiteral("zucker"), QStringLiteral("Äpfel"), QStringLiteral("Birne"),
                                QStringLiteral("apfel"),  QStringLiteral("Öl"),    QStringLiteral("Apfel"),
                                QStringLiteral("Oma"),    QStringLiteral("Zange")};
        QList<int> ids;
        for (int i = 0; i < names.size(); ++i)
            ids << addProduct(dm, QStringLiteral("N-%1").arg(9 - i), names.at(i));
        // The cut product is added last, so its id is ids.last() + 1. openProductList leaves it
        // out, which gives eight listed rows.
        addProduct(dm, QStringLiteral("X-1"), QStringLiteral("ausgeschnitten"), true);

        TProductListQuery& q = *dm.ProductQuery;
        const TShopTree t = TShopTree::fixedNodes(QStringLiteral("Shop"), QStringLiteral("Start"), 1);
        QVERIFY(dm.openProductList(t, t.produkteIndex()));
        QCOMPARE(q.recordCount(), names.size());

        // German, case-blind; equal names keep the order of their ids
        QList<int> order(names.size());
        // stable_sort keeps names that the collator finds equal (apfel and Apfel) in insertion
        // order, which is also their id order.
        std::iota(order.begin(), order.end(), 0);
        const QCollator c = german();
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return c.compare(names.at(a), names.at(b)) < 0; });
        QStringList expected;
        for (int i : order)
            expected << names.at(i);
        const int name = q.fieldIndex(QStringLiteral("Produktbezeichnung"));
        q.sort(name, Qt::AscendingOrder);
        QCOMPARE(column(q, "Produktbezeichnung"), expected);
        // The ordering is done by the query's SQL, which ends in a plain ORDER BY on the column.
        QVERIFY(q.statement().endsWith(QLatin1String(" ORDER BY Produktbezeichnung")));
        q.sort(name, Qt::DescendingOrder);
        QStringList descending;
        // With a greater-than comparator, stable_sort still keeps equal names in id order. The
        // expected descending list is therefore not simply the ascending list reversed.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return c.compare(names.at(a), names.at(b)) > 0; });
        for (int i : order)
            descending << names.at(i);
        QCOMPARE(column(q, "Produktbezeichnung"), descending);

        // the filter: upper and lower case and umlauts alike, in the article number as well
        q.setFilterText(QStringLiteral("äP"));
        QCOMPARE(column(q, "Produktbezeichnung"), QStringList{QStringLiteral("Äpfel")});
        // The filter also searches the article number. N-9 belongs to the first product, which
        // becomes row 0.
        q.setFilterText(QStringLiteral("n-9"));
        QCOMPARE(column(q, "ArtikelNr"), QStringList{QStringLiteral("N-9")});
        QCOMPARE(q.rowOfId(QString::number(ids.first())), 0);
        // ids.last() is Zange (N-2). The filter hides it, so it has no row, yet holdsProduct still
        // reports it as listed.
        QCOMPARE(q.rowOfId(QString::number(ids.last())), -1);
        QVERIFY(q.holdsProduct(QString::number(ids.last()))); // listed, only hidden by the filter
        // The quote and the LIKE wildcards are matched as plain characters. No name contains them,
        // so no row matches, and the statement still runs without a fatal error.
        q.setFilterText(QStringLiteral("'%_"));
        QCOMPARE(q.recordCount(), 0);
        q.setFilterText(QString());
        QCOMPARE(q.recordCount(), names.size());
        // ids.last() + 1 is the cut product, which the list never holds.
        QVERIFY(!q.holdsProduct(QString::number(ids.last() + 1))); // the cut one
        QVERIFY(!appState().fatalError);
    }

    // A row the view holds (current, selected) stays on its product when the order or the filter changes.
    void rowsFollowTheirProduct()
    {
        QTemporaryDir tmp;
        TDM dm;
        QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
        for (int i = 0; i < 5; ++i)
            addProduct(dm, QStringLiteral("A%1").arg(i), QStringLiteral("Name %1").arg(4 - i));
        TShopTree t = TShopTree::fixedNodes(QStringLiteral("Shop"), QStringLiteral("Start"), 1);
        t.node(t.produkteIndex()).setCell(CellSortArtikelNr, QStringLiteral("1"));
        QVERIFY(dm.openProductList(t, t.produkteIndex()));
        TProductListQuery& q = *dm.ProductQuery;
        QVERIFY(q.moveTo(1));
        // Column 1 holds ArtikelNr. With this sort cell, A1 opens at row 1.
        const QPersistentModelIndex held(q.index(1, 1));
        QCOMPARE(held.data().toString(), QStringLiteral("A1"));
        q.sort(q.fieldIndex(QStringLiteral("ArtikelNr")), Qt::DescendingOrder);
        // Sorted descending, the order is A4, A3, A2, A1, A0, so the held index moves to row 3 and
        // the current record stays A1.
        QCOMPARE(held.row(), 3);
        QCOMPARE(held.data().toString(), QStringLiteral("A1"));
        QCOMPARE(q.value(QStringLiteral("ArtikelNr")).toString(), QStringLiteral("A1"));
        q.setFilterText(QStringLiteral("A3"));
        // The filter A3 drops A1's row, so the persistent index becomes invalid rather than
        // pointing at another product.
        QVERIFY(!held.isValid());
    }

    // More rows than a page: every row is read, in order, whichever page is asked first.
    void pages()
    {
        QTemporaryDir tmp;
        TDM dm;
        QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
        // n covers two full pages and 17 rows of a third.
        const int n = TProductListQuery::kPageRows * 2 + 17;
        QVERIFY(
            dm.runStatement(QStringLiteral("with recursive k(i) as (select 1 union all select i+1 from k where i<?) "
                                           "insert into produkt (ArtikelNr, Produktbezeichnung, ausgeschnitten) "
                                           "select printf('P%05d', i), 'x', 0 from k"),
                            true, {n}));
        TShopTree t = TShopTree::fixedNodes(QStringLiteral("Shop"), QStringLiteral("Start"), 1);
        t.node(t.produkteIndex()).setCell(CellSortArtikelNr, QStringLiteral("2"));
        QVERIFY(dm.openProductList(t, t.produkteIndex()));
        const TProductListQuery& q = *dm.ProductQuery;
        QCOMPARE(q.recordCount(), n);
        // Rows are asked for out of order: the last page first, then the start of page two, then
        // both ends of page one. With this sort cell, row r holds P(n−r).
        for (const int r : {n - 1, TProductListQuery::kPageRows, 0, TProductListQuery::kPageRows - 1})
            QCOMPARE(q.index(r, 1).data().toString(), QStringLiteral("P%1").arg(n - r, 5, 10, QLatin1Char('0')));
        // The last row is P00001, the first row inserted into the fresh table, so its id is 1.
        QCOMPARE(q.productId(n - 1), QStringLiteral("1"));
    }

    // Moving by key gives the rows, positions and counts that reading every row gives.
    void keyedNavigationMatchesAFullRead()
    {
        // two equal shops, so the rows each one writes do not meet
        QTemporaryDir tmpFull;
        QTemporaryDir tmpKeyed;
        TDM dmFull;
        TDM dmKeyed;
        TSqlDataSet full(QStringLiteral("full"));
        TSqlDataSet keyed(QStringLiteral("keyed"));
        for (auto [dm, tmp, set] : {std::tuple{&dmFull, &tmpFull, &full}, std::tuple{&dmKeyed, &tmpKeyed, &keyed}}) {
            QVERIFY(dm->setDatabaseFolder(makeShop(*tmp)));
            for (int i = 0; i < 6; ++i)
                addProduct(*dm, QStringLiteral("K%1").arg(i), QStringLiteral("P"), i == 2);
            QVERIFY(dm->openConnection());
            set->setUpdateTable(QStringLiteral("produkt"));
            set->setKeyedNavigation(set == &keyed);
            set->setStatement(QStringLiteral("select * from produkt b where ausgeschnitten=false"));
            QVERIFY(set->open(dm->database()));
        }
        // After each step, both sets must agree on position, count, id, Sichtbar and state. The
        // message shows both sides.
        const auto same = [&](const char* step) {
            QVERIFY2(keyed.recNo() == full.recNo() && keyed.recordCount() == full.recordCount() &&
                         keyed.value(QStringLiteral("id")) == full.value(QStringLiteral("id")) &&
                         keyed.value(QStringLiteral("Sichtbar")) == full.value(QStringLiteral("Sichtbar")) &&
                         keyed.state() == full.state(),
                     qPrintable(QStringLiteral("%1: %2/%3 id %4 against %5/%6 id %7")
                                    .arg(QLatin1String(step))
                                    .arg(keyed.recNo())
                                    .arg(keyed.recordCount())
                                    .arg(keyed.value(QStringLiteral("id")).toString())
                                    .arg(full.recNo())
                                    .arg(full.recordCount())
                                    .arg(full.value(QStringLiteral("id")).toString())));
        };
        same("open");
        const std::pair<const char*, std::function<void(TSqlDataSet&)>> steps[] = {
            {"next", [](TSqlDataSet& s) { s.next(); }},
            {"next over the cut one", [](TSqlDataSet& s) { s.next(); }},
            {"prior", [](TSqlDataSet& s) { s.prior(); }},
            {"last", [](TSqlDataSet& s) { s.last(); }},
            {"beyond the last", [](TSqlDataSet& s) { s.next(); }},
            {"to the third", [](TSqlDataSet& s) { s.moveTo(2); }},
            {"locate", [](TSqlDataSet& s) { s.locate(QStringLiteral("ArtikelNr"), QStringLiteral("k4")); }},
            {"locate what is not there", [](TSqlDataSet& s) { s.locate(QStringLiteral("id"), 3); }},
            {"to the last", [](TSqlDataSet& s) { s.last(); }},
            {"append", [](TSqlDataSet& s) { s.append(); }},
            {"cancel", [](TSqlDataSet& s) { s.cancel(); }},
            {"append again", [](TSqlDataSet& s) { s.append(); }},
            {"fill", [](TSqlDataSet& s) { s.setValue(QStringLiteral("ArtikelNr"), QStringLiteral("neu")); }},
            {"post", [](TSqlDataSet& s) { s.post(); }},
            {"first", [](TSqlDataSet& s) { s.first(); }},
            {"edit", [](TSqlDataSet& s) { s.setValue(QStringLiteral("Sichtbar"), false); }},
            {"move posts", [](TSqlDataSet& s) { s.next(); }},
            {"back", [](TSqlDataSet& s) { s.prior(); }},
        };
        for (const auto& [step, run] : steps) {
            run(full);
            run(keyed);
            same(step);
        }
        QVERIFY(full.refresh());
        QVERIFY(keyed.refresh());
        // Five rows plus the one posted after the second append.
        QCOMPARE(keyed.recordCount(), 6);
        same("refresh");
        // Column 0 of select * is taken as the id.
        QVERIFY(keyed.locate(QStringLiteral("id"), full.rowValue(full.recordCount() - 2, 0)));
        QVERIFY(full.moveTo(full.recordCount() - 2));
        same("to one of the new");
        QVERIFY(keyed.deleteRecord());
        QVERIFY(full.deleteRecord());
        same("delete");
        // a new row given up: back on the product shown before
        keyed.first();
        keyed.next();
        const QVariant before = keyed.value(QStringLiteral("id"));
        QVERIFY(keyed.append());
        QCOMPARE(keyed.recNo(), keyed.recordCount() - 1);
        keyed.cancel();
        QCOMPARE(keyed.value(QStringLiteral("id")), before);
        QCOMPARE(keyed.recNo(), 1);
        QVERIFY(!appState().fatalError);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestProductList)
#include "tst_productlist.moc"
