/*
 * Turns a plain-text picture list into image files. readPictureDefs parses each line into
 * PictureDef records, expands a product line into a list picture and a detail picture, and checks
 * each motif name against knownMotifs. drawPicture renders one record with QPainter: the two icon
 * motifs go to drawIcon and the logo to drawLogo. Every other motif goes through drawMotif on a
 * 400 x 300 canvas scaled to the picture size, over a sky gradient, with a corner tag and an
 * optional label band. savePicture encodes the result by file extension, uses encodeGif for .gif,
 * and writes the bytes through writeFileAtomic.
 */
#include "pictures.h"

#include "support/fileio.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QtMath>

namespace ladora::tmpl {

namespace {

// Accepts whatever QColor::fromString understands after trimming, such as "#rrggbb" or a colour
// name; on failure the target colour is left as it was.
bool parseColor(const QString& text, QColor* color)
{
    const QColor c = QColor::fromString(text.trimmed());
    if (!c.isValid())
        return false;
    *color = c;
    return true;
}

// Reads "WIDTHxHEIGHT", so " 400x300 " gives 400 by 300. Only digits are matched, so no sign can
// slip in; a digit run too long for int makes toInt return 0, which fails the positive check. Each
// side must lie in 1..2000; an out-of-range size is still stored, but false is returned.
bool parseSize(const QString& text, QSize* size)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)x(\\d+)$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    *size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    return size->width() > 0 && size->height() > 0 && size->width() <= 2000 && size->height() <= 2000;
}

// All motifs are drawn on a 400 x 300 canvas that the painter scales to the picture size.
void drawLeaf(QPainter& p, QPointF base, qreal length, qreal angleDeg, const QColor& c)
{
    // save/restore wrap the translate and rotate so the caller's transform is unchanged
    // afterwards; drawPlant relies on this when it draws seven leaves in a row.
    p.save();
    p.translate(base);
    p.rotate(angleDeg);
    // The leaf lies along the local +x axis from the base: two mirrored cubic curves meet at x =
    // length, with the widest point about a third of the length out.
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.3, -length * 0.35, length * 0.7, -length * 0.3, length, 0);
    leaf.cubicTo(length * 0.7, length * 0.3, length * 0.3, length * 0.35, 0, 0);
    p.setPen(QPen(c.darker(140), 2));
    p.setBrush(c);
    p.drawPath(leaf);
    // The midrib stops at 90 % of the length so it does not poke out of the tip.
    p.drawLine(QPointF(0, 0), QPointF(length * 0.9, 0));
    p.restore();
}

void drawPot(QPainter& p, QRectF r, const QColor& c)
{
    // The pot is a trapezoid that narrows by 15 % of the width on each side at the bottom: the
    // 100-wide pot of drawPlant is 70 wide at the bottom.
    QPolygonF pot;
    pot << QPointF(r.left(), r.top()) << QPointF(r.right(), r.top())
        << QPointF(r.right() - r.width() * 0.15, r.bottom()) << QPointF(r.left() + r.width() * 0.15, r.bottom());
    p.setPen(QPen(c.darker(150), 2));
    p.setBrush(c);
    p.drawPolygon(pot);
    p.setBrush(c.lighter(115));
    // The rim sticks out 6 on each side and starts 14 above the top, so with its height of 18 it
    // overlaps the pot body by 4 and hides the top edge.
    p.drawRect(QRectF(r.left() - 6, r.top() - 14, r.width() + 12, 18));
}

void drawFlowerHead(QPainter& p, QPointF centre, qreal radius, const QColor& petals, const QColor& heart)
{
    p.setPen(QPen(petals.darker(130), 1.5));
    p.setBrush(petals);
    // Ten petals 36 degrees apart cover the full circle; each ellipse runs from 0.25 to 1.1 times
    // the radius out from the centre.
    for (int i = 0; i < 10; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(i * 36);
        p.drawEllipse(QRectF(radius * 0.25, -radius * 0.22, radius * 0.85, radius * 0.44));
        p.restore();
    }
    // The heart is drawn last so it covers the inner ends of the petals.
    p.setBrush(heart);
    p.setPen(QPen(heart.darker(140), 1.5));
    p.drawEllipse(centre, radius * 0.35, radius * 0.35);
}

