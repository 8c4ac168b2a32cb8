/*
 * Holds the single process-wide AppState, created on first use.
 */
#include "support/appstate.h"

namespace ladora {

AppState& appState()
{
    static AppState s;
    return s;
}

} // namespace ladora
