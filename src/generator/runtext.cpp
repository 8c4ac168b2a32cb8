/*
 * Shared text helpers for the page builders. Most functions forward to the template engine, the
 * picture lookup or the design filler, adding the run's template places, shop number, cart flag
 * and currency from RunState. FillBatch applies many placeholder fills in one scan: apply()
 * indexes the fills by token key, then process() walks the braces of the text, swaps in a matching
 * value and scans that value again with only the later fills. The money text is cached per thread
 * by the value's bit pattern.
 */
#include "generator/runtext.h"
#include "design/textappend.h"

#include "design/designvars.h"
#include "generator/links.h"
#include "generator/runstate.h"
#include "support/fileio.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace ladora::gen {

void dropBlock(QString& text, QStringView start, QStringView end)
{
    // The block is cut first and only then is the first remaining end marker removed, so that
    // marker is gone in either case.
    cutBlock(text, start, end);
    fillFirst(text, end, QString());
}

void insertBefore(QString& text, QStringView marker, const QString& value)
{
    // An empty value would change nothing, so the marker search is skipped.
    if (value.isEmpty())
        return;
    const qsizetype at = text.indexOf(marker);
    if (at >= 0)
        text.insert(at, value);
}

FillBatch& FillBatch::first(QStringView token, const QString& value)
{
    m_fills.push_back({token, value, false});
    return *this;
}

FillBatch& FillBatch::all(QStringView token, const QString& value)
{
    m_fills.push_back({token, value, true});
    return *this;
}

void FillBatch::apply(QString& text) const
{
    if (m_fills.empty())
        return;
    // The reserve is an estimate: the text plus every value once and 256 spare. "all" fills or
    // values that expand further can still make the output grow.
    qsizetype extra = 256;
    for (const Fill& f : m_fills)
        extra += f.value.size();
    QString out;
    out.reserve(text.size() + extra);
    // The used flags are kept as chars because std::vector<bool> has no contiguous storage to hand
    // on as a bool pointer.
    std::vector<char> used(m_fills.size(), 0);
    Index index;
    std::fill(std::begin(index.head), std::end(index.head), -1);
    index.next.resize(m_fills.size());
    // The chains are built from the last fill to the first, so each chain runs in ascending fill
    // order. If fills 0 and 2 share a key, k=2 sets head=2, then k=0 sets next[0]=2 and head=0,
    // giving the chain 0→2. The first match in a chain is therefore the earliest fill, as in
    // filling one after the other.
    for (int k = int(m_fills.size()) - 1; k >= 0; --k) {
        const int key = Index::key(m_fills[std::size_t(k)].token);
        index.next[std::size_t(k)] = index.head[key];
        index.head[key] = k;
    }
    // With after = -1, every fill may match in the page text itself.
    process(text, -1, out, reinterpret_cast<bool*>(used.data()), index);
    text = std::move(out);
}

int FillBatch::Index::key(QStringView token)
{
    const qsizetype n = token.size();
    // Tokens shorter than two characters are keyed by their length (0 or 1). For "{A}": (3*7 +
    // 65*31 + 65) % 128 = 2101 % 128 = 53. The outer braces are the same in every token, so the
    // characters just inside them are used.
    if (n < 2)
        return int(n);
    return int((std::size_t(n) * 7u + token[1].unicode() * 31u + token[n - 2].unicode()) % kSlots);
}

