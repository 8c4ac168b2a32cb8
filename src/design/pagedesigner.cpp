/*
 * Builds the shop page designer's mock-up from the design variables. frames() splits the working
 * area into header, footer and tree frames plus optional top, bottom, left and right frames around
 * the main frame. layout() adds one area item per non-empty frame and then fills it through the
 * content builders, so every item comes after its parent. Variable names are resolved for the
 * current view by resolveName(), which appends "Basket" in the cart view and "_Free" in the
 * additional design, and empty elements become substitutes only in the details view. The Flow
 * helper stacks children downwards, and narrowCapture() shrinks a screenshot by cutting most of
 * the side frames.
 */
#include "design/pagedesigner.h"

#include "design/designvars.h"
#include "design/rendertext.h"

#include <algorithm>

namespace ladora {

namespace {

// Lower-case frame names compared against the trimmed, lower-cased PosSearch/PosCart values; any
// other value, including empty, means the header.
const QString kHeader = QStringLiteral("header");
const QString kTree = QStringLiteral("tree");
const QString kFooter = QStringLiteral("footer");
constexpr int kSubstitute = 24; // size of a substitute picture

// A size variable in pixels of a total: pixels, a percentage or "*" (what remains: half here).
int sizeIn(const QString& text, int total, int fallback)
{
    // Parsed before the emptiness check; for blank text the parse result is ignored and the
    // fallback wins.
    const SizeValue s = parseSize(text);
    if (text.trimmed().isEmpty())
        return fallback;
    switch (s.kind) {
    case SizeValue::Percent:
        // Integer arithmetic truncates: "33%" of 310 gives 102.
        return total * s.value / 100;
    case SizeValue::Remaining:
        // Example: "*" in a 700-pixel area gives 350, the same as "50%".
        return total / 2;
    case SizeValue::Pixels:
        break;
    }
    // Pixel values are returned unclamped; callers bound them with qBound against the area.
    return s.value;
}

// Children laid out one below the other in a parent.
struct Flow
{
    // Shared with the caller, so every add() grows the mock-up's own list.
    QList<MockItem>& items;
    QString parent;
    int x = 0;
    int y = 0;
    int width = 0;
    // Brace-initialised callers often override this, e.g. the cart rows pass 0 and the tree passes
    // TreeSpacing.
    int spacing = 4;

