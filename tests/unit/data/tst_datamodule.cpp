/*
 * Tests the data module TDM against a real shop database that each test builds in its own
 * temporary folder. Helpers create a shop with its start rows, add products, build a fixed
 * category tree and fill the in-memory variant and property tables. Each test opens a TDM on its
 * folder, drives it through its public calls and checks the stored rows with SQL counts. init
 * resets the fatal flag, the message log, the queued answers, the terminate hook and the key
 * folder before every test, because these live outside any TDM instance and would otherwise carry
 * over. The last test starts this same executable again with "--crash-save", and main sends that
 * call to crashChild instead of the test runner, so that a save can be ended at a chosen step.
 */
#include "data/datamodule.h"
#include "data/schema.h"
#include "data/secret.h"
#include "data/shoptree.h"
#include "support/appstate.h"
#include "support/messages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// A shop folder with the start rows an empty shop has.
QString makeShop(const QTemporaryDir& tmp)
{
    // The database path is the "shop/db" folder inside the temporary directory. A failure here
    // calls qFatal and stops the whole run, because no test can work without a shop.
    const QString db = tmp.filePath(QStringLiteral("shop/db"));
    QString error;
    if (!createShopTables(db, &error))
        qFatal("%s", qPrintable(error));
    // The start rows go in through a separate ShopDb connection named "fixture", so the TDM under
    // test later opens the folder as a connection of its own.
    ShopDb sdb(QStringLiteral("fixture"));
    if (!sdb.open(db, &error))
        qFatal("%s", qPrintable(error));
    QSqlQuery q(sdb.database());
    // indexer starts at 100, and singleValuesAndCategoryIds later expects newCategoryId to return
    // 101 and then 102. The ust row with id 0 is the permanent VAT row that the VAT and
    // duplicate-key tests rely on. The shop row and the two link rows supply the URL, the contact
    // and the cart link text read back by the single-value tests.
    for (const char* sql :
         {"insert into indexer values (100)", "insert into ust (id, Bezeichnung, Wert) values (0, 'keine', 0)",
          "insert into ust (Bezeichnung, Wert) values ('voll', 19)",
          "insert into shop (design, shop_url) values ('!Standard', 'http://www.example.org')",
          "insert into link (kennung, Linktext, Name, Email) values (1, 'Kontakt', 'Erika', 'e@example.org')",
          "insert into link (kennung, Linktext) values (2, 'Warenkorb')"})
        if (!q.exec(QString::fromLatin1(sql)))
            qFatal("%s", sql);
    // The folder path is returned, ready for setDatabaseFolder.
    return db;
}

int addProduct(TDM& dm, const QString& nr, const QString& name)
{
    // The values are bound rather than written into the text. The true flag is passed in the same
    // way it is for every other modifying statement in these tests.
    dm.runStatement(QStringLiteral("insert into produkt (ArtikelNr, Produktbezeichnung) values (?, ?)"), true,
                    {nr, name});
    // The new id is read back as max(id), which assumes that ids grow, so the row just inserted
    // has the highest id.
    return dm.singleValue(QStringLiteral("select max(id) from produkt")).toInt();
}

int count(TDM& dm, const QString& sql, const QVariantList& binds = {})
{
    // Counts and other single values come back as a QVariant and are turned into an int here. A
    // missing row gives 0.
    return dm.singleValue(sql, binds).toInt();
}

// root, home (id 1), Kategorien, A (10), B (11), Produkte, Datenpuffer
TShopTree sampleTree()
{
    // fixedNodes supplies root, the home page with id 1, Kategorien, Produkte and Datenpuffer. The
    // two categories appended under Kategorien get ids 10 and 11, which gives the node indices 0
    // to 6 used throughout the tests.
    TShopTree t = TShopTree::fixedNodes(QStringLiteral("Shop"), QStringLiteral("Start"), 1);
    t.appendChild(t.kategorienIndex(), TShopTree::newCategory(QStringLiteral("A"), 10));
    t.appendChild(t.kategorienIndex(), TShopTree::newCategory(QStringLiteral("B"), 11));
    return t;
}

// Two variants of three properties each, entered through the memory tables.
void enterVariants(TDM& dm)
{
    // Variant v gets BestellNr "B-v" and Betrag 10.5 + v, so 10.5 and 11.5. Its three property
    // rows are named "Ev-0" to "Ev-2" and have two options separated by CRLF.
    for (int v = 0; v < 2; ++v) {
        // The price row is appended before its properties. memoryChangesMarkProductEdited shows
        // that a property row appended afterwards takes this row's id as its preis_id, so this
        // order ties each group of three properties to its own variant.
        const int r = dm.MemPreisTable->appendRow();
        dm.MemPreisTable->setValue(r, QStringLiteral("BestellNr"), QStringLiteral("B-%1").arg(v));
        dm.MemPreisTable->setValue(r, QStringLiteral("Betrag"), 10.5 + v);
        for (int p = 0; p < 3; ++p) {
            const int e = dm.MemEigenschaftTable->appendRow();
            dm.MemEigenschaftTable->setValue(e, QStringLiteral("Bezeichnung"), QStringLiteral("E%1-%2").arg(v).arg(p));
            dm.MemEigenschaftTable->setValue(e, QStringLiteral("Optionen"), QStringLiteral("rot\r\ngrün"));
        }
    }
}

// The && chain stops at the first step that fails and returns false. The detail queries and the
// memory tables are loaded only after the list is positioned on the requested product.
bool openProduct(TDM& dm, int id)
{
    // reopen: the list may not know products added since it was opened
    return dm.openActionQuery(false) && dm.openActionQuery(true) && dm.ActionQuery->locate(QStringLiteral("id"), id) &&
           dm.openPreisQuery(true) && dm.openEigenschaftQuery(true) && dm.loadMemTables();
}

} // namespace

// QtTest runs the slots in the order they are declared and calls init before each one. A slot
// ending in _data supplies the rows for the slot of the same name without that suffix.
class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void withoutShopEverythingStaysClosed();
    void productListStatement_data();
    void productListStatement();
    void productListOrderOnRealRows();
    void openIsNoOpWhenAlreadyOpen();
    void datasetWritesTablesWithoutKeyColumn();
    void priceDisplay_data();
    void priceDisplay();
    void singleValuesAndCategoryIds();
    void assignTwiceKeepsOneRow();
    void deleteUnderCategoryOnlyUnlinks();
    void deleteUnderProdukteRemovesEverything();
    void cutThenPaste_data();
    void cutThenPaste();
    void emptyCutBufferLeavesNoDanglingRows();
    void saveVariantsAndProperties();
    void memoryChangesMarkProductEdited();
    void duplicateProduct();
    void vatRowZeroSurvivesRewrite();
    void hostileTextIsStoredVerbatim_data();
    void hostileTextIsStoredVerbatim();
    void fieldsList();
    void fatalErrorOnceAndDuplicateKeyText();
    void engineFailureShownInGerman();
    void passwordsAreStoredProtected();
    void colourLibraryOrDialog();
    void killedDuringSaveLeavesConsistentDatabase();

