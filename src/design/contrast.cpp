/*
 * Finds page texts whose contrast with their background falls below the minimum when a design
 * variable is involved. For each element of pageElements that names a font, the text colour is the
 * variable "FontColor" plus that font. The background is the element's own HGColorName, else that
 * of the nearest earlier area or panel of its section. Cart and search boxes first have their
 * section resolved from their position variables. Colours are read from the current design
 * variables and compared by relative luminance, and failing pairs are joined into one German
 * warning.
 */
#include "design/contrast.h"

#include "design/designelements.h"
#include "design/designvars.h"
#include "design/valuecodecs.h"

#include <QLocale>

#include <cmath>

namespace ladora {

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    // Converts an sRGB channel to linear light: 255 gives 1 and 0 gives 0. Values up to 0.03928
    // use the straight segment instead of the power curve.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    // The weights sum to 1, so white has luminance 1 and black 0.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

QColor colourOf(const QString& variable)
{
    // An empty name yields an invalid colour, which makes lowContrast skip the pair.
    return variable.isEmpty() ? QColor() : designColor(designVars().get(variable));
}

// The area an element is shown in: the search and cart boxes go where the design puts them.
QString sectionOf(const DesignElement& e)
{
    QString place;
    if (e.section == QLatin1String("Cart"))
        place = designVars().get(u"PosCart");
    else if (e.section == QLatin1String("Footer") && e.id.startsWith(QLatin1String("Search")))
        place = designVars().get(u"PosSearch");
    else
        return e.section;
    place = place.trimmed().toLower();
    // Any other value, including an empty one, puts the box in the footer.
    if (place == QLatin1String("header"))
        return QStringLiteral("Header");
    if (place == QLatin1String("tree"))
        return QStringLiteral("Tree");
    return QStringLiteral("Footer");
}

// The background a text element stands on: its own colour, else that of the nearest box or area
// before it in its section (boxes are listed before the texts they hold; areas come first).
QString backgroundVariable(const QList<DesignElement>& elements, int index)
{
    const DesignElement& e = elements.at(index);
    const QString own = e.description.value(QStringLiteral("HGColorName"));
    if (colourOf(own).isValid())
        return own;
    const QString section = sectionOf(e);
    for (int i = index - 1; i >= 0; --i) {
        const DesignElement& box = elements.at(i);
        // The resolved section is compared with each box's unresolved section, so a cart text
        // placed in the header by PosCart falls back to the Header area. Only areas and panels
        // count, so a text's own HGColorName never backs a later text. Example: Kategorie has no
        // colour of its own and MainPanel names none, so ColorMain of the Main area is used.
        if (box.section != section || (box.shape != ElementShape::Area && box.shape != ElementShape::Panel))
            continue;
        const QString colour = box.description.value(QStringLiteral("HGColorName"));
        if (colourOf(colour).isValid())
            return colour;
    }
    return QString();
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1. The order of a
    // and b does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QList<ContrastPair> lowContrast(const QString& variable)
{
    QList<ContrastPair> out;
    const QList<DesignElement>& elements = pageElements();
    for (int i = 0; i < elements.size(); ++i) {
        const DesignElement& e = elements.at(i);
        const QString font = e.description.value(QStringLiteral("FontName"));
        // Only elements naming a font count as texts here, so areas and most pictures are skipped.
        if (font.isEmpty())
            continue;
        const QString textVar = QStringLiteral("FontColor") + font;
        const QString backVar = backgroundVariable(elements, i);
        // The match ignores case and may be on either side, so changing a background reports every
        // text that stands on it.
        if (textVar.compare(variable, Qt::CaseInsensitive) != 0 && backVar.compare(variable, Qt::CaseInsensitive) != 0)
            continue;
        const QColor text = colourOf(textVar);
        const QColor back = colourOf(backVar);
        if (!text.isValid() || !back.isValid())
            continue;
        const double ratio = contrastRatio(text, back);
        if (ratio < kMinContrast)
            out.append({e.caption, text, back, ratio});
    }
    return out;
}

QString contrastWarning(const QList<ContrastPair>& pairs)
{
    if (pairs.isEmpty())
        return QString();
    const QLocale german(QLocale::German);
    QStringList lines;
    for (const ContrastPair& p : pairs)
        lines << QStringLiteral("%1: %2 auf %3, Kontrast %4:1")
                     .arg(p.element, p.text.name().toUpper(), p.background.name().toUpper(),
                          german.toString(std::floor(p.ratio * 100) / 100, 'f', 2));
    // Lines are separated by one carriage return and paragraphs by two.
    return QStringLiteral("Diese Texte sind schwer zu lesen, ihr Kontrast zum Hintergrund liegt unter 4,5:1:\r\r%1"
                          "\r\rFür barrierefreie Seiten wählen Sie eine dunklere Schrift oder einen helleren "
                          "Hintergrund (oder umgekehrt).")
        .arg(lines.join(QLatin1Char('\r')));
}

} // namespace ladora
