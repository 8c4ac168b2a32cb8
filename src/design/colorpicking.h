#pragma once
#include "support/colors.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace ladora {

// The state behind the colour picker dialog: the value passed in, the selection, the hex field and
// the value label, and whether "&Ok" may be pressed. "none" and "default" both stand for no colour.
class ColorPickerModel
{
public:
    ColorPickerModel() { reset(); }

    // A new use: the value passed in becomes "Aktuell" and the selection.
    void start(TColor value, bool allowNone);
    // Back to the state after construction: selection default, hex field empty.
    void reset();

    // A new selection from the colour box, the system dialog or the picker library.
    void select(TColor value);
    // The hex field's text changed or the field was left: the digits it holds select their colour,
    // no digits select "default".
    void hexEdited(const QString& text);
    // The hex field takes only hex digits (letters turned upper case), backspace and Enter.
    static bool hexKeyAccepted(QChar c);

    TColor current() const { return m_current; }
    TColor selection() const { return m_selection; }
    bool allowNone() const { return m_allowNone; }
    bool okEnabled() const;
    QString hexText() const { return m_hex; }
    // "$" and the eight hex digits of the selection.
    QString valueLabel() const;

    static bool isColor(TColor value) { return value != clNone && value != clDefault; }
    // '#' and six hex digits, red first; empty for no colour.
    static QString hashText(TColor value);

private:
    static QString hexDigits(const QString& text);

    TColor m_current = clDefault;
    TColor m_selection = clDefault;
    bool m_allowNone = false;
    QString m_hex;
};

// Where the colour picker opens as a popup under a control (the colour button): its top left at the
// control's bottom left; above the control when its bottom would come within 25 pixels of the screen's
// bottom; right-aligned with the control when it would pass the screen's right edge; a top or left
// off the screen replaced by the control's.
QRect colorPickerPopupRect(const QRect& control, const QRect& screen, const QSize& size);

} // namespace ladora
