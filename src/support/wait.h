#pragma once

namespace ladora {

// Long operations run on the window thread; these waits keep the windows alive meanwhile.
// Both return at once when no application object exists.
void waitMs(int ms);
// Same, but every waiting event of the system queue is dispatched, posted events included.
void pumpMs(int ms);

} // namespace ladora