void drawPlant(QPainter& p, const QColor& green, const QColor& pot)
{
    drawPot(p, QRectF(150, 180, 100, 80), pot);
    p.setPen(QPen(green.darker(160), 4));
    p.drawLine(QPointF(200, 170), QPointF(200, 70));
    // Leaves climb from y 165 to y 75 in steps of 15 while shrinking from 70 to 40. Odd steps
    // point up-right (-30 degrees) and even ones up-left (-150), each tilted 2 more degrees per
    // step: i = 0 gives -150 at y 165, i = 6 gives -162 at y 75.
    for (int i = 0; i < 7; ++i) {
        const qreal y = 165 - i * 15;
        drawLeaf(p, QPointF(200, y), 70 - i * 5, (i % 2 ? -30 : -150) - i * 2, green);
    }
}

void drawFlower(QPainter& p, const QColor& petals, const QColor& green)
{
    p.setPen(QPen(green.darker(140), 5));
    p.drawLine(QPointF(200, 280), QPointF(200, 120));
    drawLeaf(p, QPointF(200, 230), 70, -35, green);
    drawLeaf(p, QPointF(200, 200), 60, -145, green);
    // The heart colour is fixed; only the petals and leaves follow the definition's colours.
    drawFlowerHead(p, QPointF(200, 105), 70, petals, QColor(120, 80, 30));
}

void drawTree(QPainter& p, const QColor& green, const QColor& fruit)
{
    // Trunk colours are fixed, and the trunk is drawn before the crown, so the crown ellipse (y 30
    // to 180) covers its top end (from y 150).
    p.setPen(QPen(QColor(90, 60, 30), 2));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(188, 150, 24, 125));
    p.setPen(QPen(green.darker(150), 2));
    p.setBrush(green);
    p.drawEllipse(QRectF(100, 30, 200, 150));
    p.setBrush(fruit);
    p.setPen(QPen(fruit.darker(150), 1.5));
    const QPointF fruits[] = {{150, 80}, {240, 70}, {200, 120}, {260, 130}, {140, 135}, {195, 60}};
    for (const QPointF& f : fruits)
        p.drawEllipse(f, 11, 11);
}

void drawSeedBag(QPainter& p, const QColor& paper, const QColor& flower)
{
    p.setPen(QPen(paper.darker(160), 2));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(120, 30, 160, 240), 6, 6);
    p.setBrush(paper.darker(115));
    p.drawRect(QRectF(120, 30, 160, 22));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(138, 70, 124, 110));
    drawFlowerHead(p, QPointF(200, 125), 42, flower, QColor(110, 75, 30));
}

void drawShears(QPainter& p, const QColor& handle, const QColor& blade)
{
    p.setPen(QPen(blade.darker(170), 2));
    p.setBrush(blade);
    QPainterPath b1;
    // Both blades start at the pivot (200, 150) and fan out to the upper right; the handles are
    // drawn afterwards from nearly the same point.
    b1.moveTo(200, 150);
    b1.cubicTo(230, 110, 280, 60, 320, 40);
    b1.cubicTo(300, 80, 250, 130, 215, 160);
    p.drawPath(b1);
    QPainterPath b2;
    b2.moveTo(200, 150);
    b2.cubicTo(240, 120, 290, 100, 330, 95);
    b2.cubicTo(290, 120, 240, 150, 210, 165);
    p.drawPath(b2);
    p.setBrush(handle);
    p.setPen(QPen(handle.darker(160), 2));
    p.save();
    p.translate(200, 155);
    // The first handle points down-left at 135 degrees; the second rotation of -30 turns it to 105
    // degrees, so the grips open like the blades.
    p.rotate(135);
    p.drawRoundedRect(QRectF(0, -14, 130, 26), 12, 12);
    p.rotate(-30);
    p.drawRoundedRect(QRectF(0, -14, 130, 26), 12, 12);
    p.restore();
    // The pivot screw is drawn last so it sits on top of the blades and handles.
    p.setBrush(QColor(80, 80, 80));
    p.drawEllipse(QPointF(203, 153), 9, 9);
}

