/*
 * A self-painted scrollbar. partRect derives each part's rectangle from the widget length,
 * ArrowWidth, ScrollerWidth, Min, Max and m_position. partAt hit-tests with these rectangles, and
 * paintEvent draws the track, the scroller and two arrow buttons in the state stateOf reads from
 * m_down and m_hot. Pressing an arrow or the track steps once and starts m_repeat, whose timeout
 * repeats step until release. Pressing the scroller starts a drag that mouseMoveEvent maps back to
 * a position.
 */
#include "design/ui/fatscrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace ladora {

// A pattern pixmap set for the state wins over its colour; any state other than Cold or Hot uses
// the Down values.
QBrush TStateStyleProperty::brush(State state) const
{
    const QPixmap& pattern = state == Cold ? PatternCold : (state == Hot ? PatternHot : PatternDown);
    if (!pattern.isNull())
        return QBrush(pattern);
    const QColor& color = state == Cold ? ColorCold : (state == Hot ? ColorHot : ColorDown);
    return QBrush(color, state == Cold ? StyleCold : (state == Hot ? StyleHot : StyleDown));
}

TFatScrollBar::TFatScrollBar(Qt::Orientation kind, QWidget* parent) : QWidget(parent), Kind(kind)
{
    setMouseTracking(true);
    m_repeat.setInterval(ScrollInterval);
    connect(&m_repeat, &QTimer::timeout, this, &TFatScrollBar::step);
    setColors(readScrollbarColors(QString()));
}

QSize TFatScrollBar::sizeHint() const
{
    return Kind == Qt::Vertical ? QSize(ArrowWidth, 150) : QSize(150, ArrowWidth);
}

// Background both fills and frames the track, so the track shows no separate frame. Foreground
// fills the scroller and arrow buttons, and border frames them; arrow colours the triangles.
void TFatScrollBar::setColors(const ScrollbarColors& colors)
{
    StyleScroller.Fill.setColor(colors.foreground);
    StyleArrowButton.Fill.setColor(colors.foreground);
    StyleTrack.Fill.setColor(colors.background);
    StyleTrack.Border.setColor(colors.background);
    StyleArrow.Fill.setColor(colors.arrow);
    StyleArrow.Border.setColor(colors.arrow);
    StyleScroller.Border.setColor(colors.border);
    StyleArrowButton.Border.setColor(colors.border);
    update();
}

void TFatScrollBar::setPosition(int position)
{
    // Clamps to Min..Max, or pins at Min if Max is below Min, and emits positionChanged only on a
    // real change.
    position = qBound(Min, position, qMax(Min, Max));
    if (position == m_position)
        return;
    m_position = position;
    update();
    emit positionChanged(position);
}

int TFatScrollBar::length() const
{
    return Kind == Qt::Vertical ? height() : width();
}

QRect TFatScrollBar::partRect(Part part) const
{
    const int thick = Kind == Qt::Vertical ? width() : height();
    // Example with length 150, arrow 16, scroller 20, range 0..100 and position 50: track is 118
    // and offset is 16 + 98*50/100 = 65. So TrackLow spans 16..65, the scroller 65..85 and
    // TrackHigh 85..134. Arrows halve on a widget shorter than two arrows, and range is at least 1
    // so Max == Min does not divide by zero.
    const int arrow = qMin(ArrowWidth, length() / 2);
    const int track = qMax(0, length() - 2 * arrow);
    const int scroller = qMin(ScrollerWidth, track);
    const int range = qMax(1, Max - Min);
    const int offset = arrow + (track - scroller) * (m_position - Min) / range;
    int from = 0, size = 0;
    switch (part) {
    case ArrowLow:
        size = arrow;
        break;
    case ArrowHigh:
        from = length() - arrow;
        size = arrow;
        break;
    case TrackLow:
        from = arrow;
        size = offset - arrow;
        break;
    case TrackHigh:
        from = offset + scroller;
        size = length() - arrow - from;
        break;
    case Scroller:
        from = offset;
        size = scroller;
        break;
    case None:
        return QRect();
    }
    return Kind == Qt::Vertical ? QRect(0, from, thick, size) : QRect(from, 0, size, thick);
}

TFatScrollBar::Part TFatScrollBar::partAt(const QPoint& pos) const
{
    // Arrows and scroller are tested before the track halves; a point outside all of them gives
    // None.
    for (Part p : {ArrowLow, ArrowHigh, Scroller, TrackLow, TrackHigh}) {
        if (partRect(p).contains(pos))
            return p;
    }
    return None;
}

