#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

// Reads the options of ladora into appState(): "-nr=<number>" names a live shop of the register,
// "-minimize" and "-start" (honoured only with a usable "-nr="). Each argument counts as the option it
// starts with, case-sensitive. Arguments exclude the program name. Without arguments nothing changes.
// Returns false when the register could not be loaded for "-nr=" (the fatal-error flag is then set and
// *error holds the message to show). A damaged register is no failure here: the number is looked up
// by resolveRequestedShop() once the register is mended.
bool readCommandLine(const QStringList& arguments, QString* error = nullptr);

// Looks the requested number up again in the loaded register.
void resolveRequestedShop();

// Why the shop an unattended run asked for cannot be opened, in German; empty when it can.
QString requestedShopProblem();

} // namespace ladora
