// The explorer's life cycle (first show, first activation, closing) and the shop commands.
#include "app/appsettings.h"
#include "app/explorericons.h"
#include "app/explorerscope.h"
#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/shopexplorer.h"
#include "app/shopnew.h"
#include "app/shopselector.h"
#include "app/splash.h"
#include "data/datamodule.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/namecheck.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"
#include "support/ui/editstring.h"
#include "support/wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

namespace ladora {

namespace {
// Settings group used by savePlacement and restorePlacement; the navigation panel height and
// splitter position are stored under it as "/NavigatePanelHeight" and "/SplitterPosition", written
// by closeEvent and read by changeEvent.
const QString kPlacementKey = QStringLiteral("TShopExplorerForm");

QString quoted(const QString& name)
{
    return QStringLiteral("'%1'").arg(name);
}

// Asks the event loop to end with code 1 when a dialog has set the fatal flag; the call returns,
// so callers still run their remaining steps.
void endIfFatal()
{
    if (appState().fatalError)
        QCoreApplication::exit(1);
}
} // namespace

// --- life cycle ----------------------------------------------------------------------------------

void TShopExplorerForm::showEvent(QShowEvent* event)
{
    // Only the first show loads the shop; later shows pass straight through.
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    if (m_splash)
        m_splash->finish();
    // A failed load on its own keeps the window open; only a failure that also set the fatal flag
    // ends the program and skips the resize timer.
    if (!loadShop() && appState().fatalError) {
        QCoreApplication::exit(1);
        return;
    }
    ResizeTimer->start();
}

void TShopExplorerForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Runs once, the first time the window becomes active.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_firstActivation)
        return;
    m_firstActivation = false;
    restorePlacement(this, kPlacementKey);
    const auto settings = programSettings();
    const int navHeight = settings->value(kPlacementKey + QLatin1String("/NavigatePanelHeight"), 68).toInt();
    const int splitPos = settings->value(kPlacementKey + QLatin1String("/SplitterPosition"), 204).toInt();
    const int total = RightSplitter->height();
    // Example: with a 500-pixel right splitter and the default 68, the sizes are 432 and 68; a
    // stored height larger than the splitter still leaves at least 50 above and 24 below.
    RightSplitter->setSizes({qMax(50, total - navHeight), qMax(24, navHeight)});
    // The left pane gets the stored position (default 204, negatives clamped to 0) and the right
    // pane gets the rest of the width, but at least 100.
    Splitter->setSizes({qMax(0, splitPos), qMax(100, Splitter->width() - splitPos)});
    adjustStatusPanels();
    AutoTimer->start();
}

void TShopExplorerForm::autoTimerFired()
{
    // A minimized start wins over auto start; auto start triggers publishing only while that
    // action is enabled; with neither set, a minimized window is restored.
    if (appState().minimizedStart) {
        showMinimized();
    } else if (appState().autoStart) {
        QAction* publish = action(QStringLiteral("ActionPublish"));
        if (publish->isEnabled())
            publish->trigger();
    } else if (isMinimized()) {
        showNormal();
    }
}

void TShopExplorerForm::ActionCloseExecute()
{
    // While a command holds the guard flag, the close action does nothing.
    if (!explorerFlags().commandGuard)
        close();
}

void TShopExplorerForm::quitFromOutside()
{
    // m_closing stops a second request, or one arriving while closeEvent is already running, from
    // repeating the shutdown.
    if (m_closing)
        return;
    // closeEvent would refuse to close while a command runs, so in that case the tree is saved and
    // the database closed here directly before leaving the event loop.
    if (!explorerFlags().commandGuard) {
        close();
    } else {
        m_closing = true;
        saveTree();
        closeShopDatabase();
    }
    // also leaves the event loops of open dialogs and windows
    QCoreApplication::exit(0);
}

void TShopExplorerForm::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a command runs, unless the fatal flag is set.
    if (explorerFlags().commandGuard && !appState().fatalError) {
        event->ignore();
        return;
    }
    m_closing = true;
    qApp->removeEventFilter(this);
    saveTree();
    // Placement and splitter values are saved only for a visible window; closing a hidden one
    // keeps the earlier settings.
    if (isVisible()) {
        savePlacement(this, kPlacementKey);
        const auto settings = programSettings();
        settings->setValue(kPlacementKey + QLatin1String("/NavigatePanelHeight"), NavigatePanel->height());
        // value(0, 204) falls back to the default width when the splitter has no panes.
        settings->setValue(kPlacementKey + QLatin1String("/SplitterPosition"), Splitter->sizes().value(0, 204));
    }
    // The notice is skipped on a fatal error, in auto start mode and for a hidden window.
    if (!appState().fatalError && !appState().autoStart && isVisible())
        showClosingNotice();
    closeShopDatabase();
    QMainWindow::closeEvent(event);
}

