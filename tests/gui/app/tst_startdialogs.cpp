/*
 * Drives the start-up dialogs (start dialog, new shop, shop list, register repair, splash) and the
 * main window's shop menu. Each test builds a fresh Installation, fills the shop register and
 * clicks through the forms. A nested modal dialog is handled by an onModal callback queued before
 * the click that opens it, because that click blocks in exec() until the dialog closes. Message
 * boxes are answered in advance with Messages::setNextAnswer, and Messages::last() and count()
 * read back what was shown.
 */
#include "app/appsettings.h"
#include "app/commandline.h"
#include "app/helpmodule.h"
#include "app/registerrepair.h"
#include "app/shopexplorer.h"
#include "app/shopnew.h"
#include "app/shopselector.h"
#include "app/shoptyp.h"
#include "app/splash.h"
#include "common/dialogchecks.h"
#include "shopfixture.h"
#include "support/ui/editstring.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace ladora;
using shoptest::Installation;

namespace {

// Runs f on the next modal dialog once it is up (the dialog's exec() is running meanwhile).
void onModal(std::function<void(QDialog*)> f, int tries = 100)
{
    // The check runs 10 ms later and retries up to tries times, so the default polls for about a
    // second. Timers fire only while an event loop runs, here the modal dialog's exec().
    QTimer::singleShot(10, [f, tries] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // f runs once, on the first visible modal dialog; after the last try it gives up silently,
        // and the test notices through its own checks.
        if (dialog && dialog->isVisible())
            f(dialog);
        else if (tries > 0)
            onModal(f, tries - 1);
    });
}

// Picks an entry of the shop list and presses "&Wählen".
void chooseShop(const QString& name, QString* caption = nullptr)
{
    // Queue this before the click or action that opens the list, for the reason given at onModal.
    onModal([name, caption](QDialog* d) {
        if (caption)
            *caption = d->windowTitle();
        auto* list = d->findChild<QListWidget*>("ShopList");
        const auto items = list->findItems(name, Qt::MatchExactly);
        // An unknown name leaves the list's current item as it was, and OK is still pressed.
        if (!items.isEmpty())
            list->setCurrentItem(items.first());
        QTest::mouseClick(d->findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    });
}

void clickOk(QWidget* form)
{
    QTest::mouseClick(form->findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
}

// Two live shops with folders and one marked for deletion.
void twoShops(const Installation& inst)
{
    inst.makeShopFolder(1);
    inst.makeShopFolder(2);
    inst.writeRegister({"1;Eins", "2;Zwei"});
    // A QVERIFY in a void helper ends only the helper on failure; the calling test carries on.
    QVERIFY(shopRegister().load());
}

} // namespace

class TestStartDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test, so texts queued with setNextText in one test cannot reach the next.
    void init() { TShopEditStringForm::clearHooks(); }

    void startDialogRadioRules_data();
    void startDialogRadioRules();
    void startDialogAsksBeforeQuitting();
    void startDialogOpensDemoShop();
    void startDialogStaysOpenWhenDemoFails();
    void startDialogOpensChosenShop();
    void startDialogSkippedForRequestedShop();

    void newShopRadioRules();
    void newShopRefuses_data();
    void newShopRefuses();
    void newShopCreates_data();
    void newShopCreates();

    void damagedRegisterMendedByChoice_data();
    void damagedRegisterMendedByChoice();
    void damagedRegisterLeftAloneOnQuit();

    void selectorSortsAndRemembersPlacement();
    void dialogsAtDefaultSize();

    void explorerCaptionAndShopMenu();
    void explorerHelpEntriesFollowHelpFile();

    void splashModes();
};

void TestStartDialogs::startDialogRadioRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("openEnabled");
    // Opening is offered only when a live line exists and its folder does; a killed line or a line
    // without a folder leaves the demo shop as the choice.
    QTest::newRow("fresh installation") << QStringList{} << false;
    QTest::newRow("live shop") << QStringList{"1;Eins"} << true;
    QTest::newRow("only a killed shop") << QStringList{"1;Eins;kill"} << false;
    QTest::newRow("live line, folder gone") << QStringList{"7;Weg"} << false;
}

