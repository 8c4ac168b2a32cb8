#pragma once
#include <QLineEdit>
#include <QString>

namespace ladora {

// Money and quantities as the user types them: German notation ("1.234,50", "4,9"); an empty field
// counts as 0. Anything but digits, blanks, sign, "." and "," is refused with a German message.
bool parseMoney(const QString& text, double* value, QString* error = nullptr);
// Whole numbers for quantities ("ab Anzahl:"), at least 0.
bool parseQuantity(const QString& text, int* value, QString* error = nullptr);
// ",0.00": two decimals, decimal comma, dots between thousands ("1.234,50").
QString formatMoney(double value);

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
