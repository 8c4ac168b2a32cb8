/*
 * Implements the placeholder fill helpers and PlaceholderTable. Each helper rewrites a string for
 * one token or one marked block. PlaceholderTable keeps its entries in a deque, indexed by a hash
 * map of views into their tokens. process() walks a text once, looks up each brace text, inserts
 * the entry's value and scans that value recursively for entries added later. valueOf() computes
 * lazily produced values and, when caching is on, stores them in mutable fields, so apply() stays
 * const.
 */
#include "design/renderfill.h"
#include "design/textappend.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ladora {

namespace {

// Wraps findText(), which takes its arguments in a different order.
qsizetype indexOfFast(QStringView text, QStringView what, qsizetype from = 0)
{
    return findText(text, from, what);
}

} // namespace

bool fillFirst(QString& text, QStringView placeholder, const QString& value)
{
    // An empty placeholder changes nothing and gives false.
    if (placeholder.isEmpty())
        return false;
    const qsizetype at = indexOfFast(text, placeholder);
    if (at < 0)
        return false;
    text.replace(at, placeholder.size(), value);
    return true;
}

int fillAll(QString& text, QStringView placeholder, const QString& value)
{
    if (placeholder.isEmpty())
        return 0;
    qsizetype at = indexOfFast(text, placeholder);
    if (at < 0)
        return 0;
    // Builds a new string from the original, so the search continues in the original text and no
    // inserted value is searched again; count is the number of replacements.
    QString out;
    out.reserve(text.size() + value.size());
    qsizetype from = 0;
    int count = 0;
    while (at >= 0) {
        out.append(QStringView(text).mid(from, at - from));
        out.append(value);
        from = at + placeholder.size();
        ++count;
        at = indexOfFast(text, placeholder, from);
    }
    out.append(QStringView(text).mid(from));
    text = std::move(out);
    return count;
}

QString cutBlock(QString& text, QStringView startMarker, QStringView endMarker)
{
    const qsizetype start = indexOfFast(text, startMarker);
    const qsizetype end = indexOfFast(text, endMarker);
    // Both markers are searched from the start of the text, and the end marker must begin no
    // earlier than the start marker ends. "a<S>xy<E>b" returns "xy" and leaves "a<E>b".
    if (start < 0 || end < 0 || end < start + startMarker.size())
        return {};
    const qsizetype innerStart = start + startMarker.size();
    QString inner = text.mid(innerStart, end - innerStart);
    text.remove(start, end - start);
    return inner;
}

void keepBlock(QString& text, QStringView startMarker, QStringView endMarker)
{
    fillAll(text, startMarker, QString());
    fillAll(text, endMarker, QString());
}

// A token runs from a '{' to the next '}', any '{' inside included. A '{' with no '}' after it
// ends the search, and the rest is copied as it stands: "x{A}y{B" with insert "-" gives "x-y{B".
QString removeBraceTokens(const QString& text, const QString& insert)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        out.append(QStringView(text).mid(from, open - from));
        out.append(insert);
        from = close + 1;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

std::size_t PlaceholderTable::Hash::operator()(QStringView s) const noexcept
{
    // Every brace token of every page is looked up: a multiply-and-fold over four characters at a time
    // is enough for a table of design names and much cheaper than the general string hash.
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    const char16_t* p = s.utf16();
    qsizetype n = s.size();
    // The length seeds the hash. Four UTF-16 units (8 bytes) are then folded in at a time, and the
    // remainder one unit at a time.
    std::uint64_t h = std::uint64_t(n) * kMul;
    for (; n >= 4; p += 4, n -= 4) {
        std::uint64_t four;
        std::memcpy(&four, p, sizeof four);
        h = (h ^ four) * kMul;
        h ^= h >> 29;
    }
    for (; n > 0; ++p, --n) {
        h = (h ^ *p) * kMul;
        h ^= h >> 29;
    }
    return std::size_t(h ^ (h >> 32));
}

