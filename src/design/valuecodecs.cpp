/*
 * Converts the text forms of design values (colours, borders, sizes, positions, background
 * repetition, scrollbar colours and font flags) to typed values and back. Readers are lenient:
 * they drop characters they cannot use and fall back to defaults instead of failing, while writers
 * emit one fixed form. The two style-text editors work on semicolon-separated declarations and
 * keep the declarations they do not handle. displayFont builds an element's preview font from its
 * six design variables through these readers.
 */
#include "design/valuecodecs.h"

#include "design/designvars.h"

#include <array>

namespace ladora {

namespace {

// Only upper-case A–F count, so callers upper-case each character first.
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

const QString kNoRepeat = QStringLiteral("background-repeat:no-repeat;");
const QString kRepeatX = QStringLiteral("background-repeat:repeat-x;");
const QString kRepeatY = QStringLiteral("background-repeat:repeat-y;");

// Removes a declaration; like every removal of the repetition edit it leaves the whole text lower case.
void removeDeclaration(QString& style, const QString& declaration)
{
    style = style.toLower();
    style.remove(declaration);
}

} // namespace

QColor designColor(QStringView text)
{
    QString hex;
    // Hex digits are kept from anywhere in the text: "#ff8000" gives FF8000 and the colour
    // 0xFF8000, while "rgb(1,2,3)" gives B123, four digits, and so no colour.
    for (QChar c : text) {
        const QChar u = c.toUpper();
        if (isHexDigit(u))
            hex += u;
    }
    if (hex.size() != 6)
        return QColor();
    bool ok = false;
    // Six hex digits always fit in a uint, so ok only guards the conversion.
    const uint rgb = hex.toUInt(&ok, 16);
    return ok ? QColor(QRgb(rgb)) : QColor();
}

QString designColorText(const QColor& color)
{
    if (!color.isValid())
        return QString();
    // Each channel is padded to two digits and the whole is upper-cased, so red 10, green 255,
    // blue 0 gives #0AFF00.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

int digitsValue(QStringView text, int fallback)
{
    QString digits;
    // Digits are gathered from anywhere in the text, so "1.5em" reads as 15.
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    bool ok = false;
    // At most nine digits are used, which always fits in an int; with no digits toInt fails and
    // fallback is returned.
    const int value = digits.left(9).toInt(&ok);
    return ok ? value : fallback;
}

QString borderStyleName(BorderStyle style)
{
    // Solid breaks out to the shared return, which also covers any value outside the three
    // enumerators.
    switch (style) {
    case BorderStyle::Dotted:
        return QStringLiteral("dotted");
    case BorderStyle::Dashed:
        return QStringLiteral("dashed");
    case BorderStyle::Solid:
        break;
    }
    return QStringLiteral("solid");
}

BorderValue parseBorder(QStringView text)
{
    QString cleaned = text.toString();
    // Semicolons are dropped, so a declaration copied with its terminator still parses.
    cleaned.remove(u';');
    const QStringList parts = cleaned.split(u' ', Qt::SkipEmptyParts);
    BorderValue border;
    // Only the first three blank-separated words are used: style, width and colour. "dotted 2px
    // #FF0000" gives Dotted, 2 and that colour, and an unknown style word stays Solid.
    if (!parts.isEmpty()) {
        const QString style = parts[0].toLower();
        if (style == u"dotted")
            border.style = BorderStyle::Dotted;
        else if (style == u"dashed")
            border.style = BorderStyle::Dashed;
    }
    if (parts.size() > 1)
        border.width = digitsValue(parts[1], 1);
    if (parts.size() > 2)
        border.color = designColor(parts[2]);
    return border;
}

QString borderText(const BorderValue& border)
{
    QString text = borderStyleName(border.style) + u' ' + QString::number(border.width) + QStringLiteral("px");
    // The colour is added only when valid, so a border without colour reads "solid 1px".
    if (border.color.isValid())
        text += u' ' + designColorText(border.color);
    return text;
}

BackgroundRepeat readBackgroundRepeat(QStringView style)
{
    const QString lower = style.toString().toLower();
    // A match needs the exact declaration text, colon and semicolon included, with no blanks.
    const bool noRepeat = lower.contains(kNoRepeat);
    const bool hasX = lower.contains(kRepeatX);
    const bool hasY = lower.contains(kRepeatY);
    BackgroundRepeat r;
    // No declaration at all repeats both ways and no-repeat alone repeats neither way. repeat-x
    // alone gives x only, repeat-y alone gives y only, and repeat-x with repeat-y gives both.
    r.x = hasX || (!noRepeat && !hasY);
    r.y = hasY || (!noRepeat && !hasX);
    return r;
}

QString writeBackgroundRepeat(const QString& style, BackgroundRepeat repeat)
{
    QString s = style;
    // First a no-repeat is made sure of and both direction declarations are removed; the branches
    // then take no-repeat out again where some repetition is wanted. When neither direction is
    // wanted, the prepended no-repeat stays.
    if (!s.toLower().contains(kNoRepeat))
        s.prepend(kNoRepeat);
    removeDeclaration(s, kRepeatX);
    removeDeclaration(s, kRepeatY);
    if (repeat.x && repeat.y) {
        // Repeating both ways needs no declaration, since that is what readBackgroundRepeat gives
        // when none is present.
        removeDeclaration(s, kNoRepeat);
    } else if (repeat.x) {
        removeDeclaration(s, kNoRepeat);
        s.prepend(kRepeatX);
    } else if (repeat.y) {
        removeDeclaration(s, kNoRepeat);
        s.prepend(kRepeatY);
    }
    return s;
}

ScrollbarColors readScrollbarColors(QStringView style, const QColor& buttonFace)
{
    ScrollbarColors c;
    c.foreground = buttonFace;
    // Defaults for properties the text does not set; a property that is set without a six-digit
    // colour gives an invalid colour instead.
    c.background = QColor(0xE3, 0xE0, 0xDB);
    c.border = QColor(0x80, 0x80, 0x80);
    c.arrow = QColor(0, 0, 0);
    const QStringList declarations = style.toString().toLower().split(u';');
    for (const QString& d : declarations) {
        const qsizetype colon = d.indexOf(u':');
        if (colon < 0)
            continue;
        // The property is compared with its colon attached; only these four scrollbar properties
        // are read.
        const QString property = d.left(colon + 1).trimmed();
        const QColor value = designColor(QStringView(d).mid(colon + 1));
        if (property == u"scrollbar-base-color:")
            c.foreground = value;
        else if (property == u"scrollbar-track-color:")
            c.background = value;
        else if (property == u"scrollbar-shadow-color:")
            c.border = value;
        else if (property == u"scrollbar-arrow-color:")
            c.arrow = value;
    }
    return c;
}

QString writeScrollbarColors(QStringView style, const ScrollbarColors& colors)
{
    QString out;
    for (const QString& d : style.toString().split(u';')) {
        // Every existing scrollbar declaration and every empty one is dropped; the rest are kept,
        // each followed by ';'.
        if (d.trimmed().isEmpty() || d.contains(QStringLiteral("scrollbar-"), Qt::CaseInsensitive))
            continue;
        out += d + u';';
    }
    // Foreground, background and border are each written under two property names and the arrow
    // under one; the null name is skipped.
    const std::array<std::pair<const QColor*, std::array<const char*, 2>>, 4> parts{{
        {&colors.foreground, {"scrollbar-base-color:", "scrollbar-face-color:"}},
        {&colors.background, {"scrollbar-darkshadow-color:", "scrollbar-track-color:"}},
        {&colors.border, {"scrollbar-3dlight-color:", "scrollbar-shadow-color:"}},
        {&colors.arrow, {"scrollbar-arrow-color:", nullptr}},
    }};
    for (const auto& [color, names] : parts) {
        // An invalid colour writes none of its names, so readScrollbarColors later gives that part
        // its default.
        if (!color->isValid())
            continue;
        for (const char* name : names) {
            if (name)
                out += QLatin1String(name) + designColorText(*color) + u';';
        }
    }
    return out;
}

int positionValue(QStringView text)
{
    bool ok = false;
    // Only a whole trimmed integer counts, so "12px" gives 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString positionText(int pixels)
{
    return QString::number(pixels);
}

SizeValue parseSize(QStringView text)
{
    const QStringView t = text.trimmed();
    SizeValue size;
    // "*" is Remaining with value 0, "98%" is Percent 98, "120px" or "120" is Pixels 120, and any
    // other text is Pixels 0.
    if (t == u"*") {
        size.kind = SizeValue::Remaining;
    } else if (t.endsWith(u'%')) {
        size.kind = SizeValue::Percent;
        size.value = positionValue(t.chopped(1));
    } else {
        size.value = positionValue(t.endsWith(QStringLiteral("px"), Qt::CaseInsensitive) ? t.chopped(2) : t);
    }
    return size;
}

QString sizeText(const SizeValue& size)
{
    switch (size.kind) {
    case SizeValue::Remaining:
        return QStringLiteral("*");
    case SizeValue::Percent:
        return QString::number(size.value) + u'%';
    case SizeValue::Pixels:
        break;
    }
    return QString::number(size.value);
}

bool isBoldText(QStringView text)
{
    return text.trimmed().compare(u"bold", Qt::CaseInsensitive) == 0;
}

bool isItalicText(QStringView text)
{
    return text.trimmed().compare(u"italic", Qt::CaseInsensitive) == 0;
}

bool isUnderlineText(QStringView text)
{
    return text.trimmed().compare(u"underline", Qt::CaseInsensitive) == 0;
}

DisplayFont displayFont(const DesignVars& vars, QStringView element)
{
    // Each variable name is the prefix followed by the element, such as FontSize plus the element
    // name.
    const auto var = [&](const char* prefix) { return vars.get(QLatin1String(prefix) + element.toString()); };
    DisplayFont d;
    // Only the first family of a comma-separated list is used, lower-cased.
    d.font.setFamily(var("Font").section(u',', 0, 0).trimmed().toLower());
    // A size whose digits read as 0 becomes 1 pixel; a size without digits gives 11.
    d.font.setPixelSize(qMax(1, digitsValue(var("FontSize"), 11)));
    d.font.setBold(isBoldText(var("FontWeight")));
    d.font.setItalic(isItalicText(var("FontStyle")));
    d.font.setUnderline(isUnderlineText(var("FontUnderline")));
    d.color = designColor(var("FontColor"));
    return d;
}

} // namespace ladora
