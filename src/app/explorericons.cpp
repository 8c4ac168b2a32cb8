/*
 * Draws the explorer's 16x16 icons with QPainter at run time and caches each one by its key. Small
 * shape helpers (folder, page, house, bin, arrow and corner marks) are combined by treePixmap,
 * keyed by the tree icon positions that iconFor computes, and by toolIcon, keyed by action or
 * button name. Both caches are function-local statics, so each key is drawn at most once per run
 * and then served from the cache.
 */
#include "app/explorericons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace ladora {

namespace {

// Edge length in pixels of every drawn icon; all helper coordinates assume it.
constexpr int kSize = 16;

QPixmap draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(kSize, kSize);
    // Filled with transparency first because a new QPixmap's contents are undefined.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Antialiasing with half-pixel coordinates such as 1.5 puts 1 px outlines on pixel centres so
    // they stay sharp.
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pixmap;
}

void folder(QPainter& p, const QColor& fill)
{
    QPainterPath path;
    path.moveTo(1.5, 4.5);
    path.lineTo(6.0, 4.5);
    path.lineTo(7.5, 3.0);
    path.lineTo(13.5, 3.0);
    path.lineTo(14.5, 4.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    // The outline and the highlight line are derived from the fill, so any fill colour gives a
    // matching folder.
    p.setPen(QPen(fill.darker(160), 1.0));
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(QPen(fill.lighter(125), 1.0));
    p.drawLine(QPointF(2.5, 6.5), QPointF(13.5, 6.5));
}

void page(QPainter& p, const QColor& fill)
{
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(10.0, 1.5);
    path.lineTo(12.5, 4.0);
    path.lineTo(12.5, 14.5);
    path.lineTo(3.5, 14.5);
    path.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1.0));
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    // Draws four text lines, at y 6.5, 8.5, 10.5 and 12.5.
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
}

void house(QPainter& p, const QColor& wall, const QColor& roof)
{
    p.setPen(QPen(wall.darker(170), 1.0));
    p.setBrush(wall);
    p.drawRect(QRectF(3.5, 7.5, 9, 7));
    QPainterPath r;
    r.moveTo(1.5, 8.0);
    r.lineTo(8.0, 1.5);
    r.lineTo(14.5, 8.0);
    r.closeSubpath();
    p.setPen(QPen(roof.darker(160), 1.0));
    p.setBrush(roof);
    p.drawPath(r);
    p.setPen(Qt::NoPen);
    // The door is drawn without an outline, over the wall.
    p.setBrush(QColor(120, 70, 30));
    p.drawRect(QRectF(7, 10, 3, 4.5));
}

// A small parcel in the lower right corner: the node holds linked products.
void productMark(QPainter& p)
{
    p.setPen(QPen(QColor(120, 60, 10), 1.0));
    p.setBrush(QColor(230, 150, 60));
    p.drawRect(QRectF(9.5, 9.5, 6, 6));
    p.drawLine(QPointF(12.5, 9.5), QPointF(12.5, 15.5));
}

// A blue tag in the upper left corner: the node has its own meta tags.
void metaMark(QPainter& p)
{
    p.setPen(QPen(QColor(20, 60, 140), 1.0));
    p.setBrush(QColor(70, 130, 220));
    p.drawEllipse(QRectF(0.5, 0.5, 6, 6));
}

void bin(QPainter& p, bool filled)
{
    p.setPen(QPen(QColor(70, 70, 70), 1.0));
    p.setBrush(QColor(200, 205, 215));
    QPainterPath body;
    body.moveTo(3.0, 4.5);
    body.lineTo(13.0, 4.5);
    body.lineTo(12.0, 14.5);
    body.lineTo(4.0, 14.5);
    body.closeSubpath();
    p.drawPath(body);
    p.drawRect(QRectF(2.0, 2.5, 12, 2));
    if (filled) {
        p.setBrush(QColor(230, 150, 60));
        p.setPen(QPen(QColor(120, 60, 10), 1.0));
        p.drawRect(QRectF(5.0, 6.5, 6, 5));
    }
}

void arrow(QPainter& p, bool down, const QColor& color)
{
    p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
    if (down) {
        p.drawLine(QPointF(8, 2), QPointF(8, 13));
        p.drawLine(QPointF(4, 9), QPointF(8, 13));
        p.drawLine(QPointF(12, 9), QPointF(8, 13));
    } else {
        p.drawLine(QPointF(8, 3), QPointF(8, 14));
        p.drawLine(QPointF(4, 7), QPointF(8, 3));
        p.drawLine(QPointF(12, 7), QPointF(8, 3));
    }
}

void plus(QPainter& p)
{
    p.setPen(QPen(QColor(0, 130, 0), 2.0));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 15));
    p.drawLine(QPointF(8.5, 12), QPointF(15, 12));
}

