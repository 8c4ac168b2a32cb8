/*
 * Reads and writes the CR separated presentation style text. parse() picks each field by its
 * position; number() turns a missing or unreadable field into 0. toText() joins the fields back in
 * the same order behind a key the caller gives, writing each flag as "1" or "0" through flag().
 * isEmpty() gates toText(), so a style with nothing set is stored as empty text instead of a key
 * followed by zeros.
 */
#include "design/presentationstyle.h"

#include <QStringList>

namespace ladora {

namespace {

// A field index past the end and non-integer text both give 0; for {"lcss3", "1"}, number(f, 2) is
// 0 because only two fields exist.
int number(const QStringList& f, int i)
{
    bool ok = false;
    const int v = i < f.size() ? f.at(i).trimmed().toInt(&ok) : 0;
    return ok ? v : 0;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

PresentationStyle PresentationStyle::parse(const QString& text)
{
    PresentationStyle s;
    // Splitting empty text would give one empty field and the same defaults, so this only skips
    // the work.
    if (text.isEmpty())
        return s;
    const QStringList f = text.split(QLatin1Char('\r'));
    // value() gives an empty string for a missing index, so a short text leaves the key or colour
    // empty.
    s.key = f.value(0).trimmed();
    // Any nonzero number sets a flag, so "2" counts as underline on.
    s.underline = number(f, 1) != 0;
    s.bold = number(f, 2) != 0;
    s.sizeIndex = number(f, 3);
    s.familyIndex = number(f, 4);
    s.italic = number(f, 5) != 0;
    s.colour = f.value(6).trimmed();
    return s;
}

bool PresentationStyle::isEmpty() const
{
    // Indexes below 1 count as unset, so a negative index read from the text is treated like 0.
    return !underline && !bold && !italic && colour.isEmpty() && sizeIndex < 1 && familyIndex < 1;
}

QString PresentationStyle::toText(const QString& styleKey) const
{
    if (isEmpty())
        return {};
    // The key read by parse() is not used; styleKey is written instead, and negative indexes are
    // written as 0.
    return QStringList{styleKey,
                       flag(underline),
                       flag(bold),
                       QString::number(qMax(0, sizeIndex)),
                       QString::number(qMax(0, familyIndex)),
                       flag(italic),
                       colour}
        .join(QLatin1Char('\r'));
}

} // namespace ladora