void TShopExplorerForm::showClosingNotice()
{
    // The disabled main window takes no input during the 4000 ms wait; the notice is a local
    // dialog and goes away when the function returns.
    setEnabled(false);
    const QString product = appState().title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : appState().title;
    QDialog notice(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    notice.setObjectName(QStringLiteral("ClosingNotice"));
    notice.setWindowTitle(QStringLiteral("%1 wird beendet...").arg(product));
    auto* layout = new QHBoxLayout(&notice);
    auto* picture = new QLabel(&notice);
    picture->setPixmap(treeIcon(0).pixmap(32, 32));
    layout->addWidget(picture);
    auto* text = new QLabel(QStringLiteral("Einen Moment Geduld...\nSichern Sie regelmäßig Ihre Daten!"), &notice);
    layout->addWidget(text);
    notice.adjustSize();
    // Centres the notice on the main window: the frame centre minus half the notice size gives its
    // top-left corner.
    notice.move(frameGeometry().center() - QPoint(notice.width() / 2, notice.height() / 2));
    WaitCursor cursor;
    notice.show();
    waitMs(4000);
}

// --- shop commands -------------------------------------------------------------------------------

void TShopExplorerForm::ActionNewShopExecute()
{
    // If wasSet reports the guard as already set, another command is running and this one returns
    // at once.
    FlagScope guard(explorerFlags().commandGuard);
    if (guard.wasSet())
        return;
    saveTree();
    const bool created = TShopNewForm::run(this);
    // Even if the event loop is asked to end here, the rest of this function still runs.
    endIfFatal();
    // A cancelled or failed creation only refreshes the command states.
    if (!created) {
        refreshCommands();
        return;
    }
    QCoreApplication::processEvents();
    loadShop();
    message(QStringLiteral("Shop %1 erfolgreich erzeugt.").arg(quoted(appState().currentShop)), MsgType::Information);
}

void TShopExplorerForm::ActionOpenShopExecute()
{
    FlagScope guard(explorerFlags().commandGuard);
    if (guard.wasSet())
        return;
    saveTree();
    // The selector starts from the current shop name and hands the chosen name back through the
    // same pointer.
    QString name = appState().currentShop;
    if (!TShopSelectorForm::select(this, QStringLiteral("Shop öffnen"), &name))
        return;
    appState().currentShop = name;
    // currentShop keeps the chosen name even when loading fails; the message appears only on
    // success.
    if (loadShop())
        message(QStringLiteral("Shop %1 erfolgreich geladen.").arg(quoted(name)), MsgType::Information);
}

void TShopExplorerForm::ActionRenameShopExecute()
{
    const QString current = appState().currentShop;
    // There is no rename without a current shop, and none for the demo shop.
    if (current.isEmpty() || isDemoShopName(current))
        return;
    QString name = current;
    // The input box repeats until a valid, non-duplicate name is given or the box is cancelled;
    // name keeps the last text typed, so each retry shows it again.
    for (;;) {
        if (!TShopEditStringForm::ask(this, QStringLiteral("Shop umbenennen"), QStringLiteral("Neuer Shopname:"), 0,
                                      &name, QStringLiteral("Geben Sie einen Namen an!"), 0))
            return;
        const QString trimmed = name.trimmed();
        if (!checkShopName(trimmed, QStringLiteral("Shopname unzulässig!")))
            continue;
        // Changing only the case of the own name is a rename, not a clash.
        if (trimmed.compare(current, Qt::CaseInsensitive) != 0 && !checkShopDuplicate(trimmed))
            continue;
        // Only the trimmed name reaches renameShop.
        name = trimmed;
        break;
    }
    // If renaming fails, the caption and the command states stay as they were.
    if (!renameShop(current, name))
        return;
    updateCaption();
    refreshCommands();
    message(QStringLiteral("Shop erfolgreich in %1 umbenannt.").arg(quoted(name)), MsgType::Information);
}

void TShopExplorerForm::ActionDeleteShopExecute()
{
    QString name = appState().currentShop;
    if (!TShopSelectorForm::select(this, QStringLiteral("Shop löschen"), &name, 11140))
        return;
    if (!warningQuestion(
            QStringLiteral("Shop löschen"),
            QStringLiteral("Shop %1 soll UNWIDERRUFLICH gelöscht werden!\r\rSind Sie sicher?").arg(quoted(name))))
        return;
    bool deleted = false;
    {
        // The inner block confines the busy FlagScope to the delete and close steps, before any
        // reload.
        FlagScope busy(explorerFlags().busy);
        deleted = deleteShop(name);
        // The database is closed after every successful delete, even of a shop that is not the
        // current one; the else branch below points the data module at the current shop's folder
        // again.
        if (deleted)
            closeShopDatabase();
    }
    if (!deleted)
        return;
    // Deleting the current shop (compared without case) clears its name and lets loadShop handle
    // the empty name; otherwise only the product list and the commands are refreshed.
    if (name.compare(appState().currentShop, Qt::CaseInsensitive) == 0) {
        appState().currentShop.clear();
        setStatusText(QString());
        loadShop();
    } else {
        if (dm() && shopOpen())
            dm()->setDatabaseFolder(shopDbDir());
        loadProductList();
        refreshCommands();
    }
}

void TShopExplorerForm::ActionDemoShopExecute()
{
    // Confirmation is asked only while a shop is open; the wording depends on whether the open
    // shop is already the demo shop.
    if (!appState().currentShop.isEmpty() && shopOpen()) {
        const QString text =
            isDemoShopName(appState().currentShop)
                ? QStringLiteral("Aktuelle Änderungen verwerfen und Demoshop erneut öffnen!\r\rHinweis:\r"
                                 "Änderungen im Demoshop werden nicht gespeichert.\r\rSind Sie sicher?")
                : QStringLiteral("Aktuellen Shop schließen und Demoshop öffnen!\r\rHinweis:\r"
                                 "Änderungen im Demoshop werden nicht gespeichert.\r\rSind Sie sicher?");
        if (!confirm(text, 11150))
            return;
    }
    saveTree();
    closeShopDatabase();
    // opened only decides the message; loadShop runs even when opening the demo shop failed.
    const bool opened = openDemoShop();
    endIfFatal();
    loadShop();
    if (opened)
        message(QStringLiteral("Shop %1 erfolgreich geladen.").arg(quoted(appState().currentShop)),
                MsgType::Information);
}

} // namespace ladora
