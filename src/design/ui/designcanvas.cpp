/*
 * Paints the mock-up items handed in by setItems() and turns mouse and arrow-key input into
 * selection, move and size signals. Items live in a list with a hash from id to index. Each item's
 * rect is relative to its parent, so painting, hit-testing and dragging add the origin found by
 * walking the parent chain. A press emits itemPressed so the owner can call setSelection(); only
 * after that can a drag start. A drag rewrites the item's rect live, emits dragging, and on
 * release emits itemReleased with the old and new rect in parent coordinates.
 */
#include "design/ui/designcanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ladora {

namespace {

// Serves both as the slack around the selection rectangle and as the distance from each edge that
// edgeAt() accepts.
constexpr int kGrip = 4; // how near an edge the mouse sizes instead of moving

Qt::PenStyle penStyle(BorderStyle style)
{
    // Solid and any value not listed here fall through to a solid line.
    switch (style) {
    case BorderStyle::Dotted:
        return Qt::DotLine;
    case BorderStyle::Dashed:
        return Qt::DashLine;
    case BorderStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// Draws a vertical scrollbar at the right edge of r; each colour in c that is invalid is replaced
// by a fixed default.
void drawScrollbar(QPainter& p, const QRect& r, const ScrollbarColors& c)
{
    constexpr int w = 16;
    // Items narrower or shorter than 48 pixels, three button widths, get no bar at all.
    if (r.width() < 3 * w || r.height() < 3 * w)
        return;
    const QRect bar(r.right() - w + 1, r.top(), w, r.height());
    p.fillRect(bar, c.background.isValid() ? c.background : QColor(0xE3, 0xE0, 0xDB));
    const QColor face = c.foreground.isValid() ? c.foreground : QColor(0xF0, 0xF0, 0xF0);
    const QColor edge = c.border.isValid() ? c.border : QColor(0x80, 0x80, 0x80);
    const QColor arrow = c.arrow.isValid() ? c.arrow : QColor(Qt::black);
    const QRect up(bar.left(), bar.top(), w, w);
    const QRect down(bar.left(), bar.bottom() - w + 1, w, w);
    // The thumb sits just below the up arrow, a quarter of the bar height but at least 16; a bar
    // 200 high gets a thumb 50 high.
    const QRect thumb(bar.left(), up.bottom() + 1, w, qMax(w, bar.height() / 4));
    for (const QRect& part : {up, down, thumb}) {
        p.fillRect(part, face);
        p.setPen(edge);
        // Shrunk by one pixel so the outline falls inside the part rather than on its neighbour.
        p.drawRect(part.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    const QPointF cu = QRectF(up).center();
    const QPointF cd = QRectF(down).center();
    p.drawPolygon(QPolygonF({cu + QPointF(-4, 2), cu + QPointF(4, 2), cu + QPointF(0, -3)}));
    p.drawPolygon(QPolygonF({cd + QPointF(-4, -2), cd + QPointF(4, -2), cd + QPointF(0, 3)}));
    p.setBrush(Qt::NoBrush);
}

} // namespace

TDesignCanvas::TDesignCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DesignCanvas"));
    // Mouse tracking lets mouseMoveEvent update hover and cursor with no button down; strong focus
    // lets the arrow keys reach keyPressEvent.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void TDesignCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit areaChanged();
}

void TDesignCanvas::setItems(const QList<MockItem>& items)
{
    // Duplicate ids map to the last index with that id. Selection and hover are dropped when their
    // id is gone; otherwise the selection keeps its movable and edge flags.
    m_items = items;
    m_index.clear();
    for (int i = 0; i < m_items.size(); ++i)
        m_index.insert(m_items[i].id, i);
    if (indexOf(m_selected) < 0)
        m_selected.clear();
    if (indexOf(m_hover) < 0)
        m_hover.clear();
    update();
}

int TDesignCanvas::indexOf(const QString& itemId) const
{
    // An empty id never matches, so an item with an empty parent is top-level.
    return itemId.isEmpty() ? -1 : m_index.value(itemId, -1);
}

// Sums the parents' top-left corners, since each rect is relative to its parent: a parent at
// (10,20) inside a top-level item at (100,0) gives (110,20). The guard stops after 64 steps, so a
// parent cycle cannot loop forever.
QPoint TDesignCanvas::origin(int index) const
{
    QPoint at;
    int guard = 0;
    for (int p = indexOf(m_items[index].parent); p >= 0 && guard < 64; p = indexOf(m_items[p].parent), ++guard)
        at += m_items[p].rect.topLeft();
    return at;
}

QSize TDesignCanvas::parentSize(int index) const
{
    const int p = indexOf(m_items[index].parent);
    // Top-level items are sized against the canvas itself.
    return p >= 0 ? m_items[p].rect.size() : size();
}

QRect TDesignCanvas::absoluteRect(const QString& itemId) const
{
    const int i = indexOf(itemId);
    return i < 0 ? QRect() : m_items[i].rect.translated(origin(i));
}

QString TDesignCanvas::itemAt(const QPoint& pos) const
{
    // Scans from last to first, so a later item, which is painted on top, takes the click.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (!m_items[i].rect.translated(origin(i)).contains(pos))
            continue;
        int at = i;
        int guard = 0;
        // A part with a negative element, or one whose drag is MoveParent, passes the click up to
        // its parent for at most 64 steps. If the chain runs out, the scan goes on with earlier
        // items.
        while (at >= 0 && guard++ < 64 && (m_items[at].element < 0 || m_items[at].drag == ElementDrag::MoveParent))
            at = indexOf(m_items[at].parent);
        if (at >= 0)
            return m_items[at].id;
    }
    return {};
}

void TDesignCanvas::setSelection(const QString& itemId, bool movable, Qt::Edges edges)
{
    // An unknown id clears the selection, and then neither moving nor any sizing edge is allowed.
    m_selected = indexOf(itemId) >= 0 ? itemId : QString();
    m_movable = movable && !m_selected.isEmpty();
    m_edges = m_selected.isEmpty() ? Qt::Edges() : edges;
    update();
}

void TDesignCanvas::setSelectionShown(bool on)
{
    m_selectionShown = on;
    update();
}

const QPixmap& TDesignCanvas::pixmap(const QString& path)
{
    // Each path is loaded once. A file that fails to load is cached as a null pixmap and is not
    // retried on later paints.
    auto it = m_pixmaps.find(path);
    if (it == m_pixmaps.end())
        it = m_pixmaps.insert(path, QPixmap(path));
    return *it;
}

void TDesignCanvas::paintItem(QPainter& p, const MockItem& item, const QRect& r, bool hover)
{
    // Layers go background, picture, substitute hatching, text, border, scrollbar, each over the
    // ones before. A hover background applies only when it is valid.
    const QColor background = hover && item.hoverBackground.isValid() ? item.hoverBackground : item.background;
    // With no background, inputs get white and buttons without a picture get light grey; other
    // items stay transparent over whatever lies behind.
    if (background.isValid())
        p.fillRect(r, background);
    else if (item.shape == ElementShape::Input)
        p.fillRect(r, Qt::white);
    else if (item.shape == ElementShape::Button && item.picture.isEmpty())
        p.fillRect(r, QColor(0xEF, 0xEF, 0xEF));

    if (!item.picture.isEmpty()) {
        const QPixmap& pm = pixmap(item.picture);
        if (!pm.isNull()) {
            if (!item.pictureIsBackground) {
                p.drawPixmap(r, pm);
            } else if (item.repeat.x || item.repeat.y) {
                const int w = item.repeat.x ? r.width() : qMin(pm.width(), r.width());
                const int h = item.repeat.y ? r.height() : qMin(pm.height(), r.height());
                p.drawTiledPixmap(QRect(r.topLeft(), QSize(w, h)), pm);
            } else {
                // An unrepeated background picture is drawn once at the top-left, cropped to r.
                p.drawPixmap(r.topLeft(), pm, QRect(QPoint(0, 0), r.size().boundedTo(pm.size())));
            }
        }
    }

    if (item.substitute) {
        p.save();
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
        p.setBrush(QBrush(QColor(0xC0, 0xC0, 0xC0), Qt::DiagCrossPattern));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.restore();
    }

    if (!item.text.isEmpty()) {
        p.save();
        QFont font = item.hasFont ? item.font.font : p.font();
        // A hoverUnderline of 1 underlines, 0 removes the underline, and a negative value leaves
        // the font as it is.
        if (hover && item.hoverUnderline >= 0)
            font.setUnderline(item.hoverUnderline == 1);
        p.setFont(font);
        QColor colour = item.hasFont && item.font.color.isValid() ? item.font.color : QColor(Qt::black);
        if (hover && item.hoverColor.isValid())
            colour = item.hoverColor;
        p.setPen(colour);
        // An align of 0 means top-left. Buttons are always centred, and a horizontal-only
        // alignment gets top as its vertical part.
        int align = item.align ? item.align : int(Qt::AlignLeft | Qt::AlignTop);
        if (item.shape == ElementShape::Button)
            align = Qt::AlignCenter;
        else if (!(align & Qt::AlignVertical_Mask))
            align |= Qt::AlignTop;
        p.drawText(r.adjusted(item.padLeft + 1, item.padTop, -1, 0), align, item.text);
        p.restore();
    }

    if (item.hasBorder && item.border.width > 0) {
        p.save();
        const int w = item.border.width;
        QPen pen(item.border.color.isValid() ? item.border.color : QColor(Qt::black), w, penStyle(item.border.style));
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so moving the path inwards by half the width keeps the
        // whole border inside r; a width of 4 moves it 2 pixels in.
        const qreal half = w / 2.0;
        p.drawRect(QRectF(r).adjusted(half, half, -half, -half));
        p.restore();
    } else if (item.shape == ElementShape::Button && item.picture.isEmpty()) {
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }

    if (item.hasScrollbar)
        drawScrollbar(p, r, item.scrollbar);
}

void TDesignCanvas::paintEvent(QPaintEvent*)
{
    // Items are painted in list order, so a parent must come before its children to lie beneath
    // them.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QList<QRect> clips(m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        const MockItem& item = m_items[i];
        const QRect r = item.rect.translated(origin(i));
        // A parent that comes later in the list has no clip computed yet, so such a child is
        // clipped only to the canvas.
        const int parent = indexOf(item.parent);
        // children stay inside their parent, as the frames of the page keep theirs
        const QRect clip =
            parent >= 0 && parent < i ? clips[parent] & m_items[parent].rect.translated(origin(parent)) : rect();
        // Each clip is the parent's clip narrowed to the parent's rect, so a grandchild cannot
        // leave any ancestor.
        clips[i] = clip;
        // A fully clipped item is skipped, and its children inherit the empty clip.
        if (clip.isEmpty())
            continue;
        p.save();
        p.setClipRect(clip);
        paintItem(p, item, r, item.id == m_hover);
        p.restore();
    }
    // The selection frame is drawn after all items, so it always lies on top.
    if (!m_selectionShown || m_selected.isEmpty())
        return;
    const QRect r = absoluteRect(m_selected);
    p.setPen(QPen(QColor(0, 0, 0xCC), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.setBrush(QColor(0, 0, 0xCC));
    // A 6x6 square centred on the middle of an edge, drawn only for the edges set by
    // setSelection().
    const auto grip = [&](const QPoint& c) { p.drawRect(QRect(c - QPoint(3, 3), QSize(6, 6))); };
    if (m_edges & Qt::RightEdge)
        grip(QPoint(r.right(), r.center().y()));
    if (m_edges & Qt::BottomEdge)
        grip(QPoint(r.center().x(), r.bottom()));
    if (m_edges & Qt::TopEdge)
        grip(QPoint(r.center().x(), r.top()));
    if (m_edges & Qt::LeftEdge)
        grip(QPoint(r.left(), r.center().y()));
}

// Returns the sizing edges within kGrip pixels of pos. Near a corner both edges come back: pos at
// the bottom-right corner, with right and bottom allowed, gives both.
Qt::Edges TDesignCanvas::edgeAt(const QPoint& pos) const
{
    if (m_selected.isEmpty() || !m_edges)
        return {};
    const QRect r = absoluteRect(m_selected);
    if (!r.adjusted(-kGrip, -kGrip, kGrip, kGrip).contains(pos))
        return {};
    Qt::Edges edges;
    if ((m_edges & Qt::RightEdge) && qAbs(pos.x() - r.right()) <= kGrip)
        edges |= Qt::RightEdge;
    if ((m_edges & Qt::LeftEdge) && qAbs(pos.x() - r.left()) <= kGrip)
        edges |= Qt::LeftEdge;
    if ((m_edges & Qt::BottomEdge) && qAbs(pos.y() - r.bottom()) <= kGrip)
        edges |= Qt::BottomEdge;
    if ((m_edges & Qt::TopEdge) && qAbs(pos.y() - r.top()) <= kGrip)
        edges |= Qt::TopEdge;
    return edges;
}

void TDesignCanvas::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken on any press, so the arrow keys then act on the canvas.
    setFocus();
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    // a grip of the selection wins over the item under it
    Qt::Edges edges = edgeAt(pos);
    if (!edges) {
        const QString id = itemAt(pos);
        emit itemPressed(id);
        // The itemPressed handler may have changed the selection with setSelection(), so edges are
        // tested again only when the pressed item is now the selection.
        edges = m_selected == id ? edgeAt(pos) : Qt::Edges();
    }
    const int i = indexOf(m_selected);
    // Nothing starts without a selection, or when the press is off a grip and the selection may
    // not move.
    if (i < 0 || (!edges && !m_movable))
        return;
    m_pressed = true;
    m_dragEdges = edges;
    m_pressPos = pos;
    // m_before holds the rect in parent coordinates. Each move recomputes from it plus the total
    // offset rather than adding up small steps.
    m_before = m_items[i].rect;
    m_current = m_before;
}

void TDesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int i = indexOf(m_selected);
    if (m_pressed && i >= 0) {
        const QPoint d = pos - m_pressPos;
        QRect r = m_before;
        if (!m_dragEdges) {
            // Moving keeps the top-left at or above 0 in the parent: with a left of 5 and an
            // offset of -12, the left becomes 0.
            r.moveTopLeft(QPoint(qMax(0, m_before.left() + d.x()), qMax(0, m_before.top() + d.y())));
        } else {
            // Each dragged edge follows the mouse but cannot pass the opposite edge, so the rect
            // never turns inside out.
            if (m_dragEdges & Qt::RightEdge)
                r.setRight(qMax(r.left(), m_before.right() + d.x()));
            if (m_dragEdges & Qt::LeftEdge)
                r.setLeft(qMin(r.right(), m_before.left() + d.x()));
            if (m_dragEdges & Qt::BottomEdge)
                r.setBottom(qMax(r.top(), m_before.bottom() + d.y()));
            if (m_dragEdges & Qt::TopEdge)
                r.setTop(qMin(r.bottom(), m_before.top() + d.y()));
        }
        // dragging is emitted only when the frame really changed.
        if (r != m_current) {
            m_current = r;
            m_items[i].rect = r;
            update();
            emit dragging(r);
        }
        return;
    }
    // hover look and cursor
    QString hover;
    bool hand = false;
    // Only the topmost item under the mouse counts. It sets hover only if it has a hover look, so
    // a styled item beneath it gets no hover.
    for (int k = int(m_items.size()) - 1; k >= 0; --k) {
        if (!m_items[k].rect.translated(origin(k)).contains(pos))
            continue;
        if (m_items[k].hoverColor.isValid() || m_items[k].hoverBackground.isValid() || m_items[k].hoverUnderline >= 0)
            hover = m_items[k].id;
        hand = m_items[k].handCursor;
        break;
    }
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    const Qt::Edges edges = edgeAt(pos);
    // At a corner the horizontal size cursor wins, then the vertical one, then the hand.
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TDesignCanvas::finishDrag()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const int i = indexOf(m_selected);
    // A drag that ends where it started emits nothing.
    if (i < 0 || m_current == m_before)
        return;
    emit itemReleased(m_selected, m_before, m_current, parentSize(i));
}

void TDesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        finishDrag();
    QWidget::mouseReleaseEvent(event);
}

void TDesignCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QString id = itemAt(event->position().toPoint());
    if (!id.isEmpty())
        emit itemDoubleClicked(id);
}

void TDesignCanvas::keyPressEvent(QKeyEvent* event)
{
    const int i = indexOf(m_selected);
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        // Keys other than the arrows go to the base class even when nothing is selected.
        return QWidget::keyPressEvent(event);
    }
    if (i < 0)
        return;
    // With Ctrl held, each step is 10 pixels instead of 1.
    const int step = event->modifiers().testFlag(Qt::ControlModifier) ? 10 : 1;
    const QRect before = m_items[i].rect;
    QRect r = before;
    // Left/Right change the width only when the right edge is allowed. Up/Down change the height
    // with the bottom edge, and move the top the other way with the top edge, kept at or above the
    // bottom. Width and height stay at least 1.
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        // Shift and the arrows size along the edges the element may be sized at
        if (dx && (m_edges & Qt::RightEdge))
            r.setWidth(qMax(1, r.width() + dx * step));
        if (dy && (m_edges & Qt::BottomEdge))
            r.setHeight(qMax(1, r.height() + dy * step));
        if (dy && (m_edges & Qt::TopEdge))
            r.setTop(qMin(r.bottom(), r.top() - dy * step));
    } else if (m_movable) {
        // Without Shift, only a movable selection moves, again kept at or above 0 in the parent.
        r.moveTopLeft(QPoint(qMax(0, r.left() + dx * step), qMax(0, r.top() + dy * step)));
    }
    // No change, for instance at the 0 limit or with no allowed edge, emits nothing.
    if (r == before)
        return;
    m_items[i].rect = r;
    update();
    // A key step is reported like a finished drag, with its rect before and after.
    emit itemReleased(m_selected, before, r, parentSize(i));
}

void TDesignCanvas::leaveEvent(QEvent* event)
{
    // Leaving the canvas drops the hover look, which mouseMoveEvent would otherwise keep.
    if (!m_hover.isEmpty()) {
        m_hover.clear();
        update();
    }
    QWidget::leaveEvent(event);
}

} // namespace ladora
