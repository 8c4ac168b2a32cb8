#pragma once
#include <functional>

namespace ladora {

// Makes every ladora::Messages request appear as a QMessageBox: icon of the type, its buttons and
// default, the application title as caption when the request has none, the request's address as a
// link below the text; the box is wide enough for its whole caption. A minimised application window
// is restored first so the box is seen.
void installWidgetMessageHandler();

// Called with the help id of a box when the user presses F1 in it (the help owner sets this).
void setMessageHelpHandler(std::function<void(int helpId)> handler);

} // namespace ladora
