#pragma once
#include <QString>
#include <QStringView>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <string_view>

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

// Plain search for short needles: Qt's substring search prepares a skip table on every call, which
// costs more than the whole search in the short texts of an index line.
inline bool containsText(QStringView text, QStringView needle)
{
    const std::u16string_view hay(text.utf16(), std::size_t(text.size()));
    return hay.find(std::u16string_view(needle.utf16(), std::size_t(needle.size()))) != std::u16string_view::npos;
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