void PlaceholderTable::addEntry(Entry e)
{
    // The first step that names a token does the replacing; a later mention only sees what is left,
    // which a single pass cannot express, so the table keeps the first.
    if (contains(e.token))
        return;
    // Kept so that process() can skip longer brace texts without hashing them.
    m_longestToken = std::max(m_longestToken, e.token.size());
    m_entries.push_back(std::move(e));
    // The index value is the entry's position, which is also its place in the fill order.
    m_index.emplace(QStringView(m_entries.back().token), int(m_entries.size()) - 1);
}

// A fixed value is stored as already computed, so valueOf() never looks for a producer for it.
void PlaceholderTable::add(const QString& token, const QString& value, FillMode mode)
{
    Entry e;
    e.token = token;
    e.mode = mode;
    e.cache = true;
    e.computed = true;
    e.value = value;
    addEntry(std::move(e));
}

void PlaceholderTable::addLazy(const QString& token, Producer producer, FillMode mode, bool cache)
{
    Entry e;
    e.token = token;
    e.mode = mode;
    e.producer = std::move(producer);
    e.cache = cache;
    addEntry(std::move(e));
}

std::optional<QString> PlaceholderTable::valueOf(const Entry& e) const
{
    if (e.computed)
        return e.value;
    // A missing producer gives an empty value, which deletes the token. With caching on, a nullopt
    // result is stored too, so that token then stays for the life of the table.
    std::optional<QString> v = e.producer ? e.producer() : std::optional<QString>(QString());
    if (e.cache) {
        e.value = v;
        e.computed = true;
    }
    return v;
}

void PlaceholderTable::process(QStringView src, int after, QString& out, std::vector<char>& used) const
{
    // after is the index of the entry whose value is being scanned, or -1 for the input text; only
    // entries with a higher index are filled.
    qsizetype from = 0;
    const qsizetype n = src.size();
    qsizetype open = findChar(src, 0, u'{');
    while (open >= 0) {
        qsizetype close = -1;
        qsizetype nextOpen = -1;
        // A second '{' before any '}' restarts the search there, so in "{a{B}" the text "{B}" is
        // tried.
        for (qsizetype i = open + 1; i < n; ++i) {
            const QChar c = src[i];
            if (c == QLatin1Char('}')) {
                close = i;
                break;
            }
            if (c == QLatin1Char('{')) {
                nextOpen = i;
                break;
            }
        }
        if (nextOpen >= 0) {
            open = nextOpen;
            continue;
        }
        // With no closing brace left, the rest is copied unchanged below.
        if (close < 0)
            break;
        const QStringView token = src.mid(open, close - open + 1);
        const auto it = token.size() <= m_longestToken ? m_index.find(token) : m_index.end();
        // If A is added before B, A's value "{B}" gets B's value; if B is added first, "{B}" stays
        // in A's value. A First entry is marked used before its value is scanned. A brace text
        // that matches nothing stays and is copied with the next span.
        if (it != m_index.end() && it->second > after && !used[std::size_t(it->second)]) {
            const Entry& e = m_entries[std::size_t(it->second)];
            const std::optional<QString> v = valueOf(e);
            if (v) {
                appendView(out, src.mid(from, open - from));
                if (e.mode == FillMode::First)
                    used[std::size_t(it->second)] = 1;
                // Later steps still see what this one inserted.
                process(*v, it->second, out, used);
                from = close + 1;
            }
        }
        open = findChar(src, close + 1, u'{');
    }
    appendView(out, src.mid(from));
}

QString PlaceholderTable::apply(const QString& text) const
{
    if (m_entries.empty() || !text.contains(QLatin1Char('{')))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    // The used flags are fresh for each call, so a First token is filled once per apply(). The
    // reserve above allows a quarter more than the input.
    std::vector<char> used(m_entries.size(), 0);
    process(text, -1, out, used);
    return out;
}

} // namespace ladora