private:
    // A single temporary key folder is used for the whole test object. init points LADORA_KEY_DIR
    // at it, so the key file made by the password test lands in a folder that is removed when the
    // object is destroyed.
    QTemporaryDir m_keys;
};

void TestDataModule::init()
{
    // The fatal flag is shared application state. After fatalErrorOnceAndDuplicateKeyText has set
    // it, every later TDM call would return at once unless it is reset here.
    appState().fatalError = false;
    // Tests compare Messages::count() with exact numbers, so the log must start empty each time.
    Messages::resetLog();
    Messages::clearNextAnswers();
    // fatalErrorOnceAndDuplicateKeyText installs a lambda that captures one of its local variables
    // by reference. Clearing the hook here keeps a later fatal error from calling into a stack
    // frame that no longer exists.
    TDM::setTerminateHook({});
    // passwordsAreStoredProtected points the variable at another folder near its end, so it has to
    // be set back before every test.
    qputenv("LADORA_KEY_DIR", m_keys.path().toLocal8Bit());
}

void TestDataModule::withoutShopEverythingStaysClosed()
{
    // This TDM has no database folder. The open calls below still return true but leave their
    // queries inactive, and newCategoryId reports -1.
    TDM dm;
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.openShopQuery(true));
    QVERIFY(dm.openZuordnungQuery(true, QStringLiteral("5")));
    QVERIFY(!dm.ActionQuery->isActive());
    QVERIFY(!dm.ShopQuery->isActive());
    QVERIFY(!dm.ZuordnungQuery->isActive());
    QCOMPARE(dm.newCategoryId(), -1);
    // a folder that lacks one table file is no shop
    QTemporaryDir tmp;
    const QString db = makeShop(tmp);
    // Without zuordnung.db the folder is not a complete shop. setDatabaseFolder must refuse it
    // with the German message, must not create the missing file again, and must neither set the
    // fatal flag nor show a message.
    QVERIFY(QFile::remove(QDir(db).filePath(QStringLiteral("zuordnung.db"))));
    QString error;
    QVERIFY(!dm.setDatabaseFolder(db, &error));
    QVERIFY(error.contains(QStringLiteral("keine vollständige Shop-Datenbank")));
    QVERIFY(!dm.hasShop());
    // After the refused folder there is still no shop, so the query again opens as an inactive
    // no-op.
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(!dm.ActionQuery->isActive());
    QVERIFY(!QFile::exists(QDir(db).filePath(QStringLiteral("zuordnung.db"))));
    QVERIFY(!appState().fatalError);
    QCOMPARE(Messages::count(), 0);
}

void TestDataModule::productListStatement_data()
{
    // node is an index into sampleTree, and -1 stands for no node. sort has two characters: the
    // first sets the sort on ArtikelNr, the second the sort on the name, with '0' meaning none,
    // '1' ascending and '2' descending. binds holds the values the statement expects.
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QVariantList>("binds");
    const QString cols = QStringLiteral("select id,ArtikelNr,Produktbezeichnung,Datum,ausgeschnitten,Sichtbar");
    const QString byCat = cols + " from produkt,zuordnung where ausgeschnitten=0 and kategorie_id=? and id=produkt_id";
    const QString all = cols + " from produkt where ausgeschnitten=0";
    // nodes: 0 root, 1 home, 2 Kategorien, 3 A, 4 B, 5 Produkte, 6 Datenpuffer
    QTest::newRow("category asc/none") << 3 << "10" << byCat + " ORDER BY ArtikelNr" << QVariantList{10};
    // With "22" both columns are sorted descending, and ArtikelNr comes first in the ORDER BY
    // clause.
    QTest::newRow("category desc/desc") << 4 << "22" << byCat + " ORDER BY ArtikelNr DESC, Produktbezeichnung DESC"
                                        << QVariantList{11};
    QTest::newRow("category none/asc") << 3 << "01" << byCat + " ORDER BY Produktbezeichnung" << QVariantList{10};
    QTest::newRow("category unsorted") << 3 << "00" << byCat << QVariantList{10};
    // The home page behaves like a category and binds its own id 1. The buffer node binds -3 in
    // the same way.
    QTest::newRow("home page") << 1 << "00" << byCat << QVariantList{1};
    QTest::newRow("buffer") << 6 << "00" << byCat << QVariantList{-3};
    // The Produkte node lists every product that has not been cut, needs no bind, and "12" gives
    // ArtikelNr ascending followed by the name descending.
    QTest::newRow("Produkte") << 5 << "12" << all + " ORDER BY ArtikelNr, Produktbezeichnung DESC" << QVariantList{};
    // Nodes that list no products fall back to "where id=-1", which matches no row, and bind
    // nothing.
    QTest::newRow("root") << 0 << "11" << cols + " from produkt where id=-1" << QVariantList{};
    QTest::newRow("no node") << -1 << "11" << cols + " from produkt where id=-1" << QVariantList{};
}

void TestDataModule::productListStatement()
{
    QFETCH(int, node);
    QFETCH(QString, sort);
    QFETCH(QString, expected);
    QFETCH(QVariantList, binds);
    TShopTree t = sampleTree();
    // There is no node to hold the sort cells for the "no node" row, so they are set only for real
    // nodes.
    if (node >= 0) {
        t.node(node).setCell(CellSortArtikelNr, sort.left(1));
        t.node(node).setCell(CellSortName, sort.mid(1, 1));
    }
    QVariantList actual;
    // productListStatement is static and needs only the tree, the node and the list that receives
    // the bound values. The SQL text can therefore be checked without opening a database.
    QCOMPARE(TDM::productListStatement(t, node, &actual), expected);
    QCOMPARE(actual, binds);
}

