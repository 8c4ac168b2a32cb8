#pragma once

namespace ladora {

// Long operations run on the window thread; these waits keep the windows alive meanwhile.
// Both return at once when no application object exists.
void waitMs(int ms);
// Same, but every waiting event of the system queue is dispatched, posted events included.
void pumpMs(int ms);

// For loops over thousands of items on the window thread: true at most every intervalMs, so the
// windows are served often enough to paint and take a click without an event round per item.
// Always false off the window thread or without an application object.
bool eventsDue(int intervalMs = 20);
// Dispatches the waiting events when they are due; true when it did.
bool keepWindowAlive(int intervalMs = 20);

} // namespace ladora
