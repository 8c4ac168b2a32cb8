// "Design wechseln..." and "Grafikpool..." from the explorer on a shop made from the demo template in a
// throw-away copy of the built installation: the switch with everything it changes, the deletion rules,
// the pool list with a missing picture, and what the next generation run takes from both.
#include "common/dialogchecks.h"
#include "common/testfolders.h"

#include "app/selectcommands.h"
#include "app/shopexplorer.h"
#include "data/datamodule.h"
#include "design/designvars.h"
#include "design/picturepool.h"
#include "design/ui/designselector.h"
#include "design/ui/poolselector.h"
#include "editors/picturepreview.h"
#include "generator/run.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"
#include "support/ui/filedialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using ladora::test::copyDataFolders;
using ladora::test::copyTree;

using namespace ladora;

namespace {

// Creates the parent folder first, so a path into a folder that does not exist yet still works. A
// failed QVERIFY records the failure and returns from this helper only.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a 40×30 picture filled with one colour. QImage::save picks the format from the suffix, so
// the same helper makes the .png pool pictures and the .jpg design previews.
void writePicture(const QString& path, QColor color)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

// A second design: the standard design with another main colour, a marker in its header template and a
// preview picture of its own.
void makeDesign(const QString& designs, const QString& name, const QByteArray& color)
{
    // The whole standard design folder is copied first and only the copy is edited, so the new
    // design differs from "!Standard" in just the colour, the header marker and the preview.
    QVERIFY(copyTree(designs + QStringLiteral("/!Standard"), designs + QLatin1Char('/') + name));
    const QString folder = designs + QLatin1Char('/') + name;
    QByteArray design = readFile(folder + QStringLiteral("/design.dat"));
    // The search includes the leading CRLF, so the key is matched only at the start of a line.
    // This also means the key must not be the file's first line.
    const qsizetype at = design.indexOf("\r\nColorMainBack=");
    QVERIFY(at >= 0);
    // The search for the line end starts at at + 2 to skip the CRLF just found. The replaced span
    // runs from that CRLF up to the next one, so the line ending is kept. For example,
    // "\r\nColorMainBack=#FFFFFF\r\n" becomes "\r\nColorMainBack=#0000FF\r\n".
    const qsizetype end = design.indexOf("\r\n", at + 2);
    design.replace(at, end - at, "\r\nColorMainBack=" + color);
    writeFile(folder + QStringLiteral("/design.dat"), design);
    QByteArray header = readFile(folder + QStringLiteral("/index_header.html"));
    // The marker is put before </body>, so exportedText can later tell which design's header the
    // generator filled.
    header.replace("</body>", "<!-- Vorlage " + name.toLatin1() + " --></body>");
    writeFile(folder + QStringLiteral("/index_header.html"), header);
    // QColor reads the same "#RRGGBB" string, so each design's preview gets its own colour.
    writePicture(folder + QStringLiteral("/preview.jpg"), QColor(QString::fromLatin1(color)));
}

// Joins every .html file below the export folder, read as Latin-1. Only contains() is used on the
// result, so the order of the files does not matter.
QString exportedText(const QString& exportDir)
{
    QString all;
    QDirIterator it(exportDir, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        all += QString::fromLatin1(readFile(it.next()));
    return all;
}

// Reads the design column of the first row of the shop table. It gives an empty string when the
// query fails or the table has no row.
QString designColumn()
{
    QSqlQuery q(TDM::instance()->database());
    return q.exec(QStringLiteral("select design from shop")) && q.next() ? q.value(0).toString() : QString();
}

// Sorted by Name, so the comparisons in the tests do not depend on the order in which rows were
// written.
QStringList poolTable()
{
    QStringList names;
    QSqlQuery q(TDM::instance()->database());
    if (q.exec(QStringLiteral("select Name from pool order by Name")))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

// Works a dialog once its modal loop runs.
template <class Form> void whenShown(std::function<void(Form*)> work)
{
    // The zero timer has to be queued before the action that opens the dialog is triggered. It
    // fires only once the dialog's modal loop handles events, and by then activeModalWidget is the
    // dialog. The work is captured by copy because the lambda outlives this call. QFAIL leaves
    // only the lambda. The work has to close the dialog, or the trigger call never returns.
    QTimer::singleShot(0, [work] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (!form) {
            QFAIL("the dialog is not open");
            return;
        }
        work(form);
    });
}

// Overrides nothing, so the generation run sees only RunObserver's own behaviour.
class QuietRun : public RunObserver
{
};

} // namespace

// Each test builds a fresh copy of the installation through open(). Qt Test calls cleanup() after
// each test, which drops the window and the process-wide state again.
class TestSelectors : public QObject
{
    Q_OBJECT

private:
    // Replaced on every open(). QTemporaryDir removes its folder when it is destroyed, so the
    // previous test's copy goes with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TShopExplorerForm> w;

