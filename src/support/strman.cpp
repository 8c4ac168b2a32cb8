/*
 * Builds, once per process, byte-indexed tables for Windows-1252 that give each byte its Unicode
 * character, its upper and lower case byte and a class mask, and uses them for case conversion and
 * classification. Characters outside the code page fall back to Qt's Unicode functions. On top of
 * this sit helpers for separator-delimited fields, 1-based search, replacement, blank trimming,
 * digit-alphabet numbers and German number text. Case-insensitive search and replace rely on
 * upperCase turning each character into exactly one character.
 */
#include "support/strman.h"
#include "support/win1252.h"

#include <QtNumeric>
#include <cmath>
#include <limits>

namespace ladora {

TStringManager& TStringManager::instance()
{
    static TStringManager manager;
    return manager;
}

// A byte's character comes from the code page decoding; a byte without one keeps its own value as
// code point. Case mappings are taken from Unicode and carried back to a byte.
TStringManager::TStringManager()
{
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString decoded = fromWin1252(&byte, 1);
        const QChar c = decoded.isEmpty() ? QChar(b) : decoded.at(0);
        m_char[b] = c.unicode();
        // A mapping only counts when its result exists in the code page too (so "µ" stays itself).
        auto mapped = [&](QChar m) {
            const char out = win1252Byte(m);
            return (out == '?' && m != QLatin1Char('?')) ? quint8(b) : quint8(out);
        };
        m_upper[b] = mapped(c.toUpper());
        m_lower[b] = mapped(c.toLower());

        quint8 cls = 0;
        if (b >= '0' && b <= '9')
            cls |= Digit | NumberPart;
        if (c.isLetter())
            cls |= Letter;
        if (c.isPunct() || c.isSymbol())
            cls |= Sign;
        if (b == '+' || b == '-' || b == '.' || b == ',')
            cls |= NumberPart;
        if (b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == 0xA0)
            cls |= Separator;
        if (c.category() == QChar::Other_Control)
            cls |= Control;
        m_class[b] = cls;
    }
}

namespace {

// Byte of a character when it belongs to the code page, -1 otherwise.
int codeByte(QChar c)
{
    const char16_t u = c.unicode();
    // Below 0x80 and from 0xA0 to 0xFF the code page agrees with Unicode, so the code point is the
    // byte. Characters in between, such as the euro sign, go through the code page table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    const char b = win1252Byte(c);
    if (b == '?' && c != QLatin1Char('?'))
        return -1;
    return static_cast<unsigned char>(b);
}

} // namespace

QChar TStringManager::upper(QChar c) const
{
    const int b = codeByte(c);
    return b < 0 ? c.toUpper() : QChar(m_char[m_upper[b]]);
}

QChar TStringManager::lower(QChar c) const
{
    const int b = codeByte(c);
    return b < 0 ? c.toLower() : QChar(m_char[m_lower[b]]);
}

QString TStringManager::upperCase(QStringView text) const
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = text.at(i).unicode() < 128 ? QChar(m_upper[text.at(i).unicode()]) : upper(text.at(i));
    return out;
}

QString TStringManager::lowerCase(QStringView text) const
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = text.at(i).unicode() < 128 ? QChar(m_lower[text.at(i).unicode()]) : lower(text.at(i));
    return out;
}

quint8 TStringManager::charClass(QChar c) const
{
    const int b = codeByte(c);
    if (b >= 0)
        return m_class[b];
    // Outside the code page only Letter, Sign and Separator are derived; Digit, NumberPart and
    // Control stay unset.
    quint8 cls = 0;
    if (c.isLetter())
        cls |= Letter;
    if (c.isPunct() || c.isSymbol())
        cls |= Sign;
    if (c.isSpace())
        cls |= Separator;
    return cls;
}

QString TStringManager::errorText(const QString& message, const char* function)
{
    return message + QStringLiteral("\r\nFunc: ") + QString::fromLatin1(function) +
           QStringLiteral("\r\nClass: TStringManager");
}

// ---------------------------------------------------------------- text fields

