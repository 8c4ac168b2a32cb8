/*
 * Works out prices per reference quantity from an article's content. A fixed table maps each
 * accepted unit to a kind of measure and a factor to that kind's base unit (g, ml, m, m², Stück).
 * The input helpers normalise typed unit names and offer or preselect reference quantities of the
 * same kind. checkUnitContent validates a UnitContent field by field, and unitPriceCents computes
 * only once that check passes, converting content and reference to the base unit and scaling the
 * price in whole cents. Table lookups are exact and case-sensitive, which is why typed text goes
 * through unitName first.
 */
#include "data/unitprice.h"

#include "support/strman.h"

#include <cmath>

namespace ladora {

namespace {

// Kind of measure (mass, volume, length, area, piece) and the factor to its base unit.
struct UnitInfo
{
    const char16_t* name;
    // 0 mass, 1 volume, 2 length, 3 area, 4 piece; only kinds 0 and 1 get two reference choices.
    int kind;
    // Multiplier to the kind's base unit: 0,75 kg times 1000 gives 750 g, and both content and
    // reference are compared in that base.
    double factor;
};

constexpr UnitInfo kUnits[] = {
    {u"g", 0, 1}, {u"kg", 0, 1000}, {u"ml", 1, 1}, {u"l", 1, 1000}, {u"m", 2, 1}, {u"m²", 3, 1}, {u"Stück", 4, 1},
};

// Exact, case-sensitive match against the table; nullptr for anything else, so "KG" is not found
// here.
const UnitInfo* unitInfo(const QString& name)
{
    for (const UnitInfo& u : kUnits)
        if (name == QStringView(u.name))
            return &u;
    return nullptr;
}

} // namespace

QStringList contentUnits()
{
    QStringList list;
    for (const UnitInfo& u : kUnits)
        list << QString::fromUtf16(u.name);
    return list;
}

QString unitName(const QString& typed)
{
    // Typed "KG " is trimmed to "KG" and returned as "kg". "m2" is checked first because no table
    // entry matches it, even ignoring case.
    const QString t = typed.trimmed();
    // lists written without the superscript
    if (t.compare(QLatin1String("m2"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("m²");
    for (const UnitInfo& u : kUnits)
        if (t.compare(QStringView(u.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(u.name);
    return t;
}

QList<QPair<double, QString>> referenceChoices(const QString& einheit)
{
    const UnitInfo* u = unitInfo(einheit);
    if (!u)
        return {};
    switch (u->kind) {
    case 0:
        return {{100, QStringLiteral("g")}, {1, QStringLiteral("kg")}};
    case 1:
        return {{100, QStringLiteral("ml")}, {1, QStringLiteral("l")}};
    default:
        // Length, area and pieces get one choice, 1 of the unit itself. The passed name is already
        // a table spelling, since unitInfo matched it exactly.
        return {{1, einheit}};
    }
}

QPair<double, QString> defaultReference(double inhalt, const QString& einheit)
{
    const UnitInfo* u = unitInfo(einheit);
    if (!u)
        return {0, QString()};
    if (u->kind == 0 || u->kind == 1) {
        // Compared in base units: 0,2 kg is 200 g, below 250, so 100 g. 0,25 l is 250 ml, not
        // below, so 1 l. Indexes 0 and 1 follow referenceChoices's order.
        const bool small = inhalt * u->factor < 250;
        const auto choices = referenceChoices(einheit);
        return small ? choices.at(0) : choices.at(1);
    }
    return {1, einheit};
}

QString checkUnitContent(const UnitContent& c)
{
    // The order of checks decides the message. A missing unit with a nonzero content is refused
    // (NaN also differs from 0). No unit and no content is valid as "no data", without looking at
    // the reference.
    if (c.einheit.isEmpty()) {
        if (c.inhalt != 0)
            return QStringLiteral("Wählen Sie eine Einheit zum Inhalt!");
        return QString();
    }
    const UnitInfo* u = unitInfo(c.einheit);
    if (!u)
        return QStringLiteral("Einheit: '%1' ist keine bekannte Einheit.").arg(c.einheit);
    if (!std::isfinite(c.inhalt) || c.inhalt <= 0)
        return QStringLiteral("Inhalt: Geben Sie eine Menge größer als 0 an!");
    const UnitInfo* r = unitInfo(c.bezugseinheit);
    if (!r)
        return QStringLiteral("Bezugsmenge: Wählen Sie eine Einheit!");
    // The reference must be of the same kind: 100 g fits kg, but 1 l does not. The scale between
    // the two comes from their factors.
    if (r->kind != u->kind)
        return QStringLiteral("Bezugsmenge: '%1' passt nicht zur Einheit '%2'!").arg(c.bezugseinheit, c.einheit);
    if (!std::isfinite(c.bezugsmenge) || c.bezugsmenge <= 0)
        return QStringLiteral("Bezugsmenge: Geben Sie eine Menge größer als 0 an!");
    return QString();
}

qint64 unitPriceCents(double price, const UnitContent& c)
{
    // Validation first guarantees that both unitInfo lookups below find an entry.
    if (!c.isSet() || !checkUnitContent(c).isEmpty() || !std::isfinite(price))
        return -1;
    const double content = c.inhalt * unitInfo(c.einheit)->factor;
    const double reference = c.bezugsmenge * unitInfo(c.bezugseinheit)->factor;
    // From the price in whole cents, as it is shown, so that the half cent is met exactly where it
    // exists; the small allowance absorbs binary fractions of contents such as 0,75.
    const double cents = std::round(price * 100.0) * reference / content;
    return qint64(std::floor(cents + 0.5 + 1e-7));
}

QString quantityText(double value)
{
    QString s = germanNumber(value, 3, false);
    // Zeros are stripped only after a comma, so "40" and "100" keep theirs, while "0,750" becomes
    // "0,75" and "40,000" becomes "40".
    if (s.contains(QLatin1Char(','))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
    }
    return s;
}

QString referenceText(const UnitContent& c)
{
    return quantityText(c.bezugsmenge) + QLatin1Char(' ') + c.bezugseinheit;
}

} // namespace ladora