    bool open()
    {
        // The old explorer is dropped before its folder is replaced, so it never outlives the
        // files it has open.
        w.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        const QString root = m_dir->path();
        if (!copyDataFolders(root))
            return false;
        QDir().mkpath(root + QStringLiteral("/shops"));
        // The state is reset before installDir is set, so shop creation and the folder helpers
        // work inside the copy.
        appState() = AppState();
        appState().installDir = root;
        shopRegister().clear();
        // Queued answers, file names and the message log are cleared, so leftovers from an earlier
        // test cannot answer this test's dialogs.
        Messages::clearNextAnswers();
        Messages::resetLog();
        FileDialog::clearNextFileNames();
        if (!createShop(QStringLiteral("Gartenshop"), QStringLiteral("DemoShop")))
            return false;
        w = std::make_unique<TShopExplorerForm>();
        // Connects the explorer's actions that the tests trigger by name, such as
        // ActionChangeDesign and ActionPicturePool.
        wireSelectionCommands(w.get());
        return w->loadShop();
    }

    QString generate()
    {
        RunConfig config = RunConfig::forCurrentShop(w->currentTree(), true);
        // The run is given the shop database's connection name, so it reads what the dialogs wrote
        // through that connection.
        config.connectionName = TDM::instance()->shopDb().connectionName();
        QuietRun quiet;
        GenerationRun run(config);
        // Any result other than Success gives an empty string, which the tests check with
        // isEmpty().
        if (run.run(quiet) != RunResult::Success)
            return QString();
        return run.exportDir();
    }

private slots:
    void cleanup()
    {
        // The preview is reached through a static instance that lives on after the test, so it is
        // closed here along with the window.
        TPicturePreviewForm::closePreview();
        w.reset();
        appState() = AppState();
        shopRegister().clear();
    }