namespace {

// Start and end (exclusive) of field n; false when the text has fewer fields.
bool fieldBounds(int n, const QString& text, const QString& sep, qsizetype* from, qsizetype* to)
{
    // With text "a;b;c" and sep ";", n 1 skips one separator, so start becomes 2 and end 3, giving
    // "b". n 3 finds no third separator and fails. An empty separator leaves only field 0, the
    // whole text.
    if (n < 0)
        return false;
    qsizetype start = 0;
    if (sep.isEmpty()) {
        if (n > 0)
            return false;
        *from = 0;
        *to = text.size();
        return true;
    }
    for (int i = 0; i < n; ++i) {
        const qsizetype p = text.indexOf(sep, start);
        if (p < 0)
            return false;
        start = p + sep.size();
    }
    const qsizetype end = text.indexOf(sep, start);
    *from = start;
    *to = end < 0 ? text.size() : end;
    return true;
}

} // namespace

QString getField(int n, const QString& text, const QString& separator)
{
    qsizetype from = 0, to = 0;
    return fieldBounds(n, text, separator, &from, &to) ? text.mid(from, to - from) : QString();
}

int getFieldInt(int n, const QString& text, const QString& separator)
{
    bool ok = false;
    // Blanks around the number are cut first. Text that is no number, or is out of int range,
    // gives 0.
    const int v = trimBlanks(getField(n, text, separator)).toInt(&ok);
    return ok ? v : 0;
}

QString setField(int n, const QString& value, const QString& text, const QString& separator)
{
    if (n < 0)
        return text;
    qsizetype from = 0, to = 0;
    if (fieldBounds(n, text, separator, &from, &to))
        return text.left(from) + value + text.mid(to);
    QString out = text;
    // "a;b" with n 3 has one separator, so two more are appended and the result is "a;b;;v", where
    // v is field 3.
    const int missing = n - countSeparators(text, separator);
    for (int i = 0; i < missing; ++i)
        out += separator;
    return out + value;
}

int countSeparators(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return 0;
    int count = 0;
    // Matches do not overlap, so ";;" counts once in ";;;".
    for (qsizetype p = text.indexOf(separator); p >= 0; p = text.indexOf(separator, p + separator.size()))
        ++count;
    return count;
}

QString beforeSeparator(const QString& text, const QString& separator)
{
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    return p < 0 ? text : text.left(p);
}

QString afterSeparator(const QString& text, const QString& separator)
{
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    return p < 0 ? QString() : text.mid(p + separator.size());
}

// ---------------------------------------------------------------- search and replace

int position(const QString& pattern, const QString& text, bool caseSensitive, int start)
{
    // An empty pattern or a start past the text yields 0; a start below 1 counts as 1.
    if (pattern.isEmpty() || start > text.size())
        return 0;
    const qsizetype from = qMax(start, 1) - 1;
    qsizetype p;
    if (caseSensitive) {
        p = text.indexOf(pattern, from);
    } else {
        const TStringManager& sm = TStringManager::instance();
        // Both sides are upper-cased with the manager's tables, so umlauts match their other case.
        // Lengths are kept, so the index holds for the original text.
        p = sm.upperCase(text).indexOf(sm.upperCase(pattern), from);
    }
    // Pattern "b" in "abcb" from start 3 searches from index 2, finds index 3 and returns 4.
    return p < 0 ? 0 : static_cast<int>(p + 1);
}

QString replaceText(const QString& text, const QString& pattern, const QString& newText, int flags)
{
    if (pattern.isEmpty())
        return text;
    const bool all = flags & kReplaceAll;
    const bool ignoreCase = flags & kIgnoreCase;
    const TStringManager& sm = TStringManager::instance();
    // Upper-casing keeps every character in place, so positions in the copy are positions in the text.
    const QString haystack = ignoreCase ? sm.upperCase(text) : text;
    const QString needle = ignoreCase ? sm.upperCase(pattern) : pattern;
    QString out;
    qsizetype pos = 0;
    // pos moves behind the match in the original text, so inserted text is never searched again:
    // replacing "a" with "aa" everywhere in "aa" gives "aaaa".
    for (qsizetype p = haystack.indexOf(needle); p >= 0; p = haystack.indexOf(needle, pos)) {
        out += QStringView(text).mid(pos, p - pos);
        out += newText;
        pos = p + needle.size();
        if (!all)
            break;
    }
    out += QStringView(text).mid(pos);
    return out;
}

QString removeChar(const QString& text, QChar c)
{
    QString out = text;
    out.remove(c);
    return out;
}

