#pragma once
#include <QString>

namespace ladora {

// The presentation style text of a menu entry (column Linkformat of links, cell 10 of tree nodes):
// up to seven CR separated tokens: the style key ("lcss<id>", "tcss<id>"), underline, bold, font size
// index, font family index, italic and the font colour as six hexadecimal digits red-green-blue
// (empty: the design's colour). Index 0 of the two font lists means: as the design.
struct PresentationStyle
{
    QString key;
    bool underline = false;
    bool bold = false;
    int sizeIndex = 0;
    int familyIndex = 0;
    bool italic = false;
    QString colour; // "RRGGBB" or empty

    // Missing or unreadable tokens count as 0 or empty.
    static PresentationStyle parse(const QString& text);
    // Nothing set: no bold, italic or underline, the design's colour and both indexes below 1.
    bool isEmpty() const;
    // The text with the given key; empty when nothing is set.
    QString toText(const QString& styleKey) const;
};

} // namespace ladora