void TestStartDialogs::startDialogRadioRules()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, openEnabled);
    Installation inst;
    // Only folder 1 is made, so the "7;Weg" row has a live line whose folder is missing.
    if (!lines.isEmpty()) {
        inst.makeShopFolder(1);
        inst.writeRegister(lines);
    }
    // Loading with no register file at all must succeed, for a fresh installation.
    QVERIFY(shopRegister().load());
    TShopTypForm form;
    QCOMPARE(form.windowTitle(), QString("www.ladora-shop.de V2.11"));
    QCOMPARE(form.openRadio()->isEnabled(), openEnabled);
    QCOMPARE(form.openRadio()->isChecked(), openEnabled);
    QCOMPARE(form.demoRadio()->isChecked(), !openEnabled);
}

void TestStartDialogs::startDialogAsksBeforeQuitting()
{
    Installation inst;
    TShopTypForm form;
    form.show();
    // Cancel, Escape and close each ask the quit question once, and a No each time keeps the
    // dialog up; that is why the count is 3.
    Messages::setNextAnswer(MsgAnswer::No);
    QTest::mouseClick(form.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    QCOMPARE(Messages::last().text, QString("Wollen Sie das Programm wirklich beenden?"));
    QCOMPARE(Messages::last().buttons, MsgButtons::YesNo);
    QVERIFY(form.isVisible());
    Messages::setNextAnswer(MsgAnswer::No);
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    Messages::setNextAnswer(MsgAnswer::No);
    form.close();
    QVERIFY(form.isVisible());
    QCOMPARE(Messages::count(), 3);
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.close();
    QVERIFY(!form.isVisible());
    // Only a Yes lets the dialog close, and it then ends as Rejected.
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void TestStartDialogs::startDialogOpensDemoShop()
{
    Installation inst;
    TShopTypForm form;
    form.show();
    // With no shops the demo radio is preselected, so OK builds DemoShop from the installation's
    // template and opens it.
    clickOk(&form);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(appState().currentShop, QString("DemoShop"));
    QVERIFY(QFile::exists(inst.root + "/shops/DemoShop/db/produkt.db"));
}

void TestStartDialogs::startDialogStaysOpenWhenDemoFails()
{
    Installation inst;
    // Removing the template folder makes building the demo shop fail, so the error is shown and no
    // shop is open.
    QVERIFY(deleteFolderTree(inst.root + "/global/db/demoshop"));
    TShopTypForm form;
    form.show();
    clickOk(&form);
    QVERIFY(form.isVisible());
    QCOMPARE(Messages::last().type, MsgType::Error);
    QVERIFY(Messages::last().text.startsWith("Fataler Fehler beim Shop anlegen!"));
    QVERIFY(appState().currentShop.isEmpty());
}

void TestStartDialogs::startDialogOpensChosenShop()
{
    Installation inst;
    twoShops(inst);
    TShopTypForm form;
    form.show();
    QString caption;
    // After twoShops the open radio is preselected, so OK opens the list that this queued callback
    // answers.
    chooseShop("Zwei", &caption);
    clickOk(&form);
    QCOMPARE(caption, QString("Shop öffnen"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(appState().currentShop, QString("Zwei"));

    // cancelling the list keeps the start dialog open
    TShopTypForm again;
    again.show();
    // Rejecting the list must keep the start dialog open instead of accepting it.
    onModal([](QDialog* d) { d->reject(); });
    clickOk(&again);
    QVERIFY(again.isVisible());
}

void TestStartDialogs::startDialogSkippedForRequestedShop()
{
    Installation inst;
    twoShops(inst);
    QVERIFY(readCommandLine({"-nr=2"}));
    bool shown = false;
    // Only 5 tries, about 50 ms, because no dialog is expected; if one appears, it is rejected at
    // once.
    onModal(
        [&shown](QDialog* d) {
            shown = true;
            d->done(QDialog::Rejected);
        },
        5);
    QVERIFY(TShopTypForm::run());
    // Waiting past the callback's polling makes shown = false mean that no dialog came up at all.
    QTest::qWait(100);
    QVERIFY(!shown);
    QCOMPARE(appState().currentShop, QString("Zwei"));

    // a killed or unknown number shows the dialog
    QVERIFY(readCommandLine({"-nr=9"}));
    QVERIFY(!appState().shopRequested);
    QVERIFY(!appState().autoStart);
    // Queued for the quit question that CancelBtn raises; with Yes, run() returns false.
    Messages::setNextAnswer(MsgAnswer::Yes); // the quit question after Abbruch
    onModal([&shown](QDialog* d) {
        shown = true;
        QTest::mouseClick(d->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    });
    QVERIFY(!TShopTypForm::run());
    QVERIFY(shown);
}

void TestStartDialogs::newShopRadioRules()
{
    Installation inst;
    {
        TShopNewForm form;
        QCOMPARE(form.windowTitle(), QString("Neuen Shop anlegen"));
        // Without shops, importing (radio 2) is unavailable and radio 1, demo data, is
        // preselected.
        QVERIFY(!form.radio(2)->isEnabled());
        QVERIFY(form.radio(1)->isChecked());
        QVERIFY(!form.importButton()->isEnabled());
        QVERIFY(form.importEdit()->isReadOnly());
    }
    twoShops(inst);
    TShopNewForm form;
    form.show();
    QVERIFY(form.radio(2)->isEnabled());
    // Once shops exist, importing is preselected and its button is enabled.
    QVERIFY(form.radio(2)->isChecked());
    QVERIFY(form.importButton()->isEnabled());
    form.radio(0)->click();
    // The import button is enabled only while radio 2 is checked.
    QVERIFY(!form.importButton()->isEnabled());
    form.radio(2)->click();
    QString caption;
    chooseShop("Zwei", &caption);
    QTest::mouseClick(form.importButton(), Qt::LeftButton);
    QCOMPARE(caption, QString("Shop importieren"));
    QCOMPARE(form.importEdit()->text(), QString("Zwei"));

    // the list starts on the open shop, not on the shop chosen before
    appState().currentShop = "Eins";
    QString proposed;
    onModal([&proposed](QDialog* d) {
        proposed = qobject_cast<TShopSelectorForm*>(d)->selectedName();
        d->reject();
    });
    QTest::mouseClick(form.importButton(), Qt::LeftButton);
    QCOMPARE(proposed, QString("Eins"));
    QCOMPARE(form.importEdit()->text(), QString("Zwei"));
}

void TestStartDialogs::newShopRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    // Names are trimmed and compared without case, so " eins " hits "Eins"; the demo shop's name
    // is taken even when an empty shop is asked for.
    QTest::newRow("empty") << "" << 1 << "Geben Sie einen Namen an!";
    QTest::newRow("blanks only") << "   " << 1 << "Geben Sie einen Namen an!";
    QTest::newRow("existing, other case") << " eins " << 1 << "Shop 'eins' existiert bereits!";
    QTest::newRow("demo shop name") << "DEMOSHOP" << 0 << "Shop 'DEMOSHOP' existiert bereits!";
    QTest::newRow("slash") << "Neu/Alt" << 1 << "Shopname unzulässig!\r\rZeichen / ist unzulässig";
    QTest::newRow("no source shop") << "Neu" << 2 << "Wählen Sie einen zu importierenden Shop!";
}

void TestStartDialogs::newShopRefuses()
{
    QFETCH(QString, name);
    QFETCH(int, tag);
    QFETCH(QString, text);
    Installation inst;
    twoShops(inst);
    TShopNewForm form;
    form.show();
    form.nameEdit()->setText(name);
    form.radio(tag)->click();
    clickOk(&form);
    QVERIFY(form.isVisible());
    QCOMPARE(Messages::last().text, text);
    // A refusal writes nothing: the register keeps 2 lines and no folder for number 3 appears.
    QCOMPARE(shopRegister().lines().size(), 2);
    QVERIFY(!QFileInfo::exists(inst.shop(3)));
}

void TestStartDialogs::newShopCreates_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tree");
    QTest::newRow("empty shop") << 0 << ""
                                << "tree empty";
    QTest::newRow("demo data") << 1 << ""
                               << "tree demo";
    QTest::newRow("other shop") << 2 << "Zwei"
                                << "tree 2";
}

void TestStartDialogs::newShopCreates()
{
    QFETCH(int, tag);
    QFETCH(QString, source);
    QFETCH(QString, tree);
    Installation inst;
    twoShops(inst);
    TShopNewForm form;
    form.show();
    // Blanks around the name are trimmed, the brackets are kept, and the shop gets the next
    // number, 3.
    form.nameEdit()->setText("  Mein (neuer) Shop ");
    form.radio(tag)->click();
    if (!source.isEmpty()) {
        chooseShop(source);
        QTest::mouseClick(form.importButton(), Qt::LeftButton);
    }
    clickOk(&form);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(appState().currentShop, QString("Mein (neuer) Shop"));
    QCOMPARE(inst.registerText(), QString("1;Eins\r\n2;Zwei\r\n3;Mein (neuer) Shop\r\n"));
    QFile f(inst.shop(3) + "/Tree.dat");
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The expected Tree.dat text shows which source the new tree came from: the empty tree, the
    // demo data or shop 2's tree.
    QCOMPARE(QString::fromLatin1(f.readAll()), tree);
}

void TestStartDialogs::damagedRegisterMendedByChoice_data()
{
    QTest::addColumn<bool>("withCopy");
    QTest::newRow("from the copy") << true;
    QTest::newRow("from the shop folders") << false;
}

void TestStartDialogs::damagedRegisterMendedByChoice()
{
    QFETCH(bool, withCopy);
    Installation inst;
    QVERIFY(createShop("Eins", QString()));
    QVERIFY(createShop("Zwei & Co", QString()));
    // createShop leaves a copy of the register; removing it leaves rebuilding from the shop
    // folders as the only way to mend it.
    if (!withCopy)
        QVERIFY(QFile::remove(registerBackupFile()));
    // Overwriting the register with 64 filler bytes makes load() fail and report the problem that
    // the repair dialog shows.
    shoptest::writeFile(registerFile(), QByteArray(64, '\x07'));
    QString problem;
    QVERIFY(!shopRegister().load(&problem));

    TRegisterRepairForm form(problem);
    QVERIFY(form.findChild<QLabel*>("ProblemLabel")->text().contains(QDir::toNativeSeparators(registerFile())));
    // The copy radio is enabled and preselected only when the copy exists; otherwise rebuilding is
    // the choice.
    QCOMPARE(form.backupRadio()->isEnabled(), withCopy);
    QCOMPARE(form.backupRadio()->isChecked(), withCopy);
    QCOMPARE(form.rebuildRadio()->text(), QString("Aus den Shopverzeichnissen neu aufbauen (2 Shops gefunden)"));
    QStringList problems = test::textsFit(&form);
    // Each pair names a control and the one Tab must reach right after it.
    problems << test::tabOrder(&form, {{"RebuildRadio", "OkBtn"}, {"OkBtn", "CancelBtn"}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    form.OkBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!shopRegister().damaged());
    QCOMPARE(shopRegister().liveShops(), (QStringList{"Eins", "Zwei & Co"}));
    // Both ways of mending give the same register, with numbers 1 and 2 and the "&" kept in the
    // name.
    QCOMPARE(inst.registerText(), QString("1;Eins\r\n2;Zwei & Co\r\n"));
}

void TestStartDialogs::damagedRegisterLeftAloneOnQuit()
{
    Installation inst;
    inst.makeShopFolder(1);
    const QByteArray damaged(33, '\x01');
    shoptest::writeFile(registerFile(), damaged);
    QString problem;
    QVERIFY(!shopRegister().load(&problem));
    onModal([](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton); });
    // Cancelling reports failure and leaves the damaged file byte for byte, and the shop folder is
    // left as it was.
    QVERIFY(!TRegisterRepairForm::run(problem));
    QFile f(registerFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), damaged);
    QVERIFY(QFileInfo(inst.shop(1) + "/db").isDir());
}

void TestStartDialogs::selectorSortsAndRemembersPlacement()
{
    Installation inst;
    for (int nr = 1; nr <= 4; ++nr)
        inst.makeShopFolder(nr);
    inst.writeRegister({"1;zeta", "2;Ölmühle", "3;beta", "4;Alpha"});
    QVERIFY(shopRegister().load());
    {
        TShopSelectorForm form("Shop öffnen", "beta");
        QStringList shown;
        for (int i = 0; i < form.shopList()->count(); ++i)
            shown << form.shopList()->item(i)->text();
        // Sorting ignores case and puts Ö between b and z, giving Alpha, beta, Ölmühle, zeta.
        QCOMPARE(shown, (QStringList{"Alpha", "beta", "Ölmühle", "zeta"}));
        QCOMPARE(form.selectedName(), QString("beta"));
        auto* ok = form.findChild<QPushButton*>("OkBtn");
        QVERIFY(ok->isEnabled());
        form.shopList()->clearSelection();
        // OK is enabled only while an entry is selected.
        QVERIFY(!ok->isEnabled());
        form.show();
        form.move(40, 30);
        // The geometry is stored when the form goes away at the end of the block; the next form
        // comes back at 333×280, and only its size is compared.
        form.resize(333, 280);
    }
    TShopSelectorForm unknown("Shop öffnen", "gibt es nicht");
    // A name that is not in the list falls back to the first sorted entry.
    QCOMPARE(unknown.selectedName(), QString("Alpha"));
    QCOMPARE(unknown.size(), QSize(333, 280));
    QVERIFY(programSettings()->contains("TShopSelectorForm/Geometry"));
}

// Every text shows at the default size; Tab follows the controls as they are read.
void TestStartDialogs::dialogsAtDefaultSize()
{
    Installation inst;
    twoShops(inst);
    QStringList problems;
    TShopTypForm start;
    problems << test::textsFit(&start) << test::tabOrder(&start, {{"OpenRadio", "OkBtn"}, {"OkBtn", "CancelBtn"}});
    TShopNewForm create;
    problems << test::textsFit(&create)
             << test::tabOrder(&create, {{"NameEdit", "RadioButton0"},
                                         {"RadioButton2", "ImportEdit"},
                                         {"ImportEdit", "ImportBtn"},
                                         {"ImportBtn", "OkBtn"},
                                         {"OkBtn", "CancelBtn"}});
    TShopSelectorForm selector("Shop öffnen", "Eins");
    problems << test::textsFit(&selector) << test::tabOrder(&selector, {{"ShopList", "OkBtn"}, {"OkBtn", "CancelBtn"}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestStartDialogs::explorerCaptionAndShopMenu()
{
    Installation inst;
    inst.useBuiltTemplates();
    QVERIFY(createShop("Eins", QString()));
    QVERIFY(createShop("Zwei", QString()));
    // A fresh AppState with the installation and default title; -nr=1 then lets run() open shop 1
    // without showing the start dialog.
    appState() = AppState();
    appState().installDir = inst.root;
    appState().title = kDefaultTitle;
    QVERIFY(readCommandLine({"-nr=1"}));
    QVERIFY(TShopTypForm::run());
    TShopExplorerForm explorer;
    explorer.show();
    QCOMPARE(explorer.windowTitle(), QString("www.ladora-shop.de V2.11  [Eins]"));
    QVERIFY(explorer.action("ActionRenameShop")->isEnabled());
    // Publishing is disabled for this shop.
    QVERIFY(!explorer.action("ActionPublish")->isEnabled());

    // rename: empty, bad character and a taken name are refused, then the new name is taken
    TShopEditStringForm::setNextText("");
    TShopEditStringForm::setNextText("Eins/Zwei");
    TShopEditStringForm::setNextText("zwei");
    // The four texts are consumed in order by the single trigger below: empty, a slash and "zwei"
    // (taken, case ignored) are each refused with a message, and the fourth succeeds, so the count
    // is 4.
    TShopEditStringForm::setNextText("Erster Shop");
    explorer.action("ActionRenameShop")->trigger();
    QCOMPARE(Messages::count(), 4);
    QCOMPARE(Messages::last().text, QString("Shop erfolgreich in 'Erster Shop' umbenannt."));
    QCOMPARE(explorer.windowTitle(), QString("www.ladora-shop.de V2.11  [Erster Shop]"));
    QCOMPARE(inst.registerText(), QString("1;Erster Shop\r\n2;Zwei\r\n"));
    // A null text stands for Cancel, so no message is added.
    TShopEditStringForm::setNextText(QString()); // cancelled
    explorer.action("ActionRenameShop")->trigger();
    QCOMPARE(Messages::count(), 4);

    // open the other shop
    chooseShop("Zwei");
    explorer.action("ActionOpenShop")->trigger();
    QCOMPARE(Messages::last().text, QString("Shop 'Zwei' erfolgreich geladen."));
    QCOMPARE(explorer.windowTitle(), QString("www.ladora-shop.de V2.11  [Zwei]"));

    // delete the current shop: No keeps it, Yes marks it and leaves the window without a shop
    QString caption;
    chooseShop("Zwei", &caption);
    Messages::setNextAnswer(MsgAnswer::No);
    explorer.action("ActionDeleteShop")->trigger();
    QCOMPARE(caption, QString("Shop löschen"));
    // The delete question defaults to No, so a stray Enter keeps the shop.
    QCOMPARE(Messages::last().text, QString("Shop 'Zwei' soll UNWIDERRUFLICH gelöscht werden!\r\rSind Sie sicher?"));
    QCOMPARE(Messages::last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(shopRegister().liveShops().size(), 2);
    chooseShop("Zwei");
    Messages::setNextAnswer(MsgAnswer::Yes);
    explorer.action("ActionDeleteShop")->trigger();
    // Deleting marks the line with ";kill" rather than removing it, and the window is left with no
    // shop.
    QCOMPARE(inst.registerText(), QString("1;Erster Shop\r\n2;Zwei;kill\r\n"));
    QVERIFY(appState().currentShop.isEmpty());
    QCOMPARE(explorer.windowTitle(), QString("www.ladora-shop.de V2.11"));
    QVERIFY(!explorer.action("ActionRenameShop")->isEnabled());

    // demo shop without an open shop: no question
    Messages::resetLog();
    explorer.action("ActionDemoShop")->trigger();
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().text, QString("Shop 'DemoShop' erfolgreich geladen."));
    QCOMPARE(explorer.windowTitle(), QString("www.ladora-shop.de V2.11  [DemoShop]"));
    QVERIFY(!explorer.action("ActionRenameShop")->isEnabled());
    // with the demo shop open it asks first; No changes nothing
    Messages::setNextAnswer(MsgAnswer::No);
    explorer.action("ActionDemoShop")->trigger();
    QVERIFY(Messages::last().text.startsWith("Aktuelle Änderungen verwerfen und Demoshop erneut öffnen!"));
    // This question carries help context 11150, which tst_help expects in the manual as "hc11150".
    QCOMPARE(Messages::last().helpId, 11150);

    // a new shop from the menu
    onModal([](QDialog* d) {
        d->findChild<QLineEdit*>("NameEdit")->setText("Dritter");
        // RadioButton0 asks for an empty shop.
        d->findChild<QRadioButton*>("RadioButton0")->click();
        QTest::mouseClick(d->findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    });
    explorer.action("ActionNewShop")->trigger();
    QCOMPARE(Messages::last().text, QString("Shop 'Dritter' erfolgreich erzeugt."));
    QCOMPARE(explorer.windowTitle(), QString("www.ladora-shop.de V2.11  [Dritter]"));
    // The new shop gets number 3 even though shop 2 was deleted, because its killed line keeps
    // that number taken.
    QCOMPARE(shopRegister().lastNumber(), 3);
}

void TestStartDialogs::explorerHelpEntriesFollowHelpFile()
{
    Installation inst;
    {
        TDM_Help help;
        QVERIFY(!help.available());
        TShopExplorerForm explorer;
        // Without a help file, the help entries are not created at all; action() returns null for
        // them, while Info stays.
        QVERIFY(!explorer.action("ActionHelp"));
        QVERIFY(!explorer.action("ActionHelpKeywords"));
        QVERIFY(explorer.action("ActionInfo"));
    }
    // Any file at the help path makes help available; the entries are checked on a new main window
    // built after the file exists.
    shoptest::writeFile(TDM_Help::helpFilePath(), "<html></html>");
    TDM_Help help;
    QVERIFY(help.available());
    TShopExplorerForm explorer;
    QVERIFY(explorer.action("ActionHelp"));
    QCOMPARE(explorer.action("ActionHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(explorer.action("ActionHelpKeywords"));
}

void TestStartDialogs::splashModes()
{
    Installation inst;
    appState().title = "www.example-shop.de";
    // The build text is the title, " Build " and the file version the test is built with.
    QCOMPARE(TSplashForm::buildText(), QString("www.example-shop.de Build " LADORA_TEST_FILE_VERSION));

    // during start-up the user cannot close it; the main window does
    QPointer<TSplashForm> splash = new TSplashForm(TSplashForm::Mode::StartUp);
    QCOMPARE(splash->size(), QSize(483, 400));
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    splash->show();
    QTest::keyClick(splash, Qt::Key_Escape);
    splash->close();
    // In start-up mode, Escape and close() are both ignored and the splash stays visible.
    QVERIFY(splash->isVisible());
    splash->finish();
    QVERIFY(!splash->isVisible());
    // finish() hides the splash, and it is deleted later; the QPointer turns null once that
    // happens, which QTRY_VERIFY waits for.
    QTRY_VERIFY(splash.isNull());

    // as the about box, Escape or a click closes it
    TSplashForm about(TSplashForm::Mode::About);
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
    about.show();
    // A click inside the 483×400 window closes the about box just as Escape does.
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(200, 200));
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(TestStartDialogs)
#include "tst_startdialogs.moc"