QString textBetween(const QString& text, const QString& startMarker, const QString& endMarker)
{
    // An empty start marker matches at index 0, so the text is taken from its start.
    const qsizetype s = text.indexOf(startMarker);
    if (s < 0)
        return {};
    const qsizetype from = s + startMarker.size();
    const qsizetype e = endMarker.isEmpty() ? -1 : text.indexOf(endMarker, from);
    return e < 0 ? text.mid(from) : text.mid(from, e - from);
}

QString trimBlanks(const QString& text, bool upperCase)
{
    qsizetype b = 0, e = text.size();
    // Every code up to 32 counts, control characters included. Upper-casing, when asked for, comes
    // after the trim.
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    const QString out = text.mid(b, e - b);
    return upperCase ? TStringManager::instance().upperCase(out) : out;
}

QString trimRightBlanks(const QString& text, bool upperCase)
{
    qsizetype e = text.size();
    while (e > 0 && text.at(e - 1).unicode() <= 32)
        --e;
    const QString out = text.left(e);
    return upperCase ? TStringManager::instance().upperCase(out) : out;
}

bool sameIgnoringBlanks(const QString& a, const QString& b, bool ignoreCase)
{
    auto strip = [ignoreCase](const QString& s) {
        QString out;
        out.reserve(s.size());
        // Blanks are removed everywhere, not only at the ends, so "a b" equals "ab".
        for (QChar c : s)
            if (c.unicode() > 32)
                out += c;
        return ignoreCase ? TStringManager::instance().upperCase(out) : out;
    };
    return strip(a) == strip(b);
}

// ---------------------------------------------------------------- numbers

bool keyValue(const QString& text, const QString& alphabet, qint64* value, QString* error)
{
    *value = 0;
    if (alphabet.isEmpty()) {
        if (error)
            *error = TStringManager::errorText(QStringLiteral("No Key"), "keyValue");
        return false;
    }
    // The alphabet's length is the base, and a character's first index in it is its digit; the
    // match is case-sensitive. "FF" with "0123456789ABCDEF" gives 15 * 16 + 15 = 255. An empty
    // text gives 0 and true. value stays 0 on every failure.
    const qint64 base = alphabet.size();
    qint64 v = 0;
    for (QChar c : text) {
        const qsizetype digit = alphabet.indexOf(c);
        if (digit < 0) {
            if (error)
                *error =
                    TStringManager::errorText(QStringLiteral("Key: ") + alphabet + QStringLiteral(" missing in \"") +
                                                  c + QStringLiteral("\" - not found in Key"),
                                              "keyValue");
            return false;
        }
        // Checks before multiplying that v * base + digit stays within qint64, by comparing v with
        // (max - digit) / base.
        if (v > (std::numeric_limits<qint64>::max() - digit) / base) {
            if (error)
                *error = TStringManager::errorText(QStringLiteral("Zahl zu groß: ") + text, "keyValue");
            return false;
        }
        v = v * base + digit;
    }
    *value = v;
    return true;
}

double germanDecimal(const QString& text, bool* ok)
{
    QString t = trimBlanks(text);
    // "1.234,5" loses its dots and the comma becomes a point, giving 1234.5. "1,5" gives 1.5, and
    // "1.5" stays 1.5.
    if (t.contains(QLatin1Char('.')) && t.contains(QLatin1Char(',')))
        t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool converted = false;
    double v = t.toDouble(&converted);
    // Infinite or NaN results count as failure and give 0.
    if (converted && !qIsFinite(v))
        converted = false;
    if (ok)
        *ok = converted;
    return converted ? v : 0.0;
}

QString germanNumber(double value, int decimals, bool thousands)
{
    if (!qIsFinite(value))
        value = 0.0;
    decimals = qBound(0, decimals, 9);
    const double scale = std::pow(10.0, decimals);
    // Money is kept as binary doubles: 2.675 is 2.67499999..., so round on the scaled value.
    double scaled = std::round(std::abs(value) * scale * (1.0 + 4 * std::numeric_limits<double>::epsilon()));
    // A value that rounds to zero loses its sign: -0.001 with two decimals prints "0,00".
    const bool negative = value < 0 && scaled != 0.0;
    QString digits = QString::number(scaled / scale, 'f', decimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    const QString frac = digits.section(QLatin1Char('.'), 1);
    if (thousands)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char('.'));
    QString out = negative ? QStringLiteral("-") : QString();
    out += intPart;
    if (decimals > 0)
        out += QLatin1Char(',') + frac;
    return out;
}

} // namespace ladora
