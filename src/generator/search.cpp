/*
 * Builds the search index script js_searchdata.js and the search page. addSearchEntry turns each
 * entry into plain-text fields and drops words already found in its title, subtitle or text. It
 * writes the entry as one tidied `_En[n]=new _El(...)` line, buffers the lines and passes them in
 * large pieces into the template at {SEARCH_DATA}. SearchData is created and opened on first use
 * by searchData. It holds the output chain, the buffer and keyed digests of earlier fields, which
 * let a repeated title be skipped. writeSearchData must come last: it flushes the buffer, writes
 * the rest of the template and closes the file. addWords separately builds separator-joined
 * keyword lists, leaving out stop words.
 */
#include "design/designvars.h"
#include "design/textappend.h"
#include "generator/links.h"
#include "generator/nav.h"
#include "generator/navtext.h"
#include "generator/runstate.h"
#include "generator/runtext.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sodium.h>

#include <cstring>
#include <unordered_set>

#include <utility>

namespace ladora {

using namespace gen;
using namespace nav;

namespace {

// Titles and subtitles keep every word of their HTML as caption text; textField below also strips
// brace tokens before searchField shapes the result.
QString captionField(const QString& text)
{
    return searchField(htmlToTextCaption(text, QStringLiteral(" "), true));
}

QString textField(const QString& text)
{
    return searchField(removeBraceTokens(htmlToTextCaption(text, QStringLiteral(" "), true)));
}

// The field as it stands between single quotes in the script.
QString field(const QString& text)
{
    return jsString(text, JsQuote::Single);
}

// Blank runs and comma runs reduced to one, trimmed, "<br>" removed; one pass for the runs, as
// every index line goes through here.
QString tidyLine(const QString& line)
{
    // The output is allocated at the input's full length, because collapsing runs can only shorten
    // it; n counts the characters actually written and truncate cuts the rest. Example: "a,,,b  c"
    // keeps 'a', one ',', 'b', one ' ', 'c', giving "a,b c".
    QString out(line.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    char16_t previous = 0;
    for (const QChar ch : line) {
        const char16_t c = ch.unicode();
        // A character is skipped only when it equals the last character written, so a run of
        // blanks or commas leaves exactly its first character.
        if ((c == u' ' || c == u',') && c == previous)
            continue;
        dst[n++] = c;
        previous = c;
    }
    out.truncate(n);
    out = std::move(out).trimmed();
    if (containsText(out, u"<br>"))
        out.remove(QLatin1String("<br>"));
    return out;
}

bool hasSurrogates(QStringView text)
{
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

// Every character case-folded on its own, as Qt's case-insensitive search compares them; only for
// texts without surrogate pairs, where that search is exactly a plain search of the folded texts.
QString folded(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // ASCII takes a fast path where only 'A' to 'Z' change, e.g. 'Q' (0x51) becomes 'q'
        // (0x71). Every other unit is folded on its own, so the output always has the input's
        // length.
        if (c < 0x80)
            dst[i] = c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
        else
            dst[i] = char16_t(QChar::toCaseFolded(char32_t(c)));
    }
    return out;
}

// A field of the index stands for its text by a keyed 128-bit digest: equal digests of different
// texts are as likely as guessing the random key, and a shop's index then needs a few numbers per
// entry instead of its texts.
struct FieldDigest
{
    // One keyed SipHash output per field text; two digests are equal only when all their bytes
    // match.
    unsigned char bytes[crypto_shorthash_siphashx24_BYTES];
    bool operator==(const FieldDigest& other) const { return std::memcmp(bytes, other.bytes, sizeof bytes) == 0; }
};

struct FieldDigestHash
{
    // The digest is already a keyed pseudo-random value, so its first size_t bytes serve directly
    // as the bucket hash without further mixing.
    std::size_t operator()(const FieldDigest& d) const noexcept
    {
        std::size_t h;
        std::memcpy(&h, d.bytes, sizeof h);
        return h;
    }
};

// Size, in UTF-16 units, at which the pending lines are passed on to the output chain.
constexpr qsizetype kSearchPiece = 64 * 1024;

} // namespace

struct ShopNavigation::SearchData
{
    // sodium_init must succeed before randombytes_buf can be used; a failure ends the program. The
    // key is drawn fresh for each SearchData, so digests compare only within one ShopNavigation.
    explicit SearchData()
    {
        if (sodium_init() < 0)
            qFatal("libsodium cannot be initialised");
        randombytes_buf(key, sizeof key);
    }

