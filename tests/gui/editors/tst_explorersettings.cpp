// The explorer settings dialog: its one row in edit state or posted, the closing question, a store that
// fails; and "Shop Einstellungen..." on a shop made from the demo template, through Tree.dat into the
// next generation run's quick search and navigation tree.
#include "common/dialogchecks.h"
#include "editorfixture.h"

#include "app/explorertree.h"
#include "app/selectcommands.h"
#include "editors/explorersettingsform.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace ladora;
using namespace ladora::test;

// Registering MsgAnswer lets it serve as a QTest data column in closingWithNehmen_data.
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

// The values 0 to 5 are passed to box(), so their order must match the dialog's box indices; only
// the boxes these tests touch are named.
enum Setting { SearchKategorie, SearchLink, SearchExtern, SearchNoDouble, PriorKategorie, PriorProdukt };

// What the dialog handed to its store.
struct StoreLog
{
    // Each settings value the store accepted, in call order.
    QList<ExplorerSettings> stored;
    // When set, the store writes the Tree.dat error into *error and returns false without
    // recording anything.
    bool fail = false;
    ExplorerSettingsStore store()
    {
        // The lambda captures this, so the log must outlive the dialog that holds the store; each
        // test declares the log before the dialog for that reason.
        return [this](const ExplorerSettings& s, QString* error) {
            if (fail) {
                *error = QStringLiteral("Die Datei Tree.dat kann nicht geschrieben werden.");
                return false;
            }
            stored << s;
            return true;
        };
    }
};

// Reads the checked state of every box, 0 to kCount-1, into a settings value, so the whole dialog
// can be compared in one QCOMPARE.
ExplorerSettings shown(const TEditShopEinstellungenForm& f)
{
    ExplorerSettings s;
    for (int i = 0; i < ExplorerSettings::kCount; ++i)
        s.flag(i) = f.box(i)->isChecked();
    return s;
}

} // namespace

class TestExplorerSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so Messages::count and Messages::last
    // only see what that test raised.
    void init()
    {
        Messages::clearNextAnswers();
        Messages::resetLog();
    }

    void editingAndPosting();
    void closingWithNehmen_data();
    void closingWithNehmen();
    void settingsReachTreeAndGeneration();
};

