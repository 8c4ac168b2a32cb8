#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

namespace ladora {

// A colour value as the design files and dialogs keep it: 32 bits, red in the lowest byte, then
// green, then blue. Values with the top bit set name a system colour (its index in the low byte).
using TColor = qint32;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clSystemFlag = qint32(0x80000000u);

inline constexpr TColor rgbColor(int r, int g, int b)
{
    return TColor(r | (g << 8) | (b << 16));
}

// System colours resolved to their current value (the application palette when there is one).
TColor resolveColor(TColor color);
// Six hexadecimal digits, red first; empty for "none" and "default".
QString htmlColor(TColor color);
// A name of the colour table or six hexadecimal digits; anything else gives clDefault.
TColor colorFromText(const QString& text);

QColor toQColor(TColor color); // invalid for "none" and "default"
TColor fromQColor(const QColor& color);

// The names of the colour table (the HTML colour names, lower case, sorted).
QStringList colorNames();

} // namespace ladora
