#pragma once
#include <QString>
#include <QStringView>
#include <bit>
#include <cstring>
#include <initializer_list>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ladora {

// Position of c at or after from, -1 when absent. Inline and eight characters at a time: Qt's
// single-character search goes through its general substring search first, which costs more than
// the scan itself on the short stretches between two placeholders.
inline qsizetype findChar(QStringView text, qsizetype from, char16_t c)
{
    const qsizetype n = text.size();
    if (from < 0)
        from = 0;
    if (from >= n)
        return -1;
    const char16_t* p = text.utf16();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, needle)));
        if (mask != 0)
            return i + (std::countr_zero(mask) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (p[i] == c)
            return i;
    return -1;
}

// Position of the next CR or LF at or after from, the text's size when there is none; eight
// characters at a time, as every line of every page is looked at.
inline qsizetype findLineEnd(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    const char16_t* p = text.utf16();
    qsizetype i = from < 0 ? 0 : from;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(eight, cr), _mm_cmpeq_epi16(eight, lf))));
        if (mask != 0)
            return i + (std::countr_zero(mask) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u'\r' || p[i] == u'\n')
            return i;
    return n;
}

inline bool hasChar(QStringView text, char16_t c)
{
    return findChar(text, 0, c) >= 0;
}

// Position of needle at or after from (case-sensitive), -1 when absent; the same answer as
// QString::indexOf. Candidates are the places where the needle's first and last characters both
// stand, eight at a time; Qt's search prepares a skip table on every call, which costs more than
// the search on the short texts and the many calls of a generation run.
inline qsizetype findText(QStringView text, qsizetype from, QStringView needle)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0)
        from = 0;
    if (m == 0)
        return from <= n ? from : -1;
    if (m == 1)
        return findChar(text, from, needle.front().unicode());
    const qsizetype last = n - m;
    if (from > last)
        return -1;
    const char16_t* p = text.utf16();
    const char16_t* q = needle.utf16();
    const std::size_t middle = std::size_t(m - 2) * sizeof(char16_t);
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi16(static_cast<short>(q[0]));
    const __m128i end = _mm_set1_epi16(static_cast<short>(q[m - 1]));
    for (; i + 8 <= last + 1; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, end))));
        while (mask != 0) {
            const int bit = std::countr_zero(mask);
            const qsizetype at = i + (bit >> 1);
            if (std::memcmp(p + at + 1, q + 1, middle) == 0)
                return at;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= last; ++i)
        if (p[i] == q[0] && p[i + m - 1] == q[m - 1] && std::memcmp(p + i + 1, q + 1, middle) == 0)
            return i;
    return -1;
}

inline bool containsText(QStringView text, QStringView needle)
{
    return findText(text, 0, needle) >= 0;
}

// Appends the pieces with one size change; QString::append takes its general growth path on every
// call, and the page builders append many short pieces.
inline void appendPieces(QString& out, std::initializer_list<QStringView> pieces)
{
    qsizetype total = 0;
    for (const QStringView piece : pieces)
        total += piece.size();
    if (total == 0)
        return;
    const qsizetype at = out.size();
    out.resize(at + total);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + at;
    for (const QStringView piece : pieces) {
        if (!piece.isEmpty())
            std::memcpy(dst, piece.utf16(), std::size_t(piece.size()) * sizeof(char16_t));
        dst += piece.size();
    }
}

inline void appendView(QString& out, QStringView piece)
{
    appendPieces(out, {piece});
}

} // namespace ladora
