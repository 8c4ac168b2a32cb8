#pragma once
#include <QString>

namespace ladora {

// The whole-run time limit of the automatic start: a scheduled run nobody watches must end even when
// a transfer hangs. At the limit the upload is cancelled, so the mirror folder keeps telling what is
// on the server; a run still alive a minute after that is ended hard with exit status 1.
// Setting "Automatik/Zeitlimit" in the program settings file, in seconds (default two hours).
inline constexpr int kDefaultRunTimeLimitSeconds = 2 * 60 * 60;
int readRunTimeLimitSeconds();

// Starts the clock once; later calls do nothing.
void startRunTimeLimit(int seconds);
bool runTimeLimitPassed();
// The message of a run ended by the limit.
QString runTimeLimitMessage();

} // namespace ladora
