#pragma once
#include <QString>

namespace ladora {

// Money and quantities as the user types them: German notation ("1.234,50", "4,9"); an empty field
// counts as 0. Anything but digits, blanks, sign, "." and "," is refused with a German message.
bool parseMoney(const QString& text, double* value, QString* error = nullptr);
// Whole numbers for quantities ("ab Anzahl:"), at least 0.
bool parseQuantity(const QString& text, int* value, QString* error = nullptr);
// ",0.00": two decimals, decimal comma, dots between thousands ("1.234,50").
QString formatMoney(double value);

} // namespace ladora