void drawTrowel(QPainter& p, const QColor& handle, const QColor& blade)
{
    p.save();
    p.translate(200, 150);
    // The whole trowel is drawn along a local x axis through the canvas centre, tilted 35 degrees
    // upward: the handle at negative x, then a grey ferrule, then the blade with its tip at x 150.
    p.rotate(-35);
    p.setPen(QPen(handle.darker(160), 2));
    p.setBrush(handle);
    p.drawRoundedRect(QRectF(-170, -16, 110, 32), 14, 14);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(-62, -5, 40, 10));
    QPainterPath b;
    b.moveTo(-25, 0);
    b.cubicTo(0, -55, 90, -50, 150, 0);
    b.cubicTo(90, 50, 0, 55, -25, 0);
    p.setPen(QPen(blade.darker(150), 2));
    p.setBrush(blade);
    p.drawPath(b);
    p.restore();
}

void drawGlove(QPainter& p, const QColor& cloth, const QColor& cuff)
{
    p.setPen(QPen(cloth.darker(150), 2));
    p.setBrush(cloth);
    p.drawRoundedRect(QRectF(140, 110, 120, 120), 30, 30);
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(142 + i * 30, 35 + (i == 0 || i == 3 ? 20 : 0), 26, 100), 13, 13);
    p.save();
    // The thumb is a rounded bar at the right edge of the palm, turned 40 degrees upward.
    p.translate(250, 170);
    p.rotate(-40);
    p.drawRoundedRect(QRectF(0, -14, 75, 28), 14, 14);
    p.restore();
    p.setBrush(cuff);
    p.setPen(QPen(cuff.darker(150), 2));
    // The cuff is drawn last and is wider than the palm, so it covers the palm's bottom edge.
    p.drawRect(QRectF(135, 220, 130, 50));
}

void drawSpade(QPainter& p, const QColor& handle, const QColor& blade)
{
    p.save();
    p.translate(200, 150);
    // Shaft, grip and blade share the rotated frame, so the whole spade leans 20 degrees.
    p.rotate(20);
    p.setPen(QPen(handle.darker(160), 2));
    p.setBrush(handle);
    p.drawRect(QRectF(-8, -140, 16, 190));
    p.drawRoundedRect(QRectF(-35, -150, 70, 16), 8, 8);
    p.setPen(QPen(blade.darker(160), 2));
    p.setBrush(blade);
    QPainterPath b;
    b.moveTo(-40, 40);
    b.lineTo(40, 40);
    b.lineTo(36, 125);
    b.quadTo(0, 140, -36, 125);
    b.closeSubpath();
    p.drawPath(b);
    p.restore();
}

void drawCan(QPainter& p, const QColor& body, const QColor& accent)
{
    p.setPen(QPen(body.darker(160), 3));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(130, 110, 130, 150), 10, 10);
    QPainterPath spout;
    spout.moveTo(255, 220);
    spout.lineTo(345, 110);
    spout.lineTo(355, 122);
    spout.lineTo(262, 245);
    spout.closeSubpath();
    p.drawPath(spout);
    p.setBrush(accent);
    p.drawEllipse(QRectF(335, 92, 36, 36));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(body.darker(130), 12));
    // Arc angles are in sixteenths of a degree: a start of 0 and a span of 180 * 16 draw the upper
    // half of the ellipse as the handle. NoBrush keeps it an open stroke.
    p.drawArc(QRectF(135, 55, 120, 110), 0, 180 * 16);
}

void drawHose(QPainter& p, const QColor& hose, const QColor& accent)
{
    p.setBrush(Qt::NoBrush);
    // Six concentric rings, each 14 narrower and 12 lower in radius and a little darker than the
    // last: ring 0 has radii 110 x 90 and darker(100), the plain colour; ring 5 has 40 x 30 and
    // darker(140).
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(hose.darker(100 + i * 8), 12));
        p.drawEllipse(QPointF(200, 150), 110 - i * 14, 90 - i * 12);
    }
    p.setPen(QPen(accent.darker(140), 2));
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(300, 140, 60, 24), 6, 6);
}

void drawBarrel(QPainter& p, const QColor& body, const QColor& accent)
{
    p.setPen(QPen(body.darker(160), 3));
    p.setBrush(body);
    QPainterPath b;
    b.moveTo(130, 40);
    b.quadTo(110, 150, 130, 265);
    b.lineTo(270, 265);
    b.quadTo(290, 150, 270, 40);
    b.closeSubpath();
    p.drawPath(b);
    p.setBrush(accent);
    // Three hoops, each 12 wider than the body on either side (118 to 282 against 130 to 270).
    for (const qreal y : {80.0, 150.0, 220.0})
        p.drawRect(QRectF(118, y, 164, 12));
    p.setBrush(body.lighter(120));
    // The lighter lid ellipse is drawn after the body, so it marks the top opening.
    p.drawEllipse(QRectF(130, 28, 140, 26));
}

