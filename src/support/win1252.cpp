/*
 * Converts between QString and Windows-1252 bytes: bytes below 0x80 and from 0xA0 map to the same
 * code point, and 0x80..0x9F go through kHigh in both directions. The encoder skips over ASCII
 * runs in blocks and falls back to encodeOne per character, so output never exceeds one byte per
 * UTF-16 unit.
 */
#include "support/win1252.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ladora {
namespace {

// 0x80..0x9F; undefined slots hold the byte value itself (a C1 control character).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns the byte value or -1; e.g. 0x41 and 0xE9 come back unchanged, while anything from 0x80
// to 0x9F or above 0xFF is looked up by a linear scan over the 32 entries of kHigh.
int encodeOne(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

QString fromWin1252(const char* data, qsizetype size)
{
    // One QChar per byte, so the string has exactly size characters.
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QString fromWin1252(const QByteArray& bytes)
{
    return fromWin1252(bytes.constData(), bytes.size());
}

char win1252Byte(QChar c)
{
    const int b = encodeOne(c.unicode());
    return b < 0 ? '?' : static_cast<char>(b);
}

qsizetype toWin1252(QStringView text, char* dst)
{
    qsizetype n = 0;
    const QChar* src = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        // Runs of plain ASCII, eight characters at a time, then four.
#ifdef __SSE2__
        while (i + 8 <= size) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            // Each 16-bit lane ANDed with 0xFF80 is zero only for characters below 0x80; eight
            // zero lanes give the mask 0xFFFF, and packus then narrows the lanes to bytes, of
            // which storel writes the low eight.
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(eight, _mm_set1_epi16(-128)), _mm_setzero_si128())) !=
                0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + n), _mm_packus_epi16(eight, eight));
            n += 8;
            i += 8;
        }
#endif
        // Little-endian only, because char(four) must be the first character; the mask tests bit 7
        // and up of all four units at once.
        while (std::endian::native == std::endian::little && i + 4 <= size) {
            std::uint64_t four;
            std::memcpy(&four, src + i, sizeof four);
            if (four & 0xFF80FF80FF80FF80ULL)
                break;
            dst[n] = char(four);
            dst[n + 1] = char(four >> 16);
            dst[n + 2] = char(four >> 32);
            dst[n + 3] = char(four >> 48);
            n += 4;
            i += 4;
        }
        if (i >= size)
            break;
        const char16_t u = src[i].unicode();
        if (u < 0x80) {
            dst[n++] = static_cast<char>(u);
            continue;
        }
        // A surrogate pair is one character and becomes one '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < size && src[i + 1].isLowSurrogate())
            ++i;
        // Any character without a byte, a lone surrogate included, becomes '?'.
        dst[n++] = win1252Byte(src[i]);
    }
    return n;
}

QByteArray toWin1252(QStringView text)
{
    // Every page of a generation run passes through here: write into a pre-sized buffer.
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(toWin1252(text, out.data()));
    return out;
}

void appendWin1252AsUtf8(std::string* out, const char* data, qsizetype size)
{
    const size_t at = out->size();
    // Three bytes per input byte is the most UTF-8 needs for a code point below 0x10000; the
    // string is cut back to the bytes actually written at the end.
    out->resize(at + size_t(size) * 3);
    char* dst = out->data() + at;
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80) {
            *dst++ = char(b);
            continue;
        }
        const char16_t u = b < 0xA0 ? kHigh[b - 0x80] : char16_t(b);
        // E.g. byte 0xE9 gives 0xC3 0xA9; kHigh entries of 0x800 and above take three bytes.
        if (u < 0x800) {
            *dst++ = char(0xC0 | (u >> 6));
            *dst++ = char(0x80 | (u & 0x3F));
        } else {
            *dst++ = char(0xE0 | (u >> 12));
            *dst++ = char(0x80 | ((u >> 6) & 0x3F));
            *dst++ = char(0x80 | (u & 0x3F));
        }
    }
    out->resize(size_t(dst - out->data()));
}

bool isWin1252(QStringView text)
{
    for (QChar c : text)
        if (encodeOne(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace ladora
