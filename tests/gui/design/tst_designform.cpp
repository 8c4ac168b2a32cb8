// The page designer from the explorer on a shop made from the demo template in a throw-away copy of the
// built installation: dragging stores exactly the position, "Abbruch" leaves the files as they were,
// taken-over colours and fonts reach the generated pages, a look saved as a new template, and the
// window designer putting the variables back when it is cancelled.
#include "common/dialogchecks.h"
#include "common/testfolders.h"

#include "app/selectcommands.h"
#include "app/shopexplorer.h"
#include "data/datamodule.h"
#include "design/designvars.h"
#include "design/ui/designcanvas.h"
#include "design/ui/designcommands.h"
#include "design/ui/designform.h"
#include "design/ui/designwindowform.h"
#include "design/ui/editdesignforms.h"
#include "generator/run.h"
#include "support/appstate.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"
#include "support/ui/editstring.h"
#include "support/ui/filedialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using ladora::test::copyDataFolders;

using namespace ladora;

namespace {

// Reads the whole file as raw bytes, for byte-exact comparisons before and after.
QByteArray bytes(const QString& path)
{
    QByteArray data;
    readFileBytes(path, &data);
    return data;
}

// Splits on CRLF and keeps the text before the first '=' of each line that has one. Lines without
// '=' are skipped. Order is kept, so comparing two lists checks the same keys in the same order,
// regardless of values.
QStringList keys(const QString& path)
{
    QStringList list;
    for (const QString& line : QString::fromLatin1(bytes(path)).split(QStringLiteral("\r\n"))) {
        if (line.contains(u'='))
            list << line.section(u'=', 0, 0);
    }
    return list;
}

// Runs work on the first modal window of type T once it is shown.
template <typename T> void whenShown(const std::function<void(T*)>& work, int tries = 200)
{
    // The first attempt runs at once and later ones every 10 milliseconds. After 200 retries, at
    // least two seconds, QVERIFY fails inside the timer. Returning the recursive call schedules a
    // fresh timer and ends this one.
    QTimer::singleShot(tries == 200 ? 0 : 10, [work, tries] {
        auto* form = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!form && tries > 0)
            return whenShown<T>(work, tries - 1);
        QVERIFY(form);
        work(form);
    });
}

// Lists "name=value" in variable index order, so two snapshots can be compared entry by entry.
QStringList allValues()
{
    QStringList values;
    for (int i = 0; i < designVars().size(); ++i)
        values << designVars().nameAt(i) + u'=' + designVars().valueAt(i);
    return values;
}

// Overrides nothing, so the run reports through RunObserver's own behaviour.
class QuietRun : public RunObserver
{
};

} // namespace

class TestDesignForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TShopExplorerForm> w;

    QString shop() const { return shopDir(); }

    bool open()
    {
        // The explorer is destroyed before the folder it works in is deleted and replaced.
        w.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        const QString root = m_dir->path();
        // open() stops at the first failing step and returns false, which the tests check with
        // QVERIFY.
        if (!copyDataFolders(root))
            return false;
        QDir().mkpath(root + QStringLiteral("/shops"));
        // appState is reset before installDir is set, since the reset would otherwise wipe the new
        // path. The calls that follow clear queued answers, file names and hooks, so nothing left
        // by the previous test is consumed here.
        appState() = AppState();
        appState().installDir = root;
        shopRegister().clear();
        Messages::clearNextAnswers();
        Messages::resetLog();
        FileDialog::clearNextFileNames();
        TShopEditStringForm::clearHooks();
        if (!createShop(QStringLiteral("Gartenshop"), QStringLiteral("DemoShop")))
            return false;
        w = std::make_unique<TShopExplorerForm>();
        wireSelectionCommands(w.get());
        return w->loadShop();
    }

    // F7, with work done in the designer once it is shown.
    void designer(const std::function<void(TDesignForm*)>& work)
    {
        // The trigger opens the designer modally and returns only when it closes, so the work is
        // scheduled first.
        whenShown<TDesignForm>(work);
        w->findChild<QAction*>(QStringLiteral("ActionEditDesign"))->trigger();
    }

    QString generate()
    {
        // Generation runs on the current tree over the data module's shop database connection.
        RunConfig config = RunConfig::forCurrentShop(w->currentTree(), true);
        config.connectionName = TDM::instance()->shopDb().connectionName();
        QuietRun quiet;
        GenerationRun run(config);
        // Any result other than Success yields an empty string, which the caller checks with
        // isEmpty.
        if (run.run(quiet) != RunResult::Success)
            return QString();
        return run.exportDir();
    }