void drawSaucer(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c.darker(150), 3));
    p.setBrush(c);
    p.drawEllipse(QRectF(70, 120, 260, 90));
    p.setBrush(c.darker(115));
    p.drawEllipse(QRectF(95, 128, 210, 62));
}

void drawBox(QPainter& p, const QColor& box, const QColor& flowers)
{
    // Five flower heads 58 apart from x 85, the odd ones 20 higher; with radius 28 their petals
    // end by y 146, above the box top at y 150.
    for (int i = 0; i < 5; ++i)
        drawFlowerHead(p, QPointF(85 + i * 58, 115 - (i % 2) * 20), 28, flowers, QColor(250, 210, 60));
    p.setPen(QPen(box.darker(150), 3));
    p.setBrush(box);
    QPolygonF b;
    b << QPointF(40, 150) << QPointF(360, 150) << QPointF(340, 250) << QPointF(60, 250);
    p.drawPolygon(b);
}

void drawSack(QPainter& p, const QColor& sack, const QColor& accent)
{
    p.setPen(QPen(sack.darker(160), 3));
    p.setBrush(sack);
    QPainterPath s;
    s.moveTo(120, 50);
    s.lineTo(280, 50);
    s.quadTo(300, 160, 290, 270);
    s.lineTo(110, 270);
    s.quadTo(100, 160, 120, 50);
    p.drawPath(s);
    p.setBrush(accent);
    p.drawEllipse(QRectF(150, 110, 100, 100));
    // The leaf colour is fixed and does not follow the definition.
    drawLeaf(p, QPointF(175, 175), 60, -50, QColor(60, 140, 50));
}