void TestDataModule::productListOrderOnRealRows()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    // a is ("200", Zange), b is ("100", Axt) and c is ("100", Beil). A fourth product is not
    // linked to any category.
    const int a = addProduct(dm, QStringLiteral("200"), QStringLiteral("Zange"));
    const int b = addProduct(dm, QStringLiteral("100"), QStringLiteral("Axt"));
    const int c = addProduct(dm, QStringLiteral("100"), QStringLiteral("Beil"));
    addProduct(dm, QStringLiteral("300"), QStringLiteral("nicht verlinkt"));
    for (int id : {a, b, c})
        QVERIFY(dm.assign(QStringLiteral("10"), QString::number(id)));
    TShopTree t = sampleTree();
    // With "22" on node A the list sorts ArtikelNr descending, so 200 comes first, and then the
    // name descending, so Beil comes before Axt. The expected order is a, c, b.
    t.node(3).setCell(CellSortArtikelNr, QStringLiteral("2"));
    t.node(3).setCell(CellSortName, QStringLiteral("2"));
    QVERIFY(dm.openProductList(t, 3));
    // Opening a product list also opens the VAT query.
    QVERIFY(dm.UstQuery->isActive());
    QCOMPARE(dm.ProductQuery->recordCount(), 3);
    QCOMPARE(dm.ProductQuery->rowValue(0, 0).toInt(), a);
    QCOMPARE(dm.ProductQuery->rowValue(1, 0).toInt(), c);
    QCOMPARE(dm.ProductQuery->rowValue(2, 0).toInt(), b);
    // Under Produkte the unlinked fourth product appears as well, which gives 4 rows.
    QVERIFY(dm.openProductList(t, t.produkteIndex()));
    QCOMPARE(dm.ProductQuery->recordCount(), 4);
}

void TestDataModule::openIsNoOpWhenAlreadyOpen()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    for (int i = 0; i < 3; ++i)
        addProduct(dm, QString::number(i), QStringLiteral("P"));
    QVERIFY(dm.openActionQuery(true));
    // The cursor is moved so that the test can tell whether the second open call reloaded the
    // query and reset its position.
    dm.ActionQuery->moveTo(2);
    QSignalSpy opened(dm.ActionQuery, &TSqlDataSet::afterOpen);
    // Opening an already open query emits no afterOpen and leaves the record at index 2.
    QVERIFY(dm.openActionQuery(true));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(dm.ActionQuery->recNo(), 2);
    // the caller's statement stays with its bound values, also when reopened without it
    const QString linkSql = QStringLiteral("select * from link where kennung=?");
    // The link query takes its own statement and bound value, kennung=2.
    QVERIFY(dm.openLinkQuery(true, linkSql, {2}));
    QSignalSpy linkOpened(dm.LinkQuery, &TSqlDataSet::afterOpen);
    QVERIFY(dm.openLinkQuery(true));
    QCOMPARE(linkOpened.count(), 0);
    // Closing and opening again without a statement still uses kennung=? with 2. The single row
    // found is therefore the Warenkorb link, not the contact row with kennung 1.
    QVERIFY(dm.openLinkQuery(false));
    QVERIFY(dm.openLinkQuery(true));
    QCOMPARE(dm.LinkQuery->recordCount(), 1);
    QCOMPARE(dm.LinkQuery->value(QStringLiteral("Linktext")).toString(), QStringLiteral("Warenkorb"));
    QVERIFY(!TDM::fatal());
    // a different shop folder closes everything
    QTemporaryDir other;
    // Switching to another shop folder closes the open queries. The new shop has no products, so
    // reopening gives 0 rows.
    dm.setDatabaseFolder(makeShop(other));
    QVERIFY(!dm.ActionQuery->isActive());
    QVERIFY(dm.openActionQuery(true));
    QCOMPARE(dm.ActionQuery->recordCount(), 0);
}

void TestDataModule::datasetWritesTablesWithoutKeyColumn()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    // The kreditkarte table has only the two columns checked below and no id. The test shows that
    // rows can still be appended, changed, cancelled and deleted through the dataset.
    QVERIFY(dm.openKreditkarteQuery(true));
    for (const char* card : {"Visa", "Master"}) {
        QVERIFY(dm.KreditkarteQuery->append());
        dm.KreditkarteQuery->setValue(QStringLiteral("Kreditkartenname"), QString::fromLatin1(card));
        QVERIFY(dm.KreditkarteQuery->post());
    }
    QCOMPARE(dm.KreditkarteQuery->fieldNames(), (QStringList{"Kreditkartenname", "Kreditkarte_Sichtbar"}));
    // locate matches the field name and the value regardless of case, so "visa" finds the row
    // stored as "Visa".
    QVERIFY(dm.KreditkarteQuery->locate(QStringLiteral("kreditkartenname"), QStringLiteral("visa")));
    QCOMPARE(dm.KreditkarteQuery->value(1).toBool(), false); // the logical default
    dm.KreditkarteQuery->setValue(QStringLiteral("Kreditkarte_Sichtbar"), true);
    QVERIFY(dm.KreditkarteQuery->post());
    QVERIFY(dm.KreditkarteQuery->locate(QStringLiteral("Kreditkartenname"), QStringLiteral("Master")));
    dm.KreditkarteQuery->setValue(QStringLiteral("Kreditkartenname"), QStringLiteral("verworfen"));
    // cancel drops the unposted rename, and the row keeps "Master".
    dm.KreditkarteQuery->cancel();
    QCOMPARE(dm.KreditkarteQuery->value(0).toString(), QStringLiteral("Master"));
    // Deleting Master leaves only Visa, which was made visible above. The concatenation of visible
    // names is therefore exactly "Visa", and the count is 1.
    QVERIFY(dm.KreditkarteQuery->deleteRecord());
    QCOMPARE(dm.singleValue(QStringLiteral("select group_concat(Kreditkartenname) from kreditkarte where "
                                           "Kreditkarte_Sichtbar=1"))
                 .toString(),
             QStringLiteral("Visa"));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from kreditkarte")), 1);
}

void TestDataModule::priceDisplay_data()
{
    // format holds a DisplayFormat cast to int so that it can be stored as a test column.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    // Prices show two decimals with a comma, so 12.5 becomes "12,50". Text such as "7,5" is read
    // with the comma as decimal mark and formatted the same way.
    QTest::newRow("number") << QVariant(12.5) << int(DisplayFormat::Price) << "12,50";
    QTest::newRow("null") << QVariant() << int(DisplayFormat::Price) << "";
    QTest::newRow("text number") << QVariant(QStringLiteral("7,5")) << int(DisplayFormat::Price) << "7,50";
    // Percent uses the same two decimals and adds " %". Text that is not a number is returned
    // unchanged, and a null value gives an empty string.
    QTest::newRow("vat") << QVariant(QStringLiteral("19")) << int(DisplayFormat::Percent) << "19,00 %";
    QTest::newRow("not a number") << QVariant(QStringLiteral("ab")) << int(DisplayFormat::Price) << "ab";
}

void TestDataModule::priceDisplay()
{
    QFETCH(QVariant, value);
    QFETCH(int, format);
    QFETCH(QString, expected);
    QCOMPARE(displayText(value, DisplayFormat(format)), expected);
}

