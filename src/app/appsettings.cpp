/*
 * Locates the program settings file, opens it or reads the title from it, and builds the version
 * caption from the title held in the app state.
 */
#include "app/appsettings.h"
#include "support/appstate.h"
#include "support/tools.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

namespace ladora {

QString programSettingsFile()
{
    return settingsFilePath();
}

// Each call opens a new QSettings on the file in INI format, owned by the caller.
std::unique_ptr<QSettings> programSettings()
{
    return std::make_unique<QSettings>(programSettingsFile(), QSettings::IniFormat);
}

QString readApplicationTitle()
{
    return applicationTitle(programSettingsFile());
}

QString titleWithVersion()
{
    // An empty title in the app state falls back to kDefaultTitle.
    const QString title = appState().title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : appState().title;
    return title + QLatin1Char(' ') + QLatin1String(kVersionText);
}

} // namespace ladora
