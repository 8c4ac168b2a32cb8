// "Suchen..." from the explorer's product list and from the product editor, on a shop made from the
// demo template whose products are replaced by a small fixture: the options dialog, the result list
// and where the caller's data set ends up.
#include "common/dialogchecks.h"
#include "common/testfolders.h"

#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/selectcommands.h"
#include "app/shopexplorer.h"
#include "app/suchauswahl.h"
#include "app/suchergebnis.h"
#include "data/datamodule.h"
#include "editors/producteditor.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using ladora::test::copyDataFolders;

using namespace ladora;

namespace {

// Works a dialog once it is the open modal window (it may take a round of events to get there).
template <class Form> void onDialog(std::function<void(Form*)> work, int tries = 500)
{
    // Checks every 10 ms by scheduling itself again with one try fewer, so it gives up after 500
    // tries, about five seconds. Callers queue the work before the step that opens the dialog,
    // because that step does not return while the modal dialog runs, and the timer fires inside
    // its event loop.
    QTimer::singleShot(10, [work, tries] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible()) {
            if (tries > 0)
                onDialog<Form>(work, tries - 1);
            else
                QFAIL("the dialog did not open");
            return;
        }
        work(form);
    });
}

// Reads the article number column of each result row in display order. Duplicates are kept, so a
// product listed once per price appears several times.
QStringList listedNumbers(TSuchergebnisForm* f)
{
    QStringList rows;
    for (int r = 0; r < f->List->rowCount(); ++r)
        rows << f->List->index(r, f->List->artikelNrColumn()).data(Qt::EditRole).toString();
    return rows;
}

