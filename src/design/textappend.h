#pragma once
#include <QString>
#include <QStringView>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace ladora {

// Position of c at or after from, -1 when absent (Qt's single-character search is a vector scan).
inline qsizetype findChar(QStringView text, qsizetype from, char16_t c)
{
    return from >= text.size() ? -1 : text.indexOf(QChar(c), from);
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