    // Places the item at (x, y) in the flow's parent and moves y down by its height plus spacing.
    // The returned reference points into the list and stops being valid once the list grows again.
    MockItem& add(MockItem item, int height)
    {
        item.parent = parent;
        // The rect is at least 1×1 so a zero-height item can still be hit, while y advances by the
        // unclamped height.
        item.rect = QRect(x, y, qMax(1, width), qMax(1, height));
        y += height + spacing;
        items.append(item);
        return items.last();
    }
};

} // namespace

PageDesigner::PageDesigner(DesignVars& vars) : MockupCore(vars) {}

void PageDesigner::setCartView(bool on)
{
    // The cart view and the additional design exclude each other: switching the cart on turns the
    // additional design off, and switching it off does not turn it back on.
    m_cart = on;
    if (on)
        setAdditionalDesign(false);
}

QString PageDesigner::resolveName(const DesignElement& element, const QString& key) const
{
    const ElementDescription& d = element.description;
    // The key maps to a base name in the element's description; no base name means the element has
    // no such variable.
    const QString base = d.value(key);
    if (base.isEmpty())
        return QString();
    QString name = base;
    // The two suffixes cannot both apply, since "_Free" requires the cart view to be off.
    if (d.flag(QStringLiteral("CanSide")) && m_cart)
        name += QStringLiteral("Basket");
    if (d.flag(QStringLiteral("CanFree")) && additionalDesign() && !m_cart)
        name += QStringLiteral("_Free");
    // A text that has no variant of its own (a button caption) stays the one text of every view.
    // Font and position names are prefixes, not variables: they always take the suffix.
    const bool prefix = key.compare(QLatin1String("FontName"), Qt::CaseInsensitive) == 0 ||
                        key.compare(QLatin1String("PosName"), Qt::CaseInsensitive) == 0;
    // Example: base "X" with CanSide in the cart view becomes "XBasket"; when the variables hold
    // "X" but not "XBasket", "X" is returned so both views share one value.
    if (!prefix && name != base && !vars().contains(name) && vars().contains(base))
        return base;
    return name;
}

QString PageDesigner::boxArea(Box box) const
{
    const QString area =
        get(box == Box::Search ? QStringLiteral("PosSearch") : QStringLiteral("PosCart")).trimmed().toLower();
    // Example: "Tree " reads as "tree", while "left" or an empty value falls back to the header.
    return area == kTree || area == kFooter ? area : kHeader;
}

bool PageDesigner::boxVisible(Box box) const
{
    // Only an exact "1" after trimming counts as visible; "true" or "2" do not.
    return get(box == Box::Search ? QStringLiteral("VisibleSearch") : QStringLiteral("VisibleCart")).trimmed() ==
           QLatin1String("1");
}

bool PageDesigner::setBoxArea(Box box, const QString& area)
{
    const QString pos = box == Box::Search ? QStringLiteral("PosSearch") : QStringLiteral("PosCart");
    const QString before = get(pos).trimmed().toLower();
    // store() reports false when the value is unchanged, and then the design is not marked
    // modified.
    if (!store(pos, area))
        return false;
    // A real move to another frame resets the position to 10/5, the same defaults boxes() uses
    // when the position variables are missing.
    if (before != area) {
        store(pos + QStringLiteral("Left"), QStringLiteral("10"));
        store(pos + QStringLiteral("Top"), QStringLiteral("5"));
    }
    markModified();
    return true;
}

bool PageDesigner::toggleBoxVisible(Box box)
{
    // Writes the opposite of the current state; the design is marked modified and true is returned
    // even when store() found nothing to change.
    store(box == Box::Search ? QStringLiteral("VisibleSearch") : QStringLiteral("VisibleCart"),
          boxVisible(box) ? QStringLiteral("0") : QStringLiteral("1"));
    markModified();
    return true;
}

PageDesigner::Frames PageDesigner::frames(const QSize& area) const
{
    Frames f;
    const int w = area.width();
    const int h = area.height();
    // The header may take the whole height; the footer is then bounded by what the header leaves,
    // so the two never overlap.
    const int headerH = qBound(0, sizeIn(get(QStringLiteral("HeightFrameHeader")), h, 90), h);
    const int footerH = qBound(0, sizeIn(get(QStringLiteral("HeightFrameFooter")), h, 30), h - headerH);
    f.header = QRect(0, 0, w, headerH);
    f.footer = QRect(0, h - footerH, w, footerH);
    // Example: a 1000×700 area with defaults gives header (0,0,1000,90), footer (0,670,1000,30), a
    // 580-high middle, the tree (0,90,310,580) and a column (310,90,690,580).
    const int middleH = qMax(0, h - headerH - footerH);
    const int treeW = qBound(0, sizeIn(get(QStringLiteral("WidthFrameTree")), w, 310), w);
    f.tree = QRect(0, headerH, treeW, middleH);

    QRect column(treeW, headerH, qMax(0, w - treeW), middleH);
    int topH = 0, bottomH = 0;
    // The top and bottom frames exist only when VisibleFrameMiddle is exactly 1.
    if (number(QStringLiteral("VisibleFrameMiddle"), 0) == 1) {
        const bool top = number(QStringLiteral("VisibleFrameMiddleTop"), 0) != 0;
        const bool bottom = number(QStringLiteral("VisibleFrameMiddleBottom"), 0) != 0;
        const int middle = number(QStringLiteral("HeightFrameMiddle"), 600);
        if (top && bottom) {
            // Both frames share what HeightFrameMiddle leaves: a 580-high column with middle 400
            // gives 90 each; with the default 600 the result is -10, which the clamp below turns
            // into 0.
            topH = bottomH = (column.height() - middle) / 2;
        } else if (top) {
            topH = number(QStringLiteral("HeightFrameMiddleTop"), 50);
        } else if (bottom) {
            bottomH = number(QStringLiteral("HeightFrameMiddleBottom"), 50);
        }
    }
    // Clamping keeps the top frame inside the column and the bottom frame inside what the top
    // leaves, so the centre height is never negative.
    topH = qBound(0, topH, column.height());
    bottomH = qBound(0, bottomH, column.height() - topH);
    if (topH > 0)
        f.top = QRect(column.left(), column.top(), column.width(), topH);
    if (bottomH > 0)
        f.bottom = QRect(column.left(), column.bottom() - bottomH + 1, column.width(), bottomH);
    QRect centre(column.left(), column.top() + topH, column.width(), column.height() - topH - bottomH);

    int leftW = 0, rightW = 0;
    if (number(QStringLiteral("VisibleFrameCenter"), 0) == 1) {
        const bool left = number(QStringLiteral("VisibleFrameCenterLeft"), 0) != 0;
        const bool right = number(QStringLiteral("VisibleFrameCenterRight"), 0) != 0;
        const int middle = number(QStringLiteral("WidthFrameCenter"), 1000);
        if (left && right) {
            // Both sides split what WidthFrameCenter leaves of the centre width, the same way as
            // the top and bottom frames.
            leftW = rightW = (centre.width() - middle) / 2;
        } else if (left) {
            leftW = number(QStringLiteral("WidthFrameCenterLeft"), 50);
            // The other side takes the remainder: a centre 690 wide with WidthFrameCenter 500 and
            // left 50 gives right 140, so a right frame appears although only the left one is
            // switched on; with the default 1000 the remainder is negative and clamps to 0.
            rightW = centre.width() - middle - leftW;
        } else if (right) {
            rightW = number(QStringLiteral("WidthFrameCenterRight"), 50);
            leftW = centre.width() - middle - rightW;
        }
    }
    leftW = qBound(0, leftW, centre.width());
    rightW = qBound(0, rightW, centre.width() - leftW);
    if (leftW > 0)
        f.left = QRect(centre.left(), centre.top(), leftW, centre.height());
    if (rightW > 0)
        f.right = QRect(centre.right() - rightW + 1, centre.top(), rightW, centre.height());
    // The main frame is whatever lies between the left and right frames.
    f.main = QRect(centre.left() + leftW, centre.top(), centre.width() - leftW - rightW, centre.height());
    return f;
}

MockItem PageDesigner::make(const QString& elementId, const QString& itemId, const QString& parent) const
{
    MockItem item;
    item.id = itemId;
    item.parent = parent;
    // When element() yields nothing, the item keeps the defaults (text shape, no drag, no look),
    // as the area items and parts do.
    item.element = pageElementIndex(elementId);
    if (const DesignElement* e = element(item.element)) {
        item.shape = e->shape;
        item.drag = e->drag;
        applyLook(item, *e);
    }
    return item;
}

QString PageDesigner::textOf(const DesignElement& e) const
{
    // TextName wins over StringName; an element with neither shows no text.
    QString name = resolveName(e, QStringLiteral("TextName"));
    if (name.isEmpty())
        name = resolveName(e, QStringLiteral("StringName"));
    return name.isEmpty() ? QString() : mockupText(get(name));
}

// A picture or text placed by its position variables.
void PageDesigner::placed(QList<MockItem>& items, const QString& elementId, const QString& parent,
                          const QSize& parentSize) const
{
    const DesignElement* e = elementById(elementId);
    // Ids without an element, such as unused numbered slots, add nothing.
    if (!e)
        return;
    MockItem item = make(elementId, elementId, parent);
    QSize size;
    if (e->shape == ElementShape::Picture) {
        size = pictureSize(item.picture);
        // A missing or unreadable picture is left out, except in the details view, where it
        // becomes a 24×24 substitute that can still be selected.
        if (item.picture.isEmpty() || !size.isValid()) {
            if (!details())
                return;
            item.substitute = true;
            size = QSize(kSubstitute, kSubstitute);
        }
    } else {
        item.text = textOf(*e);
        if (elementId == QLatin1String("Werbung"))
            item.text = htmlToText(get(QStringLiteral("TextWerbung")));
        if (item.text.trimmed().isEmpty()) {
            if (!details())
                return;
            item.substitute = true;
            item.text.clear();
            size = QSize(kSubstitute, kSubstitute);
        } else {
            // Texts are sized by measure(), so the item grows with its font.
            size = measure(item.text, item.font);
        }
    }
    const QString pos = resolveName(*e, QStringLiteral("PosName"));
    // The position name is a prefix: a prefix P reads PLeft and PTop, each defaulting to 0.
    QPoint at(number(pos + QStringLiteral("Left"), 0), number(pos + QStringLiteral("Top"), 0));
    if (elementId == QLatin1String("Werbung"))
        at = QPoint(parentSize.width() - number(QStringLiteral("PosWerbungRight"), 3) - size.width(),
                    parentSize.height() - number(QStringLiteral("PosWerbungBottom"), 1) - size.height());
    item.rect = QRect(at, size);
    items.append(item);
}

void PageDesigner::sideContent(QList<MockItem>& items, const QString& side, const QSize& size) const
{
    // Eight image slots, then eight text slots, e.g. "LeftImage3" and "LeftText3"; slots without
    // an element are skipped by placed().
    for (int n = 1; n <= 8; ++n)
        placed(items, side + QStringLiteral("Image%1").arg(n), side, size);
    for (int n = 1; n <= 8; ++n)
        placed(items, side + QStringLiteral("Text%1").arg(n), side, size);
}

void PageDesigner::boxes(QList<MockItem>& items, const QString& area, const QString& parent) const
{
    // Each call only draws the boxes whose area variable names this frame, so each box shows in
    // exactly one of header, footer or tree; a hidden box appears only in the details view, as a
    // substitute.
    if (boxArea(Box::Search) == area && (boxVisible(Box::Search) || details())) {
        MockItem box = make(QStringLiteral("Search"), QStringLiteral("Search"), parent);
        box.substitute = !boxVisible(Box::Search);
        box.rect.moveTopLeft(
            QPoint(number(QStringLiteral("PosSearchLeft"), 10), number(QStringLiteral("PosSearchTop"), 5)));
        // The label shares the Search element but drags its parent, so grabbing it moves the whole
        // box.
        MockItem label = make(QStringLiteral("Search"), QStringLiteral("Search#label"), QStringLiteral("Search"));
        label.drag = ElementDrag::MoveParent;
        label.shape = ElementShape::Text;
        label.text = mockupText(get(QStringLiteral("TextSuchen")));
        const QSize labelSize = label.text.isEmpty() ? QSize(0, 0) : measure(label.text, label.font);
        MockItem input = make(QStringLiteral("SearchInput"), QStringLiteral("SearchInput"), QStringLiteral("Search"));
        // Input height is the font's pixel size plus 8, at least 16.
        const int inputH = qMax(16, input.font.font.pixelSize() + 8);
        const QSize inputSize(qMax(10, number(QStringLiteral("WidthSearchInput"), 100)), inputH);
        MockItem button =
            make(QStringLiteral("SearchButton"), QStringLiteral("SearchButton"), QStringLiteral("Search"));
        QSize buttonSize = pictureSize(button.picture);
        // Without a usable picture the button falls back to the TextStartSuche caption, padded by
        // 12×6.
        if (button.picture.isEmpty() || !buttonSize.isValid()) {
            button.picture.clear();
            button.text = get(QStringLiteral("TextStartSuche"));
            buttonSize = measure(button.text, button.font) + QSize(12, 6);
        }
        // The row is as high as its tallest part, and each part is centred within it. Example:
        // label 40×14, input 100×16, button 50×20 give h 20, label y 3, input at (42,2), button x
        // 146 and a box 196 wide.
        const int h = qMax(labelSize.height(), qMax(inputH, buttonSize.height()));
        label.rect = QRect(QPoint(0, (h - labelSize.height()) / 2), labelSize);
        input.rect = QRect(QPoint(labelSize.width() + 2, (h - inputH) / 2), inputSize);
        button.rect = QRect(QPoint(input.rect.right() + 4, (h - buttonSize.height()) / 2), buttonSize);
        box.rect.setSize(QSize(button.rect.right() + 1, h));
        box.text.clear();
        items << box;
        // An empty label is left out, but the input still keeps its 2-pixel offset.
        if (!label.text.isEmpty())
            items << label;
        items << input << button;
    }
    if (boxArea(Box::Cart) == area && (boxVisible(Box::Cart) || details())) {
        MockItem box = make(QStringLiteral("CartBox"), QStringLiteral("CartBox"), parent);
        box.substitute = !boxVisible(Box::Cart);
        // The cart box gets no fill of its own; only its border and rows are drawn.
        box.background = QColor();
        const int width = qMax(10, number(QStringLiteral("WidthCart"), 150));
        const int spacing = qMax(0, number(QStringLiteral("SpacingCart"), 3));
        // The rows start inside the border so they do not cover it.
        const int inset = box.hasBorder ? box.border.width : 0;
        // The last initialiser sets the flow spacing to 0; the gaps come from SpacingCart added to
        // each row's height instead.
        Flow rows{items, QStringLiteral("CartBox"), inset, inset, width - 2 * inset, 0};
        items << box;
        // The box is appended before its rows so it precedes them, and it is later reached by
        // index because add() may invalidate references into the list.
        const int boxIndex = int(items.size()) - 1;
        if (!get(QStringLiteral("TextCart")).trimmed().isEmpty()) {
            MockItem head = make(QStringLiteral("CartHead"), QStringLiteral("CartHead"), QString());
            head.text = mockupText(get(QStringLiteral("TextCart")));
            head.hasBorder = false;
            // The head is given no parent here because Flow::add sets it to the cart box.
            rows.add(head, measure(head.text, head.font).height() + 2 * spacing);
        }
        MockItem show = make(QStringLiteral("CartShow"), QStringLiteral("CartShow"), QString());
        show.text = QStringLiteral("1 Artikel\n19,95 EUR");
        show.hasBorder = false;
        rows.add(show, measure(show.text, show.font).height() + 2 * spacing);
        // Height follows the rows: inset 1, head 20 and show 34 leave rows.y at 55, so the box is
        // 56 high.
        items[boxIndex].rect = QRect(number(QStringLiteral("PosCartLeft"), 650),
                                     number(QStringLiteral("PosCartTop"), 20), width, rows.y + inset);
    }
}

void PageDesigner::headerContent(QList<MockItem>& items, const QSize& size) const
{
    // Pictures come first, then the titles, the menu and the boxes, in list order.
    for (const char* id : {"Logo", "Banner"})
        placed(items, QLatin1String(id), QStringLiteral("Header"), size);
    for (int n = 1; n <= 10; ++n)
        placed(items, QStringLiteral("HeaderImage%1").arg(n), QStringLiteral("Header"), size);
    for (const char* id : {"ShopUntertitel2", "ShopUntertitel", "ShopTitel"})
        placed(items, QLatin1String(id), QStringLiteral("Header"), size);

    // Menu entries come from m_menu; without entries the menu shows only in the details view, as a
    // substitute with one empty slot.
    if (!m_menu.isEmpty() || details()) {
        MockItem menu = make(QStringLiteral("Menu"), QStringLiteral("Menu"), QStringLiteral("Header"));
        const int itemW = qMax(10, number(QStringLiteral("WidthMenuItem"), 110));
        const int itemH = qMax(10, number(QStringLiteral("HeightMenu"), 20));
        const int border = qBound(0, number(QStringLiteral("WidthMenuBorder"), 1), 10);
        const int shadow = qBound(0, number(QStringLiteral("WidthMenuShadow"), 2), 10);
        const QStringList entries = m_menu.isEmpty() ? QStringList{QString()} : m_menu;
        const QPoint at(number(QStringLiteral("PosMenuLeft"), 0), number(QStringLiteral("PosMenuTop"), 0));
        // Entries sit side by side with border-wide gaps: 5 entries of 110 with border 1 give
        // 556×22; the single empty slot gives 112×22.
        const QSize menuSize(int(entries.size()) * (itemW + border) + border, itemH + 2 * border);
        // The shadow is an unselectable panel (element stays -1), offset by the shadow width and
        // appended before the menu.
        if (shadow > 0) {
            MockItem s;
            s.id = QStringLiteral("Menu#shadow");
            s.parent = QStringLiteral("Header");
            s.shape = ElementShape::Panel;
            s.background = designColor(get(QStringLiteral("ColorMenuShadow")));
            s.rect = QRect(at + QPoint(shadow, shadow), menuSize);
            items << s;
        }
        menu.rect = QRect(at, menuSize);
        menu.substitute = m_menu.isEmpty();
        // The menu's fill is the border colour, which shows through the gaps between the entries.
        menu.background = designColor(get(QStringLiteral("ColorMenuBorder")));
        items << menu;
        const int top = number(QStringLiteral("PosMenuItemTop"), 2);
        const int left = number(QStringLiteral("PosMenuItemLeft"), 4);
        // Runs only for real entries, so the substitute menu has no entry items.
        for (int i = 0; i < int(entries.size()) && !m_menu.isEmpty(); ++i) {
            MockItem entry = make(QStringLiteral("Menu"), QStringLiteral("Menu#%1").arg(i + 1), QStringLiteral("Menu"));
            entry.drag = ElementDrag::MoveParent;
            entry.shape = ElementShape::Text;
            entry.text = htmlToText(entries[i]);
            entry.background = designColor(get(QStringLiteral("ColorMenuButton")));
            entry.hoverColor = designColor(get(QStringLiteral("FontColorOverMenu")));
            entry.hoverBackground = designColor(get(QStringLiteral("ColorMenuButtonOver")));
            // Hover settings are per entry and are read once per entry from the Over variables.
            entry.hoverUnderline = isUnderlineText(get(QStringLiteral("FontUnderlineOverMenu"))) ? 1 : 0;
            entry.rect = QRect(border + i * (itemW + border), border, itemW, itemH);
            // the entry's text keeps the padding of the generated menu
            entry.padLeft = left;
            entry.padTop = top;
            items << entry;
        }
    }
    boxes(items, kHeader, QStringLiteral("Header"));
}

void PageDesigner::footerContent(QList<MockItem>& items, const QSize& size) const
{
    // The advertising element comes first, anchored to the footer's bottom right by placed().
    placed(items, QStringLiteral("Werbung"), QStringLiteral("Footer"), size);
    for (const char* id : {"FooterText1", "FooterText2"})
        placed(items, QLatin1String(id), QStringLiteral("Footer"), size);
    for (int n = 1; n <= 12; ++n)
        placed(items, QStringLiteral("FooterImage%1").arg(n), QStringLiteral("Footer"), size);
    boxes(items, kFooter, QStringLiteral("Footer"));
}

void PageDesigner::treeContent(QList<MockItem>& items, const QSize& size) const
{
    // Tree pictures are placed freely; the sample tree follows in its own panel.
    for (int n = 1; n <= 4; ++n)
        placed(items, QStringLiteral("TreeImage%1").arg(n), QStringLiteral("Tree"), size);
    MockItem panel = make(QStringLiteral("TreePanel"), QStringLiteral("TreePanel"), QStringLiteral("Tree"));
    const QPoint at(number(QStringLiteral("MarginTreeLeft"), 3), number(QStringLiteral("MarginTreeTop"), 3));
    items << panel;
    const int panelIndex = int(items.size()) - 1;
    const int spacing = qMax(0, number(QStringLiteral("TreeSpacing"), 1));
    const int indent = qMax(0, number(QStringLiteral("TreeIdent"), 8));
    // The panel spans the tree frame minus its left margin and 4 pixels, but is never narrower
    // than 40.
    const int width = qMax(40, size.width() - at.x() - 4);
    Flow flow{items, QStringLiteral("TreePanel"), 0, 0, width, spacing};
    const QColor overColor = designColor(get(QStringLiteral("FontColorOverTree")));
    const QColor overBack = designColor(get(QStringLiteral("FontBackgroundColorOverTree")));
    const int overUnderline = isUnderlineText(get(QStringLiteral("FontUnderlineOverTree"))) ? 1 : 0;
    // Adds one sample entry with id "id#n", optionally preceded by its folder picture, and
    // advances the shared flow.
    const auto entry = [&](const char* id, int n, const QString& text, int left, const char* folder) {
        MockItem e = make(QLatin1String(id), QStringLiteral("%1#%2").arg(QLatin1String(id)).arg(n), QString());
        e.text = text;
        e.hoverColor = overColor;
        e.hoverBackground = overBack;
        e.hoverUnderline = overUnderline;
        const QSize textSize = measure(text, e.font);
        int h = textSize.height();
        int x = left;
        if (folder) {
            MockItem pic =
                make(QLatin1String(folder), QStringLiteral("%1#%2").arg(QLatin1String(folder)).arg(n), QString());
            QSize ps = pictureSize(pic.picture);
            if (pic.picture.isEmpty() || !ps.isValid()) {
                pic.substitute = true;
                // A missing folder picture becomes a 16×16 substitute in the details view;
                // otherwise the invalid size makes the picture disappear.
                ps = details() ? QSize(16, 16) : QSize();
            }
            if (ps.isValid() && !ps.isEmpty()) {
                h = qMax(h, ps.height());
                // The picture's own alignment picks top, bottom or centre within the line: text 14
                // high beside a 16-high picture gives h 16, and a centred picture lands at y 0.
                const int y = pic.align == 0x20 ? 0 : (pic.align == 0x40 ? h - ps.height() : (h - ps.height()) / 2);
                pic.parent = flow.parent;
                // The picture is placed directly into the tree panel at the flow's current y, and
                // the text moves right by its width plus 2.
                pic.rect = QRect(QPoint(left, flow.y + y), ps);
                items << pic;
                x += ps.width() + 2;
            }
        }
        // A copy of the flow changes x and width for this line only; copying y back keeps the
        // entries stacked.
        Flow line = flow;
        line.x = x;
        // The entry is as wide as its text plus 4, capped at the room left of the picture.
        line.width = qMin(textSize.width() + 4, width - x);
        line.add(e, h);
        flow.y = line.y;
    };
    entry("TreeLink", 1, QStringLiteral("Startseite"), 0, nullptr);
    entry("TreeLink", 2, QStringLiteral("Impressum"), 0, nullptr);
    entry("TreeFirst", 1, QStringLiteral("Hauptkategorie 1"), 0, "FolderOpen");
    entry("TreeSelected", 1, QStringLiteral("Unterkategorie (ausgewählt)"), indent, nullptr);
    entry("TreeSub", 1, QStringLiteral("Unterkategorie"), indent, nullptr);
    entry("TreeFirst", 2, QStringLiteral("Hauptkategorie 2"), 0, "Folder");
    // The panel's height is set only after its children, from how far the flow advanced.
    items[panelIndex].rect = QRect(at, QSize(width, qMax(1, flow.y)));
    boxes(items, kTree, QStringLiteral("Tree"));
}

void PageDesigner::mainContent(QList<MockItem>& items, const QSize& size) const
{
    MockItem panel = make(QStringLiteral("MainPanel"), QStringLiteral("MainPanel"), QStringLiteral("Main"));
    const QPoint at(number(QStringLiteral("MarginLeft"), 10), number(QStringLiteral("MarginTop"), 10));
    const SizeValue w = parseSize(get(QStringLiteral("WidthTableMain")));
    // Percentages count from percentBase(); "*" takes the width right of the margin, e.g. 690 − 10
    // = 680; pixels are used as given.
    int width = w.kind == SizeValue::Percent ? percentBase(size.width(), at.x()) * w.value / 100
                                             : (w.kind == SizeValue::Remaining ? size.width() - at.x() : w.value);
    width = qMax(40, width);
    items << panel;
    const int panelIndex = int(items.size()) - 1;
    Flow flow{items, QStringLiteral("MainPanel"), 0, 0, width, 6};

    // Numbered samples get "id#n"; n 0 keeps the plain id. A background adds 4 to the height. The
    // returned pointer is valid only until the next append.
    const auto text = [&](Flow& f, const char* id, int n, const QString& value) {
        MockItem t = make(QLatin1String(id),
                          n ? QStringLiteral("%1#%2").arg(QLatin1String(id)).arg(n) : QLatin1String(id), QString());
        t.text = value;
        return &f.add(t, measure(value, t.font).height() + (t.background.isValid() ? 4 : 0));
    };
    // A panel holding a flow of its own; its height follows its children.
    const auto panelFlow = [&](Flow& outer, const char* id, int n, const std::function<void(Flow&)>& fill) {
        // The panel is added 1 high, filled through its own flow, then resized to its content.
        MockItem p = make(QLatin1String(id),
                          n ? QStringLiteral("%1#%2").arg(QLatin1String(id)).arg(n) : QLatin1String(id), QString());
        // Children sit 4 pixels inside, plus the border width, so they do not cover the border.
        const int inset = 4 + (p.hasBorder ? p.border.width : 0);
        MockItem& added = outer.add(p, 1);
        // The id is copied because fill() appends items and would invalidate the reference.
        const QString pid = added.id;
        const int index = int(items.size()) - 1;
        Flow inner{items, pid, inset, inset, outer.width - 2 * inset, 4};
        fill(inner);
        const int h = inner.y + inset;
        items[index].rect.setHeight(h);
        // add() already advanced by 1 plus spacing, so h−1 more keeps the outer spacing: an inner
        // flow ending at 60 with inset 5 gives h 65 and the next item 71 below the panel's top.
        outer.y += h - 1;
    };
    const auto priceArea = [&](Flow& f, int n) {
        panelFlow(f, "PreisArea", n, [&](Flow& p) {
            // A row of quantity label, a 40-wide input and the price, vertically centred on the
            // tallest of them.
            MockItem o = make(QStringLiteral("Options"), QStringLiteral("Options#%1").arg(n), p.parent);
            o.text = get(QStringLiteral("TextMenge")) + QStringLiteral(":");
            const QSize os = measure(o.text, o.font);
            MockItem in = make(QStringLiteral("Input"), QStringLiteral("Input#%1").arg(n), p.parent);
            in.text = QStringLiteral("1");
            const QSize is(40, qMax(16, in.font.font.pixelSize() + 8));
            MockItem pr = make(QStringLiteral("Preis"), QStringLiteral("Preis#%1").arg(n), p.parent);
            pr.text = QStringLiteral("19,95 EUR");
            const QSize ps = measure(pr.text, pr.font);
            const int h = qMax(os.height(), qMax(is.height(), ps.height()));
            o.rect = QRect(QPoint(p.x, p.y + (h - os.height()) / 2), os);
            in.rect = QRect(QPoint(o.rect.right() + 4, p.y + (h - is.height()) / 2), is);
            pr.rect = QRect(QPoint(in.rect.right() + 8, p.y + (h - ps.height()) / 2), ps);
            items << o << in << pr;
            MockItem basket = make(QStringLiteral("BasketTo"), QStringLiteral("BasketTo#%1").arg(n), p.parent);
            QSize bs = pictureSize(basket.picture);
            if (basket.picture.isEmpty() || !bs.isValid()) {
                basket.picture.clear();
                basket.shape = ElementShape::Button;
                basket.text = get(QStringLiteral("ToWarenkorb"));
                // The fallback button text is measured in a default font, not the element's.
                bs = measure(basket.text, DisplayFont{}) + QSize(12, 6);
            }
            // BreakBasketTo 1 (the default) puts the basket button on its own line below the row;
            // otherwise it sits right of the price.
            if (number(QStringLiteral("BreakBasketTo"), 1) == 1) {
                basket.rect = QRect(QPoint(p.x, p.y + h + 4), bs);
                p.y += h + 4 + bs.height() + 4;
            } else {
                basket.rect = QRect(QPoint(pr.rect.right() + 8, p.y + (h - bs.height()) / 2), bs);
                p.y += qMax(h, bs.height()) + 4;
            }
            items << basket;
        });
    };
    const auto sideTexts = [&](Flow& f) {
        for (const char* id : {"SideBottom", "Copyright"}) {
            const QString value = textOf(*elementById(QLatin1String(id)));
            // Empty side texts appear only in the details view.
            if (value.trimmed().isEmpty() && !details())
                continue;
            MockItem* t = text(f, id, 0, value.trimmed().isEmpty() ? QString() : value);
            if (value.trimmed().isEmpty()) {
                t->substitute = true;
                t->rect.setSize(QSize(kSubstitute, kSubstitute));
                // The flow advanced by the text height, so it is reset from the substitute's
                // 24-pixel rect: a substitute at y 100 leaves y at 124 plus spacing.
                f.y = t->rect.bottom() + 1 + f.spacing;
            }
        }
    };

    // Three sample pages: the cart view, then the category or product view chosen by m_view.
    if (m_cart) {
        text(flow, "Bezeichnung", 0, get(QStringLiteral("TextWarenkorb")));
        panelFlow(flow, "BasketArea", 0, [&](Flow& p) {
            text(p, "BasketUntertitel", 0,
                 get(QStringLiteral("TextSchritt")) + QStringLiteral(" 1: ") + get(QStringLiteral("TextWarenkorb")));
            text(p, "BasketHead", 0,
                 htmlToText(get(QStringLiteral("TextArtikel")) + QStringLiteral(" | ") +
                            get(QStringLiteral("TextMenge")) + QStringLiteral(" | ") +
                            get(QStringLiteral("TextPreis"))));
            text(p, "BasketArtikel", 0, QStringLiteral("Beispielprodukt | 1 | 19,95"));
            MockItem kill = make(QStringLiteral("Paperbasket"), QStringLiteral("Paperbasket"), p.parent);
            QSize ks = pictureSize(kill.picture);
            if (kill.picture.isEmpty() || !ks.isValid()) {
                kill.picture.clear();
                kill.shape = ElementShape::Button;
                kill.text = get(QStringLiteral("TextButtonKill"));
                ks = measure(kill.text, DisplayFont{}) + QSize(12, 6);
            }
            kill.rect = QRect(QPoint(p.x, p.y), ks);
            p.y += ks.height() + p.spacing;
            items << kill;
            text(p, "BasketZSumme", 0,
                 htmlToText(get(QStringLiteral("TextZwischensumme"))) + QStringLiteral(": 19,95"));
            text(p, "BasketSumme", 0, htmlToText(get(QStringLiteral("TextGesamtbetrag"))) + QStringLiteral(": 24,95"));
            text(p, "BasketHinweis", 0, mockupText(get(QStringLiteral("TextRecalc"))));
        });
        panelFlow(flow, "BasketTextArea", 0, [&](Flow& p) {
            text(p, "BasketBez", 0, htmlToText(get(QStringLiteral("TextVersandart"))));
            text(p, "BasketText", 0, htmlToText(get(QStringLiteral("TextInland"))));
            text(p, "BasketZusatztext", 0, QStringLiteral("Zusatztext zur Versandart"));
            MockItem in = make(QStringLiteral("InputBasket"), QStringLiteral("InputBasket"), p.parent);
            in.rect = QRect(p.x, p.y, 120, qMax(16, in.font.font.pixelSize() + 8));
            p.y += in.rect.height() + p.spacing;
            items << in;
            text(p, "BasketInfo", 0, QStringLiteral("Hinweis zur Bestellung"));
        });
        MockItem button = make(QStringLiteral("ButtonBasket"), QStringLiteral("ButtonBasket"), QString());
        button.text = mockupText(get(QStringLiteral("TextButtonBestellung")));
        const QSize bs = measure(button.text, button.font) + QSize(12, 6);
        // A copy of the flow with the button's width keeps the button from stretching across the
        // panel.
        Flow row = flow;
        row.width = bs.width();
        row.add(button, bs.height());
        flow.y = row.y;
        text(flow, "Back", 0, mockupText(get(QStringLiteral("Zurueck"))));
        sideTexts(flow);
    } else if (m_view == MainView::Category) {
        text(flow, "Kategorie", 0, QStringLiteral("Kategoriename"));
        text(flow, "KatUntertitel", 0, QStringLiteral("Untertitel der Kategorie"));
        text(flow, "KatBeschreibung", 0, QStringLiteral("Hier steht die Beschreibung der Kategorie."));
        for (int n = 1; n <= 2; ++n) {
            // Two numbered product samples, "#1" and "#2", each with its own price area.
            panelFlow(flow, "ProduktArea", n, [&](Flow& p) {
                text(p, "Bezeichnung", n, QStringLiteral("Produktbezeichnung %1").arg(n));
                text(p, "Untertitel", n, QStringLiteral("Untertitel des Produkts"));
                text(p, "Kurzbeschreibung", n, QStringLiteral("Eine kurze Beschreibung des Produkts."));
                text(p, "Hersteller", n, QStringLiteral("Hersteller: Musterfirma"));
                priceArea(p, n);
                text(p, "More", n,
                     mockupText(get(resolveName(*elementById(QStringLiteral("More")), QStringLiteral("StringName")))));
            });
        }
        sideTexts(flow);
    } else {
        text(flow, "Bezeichnung", 0, QStringLiteral("Produktbezeichnung"));
        panelFlow(flow, "ProduktArea", 0, [&](Flow& p) {
            text(p, "Untertitel", 0, QStringLiteral("Untertitel des Produkts"));
            text(p, "Detailbeschreibung", 0, QStringLiteral("Die ausführliche Beschreibung des Produkts."));
            text(p, "Besonderheiten", 0, QStringLiteral("Besonderheiten des Produkts"));
            text(p, "Anhang", 0, QStringLiteral("Anhang zum Produkt"));
            text(p, "Hersteller", 0, QStringLiteral("Hersteller: Musterfirma"));
        });
        // In the product view the price area follows the product panel instead of sitting inside
        // it.
        priceArea(flow, 0);
        text(flow, "More", 0, mockupText(get(QStringLiteral("Zurueck"))));
        sideTexts(flow);
    }
    // As with the tree, the panel height comes from where the flow ended.
    items[panelIndex].rect = QRect(at, QSize(width, qMax(1, flow.y)));
}

QImage PageDesigner::narrowCapture(const QImage& shot, const Frames& f)
{
    constexpr int keep = 40;
    // The RGB32 format makes each pixel one QRgb, so whole spans are copied with copy_n.
    const QImage capture = shot.convertToFormat(QImage::Format_RGB32);
    // spans [from, to) of one axis that are cut out
    const auto cuts = [](const QRect& before, const QRect& after, bool horizontal) {
        QList<std::pair<int, int>> list;
        const int beforeSize = horizontal ? before.width() : before.height();
        const int afterSize = horizontal ? after.width() : after.height();
        // Only the last 40 pixels of the left or top frame are kept, next to the centre; frames of
        // 40 or less stay whole.
        if (!before.isEmpty() && beforeSize > keep) {
            const int start = horizontal ? before.left() : before.top();
            list.append({start, start + beforeSize - keep});
        }
        if (!after.isEmpty() && afterSize > keep) {
            // The right or bottom frame keeps its first 40 pixels; the cut runs to its far edge.
            const int start = (horizontal ? after.left() : after.top()) + keep;
            list.append({start, start + afterSize - keep});
        }
        return list;
    };
    // Turns the cuts into the spans kept between them; this relies on the cuts being in ascending
    // order, which cuts() gives by listing the before frame first.
    const auto kept = [](int total, const QList<std::pair<int, int>>& cut) {
        QList<std::pair<int, int>> spans;
        int at = 0;
        for (const auto& [from, to] : cut) {
            if (from > at)
                spans.append({at, qMin(from, total)});
            at = qMax(at, to);
        }
        if (at < total)
            spans.append({at, total});
        return spans;
    };
    // Example: a 1000-wide shot with left frame 310..409 and right frame 900..999 cuts [310,370)
    // and [940,1000), keeping [0,310) and [370,940), 880 pixels in all.
    const auto columns = kept(capture.width(), cuts(f.left, f.right, true));
    const auto rows = kept(capture.height(), cuts(f.top, f.bottom, false));
    int width = 0, height = 0;
    for (const auto& [a, b] : columns)
        width += b - a;
    for (const auto& [a, b] : rows)
        height += b - a;
    // At least 1×1, so a capture cut down to nothing still gives a valid image.
    QImage out(qMax(1, width), qMax(1, height), capture.format());
    int y = 0;
    for (const auto& [r0, r1] : rows) {
        int x = 0;
        for (const auto& [c0, c1] : columns) {
            for (int row = r0; row < r1; ++row)
                std::copy_n(reinterpret_cast<const QRgb*>(capture.constScanLine(row)) + c0, c1 - c0,
                            reinterpret_cast<QRgb*>(out.scanLine(y + row - r0)) + x);
            x += c1 - c0;
        }
        y += r1 - r0;
    }
    return out;
}

QList<MockItem> PageDesigner::layout(const QSize& area) const
{
    QList<MockItem> items;
    const Frames f = frames(area);
    // An empty frame adds neither an area item nor any content; area items have no parent.
    const auto addArea = [&](const char* id, const QRect& rect) {
        if (rect.isEmpty())
            return false;
        MockItem a = make(QLatin1String(id), QLatin1String(id), QString());
        a.rect = rect;
        items << a;
        return true;
    };
    // Each area item is appended before its content builder runs, which keeps parents ahead of
    // their children.
    if (addArea("Header", f.header))
        headerContent(items, f.header.size());
    if (addArea("Footer", f.footer))
        footerContent(items, f.footer.size());
    if (addArea("Tree", f.tree))
        treeContent(items, f.tree.size());
    // The four side frames share one builder, with ids that double as the prefixes of their slot
    // elements.
    for (const auto& [id, rect] : {std::pair{"Top", f.top}, std::pair{"Left", f.left}, std::pair{"Right", f.right},
                                   std::pair{"Bottom", f.bottom}}) {
        if (addArea(id, rect))
            sideContent(items, QLatin1String(id), rect.size());
    }
    if (addArea("Main", f.main))
        mainContent(items, f.main.size());
    return items;
}

} // namespace ladora