void drawVoucher(QPainter& p, const QColor& card, const QColor& ribbon)
{
    p.setPen(QPen(card.darker(150), 3));
    p.setBrush(card);
    p.drawRoundedRect(QRectF(50, 60, 300, 180), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(ribbon);
    // The ribbon is one vertical and one horizontal band crossing on the card; NoPen leaves them
    // without an outline.
    p.drawRect(QRectF(100, 60, 26, 180));
    p.drawRect(QRectF(50, 180, 300, 22));
    p.setPen(QPen(card.darker(200)));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    // The word is fixed and centred in the area right of the vertical ribbon; drawPicture adds the
    // definition's label separately.
    p.drawText(QRectF(140, 70, 200, 100), Qt::AlignCenter, QStringLiteral("Gutschein"));
}

void drawBirdbath(QPainter& p, const QColor& stone, const QColor& water)
{
    p.setPen(QPen(stone.darker(150), 3));
    p.setBrush(stone);
    p.drawRect(QRectF(180, 130, 40, 120));
    p.drawEllipse(QRectF(130, 240, 140, 30));
    p.drawEllipse(QRectF(80, 90, 240, 70));
    p.setBrush(water);
    p.drawEllipse(QRectF(100, 98, 200, 40));
}

void drawStick(QPainter& p, const QColor& bamboo, const QColor& tie)
{
    p.setPen(QPen(bamboo.darker(150), 2));
    p.setBrush(bamboo);
    // Three canes 45 apart at x 150, 195 and 240; the inner loop draws node lines at y 70, 125,
    // 180 and 235.
    for (int i = 0; i < 3; ++i) {
        const qreal x = 150 + i * 45;
        p.drawRect(QRectF(x, 25, 16, 255));
        for (qreal y = 70; y < 280; y += 55)
            p.drawLine(QPointF(x, y), QPointF(x + 16, y));
    }
    p.setBrush(tie);
    // The tie crosses all three canes at half height.
    p.drawRect(QRectF(140, 150, 120, 10));
}

void drawLogo(QPainter& p, const PictureDef& def)
{
    // The logo has its own canvas: the sun beside the shop name.
    p.setPen(Qt::NoPen);
    p.setBrush(def.accent);
    // Logo geometry is in real pixels of def.size, not the 400 x 300 canvas: the sun fills an h x
    // h square at the left, and the text takes the width to its right.
    const qreal h = def.size.height();
    const QPointF sun(h * 0.5, h * 0.5);
    // Twelve rays 30 degrees apart, each reaching from 0.22 h to 0.42 h from the sun's centre; the
    // disc of radius 0.2 h drawn after them covers their inner ends.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(sun);
        p.rotate(i * 30);
        p.drawRect(QRectF(h * 0.22, -h * 0.03, h * 0.2, h * 0.06));
        p.restore();
    }
    p.drawEllipse(sun, h * 0.2, h * 0.2);
    p.setPen(def.main);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The name starts at 36 % of the height (at least 8 px) and shrinks one pixel at a time until
    // it fits the width right of the sun less 4 px; with h = 60 it starts at 21 px. The loop stops
    // once the decrement reaches 6, so the smallest size it sets is 7 px even if the name is still
    // too wide.
    int pixels = qMax(8, int(h * 0.36));
    const qreal room = def.size.width() - h - 4;
    do {
        f.setPixelSize(pixels);
    } while (QFontMetricsF(f).horizontalAdvance(def.label) > room && --pixels > 6);
    p.setFont(f);
    // The name sits on a line at 62 % of the height; the fixed second line starts just below, at
    // 64 %, with a size of 17 % of the height but at least 6 px.
    p.drawText(QRectF(h, 0, def.size.width() - h, h * 0.62), Qt::AlignLeft | Qt::AlignBottom, def.label);
    f.setPixelSize(qMax(6, int(h * 0.17)));
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(h, h * 0.64, def.size.width() - h, h * 0.3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Beispielfirma"));
}

void drawIcon(QPainter& p, const PictureDef& def)
{
    // Menu icons are 18 x 18 at most and go to GIF: hard edges, few colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    // After this scale every coordinate below is on an 18 x 18 grid, so a 16 x 16 icon is drawn at
    // 16/18 of it.
    p.scale(def.size.width() / 18.0, def.size.height() / 18.0);
    p.setPen(def.main.darker(150));
    p.setBrush(def.main);
    // Only "tropfen" gets the drop; the other motif sent here, "blatt", gets the leaf with a vein
    // in the accent colour.
    if (def.motif == QLatin1String("tropfen")) {
        QPolygonF drop;
        drop << QPointF(9, 1) << QPointF(14, 9) << QPointF(14, 13) << QPointF(11, 16) << QPointF(7, 16)
             << QPointF(4, 13) << QPointF(4, 9);
        p.drawPolygon(drop);
    } else {
        QPolygonF leaf;
        leaf << QPointF(2, 16) << QPointF(3, 8) << QPointF(8, 3) << QPointF(16, 2) << QPointF(15, 10)
             << QPointF(10, 15);
        p.drawPolygon(leaf);
        p.setPen(def.accent);
        p.drawLine(QPointF(3, 15), QPointF(13, 5));
    }
}

void drawMotif(QPainter& p, const PictureDef& d)
{
    const QString& m = d.motif;
    // Motifs are drawn in canvas coordinates. "logo", "blatt" and "tropfen" are handled in
    // drawPicture before this is reached, and a name that matches no branch draws nothing here.
    if (m == QLatin1String("pflanze"))
        drawPlant(p, d.main, d.accent);
    else if (m == QLatin1String("blume"))
        drawFlower(p, d.main, d.accent);
    else if (m == QLatin1String("baum"))
        drawTree(p, d.main, d.accent);
    else if (m == QLatin1String("tuete"))
        drawSeedBag(p, d.main, d.accent);
    else if (m == QLatin1String("schere"))
        drawShears(p, d.main, d.accent);
    else if (m == QLatin1String("kelle"))
        drawTrowel(p, d.main, d.accent);
    else if (m == QLatin1String("handschuh"))
        drawGlove(p, d.main, d.accent);
    else if (m == QLatin1String("spaten"))
        drawSpade(p, d.main, d.accent);
    else if (m == QLatin1String("kanne"))
        drawCan(p, d.main, d.accent);
    else if (m == QLatin1String("schlauch"))
        drawHose(p, d.main, d.accent);
    else if (m == QLatin1String("fass"))
        drawBarrel(p, d.main, d.accent);
    else if (m == QLatin1String("topf"))
        drawPot(p, QRectF(120, 110, 160, 150), d.main);
    else if (m == QLatin1String("untersetzer"))
        drawSaucer(p, d.main);
    else if (m == QLatin1String("kasten"))
        drawBox(p, d.main, d.accent);
    else if (m == QLatin1String("sack"))
        drawSack(p, d.main, d.accent);
    else if (m == QLatin1String("gutschein"))
        drawVoucher(p, d.main, d.accent);
    else if (m == QLatin1String("traenke"))
        drawBirdbath(p, d.main, d.accent);
    else if (m == QLatin1String("stab"))
        drawStick(p, d.main, d.accent);
    else if (m == QLatin1String("banner")) {
        // The banner combines the tree in the middle, a flower with fixed yellow petals shifted
        // left at 80 %, and a plant with a fixed pot colour shifted right at 75 %. Translating
        // before scaling keeps the offsets in canvas units, so the flower stem at x 200 lands at
        // 200 * 0.8 - 120 = 40.
        drawTree(p, d.main, d.accent);
        p.save();
        p.translate(-120, 40);
        p.scale(0.8, 0.8);
        drawFlower(p, QColor(250, 200, 40), d.main);
        p.restore();
        p.save();
        p.translate(230, 60);
        p.scale(0.75, 0.75);
        drawPlant(p, d.main, QColor(190, 100, 60));
        p.restore();
    }
}

const QStringList& knownMotifs()
{
    // These are the names readPictureDefs accepts. A name added here but handled by none of
    // drawMotif, drawIcon or drawLogo would pass the check and get only the background, shadow and
    // texts.
    static const QStringList motifs = {
        QStringLiteral("pflanze"),     QStringLiteral("blume"),   QStringLiteral("baum"),
        QStringLiteral("tuete"),       QStringLiteral("schere"),  QStringLiteral("kelle"),
        QStringLiteral("handschuh"),   QStringLiteral("spaten"),  QStringLiteral("kanne"),
        QStringLiteral("schlauch"),    QStringLiteral("fass"),    QStringLiteral("topf"),
        QStringLiteral("untersetzer"), QStringLiteral("kasten"),  QStringLiteral("sack"),
        QStringLiteral("gutschein"),   QStringLiteral("traenke"), QStringLiteral("stab"),
        QStringLiteral("logo"),        QStringLiteral("banner"),  QStringLiteral("blatt"),
        QStringLiteral("tropfen")};
    return motifs;
}

} // namespace

