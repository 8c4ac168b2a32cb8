#pragma once
#include "support/ui/placement.h"

#include <QString>
#include <memory>

#include <QSettings>
class QWidget;

namespace ladora {

// The program settings file: the program file's name with ".INI" in the installation folder.
QString programSettingsFile();
std::unique_ptr<QSettings> programSettings();

// The application title (the product's web address); a program setting, kDefaultTitle by default.
QString readApplicationTitle();
// "<title> V2.11", the caption of the start dialog and of the main window without a shop.
QString titleWithVersion();

} // namespace ladora