void FillBatch::process(QStringView src, qsizetype after, QString& out, bool* used, const Index& index) const
{
    qsizetype pos = 0;
    while (pos < src.size()) {
        const qsizetype open = findChar(src, pos, u'{');
        if (open < 0)
            break;
        const qsizetype close = findChar(src, open + 1, u'}');
        // Without a closing brace no token is possible, and the rest is copied unchanged after the
        // loop.
        if (close < 0)
            break;
        // A brace inside the candidate starts a new candidate: the one nearest to the closing brace.
        // Looked for backwards inside the candidate only: a forward search would run on to the next
        // token, which the next round scans again.
        qsizetype inner = -1;
        for (qsizetype b = close - 1; b > open; --b) {
            if (src[b] == u'{') {
                inner = b;
                break;
            }
        }
        // In "{a{b}" the text up to the inner brace is copied as it stands, and the next round
        // starts at "{b}".
        if (inner >= 0) {
            appendView(out, src.mid(pos, inner - pos));
            pos = inner;
            continue;
        }
        const QStringView token = src.mid(open, close - open + 1);
        qsizetype hit = -1;
        for (int k = index.head[Index::key(token)]; k >= 0; k = index.next[std::size_t(k)]) {
            const Fill& f = m_fills[std::size_t(k)];
            // Inside a value only fills added after the one that produced it may match. A "first"
            // fill is skipped once it has been used; an "all" fill matches again.
            if (k > after && (f.all || !used[k]) && f.token == token) {
                hit = k;
                break;
            }
        }
        // On a hit the token itself is dropped and replaced by the value. Without a hit the token
        // is copied through unchanged.
        appendView(out, src.mid(pos, (hit >= 0 ? open : close + 1) - pos));
        if (hit >= 0) {
            used[hit] = true;
            // The value is scanned with after = hit, so each deeper level of recursion only admits
            // fills with higher indexes.
            process(m_fills[std::size_t(hit)].value, hit, out, used, index);
        }
        pos = close + 1;
    }
    appendView(out, src.mid(pos));
}

QString keepHtml(const QString& text)
{
    // Any angle bracket sends the text through the full conversion. Without a carriage return
    // there is nothing to break. Otherwise each CRLF becomes <br>, and a lone CR stays.
    if (hasChar(text, u'<') || hasChar(text, u'>'))
        return keepHtmlOrBreakLines(text);
    if (!hasChar(text, u'\r'))
        return text;
    QString t = text;
    return t.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
}

QString templatePath(const RunState& st, const QString& name, const QString& subFolder)
{
    return templateLookup(st.places, name, subFolder);
}

QString readTemplate(const RunState& st, const QString& name, const QString& subFolder)
{
    return ladora::readTemplate(st.places, name, subFolder);
}