bool readPictureDefs(const QString& path, QList<PictureDef>* defs, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Bilddefinitionen %1 nicht lesbar").arg(path);
        return false;
    }
    // Lines are split at LF only; the trim below removes any CR left over from CR LF files.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // File names allow lower-case letters, digits, '_' and '-', followed by one of the three
    // extensions; product slugs use the same characters without an extension.
    static const QRegularExpression nameRe(QStringLiteral("^[a-z0-9_\\-]+\\.(jpg|png|gif)$"));
    static const QRegularExpression slugRe(QStringLiteral("^[a-z0-9_\\-]+$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Sets the message with the 1-based line number and yields false, so each check can return
        // bad(...) directly. Pictures appended from earlier lines stay in defs when a later line
        // fails.
        const auto bad = [&](const QString& why) {
            *error = QStringLiteral("%1, Zeile %2: %3").arg(path).arg(i + 1).arg(why);
            return false;
        };
        const bool product = line.startsWith(QLatin1String("@produkt "));
        // mid(9) drops the 9 characters of "@produkt " including the space. A product line has no
        // size field, hence 5 fields against 6.
        QStringList f = (product ? line.mid(9) : line).split(QLatin1Char('|'));
        for (QString& s : f)
            s = s.trimmed();
        if (f.size() != (product ? 5 : 6))
            return bad(QStringLiteral("falsche Anzahl Felder"));
        PictureDef def;
        // k walks the fields in order; for a product the size is skipped, so the motif, colours
        // and label move up one place.
        int k = 0;
        const QString name = f[k++];
        if (!product && !parseSize(f[k++], &def.size))
            return bad(QStringLiteral("Größe unlesbar"));
        def.motif = f[k++];
        if (!knownMotifs().contains(def.motif))
            return bad(QStringLiteral("unbekanntes Motiv %1").arg(def.motif));
        if (!parseColor(f[k++], &def.main) || !parseColor(f[k++], &def.accent))
            return bad(QStringLiteral("Farbe unlesbar"));
        def.label = f[k++];
        if (product) {
            if (!slugRe.match(name).hasMatch())
                return bad(QStringLiteral("Name %1 unzulässig").arg(name));
            // A product yields two pictures with the same motif, colours and label: "@produkt rose
            // | blume | ..." gives rose_k.jpg at 160 x 120 first, then rose.jpg at 400 x 300.
            PictureDef list = def;
            list.fileName = name + QStringLiteral("_k.jpg");
            list.size = QSize(160, 120);
            def.fileName = name + QStringLiteral(".jpg");
            def.size = QSize(400, 300);
            defs->append(list);
            defs->append(def);
        } else {
            if (!nameRe.match(name).hasMatch())
                return bad(QStringLiteral("Dateiname %1 unzulässig").arg(name));
            def.fileName = name;
            defs->append(def);
        }
    }
    return true;
}

