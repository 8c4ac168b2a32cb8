#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

// Reads the options of ladora into appState(): "-nr=<number>" names a live shop of the register,
// "-minimize" and "-start" (honoured only with a usable "-nr="). Each argument counts as the option it
// starts with, case-sensitive. Arguments exclude the program name. Without arguments nothing changes.
// Returns false when the register could not be loaded for "-nr=" (the fatal-error flag is then set and
// *error holds the message to show).
bool readCommandLine(const QStringList& arguments, QString* error = nullptr);

} // namespace ladora