void TestDataModule::singleValuesAndCategoryIds()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    // These values come straight from the rows that makeShop inserted.
    QCOMPARE(dm.shopUrl(), QStringLiteral("http://www.example.org"));
    QCOMPARE(dm.kontaktName(), QStringLiteral("Erika"));
    QCOMPARE(dm.kontaktEmail(), QStringLiteral("e@example.org"));
    QCOMPARE(dm.warenkorbLinktext(), QStringLiteral("Warenkorb"));
    // A name holding both kinds of quote round-trips unchanged, which shows the value is passed
    // without being spliced into the SQL text.
    QVERIFY(dm.writeDesignName(QStringLiteral("Blau's \"Design\"")));
    QCOMPARE(dm.designName(), QStringLiteral("Blau's \"Design\""));
    // With indexer at 100, successive calls give 101 and then 102.
    QCOMPARE(dm.newCategoryId(), 101);
    QCOMPARE(dm.newCategoryId(), 102);
    // A category becomes non-empty as soon as one product is linked to it.
    QVERIFY(dm.categoryHasNoProducts(QStringLiteral("10")));
    QVERIFY(dm.assign(QStringLiteral("10"), QString::number(addProduct(dm, "1", "P"))));
    QVERIFY(!dm.categoryHasNoProducts(QStringLiteral("10")));
    // A select that finds no row makes runStatement return false and leaves TempQuery closed.
    QVERIFY(!dm.runStatement(QStringLiteral("select * from produkt where id=?"), false, {-5}));
    QVERIFY(!dm.TempQuery->isActive());
}

void TestDataModule::assignTwiceKeepsOneRow()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const QString id = QString::number(addProduct(dm, "1", "P"));
    QVERIFY(dm.assign(QStringLiteral("10"), id));
    // Assigning the same product to the same category a second time still succeeds but adds no
    // second zuordnung row.
    QVERIFY(dm.assign(QStringLiteral("10"), id));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung")), 1);
    QCOMPARE(dm.singleValue(QStringLiteral("select kategorie_id from zuordnung")).toInt(), 10);
    // ids that are not numbers never reach a statement
    QVERIFY(!dm.assign(QStringLiteral("10 or 1=1"), id));
    QVERIFY(!appState().fatalError);
}

void TestDataModule::deleteUnderCategoryOnlyUnlinks()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const QString id = QString::number(addProduct(dm, "1", "P"));
    QVERIFY(dm.assign(QStringLiteral("10"), id));
    // The product is linked to both A (10) and B (11) before node A is used for the delete.
    QVERIFY(dm.assign(QStringLiteral("11"), id));
    const TShopTree t = sampleTree();
    // Deleting under category A (node 3) removes only the link to category 10. The product and its
    // link to 11 stay, and the reopened list for A is empty.
    QVERIFY(dm.deleteSelection(t, 3, {id}));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt")), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung where kategorie_id=11")), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung where kategorie_id=10")), 0);
    QCOMPARE(dm.ProductQuery->recordCount(), 0);
}

void TestDataModule::deleteUnderProdukteRemovesEverything()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const int id = addProduct(dm, "1", "P");
    const int keep = addProduct(dm, "2", "Q");
    // The product gets two variants and six properties, so the delete has dependent rows to
    // remove.
    QVERIFY(openProduct(dm, id));
    enterVariants(dm);
    QVERIFY(dm.saveProduct());
    QVERIFY(dm.assign(QStringLiteral("10"), QString::number(id)));
    QVERIFY(dm.assign(QStringLiteral("10"), QString::number(keep)));
    const TShopTree t = sampleTree();
    // Under Produkte a delete removes the product itself together with its price and property rows
    // and its links. The second product and its link to 10 are left, and the list shows that one
    // remaining product.
    QVERIFY(dm.deleteSelection(t, t.produkteIndex(), {QString::number(id)}));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt")), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from preis")), 0);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from eigenschaft")), 0);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung")), 1);
    QCOMPARE(dm.ProductQuery->recordCount(), 1);
}

void TestDataModule::cutThenPaste_data()
{
    // target is the node to paste onto, and links is how many zuordnung rows the pasted product
    // should have afterwards.
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("links");
    // Pasting into category B (node 4, id 11) links the product to 11. Pasting onto Produkte links
    // it nowhere.
    QTest::newRow("into category B") << 4 << 1;
    QTest::newRow("onto Produkte") << 5 << 0;
}

void TestDataModule::cutThenPaste()
{
    QFETCH(int, target);
    QFETCH(int, links);
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const QString id = QString::number(addProduct(dm, "1", "P"));
    const QString other = QString::number(addProduct(dm, "2", "Q"));
    QVERIFY(dm.assign(QStringLiteral("10"), id));
    // The product starts with two links, to A (10) and to the home page (1).
    QVERIFY(dm.assign(QStringLiteral("1"), id));
    QVERIFY(dm.copyProducts({other}));
    QVERIFY(dm.cutProducts({id}));
    QVERIFY(dm.cutBufferFilled());
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt where kopie=1")), 1); // cutting drops the copy
    const TShopTree t = sampleTree();
    QVERIFY(dm.openProductList(t, t.produkteIndex()));
    // Of the two products only the one copied earlier remains in the Produkte list, because cut
    // products are hidden.
    QCOMPARE(dm.ProductQuery->recordCount(), 1); // cut products are hidden
    QSignalSpy pasted(&dm, &TDM::pasted);
    // pasteProducts returns the ids it pasted and emits pasted once. pastedMany stays false for a
    // single product, and the cut buffer is empty afterwards.
    QCOMPARE(dm.pasteProducts(t, target), QStringList{id});
    QCOMPARE(pasted.count(), 1);
    QVERIFY(!dm.pastedMany());
    QVERIFY(!dm.cutBufferFilled());
    // The count covers every link of the product, so its old links to 10 and 1 are gone after the
    // paste. Only the link to the target remains, or none at all under Produkte.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung where produkt_id=?"), {id.toInt()}), links);
    if (links)
        QCOMPARE(dm.singleValue(QStringLiteral("select kategorie_id from zuordnung where produkt_id=?"), {id.toInt()})
                     .toInt(),
                 11);
    // Once pasted, the product is visible again and the Produkte list has both rows.
    QVERIFY(dm.openProductList(t, t.produkteIndex()));
    QCOMPARE(dm.ProductQuery->recordCount(), 2);
}

