/*
 * Walks the script one character at a time through a small state machine. Plain text collects
 * characters and cuts a statement at each semicolon, the quote states copy text verbatim until the
 * matching quote, and the two comment states drop everything until their end. For example, "insert
 * into t values ('a;b'); -- x" yields one statement with the quoted semicolon kept.
 */
#include "sqlscript.h"

namespace ladora::tmpl {

bool splitSqlScript(const QString& source, QStringList* statements, QString* error)
{
    QString script = source;
    // CR is removed up front so only LF counts as a line end, whatever the file used.
    script.remove(QLatin1Char('\r'));
    QString current;
    enum { Plain, Single, Double, LineComment, BlockComment } state = Plain;
    // line counts LF characters; startLine remembers where the last quote or block comment opened,
    // which is the line the error reports.
    int line = 1, startLine = 1;
    // Trimmed empty pieces, such as the one between ";;", are dropped.
    const auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements->append(s);
        current.clear();
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('\n'))
            ++line;
        switch (state) {
        case Plain:
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = LineComment;
                ++i;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = BlockComment;
                startLine = line;
                ++i;
            } else if (c == QLatin1Char(';')) {
                flush();
            } else {
                if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                    state = c == QLatin1Char('\'') ? Single : Double;
                    startLine = line;
                }
                current.append(c);
            }
            break;
        case Single:
        case Double: {
            const QChar quote = state == Single ? QLatin1Char('\'') : QLatin1Char('"');
            if (c == QLatin1Char('\n')) {
                current.append(QLatin1String("\r\n"));
            } else if (c == quote && next == quote) {
                current.append(c);
                current.append(next);
                ++i;
            } else {
                current.append(c);
                if (c == quote)
                    state = Plain;
            }
            break;
        }
        case LineComment:
            if (c == QLatin1Char('\n')) {
                state = Plain;
                current.append(c);
            }
            break;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Plain;
                ++i;
                // A space stands in for the block comment so the words on either side do not run
                // together.
                current.append(QLatin1Char(' '));
            }
            break;
        }
    }
    if (state == Single || state == Double || state == BlockComment) {
        *error = QStringLiteral("Nicht geschlossener Text oder Kommentar ab Zeile %1").arg(startLine);
        return false;
    }
    // Text after the last semicolon still becomes a statement.
    flush();
    return true;
}

} // namespace ladora::tmpl
