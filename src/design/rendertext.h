#pragma once
#include <QString>

namespace ladora {

// Plain text of an HTML text: head, scripts, styles and forms dropped, cells, paragraphs, divisions
// and line breaks turned into the separator, tags stripped, the common entities decoded, the escape
// tokens {cl} {sp} {lt} {gt} turned into CR LF, blank, '<' and '>'.
QString htmlToText(const QString& html, const QString& separator = QStringLiteral(" "));
// The same for captions: when no text remains, the first title='…' attribute, else the first
// alt='…'; when that is empty too the input itself, unless keepEmpty is set.
QString htmlToTextCaption(const QString& html, const QString& separator = QStringLiteral(" "), bool keepEmpty = false);
// "'" turned into "´": the form of shop texts that stand between single quotes in pages and scripts.
QString acuteQuotes(QString text);
// For shop texts inside JavaScript strings: every line end becomes <br>, "'" becomes '´'.
QString textToHtml(const QString& text);
// HTML (strict test) stays as it is; plain text gets <br> for every CR LF.
QString keepHtmlOrBreakLines(const QString& text);
// Begins with '<' or ends with '>'; strict also asks for one of the common structural tags.
bool looksLikeHtml(const QString& text, bool strict);
// Holds <html, </html, <body and </body.
bool isCompleteHtml(const QString& text);

// "javascript:" and more than 15 characters, or "http…" with at least 12 characters, ':' and "//"
// and no backslash.
bool isValidWebAddress(const QString& text);
// Non-empty and holds '@' and '.'.
bool isValidEmail(const QString& text);
inline QString yesNo(bool flag)
{
    return flag ? QStringLiteral("yes") : QStringLiteral("no");
}
// "#" and the trimmed text; empty for an empty text or a lone "#".
QString colourReference(const QString& text);

} // namespace ladora