    void switchDesignAndBack();
    void deletionRules();
    void poolListWrittenBackAndCopied();
};

void TestSelectors::switchDesignAndBack()
{
    QVERIFY(open());
    const QString designs = designsDir();
    makeDesign(designs, QStringLiteral("Blau"), "#0000FF");
    // the shop's own changes of its old design
    writeFile(shopDir() + QStringLiteral("/design.dat"), "ColorMainBack=#123456\r\n");
    QCOMPARE(designColumn(), QStringLiteral("!Standard"));

    bool checked = false;
    whenShown<TDesignSelectorForm>([&](TDesignSelectorForm* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Design wechseln"));
        QCOMPARE(f->selectedDesign(), QStringLiteral("!Standard"));
        const QStringList cut = test::textsFit(f);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // Lower-case "blau" still selects the "Blau" entry, as the preview path checked next
        // shows.
        QVERIFY(f->selectDesign(QStringLiteral("blau")));
        // The preview's file is read only after flush().
        TPicturePreviewForm::instance()->flush();
        QCOMPARE(TPicturePreviewForm::instance()->shownFile(), designs + QStringLiteral("/Blau/preview.jpg"));
        checked = true;
        // Answers the message that follows a successful switch.
        Messages::setNextAnswer(MsgAnswer::Ok);
        f->OkBtn->click();
    });
    // Opens the modal dialog. The timer queued above does its work inside the dialog's loop.
    w->action(QStringLiteral("ActionChangeDesign"))->trigger();
    QVERIFY(checked);
    QCOMPARE(Messages::last().text, QStringLiteral("Erfolgreich nach Design 'Blau' gewechselt."));
    QCOMPARE(designColumn(), QStringLiteral("Blau"));
    QVERIFY(!QFileInfo::exists(shopDir() + QStringLiteral("/design.dat")));
    // The design variables now come from Blau's design.dat, not from the removed shop file.
    QCOMPARE(designVars().get(u"ColorMainBack"), QStringLiteral("#0000FF"));
    QCOMPARE(w->StatusPanel1->text(), QStringLiteral(" Design: Blau"));
    QVERIFY(!TPicturePreviewForm::instance()->isVisible());

    // the next generation fills the new design's templates
    QString exportDir = generate();
    QVERIFY(!exportDir.isEmpty());
    QVERIFY(exportedText(exportDir).contains(QLatin1String("<!-- Vorlage Blau -->")));

    // choosing the shop's design again changes nothing and says nothing
    Messages::resetLog();
    whenShown<TDesignSelectorForm>([](TDesignSelectorForm* f) {
        QCOMPARE(f->selectedDesign(), QStringLiteral("Blau"));
        f->OkBtn->click();
    });
    w->action(QStringLiteral("ActionChangeDesign"))->trigger();
    QCOMPARE(Messages::count(), 0);

    // and back to the standard design
    whenShown<TDesignSelectorForm>([](TDesignSelectorForm* f) {
        QVERIFY(f->selectDesign(QStringLiteral("!Standard")));
        Messages::setNextAnswer(MsgAnswer::Ok);
        // A double click on the list entry switches the design just as OkBtn does.
        emit f->DesignList->itemDoubleClicked(f->DesignList->currentItem());
    });
    w->action(QStringLiteral("ActionChangeDesign"))->trigger();
    QCOMPARE(Messages::last().text, QStringLiteral("Erfolgreich nach Design '!Standard' gewechselt."));
    QCOMPARE(designColumn(), QStringLiteral("!Standard"));
    exportDir = generate();
    QVERIFY(!exportDir.isEmpty());
    QVERIFY(!exportedText(exportDir).contains(QLatin1String("<!-- Vorlage Blau -->")));
}

void TestSelectors::deletionRules()
{
    QVERIFY(open());
    const QString designs = designsDir();
    makeDesign(designs, QStringLiteral("Blau"), "#0000FF");
    makeDesign(designs, QStringLiteral("Grün"), "#00FF00");
    makeDesign(designs, QStringLiteral("extended red"), "#FF0000");
    // Makes Blau the shop's design without going through the dialog.
    TDM::instance()->writeDesignName(QStringLiteral("Blau"));

    // The dialog is built directly and shown non-modally, so the test drives it step by step
    // without whenShown.
    TDesignSelectorForm f(w.get(), QStringLiteral("Design wechseln"), QStringLiteral("Blau"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // tabOrder gives back one text for each pair that is not in order. An empty list means the Tab
    // chain runs as listed.
    const QStringList order =
        test::tabOrder(&f, {{"DesignList", "DeleteBtn"}, {"DeleteBtn", "OkBtn"}, {"OkBtn", "CancelBtn"}});
    QVERIFY2(order.isEmpty(), qPrintable(order.join(u'\n')));

    // "!Standard": no delete button, and the Del key is refused
    QVERIFY(f.selectDesign(QStringLiteral("!Standard")));
    QVERIFY(!f.DeleteBtn->isEnabled());
    QVERIFY(f.OkBtn->isEnabled());
    // The Del key on the list gives the same refusal as the button.
    QTest::keyClick(f.DesignList, Qt::Key_Delete);
    QCOMPARE(Messages::last().text, QStringLiteral("Design '!Standard' ist geschützt und kann nicht gelöscht werden!"));
    // the shop's own design and the other protected ones are refused with a message, no question first
    for (const QString& name : {QStringLiteral("Blau"), QStringLiteral("extended red")}) {
        QVERIFY(f.selectDesign(name));
        const int before = Messages::count();
        f.DeleteBtn->click();
        // Exactly one new message, a warning, shows that no confirmation question is asked before
        // the refusal.
        QCOMPARE(Messages::count(), before + 1);
        QCOMPARE(Messages::last().type, MsgType::Warning);
        QVERIFY(QFileInfo::exists(designs + QLatin1Char('/') + name + QStringLiteral("/design.dat")));
    }

    // another template goes after its question; the next one is selected and previewed
    QVERIFY(f.selectDesign(QStringLiteral("Grün")));
    // Answering No to the question keeps the folder.
    Messages::setNextAnswer(MsgAnswer::No);
    f.DeleteBtn->click();
    QVERIFY(QFileInfo::exists(designs + QStringLiteral("/Grün")));
    Messages::setNextAnswer(MsgAnswer::Yes);
    f.DeleteBtn->click();
    // The question is still the last message, so no further message follows a deletion.
    QCOMPARE(Messages::last().caption, QStringLiteral("Bestätigung"));
    QCOMPARE(Messages::last().text,
             QStringLiteral("Design 'Grün' soll UNWIDERRUFLICH gelöscht werden!\r\rSind Sie sicher?"));
    QVERIFY(!QFileInfo::exists(designs + QStringLiteral("/Grün")));
    QVERIFY(f.DesignList->findItems(QStringLiteral("Grün"), Qt::MatchExactly).isEmpty());
    // After the deletion the selection moves on to the entry that followed the deleted one.
    QCOMPARE(f.selectedDesign(), QStringLiteral("extended red"));
    TPicturePreviewForm::instance()->flush();
    QCOMPARE(TPicturePreviewForm::instance()->shownFile(), designs + QStringLiteral("/extended red/preview.jpg"));
    // Rejecting the dialog also hides the preview.
    f.reject();
    QVERIFY(!TPicturePreviewForm::instance()->isVisible());
}

void TestSelectors::poolListWrittenBackAndCopied()
{
    QVERIFY(open());
    const QString pool = poolDir();
    writePicture(pool + QStringLiteral("/pool-a.png"), Qt::red);
    writePicture(pool + QStringLiteral("/pool-b.png"), Qt::green);
    const QString outside = m_dir->filePath(QStringLiteral("bilder"));
    writePicture(outside + QStringLiteral("/pool-c.png"), Qt::blue);
    // POOL-A.png differs from pool-a.png only in case, yet inserting it asks for confirmation, so
    // pool names are compared without regard to case.
    writePicture(outside + QStringLiteral("/POOL-A.png"), Qt::yellow);
    // The table starts with exactly two rows. weg.png has no file in the pool folder.
    QVERIFY(TDM::instance()->runStatement(QStringLiteral("delete from pool"), true));
    for (const char* name : {"pool-a.png", "weg.png"})
        QVERIFY(TDM::instance()->runStatement(QStringLiteral("insert into pool (Name, Spezial) values (?, 0)"), true,
                                              {QString::fromLatin1(name)}));

    // a removal closed with "Abbruch" leaves the table as it was
    whenShown<TPoolSelectorForm>([](TPoolSelectorForm* f) {
        // The removal is confirmed with Yes, and Cancel then discards it.
        Messages::setNextAnswer(MsgAnswer::Yes);
        f->DeleteClick();
        f->CancelBtn->click();
    });
    w->action(QStringLiteral("ActionPicturePool"))->trigger();
    QCOMPARE(poolTable(), QStringList({"pool-a.png", "weg.png"}));

    whenShown<TPoolSelectorForm>([&](TPoolSelectorForm* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Grafikpool bearbeiten"));
        const QStringList cut = test::textsFit(f);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // on the first row the way back is closed, so Tab passes over it
        const QStringList order = test::tabOrder(f, {{"Grid", "NavNext"},
                                                     {"NavNext", "NavLast"},
                                                     {"NavLast", "NavInsert"},
                                                     {"NavInsert", "NavDelete"},
                                                     {"NavDelete", "OkBtn"},
                                                     {"OkBtn", "CancelBtn"}});
        QVERIFY2(order.isEmpty(), qPrintable(order.join(u'\n')));
        // The grid's model has to be a TPicturePool for the checks on rows below.
        auto* model = static_cast<TPicturePool*>(f->Grid->model());
        QCOMPARE(model->count(), 2);
        // A row whose file is missing is shown with the suffix " (fehlt)".
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("weg.png (fehlt)"));
        TPicturePreviewForm::instance()->flush();
        // When the dialog opens, the first row's picture is previewed.
        QCOMPARE(TPicturePreviewForm::instance()->shownFile(), pool + QStringLiteral("/pool-a.png"));
        // the missing picture closes the preview
        f->setCurrentRow(1);
        TPicturePreviewForm::instance()->flush();
        QVERIFY(!TPicturePreviewForm::instance()->isVisible());

        // a new picture is copied into the pool and listed
        FileDialog::setNextFileName(outside + QStringLiteral("/pool-c.png"));
        // InsertClick takes the file name queued in FileDialog, copies the file into the pool and
        // appends a row. The new row, index 2, becomes the current one.
        f->InsertClick();
        QVERIFY(QFileInfo::exists(pool + QStringLiteral("/pool-c.png")));
        QCOMPARE(model->count(), 3);
        QCOMPARE(f->currentRow(), 2);
        // the same name from elsewhere asks first; "No" keeps the pool's picture and adds no row
        const QByteArray before = readFile(pool + QStringLiteral("/pool-a.png"));
        FileDialog::setNextFileName(outside + QStringLiteral("/POOL-A.png"));
        Messages::setNextAnswer(MsgAnswer::No);
        const int asked = Messages::count();
        f->InsertClick();
        QCOMPARE(Messages::count(), asked + 1);
        QCOMPARE(Messages::last().caption, QStringLiteral("Bestätigung"));
        // After No the pool's file keeps its old bytes.
        QCOMPARE(readFile(pool + QStringLiteral("/pool-a.png")), before);
        QCOMPARE(model->count(), 3);
        // the pool's own file copies nothing and asks nothing
        FileDialog::setNextFileName(pool + QStringLiteral("/pool-b.png"));
        // A file already in the pool folder adds a row without copying and without a question, so
        // the count goes from 3 to 4.
        f->InsertClick();
        QCOMPARE(Messages::count(), asked + 1);
        QCOMPARE(model->count(), 4);

        // removing a row leaves its file in the pool folder
        f->setCurrentRow(3);
        Messages::setNextAnswer(MsgAnswer::Yes);
        QTest::keyClick(f->Grid, Qt::Key_Delete);
        QCOMPARE(Messages::last().caption, QStringLiteral("Datensatz löschen"));
        QCOMPARE(model->count(), 3);
        QVERIFY(QFileInfo::exists(pool + QStringLiteral("/pool-b.png")));
        // OkBtn writes the list back to the pool table.
        f->OkBtn->click();
    });
    w->action(QStringLiteral("ActionPicturePool"))->trigger();
    // the missing picture is dropped on the way back
    QCOMPARE(poolTable(), QStringList({"pool-a.png", "pool-c.png"}));

    const QString exportDir = generate();
    QVERIFY(!exportDir.isEmpty());
    QVERIFY(QFileInfo::exists(exportDir + QStringLiteral("/images/pool-a.png")));
    QVERIFY(QFileInfo::exists(exportDir + QStringLiteral("/images/pool-c.png")));
    // Only pictures listed in the table are exported. pool-b.png is still in the pool folder but
    // is not copied.
    QVERIFY(!QFileInfo::exists(exportDir + QStringLiteral("/images/pool-b.png")));
}

// QTEST_MAIN creates the QApplication that the widgets and modal dialogs need.
QTEST_MAIN(TestSelectors)
#include "tst_selectors.moc"
