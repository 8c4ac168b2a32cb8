#pragma once
#include <QString>
#include <array>

namespace ladora {

// Character tables of the code page all files are written in (Windows-1252): case conversion that
// maps umlauts onto each other and a class per character. One instance for the process.
class TStringManager
{
public:
    enum CharClass : quint8 {
        Digit = 0x01,
        Letter = 0x02,
        Sign = 0x04,       // punctuation and symbols
        NumberPart = 0x08, // digits, sign and decimal characters: + - . ,
        Separator = 0x10,  // blanks, tab, line ends and the no-break space
        Control = 0x20,
    };

    static TStringManager& instance();

    // Characters outside the code page follow Unicode's simple case mapping.
    QChar upper(QChar c) const;
    QChar lower(QChar c) const;
    QString upperCase(QStringView text) const;
    QString lowerCase(QStringView text) const;
    quint8 charClass(QChar c) const;
    bool isDigit(QChar c) const { return c.unicode() >= '0' && c.unicode() <= '9'; }

    // The tables by byte value of the code page.
    const std::array<quint8, 256>& upperTable() const { return m_upper; }
    const std::array<quint8, 256>& lowerTable() const { return m_lower; }

    // The form of the manager's error texts: the message, then the function and the class.
    static QString errorText(const QString& message, const char* function);

private:
    TStringManager();
    std::array<quint8, 256> m_upper{};
    std::array<quint8, 256> m_lower{};
    std::array<quint8, 256> m_class{};
    std::array<char16_t, 256> m_char{}; // the character of each byte
};

// Text fields: fields counted from 0, the separator may be longer than one character.
QString getField(int n, const QString& text, const QString& separator);
// The field as a number; 0 when it is no number.
int getFieldInt(int n, const QString& text, const QString& separator);
// Replaces field n; appends separators until field n exists.
QString setField(int n, const QString& value, const QString& text, const QString& separator);
int countSeparators(const QString& text, const QString& separator);
// Text before the first separator (all of it when there is none) and behind it (empty when none).
QString beforeSeparator(const QString& text, const QString& separator);
QString afterSeparator(const QString& text, const QString& separator);

// 1-based position of pattern in text from position start, 0 when not found.
int position(const QString& pattern, const QString& text, bool caseSensitive = true, int start = 1);
inline bool startsWithPattern(const QString& pattern, const QString& text)
{
    return position(pattern, text) == 1;
}

inline constexpr int kReplaceAll = 1;
inline constexpr int kIgnoreCase = 2;
// Replaces the first (kReplaceAll: every) occurrence; the search goes on behind the inserted text.
QString replaceText(const QString& text, const QString& pattern, const QString& newText, int flags);
QString removeChar(const QString& text, QChar c);
// Text after the first start marker up to the next end marker, or to the end without one; empty
// when the start marker is missing.
QString textBetween(const QString& text, const QString& startMarker, const QString& endMarker);
// Blanks are every character up to code 32.
QString trimBlanks(const QString& text, bool upperCase = false);
QString trimRightBlanks(const QString& text, bool upperCase = false);
bool sameIgnoringBlanks(const QString& a, const QString& b, bool ignoreCase);

// Value of a text in a digit alphabet ("0123456789ABCDEF" for hexadecimal). False with the
// manager's error text for an empty alphabet, a character outside it, or a value too large.
bool keyValue(const QString& text, const QString& alphabet, qint64* value, QString* error = nullptr);

// A number typed in German notation: with both "." and "," the dots are thousands separators;
// "," is the decimal separator; a dot alone stays a decimal point.
double germanDecimal(const QString& text, bool* ok = nullptr);
// A number for pages and dialogs: fixed decimals, decimal comma, optionally "." between thousands
// (the ",0.00" display format). Rounds half away from zero; never shows "-0,00".
QString germanNumber(double value, int decimals = 2, bool thousands = false);

} // namespace ladora
