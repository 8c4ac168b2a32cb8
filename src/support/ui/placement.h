#pragma once
#include <QString>

class QWidget;

namespace ladora {

// Moves the top-level window beside the window of anchor, on the anchor's screen, fully visible and
// not covering it (besidePosition of support/placement.h). Call it after the window has its size;
// every companion window (picture preview and the like) is placed this way.
void placeBeside(QWidget* window, const QWidget* anchor);
// True when the window lies fully on the anchor's screen and does not cover the anchor's window.
bool isPlacedBeside(const QWidget* window, const QWidget* anchor);

// Window placement kept in the program settings file under the window's key ("<key>/Geometry").
// restorePlacement is false when none was kept (the window keeps its default size).
bool restorePlacement(QWidget* window, const QString& key);
void savePlacement(const QWidget* window, const QString& key);

} // namespace ladora
