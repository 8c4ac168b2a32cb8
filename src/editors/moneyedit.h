#pragma once
#include "support/money.h"

#include <QLineEdit>
#include <QString>

namespace ladora {

// A line edit for an amount: shows the value in the ",0.00" form and reformats what was typed when
// the field is left, provided it reads as a number.
class TMoneyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget* parent = nullptr);
    void setValue(double value);
    // False with the message when the text is no amount.
    bool value(double* out, QString* error = nullptr) const;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace ladora