QPixmap treePixmap(int position)
{
    const QColor visible(245, 200, 70);
    const QColor hidden(185, 185, 185);
    switch (position) {
    case 0: // shop root
        return draw([](QPainter& p) { house(p, QColor(250, 240, 210), QColor(40, 90, 170)); });
    case 1: // home page node at level 1, no products
        return draw([](QPainter& p) { house(p, QColor(250, 240, 210), QColor(200, 60, 40)); });
    case 2: // home page node deeper, no products
        return draw([](QPainter& p) { page(p, QColor(255, 250, 235)); });
    case 3: // category container
        return draw([visible](QPainter& p) {
            // Two folders are drawn: a darker one shifted right and up, then the main one, whose
            // net offset ends 1 px left and 1 px down.
            p.translate(1.5, -1.5);
            folder(p, visible.darker(115));
            p.translate(-2.5, 2.5);
            folder(p, visible);
        });
    case 5: // all products
        return draw([](QPainter& p) {
            p.setPen(QPen(QColor(120, 60, 10), 1.0));
            p.setBrush(QColor(230, 150, 60));
            p.drawRect(QRectF(1.5, 5.5, 13, 9));
            p.drawRect(QRectF(1.5, 2.5, 13, 3));
            p.drawLine(QPointF(8, 2.5), QPointF(8, 14.5));
        });
    case 4:
    case 9:
    case 10:
    case 11:
    case 16:
    case 17:
    case 18:
    case 19: {
        // The flags come from the position: 16 and above is hidden, 9, 11, 17 and 19 are meta, and
        // 10, 11, 17 and 18 have products. For example, 17 is a hidden folder with both marks.
        const bool isHidden = position >= 16;
        const bool meta = position == 9 || position == 11 || position == 17 || position == 19;
        const bool products = position == 10 || position == 11 || position == 17 || position == 18;
        return draw([=](QPainter& p) {
            folder(p, isHidden ? hidden : visible);
            if (meta)
                metaMark(p);
            if (products)
                productMark(p);
        });
    }
    case 12: // home page node at level 1 with products
        return draw([](QPainter& p) {
            house(p, QColor(250, 240, 210), QColor(200, 60, 40));
            productMark(p);
        });
    case 13: // home page node deeper with products
        return draw([](QPainter& p) {
            page(p, QColor(255, 250, 235));
            productMark(p);
        });
    case 14:
        return draw([](QPainter& p) { bin(p, false); });
    case 15:
        return draw([](QPainter& p) { bin(p, true); });
    // Positions without a case, such as 6, 7, 8 or -1, get a plain white page.
    default:
        return draw([](QPainter& p) { page(p, Qt::white); });
    }
}

} // namespace

QIcon treeIcon(int position)
{
    static QHash<int, QIcon> cache;
    // Out-of-range positions share the cache slot -1, which draws the default page.
    if (position < 0 || position >= kTreeIconCount)
        position = -1;
    auto it = cache.find(position);
    // Drawn only on the first request; later calls return the cached icon.
    if (it == cache.end())
        it = cache.insert(position, QIcon(treePixmap(position)));
    return it.value();
}

QIcon toolIcon(const QString& name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    // Unknown names are cached too, as a null icon, so they are not drawn again.
    if (it != cache.end())
        return it.value();
    const QColor folderColor(245, 200, 70);
    QPixmap pixmap;
    if (name == QLatin1String("ActionNewShop"))
        pixmap = draw([](QPainter& p) {
            house(p, QColor(250, 240, 210), QColor(40, 90, 170));
            plus(p);
        });
    else if (name == QLatin1String("ActionOpenShop"))
        pixmap = draw([folderColor](QPainter& p) {
            folder(p, folderColor);
            p.setPen(QPen(QColor(40, 90, 170), 2.0));
            p.drawLine(QPointF(4, 11), QPointF(12, 11));
        });
    else if (name == QLatin1String("ActionPreview"))
        pixmap = draw([](QPainter& p) {
            p.setPen(QPen(QColor(30, 30, 30), 1.5));
            p.setBrush(QColor(180, 220, 250));
            p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
            p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
        });
    else if (name == QLatin1String("ActionPublish"))
        pixmap = draw([](QPainter& p) {
            p.setPen(QPen(QColor(30, 80, 160), 1.0));
            p.setBrush(QColor(120, 170, 230));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            arrow(p, false, Qt::white);
        });
    else if (name == QLatin1String("ActionExpandAll"))
        pixmap = draw([](QPainter& p) { arrow(p, true, QColor(30, 110, 30)); });
    else if (name == QLatin1String("ActionCollapseAll"))
        pixmap = draw([](QPainter& p) { arrow(p, false, QColor(150, 40, 30)); });
    else if (name == QLatin1String("ActionNewMainCategory"))
        pixmap = draw([folderColor](QPainter& p) {
            folder(p, folderColor);
            plus(p);
        });
    else if (name == QLatin1String("ActionNewSubCategory"))
        pixmap = draw([folderColor](QPainter& p) {
            // Scaling shrinks the folder toward the top left, and resetTransform restores full
            // size before the plus is drawn.
            p.scale(0.8, 0.8);
            folder(p, folderColor.lighter(115));
            p.resetTransform();
            plus(p);
        });
    else if (name == QLatin1String("ProductNewButton"))
        pixmap = draw([](QPainter& p) {
            page(p, Qt::white);
            plus(p);
        });
    else if (name == QLatin1String("ProductEditButton"))
        pixmap = draw([](QPainter& p) {
            page(p, Qt::white);
            p.setPen(QPen(QColor(40, 90, 170), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 13), QPointF(14, 5));
        });
    else if (name == QLatin1String("ProductDeleteButton"))
        pixmap = draw([](QPainter& p) {
            p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 3), QPointF(13, 13));
            p.drawLine(QPointF(13, 3), QPointF(3, 13));
        });
    // A name with no drawing leaves the pixmap null and yields an empty QIcon.
    QIcon icon = pixmap.isNull() ? QIcon() : QIcon(pixmap);
    cache.insert(name, icon);
    return icon;
}

} // namespace ladora
