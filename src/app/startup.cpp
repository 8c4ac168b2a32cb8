/*
 * Starts the program and runs it to its end, returning the process exit code. The steps run in a
 * fixed order: program-info arguments, installation folder, single-instance check, command line,
 * writability test, help, splash, loading the register (with repair), start dialog, then the main
 * window and the event loop. A failing step returns 1 before any later step runs, so later steps
 * can rely on the appState() fields set earlier. The splash sits in a QPointer, so the checks
 * after the start dialogs see null once the widget has been destroyed.
 */
#include "app/startup.h"
#include "app/appsettings.h"
#include "app/commandline.h"
#include "app/designcommands.h"
#include "app/editorcommands.h"
#include "app/helpmodule.h"
#include "app/programinfo.h"
#include "app/quitsignals.h"
#include "app/registerrepair.h"
#include "app/selectcommands.h"
#include "app/shopexplorer.h"
#include "app/shoptyp.h"
#include "app/singleinstance.h"
#include "app/sitecommands.h"
#include "app/splash.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/language.h"
#include "support/messages.h"
#include "support/platform.h"
#include "support/shopregister.h"
#include "support/tools.h"
#include "support/ui/messagebox.h"
#include "support/userinstall.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace ladora {

namespace {
// The splash delay in milliseconds. It is waited once after an interactive splash appears, and
// again before the main window shows unless the run is automatic or already fatal.
constexpr int kSplashWaitMs = 3500;
}

void raiseApplicationWindow()
{
    // A modal dialog wins. Otherwise the target is the last visible or minimised QMainWindow; if
    // there is none, it is the first visible or minimised top-level window found.
    QWidget* target = QApplication::activeModalWidget();
    if (!target) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() || w->isMinimized()) {
                if (qobject_cast<QMainWindow*>(w) || !target)
                    target = w;
            }
        }
    }
    if (!target)
        return;
    // raise() alone would leave a minimised window iconified, so it is restored first.
    if (target->isMinimized())
        target->showNormal();
    target->raise();
    target->activateWindow();
}

int runLadora(int argc, char** argv)
{
    // When printProgramInfo has handled the arguments, the run ends with 0 before any QApplication
    // exists.
    if (printProgramInfo(argc, argv))
        return 0;
    // Before any password is read: none of them may end up in a core file.
    disableCoreDumps();
    QApplication app(argc, argv);
    useGermanLanguage(&app);
    // The installation folder and everything derived from it come first.
    const InstallationFolder folder =
        chooseInstallationFolder(QDir::cleanPath(QCoreApplication::applicationDirPath()), userInstallationDir());
    // An empty path means no usable installation folder was found; folder.error says why.
    if (folder.path.isEmpty()) {
        // before the command line is read: an unattended run only gets standard error
        Messages::setEchoToStderr(true);
        const QStringList args = QCoreApplication::arguments();
        // Any argument starting with "-start" (for example "-startauto") keeps the widget handler
        // out, so the error only goes to standard error.
        if (std::none_of(args.begin(), args.end(), [](const QString& a) { return a.startsWith(u"-start"); }))
            installWidgetMessageHandler();
        message(folder.error, MsgType::Error);
        return 1;
    }
    appState().installDir = folder.path;
    appState().title = readApplicationTitle();

    // The title names the single-instance channel, so it has to be read first. If a running copy
    // accepts the raise request, this copy ends with 0.
    SingleInstance instance(appState().title);
    if (instance.askRunningCopyToRaise())
        return 0;
    // Listening starts only after the check, so only the first copy serves raise requests.
    instance.listen();
    QObject::connect(&instance, &SingleInstance::raiseRequested, &app, &raiseApplicationWindow);

    installWidgetMessageHandler();

    QString registerError;
    // The program name is dropped; registerError also carries command-line errors.
    if (!readCommandLine(QCoreApplication::arguments().mid(1), &registerError)) {
        showError(registerError);
        return 1;
    }

    // An automatic run is usually started by a scheduler: keep what it reported where a log can see it.
    if (appState().autoStart || appState().startRequested)
        Messages::setEchoToStderr(true);
    // Under "-start" nothing may wait for a click: boxes take their default button.
    prepareAutoStart();

    // The busy cursor is restored on both the failing and the continuing path.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!isFolderWritable(appState().installDir)) {
        QApplication::restoreOverrideCursor();
        message(QStringLiteral("Medium ist schreibgeschützt oder Sie haben kein Schreibrecht."), MsgType::Warning);
        return 1;
    }

    TDM_Help help(&app);

    const bool unattended = appState().autoStart || appState().startRequested;
    QPointer<TSplashForm> splash;
    if (!unattended) {
        splash = new TSplashForm(TSplashForm::Mode::StartUp);
        splash->show();
    }
    QApplication::restoreOverrideCursor();
    if (!unattended)
        waitMs(kSplashWaitMs);

    if (!shopRegister().load(&registerError)) {
        // A repair is offered only when the register reports damage. A plain load error is shown
        // by showError instead.
        const bool mended = shopRegister().damaged() && TRegisterRepairForm::run(registerError, splash);
        if (!mended) {
            if (splash)
                splash->finish();
            if (!shopRegister().damaged())
                showError(registerError);
            return 1;
        }
        // After a successful repair, the requested shop is looked up in the repaired register.
        resolveRequestedShop();
    }
    if (appState().startRequested && !appState().shopRequested) {
        message(requestedShopProblem(), MsgType::Error);
        return 1;
    }

    // If the start dialog is left without a shop, the exit code is 0 unless a fatal error was
    // recorded.
    if (!TShopTypForm::run(splash)) {
        if (splash)
            splash->finish();
        return appState().fatalError ? 1 : 0;
    }

    TShopExplorerForm explorer;
    wireSiteCommands(&explorer);
    wireDesignCommands(&explorer);
    wireSelectionCommands(&explorer);
    wireEditorCommands(&explorer);
    // The splash header says the main window ends the splash once it is ready. Here it receives
    // the pointer, which may already be null.
    explorer.setSplash(splash);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &explorer, &TShopExplorerForm::quitFromOutside);
    // the session manager asks before it ends the session: the tree is saved then, the tables at the end
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &explorer, [&explorer] { explorer.saveTree(); });
    // Quit requests from signals and from the application's own quit all reach quitFromOutside.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &explorer, &TShopExplorerForm::quitFromOutside);
    if (!appState().autoStart && !appState().fatalError)
        waitMs(kSplashWaitMs);
    explorer.show();
    const int rc = app.exec();
    // A fatal error recorded during the run overrides the event loop's result.
    return appState().fatalError ? 1 : rc;
}

} // namespace ladora
