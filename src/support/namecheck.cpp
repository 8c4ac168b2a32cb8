/*
 * Checks names one character at a time against two allowed sets, one for shop names and one for
 * other text names. Each character is compared in lower case, so capitals pass as their small
 * letters. The index of the first refused character, or of any control character below 32, is
 * returned. The error texts quote that character, and the check functions show them as information
 * boxes. checkShopDuplicate asks the shop register and warns when a live shop already has the
 * name.
 */
#include "support/namecheck.h"
#include "support/messages.h"
#include "support/shopregister.h"

namespace ladora {

namespace {

// Characters outside Latin-1 are never in either set, also when Unicode would lower-case them onto
// one (the Kelvin sign onto "k", the dotted capital I onto "i").
QChar lowered(QChar c)
{
    return c.unicode() < 256 ? c.toLower() : QChar(0);
}

// Only lower-case letters are listed because each character arrives through lowered(): "Ä" is
// checked as "ä" and passes.
bool inShopSet(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case ' ':
    case '&':
    case '(':
    case ')':
    case '+':
    case '-':
    case '.':
    case '[':
    case ']':
    case '_':
    case u'ß':
    case u'ä':
    case u'ö':
    case u'ü':
        return true;
    default:
        return false;
    }
}

bool inTextSet(QChar c, bool allowSpace)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    // A blank is decided by allowSpace before the switch, so the one set serves names both with
    // and without spaces.
    if (u == ' ')
        return allowSpace;
    switch (u) {
    case '!':
    case '#':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '_':
    case '{':
    case '}':
    case u'§':
    case u'°':
    case u'ß':
    case u'ä':
    case u'ö':
    case u'ü':
        return true;
    default:
        return false;
    }
}

template <typename Pred> qsizetype firstRefused(const QString& name, Pred allowed)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // The control check uses the character as typed, before lowering: for "a\tb" the result is
        // 1.
        if (c.unicode() < 32 || !allowed(lowered(c)))
            return i;
    }
    return -1;
}

QString refusedText(const QString& name, qsizetype at)
{
    // A surrogate pair is one character as typed.
    if (name.at(at).isHighSurrogate() && at + 1 < name.size())
        return name.mid(at, 2);
    return name.mid(at, 1);
}

} // namespace

qsizetype invalidShopNameChar(const QString& name)
{
    return firstRefused(name, [](QChar c) { return inShopSet(c); });
}

qsizetype invalidTextNameChar(const QString& name, bool allowSpace)
{
    return firstRefused(name, [allowSpace](QChar c) { return inTextSet(c, allowSpace); });
}

QString shopNameError(const QString& name, const QString& caption)
{
    const qsizetype at = invalidShopNameChar(name);
    if (at < 0)
        return {};
    // Example: for "a/b" the text is the caption, a blank paragraph, then "Zeichen / ist
    // unzulässig"; an empty text means the name passed.
    return caption + QLatin1String("\r\rZeichen ") + refusedText(name, at) + QStringLiteral(" ist unzulässig");
}

bool checkShopName(const QString& name, const QString& caption)
{
    const QString error = shopNameError(name, caption);
    if (error.isEmpty())
        return true;
    message(error, MsgType::Information);
    return false;
}

QString textNameError(const QString& name, const QString& fieldName, bool allowSpace)
{
    const qsizetype at = invalidTextNameChar(name, allowSpace);
    if (at < 0)
        return {};
    return fieldName + QStringLiteral(" unzulässig!\r\rZeichen ") + refusedText(name, at) +
           QStringLiteral(" ist unzulässig");
}

bool checkTextName(const QString& name, const QString& fieldName, bool allowSpace)
{
    const QString error = textNameError(name, fieldName, allowSpace);
    if (error.isEmpty())
        return true;
    message(error, MsgType::Information);
    return false;
}

bool checkShopDuplicate(const QString& name)
{
    if (!shopRegister().hasLive(name))
        return true;
    QString shown = name;
    // Only the name in the message has its '&' doubled; the register is asked with the name as
    // given.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    message(QStringLiteral("Shop '%1' existiert bereits!").arg(shown), MsgType::Warning);
    return false;
}

} // namespace ladora