// Runs one statement on the data module's connection. On failure it logs the statement with the
// driver's error text, so open() stops at the first fixture line that fails and shows which one.
bool exec(const QString& sql)
{
    QSqlQuery q(TDM::instance()->database());
    if (q.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private:
    // Declared before w, so w is destroyed first. The temporary install folder therefore outlives
    // the explorer that uses it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TShopExplorerForm> w;
    QString m_kraeuter; // the category P1 is linked to

    // Builds a fresh install in a new temporary folder. It copies the data folders, resets the app
    // state, the shop register and the Messages log, creates Gartenshop from the DemoShop template
    // and loads it in an explorer. It then replaces the demo products with four fixture products.
    bool open()
    {
        // Releases the explorer before m_dir is replaced, so no explorer is left over the folder
        // that is deleted.
        w.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        const QString root = m_dir->path();
        if (!copyDataFolders(root))
            return false;
        QDir().mkpath(root + QStringLiteral("/shops"));
        // A new AppState, so values set by earlier tests do not carry over. The install dir is set
        // on it afterwards.
        appState() = AppState();
        appState().installDir = root;
        shopRegister().clear();
        Messages::clearNextAnswers();
        Messages::resetLog();
        if (!createShop(QStringLiteral("Gartenshop"), QStringLiteral("DemoShop")))
            return false;
        w = std::make_unique<TShopExplorerForm>();
        wireSelectionCommands(w.get());
        // The explorer calls this hook to edit a product. It opens editProduct over the explorer
        // with the given help context, which searchFromTheProductEditor uses.
        w->productEditor = [this](QTreeWidgetItem*, int helpContext) {
            ProductEditRequest request;
            request.helpContext = helpContext;
            return editProduct(w.get(), request);
        };
        if (!w->loadShop())
            return false;
        // Finds the category captioned Kräuter, taking the last match. Its id links P1 to it in
        // the fixture below.
        TShopTreeItem* kraeuter = nullptr;
        for (TShopTreeItem* n : w->tree()->allNodes())
            if (n->caption() == QStringLiteral("Kräuter"))
                kraeuter = n;
        if (!kraeuter)
            return false;
        m_kraeuter = kraeuter->cell(CellId);
        // P1 has two prices (B1a and B1b), a picture and the only category link. P2 is invisible,
        // has no price, and has a maker and a short text. P3 has a detail picture and a name with
        // an underscore and quotes. P4 has a price but no picture. Link, price and property rows
        // are deleted before products.
        const QStringList fixture{
            "delete from zuordnung",
            "delete from preis",
            "delete from eigenschaft",
            "delete from produkt",
            "insert into produkt (id, ArtikelNr, Produktbezeichnung, Sichtbar, Abbildung) values "
            "(1, 'P1', 'Größe 50% Rabatt', 1, 'p1.jpg')",
            "insert into produkt (id, ArtikelNr, Produktbezeichnung, Hersteller, Kurzbeschreibung, Sichtbar) values "
            "(2, 'P2', 'Gießkanne', 'Müller & Söhne', 'Für GROSSE Gärten', 0)",
            "insert into produkt (id, ArtikelNr, Produktbezeichnung, Detailbeschreibung, Sichtbar, Abbildung_Detail) "
            "values (3, 'P3', 'Rosen_schere ''Profi''', 'ÄPFEL und Birnen', 1, 'p3.jpg')",
            "insert into produkt (id, ArtikelNr, Produktbezeichnung, Sichtbar) values (4, 'P4', 'Straßenbesen', 1)",
            "insert into preis (produkt_id, BestellNr) values (1, 'B1a')",
            "insert into preis (produkt_id, BestellNr) values (1, 'B1b')",
            "insert into preis (produkt_id, BestellNr) values (3, 'B3')",
            "insert into preis (produkt_id, BestellNr) values (4, 'B4')",
            "insert into zuordnung (kategorie_id, produkt_id) values (" + m_kraeuter + ", 1)",
        };
        for (const QString& sql : fixture)
            if (!exec(sql))
                return false;
        // Ends on the full list, so the first test starts with all four products.
        return showAllProducts();
    }

    // "Produkte" lists every product
    bool showAllProducts()
    {
        // Selects the node at produkteIndex, the one listing every product, and clears the log so
        // each test counts only its own messages. It returns true only when the list loads with
        // all four fixture products.
        w->tree()->setCurrentItem(w->tree()->allNodes().at(w->currentTree().produkteIndex()));
        Messages::resetLog();
        return w->loadProductList() && w->productList()->rowCount() == 4;
    }

    QString currentNumber() const
    {
        // Returns the article number of the grid's current row, or an empty string when no row is
        // current.
        const QModelIndex current = w->grid()->currentIndex();
        TProductListModel* list = w->productList();
        return current.isValid() ? list->index(current.row(), list->artikelNrColumn()).data(Qt::EditRole).toString()
                                 : QString();
    }

    // Makes the row with that article number current and selected, then calls
    // synchronizeSelection(true) so the explorer takes that row as its selection. It fails the
    // test when no row has the number.
    void selectNumber(const QString& number)
    {
        TProductListModel* list = w->productList();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->index(r, list->artikelNrColumn()).data(Qt::EditRole).toString() == number) {
                w->grid()->selectionModel()->setCurrentIndex(list->index(r, list->artikelNrColumn()),
                                                             QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
                w->synchronizeSelection(true);
                return;
            }
        QFAIL(qPrintable("no row " + number));
    }

private slots:
    // one shop for all: the searches read, nothing is changed
    void initTestCase() { QVERIFY(open()); }
    // Runs before each test and each data row. It brings back the full list even after
    // productNotInTheListMovesNothing switched to the Kräuter category.
    void init() { QVERIFY(showAllProducts()); }
    void cleanupTestCase()
    {
        // The explorer goes before the app state and register are reset. The temporary folder goes
        // later, with the test object.
        w.reset();
        appState() = AppState();
        shopRegister().clear();
    }

    void searchFromTheList_data();
    void searchFromTheList();
    void refusedAndUnmatchedStayInTheOptions();
    void newSearchAndCancel();
    void productNotInTheListMovesNothing();
    void searchFromTheProductEditor();
};

// Each row either types text and picks a field (optionPage false) or picks an option on the second
// page without text. visible and invisible set the two check boxes. rows lists the expected
// article numbers, and P1 appears once per price, so "b1" gives P1 twice, from B1a and B1b.
void TestSearch::searchFromTheList_data()
{
    QTest::addColumn<bool>("optionPage");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("invisible");
    QTest::addColumn<QStringList>("rows"); // one row: taken at once; several: the result list, the last taken
    const int bestellNr = int(SearchField::BestellNr);
    QTest::newRow("article number, one") << false << int(SearchField::ArtikelNr) << "p3" << true << true
                                         << QStringList{"P3"};
    QTest::newRow("order number, once per price")
        << false << bestellNr << "b1" << true << true << QStringList{"P1", "P1"};
    // "GRÖSSE" matches "Größe" and "strasse" matches "Straßenbesen", so case is ignored and ß
    // compares equal to ss.
    QTest::newRow("umlaut word") << false << int(SearchField::Produktbezeichnung) << "GRÖSSE" << true << true
                                 << QStringList{"P1", "P1"};
    QTest::newRow("sharp s") << false << int(SearchField::Produktbezeichnung) << "strasse" << true << true
                             << QStringList{"P4"};
    QTest::newRow("maker, invisible product")
        << false << int(SearchField::Hersteller) << "müller" << true << true << QStringList{"P2"};
    QTest::newRow("short text") << false << int(SearchField::Kurzbeschreibung) << "große gärten" << true << true
                                << QStringList{"P2"};
    QTest::newRow("long text") << false << int(SearchField::Langbeschreibung) << "äpfel" << true << true
                               << QStringList{"P3"};
    // "%" and "_" match only themselves, not any text. "%" finds only P1 with "50%", and "_" finds
    // only P3 with "Rosen_schere".
    QTest::newRow("percent literally") << false << int(SearchField::AlleFelder) << "%" << true << true
                                       << QStringList{"P1", "P1"};
    QTest::newRow("underscore literally")
        << false << int(SearchField::AlleFelder) << "_" << true << true << QStringList{"P3"};
    // The quotes must reach the query as text. In SQL the stored name is Rosen_schere 'Profi', so
    // "'profi'" finds P3.
    QTest::newRow("quote literally") << false << int(SearchField::Produktbezeichnung) << "'profi'" << true << true
                                     << QStringList{"P3"};
    // "e" occurs in every fixture name, but with only the invisible box checked, only P2 remains.
    QTest::newRow("only invisible") << false << int(SearchField::AlleFelder) << "e" << false << true
                                    << QStringList{"P2"};
    QTest::newRow("visible") << true << int(SearchOption::Sichtbar) << "" << false << false
                             << QStringList{"P1", "P1", "P3", "P4"};
    QTest::newRow("invisible") << true << int(SearchOption::Unsichtbar) << "" << false << false << QStringList{"P2"};
    QTest::newRow("linked") << true << int(SearchOption::Verknuepft) << "" << false << false << QStringList{"P1", "P1"};
    QTest::newRow("not linked") << true << int(SearchOption::Unverknuepft) << "" << false << false
                                << QStringList{"P2", "P3", "P4"};
    QTest::newRow("with price") << true << int(SearchOption::MitPreis) << "" << false << false
                                << QStringList{"P1", "P1", "P3", "P4"};
    QTest::newRow("without price") << true << int(SearchOption::OhnePreis) << "" << false << false << QStringList{"P2"};
    // Both Abbildung and Abbildung_Detail count as a picture, so P1 and P3 match and P4, with
    // neither, does not.
    QTest::newRow("with picture") << true << int(SearchOption::MitAbbildung) << "" << false << false
                                  << QStringList{"P1", "P1", "P3"};
    QTest::newRow("without picture") << true << int(SearchOption::OhneAbbildung) << "" << false << false
                                     << QStringList{"P2", "P4"};
}

void TestSearch::searchFromTheList()
{
    QFETCH(bool, optionPage);
    QFETCH(int, choice);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    QFETCH(bool, invisible);
    QFETCH(QStringList, rows);
    // Starts on a product other than the expected last one, so the final checks prove the search
    // moved the selection.
    selectNumber(rows.last() == QLatin1String("P1") ? QStringLiteral("P4") : QStringLiteral("P1"));

    bool listShown = false;
    onDialog<TSuchauswahlForm>([&](TSuchauswahlForm* f) {
        f->showPage(optionPage);
        if (optionPage) {
            f->OptionButtons.at(choice)->click();
        } else {
            f->SuchEdit->setText(text);
            f->FieldButtons.at(choice)->click();
        }
        f->SichtbarCheck->setChecked(visible);
        f->UnsichtbarCheck->setChecked(invisible);
        // The result list handler is queued before SuchenBtn opens the list. NavLast then
        // WaehlenBtn takes the last row, which is the one the checks expect.
        if (rows.size() > 1)
            onDialog<TSuchergebnisForm>([&](TSuchergebnisForm* list) {
                listShown = true;
                QCOMPARE(listedNumbers(list), rows);
                list->NavLast->click();
                list->WaehlenBtn->click();
            });
        f->SuchenBtn->click();
    });
    QAction* search = w->action(QStringLiteral("ActionSearch"));
    QVERIFY(search->isEnabled());
    search->trigger();
    QCOMPARE(listShown, rows.size() > 1);
    QCOMPARE(Messages::count(), 0);
    QCOMPARE(currentNumber(), rows.last());
    // The data module's ProductQuery moves to the chosen product as well, not only the grid, and
    // the search query is closed afterwards.
    QCOMPARE(TDM::instance()->ProductQuery->value(QStringLiteral("ArtikelNr")).toString(), rows.last());
    QVERIFY(!TDM::instance()->SuchQuery->isActive());
}

void TestSearch::refusedAndUnmatchedStayInTheOptions()
{
    selectNumber(QStringLiteral("P1"));
    int rounds = 0;
    onDialog<TSuchauswahlForm>([&](TSuchauswahlForm* f) {
        ++rounds;
        // Checks text fit and Tab order while the options dialog is open, before any search.
        const QStringList cut = test::textsFit(f);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        f->showPage(false);
        f->FieldButtons.at(int(SearchField::Produktbezeichnung))->click();
        const QStringList order = test::tabOrder(f, {{"TextPageBtn", "SuchEdit"},
                                                     {"SuchEdit", "Field2"},
                                                     {"Field2", "SichtbarCheck"},
                                                     {"SichtbarCheck", "UnsichtbarCheck"},
                                                     {"UnsichtbarCheck", "SuchenBtn"},
                                                     {"SuchenBtn", "CancelBtn"}});
        QVERIFY2(order.isEmpty(), qPrintable(order.join(u'\n')));

        // blanks only: refused, the dialog stays with the focus in the text
        f->SuchEdit->setText(QStringLiteral("   "));
        f->SuchenBtn->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie einen Suchtext an!"));
        QVERIFY(f->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->SuchEdit);
        // neither visibility: refused, the focus on the first box
        f->SuchEdit->setText(QStringLiteral("gibt es nicht"));
        f->SichtbarCheck->setChecked(false);
        f->UnsichtbarCheck->setChecked(false);
        f->SuchenBtn->click();
        QVERIFY(Messages::last().text.startsWith(QStringLiteral("Wählen Sie mindestens eine")));
        QVERIFY(f->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->SichtbarCheck);
        f->SichtbarCheck->setChecked(true);
        // no match: the message, then the options again as they were left
        onDialog<TSuchauswahlForm>([&](TSuchauswahlForm* again) {
            ++rounds;
            QCOMPARE(Messages::last().text, QStringLiteral("Keine Übereinstimmung gefunden!"));
            QCOMPARE(again->SuchEdit->text(), QStringLiteral("gibt es nicht"));
            QVERIFY(again->FieldButtons.at(int(SearchField::Produktbezeichnung))->isChecked());
            QVERIFY(again->SichtbarCheck->isChecked());
            QVERIFY(!again->UnsichtbarCheck->isChecked());
            again->CancelBtn->click();
        });
        f->SuchenBtn->click();
    });
    w->action(QStringLiteral("ActionSearch"))->trigger();
    QCOMPARE(rounds, 2);
    // Cancelling the reopened options leaves the selection on P1.
    QCOMPARE(currentNumber(), QStringLiteral("P1"));
}

// NeueSucheBtn in the result list goes back to the options with the earlier choice still set. The
// second list is cancelled, which must leave P2 selected and the search query closed.
void TestSearch::newSearchAndCancel()
{
    selectNumber(QStringLiteral("P2"));
    int lists = 0;
    onDialog<TSuchauswahlForm>([&](TSuchauswahlForm* f) {
        f->showPage(true);
        f->OptionButtons.at(int(SearchOption::MitPreis))->click();
        onDialog<TSuchergebnisForm>([&](TSuchergebnisForm* list) {
            ++lists;
            QCOMPARE(list->windowTitle(), QStringLiteral("Suchergebnis"));
            QCOMPARE(list->FieldLabel->text(), QStringLiteral("Suche:"));
            QCOMPARE(list->FieldEdit->text(), QStringLiteral("alle"));
            // An option search has no search text, so the result list has no TextEdit at all.
            QVERIFY(!list->TextEdit);
            const QStringList cut = test::textsFit(list);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
            // the filter keeps the first remaining row focused
            QTest::keyClicks(list->FilterEdit, QStringLiteral("besen"));
            QCOMPARE(listedNumbers(list), QStringList{"P4"});
            QCOMPARE(list->focusedId(), QStringLiteral("4"));
            QCOMPARE(list->RecordLabel->text(), QStringLiteral("Datensatz 1/1"));
            onDialog<TSuchauswahlForm>([&](TSuchauswahlForm* again) {
                QVERIFY(again->OptionButtons.at(int(SearchOption::MitPreis))->isChecked());
                again->showPage(false);
                again->FieldButtons.at(int(SearchField::ArtikelNr))->click();
                again->SuchEdit->setText(QStringLiteral("P"));
                again->SichtbarCheck->setChecked(true);
                again->UnsichtbarCheck->setChecked(true);
                // ArtikelNr "P" with both visibilities matches every product, and P1 counts twice
                // for its two prices. That gives five rows, so NavNext shows 2/5.
                onDialog<TSuchergebnisForm>([&](TSuchergebnisForm* second) {
                    ++lists;
                    QCOMPARE(second->FieldEdit->text(), QStringLiteral("ArtikelNr."));
                    QCOMPARE(second->TextEdit->text(), QStringLiteral("P"));
                    second->NavNext->click();
                    QCOMPARE(second->RecordLabel->text(), QStringLiteral("Datensatz 2/5"));
                    second->CancelBtn->click();
                });
                again->SuchenBtn->click();
            });
            list->NeueSucheBtn->click();
        });
        f->SuchenBtn->click();
    });
    w->action(QStringLiteral("ActionSearch"))->trigger();
    QCOMPARE(lists, 2);
    QCOMPARE(currentNumber(), QStringLiteral("P2"));
    QVERIFY(!TDM::instance()->SuchQuery->isActive());
}

void TestSearch::productNotInTheListMovesNothing()
{
    // The Kräuter list holds only P1. Searching for P4, which exists but is not listed, must leave
    // both the grid and ProductQuery on P1.
    for (TShopTreeItem* n : w->tree()->allNodes())
        if (n->cell(CellId) == m_kraeuter)
            w->tree()->setCurrentItem(n);
    QVERIFY(w->loadProductList());
    QCOMPARE(w->productList()->rowCount(), 1);
    onDialog<TSuchauswahlForm>([](TSuchauswahlForm* f) {
        f->showPage(false);
        f->FieldButtons.at(int(SearchField::ArtikelNr))->click();
        f->SuchEdit->setText(QStringLiteral("P4"));
        f->SuchenBtn->click();
    });
    w->action(QStringLiteral("ActionSearch"))->trigger();
    QCOMPARE(currentNumber(), QStringLiteral("P1"));
    QCOMPARE(TDM::instance()->ProductQuery->value(QStringLiteral("ArtikelNr")).toString(), QStringLiteral("P1"));
}

void TestSearch::searchFromTheProductEditor()
{
    selectNumber(QStringLiteral("P1"));
    QString shown;
    // ActionEditProduct opens the editor for P1 through the productEditor hook set in open(). Its
    // search button uses the same options dialog, and finding "BESEN" loads P4, read before
    // Cancel.
    onDialog<TShopEditProductForm>([&](TShopEditProductForm* editor) {
        QVERIFY(editor->SearchBtn->isEnabled());
        onDialog<TSuchauswahlForm>([](TSuchauswahlForm* f) {
            f->showPage(false);
            f->FieldButtons.at(int(SearchField::Produktbezeichnung))->click();
            f->SuchEdit->setText(QStringLiteral("BESEN"));
            f->SuchenBtn->click();
        });
        editor->SearchBtnClick();
        shown = editor->DBArtikelNr->text();
        editor->CancelBtn->click();
    });
    w->action(QStringLiteral("ActionEditProduct"))->trigger();
    QCOMPARE(shown, QStringLiteral("P4"));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
