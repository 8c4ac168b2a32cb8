/*
 * Keeps the window thread's events served during waits and long loops: both waits run events until
 * a deadline and sleep in slices of at most 5 ms, and eventsDue throttles event rounds through one
 * timer shared by every caller.
 */
#include "support/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace ladora {

void waitMs(int ms)
{
    if (ms <= 0 || !QCoreApplication::instance())
        return;
    QElapsedTimer timer;
    timer.start();
    qint64 left = ms;
    while (left > 0) {
        // The remaining time caps how long processEvents may run, e.g. ms 12 with 3 ms already
        // used lets it run for at most 9.
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(left));
        left = ms - timer.elapsed();
        // processEvents returns at once when nothing is waiting; do not spin a core meanwhile.
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 5)));
    }
}

void pumpMs(int ms)
{
    if (ms <= 0 || !QCoreApplication::instance())
        return;
    QElapsedTimer timer;
    timer.start();
    qint64 left = ms;
    while (left > 0) {
        // Posted events are delivered first, then the dispatcher makes one round without waiting
        // for new events.
        QCoreApplication::sendPostedEvents();
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->processEvents(QEventLoop::AllEvents);
        left = ms - timer.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 5)));
    }
}

bool eventsDue(int intervalMs)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread())
        return false;
    // Static: the first call is due, and a due call from one loop delays every other loop.
    static QElapsedTimer last;
    if (last.isValid() && last.elapsed() < intervalMs)
        return false;
    last.start();
    return true;
}

bool keepWindowAlive(int intervalMs)
{
    if (!eventsDue(intervalMs))
        return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace ladora