void TestExplorerSettings::editingAndPosting()
{
    StoreLog log;
    TEditShopEinstellungenForm f(nullptr, QStringLiteral("Shop Einstellungen..."), ExplorerSettings(), log.store());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Shop Einstellungen..."));
    // Each check returns a list of problems, empty on success, which is joined into the failure
    // message.
    const QStringList cut = textsFit(&f);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    // Each pair names two widgets expected to follow each other in this focus order.
    const QStringList order = tabOrder(&f, {{"bSearchKategorie", "bSearchLink"},
                                            {"bSearchLink", "bSearchExtern"},
                                            {"bSearchExtern", "bSearchNoDouble"},
                                            {"bSearchNoDouble", "bSearchArtikelNr"},
                                            {"bSearchArtikelNr", "bSearchBestellNr"},
                                            {"bSearchBestellNr", "bPriorProdukt"},
                                            {"bPriorProdukt", "CancelBtn"}}); // nothing else is enabled yet
    QVERIFY2(order.isEmpty(), qPrintable(order.join(u'\n')));
    QCOMPARE(f.PageControl->tabText(0), QStringLiteral("Schnellsuche"));
    QCOMPARE(f.PageControl->tabText(1), QStringLiteral("Navigation"));
    QVERIFY(f.PriorGroup->isAncestorOf(f.box(PriorKategorie)));

    // opened on the defaults: nothing to take, nothing to restore, only "Abbruch" closes
    QCOMPARE(shown(f), ExplorerSettings());
    QVERIFY(!f.OkBtn->isEnabled());
    QVERIFY(!f.PostBtn->isEnabled());
    QVERIFY(!f.DiscardBtn->isEnabled());
    QVERIFY(!f.StandardBtn->isEnabled());
    QVERIFY(!f.box(PriorKategorie)->isEnabled());
    // With nothing changed, OK does nothing: the dialog stays open and no message is raised.
    f.OkBtnClick();
    QVERIFY(f.isVisible());
    QCOMPARE(Messages::count(), 0);

    // a change puts the row into edit state; the category ancestors follow the category box
    f.box(SearchKategorie)->click();
    QVERIFY(f.OkBtn->isEnabled());
    QVERIFY(f.StandardBtn->isEnabled());
    QVERIFY(f.box(PriorKategorie)->isEnabled());
    // PriorKategorie starts checked, so this one click sets it false. Clicking the category box
    // twice returns it to its default, which leaves priorKategorie as the only difference from the
    // defaults.
    f.box(PriorKategorie)->click();
    f.box(SearchKategorie)->click();
    QVERIFY(!f.box(PriorKategorie)->isEnabled());
    QVERIFY(!f.box(PriorKategorie)->isChecked()); // disabled, its value kept
    QVERIFY(f.StandardBtn->isEnabled());

    // post answered No keeps the edits pending; Yes stores them
    Messages::setNextAnswer(MsgAnswer::No);
    f.PostBtn->click();
    QCOMPARE(Messages::last().text, QStringLiteral("Aktuelle Änderungen übernehmen?"));
    QVERIFY(log.stored.isEmpty());
    // After No, the row is still in edit state.
    QVERIFY(f.edit().isEditing());
    Messages::setNextAnswer(MsgAnswer::Yes);
    f.PostBtn->click();
    ExplorerSettings expected;
    expected.priorKategorie = false;
    // Exactly one store call is expected, carrying the value traced above.
    QCOMPARE(log.stored, QList<ExplorerSettings>{expected});
    QVERIFY(!f.OkBtn->isEnabled());
    QVERIFY(!f.PostBtn->isEnabled());

    // discarding goes back to what was posted last, defaults restore all ten
    f.box(SearchLink)->click();
    f.DiscardBtn->click();
    QCOMPARE(shown(f), expected);
    QVERIFY(!f.edit().isEditing());
    // The defaults differ from what was posted, so the row is in edit state again. The button then
    // disables because the boxes already show the defaults.
    f.StandardBtn->click();
    QCOMPARE(shown(f), ExplorerSettings());
    QVERIFY(f.edit().isEditing());
    QVERIFY(!f.StandardBtn->isEnabled());
    QCOMPARE(log.stored.size(), 1);
    f.reject();
}

// Each row pairs the answer to the closing question and a failing store with whether the dialog
// closes and whether anything is stored.
void TestExplorerSettings::closingWithNehmen_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("storeFails");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("stored");
    QTest::newRow("yes stores and closes") << MsgAnswer::Yes << false << true << true;
    QTest::newRow("no closes without storing") << MsgAnswer::No << false << true << false;
    QTest::newRow("cancel stays") << MsgAnswer::Cancel << false << false << false;
    QTest::newRow("store fails: edits undone, stays") << MsgAnswer::Yes << true << false << false;
}

void TestExplorerSettings::closingWithNehmen()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, storeFails);
    QFETCH(bool, closed);
    QFETCH(bool, stored);
    StoreLog log;
    log.fail = storeFails;
    // current differs from the defaults only in searchLink. Clicking SearchExtern then makes
    // edited differ from current only in searchExtern.
    ExplorerSettings current;
    current.searchLink = true;
    TEditShopEinstellungenForm f(nullptr, QStringLiteral("Shop Einstellungen..."), current, log.store());
    f.show();
    f.box(SearchExtern)->click();
    ExplorerSettings edited = current;
    edited.searchExtern = true;

    Messages::setNextAnswer(answer);
    f.OkBtn->click();
    // A dialog that closed must have been accepted, after No as well as after Yes.
    QCOMPARE(f.isVisible(), !closed);
    if (closed)
        QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(log.stored, stored ? QList<ExplorerSettings>{edited} : QList<ExplorerSettings>{});
    // A failing store shows its error followed by a reset note, with \r as separator. The boxes go
    // back to current and OK is disabled.
    if (storeFails) {
        QCOMPARE(Messages::last().type, MsgType::Error);
        QCOMPARE(Messages::last().text, QStringLiteral("Die Datei Tree.dat kann nicht geschrieben "
                                                       "werden.\r\rHinweis:\rDaten werden zurückgesetzt."));
        QCOMPARE(shown(f), current);
        QVERIFY(!f.OkBtn->isEnabled());
    }
    if (answer == MsgAnswer::Cancel)
        QCOMPARE(shown(f), edited);
}

