/*
 * Converts popup-window and hyperlink settings to and from their stored text. Popup settings are
 * six fields joined by carriage returns: popup flag, width, height, then the navigation, resizable
 * and scrollbars flags. A hyperlink is address, hint, mode and the popup text joined by tabs. The
 * popup's carriage returns are swapped for '|' so it fits in one field. Parsing never fails:
 * missing or bad fields fall back to defaults.
 */
#include "design/popupsettings.h"

#include "design/designvars.h"

#include <QStringList>

namespace ladora {

namespace {

int numberOr(const QString& text, int fallback, bool* ok)
{
    const int v = text.trimmed().toInt(ok);
    return *ok ? v : fallback;
}

// A blank or non-numeric size falls back to the design variable, then to the fixed default. ""
// with WidthWindow "800" gives 800; with WidthWindow unreadable it gives 630.
int sizeOr(const QString& text, const char* variable, int fallback)
{
    bool ok = false;
    const int v = numberOr(text, 0, &ok);
    if (ok)
        return v;
    const int d = numberOr(designVars().get(QLatin1String(variable)), fallback, &ok);
    return ok ? d : fallback;
}

bool isOne(const QStringList& f, int i)
{
    // Only the exact text "1" counts as on; " 1", "yes" or a missing field is off.
    return i < f.size() && f[i] == QLatin1String("1");
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

PopupSettings PopupSettings::parse(const QString& text)
{
    const QStringList f = text.split(QLatin1Char('\r'));
    PopupSettings p;
    p.popup = isOne(f, 0);
    p.width = sizeOr(f.value(1), "WidthWindow", 630);
    p.height = sizeOr(f.value(2), "HeightWindow", 510);
    p.navigation = isOne(f, 3);
    p.resizable = isOne(f, 4);
    p.scrollbars = isOne(f, 5);
    return p;
}

QString PopupSettings::text() const
{
    // An off popup flag is written as empty text rather than "0"; parse() reads both as off.
    return QStringList{popup ? QStringLiteral("1") : QString(),
                       QString::number(width),
                       QString::number(height),
                       flag(navigation),
                       flag(resizable),
                       flag(scrollbars)}
        .join(QLatin1Char('\r'));
}

HyperlinkValue HyperlinkValue::parse(const QString& text)
{
    const QStringList f = text.split(QLatin1Char('\t'));
    HyperlinkValue h;
    h.address = f.value(0);
    h.hint = f.value(1);
    bool ok = false;
    const int mode = f.value(2).trimmed().toInt(&ok);
    // A mode that is not a number or lies outside 0..2 becomes 0.
    h.mode = ok && mode >= 0 && mode <= 2 ? mode : 0;
    QString popup = f.value(3);
    // Undoes the '|' encoding done by text().
    popup.replace(QLatin1Char('|'), QLatin1Char('\r'));
    h.popup = PopupSettings::parse(popup);
    return h;
}

QString HyperlinkValue::text() const
{
    QString popupText = popup.text();
    popupText.replace(QLatin1Char('\r'), QLatin1Char('|'));
    // A tab inside the texts would shift the fields.
    QString a = address, t = hint;
    a.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return QStringList{a, t, QString::number(mode), popupText}.join(QLatin1Char('\t'));
}

} // namespace ladora