private slots:
    // Runs after every test. Dropping the colour-dialog hook keeps the one set in
    // takenOverLookReachesThePages from answering later tests, and the explorer goes before
    // appState is reset.
    void cleanup()
    {
        if (TDM* dm = TDM::instance())
            dm->setColorDialog({});
        w.reset();
        appState() = AppState();
        shopRegister().clear();
    }

    void dragStoresOnlyThePosition();
    void cancelLeavesTheFiles();
    void takenOverLookReachesThePages();
    void saveAsNewTemplate();
    void cancelledWindowDesignerRestores();
};

// Pressing on the centre of ShopTitel selects it. For this element Font is enabled and Fill is
// not, and OK stays disabled until something changes. While dragging, the title shows coordinates;
// on release it returns to plain.
void TestDesignForm::dragStoresOnlyThePosition()
{
    QVERIFY(open());
    designer([this](TDesignForm* form) {
        const QStringList cut = test::textsFit(form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const QStringList before = allValues();
        TDesignCanvas* canvas = form->Canvas;
        const QRect r = canvas->absoluteRect(QStringLiteral("ShopTitel"));
        QVERIFY(r.isValid());
        const QPoint grab = r.center();
        QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
        QCOMPARE(form->designer().selection(), QStringLiteral("ShopTitel"));
        QVERIFY(form->ActionFont->isEnabled());
        QVERIFY(!form->ActionFill->isEnabled());
        QVERIFY(!form->OkBtn->isEnabled());
        QTest::mouseMove(canvas, grab + QPoint(30, 12));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("Design bearbeiten [X:")));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab + QPoint(30, 12));
        QCOMPARE(form->windowTitle(), QStringLiteral("Design bearbeiten"));
        QStringList changed;
        const QStringList after = allValues();
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                changed << after[i];
        // The old left value is read from the snapshot taken before the drag, with the name
        // matched regardless of case.
        const int left = before
                             .filter(QRegularExpression(QStringLiteral("^PosShoptitelLeft="),
                                                        QRegularExpression::CaseInsensitiveOption))
                             .first()
                             .section(u'=', 1)
                             .toInt();
        // Only the two position variables may change. Left moves by 30. Top is taken relative to
        // the Header's top: with ShopTitel at 50 and Header at 20, the stored top becomes 50 - 20
        // + 12 = 42.
        QCOMPARE(changed, (QStringList{QStringLiteral("PosShoptitelLeft=%1").arg(left + 30),
                                       QStringLiteral("PosShoptitelTop=%1")
                                           .arg(r.top() - canvas->absoluteRect(QStringLiteral("Header")).top() + 12)}));
        QVERIFY(form->OkBtn->isEnabled());
        // the keys move the selection too, by one pixel
        QTest::keyClick(canvas, Qt::Key_Left);
        // Key Left moves one pixel back from left + 30 to left + 29.
        QCOMPARE(designVars().get("PosShoptitelLeft"), QString::number(left + 29));
        form->reject();
    });
    // Rejecting after changes shows no message.
    QCOMPARE(Messages::count(), 0);
}

void TestDesignForm::cancelLeavesTheFiles()
{
    QVERIFY(open());
    // the shop has a design of its own that "Standardeinstellungen" puts aside
    const QByteArray own = bytes(appState().installDir + QStringLiteral("/shopvorlagen/!Standard/design.dat"))
                               .replace("ColorHeader=#FFFFFF", "ColorHeader=#ABCDEF");
    QVERIFY(writeFileAtomic(shop() + QStringLiteral("/design.dat"), own));
    const QByteArray globals = bytes(shop() + QStringLiteral("/globals.dat"));
    designer([](TDesignForm* form) {
        // The defaults button is enabled only because the shop has its own design.dat. Using it
        // restores the template's values and disables it.
        QVERIFY(form->DefaultsBtn->isEnabled());
        QCOMPARE(designVars().get("ColorHeader"), QStringLiteral("#ABCDEF"));
        QVERIFY(form->selectElement(QStringLiteral("Header")));
        QVERIFY(form->designer().setFillColor(QColor(0x12, 0x34, 0x56)));
        designVars().set("ShopTitel", QStringLiteral("Anderer Titel"));
        form->DefaultsBtnClick();
        QVERIFY(!form->DefaultsBtn->isEnabled());
        QCOMPARE(designVars().get("ColorHeader"), QStringLiteral("#FFFFFF"));
        QVERIFY(form->OkBtn->isEnabled());
        QTest::keyClick(form, Qt::Key_Escape);
    });
    // After Escape both files are byte for byte as before, and no .old copies are left.
    QCOMPARE(bytes(shop() + QStringLiteral("/design.dat")), own);
    QCOMPARE(bytes(shop() + QStringLiteral("/globals.dat")), globals);
    QVERIFY(!QFileInfo::exists(shop() + QStringLiteral("/design.old")));
    QVERIFY(!QFileInfo::exists(shop() + QStringLiteral("/globals.old")));
    // the program's variables describe the files again
    QCOMPARE(designVars().get("ColorHeader"), QStringLiteral("#ABCDEF"));
    QCOMPARE(designVars().get("ShopTitel"), QStringLiteral("Gartenwelt Sonnenhof"));
    QCOMPARE(Messages::count(), 0);
}

