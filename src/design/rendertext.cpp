/*
 * Converts shop texts between HTML and plain text for pages and scripts, and holds small tests for
 * HTML, web addresses, email addresses and colours. htmlToText runs a fixed order of steps: drop
 * head, script, style and form blocks, decode the euro entities, protect CR LF and &nbsp; as the
 * tokens {cl} and {sp}, turn line breaks and closing cell, paragraph and division tags into the
 * separator, strip tags, decode entities, trim, and turn the tokens back. Its case-insensitive
 * searches go through indexOfAnyCase, which jumps from one occurrence of the first character to
 * the next.
 */
#include "design/rendertext.h"

#include "design/renderfill.h"
#include "design/textappend.h"

#include <QStringView>

namespace ladora {

namespace {

const QString kCl = QStringLiteral("{cl}");
const QString kSp = QStringLiteral("{sp}");

// Where what (ASCII, beginning with a character that has no other case) next stands in text from
// from on, any case; the same answer as QString::indexOf(what, from, Qt::CaseInsensitive), found by
// jumping from one first character to the next instead of folding every character.
qsizetype indexOfAnyCase(QStringView text, QStringView what, qsizetype from)
{
    // what must not be empty, as front() is read without a check.
    const QChar first = what.front();
    // last is the largest start at which what still fits; for a text shorter than what it is
    // negative and the loop never runs.
    const qsizetype last = text.size() - what.size();
    for (qsizetype at = findChar(text, from, first.unicode()); at >= 0 && at <= last;
         at = findChar(text, at + 1, first.unicode())) {
        if (text.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

// Removes every block from an opening marker to the end of the closing marker (any case); with
// onlyFirst just the first. A block without its end stays.
void removeBlocks(QString& text, QStringView open, QStringView close, bool onlyFirst)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype s = indexOfAnyCase(text, open, from);
        if (s < 0)
            return;
        // The closing marker is searched only after the opening one, so "</script><script" does
        // not count as a block.
        const qsizetype e = indexOfAnyCase(text, close, s + open.size());
        if (e < 0)
            return;
        text.remove(s, e + close.size() - s);
        if (onlyFirst)
            return;
        // The text after a removed block slides to s, so the search goes on from there. Example:
        // "<SCRIPT>a</script>x" becomes "x".
        from = s;
    }
}

// One pass, any case: every occurrence of what becomes with.
void replaceAnyCase(QString& text, QStringView what, const QString& with)
{
    qsizetype at = indexOfAnyCase(text, what, 0);
    // Without a match the text is left untouched and nothing is copied.
    if (at < 0)
        return;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    // Searching the original text while building a new one keeps a replacement that holds what,
    // such as "</td>" for "</td>", from being found again and replaced forever.
    while (at >= 0) {
        out.append(QStringView(text).mid(from, at - from));
        out.append(with);
        from = at + what.size();
        at = indexOfAnyCase(text, what, from);
    }
    out.append(QStringView(text).mid(from));
    text = std::move(out);
}

QString stripTags(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // depth counts nested '<': "a<b<c>>d" gives "ad". A '>' outside any tag is kept, and an
    // unclosed '<' drops the rest of the text.
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('<')) {
            ++depth;
        } else if (c == QLatin1Char('>') && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out.append(c);
        }
    }
    return out;
}

QString attributeValue(const QString& html, QStringView name)
{
    // The name is matched with its case and at its first place; the value runs to the next single
    // quote, and without one the result is empty.
    const qsizetype s = html.indexOf(name);
    if (s < 0)
        return {};
    const qsizetype from = s + name.size();
    const qsizetype e = html.indexOf(QLatin1Char('\''), from);
    if (e < 0)
        return {};
    return html.mid(from, e - from);
}

} // namespace

