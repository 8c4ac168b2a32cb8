#include "support/placement.h"

#include <QList>
#include <algorithm>

namespace ladora {

namespace {

// Slides a start coordinate so that [start, start + length) stays inside [low, high); a window
// longer than the area starts at its beginning.
int slide(int start, int length, int low, int high)
{
    if (start + length > high)
        start = high - length;
    return std::max(start, low);
}

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect both = a & b;
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace

QPoint besidePosition(const QRect& anchor, const QSize& size, const QRect& area, int gap)
{
    const int w = size.width();
    const int h = size.height();
    const int top = slide(anchor.top(), h, area.top(), area.bottom() + 1);
    const int left = slide(anchor.left(), w, area.left(), area.right() + 1);
    const QList<QPoint> sides{
        {anchor.right() + 1 + gap, top},   // right
        {anchor.left() - gap - w, top},    // left
        {left, anchor.bottom() + 1 + gap}, // below
        {left, anchor.top() - gap - h},    // above
    };
    for (const QPoint& p : sides) {
        const QRect r(p, size);
        if (area.contains(r) && !r.intersects(anchor))
            return p;
    }
    // No side has room: every candidate pushed inside the area, the one hiding the least of the anchor.
    QPoint best;
    qint64 bestOverlap = -1;
    for (const QPoint& p : sides) {
        const QPoint inside(slide(p.x(), w, area.left(), area.right() + 1),
                            slide(p.y(), h, area.top(), area.bottom() + 1));
        const qint64 o = overlap(QRect(inside, size), anchor);
        if (bestOverlap < 0 || o < bestOverlap) {
            best = inside;
            bestOverlap = o;
        }
    }
    return best;
}

} // namespace ladora
