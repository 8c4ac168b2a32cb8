#include "support/jsstring.h"

#include "support/win1252.h"

namespace ladora {

QString jsString(const QString& text, JsQuote quote)
{
    QString out;
    const QChar* src = text.constData();
    const qsizetype size = text.size();
    qsizetype run = 0; // start of the characters taken over unchanged, copied in one go
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = src[i];
        const char16_t u = c.unicode();
        const bool isQuote = (u == '"' && quote != JsQuote::Single) || (u == '\'' && quote != JsQuote::Double);
        const bool plain =
            !isQuote &&
            ((u >= 0x20 && u < 0x7f && u != '\\' && (u != '/' || i == 0 || src[i - 1] != QLatin1Char('<'))) ||
             (u >= 0xA0 && u <= 0xFF));
        if (plain)
            continue;
        if (out.isNull())
            out.reserve(text.size() + 8);
        out.append(src + run, i - run);
        run = i + 1;
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (isQuote)
            out += QLatin1Char('\\') + c;
        else if (u == '\r')
            out += QLatin1String("\\r");
        else if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\t')
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('/') && i > 0 && text.at(i - 1) == QLatin1Char('<'))
            out += QLatin1String("\\/"); // no "</script>" inside a script
        else if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029 || !isWin1252(QStringView(&c, 1)))
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    // Most texts need no escape at all: they are returned as they are, without a copy.
    if (run == 0)
        return text;
    out.append(src + run, size - run);
    return out;
}

} // namespace ladora