QString htmlToText(const QString& html, const QString& separator)
{
    // Most texts are plain: every step below that needs a character the text does not hold is
    // skipped, which changes nothing as no earlier step brings that character in.
    QString t = html;
    const bool tags = hasChar(t, u'<');
    if (tags) {
        removeBlocks(t, u"<head", u"</head>", true);
        removeBlocks(t, u"<script", u"</script>", false);
        removeBlocks(t, u"<style", u"</style>", false);
        removeBlocks(t, u"<form", u"</form>", false);
    }

    if (hasChar(t, u'&')) {
        const QString euro(QChar(0x20AC));
        fillAll(t, u"&euro;", euro);
        fillAll(t, u"&#8364;", euro);
        fillAll(t, u"&#x20AC;", euro);
    }
    // Protecting CR LF as {cl} keeps line ends at either end of the text through the trimming
    // below; they come back as CR LF at the end.
    if (hasChar(t, u'\r'))
        fillAll(t, u"\r\n", kCl);
    if (hasChar(t, u'&'))
        fillAll(t, u"&nbsp;", kSp);

    if (tags) {
        replaceAnyCase(t, u"<br>", separator);
        // A header cell becomes "</td>" and the separator, and the next pass adds the separator
        // once more to that "</td>"; the collapsing pass at the end turns such a doubled separator
        // into one.
        replaceAnyCase(t, u"</th>", QStringLiteral("</td>") + separator);
        replaceAnyCase(t, u"</td>", QStringLiteral("</td>") + separator);
        replaceAnyCase(t, u"</p>", QStringLiteral("</p>") + separator);
        replaceAnyCase(t, u"</div>", QStringLiteral("</div>") + separator);
        t = stripTags(t);
    }
    if (hasChar(t, u'&')) {
        fillAll(t, u"&nbsp;", QStringLiteral(" "));
        fillAll(t, u"&amp;", QStringLiteral("&"));
        fillAll(t, u"&lt;", QStringLiteral("<"));
        fillAll(t, u"&gt;", QStringLiteral(">"));
        fillAll(t, u"&quot;", QStringLiteral("\""));
    }

    // Trimming comes before the tokens are restored, so a leading or trailing {cl} or {sp}
    // survives it.
    t = t.trimmed();
    if (hasChar(t, 0))
        t.remove(QChar(0));
    if (hasChar(t, u'{')) {
        fillAll(t, kCl, QStringLiteral("\r\n"));
        fillAll(t, kSp, QStringLiteral(" "));
        // {lt} and {gt} are restored only after tags were stripped, so they end up as literal
        // brackets in the text.
        fillAll(t, u"{lt}", QStringLiteral("<"));
        fillAll(t, u"{gt}", QStringLiteral(">"));
    }
    // Paragraph and division ends following each other, as in "</p></div>", leave the separator
    // twice, and this step turns the doubled separator into one.
    if (!separator.isEmpty())
        fillAll(t, QString(separator + separator), separator);
    return t;
}

QString htmlToTextCaption(const QString& html, const QString& separator, bool keepEmpty)
{
    const QString text = htmlToText(html, separator);
    // The HTML's text is used whenever it holds more than blanks; an image-only caption such as
    // "<img alt='Logo'>" falls back to its attribute and gives "Logo".
    if (!text.trimmed().isEmpty())
        return text;
    QString attr = attributeValue(html, u"title='");
    if (attr.isEmpty())
        attr = attributeValue(html, u"alt='");
    // With keepEmpty unset, a caption that yields neither text nor attribute comes back as the raw
    // input.
    if (attr.isEmpty() && !keepEmpty)
        return html;
    return attr;
}

QString acuteQuotes(QString text)
{
    // Text without a single quote is returned without the replace pass.
    if (hasChar(text, u'\''))
        text.replace(QLatin1Char('\''), QChar(0x00B4));
    return text;
}

QString textToHtml(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // CR LF gives one <br>, and a lone CR or a lone LF gives one each: "a\r\nb\nc" becomes
        // "a<br>b<br>c".
        if (c == QLatin1Char('\r')) {
            out.append(QLatin1String("<br>"));
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out.append(QLatin1String("<br>"));
        } else if (c == QLatin1Char('\'')) {
            out.append(QChar(0x00B4));
        } else {
            out.append(c);
        }
    }
    return out;
}

QString keepHtmlOrBreakLines(const QString& text)
{
    if (looksLikeHtml(text, true))
        return text;
    QString t = text;
    // Only CR LF pairs become <br>; a lone LF is left as it is.
    fillAll(t, u"\r\n", QStringLiteral("<br>"));
    return t;
}

bool looksLikeHtml(const QString& text, bool strict)
{
    // Long product texts pass through here: look at the ends before searching the whole text.
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first).isSpace())
        ++first;
    while (last >= first && text.at(last).isSpace())
        --last;
    // An empty or all-blank text is never HTML; either end is enough in the lenient test, so
    // "Price >" passes it.
    if (first > last || (text.at(first) != QLatin1Char('<') && text.at(last) != QLatin1Char('>')))
        return false;
    if (!strict)
        return true;
    const QStringView t = QStringView(text).mid(first, last - first + 1);
    static const char* const tags[] = {"<table",    "<html",       "<body",   "<input", "<img",   "<option",
                                       "<textarea", "<javascript", "<script", "<style", "<frame", "<class",
                                       "<iframe",   "<object",     "<applet", "<param", "<embed"};
    for (const char* tag : tags) {
        // Tags are found as substrings of the trimmed text ignoring case, so "<tablet" counts as
        // "<table".
        if (t.contains(QLatin1String(tag), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isCompleteHtml(const QString& text)
{
    const QString t = text.toLower();
    // The four markers may stand in any order.
    return t.contains(u"<html") && t.contains(u"</html") && t.contains(u"<body") && t.contains(u"</body");
}

bool isValidWebAddress(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(u"javascript:", Qt::CaseInsensitive))
        return t.size() > 15;
    return t.startsWith(u"http", Qt::CaseInsensitive) && t.size() >= 12 && t.contains(QLatin1Char(':')) &&
           t.contains(u"//") && !t.contains(QLatin1Char('\\'));
}

bool isValidEmail(const QString& text)
{
    const QString t = text.trimmed();
    // Only the presence of '@' and '.' is tested, not their order.
    return !t.isEmpty() && t.contains(QLatin1Char('@')) && t.contains(QLatin1Char('.'));
}

QString colourReference(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("#"))
        return {};
    // The text is not checked as a colour; one that already begins with '#' gets a second one.
    return QLatin1Char('#') + t;
}

} // namespace ladora