void TestDataModule::emptyCutBufferLeavesNoDanglingRows()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        // Each of the three products gets two variants, six properties and a link to category 10.
        const int id = addProduct(dm, QString::number(i), QStringLiteral("P"));
        QVERIFY(openProduct(dm, id));
        enterVariants(dm);
        QVERIFY(dm.saveProduct());
        QVERIFY(dm.assign(QStringLiteral("10"), QString::number(id)));
        ids.append(QString::number(id));
    }
    QVERIFY(dm.cutProducts({ids.at(0), ids.at(2)}));
    // links of a cut product made afterwards (buffer node) go as well
    QVERIFY(dm.assign(QStringLiteral("-3"), ids.at(0)));
    // Emptying the buffer deletes the two cut products. Afterwards no preis, eigenschaft or
    // zuordnung row points to a product that no longer exists, and only the two price rows of the
    // remaining product are left.
    QVERIFY(dm.emptyCutBuffer());
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt")), 1);
    for (const char* table : {"preis", "eigenschaft", "zuordnung"})
        QCOMPARE(count(dm, QStringLiteral("select count(*) from %1 where produkt_id not in (select id from produkt)")
                               .arg(QLatin1String(table))),
                 0);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from preis")), 2);
    // With nothing cut, emptying the buffer again still returns true.
    QVERIFY(dm.emptyCutBuffer()); // nothing cut: nothing happens
}

void TestDataModule::saveVariantsAndProperties()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const int id = addProduct(dm, "1", "P");
    QVERIFY(openProduct(dm, id));
    enterVariants(dm);
    // Both rounds expect the same counts, so a second save replaces the rows rather than adding
    // more.
    for (int round = 0; round < 2; ++round) { // saving again writes the same rows again
        QString error;
        QVERIFY2(dm.saveProduct(&error), qPrintable(error));
        QCOMPARE(count(dm, QStringLiteral("select count(*) from preis where produkt_id=?"), {id}), 2);
        QCOMPARE(count(dm, QStringLiteral("select count(*) from eigenschaft where produkt_id=?"), {id}), 6);
        // Every property must point to a price row of its own product, so all 6 match.
        QCOMPARE(count(dm, QStringLiteral("select count(*) from eigenschaft e where e.preis_id in "
                                          "(select p.id from preis p where p.produkt_id=e.produkt_id)")),
                 6);
        // The like pattern "Ev-%" matches the three properties of variant v, and they must all
        // hang on the price row with BestellNr "B-v".
        for (int v = 0; v < 2; ++v)
            QCOMPARE(count(dm,
                           QStringLiteral("select count(*) from eigenschaft e, preis p where e.preis_id=p.id and "
                                          "p.BestellNr=? and e.Bezeichnung like ?"),
                           {QStringLiteral("B-%1").arg(v), QStringLiteral("E%1-%").arg(v)}),
                     3);
    }
    QCOMPARE(dm.PreisQuery->recordCount(), 2);
    // After saving, the price query has the two stored variants and stands on the first one, whose
    // Betrag is 10.5.
    QCOMPARE(dm.PreisQuery->value(QStringLiteral("Betrag")).toDouble(), 10.5);
    // closed detail sets are refused with the German text
    dm.PreisQuery->close();
    QString error;
    QVERIFY(!dm.loadMemTables(&error));
    QVERIFY(error.startsWith(QStringLiteral("Preistabelle kann nicht nach Memorytabelle kopiert werden!")));
    QVERIFY(!dm.editGuard());
}

void TestDataModule::memoryChangesMarkProductEdited()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const int id = addProduct(dm, "1", "P");
    QVERIFY(openProduct(dm, id));
    // Loading the memory tables does not count as an edit, so the product stays in Browse.
    QCOMPARE(dm.ActionQuery->state(), TSqlDataSet::State::Browse); // loading is guarded
    // Appending a memory price row puts the product into Edit and fills produkt_id with the open
    // product's id.
    const int r = dm.MemPreisTable->appendRow();
    QCOMPARE(dm.ActionQuery->state(), TSqlDataSet::State::Edit);
    QCOMPARE(dm.MemPreisTable->value(r, QStringLiteral("produkt_id")).toInt(), id);
    dm.ActionQuery->cancel();
    // A property row appended after the price row takes that row's id as its preis_id and again
    // puts the product into Edit.
    const int e = dm.MemEigenschaftTable->appendRow();
    QCOMPARE(dm.MemEigenschaftTable->value(e, QStringLiteral("preis_id")),
             dm.MemPreisTable->value(r, QStringLiteral("id")));
    QCOMPARE(dm.ActionQuery->state(), TSqlDataSet::State::Edit);
    // a new product gets the permanent VAT rate
    dm.ActionQuery->cancel();
    // A new product starts with VAT id 0, the permanent row.
    QVERIFY(dm.ActionQuery->append());
    QCOMPARE(dm.ActionQuery->value(QStringLiteral("Umsatzsteuer_Id")).toInt(), 0);
    QVERIFY(dm.ActionQuery->post());
    // The product from addProduct was inserted without a VAT column and also has 0, so together
    // with the new product the count is 2.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt where Umsatzsteuer_Id=0 and ausgeschnitten=0")), 2);
}

void TestDataModule::duplicateProduct()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const int id = addProduct(dm, "A-1", "Vorlage");
    QVERIFY(openProduct(dm, id));
    enterVariants(dm);
    dm.ActionQuery->setValue(QStringLiteral("Sichtbar"), true);
    dm.ActionQuery->setValue(QStringLiteral("Kurzbeschreibung"), QStringLiteral("kurz"));
    QVERIFY(dm.saveProduct());
    // The copy buffers are cleared first, so the check below proves that loadMemTables refills
    // them from the saved variants.
    dm.clearCopyBuffers();
    QVERIFY(dm.loadMemTables()); // fills the copy buffers from the stored variants
    QVERIFY(!dm.variantCopyBuffer().isEmpty());
    // The field values of the original are taken before append moves the dataset to a new, empty
    // record.
    dm.takeRecordCopy();
    QVERIFY(dm.ActionQuery->append());
    QVERIFY(dm.openPreisQuery(true) && dm.openEigenschaftQuery(true));
    // A new product has no variants, so the memory tables start empty until the copies are pasted.
    QVERIFY(dm.loadMemTables());
    QCOMPARE(dm.MemPreisTable->recordCount(), 0);
    dm.applyRecordCopy();
    // Pasting moves the buffered variants into the memory tables and empties the buffer, giving 2
    // price rows and 6 property rows.
    QVERIFY(dm.pasteVariantCopies());
    QVERIFY(dm.variantCopyBuffer().isEmpty());
    QCOMPARE(dm.MemPreisTable->recordCount(), 2);
    QCOMPARE(dm.MemEigenschaftTable->recordCount(), 6);
    QVERIFY(dm.saveProduct());
    // The saved copy has its own new id. It keeps the name and the visibility, while ArtikelNr is
    // left empty.
    const int copy = dm.ActionQuery->value(QStringLiteral("id")).toInt();
    QVERIFY(copy != id);
    QCOMPARE(dm.singleValue(QStringLiteral("select Produktbezeichnung from produkt where id=?"), {copy}).toString(),
             QStringLiteral("Vorlage"));
    QVERIFY(dm.singleValue(QStringLiteral("select ArtikelNr from produkt where id=?"), {copy}).toString().isEmpty());
    QCOMPARE(dm.singleValue(QStringLiteral("select Sichtbar from produkt where id=?"), {copy}).toInt(), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from preis where produkt_id=?"), {copy}), 2);
    // Each of the six copied properties must point to one of the copy's own price rows, not to a
    // row of the original, and the original keeps its 2 variants.
    QCOMPARE(count(dm,
                   QStringLiteral("select count(*) from eigenschaft e, preis p where e.preis_id=p.id and "
                                  "e.produkt_id=? and p.produkt_id=?"),
                   {copy, copy}),
             6);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from preis where produkt_id=?"), {id}), 2);
}

