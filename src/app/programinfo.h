#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

// "--help" (or "-h") and "--version": the German usage or the version, for standard output. Empty when
// the arguments (without the program name) ask for neither; the window is then started as usual.
QString programInfoText(const QStringList& arguments);

// Prints that text and returns true when there was one; needs no display and no QApplication.
bool printProgramInfo(int argc, char** argv);

} // namespace ladora