void TestDesignForm::takenOverLookReachesThePages()
{
    QVERIFY(open());
    // QCOMPARE expands to a bare return on failure, which cannot stand in a lambda returning bool.
    // The check therefore sits in an inner lambda called at once.
    TDM::instance()->setColorDialog([](const ColorRequest& request, const QColor&, QColor* chosen) {
        [&] { QCOMPARE(request.title, QStringLiteral("Bereich - Kopf")); }();
        *chosen = QColor(0x12, 0x34, 0x56);
        return true;
    });
    const QString family = QStringLiteral("georgia,times new roman,times, serif");
    designer([&](TDesignForm* form) {
        QVERIFY(form->selectElement(QStringLiteral("Header")));
        form->ActionFill->trigger();
        QVERIFY(form->selectElement(QStringLiteral("TreeSub")));
        QCOMPARE(form->StatusLabel->text(), QStringLiteral("Unterkategorie"));
        // The font form is modal, so it is scheduled before ActionFont opens it. The chosen family
        // for the TreeSub element lands in FontTree.
        whenShown<TEditDesignFontForm>([&](TEditDesignFontForm* font) {
            QCOMPARE(font->windowTitle(), QStringLiteral("Unterkategorie"));
            font->FamilyCombo->setCurrentIndex(font->FamilyCombo->findText(family));
            font->OkBtnClick();
        });
        form->ActionFont->trigger();
        QCOMPARE(designVars().get("FontTree"), family);
        // the mock-up shows what the page will
        const MockItem* header = findItem(form->Canvas->items(), QStringLiteral("Header"));
        QVERIFY(header);
        QCOMPARE(header->background, QColor(0x12, 0x34, 0x56));
        // OK asks whether to take over the changes. The answer Yes is queued beforehand.
        Messages::setNextAnswer(MsgAnswer::Yes);
        form->OkBtnClick();
        QVERIFY(!form->isVisible());
    });
    QCOMPARE(Messages::last().text, QStringLiteral("Aktuelle Änderungen übernehmen?"));
    const QString design = QString::fromLatin1(bytes(shop() + QStringLiteral("/design.dat")));
    // The CRLF on both sides matches a whole line, not the start of a longer value.
    QVERIFY(design.contains(QStringLiteral("\r\nColorHeader=#123456\r\n")));
    // The saved file has exactly the template's keys in the template's order.
    QCOMPARE(keys(shop() + QStringLiteral("/design.dat")),
             keys(appState().installDir + QStringLiteral("/shopvorlagen/!Standard/design.dat")));

    // A full generation run must carry both the fill colour and the font into the exported pages.
    const QString exportDir = generate();
    QVERIFY(!exportDir.isEmpty());
    QVERIFY(
        readTextFile(exportDir + QStringLiteral("/index_header.html")).contains(QStringLiteral("bgcolor=\"#123456\"")));
    QVERIFY(readTextFile(exportDir + QStringLiteral("/css/css_tree.css")).contains(family));
}

