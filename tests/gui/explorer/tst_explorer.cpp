// The explorer window on a shop made from the demo template in a throw-away installation.
#include "app/explorerscope.h"
#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/quitsignals.h"
#include "app/shopexplorer.h"
#include "common/dialogchecks.h"
#include "common/testfolders.h"
#include "data/datamodule.h"
#include "data/shoptree.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"
#include "support/ui/editstring.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <memory>
#include <optional>

using ladora::test::copyTree;

using namespace ladora;

namespace {

// An installation with the templates and designs of the built tree and one shop from the demo template.
struct Installation
{
    // The installation folder, removed together with the struct and everything copied into it.
    QTemporaryDir dir;
    QString root;

    // Copies the demo database, the empty database and the shop templates from the build tree
    // named by LADORA_TREE into a fresh folder, and adds empty "shops" and "dll" folders. It then
    // resets the global state, the shop register and the test hooks, and either opens the demo
    // shop or creates "Gartenshop" from the "DemoShop" template. A constructor cannot use QVERIFY,
    // so the outcome goes into ok for the caller to check.
    explicit Installation(bool demoShop)
    {
        root = dir.path();
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        for (const char* sub : {"global/db/demoshop", "global/db/empty", "shopvorlagen"})
            copyTree(tree + QLatin1Char('/') + QLatin1String(sub), root + QLatin1Char('/') + QLatin1String(sub));
        QDir().mkpath(root + "/shops");
        QDir().mkpath(root + "/dll");
        // The state is reset to defaults before installDir is set, so nothing from a shop opened
        // by an earlier test survives into this one.
        appState() = AppState();
        appState().installDir = root;
        shopRegister().clear();
        Messages::clearNextAnswers();
        Messages::resetLog();
        TShopEditStringForm::clearHooks();
        if (demoShop)
            ok = openDemoShop();
        else
            ok = createShop(QStringLiteral("Gartenshop"), QStringLiteral("DemoShop"));
    }
    // Puts the global state and the shop register back to their defaults before the folder is
    // removed, so neither still points into it.
    ~Installation()
    {
        appState() = AppState();
        shopRegister().clear();
    }
    // The default member initializer runs before the constructor body, which then overwrites it
    // with the result of opening or creating the shop.
    bool ok = false;
};

// Runs the statement on the data module's connection with positional binds and returns the first
// column of the first row as an int. It returns -1 when the query fails or yields no row, which
// keeps a failure apart from a count of 0. For a statement that is not a count, such as the
// indexer's id, it returns that first value.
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

// A linear scan over all nodes that returns the first node whose caption matches, or nullptr. With
// duplicate captions, only the first one is ever found.
TShopTreeItem* nodeByCaption(TShopExplorerForm& w, const QString& caption)
{
    for (TShopTreeItem* n : w.tree()->allNodes())
        if (n->caption() == caption)
            return n;
    return nullptr;
}

// Reads the article number of each row in the model's current order, through the edit role.
QStringList listedArtikelNr(TShopExplorerForm& w)
{
    QStringList list;
    TProductListModel* m = w.productList();
    for (int r = 0; r < m->rowCount(); ++r)
        list << m->index(r, m->artikelNrColumn()).data(Qt::EditRole).toString();
    return list;
}

// Makes the matching row current and the only selected row, using ClearAndSelect together with
// Rows. When no row matches, QFAIL marks the test failed and returns from this helper.
void selectRowOf(TShopExplorerForm& w, const QString& artikelNr)
{
    TProductListModel* m = w.productList();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, m->artikelNrColumn()).data(Qt::EditRole).toString() == artikelNr) {
            w.grid()->selectionModel()->setCurrentIndex(
                m->index(r, m->artikelNrColumn()), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    QFAIL(qPrintable("no row " + artikelNr));
}

bool enabled(TShopExplorerForm& w, const char* name)
{
    // Looks the action up by its object name, the same name the tests pass as a string.
    return w.action(QString::fromLatin1(name))->isEnabled();
}

// A menu as text: one line per entry, "-" for a separator, the shortcut after a tab.
QStringList entries(const QList<QAction*>& actions, bool withTips = false)
{
    QStringList list;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            list << QStringLiteral("-");
            continue;
        }
        // With withTips, the tool bar's tooltips are compared instead of its texts. That is why
        // the tool bar expects "Neuer Shop" where the menu shows "Neuer Shop...".
        QString line = withTips ? a->toolTip() : a->text();
        if (!a->shortcut().isEmpty())
            line += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::PortableText);
        list << line;
    }
    return list;
}

// Counts the events of one type an object receives.
class EventCount : public QObject
{
public:
    // Installs itself as an event filter as soon as it is constructed, so counting starts at once.
    EventCount(QObject* watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        // Returns false so every event still reaches the watched object; the filter only counts.
        return false;
    }

private:
    // The single event type that is counted.
    QEvent::Type m_type;
};

} // namespace

class TestExplorer : public QObject
{
    Q_OBJECT

private:
    // Set by open() and reset in cleanup(), so each test function gets its own installation and
    // window.
    std::unique_ptr<Installation> inst;
    std::unique_ptr<TShopExplorerForm> w;

    // Builds the installation, the window and the loaded shop in that order. A failed QVERIFY here
    // returns from open only, and the calling test goes on to record its own failure.
    void open(bool demo)
    {
        inst = std::make_unique<Installation>(demo);
        QVERIFY(inst->ok);
        w = std::make_unique<TShopExplorerForm>();
        // Publishing and the FTP account come from other parts; connected here they follow the tables.
        w->wireCommand(QStringLiteral("ActionPublish"), [] {});
        w->wireCommand(QStringLiteral("ActionFTPSettings"), [] {});
        QVERIFY(w->loadShop());
    }
    // Makes the node with this caption current. The final comparison confirms the tree accepted
    // the change rather than keeping the old node.
    void select(const QString& caption)
    {
        TShopTreeItem* n = nodeByCaption(*w, caption);
        QVERIFY2(n, qPrintable(caption));
        w->tree()->setCurrentItem(n);
        QCOMPARE(w->tree()->currentItem(), n);
    }

private slots:
    void cleanup()
    {
        // The window goes first, so it is gone before the installation's destructor resets the
        // global state and removes the folder.
        w.reset();
        inst.reset();
    }

