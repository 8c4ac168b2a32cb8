#pragma once
#include <QString>

namespace ladora {

// Calls that differ between operating systems live here and nowhere else.

// Who runs the program, as the system knows it: the real user id where there is one. Environment
// variables do not count, they may be unset or shared.
QString currentUserKey();

} // namespace ladora
