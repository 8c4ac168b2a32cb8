/*
 * Places companion top-level windows beside the window that owns an anchor widget, and keeps
 * window geometry in the settings file. screenArea and expectedFrame give placeBeside and
 * isPlacedBeside the same two rectangles: the usable area of the anchor's screen and the frame the
 * window has or will get.
 */
#include "support/ui/placement.h"

#include "support/placement.h"
#include "support/tools.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace ladora {

namespace {

QRect screenArea(const QWidget* anchor)
{
    // Falls back to the primary screen when there is no anchor or its window has no screen; the
    // empty rectangle returned when no screen exists at all makes placeBeside do nothing.
    const QScreen* screen = anchor ? anchor->window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins frameMargins(const QWidget* w)
{
    // Each margin is the gap between outer frame and client area, e.g. a frame left edge at 100
    // and a client left edge at 104 give a left margin of 4.
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// A window that was never shown has no frame yet: the anchor's frame stands in for it.
QRect expectedFrame(const QWidget* window, const QWidget* anchorWindow)
{
    // Before a window is created and shown, its frame equals its client geometry, so the anchor
    // window's decorations are borrowed.
    const QMargins m = window->testAttribute(Qt::WA_WState_Created) && window->isVisible() ? frameMargins(window)
                                                                                           : frameMargins(anchorWindow);
    return window->geometry().marginsAdded(m);
}

} // namespace

void placeBeside(QWidget* window, const QWidget* anchor)
{
    if (!window || !anchor)
        return;
    const QWidget* anchorWindow = anchor->window();
    const QRect area = screenArea(anchor);
    if (area.isEmpty())
        return;
    const QRect frame = expectedFrame(window, anchorWindow);
    // move() places a top-level window by its frame
    window->move(besidePosition(anchorWindow->frameGeometry(), frame.size(), area));
}

bool isPlacedBeside(const QWidget* window, const QWidget* anchor)
{
    if (!window || !anchor)
        return false;
    const QRect frame = expectedFrame(window, anchor->window());
    return screenArea(anchor).contains(frame) && !frame.intersects(anchor->window()->frameGeometry());
}

bool restorePlacement(QWidget* window, const QString& key)
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    const QByteArray geometry = settings.value(key + QLatin1String("/Geometry")).toByteArray();
    return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

void savePlacement(const QWidget* window, const QString& key)
{
    QSettings(settingsFilePath(), QSettings::IniFormat)
        .setValue(key + QLatin1String("/Geometry"), window->saveGeometry());
}

} // namespace ladora
