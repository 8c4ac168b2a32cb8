// Drives the real explorer window on a benchmark shop and prints the work each step takes, from the
// input to the window painted again: opening the shop (after the splash), selecting "Produkte",
// selecting the largest category, sorting the list by name, typing into the filter, opening the
// product editor; then the processor time the window uses while it sits idle.
//   ladora_benchexplorer --install DIR [--nr N] [--idle SECONDS]
// Needs a display, or QT_QPA_PLATFORM=offscreen.
#include "app/editorcommands.h"
#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/selectcommands.h"
#include "app/shopexplorer.h"
#include "app/sitecommands.h"
#include "data/datamodule.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/shopregister.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

using namespace ladora;

namespace {

// Processor time of the whole process (every thread), in ms.
double processorMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

struct Figure
{
    double wall = 0;
    double cpu = 0;
};

// Runs the step, lets the window handle what it queued and paints it.
Figure measure(const std::function<QWidget*()>& step)
{
    QElapsedTimer t;
    const double cpu = processorMs();
    t.start();
    QWidget* window = step();
    QCoreApplication::processEvents();
    window->repaint();
    return {t.nsecsElapsed() / 1e6, processorMs() - cpu};
}

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

void report(const char* what, const Figure& f)
{
    out() << QString::fromUtf8(what).leftJustified(44) << QString::number(f.cpu, 'f', 1).rightJustified(8)
          << " ms work " << QString::number(f.wall, 'f', 1).rightJustified(8) << " ms wall" << Qt::endl;
}

TShopTreeItem* nodeByCaption(TShopExplorerForm& w, const QString& caption)
{
    for (TShopTreeItem* n : w.tree()->allNodes())
        if (n->caption() == caption)
            return n;
    return nullptr;
}

// The category with the most products.
TShopTreeItem* largestCategory(TShopExplorerForm& w)
{
    QSqlQuery q(TDM::instance()->database());
    if (!q.exec(QStringLiteral("select kategorie_id from zuordnung where kategorie_id > 0 group by kategorie_id "
                               "order by count(*) desc limit 1")) ||
        !q.next())
        return nullptr;
    const QString id = q.value(0).toString();
    for (TShopTreeItem* n : w.tree()->allNodes())
        if (w.tree()->isCategory(n) && n->cell(CellId).trimmed() == id)
            return n;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("install"), QStringLiteral("Installation folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("nr"), QStringLiteral("Shop number."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("idle"), QStringLiteral("Seconds the window sits idle."), QStringLiteral("s"),
                      QStringLiteral("5")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("install"))) {
        std::fprintf(stderr, "--install is missing\n");
        return 2;
    }
    Messages::setEchoToStderr(true);
    appState().installDir = parser.value(QStringLiteral("install"));
    const QString name = QStringLiteral("Benchshop");
    shopRegister().setLines({ShopLine{parser.value(QStringLiteral("nr")).toInt(), name, false}});
    appState().currentShop = name;

    // 1. The window as the program builds it after the splash, shown with the shop loaded.
    std::unique_ptr<TShopExplorerForm> w;
    report("open the shop", measure([&] {
               w = std::make_unique<TShopExplorerForm>();
               wireSiteCommands(w.get());
               wireSelectionCommands(w.get());
               wireEditorCommands(w.get());
               w->resize(1000, 700);
               w->show();
               return w.get();
           }));
    if (!w->shopOpen() || appState().fatalError) {
        std::fprintf(stderr, "the shop did not open\n");
        return 1;
    }
    QTest::qWait(200);

    TShopTreeItem* produkte = nodeByCaption(*w, QStringLiteral("Produkte"));
    TShopTreeItem* category = largestCategory(*w);
    if (!produkte || !category) {
        std::fprintf(stderr, "no node \"Produkte\" or no category with products\n");
        return 1;
    }

    // 2. to 4.
    report("select \"Produkte\"", measure([&] {
               w->tree()->setCurrentItem(produkte);
               return w.get();
           }));
    const int all = w->productList()->rowCount();
    report("select the largest category", measure([&] {
               w->tree()->setCurrentItem(category);
               return w.get();
           }));
    out() << "  (" << all << " products in \"Produkte\", " << w->productList()->rowCount() << " in the category)"
          << Qt::endl;
    w->tree()->setCurrentItem(produkte);
    QHeaderView* header = w->grid()->horizontalHeader();
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    report("sort \"Produkte\" by name", measure([&] {
               clickHeader(w->productList()->nameColumn());
               return w.get();
           }));
    report("sort it again, descending", measure([&] {
               clickHeader(w->productList()->nameColumn());
               return w.get();
           }));
    report("sort it by article number", measure([&] {
               clickHeader(w->productList()->artikelNrColumn());
               return w.get();
           }));

    // 5. Typing, one key at a time; the slowest key counts.
    auto* filter = w->findChild<QLineEdit*>(QStringLiteral("FilterEdit"));
    Figure slowest;
    for (const char* key : {"P", "r", "o", "d", "u", "k", "t", " ", "1", "2"}) {
        const Figure f = measure([&] {
            QTest::keyClicks(filter, QString::fromLatin1(key));
            return w.get();
        });
        if (f.cpu > slowest.cpu)
            slowest = f;
    }
    report("type \"Produkt 12\" into the filter, slowest key", slowest);
    out() << "  (" << w->productList()->rowCount() << " rows left)" << Qt::endl;
    Figure cleared = measure([&] {
        filter->clear();
        return w.get();
    });
    report("clear the filter", cleared);

    // 6. The product editor: from Enter on the list until the dialog is painted; closed unchanged.
    Figure editor;
    bool opened = false;
    QElapsedTimer t;
    double cpu = 0;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        QCoreApplication::processEvents();
        dialog->repaint();
        editor = {t.nsecsElapsed() / 1e6, processorMs() - cpu};
        opened = true;
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->reject();
        else
            dialog->close();
    });
    w->grid()->setFocus();
    const Figure closed = measure([&] {
        cpu = processorMs();
        t.start();
        QTest::keyClick(w->grid(), Qt::Key_Return);
        return w.get();
    });
    if (!opened) {
        std::fprintf(stderr, "the product editor did not open\n");
        return 1;
    }
    report("open the product editor", editor);
    report("  open it, close it and the list read again", closed);

    // 7. Idle.
    const int seconds = qMax(1, parser.value(QStringLiteral("idle")).toInt());
    QCoreApplication::processEvents();
    const double idleCpu = processorMs();
    QElapsedTimer idle;
    idle.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double used = processorMs() - idleCpu;
    out() << "idle for " << QString::number(idle.nsecsElapsed() / 1e9, 'f', 1)
          << " s: " << QString::number(used, 'f', 1) << " ms processor ("
          << QString::number(100.0 * used / (idle.nsecsElapsed() / 1e6), 'f', 2) << " %)" << Qt::endl;

    // The window is not closed: closing would write the tree with the sort orders of this run.
    return 0;
}