void TestDesignForm::saveAsNewTemplate()
{
    QVERIFY(open());
    const QString designs = appState().installDir + QStringLiteral("/shopvorlagen");
    designer([&](TDesignForm* form) {
        designVars().set("ColorMain", QStringLiteral("#00FF00"));
        // rebuild picks up ColorMain, which was set directly in the variables.
        form->rebuild();
        // protected names and characters outside the allowed set are refused, then a good name
        TShopEditStringForm::setNextText(QStringLiteral("extended Blue"));
        TShopEditStringForm::setNextText(QStringLiteral("Mein/Design"));
        TShopEditStringForm::setNextText(QStringLiteral("Mein Design"));
        form->SaveTemplateBtnClick();
        // The template is saved by its own button, independent of OK; the designer is then
        // cancelled.
        form->reject();
    });
    // "!Standard" is protected: no question about overwriting it, straight to the name
    QCOMPARE(Messages::count(), 3);
    const QString folder = designs + QStringLiteral("/Mein Design");
    QCOMPARE(keys(folder + QStringLiteral("/design.dat")), keys(designs + QStringLiteral("/!Standard/design.dat")));
    QVERIFY(QString::fromLatin1(bytes(folder + QStringLiteral("/design.dat")))
                .contains(QStringLiteral("\r\nColorMain=#00FF00\r\n")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/defaults.dat")));
    // The preview image must be readable and no larger than 600 by 400.
    const QSize preview = QImageReader(folder + QStringLiteral("/preview.jpg")).size();
    QVERIFY(preview.isValid());
    QVERIFY(preview.width() <= 600 && preview.height() <= 400);
    QCOMPARE(Messages::last().text, QStringLiteral("Design 'Mein Design' erfolgreich gespeichert."));
    // the shop keeps its design and "Abbruch" left its own file alone
    QCOMPARE(TDM::instance()->designName(), QStringLiteral("!Standard"));
    QVERIFY(!QFileInfo::exists(shop() + QStringLiteral("/design.dat")));
}

void TestDesignForm::cancelledWindowDesignerRestores()
{
    QVERIFY(open());
    designer([](TDesignForm* form) {
        const QString before = designVars().get("ColorWindowKontakt");
        // The link's title is read from the first row whose kennung is 1, the row the window
        // designer edits.
        const QString title = form->session()
                                  .links()
                                  .value(form->session().links().rowsWhere(QStringLiteral("kennung"), 1).first(),
                                         QStringLiteral("bezeichnung"))
                                  .toString();
        whenShown<TDesignWindowForm>([&](TDesignWindowForm* window) {
            // A backup file exists while the window designer is open. Rejecting removes it.
            QVERIFY(QFileInfo::exists(window->backupPath()));
            const QStringList cut = test::textsFit(window);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
            QVERIFY(window->selectElement(QStringLiteral("Window")));
            QVERIFY(window->designer().setFillColor(QColor(0x99, 0x88, 0x77)));
            QVERIFY(window->selectElement(QStringLiteral("Bezeichnung")));
            QVERIFY(window->designer().setText(QStringLiteral("Schreiben Sie uns")));
            QCOMPARE(designVars().get("ColorWindowKontakt"), QStringLiteral("#998877"));
            window->reject();
            QVERIFY(!QFileInfo::exists(window->backupPath()));
        });
        form->findChild<QPushButton*>(QStringLiteral("WindowKontaktBtn"))->click();
        // After the reject, the window colour, the link title in the session and the modified flag
        // are all as before.
        QCOMPARE(designVars().get("ColorWindowKontakt"), before);
        const int row = form->session().links().rowsWhere(QStringLiteral("kennung"), 1).first();
        QCOMPARE(form->session().links().value(row, QStringLiteral("bezeichnung")).toString(), title);
        QVERIFY(!form->designer().modified());

        // taken over: the designer's design counts as changed, the text waits for its save
        whenShown<TDesignWindowForm>([&](TDesignWindowForm* window) {
            QVERIFY(window->selectElement(QStringLiteral("Bezeichnung")));
            QVERIFY(window->designer().setText(QStringLiteral("Schreiben Sie uns")));
            // Taken over: the window colour counts as a change of the designer, while the link
            // text is written only when the main form saves.
            window->OkBtnClick();
        });
        form->findChild<QPushButton*>(QStringLiteral("WindowKontaktBtn"))->click();
        QVERIFY(form->designer().modified());
        Messages::setNextAnswer(MsgAnswer::Yes);
        form->OkBtnClick();
    });
    // The database is queried directly, so the check does not go through the session that wrote
    // it.
    QSqlQuery q(TDM::instance()->database());
    QVERIFY(q.exec(QStringLiteral("select bezeichnung from link where kennung=1")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Schreiben Sie uns"));
}

QTEST_MAIN(TestDesignForm)
#include "tst_designform.moc"
