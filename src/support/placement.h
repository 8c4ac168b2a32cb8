#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ladora {

// Where a companion window (a preview) of the given frame size goes: beside the anchor (the frame of
// the window it serves), on the same screen area, never covering the anchor, always fully inside
// the area. Tried in this order: right of the anchor, left of it, below, above, each aligned with
// the anchor's near edge and slid along it to stay inside the area. When no side has room (an anchor
// as large as the screen), the side that covers the least of the anchor is taken. Returns the
// frame's top-left corner.
QPoint besidePosition(const QRect& anchor, const QSize& size, const QRect& area, int gap = 4);

} // namespace ladora
