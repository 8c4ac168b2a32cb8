#pragma once
#include <QColor>
#include <QList>
#include <QString>

namespace ladora {

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// A text of the page and the colour it stands on.
struct ContrastPair
{
    QString element; // caption of the designer's element
    QColor text;
    QColor background;
    double ratio = 0;
};

// Normal text needs at least this ratio to its background.
constexpr double kMinContrast = 4.5;

// The texts of the page designer's elements whose colour or background is the design variable given,
// with the background they stand on (their own, else that of the box or area they lie in), whose
// contrast is below the minimum. Texts or backgrounds without a colour of their own are left out.
QList<ContrastPair> lowContrast(const QString& variable);

// The designer's warning about those pairs; empty when there are none.
QString contrastWarning(const QList<ContrastPair>& pairs);

} // namespace ladora
