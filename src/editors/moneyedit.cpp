/*
 * A right-aligned line edit for amounts that formats through formatMoney and reads through
 * parseMoney.
 */
#include "editors/moneyedit.h"

namespace ladora {

TMoneyEdit::TMoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TMoneyEdit::setValue(double value)
{
    setText(formatMoney(value));
}

bool TMoneyEdit::value(double* out, QString* error) const
{
    return parseMoney(text(), out, error);
}

void TMoneyEdit::focusOutEvent(QFocusEvent* event)
{
    double v = 0;
    // Text that does not parse is left as typed, so value can still report its error.
    if (parseMoney(text(), &v))
        setText(formatMoney(v));
    QLineEdit::focusOutEvent(event);
}

} // namespace ladora