    void loadsTheShopWithItsFixedNodes()
    {
        open(false);
        QCOMPARE(w->windowTitle(), QStringLiteral("www.ladora-shop.de V2.11  [Gartenshop]"));
        QVERIFY(w->shopOpen());
        // The fixed nodes carry negative ids in their id cell: -3 for the buffer and -1 for
        // "Kategorien".
        QCOMPARE(w->tree()->bufferNode()->cell(CellId), QStringLiteral("-3"));
        QCOMPARE(w->tree()->kategorienNode()->cell(CellId), QStringLiteral("-1"));
        QCOMPARE(w->selectedNodeIndex(), 0);
        QCOMPARE(w->productList()->rowCount(), 0); // the root lists nothing
        // In a fresh installation the new shop is the first one, so it gets number 1.
        QCOMPARE(w->shopNumber(), 1);
        // The home page holds a linked product: its icon says so.
        QCOMPARE(w->tree()->nodeAt(1)->iconPosition(), 12);
    }

    void enablingTables_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        // The shop-level commands: enabled for the shop created here, disabled on the demo shop,
        // whose row lists them under "off".
        const QStringList shopOn = {"ActionRenameShop", "ActionFTPSettings", "ActionPublish"};
        QTest::newRow("own shop, category") << false << "Kräuter"
                                            << (shopOn + QStringList{"ActionNewSubCategory", "ActionRenameCategory",
                                                                     "ActionDeleteCategory", "ActionNewMainCategory"})
                                            << QStringList{"ActionEditCategory", "ActionPreview"};
        QTest::newRow("demo shop, category")
            << true << "Kräuter"
            << QStringList{"ActionNewSubCategory", "ActionRenameCategory", "ActionDemoShop", "ActionCut", "ActionCopy"}
            << shopOn;
        // "Kategorien" is the container one level below the root. It may take new categories, but
        // it cannot be renamed, deleted or edited.
        QTest::newRow("level 1 container")
            << false << "Kategorien" << QStringList{"ActionNewSubCategory", "ActionNewMainCategory", "ActionCut"}
            << QStringList{"ActionRenameCategory", "ActionDeleteCategory", "ActionEditCategory"};
        // the demo keeps one product in the buffer
        QTest::newRow("buffer") << false << "Datenpuffer" << QStringList{"ActionNewMainCategory", "ActionEmptyBuffer"}
                                << QStringList{"ActionNewSubCategory", "ActionRenameCategory", "ActionCopyToBuffer"};
    }
    void enablingTables()
    {
        QFETCH(bool, demo);
        QFETCH(QString, node);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        open(demo);
        select(node);
        // Each name is checked on its own and printed on failure, so the report names the wrong
        // action.
        for (const QString& a : on)
            QVERIFY2(w->action(a)->isEnabled(), qPrintable(a));
        for (const QString& a : off)
            QVERIFY2(!w->action(a)->isEnabled(), qPrintable(a));
        // The context menus are copies named "P_…" with the same states and no shortcut.
        auto* copy = w->TreePopup->findChild<QAction*>(QStringLiteral("P_ActionRenameCategory"));
        // The context menu copy must exist, share its enabled state with the main action, and have
        // no shortcut.
        QVERIFY(copy);
        QCOMPARE(copy->isEnabled(), enabled(*w, "ActionRenameCategory"));
        QVERIFY(copy->shortcut().isEmpty());
        QVERIFY(w->GridPopup->findChild<QAction*>(QStringLiteral("P_ActionCut")));
    }

    void menusAndToolBar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Shop") << "MenuShop"
                              << QStringList{"Neuer Shop...",
                                             "Shop öffnen...\tF3",
                                             "Shop umbenennen...",
                                             "Shop löschen...",
                                             "-",
                                             "Demoshop öffnen",
                                             "-",
                                             "Shop Vorschau\tF8",
                                             "Shop veröffentlichen...\tF9",
                                             "-",
                                             "Shop Einstellungen...",
                                             "FTP Einstellungen...",
                                             "-",
                                             "Beenden\tAlt+F4"};
        QTest::newRow("Einrichtung") << "MenuEinrichtung" << QStringList{"Kopfdaten...\tCtrl+1",
                                                                         "Währung/Steuer...\tCtrl+2",
                                                                         "Versandarten...\tCtrl+3",
                                                                         "Zahlungsweisen...\tCtrl+4",
                                                                         "Bestellung...\tCtrl+5",
                                                                         "Hinweise...\tCtrl+6",
                                                                         "Suchmaschineneinträge...\tCtrl+7",
                                                                         "-",
                                                                         "Grafikpool..."};
        QTest::newRow("Links") << "MenuLinks" << QStringList{"Service...\tAlt+1",        "Kontakt...\tAlt+2",
                                                             "Warenkorb...\tAlt+3",      "Impressum...\tAlt+4",
                                                             "Homepage...\tAlt+5",       "Sitemap...\tAlt+6",
                                                             "Eigene...\tAlt+7",         "-",
                                                             "Linkeinträge sortieren..."};
        QTest::newRow("Kategorien") << "MenuKategorien"
                                    << QStringList{"Neue Hauptkategorie",
                                                   "Neue Unterkategorie",
                                                   "Bearbeiten...",
                                                   "-",
                                                   "Umbenennen\tF2",
                                                   "Löschen",
                                                   "-",
                                                   "Neues Produkt und Verknüpfung in Kategorie 'Kräuter' anlegen...",
                                                   "-",
                                                   "Kategorie Vorschau"};
        QTest::newRow("Design") << "MenuDesign" << QStringList{"Design wechseln...\tF6", "Design bearbeiten...\tF7"};
        // the test installation has no help file: its two entries and their separator are gone
        QTest::newRow("Hilfe") << "MenuHelp"
                               << QStringList{"Online - Hilfe", "Online - Homepage", "Online - Bestellung", "-",
                                              "Info..."};
        QTest::newRow("tool bar") << "ToolBar1"
                                  << QStringList{"Neuer Shop",
                                                 "Shop öffnen\tF3",
                                                 "-",
                                                 "Shop Vorschau\tF8",
                                                 "Shop veröffentlichen\tF9",
                                                 "-",
                                                 "Alle Kategorien öffnen",
                                                 "Alle Kategorien schließen",
                                                 "Neue Hauptkategorie",
                                                 "Neue Unterkategorie"};
    }
    void menusAndToolBar()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, expected);
        open(false);
        select("Kräuter");
        // The tool bar is compared through its tooltips and returns early, so it skips the checks
        // that only apply to menus.
        if (menu == QLatin1String("ToolBar1")) {
            QCOMPARE(entries(w->ToolBar1->actions(), true), expected);
            return;
        }
        // Menus are found by their object names, which are the data rows' first column.
        auto* m = w->findChild<QMenu*>(menu);
        QVERIFY(m);
        QCOMPARE(entries(m->actions()), expected);
        // setup and link entries carry their page as tag
        if (menu == QLatin1String("MenuEinrichtung") || menu == QLatin1String("MenuLinks"))
            for (int page = 0; page < 7; ++page)
                QCOMPARE(m->actions().at(page)->data().toInt(), page);
        // the tree's context menu is the category menu without shortcuts
        if (menu == QLatin1String("MenuKategorien")) {
            // section(…, 0, 0) keeps the text before the tab. For example, "Umbenennen\tF2"
            // becomes "Umbenennen".
            QStringList plain = expected;
            for (QString& line : plain)
                line = line.section(QLatin1Char('\t'), 0, 0);
            QCOMPARE(entries(w->TreePopup->actions()), plain);
        }
    }

    void newCategoryCells_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        // The help context the name prompt is opened with: 11410 for a main category and 11420 for
        // a subcategory.
        QTest::addColumn<int>("help");
        QTest::newRow("main") << "Kategorien"
                              << "ActionNewMainCategory"
                              << "Neue Hauptkategorie" << 11410;
        QTest::newRow("sub") << "Saatgut"
                             << "ActionNewSubCategory"
                             << "Neue Unterkategorie" << 11420;
    }
    void newCategoryCells()
    {
        QFETCH(QString, parent);
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(int, help);
        open(false);
        select(parent);
        // The indexer's id before the new category. The category takes before + 1 as its index in
        // cell 4, and the indexer's id moves on to that same value.
        const int before = count("select id from indexer");
        // Queues the name the prompt returns. shownTexts records what the prompt was prefilled
        // with, here "Neue Kategorie".
        TShopEditStringForm::setNextText(QStringLiteral("Obstbäume"));
        w->action(action)->trigger();
        QCOMPARE(TShopEditStringForm::shownTexts(), QStringList{"Neue Kategorie"});
        const auto asked = TShopEditStringForm::lastRequest();
        QCOMPARE(asked.caption, caption);
        QCOMPARE(asked.label, QStringLiteral("Kategoriename:"));
        QCOMPARE(asked.helpContext, help);
        QCOMPARE(asked.emptyMessage, QStringLiteral("Geben Sie einen Kategorienamen an!"));
        QCOMPARE(asked.maxLength, 100);
        TShopTreeItem* n = w->tree()->selectedNode();
        QCOMPARE(n->caption(), QStringLiteral("Obstbäume"));
        QCOMPARE(n->parent(), nodeByCaption(*w, parent));
        // The new node is appended as the last child of the chosen parent.
        QCOMPARE(n->parent()->child(n->parent()->childCount() - 1), n);
        QCOMPARE(count("select id from indexer"), before + 1);
        // Twenty empty strings, with the cells a new category sets filled in. The comparison
        // covers all twenty cells, so any other cell that is not empty fails the test.
        QStringList expected(20);
        expected[0] = "Y";
        expected[4] = QString::number(before + 1);
        expected[5] = "1";
        expected[6] = "0";
        expected[8] = "1";
        expected[11] = "right";
        expected[16] = "index_home";
        QCOMPARE(n->cells(), expected);
        QCOMPARE(n->iconPosition(), 4);
        // It survives saving and loading the tree.
        QVERIFY(w->saveTree());
        // Saves the tree, then loads the shop again from the saved file, so the new node must be
        // found again after the reload.
        QVERIFY(w->loadShop());
        QVERIFY(nodeByCaption(*w, "Obstbäume"));
    }

    void renameRefusesCharacters_data()
    {
        // Each row holds a name with one refused character. The error message must name exactly
        // that character.
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("character");
        QTest::newRow("percent") << "Kräuter 50%"
                                 << "%";
        QTest::newRow("star") << "Kräuter*"
                              << "*";
        QTest::newRow("quote") << "Kräuter \"frisch\""
                               << "\"";
    }
    void renameRefusesCharacters()
    {
        QFETCH(QString, bad);
        QFETCH(QString, character);
        open(false);
        select("Kräuter");
        // Two queued texts. The first is refused and the prompt is shown again, prefilled with it,
        // as the second entry in shownTexts shows. The second text is then accepted.
        TShopEditStringForm::setNextText(bad);
        TShopEditStringForm::setNextText(QStringLiteral("Küchenkräuter & Tee"));
        w->action(QStringLiteral("ActionRenameCategory"))->trigger();
        // The dialog came back with the refused text.
        QCOMPARE(TShopEditStringForm::shownTexts(), (QStringList{"Kräuter", bad}));
        QCOMPARE(TShopEditStringForm::lastRequest().caption, QStringLiteral("Kategorienamen ändern"));
        QCOMPARE(TShopEditStringForm::lastRequest().helpContext, 11440);
        QCOMPARE(TShopEditStringForm::lastRequest().maxLength, 100);
        QCOMPARE(Messages::last().type, MsgType::Error);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Kategoriename unzulässig!\r\rZeichen %1 ist unzulässig").arg(character));
        QCOMPARE(w->tree()->selectedNode()->caption(), QStringLiteral("Küchenkräuter & Tee"));
        // The first status panel shows the caption with one leading space.
        QCOMPARE(w->StatusPanel0->text(), QStringLiteral(" Küchenkräuter & Tee"));
    }

    void deleteRemovesTheSubtreesLinks()
    {
        open(false);
        TShopTreeItem* pflanzen = nodeByCaption(*w, "Pflanzen");
        // The subtree has four ids, and the tree loses exactly four nodes below. The ids limit the
        // link counts to the deleted part.
        const QStringList ids = w->tree()->subtreeIds(pflanzen);
        QCOMPARE(ids.size(), 4);
        // Builds an SQL list from the ids, in the form "(a,b,c,d)".
        const QString in = "(" + ids.join(',') + ")";
        QVERIFY(count("select count(*) from zuordnung where kategorie_id in " + in) > 0);
        // The links outside the subtree and the number of products are taken beforehand. This
        // shows the delete removes only links inside the subtree and keeps every product.
        const int others = count("select count(*) from zuordnung where kategorie_id not in " + in);
        const int products = count("select count(*) from produkt");
        const int nodes = w->tree()->allNodes().size();
        select("Pflanzen");
        // Queues "Yes" for the confirmation that the delete asks for.
        Messages::setNextAnswer(MsgAnswer::Yes);
        w->action(QStringLiteral("ActionDeleteCategory"))->trigger();
        QCOMPARE(Messages::last().caption, QStringLiteral("Kategorie löschen"));
        QCOMPARE(count("select count(*) from zuordnung where kategorie_id in " + in), 0);
        QCOMPARE(count("select count(*) from zuordnung where kategorie_id not in " + in), others);
        QCOMPARE(count("select count(*) from produkt"), products);
        QVERIFY(!nodeByCaption(*w, "Pflanzen"));
        QVERIFY(!nodeByCaption(*w, "Kräuter"));
        QCOMPARE(w->tree()->allNodes().size(), nodes - 4);

        // "No" leaves everything alone.
        select("Saatgut");
        // "No" to the same confirmation must leave the node in the tree.
        Messages::setNextAnswer(MsgAnswer::No);
        w->action(QStringLiteral("ActionDeleteCategory"))->trigger();
        QVERIFY(nodeByCaption(*w, "Saatgut"));
    }

    void dragAcceptance_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("accepted");
        // Each row names the dragged category, the target and whether the drop is accepted. Only
        // sibling and other main categories are accepted targets.
        QTest::newRow("sibling category") << "Kräuter"
                                          << "Stauden" << true;
        QTest::newRow("other main category") << "Kräuter"
                                             << "Saatgut" << true;
        QTest::newRow("onto level 1") << "Kräuter"
                                      << "Kategorien" << false;
        QTest::newRow("onto home page") << "Kräuter"
                                        << "Gartenwelt" << false;
        QTest::newRow("onto itself") << "Kräuter"
                                     << "Kräuter" << false;
        QTest::newRow("into the buffer") << "Kräuter"
                                         << "Datenpuffer" << false;
        QTest::newRow("below the buffer") << "Kräuter"
                                          << "Ablage" << false;
        QTest::newRow("level 2 into own child") << "Pflanzen"
                                                << "Kräuter" << false;
        QTest::newRow("onto parent whose last child it is") << "Obstgehölze"
                                                            << "Pflanzen" << false;
        QTest::newRow("level 1 node is never dragged") << "Kategorien"
                                                       << "Saatgut" << false;
    }
    void dragAcceptance()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        open(false);
        // a node of the buffer section, two levels down
        TShopTreeItem* holder = w->tree()->appendChild(w->tree()->bufferNode(), TShopTree::newCategory("Fach", 900));
        w->tree()->appendChild(holder, TShopTree::newCategory("Ablage", 901));
        TShopTreeItem* from = nodeByCaption(*w, dragged);
        // The home page node is taken by its position, 1, instead of by caption.
        TShopTreeItem* to = target == "Gartenwelt" ? w->tree()->nodeAt(1) : nodeByCaption(*w, target);
        QVERIFY(from && to);
        // The check goes through draggedCategory(), so it uses what the tree stored, not the local
        // pointer.
        w->tree()->setDraggedCategory(from);
        QCOMPARE(w->tree()->canDropCategory(w->tree()->draggedCategory(), to), accepted);
    }

    void dropCases()
    {
        open(false);
        TShopTreeWidget* t = w->tree();
        // Lists the captions of a node's direct children in their current order.
        auto children = [&](const QString& caption) {
            QStringList list;
            QTreeWidgetItem* p = nodeByCaption(*w, caption);
            for (int i = 0; i < p->childCount(); ++i)
                list << TShopTreeWidget::node(p->child(i))->caption();
            return list;
        };
        QCOMPARE(children("Pflanzen"), (QStringList{"Kräuter", "Stauden", "Obstgehölze"}));
        // directly before the target: the two swap
        t->moveCategory(nodeByCaption(*w, "Kräuter"), nodeByCaption(*w, "Stauden"), false);
        QCOMPARE(children("Pflanzen"), (QStringList{"Stauden", "Kräuter", "Obstgehölze"}));
        // onto the last child: behind it
        t->moveCategory(nodeByCaption(*w, "Stauden"), nodeByCaption(*w, "Obstgehölze"), false);
        QCOMPARE(children("Pflanzen"), (QStringList{"Kräuter", "Obstgehölze", "Stauden"}));
        // elsewhere: in front of the target
        t->moveCategory(nodeByCaption(*w, "Gemüsesamen"), nodeByCaption(*w, "Kräuter"), false);
        QCOMPARE(children("Pflanzen"), (QStringList{"Gemüsesamen", "Kräuter", "Obstgehölze", "Stauden"}));
        QCOMPARE(children("Saatgut"), QStringList{"Blumensamen"});
        // with Ctrl: first child of the target
        t->moveCategory(nodeByCaption(*w, "Blumensamen"), nodeByCaption(*w, "Kräuter"), true);
        QCOMPARE(children("Kräuter"), QStringList{"Blumensamen"});
        // As the first child of "Kräuter", "Blumensamen" lands one level below it, at level 4.
        QCOMPARE(TShopTreeWidget::level(nodeByCaption(*w, "Blumensamen")), 4);
        // the order is what gets saved
        const TShopTree saved = w->currentTree();
        // currentTree() turns the widget back into a tree. Both the level and the parent must
        // match what the widget shows.
        QCOMPARE(saved.node(saved.indexOfCaption("Blumensamen")).level, 4);
        QCOMPARE(saved.parentOf(saved.indexOfCaption("Blumensamen")), saved.indexOfCaption("Kräuter"));
    }

    void cutAndPasteAcrossCategories()
    {
        open(false);
        select("Kräuter");
        QVERIFY(listedArtikelNr(*w).contains("GW-1002"));
        selectRowOf(*w, "GW-1002");
        // The product's id is kept, because the article number alone would not tell the copy from
        // the original in the link table.
        const QString id = w->productList()->productId(w->grid()->currentIndex().row());
        // The cut asks for confirmation first; "Yes" is queued for it.
        Messages::setNextAnswer(MsgAnswer::Yes);
        w->action(QStringLiteral("ActionCut"))->trigger();
        QCOMPARE(Messages::last().caption, QStringLiteral("Produkt ausschneiden"));
        QVERIFY(Messages::last().text.contains("'GW-1002'"));
        QVERIFY(!listedArtikelNr(*w).contains("GW-1002"));
        // Cutting removes every link of the product and sets its "ausgeschnitten" flag to 1. The
        // product row itself stays.
        QCOMPARE(count("select count(*) from zuordnung where produkt_id=?", {id}), 0);
        QCOMPARE(count("select ausgeschnitten from produkt where id=?", {id}), 1);

        select("Stauden");
        QVERIFY(!listedArtikelNr(*w).contains("GW-1002"));
        QVERIFY(enabled(*w, "ActionPaste"));
        // Pasting links the product into the current node, clears the flag, and leaves that row as
        // the only selected and current one.
        w->action(QStringLiteral("ActionPaste"))->trigger();
        QVERIFY(listedArtikelNr(*w).contains("GW-1002"));
        QCOMPARE(w->productList()->productId(w->grid()->currentIndex().row()), id);
        QCOMPARE(w->grid()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(count("select count(*) from zuordnung where produkt_id=?", {id}), 1);
        QCOMPARE(count("select ausgeschnitten from produkt where id=?", {id}), 0);
        // still on the clipboard: a second paste links it again elsewhere
        QVERIFY(enabled(*w, "ActionPaste"));
        select("Saatgut");
        w->action(QStringLiteral("ActionPaste"))->trigger();
        // Each paste adds one link, so after two pastes the product has two links.
        QCOMPARE(count("select count(*) from zuordnung where produkt_id=?", {id}), 2);
    }

    void closingSavesTheTree()
    {
        open(false);
        select("Stauden");
        TShopEditStringForm::setNextText(QStringLiteral("Stauden & Gräser"));
        w->action(QStringLiteral("ActionRenameCategory"))->trigger();
        // close() returns true when the window accepted the close. The saved tree file is then
        // read back without the window.
        QVERIFY(w->close());
        TShopTree saved;
        QVERIFY(saved.load(treeFile()));
        QVERIFY(saved.indexOfCaption("Stauden & Gräser") > 0);
        // The old caption must be gone, so the file holds the renamed node and not a copy beside
        // it.
        QCOMPARE(saved.indexOfCaption("Stauden"), -1);
    }

    void removeLinksAsksOnlyOutsideTheBuffer()
    {
        open(false);
        auto* entry = w->findChild<QAction*>(QStringLiteral("ProdDelItem"));
        QVERIFY(entry);
        select("Datenpuffer");
        QCOMPARE(w->productList()->rowCount(), 1);
        // The one product the buffer holds. The removal that follows must keep its product row.
        const QString buffered = w->productList()->productId(0);
        QVERIFY(entry->text().startsWith("Produkt mit ArtikelNr.: '"));
        Messages::resetLog();
        // In the buffer the entry removes the link without asking, so no message is logged.
        entry->trigger();
        QCOMPARE(Messages::count(), 0);
        QCOMPARE(w->productList()->rowCount(), 0);
        // -3 is the buffer node's id, so no link to the buffer is left.
        QCOMPARE(count("select count(*) from zuordnung where kategorie_id=-3"), 0);
        QCOMPARE(count("select count(*) from produkt where id=?", {buffered}), 1); // the product stays
        QCOMPARE(w->tree()->bufferNode()->iconPosition(), 14);

        select("Kräuter");
        selectRowOf(*w, "GW-1004");
        QCOMPARE(entry->text(), QStringLiteral("Verknüpfung für Produkt mit ArtikelNr.: 'GW-1004' aus Kategorie "
                                               "'Kräuter' löschen"));
        Messages::setNextAnswer(MsgAnswer::No);
        entry->trigger();
        QCOMPARE(Messages::last().caption, QStringLiteral("Verknüpfung löschen"));
        // Outside the buffer the entry asks, with "No" as the default answer. The first trigger is
        // answered "No" and must keep the link.
        QCOMPARE(Messages::last().defaultAnswer, MsgAnswer::No);
        QVERIFY(listedArtikelNr(*w).contains("GW-1004"));
        Messages::setNextAnswer(MsgAnswer::Yes);
        entry->trigger();
        QVERIFY(!listedArtikelNr(*w).contains("GW-1004"));
        // Removing the link leaves the product itself in the table.
        QCOMPARE(count("select count(*) from produkt where ArtikelNr='GW-1004'"), 1);
    }

    void copyAfterCutPurgesAndSeveralRowsChangeCaptions()
    {
        open(false);
        select("Kräuter");
        selectRowOf(*w, "GW-1002");
        Messages::setNextAnswer(MsgAnswer::Yes);
        w->action(QStringLiteral("ActionCut"))->trigger();
        QVERIFY(enabled(*w, "ActionPurgeCut"));
        // After the cut the product's price row is still there.
        QCOMPARE(count("select count(*) from preis where BestellNr='GW-1002'"), 1);

        // two rows marked: plural captions, and copying them deletes the cut product for good
        TProductListModel* m = w->productList();
        QCOMPARE(m->rowCount(), 3);
        // Selects rows 0 and 1 across every column, which makes the explorer treat the selection
        // as several products.
        w->grid()->selectionModel()->select(QItemSelection(m->index(0, 0), m->index(1, m->columnCount() - 1)),
                                            QItemSelectionModel::ClearAndSelect);
        QVERIFY(w->multiSelection());
        QCOMPARE(w->action(QStringLiteral("ActionCut"))->text(), QStringLiteral("Selektierte Produkte ausschneiden"));
        QCOMPARE(w->action(QStringLiteral("ActionCopy"))->text(), QStringLiteral("Selektierte Produkte kopieren"));
        QCOMPARE(w->action(QStringLiteral("ActionRemoveLink"))->text(),
                 QStringLiteral("Verknüpfungen der selektierten Produkte aus Kategorie 'Kräuter' löschen"));
        QCOMPARE(w->collectSelection().size(), 2);
        w->action(QStringLiteral("ActionCopy"))->trigger();
        // Copying while a cut product is pending deletes that product and its price rows for good,
        // and turns the purge command off.
        QCOMPARE(count("select count(*) from produkt where ArtikelNr='GW-1002'"), 0);
        QCOMPARE(count("select count(*) from preis where BestellNr='GW-1002'"), 0);
        // One copy for each selected row, so two rows get the "kopie" flag.
        QCOMPARE(count("select count(*) from produkt where kopie=1"), 2);
        QVERIFY(!enabled(*w, "ActionPurgeCut"));
    }

    // Captions of the product commands by node kind; "%1" stands for the current row's article number.
    void productCaptions_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("captions");
        const QStringList names = {"ProdNeuItem",  "ProdDelItem",  "ActionDuplicate",
                                   "ActionShrink", "ActionImport", "ActionCopyToBuffer"};
        // An "&" in a caption appears doubled in action texts, because Qt would otherwise read it
        // as a mnemonic marker.
        QTest::newRow("category with & in its caption")
            << "Tee & Kräuter" << names
            << QStringList{"Neues Produkt und Verknüpfung in Kategorie 'Tee && Kräuter' anlegen...",
                           "Verknüpfung für Produkt mit ArtikelNr.: '%1' aus Kategorie 'Tee && Kräuter' löschen",
                           "Duplikat für Produkt mit ArtikelNr.: '%1' in Kategorie 'Tee && Kräuter' anlegen...",
                           "Produktbilder in Kategorie 'Tee && Kräuter' verkleinern...",
                           "Import nach Kategorie 'Tee && Kräuter' ...",
                           "Kopie im Datenpuffer anlegen"};
        QTest::newRow("all products") << "Produkte" << names
                                      << QStringList{"Neues Produkt...",
                                                     "Löschen",
                                                     "Duplikat für Produkt mit ArtikelNr.: '%1' anlegen...",
                                                     "Produktbilder verkleinern...",
                                                     "Import nach Kategorie 'Produkte' ...",
                                                     "Kopie im Datenpuffer anlegen"};
        QTest::newRow("buffer") << "Datenpuffer" << names
                                << QStringList{"Neues Produkt...",
                                               "Produkt mit ArtikelNr.: '%1' aus Datenpuffer löschen",
                                               "Duplikat für Produkt mit ArtikelNr.: '%1' in Kategorie 'Datenpuffer' "
                                               "anlegen...",
                                               "Produktbilder in Kategorie 'Datenpuffer' verkleinern...",
                                               "Import nach Kategorie 'Datenpuffer' ...",
                                               "Kopie im Datenpuffer anlegen"};
        QTest::newRow("container") << "Kategorien" << names
                                   << QStringList{"Neues Produkt...",
                                                  "Löschen",
                                                  "Duplikat für Produkt mit ArtikelNr.: '%1' anlegen...",
                                                  "Produktbilder verkleinern...",
                                                  "Import ...",
                                                  "Kopie im Datenpuffer anlegen"};
        // the first node lists nothing
        QTest::newRow("root, empty list")
            << "" << names << QStringList{"Neues Produkt...", "Löschen",
                                          "Duplizieren...",   "Produktbilder verkleinern...",
                                          "Import ...",       "Kopie im Datenpuffer anlegen"};
    }
    void productCaptions()
    {
        QFETCH(QString, node);
        QFETCH(QStringList, names);
        QFETCH(QStringList, captions);
        open(false);
        // Renames "Kräuter" so the first row can check the escaping of "&".
        if (node == QStringLiteral("Tee & Kräuter"))
            nodeByCaption(*w, "Kräuter")->setCaption(node);
        // An empty name selects the root at position 0, whose list stays empty.
        if (node.isEmpty())
            w->tree()->setCurrentItem(w->tree()->nodeAt(0));
        else
            select(node);
        // Recomputes the command captions for the current node and row before they are read.
        w->refreshCommands();
        TProductListModel* m = w->productList();
        const QModelIndex current = w->grid()->currentIndex();
        // With no current row, the article number is empty. Captions with "%1" then get an empty
        // string.
        const QString art =
            current.isValid() ? m->index(current.row(), m->artikelNrColumn()).data(Qt::EditRole).toString() : QString();
        for (int i = 0; i < names.size(); ++i) {
            QAction* a = w->findChild<QAction*>(names.at(i));
            QVERIFY2(a, qPrintable(names.at(i)));
            const QString expected =
                captions.at(i).contains(QLatin1String("%1")) ? captions.at(i).arg(art) : captions.at(i);
            QCOMPARE(a->text(), expected);
        }
        QCOMPARE(w->action(QStringLiteral("ActionDuplicate"))->toolTip(), w->action("ActionDuplicate")->text());
        // the tool buttons show the entries' captions with single "&"
        auto hint = [this](const char* button) { return w->findChild<QToolButton*>(button)->toolTip(); };
        // Tool button tooltips show the same caption with single "&", so the expected text has its
        // "&&" undone.
        QCOMPARE(hint("ProductNewButton"), QString(captions.at(0)).replace("&&", "&"));
        QCOMPARE(hint("ProductDeleteButton"),
                 QString(captions.at(1).contains(QLatin1String("%1")) ? captions.at(1).arg(art) : captions.at(1))
                     .replace("&&", "&"));
        QCOMPARE(hint("ProductEditButton"), QStringLiteral("Bearbeiten..."));
    }

    void membershipAndIconsAfterLinking()
    {
        open(false);
        select("Kategorien");
        TShopEditStringForm::setNextText(QStringLiteral("Gutscheine 2027"));
        w->action(QStringLiteral("ActionNewMainCategory"))->trigger();
        QCOMPARE(w->productList()->rowCount(), 0);
        TShopTreeItem* gutscheine = nodeByCaption(*w, "Gutscheine 2027");
        // The new category has no products, and its icon position is 4. After the link it becomes
        // 10.
        QCOMPARE(gutscheine->iconPosition(), 4);
        select("Produkte");
        selectRowOf(*w, "GW-1003");
        QStringList shown;
        for (int i = 0; i < w->membershipList()->count(); ++i)
            shown << w->membershipList()->item(i)->text();
        // Membership entries are indented by two spaces.
        QVERIFY(shown.contains("  Kräuter"));
        // a drop of the selected row onto the empty category
        QVERIFY(w->acceptsProductDrop(gutscheine));
        // Neither the container nor the node currently shown accepts a product drop.
        QVERIFY(!w->acceptsProductDrop(nodeByCaption(*w, "Kategorien")));
        QVERIFY(!w->acceptsProductDrop(nodeByCaption(*w, "Produkte"))); // the node being shown
        // The same products are linked twice. Both calls succeed, but only one link row exists
        // afterwards.
        QVERIFY(w->linkProducts(w->collectSelection(), gutscheine));
        QVERIFY(w->linkProducts(w->collectSelection(), gutscheine)); // no second row
        w->refreshMembership();
        QCOMPARE(gutscheine->iconPosition(), 10);
        QCOMPARE(count("select count(*) from zuordnung where kategorie_id=?", {gutscheine->cell(CellId).toInt()}), 1);
        const int rows = w->membershipList()->count();
        QCOMPARE(w->membershipList()->item(rows - 1)->text(), QStringLiteral("  Gutscheine 2027"));
        // a double click selects that node
        w->membershipList()->setCurrentRow(rows - 1);
        // Emitting the signal directly stands in for a real double click on the last entry.
        emit w->membershipList()->itemDoubleClicked(w->membershipList()->item(rows - 1));
        QCOMPARE(w->tree()->currentItem(), gutscheine);
        // After the jump, the list shows the one product linked to the new category.
        QCOMPARE(w->productList()->rowCount(), 1);
    }

    // The home page's first product is linked to three nodes: three entries, two columns, and a
    // list just two rows high. Idle, the list is laid out once and then left alone; every entry is
    // shown whole, a long one on a row of its own.
    void membershipListSettlesAndShowsWholeEntries()
    {
        open(false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        TShopTreeItem* kraeuter = nodeByCaption(*w, "Kräuter");
        QVERIFY(kraeuter);
        // A caption too long to share a row with another entry.
        kraeuter->setCaption(
            QStringLiteral("Mediterrane Kräuter, Kübelpflanzen und Zitrusgewächse für den Wintergarten"));
        w->tree()->setCurrentItem(w->tree()->nodeAt(1));
        QListWidget* list = w->membershipList();
        QCOMPARE(list->count(), 3);
        // Lets the first layout finish before the counters are attached.
        QTest::qWait(50);

        // Counting starts only after the first layout. Any viewport resize or scroll-range change
        // during the idle second would mean the list keeps laying itself out again.
        EventCount resizes(list->viewport(), QEvent::Resize);
        int ranges = 0;
        connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, list, [&ranges] { ++ranges; });
        connect(list->horizontalScrollBar(), &QScrollBar::rangeChanged, list, [&ranges] { ++ranges; });
        QTest::qWait(1000);
        QCOMPARE(resizes.count, 0);
        QCOMPARE(ranges, 0);

        const QFontMetrics metrics = list->fontMetrics();
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            // An item rect wider than the text's advance means the entry is not cut.
            QVERIFY2(list->visualItemRect(list->item(i)).width() > metrics.horizontalAdvance(text), qPrintable(text));
        }
    }

    // Tab walks the window as it is read and leaves the product list at once.
    void keyboardOrder()
    {
        open(false);
        select("Kräuter");
        QVERIFY(w->productList()->rowCount() > 1);
        // Each pair is one Tab step: from the tree to the filter, then to the grid, then straight
        // out of the grid.
        const QStringList wrong =
            test::tabOrder(w.get(), {{"Tree", "FilterEdit"}, {"FilterEdit", "Grid"}, {"Grid", "NavigatePanel"}});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void sortStateGoesToTheNode()
    {
        open(false);
        select("Kräuter");
        TShopTreeItem* n = nodeByCaption(*w, "Kräuter");
        // Sorting stores the sort state in the node's cells: "2" for the article number column and
        // "0" for the name column.
        w->grid()->sortByColumn(w->productList()->artikelNrColumn(), Qt::DescendingOrder);
        QCOMPARE(n->cell(CellSortArtikelNr), QStringLiteral("2"));
        QCOMPARE(n->cell(CellSortName), QStringLiteral("0"));
        select("Stauden");
        select("Kräuter");
        // Selecting the node again rebuilds the product query from those cells. It then ends with
        // a descending ORDER BY, so GW-1004 is listed first.
        QCOMPARE(TDM::instance()->ProductQuery->statement().endsWith(" ORDER BY ArtikelNr DESC"), true);
        QCOMPARE(listedArtikelNr(*w).first(), QStringLiteral("GW-1004"));
    }

    void informationText()
    {
        open(false);
        w->show();
        // The window must be the active one for the F11 key click to reach its shortcut.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        select("Kräuter");
        selectRowOf(*w, "GW-1003");
        const QString id = w->productList()->productId(w->grid()->currentIndex().row());
        // For "Kräuter", whose index is 3, the category page is "s3.html". The product's anchor is
        // "#i" followed by its id.
        const QString expected = "S H O P I N F O R M A T I O N E N\r\r"
                                 "Shop-Name:       \tGartenshop      \r"
                                 "Shop-Index:      \t\t1      \r"
                                 "Kategorie-Index: \t3      \r"
                                 "Artikel-Index:   \t\t" +
                                 id +
                                 "      \r"
                                 "\r"
                                 "Kategorie-Aufruf:\ts3.html      \r"
                                 "Artikel-Aufruf:  \t\ts3.html#i" +
                                 id + "      ";
        QCOMPARE(w->shopInformation(), expected);
        Messages::resetLog();
        QTest::keyClick(w.get(), Qt::Key_F11);
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().type, MsgType::Information);
        QCOMPARE(Messages::last().text, expected);

        // the home page node
        w->tree()->setCurrentItem(w->tree()->nodeAt(1));
        // On the home page node, the index and the page name both use "index_home" in place of a
        // number.
        selectRowOf(*w, "GW-1003");
        QVERIFY(w->shopInformation().endsWith("Kategorie-Index: \tindex_home      \r"
                                              "Artikel-Index:   \t\t" +
                                              id +
                                              "      \r\r"
                                              "Kategorie-Aufruf:\tindex_home.html      \r"
                                              "Artikel-Aufruf:  \t\tindex_home.html#i" +
                                              id + "      "));
        w->hide();
    }

    // Last here: ending the program leaves QCoreApplication's loops ended for the rest of the run.
    void signalSavesLikeBeenden_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("commandRunning");
        // Each row gives the signal to raise and whether a command's guard flag is held while it
        // arrives.
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGHUP while a command's window is open") << int(SIGHUP) << true;
    }
    void signalSavesLikeBeenden()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, commandRunning);
        open(false);
        select("Kategorien");
        TShopEditStringForm::setNextText(QStringLiteral("Signalbeet"));
        // Creates a node that exists only in memory, so the tree file shows whether the signal led
        // to a save.
        w->action("ActionNewMainCategory")->trigger();
        QVERIFY(nodeByCaption(*w, "Signalbeet"));
        QuitSignals quitSignals;
        QVERIFY(quitSignals.installed());
        // The handler's request goes to the same slot that ending the program from outside uses.
        connect(&quitSignals, &QuitSignals::quitRequested, w.get(), &TShopExplorerForm::quitFromOutside);
        // Wrapped in optional so the guard can be taken only in one row. Once taken, it lasts
        // until the test returns.
        std::optional<FlagScope> command;
        if (commandRunning)
            command.emplace(explorerFlags().commandGuard);
        // raise returns 0 when the signal was delivered to the installed handler.
        QVERIFY(::raise(signalNumber) == 0);
        const auto saved = [] {
            TShopTree tree;
            return tree.load(treeFile()) && tree.indexOfCaption(QStringLiteral("Signalbeet")) >= 0;
        };
        // Right after raise the file does not hold the node yet, so the save is not done inside
        // the signal handler. QTRY_VERIFY then waits until it appears.
        QVERIFY(!saved());
        QTRY_VERIFY(saved());
    }
};

QTEST_MAIN(TestExplorer)
#include "tst_explorer.moc"