void TestExplorerSettings::settingsReachTreeAndGeneration()
{
    EditorFixture fx;
    QVERIFY(fx.create(QStringLiteral("DemoShop")));
    wireSelectionCommands(fx.explorer.get());
    QAction* action = fx.explorer->action(QStringLiteral("ActionShopSettings"));
    QVERIFY(action->isEnabled());

    QString error;
    // A first run gives the search data as it is before the change.
    QCOMPARE(fx.generate(&error), RunResult::Success);
    const QString searchBefore = fx.exported(QStringLiteral("js/js_searchdata.js"));
    QVERIFY(!searchBefore.isEmpty());

    // the demo shop lists categories and article numbers in its quick search
    const TShopTreeItem* node = fx.explorer->tree()->nodeAt(fx.explorer->currentTree().kategorienIndex() + 1);
    const QString categoryEntry = QStringLiteral("'s%1.html','%2','").arg(node->cell(CellId), node->text(0));
    // The lowest-id article number that is not empty, not cut out and visible must appear in the
    // search data.
    const QString articleNr = fx.value(QStringLiteral("select ArtikelNr from produkt where ArtikelNr <> '' and "
                                                      "ausgeschnitten = 0 and sichtbar = 1 order by id limit 1"))
                                  .toString();
    QVERIFY(!articleNr.isEmpty());
    QVERIFY2(searchBefore.contains(categoryEntry), qPrintable(categoryEntry));
    QVERIFY(searchBefore.contains(articleNr));
    // The fourth line of js_tree_format.js reads "false," here, and "true," once bTreeBranch has
    // been clicked below.
    QCOMPARE(fx.exported(QStringLiteral("js/js_tree_format.js")).split(QLatin1Char('\n')).value(3).trimmed(),
             QStringLiteral("false,"));

    // back to the defaults, and the tree's branches closed before another opens
    const QString demoCell = fx.explorer->tree()->nodeAt(0)->cell(CellVisible);
    bool ran = false;
    // Queued before the trigger, since the trigger blocks while the dialog is modal; ran reports
    // whether the work was done.
    whenModal<TEditShopEinstellungenForm>(
        [demoCell](TEditShopEinstellungenForm* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Shop Einstellungen..."));
            QCOMPARE(shown(*f).toCell(), demoCell);
            f->StandardBtn->click();
            f->findChild<QCheckBox*>(QStringLiteral("bTreeBranch"))->click();
            Messages::setNextAnswer(MsgAnswer::Yes);
            f->OkBtn->click();
        },
        &ran);
    action->trigger();
    QVERIFY(ran);

    // in the first node's cell, in Tree.dat at once, and read again with the shop
    const QString cell = QStringLiteral("0;0;0;1;1;1;1;1;0;0");
    QCOMPARE(fx.explorer->tree()->nodeAt(0)->cell(CellVisible), cell);
    // A separate tree read from disk proves the cell was written to Tree.dat and not only kept in
    // memory.
    TShopTree onDisk;
    QVERIFY(onDisk.load(treeFile(), &error));
    QCOMPARE(onDisk.node(0).cell(CellVisible), cell);
    // The global settings are reset, so loadShop has to read them back from the shop.
    explorerSettings() = ExplorerSettings();
    QVERIFY(fx.explorer->loadShop());
    QCOMPARE(explorerSettings().toCell(), cell);

    QCOMPARE(fx.generate(&error), RunResult::Success);
    const QString searchAfter = fx.exported(QStringLiteral("js/js_searchdata.js"));
    // With the defaults restored, neither the category entry nor the article number reaches the
    // search data.
    QVERIFY2(!searchAfter.contains(categoryEntry), qPrintable(categoryEntry));
    QVERIFY(!searchAfter.contains(articleNr));
    QCOMPARE(fx.exported(QStringLiteral("js/js_tree_format.js")).split(QLatin1Char('\n')).value(3).trimmed(),
             QStringLiteral("true,"));
}

QTEST_MAIN(TestExplorerSettings)
#include "tst_explorersettings.moc"
