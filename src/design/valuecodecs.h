#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

namespace ladora {

class DesignVars;

// Colour values: '#' and six upper-case hex digits, red first. Reading upper-cases the text and drops
// everything but hex digits; anything but six digits is no colour (an invalid QColor).
QColor designColor(QStringView text);
QString designColorText(const QColor& color); // empty for no colour

// The digits of a text as a number ("11px" -> 11); fallback when it holds none.
int digitsValue(QStringView text, int fallback);

// Border values: "<style> <width>px <colour>".
enum class BorderStyle { Solid, Dotted, Dashed }; // order of the border dialog's choice
struct BorderValue
{
    BorderStyle style = BorderStyle::Solid;
    int width = 1;
    QColor color;
};
BorderValue parseBorder(QStringView text); // ';' ignored, unknown style counts as solid, width 1 when missing
QString borderText(const BorderValue& border);
QString borderStyleName(BorderStyle style); // "solid", "dotted", "dashed"

// Background repetition in a style text (StyleBody..., StyleHG...).
struct BackgroundRepeat
{
    bool x = true; // repeat to the right
    bool y = true; // repeat downwards
};
BackgroundRepeat readBackgroundRepeat(QStringView style);
QString writeBackgroundRepeat(const QString& style, BackgroundRepeat repeat);

// Scrollbar colours in a style text. An invalid colour is not written.
struct ScrollbarColors
{
    QColor foreground;
    QColor background;
    QColor border;
    QColor arrow;
};
// buttonFace stands in for the system's button face colour, the foreground when the text sets none.
ScrollbarColors readScrollbarColors(QStringView style, const QColor& buttonFace = QColor(0xF0, 0xF0, 0xF0));
QString writeScrollbarColors(QStringView style, const ScrollbarColors& colors);

// Positions: whole pixels as decimal text; 0 when the text is no number.
int positionValue(QStringView text);
QString positionText(int pixels);

// Widths and heights: pixels, a percentage ("98%") or "*" (the remaining space).
struct SizeValue
{
    enum Kind { Pixels, Percent, Remaining };
    Kind kind = Pixels;
    int value = 0;
};
SizeValue parseSize(QStringView text);
QString sizeText(const SizeValue& size);

// Font flags, compared without regard to case and surrounding blanks.
bool isBoldText(QStringView text);
bool isItalicText(QStringView text);
bool isUnderlineText(QStringView text);

// The designer preview's font of an element from Font/FontSize/FontColor/FontWeight/FontStyle/
// FontUnderline + element: first family lower-cased, size from the digits (11 without any).
struct DisplayFont
{
    QFont font;
    QColor color;
};
DisplayFont displayFont(const DesignVars& vars, QStringView element);

} // namespace ladora
