// ladoraupgrade: brings the shops, shop templates and designs of an installation made by an older
// version up to the structure ladora expects. Started from outside (an installation script, the
// user) while ladora is closed; exit status 0 when everything was upgraded or there was nothing to do.
#include "support/appstate.h"
#include "support/errors.h"
#include "support/language.h"
#include "support/messages.h"
#include "support/tools.h"
#include "support/ui/messagebox.h"
#include "support/userinstall.h"
#include "upgrade/ui/upgradeform.h"
#include "upgrade/upgradeargs.h"
#include "upgrade/upgraderun.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>

using namespace ladora;

namespace {

// Without any display (a script on a server or in a console) the program runs on the offscreen
// platform instead of refusing to start.
void chooseHeadlessPlatform()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

bool headless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

int main(int argc, char** argv)
{
    chooseHeadlessPlatform();
    QApplication app(argc, argv);
    useGermanLanguage(&app);
    // after a system-wide install the shops are in the user's own folder, as for ladora
    const InstallationFolder folder =
        chooseInstallationFolder(QDir::cleanPath(QCoreApplication::applicationDirPath()), userInstallationDir());
    appState().installDir = folder.path;
    // the web address the main program names itself with, from its own settings file
    appState().title = applicationTitle(appState().installDir + QStringLiteral("/ladora.INI"));

    if (headless()) {
        // nobody could click a box: messages take their default button and go to standard error
        Messages::setHandler({});
        Messages::setEchoToStderr(true);
    } else {
        installWidgetMessageHandler();
    }

    if (folder.path.isEmpty()) {
        showError(folder.error);
        return 1;
    }

    UpgradeSettings settings;
    settings.request = parseUpgradeArguments(QCoreApplication::arguments().mid(1));
    settings.webAddress = appState().title;
    UpgradeRun run(settings);
    QString error;
    if (!run.prepare(&error)) {
        showError(error);
        return 1;
    }
    if (run.isEmpty())
        return 0;

    TUpgradeForm form(run);
    QObject::connect(&form, &QDialog::finished, &app, &QCoreApplication::quit);
    form.show();
    app.exec();
    return form.succeeded() ? 0 : 1;
}
