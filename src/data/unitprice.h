#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace ladora {

// Content of one order number for the price per unit: "40 l" sold, shown per "1 l". Stored in the
// columns Inhalt, Einheit, Bezugsmenge and Bezugseinheit of table preis.
struct UnitContent
{
    double inhalt = 0;      // content quantity, in einheit
    QString einheit;        // one of contentUnits(); empty: no content data
    double bezugsmenge = 0; // reference quantity, in bezugseinheit
    QString bezugseinheit;

    // Nothing is shown for an order number without content data.
    bool isSet() const { return !einheit.isEmpty(); }
};

// "g", "kg", "ml", "l", "m", "m²", "Stück".
QStringList contentUnits();
// The unit as it is stored for a unit written in another case ("KG", "L") or "m2"; else the text trimmed.
QString unitName(const QString& typed);
// The reference quantities offered for a unit of that kind ("100 g", "1 kg" for g and kg).
QList<QPair<double, QString>> referenceChoices(const QString& einheit);
// The usual reference: below 250 g or ml per 100 g or 100 ml, else per 1 kg or 1 l; 1 m, 1 m², 1 Stück.
QPair<double, QString> defaultReference(double inhalt, const QString& einheit);

// Empty when the data can be stored; else a German message naming the field. Content without a unit
// is refused as well as a unit without a quantity.
QString checkUnitContent(const UnitContent& c);

// The price per reference quantity in cents, rounded at the cent with half a cent rounded up, as a
// price is. -1 when the content is not set or not valid.
qint64 unitPriceCents(double price, const UnitContent& c);
// "100 g", "1 kg", "10 l", "0,5 m²": German number and unit.
QString referenceText(const UnitContent& c);
// German number with up to three decimals and no trailing zeros ("40", "0,75").
QString quantityText(double value);

} // namespace ladora