void TestDataModule::vatRowZeroSurvivesRewrite()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    // the edited copy no longer holds row 0 nor the 19 % row, but a new 7 % row
    QVERIFY(dm.saveMarkedRows(QStringLiteral("ust"), {QVariantMap{{"Bezeichnung", "ermäßigt"}, {"Wert", 7.0}}}));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from ust where id=0")), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from ust")), 2);
    const int id7 = dm.singleValue(QStringLiteral("select id from ust where Wert=7")).toInt();
    // Rows with an id are written back under that id, which renames the 7 % row and row 0.
    QVERIFY(dm.saveMarkedRows(QStringLiteral("ust"), {QVariantMap{{"id", id7}, {"Bezeichnung", "halb"}, {"Wert", 7.0}},
                                                      QVariantMap{{"id", 0}, {"Bezeichnung", "ohne"}, {"Wert", 0.0}}}));
    QCOMPARE(dm.singleValue(QStringLiteral("select Bezeichnung from ust where id=?"), {id7}).toString(),
             QStringLiteral("halb"));
    QCOMPARE(dm.singleValue(QStringLiteral("select Bezeichnung from ust where id=0")).toString(),
             QStringLiteral("ohne"));
    // No remaining VAT row has a non-zero spezial value.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from ust where spezial<>0")), 0);
    // shipping: only the foreign methods are up for rewrite
    dm.runStatement(QStringLiteral("insert into versand (Versandart, Inland) values ('Post', 1), ('Welt', 0)"), true);
    // The filter and its bound value limit the rewrite to foreign methods with id>0. The empty
    // list therefore removes "Welt" and keeps the domestic "Post".
    QVERIFY(dm.saveMarkedRows(QStringLiteral("versand"), {}, QStringLiteral("id>0 and inland=?"), {false}));
    QCOMPARE(dm.singleValue(QStringLiteral("select group_concat(Versandart) from versand")).toString(),
             QStringLiteral("Post"));
    // The product table is refused by saveMarkedRows.
    QVERIFY(!dm.saveMarkedRows(QStringLiteral("produkt"), {}));
}

void TestDataModule::hostileTextIsStoredVerbatim_data()
{
    QTest::addColumn<QString>("text");
    // Each row mixes quotes, semicolons, statement keywords, comment markers, placeholders such as
    // "?" and ":id", printf markers, non-ASCII letters and control characters.
    QTest::newRow("drop") << QStringLiteral("x'); DROP TABLE produkt; --");
    QTest::newRow("quotes") << QStringLiteral("O'Reilly's \"Beste\" ; select * from shop where ''=''");
    QTest::newRow("keywords") << QStringLiteral("delete from preis; update produkt set kopie=1 -- %s %d ? :id");
    QTest::newRow("umlauts") << QStringLiteral("Größe: 10 € — ½ \r\n zweite Zeile\t");
}

void TestDataModule::hostileTextIsStoredVerbatim()
{
    QFETCH(QString, text);
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const int id = addProduct(dm, "1", "P");
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), id));
    // The text goes in through the dataset, and ArtikelNr takes only the first 40 characters.
    dm.ActionQuery->setValue(QStringLiteral("Produktbezeichnung"), text);
    dm.ActionQuery->setValue(QStringLiteral("ArtikelNr"), text.left(40));
    dm.ActionQuery->setValue(QStringLiteral("Kurzbeschreibung"), text);
    QVERIFY(dm.ActionQuery->post());
    QVERIFY(dm.assign(QStringLiteral("10"), QString::number(id)));
    // A second TDM on the same folder reads the rows back through its own connection, so the check
    // does not depend on values cached in dm.
    TDM fresh;
    fresh.setDatabaseFolder(dm.databaseFolder());
    QCOMPARE(fresh.singleValue(QStringLiteral("select Produktbezeichnung from produkt where id=?"), {id}).toString(),
             text);
    QCOMPARE(fresh.singleValue(QStringLiteral("select Kurzbeschreibung from produkt where id=?"), {id}).toString(),
             text);
    // Looking the product up by the stored ArtikelNr finds exactly this product. A single product
    // row and a single link mean that no extra statement ran.
    QCOMPARE(fresh.singleValue(QStringLiteral("select id from produkt where ArtikelNr=?"), {text.left(40)}).toInt(),
             id);
    QCOMPARE(count(fresh, QStringLiteral("select count(*) from produkt")), 1);
    QCOMPARE(count(fresh, QStringLiteral("select count(*) from zuordnung")), 1);
}

