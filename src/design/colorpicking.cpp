/*
 * Holds the state behind a colour picker dialog and keeps the selection and the hex field in step.
 * select() rewrites the field from a chosen colour, and hexEdited() derives the selection from the
 * field's digits. Each leaves the other side as it is when the two already agree, so typed text is
 * not reformatted. start() prepares a new use and reset() returns to the default selection with an
 * empty field. The popup rectangle helper is independent of the model.
 */
#include "design/colorpicking.h"

namespace ladora {

void ColorPickerModel::start(TColor value, bool allowNone)
{
    m_allowNone = allowNone;
    m_current = value;
    select(value);
}

void ColorPickerModel::reset()
{
    m_current = clDefault;
    m_selection = clDefault;
    m_allowNone = false;
    m_hex.clear();
}

QString ColorPickerModel::hashText(TColor value)
{
    return isColor(value) ? QStringLiteral("#") + htmlColor(value) : QString();
}

QString ColorPickerModel::hexDigits(const QString& text)
{
    QString digits;
    // Upper-cases the text, then keeps only hex digits, so "#ff 00a" yields "FF00A".
    for (const QChar c : text.toUpper()) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))
            digits += c;
    }
    // The field holds '#' and six digits; a longer run keeps the colour its first six name.
    return digits.left(6);
}

void ColorPickerModel::select(TColor value)
{
    m_selection = value;
    if (value == clNone) {
        m_hex.clear();
    } else if (value == clDefault) {
        // a colour still named in the field comes back
        hexEdited(m_hex);
    } else {
        const QString six = htmlColor(value);
        const QString named = hexDigits(m_hex);
        // Zero-padding on the left lets a short entry such as "FF" be compared as "0000FF". When
        // the padded digits equal htmlColor's six, the typed text stays.
        if (named.isEmpty() || named.rightJustified(6, u'0') != six)
            m_hex = QStringLiteral("#") + six;
    }
}

void ColorPickerModel::hexEdited(const QString& text)
{
    m_hex = text;
    const QString digits = hexDigits(text);
    if (digits.isEmpty()) {
        // With no digits, a real colour falls back to default; none or default stays as it was.
        if (isColor(m_selection))
            m_selection = clDefault;
        return;
    }
    const QString six = digits.rightJustified(6, u'0');
    if (!isColor(m_selection) || htmlColor(m_selection) != six) {
        // Example: "F00" pads to "000F00", giving red 0, green 15 and blue 0.
        const uint rgb = six.toUInt(nullptr, 16);
        m_selection = rgbColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    }
}

bool ColorPickerModel::hexKeyAccepted(QChar c)
{
    const QChar u = c.toUpper();
    // Letters are compared after toUpper and control keys as typed; 8 is backspace.
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || c == QChar(8) || c == u'\r' || c == u'\n';
}

bool ColorPickerModel::okEnabled() const
{
    return m_allowNone || isColor(m_selection);
}

QString ColorPickerModel::valueLabel() const
{
    // Shows the selection's raw value as an unsigned 32-bit number, so special values show their
    // bit pattern as well.
    return QStringLiteral("$%1").arg(quint32(m_selection), 8, 16, QLatin1Char('0')).toUpper();
}

QRect colorPickerPopupRect(const QRect& control, const QRect& screen, const QSize& size)
{
    // Example: with a screen bottom of 767, a control from 700 to 720 and a height of 100, the
    // popup would end at 820, past 742. It is therefore moved to end at 699 and start at 600. Top
    // and left are clamped last, after both flips.
    QRect r(control.bottomLeft() + QPoint(0, 1), size);
    if (r.bottom() > screen.bottom() - 25)
        r.moveBottom(control.top() - 1);
    if (r.right() > screen.right())
        r.moveRight(control.right());
    if (r.top() < screen.top())
        r.moveTop(control.top());
    if (r.left() < screen.left())
        r.moveLeft(control.left());
    return r;
}

} // namespace ladora