TStateStyleProperty::State TFatScrollBar::stateOf(Part part) const
{
    if (m_down == part)
        return TStateStyleProperty::Down;
    return m_hot == part ? TStateStyleProperty::Hot : TStateStyleProperty::Cold;
}

void TFatScrollBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto box = [&p](const QRect& r, const TStyleProperty& style, TStateStyleProperty::State state) {
        if (r.isEmpty())
            return;
        p.fillRect(r, style.Fill.brush(state));
        p.setPen(QPen(style.Border.brush(state), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    // The track is drawn once across both halves and the scroller, always Cold, and the scroller
    // is then painted over it.
    const QRect track = partRect(TrackLow).united(partRect(TrackHigh)).united(partRect(Scroller));
    box(track, StyleTrack, TStateStyleProperty::Cold);
    box(partRect(Scroller), StyleScroller, stateOf(Scroller));
    for (Part a : {ArrowLow, ArrowHigh}) {
        const QRect r = partRect(a);
        box(r, StyleArrowButton, stateOf(a));
        // The triangle's half-width is ArrowStretch percent of the button's shorter side, at least
        // 3, and its tip lies glyph/2 from the centre. For example, glyph 8 at centre (8,8) on a
        // vertical low arrow gives (8,4), (0,12), (16,12).
        const int glyph = qMax(3, qMin(r.width(), r.height()) * ArrowStretch / 100);
        const QPoint c = r.center();
        QPolygon triangle;
        const bool low = a == ArrowLow;
        if (Kind == Qt::Vertical) {
            const int tip = low ? -glyph / 2 : glyph / 2;
            triangle << QPoint(c.x(), c.y() + tip) << QPoint(c.x() - glyph, c.y() - tip)
                     << QPoint(c.x() + glyph, c.y() - tip);
        } else {
            const int tip = low ? -glyph / 2 : glyph / 2;
            triangle << QPoint(c.x() + tip, c.y()) << QPoint(c.x() - tip, c.y() - glyph)
                     << QPoint(c.x() - tip, c.y() + glyph);
        }
        p.setPen(QPen(StyleArrow.Border.brush(stateOf(a)), 1));
        p.setBrush(StyleArrow.Fill.brush(stateOf(a)));
        p.drawPolygon(triangle);
    }
}

void TFatScrollBar::step()
{
    // Restores the normal interval after the longer first delay set on press.
    m_repeat.setInterval(ScrollInterval);
    switch (m_down) {
    case ArrowLow:
        setPosition(m_position - SmallChange);
        break;
    case ArrowHigh:
        setPosition(m_position + SmallChange);
        break;
    case TrackLow:
        setPosition(m_position - LargeChange);
        break;
    case TrackHigh:
        setPosition(m_position + LargeChange);
        break;
    // Scroller or None leaves nothing to repeat, so the timer stops.
    default:
        m_repeat.stop();
    }
}

void TFatScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_down = partAt(event->position().toPoint());
    if (m_down == Scroller) {
        const QRect s = partRect(Scroller);
        // Distance from the pointer to the scroller's leading edge, kept during the drag so the
        // scroller does not jump under the pointer.
        m_dragOffset =
            Kind == Qt::Vertical ? int(event->position().y()) - s.top() : int(event->position().x()) - s.left();
    } else if (m_down != None) {
        step();
        // the first repeat waits a little longer, as keyboards do
        m_repeat.start(ScrollInterval * 5);
    }
    update();
}

void TFatScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_down == Scroller) {
        const int arrow = qMin(ArrowWidth, length() / 2);
        // Travel is the track minus the scroller, at least 1. With length 150, arrow 16 and
        // scroller 20 it is 98, and at = 49 maps to 0 + 49*100/98 = 50 for range 0..100.
        // setPosition clamps drags past the ends.
        const int track = qMax(1, length() - 2 * arrow - qMin(ScrollerWidth, length() - 2 * arrow));
        const int at = (Kind == Qt::Vertical ? pos.y() : pos.x()) - m_dragOffset - arrow;
        setPosition(Min + at * (Max - Min) / track);
        return;
    }
    // Hover tracking relies on setMouseTracking from the constructor and is skipped while
    // dragging.
    const Part hot = partAt(pos);
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
}

void TFatScrollBar::mouseReleaseEvent(QMouseEvent*)
{
    m_down = None;
    m_repeat.stop();
    update();
}

void TFatScrollBar::leaveEvent(QEvent*)
{
    // Only the hover highlight is cleared; a press in progress stays.
    m_hot = None;
    update();
}

} // namespace ladora