void TestDataModule::fieldsList()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    const QString file = tmp.filePath(QStringLiteral("shop/fields.dat"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Lines are KEY=value separated by CRLF. The last byte, written as \xe4, is read back as "ä",
    // and "{crlf}" stays as literal text.
    f.write("ADRESS_NAME_VISIBLE=1\r\nADRESS_NAME_MUST=1\r\nADRESS_FAX_VISIBLE=0\r\nAGREEMENT_VISIBLE=1\r\n"
            "AGREEMENT_TEXT=Ich stimme zu{crlf}\xe4\r\n");
    f.close();
    QVERIFY(dm.loadFields());
    TFieldsList& fl = dm.fields();
    QVERIFY(fl.isVisible(QStringLiteral("ADRESS_NAME")) && fl.isMandatory(QStringLiteral("ADRESS_NAME")));
    QVERIFY(!fl.isVisible(QStringLiteral("ADRESS_FAX")));
    // missing keys: shown and optional
    QVERIFY(fl.isVisible(QStringLiteral("LIEFERADRESS_EMAIL")));
    QVERIFY(!fl.isMandatory(QStringLiteral("LIEFERADRESS_EMAIL")));
    QVERIFY(fl.agreementVisible());
    QCOMPARE(fl.agreementText(), QStringLiteral("Ich stimme zu{crlf}ä"));
    // The key is matched regardless of case. The change survives a save and a reload.
    fl.setMandatory(QStringLiteral("lieferadress_email"), true);
    QVERIFY(dm.saveFields());
    QVERIFY(dm.loadFields());
    QVERIFY(dm.fields().isMandatory(QStringLiteral("LIEFERADRESS_EMAIL")));
    QTemporaryDir empty;
    // The defaults are written as fields.dat into the given folder, and reading that file gives
    // the same lines.
    QVERIFY(dm.saveFieldsAsDefault(empty.path()));
    TFieldsList def;
    QVERIFY(def.load(empty.filePath(QStringLiteral("fields.dat"))));
    QCOMPARE(def.lines, dm.fields().lines);
    // Loading a file that does not exist still returns true and leaves the line list empty.
    QVERIFY(def.load(empty.filePath(QStringLiteral("missing.dat"))));
    QVERIFY(def.lines.isEmpty());
}

void TestDataModule::fatalErrorOnceAndDuplicateKeyText()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    int terminated = 0;
    // The hook captures terminated by reference, so the count of calls can be checked after the
    // failure.
    TDM::setTerminateHook([&] { ++terminated; });
    QVERIFY(dm.openUstQuery(true));
    QVERIFY(dm.UstQuery->append());
    // Row 0 exists already, so posting another row with id 0 breaks the key.
    dm.UstQuery->setValue(QStringLiteral("id"), 0); // the permanent row exists already
    // The failed post sets the fatal flag, calls the hook once, shows one message with the German
    // duplicate text, and closes both the query and the shop database.
    QVERIFY(!dm.UstQuery->post());
    QVERIFY(appState().fatalError);
    QCOMPARE(terminated, 1);
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().text, QStringLiteral("Datensatz ist schon eingetragen!"));
    QVERIFY(!dm.UstQuery->isActive());
    QVERIFY(!dm.shopDb().isOpen());
    // later operations return at once, without a second message
    QVERIFY(!dm.openActionQuery(true));
    QVERIFY(!dm.runStatement(QStringLiteral("select nonsense"), true));
    QCOMPARE(dm.newCategoryId(), -1);
    QVERIFY(!dm.saveFields());
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("shop/fields.dat"))));
    // A second fatal error neither calls the hook again nor adds a message.
    dm.fatalError(QStringLiteral("zweiter Fehler"));
    QCOMPARE(terminated, 1);
    QCOMPARE(Messages::count(), 1);
}

