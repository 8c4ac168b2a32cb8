/*
 * Backs the designer's page mockup. MockupCore keeps the selected element and the optional display
 * modes, and reads and writes the design variables that the elements name. An element's
 * description maps keys such as "FontName" or "PosName" to variables through resolveName. commands
 * derives from it which tools apply to the selection, sizeRequest and positionRequest prepare the
 * dialogs, and release and the delete and set methods store edits. Each editing method goes
 * through store and calls markModified only on a change; applyLook turns an element's variables
 * into the drawn MockItem.
 */
#include "design/mockup.h"

#include "design/designvars.h"
#include "design/popupsettings.h"
#include "design/rendertext.h"

#include <QImageReader>
#include <QRegularExpression>
#include <cmath>

namespace ladora {

QString mockupText(const QString& text)
{
    // Text that counts as HTML is not rendered; the mockup shows a fixed marker instead.
    if (mockupTextIsHtml(text))
        return QStringLiteral("<<<HTML>>>");
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
    // For example, "<p>Hallo&nbsp;Welt<br>x</p>" ends as "\n\nHallo Welt\nx".
    static const QRegularExpression paragraph(QStringLiteral("<p(\\s[^>]*)?>"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Paragraph and break tags become line breaks before all other tags are stripped; otherwise
    // they would vanish without a break.
    t.replace(paragraph, QStringLiteral("\n\n"));
    static const QRegularExpression breaks(QStringLiteral("<(br|hr|/p|div|/div)(\\s[^>]*)?/?>"),
                                           QRegularExpression::CaseInsensitiveOption);
    t.replace(breaks, QStringLiteral("\n"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    t.remove(tags);
    // Entities are decoded only after the tags are removed, so an escaped "&lt;b&gt;" stays
    // visible as "<b>".
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    t.replace(QStringLiteral("&uuml;"), QStringLiteral("ü"));
    t.replace(QStringLiteral("&auml;"), QStringLiteral("ä"));
    t.replace(QStringLiteral("&ouml;"), QStringLiteral("ö"));
    t.replace(QStringLiteral("&szlig;"), QStringLiteral("ß"));
    // Only one trailing line break is dropped.
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t;
}

bool mockupTextIsHtml(const QString& text)
{
    return looksLikeHtml(text, true) || isCompleteHtml(text);
}

const MockItem* findItem(const QList<MockItem>& items, const QString& id)
{
    for (const MockItem& item : items) {
        // Ids are compared exactly, with case. The pointer stays valid as long as the list is
        // unchanged.
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

MockupCore::MockupCore(DesignVars& vars) : m_vars(vars) {}

const DesignElement* MockupCore::element(int index) const
{
    const QList<DesignElement>& list = elements();
    // An index outside the list gives nullptr.
    return index >= 0 && index < list.size() ? &list[index] : nullptr;
}

const DesignElement* MockupCore::elementById(const QString& id) const
{
    for (const DesignElement& e : elements()) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

void MockupCore::setAdditionalDesign(bool on)
{
    // The mode stays off when it is not available, whatever the caller asks.
    m_additional = on && additionalDesignAvailable();
}

void MockupCore::setDetails(bool on)
{
    m_details = on && detailsAvailable();
}

void MockupCore::select(const QString& elementId)
{
    // An id that no element has clears the selection.
    m_selection = elementById(elementId) ? elementId : QString();
}

QString MockupCore::resolve(const QString& key) const
{
    const DesignElement* e = selected();
    return e ? resolveName(*e, key) : QString();
}

QString MockupCore::get(const QString& name) const
{
    return m_vars.get(name);
}

bool MockupCore::store(const QString& name, const QString& value)
{
    // An empty name (an element without that key) or an unchanged value stores nothing and returns
    // false. Callers use that result to mark the design modified only on a real change.
    if (name.isEmpty() || get(name) == value)
        return false;
    m_vars.set(name, value);
    return true;
}

int MockupCore::number(const QString& name, int fallback) const
{
    bool ok = false;
    const int v = get(name).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

DesignerCommands MockupCore::commands() const
{
    DesignerCommands c;
    const DesignElement* e = selected();
    if (!e)
        return c;
    const ElementDescription& d = e->description;
    c.font = d.has(QStringLiteral("FontName"));
    c.fill = d.has(QStringLiteral("HGColorName"));
    c.pictureChoose = d.has(QStringLiteral("ImageName"));
    // Deleting a picture needs a stored reference that is not blank, on an element without the
    // ImageNoDelete flag.
    c.pictureDelete = c.pictureChoose && !d.flag(QStringLiteral("ImageNoDelete")) &&
                      !get(resolve(QStringLiteral("ImageName"))).trimmed().isEmpty();
    c.repeat = d.has(QStringLiteral("HGRepeatName"));
    c.hyperlinkEdit = d.has(QStringLiteral("HyperlinkName"));
    c.hyperlinkDelete = c.hyperlinkEdit && !get(resolve(QStringLiteral("HyperlinkName"))).isEmpty();
    c.size = d.has(QStringLiteral("WidthName")) || d.has(QStringLiteral("HeightName"));
    c.position = d.has(QStringLiteral("PosName"));
    c.positionIsSpacing = d.has(QStringLiteral("PosTopLabelName"));
    c.align = d.has(QStringLiteral("AlignName"));
    c.border = d.has(QStringLiteral("BorderName"));
    c.lineBreak = d.has(QStringLiteral("BreakName"));
    // A break variable that is missing or holds no number counts as checked, as does "1"; any
    // other number counts as unchecked.
    c.lineBreakChecked = c.lineBreak && number(resolve(QStringLiteral("BreakName")), 1) == 1;
    // The menu tools follow from the element's FontName being "Menu", in any case.
    c.menu = d.value(QStringLiteral("FontName")).compare(QLatin1String("Menu"), Qt::CaseInsensitive) == 0;
    c.scrollbar = d.has(QStringLiteral("ScrollName"));
    c.text = d.has(QStringLiteral("TextName")) || d.has(QStringLiteral("StringName"));
    return c;
}

SizeRequest MockupCore::sizeRequest() const
{
    SizeRequest r;
    const DesignElement* e = selected();
    if (!e)
        return r;
    const ElementDescription& d = e->description;
    r.heightName = resolve(QStringLiteral("HeightName"));
    r.widthName = resolve(QStringLiteral("WidthName"));
    r.minHeight = d.number(QStringLiteral("MinHeight"), 0);
    r.minWidth = d.number(QStringLiteral("MinWidth"), 0);
    r.heightPercent = d.has(QStringLiteral("HeightProzent"));
    r.widthPercent = d.has(QStringLiteral("WidthProzent"));
    return r;
}

PositionRequest MockupCore::positionRequest() const
{
    PositionRequest r;
    const DesignElement* e = selected();
    if (!e)
        return r;
    const ElementDescription& d = e->description;
    r.posName = resolve(QStringLiteral("PosName"));
    // The generator line ignores the description's own position settings and always edits Right
    // and Bottom, each at least 0.
    if (r.posName.compare(QLatin1String("PosWerbung"), Qt::CaseInsensitive) == 0) {
        // the generator line is placed from the footer's right and bottom edges
        r.leftSuffix = QStringLiteral("Right");
        r.topSuffix = QStringLiteral("Bottom");
        r.leftLabel = QStringLiteral("Von rechts:");
        r.topLabel = QStringLiteral("Von unten:");
        r.leftMin = 0;
        r.topMin = 0;
        return r;
    }
    if (d.has(QStringLiteral("PosLeftName")))
        r.leftSuffix = d.value(QStringLiteral("PosLeftName"));
    if (d.has(QStringLiteral("PosTopName")))
        r.topSuffix = d.value(QStringLiteral("PosTopName"));
    if (d.has(QStringLiteral("PosLeftLabelName")))
        r.leftLabel = d.value(QStringLiteral("PosLeftLabelName"));
    if (d.has(QStringLiteral("PosTopLabelName")))
        r.topLabel = d.value(QStringLiteral("PosTopLabelName"));
    // Each limit keeps the PositionRequest default of -1000 or 1000 when the description gives no
    // number.
    r.leftMin = d.number(QStringLiteral("PosLeftMin"), r.leftMin);
    r.leftMax = d.number(QStringLiteral("PosLeftMax"), r.leftMax);
    r.topMin = d.number(QStringLiteral("PosTopMin"), r.topMin);
    r.topMax = d.number(QStringLiteral("PosTopMax"), r.topMax);
    r.disableLeft = d.flag(QStringLiteral("DisablePosLeft"));
    r.disableTop = d.flag(QStringLiteral("DisablePosTop"));
    return r;
}

bool MockupCore::release(const QString& elementId, const QRect& current, const QRect& rect, const QSize& parentSize)
{
    const DesignElement* e = elementById(elementId);
    if (!e)
        return false;
    bool changed = false;
    const QString posName = resolveName(*e, QStringLiteral("PosName"));
    // Only a Move element whose top-left changed is repositioned. Negative coordinates from a drag
    // past the edge are stored as 0.
    if (!posName.isEmpty() && e->drag == ElementDrag::Move && rect.topLeft() != current.topLeft()) {
        const int left = qMax(0, rect.left());
        const int top = qMax(0, rect.top());
        if (posName.compare(QLatin1String("PosWerbung"), Qt::CaseInsensitive) == 0) {
            // The generator line stores distances from the parent's right and bottom edges: a
            // parent of 800×100 and a rect at 600,70 sized 150×20 give Right 50 and Bottom 10.
            changed |= store(posName + QStringLiteral("Right"),
                             positionText(qMax(0, parentSize.width() - left - rect.width())));
            changed |= store(posName + QStringLiteral("Bottom"),
                             positionText(qMax(0, parentSize.height() - top - rect.height())));
        } else {
            const ElementDescription& d = e->description;
            const QString leftSuffix =
                d.has(QStringLiteral("PosLeftName")) ? d.value(QStringLiteral("PosLeftName")) : QStringLiteral("Left");
            const QString topSuffix =
                d.has(QStringLiteral("PosTopName")) ? d.value(QStringLiteral("PosTopName")) : QStringLiteral("Top");
            // Suffixes and disable flags follow the description just as in positionRequest, so a
            // drag writes the same variables the dialog edits.
            if (!d.flag(QStringLiteral("DisablePosLeft")))
                changed |= store(posName + leftSuffix, positionText(left));
            if (!d.flag(QStringLiteral("DisablePosTop")))
                changed |= store(posName + topSuffix, positionText(top));
        }
    }
    const QString widthName = resolveName(*e, QStringLiteral("WidthName"));
    // Menus are never resized by width here. A width dragged on a percentage element is stored as
    // a percent of percentBase.
    if (!widthName.isEmpty() && e->shape != ElementShape::Menu && rect.width() != current.width()) {
        if (e->description.has(QStringLiteral("WidthProzent"))) {
            const int base = percentBase(parentSize.width(), qMax(0, rect.left()));
            // Parent width 800 and left 100 give a base of 685; a width of 342 then gives
            // lround(49.9) = 50, stored as "50%". The result is held to 1..100.
            const int percent = qBound(1, int(std::lround(rect.width() * 100.0 / qMax(1, base))), 100);
            changed |= store(widthName, QString::number(percent) + u'%');
        } else {
            changed |= store(widthName, QString::number(qMax(1, rect.width())));
        }
    }
    const QString heightName = resolveName(*e, QStringLiteral("HeightName"));
    // Only Area elements change height, and stored widths and heights are at least 1.
    if (!heightName.isEmpty() && e->shape == ElementShape::Area && rect.height() != current.height())
        changed |= store(heightName, QString::number(qMax(1, rect.height())));
    // One markModified covers all the values stored above.
    if (changed)
        markModified();
    return changed;
}

Qt::Edges MockupCore::resizeEdges(const QString& elementId) const
{
    const DesignElement* e = elementById(elementId);
    if (!e || e->shape == ElementShape::Menu || e->description.flag(QStringLiteral("NoResize")))
        return {};
    Qt::Edges edges;
    if (e->description.has(QStringLiteral("WidthName")))
        edges |= Qt::RightEdge;
    if (e->description.has(QStringLiteral("HeightName")) && e->shape == ElementShape::Area)
        edges |= e->section == QLatin1String("Footer") ? Qt::TopEdge : Qt::BottomEdge;
    return edges;
}

// The result is never below 1, so callers can divide by it: a parent 100 wide with left 90 still
// gives 1.
int MockupCore::percentBase(int parentWidth, int left)
{
    // a percentage counts from the width left of the margin and the page's scroll bar
    return qMax(1, parentWidth - left - 15);
}

bool MockupCore::deletePicture()
{
    // This runs the same checks as the command state, so a call while the tool is disabled does
    // nothing.
    if (!commands().pictureDelete)
        return false;
    const bool changed = store(resolve(QStringLiteral("ImageName")), QString());
    if (changed)
        markModified();
    return changed;
}

bool MockupCore::deleteHyperlink()
{
    if (!commands().hyperlinkDelete)
        return false;
    const bool changed = store(resolve(QStringLiteral("HyperlinkName")), QString());
    if (changed)
        markModified();
    return changed;
}

bool MockupCore::toggleLineBreak()
{
    const DesignerCommands c = commands();
    if (!c.lineBreak)
        return false;
    // Flips between 1 and 0; a non-number counts as checked and therefore becomes "0". The design
    // is marked modified even when store reports no change.
    store(resolve(QStringLiteral("BreakName")), c.lineBreakChecked ? QStringLiteral("0") : QStringLiteral("1"));
    markModified();
    return true;
}

bool MockupCore::setPicture(const QString& reference)
{
    // Without the picture command nothing is stored, because of the short-circuit.
    const bool changed = commands().pictureChoose && store(resolve(QStringLiteral("ImageName")), reference);
    if (changed)
        markModified();
    return changed;
}

bool MockupCore::setFillColor(const QColor& color)
{
    const DesignElement* e = selected();
    if (!e || !commands().fill)
        return false;
    // An invalid colour (no colour) is accepted only for elements flagged ColorCanEmpty.
    if (!color.isValid() && !e->description.flag(QStringLiteral("ColorCanEmpty")))
        return false;
    const bool changed = store(resolve(QStringLiteral("HGColorName")), designColorText(color));
    if (changed)
        markModified();
    return changed;
}

QString MockupCore::textName(bool* multiLine) const
{
    // TextName is the multi-line text and wins over StringName, the single-line one. multiLine is
    // set before the fallback, so it reports which of the two was found.
    QString name = resolve(QStringLiteral("TextName"));
    if (multiLine)
        *multiLine = !name.isEmpty();
    if (name.isEmpty())
        name = resolve(QStringLiteral("StringName"));
    return name;
}

bool MockupCore::setText(const QString& value)
{
    // There is no command check here: an element without either key gives an empty name, which
    // store refuses.
    const bool changed = store(textName(), value);
    if (changed)
        markModified();
    return changed;
}

bool MockupCore::isVariable(const QString& name) const
{
    return m_vars.contains(name);
}

bool MockupCore::setAlignment(const QString& value)
{
    const bool changed = store(resolve(QStringLiteral("AlignName")), value);
    if (changed)
        markModified();
    return changed;
}

QSize MockupCore::measure(const QString& text, const DisplayFont& font) const
{
    // An installed measuring function wins; otherwise the size is estimated from the pixel size.
    if (m_measure)
        return m_measure(text, font.font);
    const int px = qMax(1, font.font.pixelSize());
    const QStringList lines = text.split(u'\n');
    qsizetype longest = 0;
    for (const QString& l : lines)
        longest = qMax(longest, l.size());
    // For example, "abc\nde" at 10 px gives a width of 3×10×0.6+4 = 22 and a height of
    // 2×ceil(13)+2 = 28. A font without a pixel size counts as 1 px.
    return QSize(int(longest * px * 0.6) + 4, int(lines.size() * std::ceil(px * 1.3)) + 2);
}

QString MockupCore::picturePath(const QString& reference) const
{
    if (reference.trimmed().isEmpty())
        return QString();
    return pictureLookup(m_places, reference);
}

QSize MockupCore::pictureSize(const QString& path) const
{
    if (path.isEmpty())
        return QSize();
    QImageReader reader(path);
    const QSize size = reader.size();
    // When the reader reports no size without decoding, the image is read in full; a failed read
    // gives an invalid size.
    return size.isValid() ? size : reader.read().size();
}

void MockupCore::applyLook(MockItem& item, const DesignElement& e) const
{
    const QString font = resolveName(e, QStringLiteral("FontName"));
    if (!font.isEmpty()) {
        item.hasFont = true;
        item.font = displayFont(m_vars, font);
    }
    const QString colour = resolveName(e, QStringLiteral("HGColorName"));
    if (!colour.isEmpty())
        item.background = designColor(get(colour));
    const QString picture = resolveName(e, QStringLiteral("ImageName"));
    if (!picture.isEmpty()) {
        item.picture = picturePath(get(picture));
        // Only picture and button elements show the picture as content; on all other elements it
        // is the background.
        item.pictureIsBackground = e.shape != ElementShape::Picture && e.shape != ElementShape::Button;
    }
    const QString repeat = resolveName(e, QStringLiteral("HGRepeatName"));
    if (!repeat.isEmpty())
        item.repeat = readBackgroundRepeat(get(repeat));
    const QString border = resolveName(e, QStringLiteral("BorderName"));
    // A blank border value means no border, so parseBorder is not called for it.
    if (!border.isEmpty() && !get(border).trimmed().isEmpty()) {
        item.hasBorder = true;
        item.border = parseBorder(get(border));
    }
    const QString scroll = resolveName(e, QStringLiteral("ScrollName"));
    if (!scroll.isEmpty()) {
        item.hasScrollbar = true;
        item.scrollbar = readScrollbarColors(get(scroll));
    }
    const QString align = resolveName(e, QStringLiteral("AlignName"));
    if (!align.isEmpty()) {
        const QString a = get(align).trimmed().toLower();
        // Vertical alignment maps "top" and "bottom" and sends anything else to 0x80; horizontal
        // alignment maps "center" and "right" and sends anything else to 0x1.
        if (e.description.value(QStringLiteral("AlignTyp")).compare(QLatin1String("V"), Qt::CaseInsensitive) == 0)
            item.align = a == u"top" ? 0x20 : (a == u"bottom" ? 0x40 : 0x80);
        else
            item.align = a == u"center" ? 0x4 : (a == u"right" ? 0x2 : 0x1);
    }
    const QString link = resolveName(e, QStringLiteral("HyperlinkName"));
    if (!link.isEmpty())
        item.handCursor = !HyperlinkValue::parse(get(link)).address.trimmed().isEmpty();
}

} // namespace ladora