    FieldDigest digest(QStringView text) const
    {
        // The raw UTF-16 units are hashed, two bytes per character; "ab" hashes 4 bytes. Equal
        // texts therefore give equal digests under the same key.
        FieldDigest d;
        crypto_shorthash_siphashx24(d.bytes, reinterpret_cast<const unsigned char*>(text.utf16()),
                                    std::size_t(text.size()) * sizeof(char16_t), key);
        return d;
    }

    unsigned char key[crypto_shorthash_siphashx24_KEYBYTES];
    // Fields of the index lines so far (those followed by a comma).
    std::unordered_set<FieldDigest, FieldDigestHash> fields;

    // The script: its template up to {SEARCH_DATA} goes in when the first line comes, the lines as
    // they come, the rest at the end, all through the design filler.
    bool opened = false;
    bool hasScript = false;
    bool hasData = false;
    QString tail;
    std::unique_ptr<TextFileStream> file;
    std::unique_ptr<CommentLineStep> lines;
    std::unique_ptr<PlaceholderStep> fill;
    TextSink* in = nullptr;
    // Lines gather here and go into the steps in large pieces: the steps cost per piece.
    QString pending;
    // Number of lines added so far; a "\r\n" goes in front of every line but the first.
    int count = 0;

    // pending only fills when hasData is set, and searchData sets in before it sets hasData, so in
    // is set whenever there is text to pass on.
    void flush()
    {
        if (!pending.isEmpty())
            in->put(pending);
        pending.clear();
    }
};

ShopNavigation::ShopNavigation() = default;

ShopNavigation::~ShopNavigation() = default;

// Creates SearchData on the first call and opens the script only once, guarded by opened. Without
// a js_searchdata.js template, hasScript stays false and no file is opened: entries are still
// counted and digested, but only the index copy receives them.
ShopNavigation::SearchData& ShopNavigation::searchData(RunState& st)
{
    if (!m_searchData)
        m_searchData = std::make_unique<SearchData>();
    SearchData& d = *m_searchData;
    if (d.opened)
        return d;
    d.opened = true;
    if (templatePath(st, QStringLiteral("js_searchdata.js"), QStringLiteral("js")).isEmpty())
        return d;
    d.hasScript = true;
    const QString t = readTemplate(st, QStringLiteral("js_searchdata.js"), QStringLiteral("js"));
    static constexpr QStringView kData = u"{SEARCH_DATA}";
    const qsizetype at = findText(t, 0, kData);
    d.hasData = at >= 0;
    // Example: for the template "var a=[];{SEARCH_DATA}go();", at is 9, the head "var a=[];" is
    // written now and the tail "go();" is written by writeSearchData.
    d.tail = d.hasData ? t.mid(at + kData.size()) : QString();
    d.file = st.openExportStream(QStringLiteral("js/js_searchdata.js"));
    d.in = d.file.get();
    // With a design filler the chain is placeholder step, then comment-line step, then file;
    // without one, text goes straight to the file.
    if (st.filler) {
        d.lines = std::make_unique<CommentLineStep>(*d.file);
        d.fill = std::make_unique<PlaceholderStep>(st.filler->placeholderTable(), *d.lines);
        d.in = d.fill.get();
    }
    // A template without the marker is written whole here; hasData stays false, so no index line
    // reaches the script.
    d.in->put(d.hasData ? QStringView(t).left(at) : QStringView(t));
    return d;
}

// Returns false, adding nothing, when the title, subtitle, text and words are all empty, or when
// the title repeats an earlier field under searchNoDouble. Otherwise it writes one line and
// advances st.searchCounter.
bool ShopNavigation::addSearchEntry(RunState& st, const SearchEntry& e)
{
    QString page = e.page.trimmed();
    // A page that is no web address is cut to its file name after backslashes become slashes, e.g.
    // "C:\shop\s12.html" gives "s12.html".
    if (!isValidWebAddress(page))
        page = QFileInfo(QString(page).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    QString title = captionField(e.title);
    QString subtitle = captionField(e.subtitle);
    QString text = textField(e.text);
    QString words = textField(e.words);
    const QString numbers = acuteQuotes(htmlToText(e.numbers)).trimmed();
    // The numbers alone never make an entry.
    if (title.isEmpty() && subtitle.isEmpty() && text.isEmpty() && words.isEmpty())
        return false;
    // A subtitle equal to the title is dropped so the same text is not stored twice.
    if (subtitle == title)
        subtitle.clear();
    if (title.isEmpty())
        title = var(u"TextSuchlinkLeer");
    // Entries without a product id move their text into the words when a subtitle is present, so
    // the text also goes through the word filter below.
    if (e.productId < 0 && !subtitle.isEmpty() && !text.isEmpty()) {
        words += QLatin1Char(' ') + text;
        text.clear();
    }
    if (!words.isEmpty()) {
        // These characters become blanks so that the split on blanks separates at them, e.g.
        // "red-blue" gives the two words "red" and "blue".
        static constexpr QStringView kBlanked = u"!#*+,-.:;<=>?[]^{|}~\"`\u00B0";
        for (QChar& c : words)
            if (hasChar(kBlanked, c.unicode()))
                c = QLatin1Char(' ');
        words += numbers;
        QString kept;
        // A word is dropped when it occurs anywhere, ignoring case, inside the title, subtitle,
        // text or the words kept so far. The match is on substrings, so "shoe" goes when the title
        // is "Red Shoe", but "shoes" stays. With surrogate pairs present, Qt's case-insensitive
        // contains is used directly.
        if (hasSurrogates(title) || hasSurrogates(subtitle) || hasSurrogates(text) || hasSurrogates(words)) {
            for (const QString& part : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString w = part.trimmed();
                if (w.isEmpty() || title.contains(w, Qt::CaseInsensitive) ||
                    subtitle.contains(w, Qt::CaseInsensitive) || text.contains(w, Qt::CaseInsensitive) ||
                    kept.contains(w, Qt::CaseInsensitive))
                    continue;
                kept += w;
            }
        } else {
            // The texts are folded once instead of at every comparison.
            const QString foldedTitle = folded(title);
            const QString foldedSubtitle = folded(subtitle);
            const QString foldedText = folded(text);
            QString foldedKept;
            for (const QStringView part : QStringView(words).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringView w = part.trimmed();
                if (w.isEmpty())
                    continue;
                const QString f = folded(w);
                if (containsText(foldedTitle, f) || containsText(foldedSubtitle, f) || containsText(foldedText, f) ||
                    containsText(foldedKept, f))
                    continue;
                kept += w;
                // foldedKept grows alongside kept, so the kept words never need folding again.
                foldedKept += f;
            }
        }
        words = kept;
    }
    // The index never holds "'" inside a field, so the fields of its lines followed by a comma are
    // exactly the texts ",'…'," of the index text: kept in a set instead of searching the text.
    SearchData& data = searchData(st);
    // The title is digested in the form it would take inside a line (quoted, then tidied as the
    // whole line is below), and the set holds every middle field of earlier lines. A match with
    // any earlier field, not only an earlier title, therefore skips the entry.
    if (st.settings.searchNoDouble && data.fields.contains(data.digest(tidyLine(field(title)))))
        return false;
    QString line;
    // Product entries point at an anchor on their page; page "s3.html" with product id 17 becomes
    // 's3.html#i17'.
    if (e.productId >= 0)
        line = QStringLiteral("_En[%1]=new _El('%2#i%3','%4','%5','%6','%7','%8');")
                   .arg(QString::number(st.searchCounter), field(page), QString::number(e.productId), field(title),
                        field(e.target), field(subtitle), field(text), field(words));
    else
        line = QStringLiteral("_En[%1]=new _El('%2','%3','%4','%5','%6','%7');")
                   .arg(QString::number(st.searchCounter), field(page), field(title), field(e.target), field(subtitle),
                        field(text), field(words));
    // Tidying the whole line also collapses blank and comma runs inside the fields; this is why
    // the title is tidied the same way before its lookup.
    line = tidyLine(line);
    // Lines reach the script only when its template had the marker; the index copy below receives
    // them regardless.
    if (data.hasData) {
        if (data.count > 0)
            data.pending.append(u"\r\n");
        data.pending.append(line);
        if (data.pending.size() >= kSearchPiece)
            data.flush();
    }
    if (m_indexCopy) {
        if (data.count > 0)
            m_indexCopy->put(u"\r\n");
        m_indexCopy->put(line);
    }
    ++data.count;
    // The texts between the separators "','", without the first and the last piece.
    const QStringView view(line);
    // Example: in "_En[0]=new _El('p.html','T','','S','x','w');" the digested fields are T, the
    // empty target, S and x. The page and the words, as first and last pieces, are never digested.
    qsizetype from = findText(view, 0, u"','");
    while (from >= 0) {
        const qsizetype next = findText(view, from + 3, u"','");
        if (next < 0)
            break;
        data.fields.insert(data.digest(view.mid(from + 3, next - from - 3)));
        from = next;
    }
    ++st.searchCounter;
    return true;
}

// External links are skipped unless searchExtern is set, and links whose address and text are both
// blank are skipped too. Internal links opened in a window get the window code of their kind as
// target; all others get the given target.
bool ShopNavigation::addLinkSearchEntry(RunState& st, const QString& address, const QString& linkText, bool external,
                                        bool inWindow, int kind, const QString& words, const QString& target)
{
    if (external && !st.settings.searchExtern)
        return false;
    const QString a = htmlToTextCaption(address, QStringLiteral(" "), true);
    const QString t = htmlToTextCaption(linkText, QStringLiteral(" "), true);
    if (a.trimmed().isEmpty() && t.trimmed().isEmpty())
        return false;
    SearchEntry e;
    e.title = t;
    e.target = inWindow && !external ? windowTargetCode(kind) : target;
    e.page = a;
    e.words = words;
    return addSearchEntry(st, e);
}

void ShopNavigation::linkSearchEntry(RunState& st, const QSqlRecord& r, const QString& address, bool inWindow)
{
    const bool external = flag(r, "extern");
    QString code;
    // External links in a window get either the popup code "s<id>;<width>;<height>;" followed by
    // three yesNo values, e.g. "s5;400;300;…", or "B" without popup settings; external links to
    // "_top" get "T".
    if (external) {
        if (inWindow) {
            const PopupSettings p = PopupSettings::parse(column(r, "popupdata"));
            code = p.popup
                       ? QStringLiteral("s%1;%2;%3;%4;%5;%6")
                             .arg(QString::number(number(r, "id")), QString::number(p.width), QString::number(p.height),
                                  yesNo(p.resizable), yesNo(p.navigation), yesNo(p.scrollbars))
                       : QStringLiteral("B");
        } else if (column(r, "linktarget") == QLatin1String("_top")) {
            code = QStringLiteral("T");
        }
    }
    // A page opened in a window is found by its file: the search opens the window itself.
    QString page = address;
    if (!external && inWindow) {
        // Compiled once; for "javascript:windowopen('x.html',…" the entry's page becomes "x.html",
        // and an address that does not match stays as it is.
        static const QRegularExpression file(QStringLiteral("^javascript:windowopen\\('([^']*)'"));
        const QRegularExpressionMatch m = file.match(address);
        if (m.hasMatch())
            page = m.captured(1);
    }
    const QString words = column(r, "bezeichnung") + QLatin1Char(' ') + column(r, "untertitel") + QLatin1Char(' ') +
                          column(r, "beschreibung");
    addLinkSearchEntry(st, page, column(r, "linktext"), external, inWindow, number(r, "kennung"), words, code);
}

// Adds the words of source to target, each followed by separator, and stops as soon as target is
// longer than limit, so it can end up one word past the limit. Example with separator ",":
// "Red-Wine (dry)" becomes "Red,Wine,(dry)", then "Red,Wine,dry", and target gains
// "Red,Wine,dry,", assuming the HTML and brace-token steps leave it unchanged and none of the
// words is a stop word.
void ShopNavigation::addWords(RunState& st, int limit, QString& target, const QString& source, const QString& separator)
{
    QString s = source.trimmed();
    // Nothing is added when target is already over the limit, the source is empty, or the source
    // is already target whole or one of its entries.
    if (target.size() > limit || s.isEmpty() || target == s || target.contains(s + separator))
        return;
    const QString& sep = separator;
    if (sep != QLatin1String(" "))
        s.replace(QLatin1Char(' '), sep);
    s = removeBraceTokens(htmlToText(s, sep), sep);
    static const QStringList kToSeparator = {
        QStringLiteral("\r\n"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("\\"), QStringLiteral("/"),
        QStringLiteral(";"),    QStringLiteral(":"), QStringLiteral("."), QStringLiteral("?"),  QStringLiteral("!"),
        QStringLiteral("|"),    QStringLiteral("="), QStringLiteral("*"),
    };
    for (const QString& r : kToSeparator)
        s.replace(r, sep);
    s.replace(QLatin1Char('\r'), sep).replace(QLatin1Char('\n'), sep);
    static const QString kRemoved = QStringLiteral("(){}[]\"^\u00B0#\u00B2\u20AC'\u00A7$%&`\u00B4_~");
    s.removeIf([](QChar c) { return kRemoved.contains(c); });
    // Doubled separators left by the replacements collapse to one; the check on an empty separator
    // is needed because an empty sep + sep would always be found.
    if (!sep.isEmpty())
        while (s.contains(sep + sep))
            s.replace(sep + sep, sep);
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));

    // Stop words are read once per ShopNavigation: one per CR or LF line, trimmed and lower-cased;
    // later changes of st.stopWords are not seen.
    if (!m_stopWordsLoaded) {
        m_stopWordsLoaded = true;
        QString list = st.stopWords;
        list.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        for (const QString& w : list.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
            m_stopWords.insert(w.trimmed().toLower());
    }
    for (const QString& part : s.split(sep)) {
        const QString w = part.trimmed();
        // Single characters and stop words are left out, and a word already in target with its
        // separator, in any case, is not added again.
        if (w.size() <= 1 || m_stopWords.contains(w.toLower()))
            continue;
        if (!target.contains(w + sep, Qt::CaseInsensitive))
            target += w + sep;
        if (target.size() > limit)
            return;
    }
}

// Opens the script even if no entry came, so a template without entries is still written. Clearing
// hasScript makes a second call do nothing.
void ShopNavigation::writeSearchData(RunState& st)
{
    SearchData& data = searchData(st);
    if (!data.hasScript)
        return;
    data.flush();
    data.in->put(data.tail);
    data.in->finish();
    st.closeExportStream(*data.file, QStringLiteral("js/js_searchdata.js"));
    data.hasScript = false;
}

void ShopNavigation::writeSearchPage(RunState& st)
{
    QString t = readTemplate(st, QStringLiteral("searchengine.html"));
    // The back link sends the browser one step back in its history.
    fillFirst(t, u"{ZURUECK}",
              QStringLiteral("<a href=\"%1\" class=more target=\"_self\">%2</a>")
                  .arg(QStringLiteral("javascript:history.go(-1)"), var(u"Zurueck")));
    fillDesign(st, t);
    st.writeExport(QStringLiteral("searchengine.html"), t);
}

} // namespace ladora
