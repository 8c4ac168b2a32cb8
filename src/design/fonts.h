#pragma once
#include <QStringList>

namespace ladora {

// The fixed font choice lists of the font and presentation dialogs and the CSS rules. Index 0 of the
// family and size lists is "<Vorlage>" (as the template).
const QStringList& fontFamilyList();
const QStringList& fontSizeList();
const QStringList& fontWeightList();     // "normal", "bold"
const QStringList& fontDecorationList(); // "none", "underline"
const QStringList& fontStyleList();      // "normal", "italic"

} // namespace ladora
