#pragma once
#include <QString>

namespace ladora {

// Which quotes the literal stands in. Both: for template texts whose surrounding quote is not known.
enum class JsQuote { Double, Single, Both };

// The one escape of shop texts for JavaScript string literals: backslash, the quote(s), line breaks
// and other control characters, "</" (no early end of a script element) and characters
// Windows-1252 cannot hold are escaped. A text that needs nothing is returned without a copy.
QString jsString(const QString& text, JsQuote quote = JsQuote::Double);

} // namespace ladora
