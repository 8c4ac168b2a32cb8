/*
 * Keeps the time budget of an automatic run. startRunTimeLimit records a deadline on the steady
 * clock in atomics and starts a detached thread that sleeps until one minute past it and then ends
 * the process with status 1. Until then runTimeLimitPassed lets the run check the deadline itself
 * and stop with runTimeLimitMessage.
 */
#include "app/runlimit.h"

#include "app/appsettings.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace ladora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGrace = std::chrono::seconds(60);

std::atomic<bool> g_started{false};
// The deadline as a steady_clock tick count, so it fits an atomic.
std::atomic<Clock::rep> g_deadline{0};
std::atomic<int> g_seconds{0};

QString limitText(int seconds)
{
    // Whole minutes are shown as minutes: 7200 gives "120 Minuten", 90 gives "90 Sekunden".
    return seconds % 60 == 0 ? QStringLiteral("%1 Minuten").arg(seconds / 60)
                             : QStringLiteral("%1 Sekunden").arg(seconds);
}

} // namespace

int readRunTimeLimitSeconds()
{
    bool ok = false;
    const int seconds = programSettings()->value(QStringLiteral("Automatik/Zeitlimit")).toInt(&ok);
    // A missing, non-numeric, zero or negative setting falls back to the two-hour default.
    return ok && seconds > 0 ? seconds : kDefaultRunTimeLimitSeconds;
}

void startRunTimeLimit(int seconds)
{
    // exchange lets only the first positive call start the clock; a non-positive value starts
    // nothing and leaves a later call free to start it.
    if (seconds <= 0 || g_started.exchange(true))
        return;
    g_seconds = seconds;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    g_deadline = deadline.time_since_epoch().count();
    // Nothing but the clock and its own copy of the text: the thread may outlive everything else.
    const std::string text =
        (QStringLiteral("Das Zeitlimit des automatischen Laufs (%1) ist seit einer Minute abgelaufen; das Programm "
                        "wird beendet.\n")
             .arg(limitText(seconds)))
            .toLocal8Bit()
            .toStdString();
    std::thread([deadline, text] {
        std::this_thread::sleep_until(deadline + kGrace);
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        // _Exit ends at once without destructors or exit handlers, so a hang while shutting down
        // cannot keep the process alive.
        std::_Exit(1);
    }).detach();
}

bool runTimeLimitPassed()
{
    // False until started; afterwards true from the deadline on, a minute before the thread ends
    // the process.
    return g_started && Clock::now().time_since_epoch().count() >= g_deadline.load();
}

QString runTimeLimitMessage()
{
    return QStringLiteral("Das Zeitlimit des automatischen Laufs (%1) ist abgelaufen: die Veröffentlichung wurde "
                          "abgebrochen.")
        .arg(limitText(g_seconds));
}

} // namespace ladora