void TestDataModule::engineFailureShownInGerman()
{
    // a shop of an older version that lacks a table: German words first, the engine's own text after them
    QTemporaryDir tmp;
    const QString folder = makeShop(tmp);
    {
        // The table is dropped through a separate connection inside its own scope, so that
        // connection is closed before the TDM opens the folder. It names the table by schema and
        // table.
        ShopDb sdb(QStringLiteral("older"));
        QString error;
        QVERIFY2(sdb.open(folder, &error), qPrintable(error));
        QSqlQuery q(sdb.database());
        QVERIFY(q.exec(QStringLiteral("drop table eigenschaft.eigenschaft")));
    }
    TDM dm;
    dm.setDatabaseFolder(folder);
    TDM::setTerminateHook([] {});
    // Deleting from the missing table is a fatal error with one message.
    QVERIFY(!dm.runStatement(QStringLiteral("delete from eigenschaft where produkt_id=?"), true, {1}));
    QVERIFY(appState().fatalError);
    QCOMPARE(Messages::count(), 1);
    const QString shown = Messages::last().text;
    // The message starts with German words, then has two CR characters, then "Meldung der
    // Datenbank: " followed by the engine's own text.
    QVERIFY2(shown.startsWith(QStringLiteral("Der Shop-Datenbank fehlt eine Tabelle")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\r\rMeldung der Datenbank: no such table: eigenschaft")),
             qPrintable(shown));
}

void TestDataModule::passwordsAreStoredProtected()
{
    QTemporaryDir tmp;
    TDM dm;
    dm.setDatabaseFolder(makeShop(tmp));
    // a plain value of an older shop is read as it is
    QVERIFY(dm.runStatement(QStringLiteral("update shop set ftp_passwort=?"), true, {QStringLiteral("alt;geheim'")}));
    QCOMPARE(dm.shopPassword(QStringLiteral("ftp_passwort")), QStringLiteral("alt;geheim'"));
    // and protected at the next save of the settings row
    QVERIFY(dm.openShopQuery(true));
    dm.ShopQuery->setValue(QStringLiteral("Browsertitel"), QStringLiteral("Titel"));
    // The post changes only Browsertitel, yet the password column is also rewritten with the
    // "enc1:" prefix and no longer holds the plain text.
    QVERIFY(dm.ShopQuery->post());
    const QString stored = dm.singleValue(QStringLiteral("select ftp_passwort from shop")).toString();
    QVERIFY(stored.startsWith(QStringLiteral("enc1:")));
    QVERIFY(!stored.contains(QStringLiteral("geheim")));
    QCOMPARE(dm.shopPassword(QStringLiteral("ftp_passwort")), QStringLiteral("alt;geheim'"));
    // setShopPassword stores the value in the same protected form, and a non-ASCII value reads
    // back unchanged.
    QVERIFY(dm.setShopPassword(QStringLiteral("HTTP_ProxyPasswort"), QStringLiteral("pröxy")));
    QVERIFY(dm.singleValue(QStringLiteral("select HTTP_ProxyPasswort from shop")).toString().startsWith("enc1:"));
    QCOMPARE(dm.shopPassword(QStringLiteral("HTTP_ProxyPasswort")), QStringLiteral("pröxy"));
    // The key file ladora.key lies in the folder named by LADORA_KEY_DIR and carries no read or
    // write rights for group or others.
    const QFileInfo key(QDir(m_keys.path()).filePath(QStringLiteral("ladora.key")));
    QVERIFY(key.exists());
    QCOMPARE(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    // a key made readable for others is tightened before it is used again
    QVERIFY(QFile::setPermissions(key.filePath(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // Reading a password with a widened key narrows the permissions again before the key is used.
    QCOMPARE(dm.shopPassword(QStringLiteral("ftp_passwort")), QStringLiteral("alt;geheim'"));
    QCOMPARE(QFileInfo(key.filePath()).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    // another user's key cannot open it, and the message does not show the value
    QTemporaryDir otherKeys;
    // Once the variable points at another, empty folder, the stored value can no longer be opened.
    qputenv("LADORA_KEY_DIR", otherKeys.path().toLocal8Bit());
    QString plain, error;
    // revealSecret fails, and its error text does not contain the password. shopPassword returns
    // an empty string and logs a warning.
    QVERIFY(!revealSecret(stored, &plain, &error));
    QVERIFY(!error.contains(QStringLiteral("geheim")));
    QCOMPARE(dm.shopPassword(QStringLiteral("ftp_passwort")), QString());
    QCOMPARE(Messages::last().type, MsgType::Warning);
}

void TestDataModule::colourLibraryOrDialog()
{
    QTemporaryDir dll;
    TDM dm;
    int dialogs = 0;
    QString title;
    // The dialog callback counts its calls, records the title of the request and returns a lighter
    // copy of the current colour as the choice.
    dm.setColorDialog([&](const TDM::ColorRequest& request, const QColor& current, QColor* chosen) {
        ++dialogs;
        title = request.title;
        *chosen = current.lighter();
        return true;
    });
    QColor c;
    // no library: Ctrl or not, the dialog picks
    QVERIFY(dm.chooseColor(Qt::red, &c, {nullptr, QStringLiteral("Schriftfarbe"), false}, true, dll.path()));
    QCOMPARE(dialogs, 1);
    QCOMPARE(title, QStringLiteral("Schriftfarbe"));
    // TEST_COLORPICKER names the library built from the colour picker source and is copied in as
    // Colorpicker.dll.
    QVERIFY(QFile::copy(QStringLiteral(TEST_COLORPICKER), dll.filePath(QStringLiteral("Colorpicker.dll"))));
    // With a library present and the fourth argument true, the library's fixed colour is taken and
    // no dialog opens.
    QVERIFY(dm.chooseColor(Qt::red, &c, {}, true, dll.path()));
    QCOMPARE(c, QColor(0x12, 0x34, 0x56));
    QCOMPARE(dialogs, 1);
    // With the fourth argument false, the dialog is used even though the library is there.
    QVERIFY(dm.chooseColor(Qt::red, &c, {}, false, dll.path()));
    QCOMPARE(dialogs, 2);
    // a file that is no library is reported and picks nothing
    QFile::remove(dll.filePath(QStringLiteral("Colorpicker.dll")));
    QFile junk(dll.filePath(QStringLiteral("Colorpicker.dll")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("kein Programm");
    junk.close();
    // A file that is not a library makes chooseColor fail with the "nicht gefunden" message. No
    // dialog opens and no colour is chosen.
    QVERIFY(!dm.chooseColor(Qt::red, &c, {}, true, dll.path()));
    QCOMPARE(Messages::last().text, QStringLiteral("Library Colorpicker.dll nicht gefunden."));
    QCOMPARE(dialogs, 2);
}

// Child mode: save a product with new variants and die without any clean-up in the middle.
static int crashChild(const QString& dbDir, int product, int step)
{
    // This code runs in its own process, started by main, on the folder the parent prepared. It
    // returns 2 if the product cannot be opened.
    TDM dm;
    dm.setDatabaseFolder(dbDir);
    if (!openProduct(dm, product))
        return 2;
    dm.ActionQuery->setValue(QStringLiteral("Produktbezeichnung"), QStringLiteral("neu"));
    // The single old variant is removed and two new variants with six properties are entered. A
    // save therefore has to delete rows as well as write them.
    while (dm.MemPreisTable->recordCount() > 0)
        dm.MemPreisTable->removeRowAt(0);
    while (dm.MemEigenschaftTable->recordCount() > 0)
        dm.MemEigenschaftTable->removeRowAt(0);
    enterVariants(dm);
    // The hook is called with step numbers during the save. std::_Exit(9) ends the process at
    // once, without destructors or flushing, so the save is cut off where it stands.
    dm.setSaveStepHook([step](int s) {
        if (s == step)
            std::_Exit(9);
    });
    // 0 means the save finished and 3 means it failed. The parent tells both apart from exit code
    // 9.
    return dm.saveProduct() ? 0 : 3;
}

void TestDataModule::killedDuringSaveLeavesConsistentDatabase()
{
    QTemporaryDir tmp;
    const QString db = makeShop(tmp);
    int id = 0;
    {
        TDM dm;
        dm.setDatabaseFolder(db);
        id = addProduct(dm, "1", "alt");
        QVERIFY(
            dm.runStatement(QStringLiteral("insert into preis (produkt_id, BestellNr) values (?, 'X')"), true, {id}));
    }
    // The child is started once for each step, each time on the state left behind by the previous
    // kill.
    for (int step : {1, 2, 4, 7}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--crash-save"), db, QString::number(id), QString::number(step)});
        // Each child has up to one minute. Exit code 9 shows that it was ended by the hook at that
        // step.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 9);
        // a save killed at the wrong moment leaves a super-journal no journal points to
        QFile stale(QDir(db).filePath(QStringLiteral("shop.db-mj5F3A2C1B0")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QDir(db).filePath(QStringLiteral("produkt.db-journal")).toUtf8() + '\0');
        stale.close();
        // Opening the shop again must show the state from before the save: the old name, one price
        // row and no properties. It must also leave no "*-mj*" file in the folder.
        TDM dm;
        dm.setDatabaseFolder(db);
        // everything as it was: old name, the one old variant, no properties
        QCOMPARE(dm.singleValue(QStringLiteral("select Produktbezeichnung from produkt where id=?"), {id}).toString(),
                 QStringLiteral("alt"));
        QCOMPARE(count(dm, QStringLiteral("select count(*) from preis")), 1);
        QCOMPARE(count(dm, QStringLiteral("select count(*) from eigenschaft")), 0);
        const QStringList left = QDir(db).entryList({QStringLiteral("*-mj*")}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--crash-save"), db, QString::number(id), QStringLiteral("1000")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    TDM dm;
    dm.setDatabaseFolder(db);
    QCOMPARE(dm.singleValue(QStringLiteral("select Produktbezeichnung from produkt where id=?"), {id}).toString(),
             QStringLiteral("neu"));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from preis")), 2);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from eigenschaft")), 6);
}

int main(int argc, char** argv)
{
    // QCoreApplication is created first, because the crash path uses the database and the test
    // path starts child processes.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly five arguments with "--crash-save" in second place select the child mode: database
    // folder, product id and step. Any other call runs the test slots.
    if (args.size() == 5 && args.at(1) == QLatin1String("--crash-save"))
        return crashChild(args.at(2), args.at(3).toInt(), args.at(4).toInt());
    TestDataModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datamodule.moc"
