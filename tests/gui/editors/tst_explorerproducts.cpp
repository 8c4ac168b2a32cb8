// The explorer's product commands with the product editor behind them, on a shop made from the
// demo template: the new product and its duplicate land in the tables and in the explorer's lists.
#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/shopexplorer.h"
#include "common/testfolders.h"
#include "data/datamodule.h"
#include "support/ui/editstring.h"
#include "editors/pricedialog.h"
#include "editors/producteditor.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using ladora::test::copyTree;

using namespace ladora;

namespace {

// Runs a one-value SQL query on the data module's database with positional binds and returns the
// first column of the first row. A failed query or an empty result gives -1, so a later comparison
// with a real count fails rather than reading an invalid value.
int count(const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(TDM::instance()->database());
    q.prepare(sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Collects the article number of each row of the explorer's product list, read through the edit
// role, in model row order.
QStringList listed(TShopExplorerForm& w)
{
    QStringList list;
    TProductListModel* m = w.productList();
    for (int r = 0; r < m->rowCount(); ++r)
        list << m->index(r, m->artikelNrColumn()).data(Qt::EditRole).toString();
    return list;
}

// Makes the first row whose article number matches the current whole-row selection of the grid,
// and the test reads the membership list after this. Returns false and leaves the selection alone
// when no row matches.
bool selectRow(TShopExplorerForm& w, const QString& artikelNr)
{
    TProductListModel* m = w.productList();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, m->artikelNrColumn()).data(Qt::EditRole).toString() == artikelNr) {
            w.grid()->selectionModel()->setCurrentIndex(
                m->index(r, m->artikelNrColumn()), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    return false;
}

// Returns the item texts of the membership list as shown; the test expects category entries
// indented by two spaces, as in "  Kräuter".
QStringList membership(TShopExplorerForm& w)
{
    QStringList shown;
    for (int i = 0; i < w.membershipList()->count(); ++i)
        shown << w.membershipList()->item(i)->text();
    return shown;
}

// Works the editor once it is up (inside its modal loop).
void whenEditorOpens(std::function<void(TShopEditProductForm*)> work)
{
    // The zero timer must be queued before the command is triggered, because the trigger blocks in
    // the editor's modal loop and the queued call only runs from inside that loop.
    QTimer::singleShot(0, [work] {
        auto* form = qobject_cast<TShopEditProductForm*>(QApplication::activeModalWidget());
        // When the active modal widget is not a product editor, the test fails and work is not
        // run.
        if (!form) {
            QFAIL("no product editor");
            return;
        }
        work(form);
    });
}

} // namespace

class TestExplorerProducts : public QObject
{
    Q_OBJECT

private slots:
    void newProductInCategoryAndItsDuplicate();
};

void TestExplorerProducts::newProductInCategoryAndItsDuplicate()
{
    // LADORA_TREE names the built tree; without the demo shop's product database the test is
    // skipped rather than failed.
    const QString tree = qEnvironmentVariable("LADORA_TREE");
    if (!QFileInfo::exists(tree + QStringLiteral("/global/db/demoshop/db/produkt.db")))
        QSKIP("the demo shop template is not built");
    QTemporaryDir dir;
    // Copies the demo shop, the empty database and the shop templates into the temporary
    // directory, which becomes the install directory below and is removed with dir when the test
    // ends.
    for (const char* sub : {"global/db/demoshop", "global/db/empty", "shopvorlagen"})
        QVERIFY(copyTree(tree + QLatin1Char('/') + QLatin1String(sub), dir.filePath(QLatin1String(sub))));
    QDir().mkpath(dir.filePath(QStringLiteral("shops")));
    QDir().mkpath(dir.filePath(QStringLiteral("dll")));
    // Resetting the global state and the shop register keeps earlier tests from leaking in.
    // installDir must be set before createShop, so the new shop is made under the temporary copy.
    appState() = AppState();
    appState().installDir = dir.path();
    shopRegister().clear();
    Messages::resetLog();
    QVERIFY(createShop(QStringLiteral("Gartenshop"), QStringLiteral("DemoShop")));

    auto w = std::make_unique<TShopExplorerForm>();
    // the wiring the explorer gets for the product editor
    w->productEditor = [&w](QTreeWidgetItem* node, int helpContext) {
        ProductEditRequest request;
        request.helpContext = helpContext;
        // A null node casts to a null item, so the request then carries only the help context.
        if (auto* item = static_cast<TShopTreeItem*>(node)) {
            request.nodeId = item->cell(CellId);
            request.nodeCaption = plainCaption(item->caption());
        }
        return editProduct(w.get(), request);
    };
    w->prepareDuplicate = [] { return prepareProductDuplicate(); };
    QVERIFY(w->loadShop());
    // When several nodes carry this caption, the last one found wins.
    TShopTreeItem* kraeuter = nullptr;
    for (TShopTreeItem* n : w->tree()->allNodes())
        if (n->caption() == QStringLiteral("Kräuter"))
            kraeuter = n;
    QVERIFY(kraeuter);
    w->tree()->setCurrentItem(kraeuter);
    // Commands are refreshed after the selection, so the enabled state checked below reflects the
    // Kräuter category.
    w->refreshCommands();
    // Counting first makes the later checks relative to whatever the demo data already holds.
    const int products = count(QStringLiteral("select count(*) from produkt"));

    // a new product with one order number and a property, linked to the category
    whenEditorOpens([](TShopEditProductForm* form) {
        QCOMPARE(form->windowTitle(), QStringLiteral("Produkt hinzufügen"));
        QVERIFY(!form->InfoBox->isHidden());
        QTest::keyClicks(form->DBArtikelNr, QStringLiteral("KR-NEU"));
        QTest::keyClicks(form->DBBezeichnung, QStringLiteral("Rosmarin"));
        // Primes the price dialog with an order number and the price in decimal-comma form,
        // "3,49", which the last query finds stored as 3.49.
        TShopPreisForm::setNextInput({QStringLiteral("KR-NEU-1"), QStringLiteral("3,49")});
        form->PreisInsert();
        // Primes the string dialog with the property name that the property insert asks for.
        TShopEditStringForm::setNextText(QStringLiteral("Topfgröße"));
        form->EigenschaftInsert();
        QTest::keyClicks(form->DBOptionen, QStringLiteral("9 cm"));
        Messages::setNextAnswer(MsgAnswer::Yes);
        form->OkBtn->click();
    });
    QAction* create = w->action(QStringLiteral("ActionNewProductInCategory"));
    QVERIFY(create->isEnabled());
    // Returns only after the editor has closed, so the count below already includes the saved
    // product.
    create->trigger();
    QCOMPARE(count(QStringLiteral("select count(*) from produkt")), products + 1);
    QVERIFY(listed(*w).contains(QStringLiteral("KR-NEU")));
    QVERIFY(selectRow(*w, QStringLiteral("KR-NEU")));
    QVERIFY(membership(*w).contains(QStringLiteral("  Kräuter")));

    // its duplicate keeps the price and the property under a new order number
    whenEditorOpens([](TShopEditProductForm* form) {
        // The duplicate opens with the article number cleared and the name copied.
        QCOMPARE(form->DBArtikelNr->text(), QString());
        QCOMPARE(form->DBBezeichnung->text(), QStringLiteral("Rosmarin"));
        QTest::keyClicks(form->DBArtikelNr, QStringLiteral("KR-KOPIE"));
        TShopPreisForm::setNextInput({QStringLiteral("KR-KOPIE-1"), QStringLiteral("3,49")});
        // Gives the copied price row the new order number; the price stays 3,49.
        form->PreisEdit();
        Messages::setNextAnswer(MsgAnswer::Yes);
        form->OkBtn->click();
    });
    QAction* duplicate = w->action(QStringLiteral("ActionDuplicate"));
    QVERIFY(duplicate->isEnabled());
    duplicate->trigger();
    QCOMPARE(count(QStringLiteral("select count(*) from produkt")), products + 2);
    const QStringList rows = listed(*w);
    QVERIFY(rows.contains(QStringLiteral("KR-NEU")));
    QVERIFY(rows.contains(QStringLiteral("KR-KOPIE")));
    QVERIFY(selectRow(*w, QStringLiteral("KR-KOPIE")));
    QVERIFY(membership(*w).contains(QStringLiteral("  Kräuter")));
    // The property must sit exactly once on the copy's price row and point at the copy's product.
    QCOMPARE(
        count(QStringLiteral("select count(*) from eigenschaft e join preis p on p.id=e.preis_id join produkt d on "
                             "d.id=p.produkt_id where d.ArtikelNr='KR-KOPIE' and p.BestellNr='KR-KOPIE-1' and "
                             "e.Bezeichnung='Topfgröße' and e.Optionen='9 cm' and e.produkt_id=d.id")),
        1);
    QCOMPARE(count(QStringLiteral("select count(*) from preis p join produkt d on d.id=p.produkt_id where "
                                  "d.ArtikelNr='KR-NEU' and p.BestellNr='KR-NEU-1' and p.Betrag=3.49")),
             1);
    QVERIFY(!appState().fatalError);
    // The explorer is destroyed before the global state and the register are reset.
    w.reset();
    appState() = AppState();
    shopRegister().clear();
}

QTEST_MAIN(TestExplorerProducts)
#include "tst_explorerproducts.moc"
