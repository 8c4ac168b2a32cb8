/*
 * Reads German-notation amounts and whole quantities from typed text, and formats amounts back,
 * building on germanDecimal and germanNumber. Both readers set the output to 0 first, so an empty
 * or refused field leaves 0 behind. Only a refused field returns false, and only then with a
 * German message.
 */
#include "support/money.h"

#include "support/strman.h"

namespace ladora {

namespace {

bool onlyNumberCharacters(const QString& text)
{
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-') &&
            c != QLatin1Char('+') && !c.isSpace())
            return false;
    return true;
}

} // namespace

bool parseMoney(const QString& text, double* value, QString* error)
{
    const QString t = text.trimmed();
    *value = 0.0;
    if (t.isEmpty())
        return true;
    bool ok = false;
    // letters ("1e5", "inf") would otherwise pass the number conversion
    const double v = onlyNumberCharacters(t) ? germanDecimal(t, &ok) : 0.0;
    if (!ok) {
        if (error)
            *error = QStringLiteral("'%1' ist kein gültiger Betrag.\r\rGeben Sie den Betrag in der Form 1.234,50 ein.")
                         .arg(t);
        return false;
    }
    *value = v;
    return true;
}

bool parseQuantity(const QString& text, int* value, QString* error)
{
    const QString t = text.trimmed();
    *value = 0;
    if (t.isEmpty())
        return true;
    bool ok = false;
    int v = 0;
    // Only digits pass, so a sign is refused ("-3", "+3") and quantities stay at 0 or more; a run
    // of digits too large for int makes toInt() fail and is refused as well.
    bool digits = true;
    for (const QChar c : t)
        digits = digits && c.isDigit();
    if (digits)
        v = t.toInt(&ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("'%1' ist keine gültige Anzahl.\r\rGeben Sie eine ganze Zahl ein.").arg(t);
        return false;
    }
    *value = v;
    return true;
}

QString formatMoney(double value)
{
    return germanNumber(value, 2, true);
}

} // namespace ladora
