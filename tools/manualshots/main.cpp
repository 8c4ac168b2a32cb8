// Takes the manual's pictures from the real windows, with the demo shop of a built installation tree:
//   xvfb-run -a -s "-screen 0 1280x900x24" ladora_manualshots <tree> <picture folder>
// Nothing is written into the tree; the shop lives in a temporary folder.
#include "app/designcommands.h"
#include "app/editorcommands.h"
#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/selectcommands.h"
#include "app/shopexplorer.h"
#include "app/shoptyp.h"
#include "app/sitecommands.h"
#include "editors/pricedialog.h"
#include "publish/ftpaccount.h"
#include "publish/ui/ftploginform.h"
#include "support/appstate.h"
#include "support/language.h"
#include "support/shopmanager.h"
#include "support/tools.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>

using namespace ladora;

namespace {

// The picture folder from the command line; g_ok is cleared by any picture that fails, which makes
// main return 1.
QString g_out;
bool g_ok = true;

// Twenty rounds of event processing with 25 ms pauses, about half a second, so layouts, delayed
// updates and list fills are done before a window is grabbed.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
}

// grab() renders only the widget's contents; the path and size are printed for every picture
// written.
void save(QWidget* w, const char* name)
{
    settle();
    const QString path = g_out + QLatin1Char('/') + QLatin1String(name);
    // the window with its frame as the window system draws it would differ per desktop: the contents only
    if (!w->grab().save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        g_ok = false;
    } else {
        std::printf("%s %dx%d\n", qPrintable(path), w->width(), w->height());
    }
}

// Runs a command that opens a modal window, photographs that window and closes it.
void shootModal(const std::function<void()>& open, const char* name, const std::function<void(QWidget*)>& prepare = {})
{
    bool done = false;
    // The timer fires once open() is inside the modal window's event loop; done is set first so
    // the waiting loop below also ends when no modal window is found.
    QTimer::singleShot(300, [name, prepare, &done] {
        done = true;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            std::fprintf(stderr, "no window for %s\n", name);
            g_ok = false;
            return;
        }
        if (prepare)
            prepare(modal);
        save(modal, name);
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    });
    open();
    // Covers commands that return without blocking: events keep running until the timer has
    // photographed and closed the window.
    while (!done)
        settle();
}

} // namespace

// Exits with 2 on wrong usage and with 1 when copying, opening the demo shop or any picture fails.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    useGermanLanguage(&app);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ladora_manualshots <installation tree> <picture folder>\n");
        return 2;
    }
    const QString tree = QString::fromLocal8Bit(argv[1]);
    g_out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_out);

    QTemporaryDir install;
    // Only these three folders are copied from the tree; the empty shops folder is where the demo
    // shop is opened.
    for (const char* sub : {"global", "shopvorlagen", "dll"}) {
        QString error;
        if (!copyTree(tree + QLatin1Char('/') + QLatin1String(sub), install.filePath(QLatin1String(sub)), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    QDir().mkpath(install.filePath(QStringLiteral("shops")));
    appState().installDir = install.path();
    appState().title = QString::fromLatin1(kDefaultTitle);

    {
        TShopTypForm start;
        start.show();
        save(&start, "startdialog.png");
    }

    if (!openDemoShop())
        return 1;
    TShopExplorerForm explorer;
    wireSiteCommands(&explorer);
    wireDesignCommands(&explorer);
    wireSelectionCommands(&explorer);
    wireEditorCommands(&explorer);
    explorer.resize(900, 600);
    explorer.show();
    if (!explorer.loadShop())
        return 1;
    // the first category that lists products
    explorer.tree()->expandAll();
    // the first category that lists products, with its first product chosen
    for (QTreeWidgetItemIterator it(explorer.tree()->kategorienNode()); *it; ++it) {
        // Each item is selected and the events processed so the product list is filled before its
        // rows are counted.
        explorer.tree()->setCurrentItem(*it);
        settle();
        if (explorer.productList()->rowCount() > 0)
            break;
    }
    explorer.grid()->selectRow(0);
    save(&explorer, "explorer.png");

    shootModal([&] { explorer.action(QStringLiteral("ActionEditProduct"))->trigger(); }, "produkt.png");
    shootModal([&] { explorer.action(QStringLiteral("ActionSetup2"))->trigger(); }, "einrichtung.png");
    {
        // The FTP dialog is shown with invented example account values rather than any stored
        // account.
        TFTPLoginForm ftp(QStringLiteral("FTP Einstellungen"));
        FtpAccount account;
        account.shopUrl = QStringLiteral("https://www.gartenwelt-sonnenhof.de");
        account.host = QStringLiteral("ftp.gartenwelt-sonnenhof.de");
        account.remoteFolder = QStringLiteral("shop");
        account.user = QStringLiteral("sonnenhof");
        account.password = QStringLiteral("beispiel");
        ftp.setAccount(account);
        ftp.show();
        save(&ftp, "ftp.png");
    }

    TShopPreisForm price;
    price.setWindowTitle(QStringLiteral("Bestellnummer bearbeiten"));
    // The price dialog's fields are filled through typeTexts with sample values in German number
    // format.
    price.typeTexts({QStringLiteral("RS-20"), QStringLiteral("12,90"), QStringLiteral("11,50"), QStringLiteral("10"),
                     QStringLiteral("9,90"), QStringLiteral("50"), QStringLiteral("20 cm")});
    price.show();
    save(&price, "bestellnummer.png");

    explorer.close();
    return g_ok ? 0 : 1;
}