QImage drawPicture(const PictureDef& def)
{
    // The two icon motifs skip the background, scaling and texts entirely.
    const bool icon = def.motif == QLatin1String("blatt") || def.motif == QLatin1String("tropfen");
    QImage image(def.size, QImage::Format_ARGB32);
    // Icons and PNGs start transparent; JPEGs have no alpha channel, so they start white.
    image.fill(icon || def.fileName.endsWith(QLatin1String(".png")) ? Qt::transparent : Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (icon) {
        drawIcon(p, def);
        return image;
    }
    if (def.motif == QLatin1String("logo")) {
        drawLogo(p, def);
        return image;
    }
    const qreal w = def.size.width(), h = def.size.height();
    // The sky gradient runs from a fixed pale blue at the top to the accent colour lightened at
    // the bottom, in real pixels before the canvas scale.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(236, 244, 250));
    sky.setColorAt(1, def.accent.lighter(190));
    p.fillRect(QRectF(0, 0, w, h), sky);
    p.save();
    // From here to restore() the motif works on the 400 x 300 canvas; a 160 x 120 list picture
    // scales it by 0.4 both ways.
    p.scale(w / 400.0, h / 300.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    // A soft shadow under the motif, alpha 30 of 255, at canvas y 255 to 285.
    p.drawEllipse(QRectF(90, 255, 220, 30));
    drawMotif(p, def);
    p.restore();

    // Every picture says that it belongs to the sample data.
    QFont small(QStringLiteral("DejaVu Sans"));
    // Text sizes follow the real height: h / 22 with a minimum of 7 gives 13 px at 300 and 7 px at
    // 120 (120 / 22 = 5).
    small.setPixelSize(qMax(7, int(h / 22)));
    p.setFont(small);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(4, 2, w - 8, h / 10), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Beispielbild"));
    if (!def.label.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // The label font is h / 12, at least 9: 25 px at 300 and 10 px at 120. The band below is h
        // / 7.5 high at the bottom edge: 40 px at 300 and 16 px at 120.
        f.setPixelSize(qMax(9, int(h / 12)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        const QRectF band(0, h - h / 7.5, w, h / 7.5);
        p.drawRect(band);
        // Light product colours (paper, white plastic) would vanish on the light band.
        p.setPen(def.main.lightness() < 140 ? def.main.darker(130) : QColor(60, 60, 60));
        p.drawText(band, Qt::AlignCenter, def.label);
    }
    return image;
}

QByteArray encodeGif(const QImage& source)
{
    // Converting first lets every pixel() call below read the same ARGB layout.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // Palette: index 0 is transparent, the others the opaque colours in order of appearance.
    QList<QRgb> palette{qRgb(255, 255, 255)};
    // Maps each opaque colour to its palette slot; slots 1 to 255 hold up to 255 exact colours,
    // and slot 0 stays the transparent one.
    QHash<QRgb, int> index;
    bool overflow = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            // Pixels with alpha below 128 count as transparent and take no slot.
            if (qAlpha(c) < 128)
                continue;
            // Alpha is forced to full, so the same colour at different opacities shares one slot.
            const QRgb rgb = c | 0xff000000u;
            if (index.contains(rgb))
                continue;
            if (palette.size() < 256) {
                index.insert(rgb, int(palette.size()));
                palette.append(rgb);
            } else {
                // Further colours are not added; the flag switches lookup to a nearest-colour
                // search for colours without a slot.
                overflow = true;
            }
        }
    // Without overflow every opaque colour was collected above, so the hash always has it. With
    // overflow an unknown colour gets the slot with the smallest squared RGB distance, searched
    // from 1 so it never becomes transparent.
    const auto lookup = [&](QRgb c) {
        if (qAlpha(c) < 128)
            return 0;
        const QRgb rgb = c | 0xff000000u;
        if (!overflow || index.contains(rgb))
            return index.value(rgb);
        int best = 1, bestDist = INT_MAX;
        for (int i = 1; i < palette.size(); ++i) {
            const int dr = qRed(palette[i]) - qRed(rgb), dg = qGreen(palette[i]) - qGreen(rgb),
                      db = qBlue(palette[i]) - qBlue(rgb);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        return best;
    };

    QByteArray out("GIF89a");
    // GIF numbers are little-endian: a width of 300 is written as the bytes 0x2c, 0x01.
    const auto put16 = [&](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    put16(w);
    put16(h);
    out.append(char(0xf7)); // global table of 256 entries, 8 bits per colour
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 256; ++i) {
        // Unused slots are filled with black, so the table always has 256 entries.
        const QRgb c = i < palette.size() ? palette[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Graphic control extension: colour 0 is transparent.
    out.append("\x21\xf9\x04\x01\x00\x00\x00\x00", 8);
    out.append(char(0x2c));
    // Position 0, 0 and the full width and height make one frame that covers the whole picture.
    put16(0);
    put16(0);
    put16(w);
    put16(h);
    out.append(char(0));
    out.append(char(8)); // minimum code size

    // Uncompressed LZW: 9-bit codes holding the plain pixel values, with a clear code often enough
    // that the decoder's table never grows past 9 bits.
    QByteArray data;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    // Codes are packed least significant bit first; after each call fewer than 8 bits remain, so
    // adding 9 never overflows the 32-bit buffer.
    const auto putCode = [&](int code) {
        bitBuffer |= quint32(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            data.append(char(bitBuffer & 0xff));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    // With a minimum code size of 8, codes 0 to 255 are the palette indexes, 256 clears and 257
    // ends.
    const int clearCode = 256, endCode = 257;
    putCode(clearCode);
    int sinceClear = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // After a clear the decoder adds one table entry per code from 258 on; 250 codes take
            // it no further than 507, below the 512 at which it would switch to 10-bit codes.
            if (sinceClear == 250) {
                putCode(clearCode);
                sinceClear = 0;
            }
            putCode(lookup(image.pixel(x, y)));
            ++sinceClear;
        }
    putCode(endCode);
    // The last partial byte is padded with zero bits.
    if (bitCount > 0)
        data.append(char(bitBuffer & 0xff));
    // The code stream goes out in sub-blocks of at most 255 bytes, each led by its length. A 16 x
    // 16 icon needs 260 codes (two clears, 256 pixels, end), which is 2340 bits or 293 bytes, so
    // blocks of 255 and 38.
    for (qsizetype pos = 0; pos < data.size(); pos += 255) {
        const qsizetype n = qMin<qsizetype>(255, data.size() - pos);
        out.append(char(n));
        out.append(data.mid(pos, n));
    }
    // A zero-length sub-block ends the code stream.
    out.append(char(0));
    out.append(char(0x3b));
    return out;
}

bool savePicture(const QImage& image, const QString& path, QString* error)
{
    QByteArray bytes;
    // The extension picks the encoder; a path ending in neither .gif nor .jpg is written as PNG.
    if (path.endsWith(QLatin1String(".gif"))) {
        bytes = encodeGif(image);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool jpg = path.endsWith(QLatin1String(".jpg"));
        // JPEG has no alpha, so the image is flattened to RGB32 and saved at quality 85; PNG keeps
        // the alpha and uses Qt's default setting (-1).
        const QImage out = jpg ? image.convertToFormat(QImage::Format_RGB32) : image;
        if (!out.save(&buffer, jpg ? "JPEG" : "PNG", jpg ? 85 : -1)) {
            *error = QStringLiteral("Bild %1 kann nicht kodiert werden").arg(path);
            return false;
        }
    }
    // The bytes are built in memory first, so a failed encoding writes nothing to path.
    return writeFileAtomic(path, bytes, error);
}

} // namespace ladora::tmpl
