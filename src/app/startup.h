#pragma once
#include <QString>

namespace ladora {

// The whole start of ladora: single instance, command line, writability test, help, splash, register,
// start dialog, main window, message loop. Returns the exit code.
int runLadora(int argc, char** argv);

// Brings the program's window forward: restored when minimised, else raised and activated.
void raiseApplicationWindow();

} // namespace ladora