namespace {
const QRegularExpression& charsetMeta()
{
    // The trailing spaces and one line break are part of the match, so removing the tag leaves no
    // empty line.
    static const QRegularExpression re(QStringLiteral("<meta\\b[^>]*\\bcharset\\s*=[^>]*>[ \\t]*(\\r?\\n)?"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
} // namespace

QString metaTagsForPage(const QString& page, const QString& block)
{
    if (!block.contains(QLatin1String("charset"), Qt::CaseInsensitive))
        return block;
    // Only the page's head part is searched; a page without </head> is searched whole.
    qsizetype head = page.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    if (head < 0)
        head = page.size();
    if (!charsetMeta().match(QStringView(page).left(head)).hasMatch())
        return block;
    QString out = block;
    // Every charset meta tag in the block is removed, not just the first.
    out.remove(charsetMeta());
    return out;
}

QString captionToText(const QString& text)
{
    // Most captions and names carry no markup at all: no conversion needed. One look at each character
    // for '<', '&', '{', NUL and two spaces in a row.
    bool markup = false;
    char16_t previous = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'<' || u == u'&' || u == u'{' || u == 0 || (u == u' ' && previous == u' ')) {
            markup = true;
            break;
        }
        previous = u;
    }
    // Plain text is returned trimmed. Text that is only whitespace, or that holds markup, goes to
    // htmlToTextCaption.
    if (!markup) {
        const QString t = text.trimmed();
        if (!t.isEmpty())
            return t;
    }
    return htmlToTextCaption(text);
}

PictureInfo pictureSize(RunState& st, const QString& reference)
{
    // A blank reference gives an empty PictureInfo (found() is false) without a lookup.
    if (reference.trimmed().isEmpty())
        return {};
    const PictureSize s = ladora::pictureSize(st.places, reference);
    return {s.path, s.width, s.height};
}

QString pictureUrl(RunState& st, const QString& reference, bool copy)
{
    return ladora::pictureUrl(st.places, reference, copy);
}

bool pictureExists(RunState& st, const QString& reference)
{
    return !reference.trimmed().isEmpty() && !pictureLookup(st.places, reference).isEmpty();
}

QString pageElement(RunState& st, const QString& id, const QString& pictureVar, const QString& hyperlinkVar)
{
    return pageElementMarkup(st.places, id, pictureVar, hyperlinkVar, st.shopNr);
}

QString submitButton(RunState& st, const QString& picture, const QString& caption, const QString& cssClass, int kind)
{
    return submitButtonMarkup(st.places, picture, caption, cssClass, kind);
}

void placeSearchAndCart(RunState& st, QString& text, const QString& area)
{
    text = ladora::placeSearchAndCart(st.places, text, area, st.cartBoxShown, st.currency);
}

QString var(QStringView name)
{
    return designVars().get(name);
}

QString var(const QString& name)
{
    return designVars().get(name);
}

int varInt(QStringView name, int fallback)
{
    bool ok = false;
    // The value is trimmed first, so " 12 " reads as 12, while an empty value gives the fallback.
    const int v = designVars().get(name).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

QString backgroundAttribute(RunState& st, const QString& value)
{
    return ladora::backgroundAttribute(st.places, value);
}

void fillDesign(RunState& st, QString& text, bool styleSheet)
{
    // Without a filler the text stays unchanged.
    if (st.filler)
        text = st.filler->fill(text, styleSheet);
}

void fillFonts(RunState&, QString& text)
{
    text = fillFontPlaceholders(text);
}

void fillTreeFonts(QString& text)
{
    static const char* const kParts[] = {"FONT", "FONTCOLOR", "FONTSIZE", "FONTWEIGHT", "FONTSTYLE", "FONTUNDERLINE"};
    static const char* const kVars[] = {"Font", "FontColor", "FontSize", "FontWeight", "FontStyle", "FontUnderline"};
    static const char* const kElements[] = {"TREE", "TREEFIRST", "TREELINK"};
    static const char* const kElementVars[] = {"Tree", "TreeFirst", "TreeLink"};
    // Six parts times three elements makes 18 placeholders. For example, every
    // {FONTSIZE_TREEFIRST} is filled with the design value FontSizeTreeFirst.
    for (int p = 0; p < 6; ++p)
        for (int e = 0; e < 3; ++e)
            fillAll(text, QStringLiteral("{%1_%2}").arg(QLatin1String(kParts[p]), QLatin1String(kElements[e])),
                    var(QLatin1String(kVars[p]) + QLatin1String(kElementVars[e])));
}

void fillCartBox(RunState&, QString& text)
{
    text = ladora::fillCartBox(text);
}

void fillGeneratorLine(RunState&, QString& text)
{
    text = ladora::fillGeneratorLine(text);
}

void removeEinblenden(QString& text)
{
    text = removeEinblendenRules(text);
}

void stripComments(QString& text)
{
    text = stripCommentLines(text);
}

QString treeStyleRules(const QString& styleText, const QString& element)
{
    return cssRulesFromStyleText(styleText, element);
}

QString money(double value)
{
    // The same few amounts (tax rates, zero graduated prices) come up on every product: the text of
    // a value is kept by its exact bit pattern.
    struct Slot
    {
        std::uint64_t bits = 0;
        bool used = false;
        QString text;
    };
    // The cache has 64 slots per thread. Two values that land in the same slot overwrite each
    // other, which only costs a new formatting.
    thread_local std::array<Slot, 64> cache;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    Slot& slot = cache[(bits ^ (bits >> 29) ^ (bits >> 47)) % cache.size()];
    if (slot.used && slot.bits == bits)
        return slot.text;
    // 19.0 gives "19,00", and 7.5 gives "7,50".
    slot.text = QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    slot.bits = bits;
    slot.used = true;
    return slot.text;
}

QString moneyScript(double value)
{
    // Not cached; 19.5 gives "19.50".
    return QString::number(value, 'f', 2);
}

QString count(int value)
{
    return QString::number(value);
}

QString today()
{
    // Uses the local date of the machine running the generator.
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace ladora::gen
