/*
 * Moves the values of the element property dialogs between the design variables and plain structs.
 * Each struct has a read that builds it from the variables whose names the caller gives (for
 * fonts, a prefix plus the element), and a write that stores it back; the dialog edits the struct
 * between the two. Numbers are parsed leniently with fallbacks, font choices are matched against
 * the fixed lists of fonts.h, and the frame layout maps three on/off variables to one choice.
 */
#include "design/elementvalues.h"

#include "design/designvars.h"
#include "design/fonts.h"

namespace ladora {

namespace {

QString var(const char* prefix, const QString& element)
{
    // For example, prefix "FontSize" and element "Menu" give "FontSizeMenu".
    return QLatin1String(prefix) + element;
}

// Skips index 0, the "<Vorlage>" entry, and returns the position in the list without it, so
// "arial,helvetica,sans-serif" at list index 3 gives 2. The text is trimmed and compared without
// case; no match, or "<Vorlage>" itself, gives -1.
int indexIn(const QStringList& list, const QString& text)
{
    const QString wanted = text.trimmed();
    for (int i = 1; i < list.size(); ++i) {
        if (list[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return i - 1;
    }
    return -1;
}

// A number as stored, or the fallback when the text holds none.
int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    // " 12 " gives 12, while "12px", "" or "abc" give the fallback.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

struct FrameNames
{
    QString visible, visibleFirst, visibleSecond, size, sizeFirst, sizeSecond;
};

FrameNames frameNames(bool horizontal)
{
    if (horizontal)
        return {QStringLiteral("VisibleFrameCenter"),      QStringLiteral("VisibleFrameCenterLeft"),
                QStringLiteral("VisibleFrameCenterRight"), QStringLiteral("WidthFrameCenter"),
                QStringLiteral("WidthFrameCenterLeft"),    QStringLiteral("WidthFrameCenterRight")};
    return {QStringLiteral("VisibleFrameMiddle"),       QStringLiteral("VisibleFrameMiddleTop"),
            QStringLiteral("VisibleFrameMiddleBottom"), QStringLiteral("HeightFrameMiddle"),
            QStringLiteral("HeightFrameMiddleTop"),     QStringLiteral("HeightFrameMiddleBottom")};
}

} // namespace

// --- font -------------------------------------------------------------------------------------------

FontValues FontValues::read(const DesignVars& vars, const QString& element)
{
    FontValues f;
    f.family = vars.get(var("Font", element));
    f.size = vars.get(var("FontSize", element));
    // Weight, style and underline become flags, so a stored word outside the two-entry lists is
    // replaced by a list word on the next write.
    f.bold = isBoldText(vars.get(var("FontWeight", element)));
    f.italic = isItalicText(vars.get(var("FontStyle", element)));
    f.underline = isUnderlineText(vars.get(var("FontUnderline", element)));
    f.color = designColor(vars.get(var("FontColor", element)));
    return f;
}

void FontValues::write(DesignVars& vars, const QString& element) const
{
    // Index 1 of each two-entry list is the emphasised word, so bold writes "bold" and not bold
    // writes "normal".
    vars.set(var("FontWeight", element), fontWeightList().value(bold ? 1 : 0));
    vars.set(var("FontStyle", element), fontStyleList().value(italic ? 1 : 0));
    vars.set(var("FontUnderline", element), fontDecorationList().value(underline ? 1 : 0));
    // A font colour that was never set stays a lone '#', as the pages have always had it.
    vars.set(var("FontColor", element), color.isValid() ? designColorText(color) : QStringLiteral("#"));
    // Family and size go back as stored, even when they match no list entry.
    vars.set(var("Font", element), family);
    vars.set(var("FontSize", element), size);
}

int FontValues::familyIndex(const QString& family)
{
    return indexIn(fontFamilyList(), family);
}

int FontValues::sizeIndex(const QString& size)
{
    return indexIn(fontSizeList(), size);
}

QStringList FontValues::familyChoices()
{
    return fontFamilyList().mid(1);
}

QStringList FontValues::sizeChoices()
{
    return fontSizeList().mid(1);
}

// --- size ---------------------------------------------------------------------------------------------

SizeValues SizeValues::read(const DesignVars& vars, const QString& heightName, const QString& widthName)
{
    SizeValues s;
    s.heightName = heightName;
    s.widthName = widthName;
    // An empty name leaves that side at 0 and not percent, and write skips it again.
    if (!heightName.isEmpty()) {
        const SizeValue h = parseSize(vars.get(heightName));
        s.height = h.value;
        s.heightPercent = h.kind == SizeValue::Percent;
    }
    if (!widthName.isEmpty()) {
        const SizeValue w = parseSize(vars.get(widthName));
        s.width = w.value;
        s.widthPercent = w.kind == SizeValue::Percent;
    }
    return s;
}

void SizeValues::write(DesignVars& vars) const
{
    if (!heightName.isEmpty())
        vars.set(heightName, QString::number(height) + (heightPercent ? QStringLiteral("%") : QString()));
    if (!widthName.isEmpty())
        vars.set(widthName, QString::number(width) + (widthPercent ? QStringLiteral("%") : QString()));
}

// --- position -----------------------------------------------------------------------------------------

PositionValues PositionValues::read(const DesignVars& vars, const QString& leftName, const QString& topName,
                                    bool leftEnabled, bool topEnabled)
{
    PositionValues p;
    p.leftName = leftName;
    p.topName = topName;
    p.leftEnabled = leftEnabled;
    p.topEnabled = topEnabled;
    // A disabled coordinate keeps 0 and its variable is never read.
    if (leftEnabled)
        p.left = positionValue(vars.get(leftName));
    if (topEnabled)
        p.top = positionValue(vars.get(topName));
    return p;
}

void PositionValues::write(DesignVars& vars) const
{
    if (leftEnabled)
        vars.set(leftName, positionText(left));
    if (topEnabled)
        vars.set(topName, positionText(top));
}

// --- menu ---------------------------------------------------------------------------------------------

MenuValues MenuValues::read(const DesignVars& vars)
{
    MenuValues m;
    m.fontColor = designColor(vars.get("FontColorMenu"));
    m.buttonColor = designColor(vars.get("ColorMenuButton"));
    m.fontColorOver = designColor(vars.get("FontColorOverMenu"));
    m.buttonColorOver = designColor(vars.get("ColorMenuButtonOver"));
    m.borderColor = designColor(vars.get("ColorMenuBorder"));
    // Widths are held to 0..10: "15" becomes 10, "-3" becomes 0, and text without a number gives
    // 0.
    m.borderWidth = qBound(0, numberOr(vars.get("WidthMenuBorder"), 0), 10);
    m.shadowColor = designColor(vars.get("ColorMenuShadow"));
    m.shadowWidth = qBound(0, numberOr(vars.get("WidthMenuShadow"), 0), 10);
    return m;
}

void MenuValues::write(DesignVars& vars) const
{
    vars.set("FontColorMenu", designColorText(fontColor));
    vars.set("ColorMenuButton", designColorText(buttonColor));
    vars.set("FontColorOverMenu", designColorText(fontColorOver));
    vars.set("ColorMenuButtonOver", designColorText(buttonColorOver));
    vars.set("ColorMenuBorder", designColorText(borderColor));
    vars.set("WidthMenuBorder", QString::number(borderWidth));
    vars.set("ColorMenuShadow", designColorText(shadowColor));
    vars.set("WidthMenuShadow", QString::number(shadowWidth));
}

// --- page layout --------------------------------------------------------------------------------------

FrameLayoutValues FrameLayoutValues::read(const DesignVars& vars, bool horizontal)
{
    const FrameNames n = frameNames(horizontal);
    FrameLayoutValues f;
    f.horizontal = horizontal;
    // A visible value of 0, or no number at all, means the page fills the width or height.
    // Otherwise the two side flags pick the choice, and both on or both off mean Centred.
    if (numberOr(vars.get(n.visible), 0) == 0) {
        f.choice = Full;
    } else {
        const bool first = numberOr(vars.get(n.visibleFirst), 0) != 0;
        const bool second = numberOr(vars.get(n.visibleSecond), 0) != 0;
        // For example, first "1" and second "0" give First, while "1" and "1" give Centred.
        f.choice = first && !second ? First : (second && !first ? Second : Centred);
    }
    // Missing sizes fall back to 500 for the middle and 50 for each side, the same values as the
    // struct's defaults.
    f.middle = numberOr(vars.get(n.size), 500);
    f.first = numberOr(vars.get(n.sizeFirst), 50);
    f.second = numberOr(vars.get(n.sizeSecond), 50);
    return f;
}

void FrameLayoutValues::write(DesignVars& vars) const
{
    const FrameNames n = frameNames(horizontal);
    const QString zero = QStringLiteral("0"), one = QStringLiteral("1");
    // All three flags are cleared first, so a switch from Centred to First leaves no stale second
    // flag. The sizes are written for every choice, Full included.
    vars.set(n.visible, zero);
    vars.set(n.visibleFirst, zero);
    vars.set(n.visibleSecond, zero);
    vars.set(n.size, QString::number(middle));
    vars.set(n.sizeFirst, QString::number(first));
    vars.set(n.sizeSecond, QString::number(second));
    if (choice == Full)
        return;
    vars.set(n.visible, one);
    // Centred sets both side flags, matching read, where two set flags give Centred.
    if (choice == First || choice == Centred)
        vars.set(n.visibleFirst, one);
    if (choice == Second || choice == Centred)
        vars.set(n.visibleSecond, one);
}

bool FrameLayoutValues::middleEnabled() const
{
    // Horizontally the middle size can be edited for every choice but Full; vertically only for
    // Centred.
    return horizontal ? choice != Full : choice == Centred;
}

QStringList alignmentWords(bool vertical)
{
    if (vertical)
        return {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")};
    return {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
}

} // namespace ladora
