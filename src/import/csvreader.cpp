/*
 * Reads a delimited import file into a CsvTable that keeps the file's bytes and, per row, only the
 * start offset and file line. readCsv first settles the encoding: UTF-16 after a byte-order mark
 * is turned into UTF-8, otherwise valid UTF-8 is taken as UTF-8 and anything else as Windows-1252.
 * It then encodes separator and delimiter in that encoding, marks their first bytes in m_kind, and
 * walks the file once through splitAt to find the rows. Later, split() cuts a row again on demand,
 * and raw, utf8, text and characters turn one CsvValue into bytes, text or a character count.
 */
#include "import/csvreader.h"

#include "support/win1252.h"

#include <QStringDecoder>

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ladora {

namespace {

// The character in the file's encoding; empty when the encoding cannot hold it, so that it never
// matches (a '?' stand-in would split at every question mark).
std::string encodeChar(char32_t c, CsvEncoding encoding)
{
    // A zero code point gives no bytes, so a delimiter of 0 switches quoting off.
    if (c == 0)
        return {};
    if (encoding == CsvEncoding::Utf8)
        return QString::fromUcs4(&c, 1).toStdString();
    // Windows-1252 has one byte per character, so only characters of the 16-bit range can map to
    // it at all.
    if (c > 0xFFFF)
        return {};
    const QChar ch{char16_t(c)};
    const char b = win1252Byte(ch);
    if (b == '?' && ch != QLatin1Char('?'))
        return {};
    return std::string(1, b);
}

// Checks the length first, so a pattern near the end of the data never reads past end.
bool startsWith(const char* p, const char* end, const std::string& s)
{
    return size_t(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
}

} // namespace

bool isValidUtf8(const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    // Stops at the first malformed sequence. For example, C0 80 decodes to 0, which is below its
    // minimum 0x80 and so is refused as an overlong form.
    while (p < end) {
        // plain ASCII eight bytes at a time
        while (end - p >= 8) {
            quint64 eight;
            std::memcpy(&eight, p, 8);
            // Any byte with its top bit set leaves the fast loop, and that byte is then checked
            // one at a time below.
            if (eight & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            min = 0x10000;
        } else {
            // A continuation byte (10xxxxxx) used as a lead byte, or a lead byte of F8 and above,
            // is never valid.
            return false;
        }
        // The lead byte and its continuation bytes must all lie before end; a truncated sequence
        // at the end of the data is invalid.
        if (end - p <= more)
            return false;
        // Keeps only the payload bits of the lead byte: 0x1F for two-byte forms, 0x0F for three
        // and 0x07 for four.
        char32_t u = c & (0x3F >> more);
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (p[i] & 0x3F);
        }
        // Refuses overlong forms, code points beyond Unicode, and the UTF-16 surrogate range.
        if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

// The next byte at or after p that needs a look (end when none): sixteen bytes at a time where the
// processor allows, since most bytes of a catalogue are plain text.
const char* CsvTable::nextMarked(const char* p, const char* end) const
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // An empty separator or delimiter compares against CR, which is matched anyway, so it adds no
    // extra hits.
    const __m128i sep = _mm_set1_epi8(m_separator.empty() ? '\r' : m_separator[0]);
    const __m128i del = _mm_set1_epi8(m_delimiter.empty() ? '\r' : m_delimiter[0]);
    // The vector compares look for the same bytes as the nonzero entries of m_kind, so both paths
    // stop at the same places.
    const __m128i nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul)),
            _mm_or_si128(_mm_cmpeq_epi8(v, sep), _mm_cmpeq_epi8(v, del)));
        const int mask = _mm_movemask_epi8(hit);
        // Bit i of the mask is set when byte i matched, so the lowest set bit is the first marked
        // byte.
        if (mask)
            return p + std::countr_zero(unsigned(mask));
        p += 16;
    }
#endif
    // Covers the tail of fewer than 16 bytes, and the whole range when SSE2 is unavailable,
    // through the m_kind table.
    while (p < end && !m_kind[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

qsizetype CsvTable::splitAt(qsizetype offset, std::vector<CsvValue>* values, quint32* lines, bool* nul) const
{
    const char* data = m_data.constData();
    const char* p = data + offset;
    const char* end = data + m_data.size();
    const size_t dlen = m_delimiter.size();
    const size_t slen = m_separator.size();
    // a byte marked for a one-byte separator or delimiter is that character
    auto isDelimiter = [&](const char* q) {
        // For a one-byte delimiter this checks the byte itself, because it is also used to peek at
        // p + dlen, which nextMarked has not checked.
        return dlen == 1 ? q < end && *q == m_delimiter[0] : startsWith(q, end, m_delimiter);
    };
    // A one-byte separator needs no further test, since only its own byte carries the separator
    // mark.
    auto isSeparator = [&](const char* q) { return slen == 1 || startsWith(q, end, m_separator); };

    // doubled: a delimiter that closed a quote was followed by another one, so the value holds a
    // doubled delimiter (only a value that starts with the delimiter takes it off again)
    bool doubled = false;
    auto push = [&](const char* a, const char* b) {
        if (!values)
            return;
        CsvValue v;
        // A value counts as quoted only when it begins with the delimiter. Its last delimiter is
        // then dropped too, so "ab" gives ab; a lone " at the start gives an empty value.
        const bool quotedValue = dlen && (dlen == 1 ? a < b && *a == m_delimiter[0] : startsWith(a, b, m_delimiter));
        if (quotedValue) {
            a += dlen;
            if (size_t(b - a) >= dlen && std::memcmp(b - dlen, m_delimiter.data(), dlen) == 0)
                b -= dlen;
        }
        v.offset = quint32(a - data);
        v.length = quint32(b - a);
        v.doubled = quotedValue && doubled;
        values->push_back(v);
        // Reset after each value so that a doubled delimiter in one value does not mark the next
        // one.
        doubled = false;
    };

    if (values)
        values->clear();
    quint32 breaks = 0;
    bool quoted = false;
    const char* start = p;
    while ((p = nextMarked(p, end)) < end) {
        const auto c = static_cast<unsigned char>(*p);
        const unsigned char k = m_kind[c];
        // NUL bytes are skipped when the caller does not ask about them, as split() does.
        if (k & 8) {
            if (nul) {
                *nul = true;
                return m_data.size();
            }
            ++p;
            continue;
        }
        if ((k & 4) && isDelimiter(p)) {
            // With "a""b", the quote closed by the first inner delimiter reopens at the next one;
            // the pair is noted so that raw() turns it back into a single delimiter.
            if (quoted && isDelimiter(p + dlen))
                doubled = true;
            quoted = !quoted;
            p += dlen;
            continue;
        }
        if (quoted) {
            // Line breaks inside quotes are counted for line numbering only. CR LF counts once,
            // because a CR followed by LF is left to the LF.
            if (c == '\n' || (c == '\r' && (p + 1 == end || p[1] != '\n')))
                ++breaks;
            ++p;
            continue;
        }
        if ((k & 2) && isSeparator(p)) {
            push(start, p);
            p += slen;
            start = p;
            continue;
        }
        if (c == '\r' || c == '\n') {
            push(start, p);
            p += (c == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
            // The line end itself adds one more line to those counted inside quotes.
            if (lines)
                *lines = breaks + 1;
            return p - data;
        }
        ++p;
    }
    // Data that ends without a line break closes the last value at end, and no line is added for
    // the missing break.
    push(start, end);
    if (lines)
        *lines = breaks;
    return m_data.size();
}

void CsvTable::split(int row, std::vector<CsvValue>* values) const
{
    // Passes no nul flag, so any NUL byte is skipped rather than ending the split.
    splitAt(m_rows[size_t(row)].offset, values, nullptr);
}

std::string_view CsvTable::raw(const CsvValue& value, std::string* scratch) const
{
    const char* p = m_data.constData() + value.offset;
    // Without doubled delimiters the value is a view into m_data, and scratch stays untouched.
    if (!value.doubled)
        return {p, value.length};
    scratch->clear();
    const size_t dlen = m_delimiter.size();
    const char* end = p + value.length;
    while (p < end) {
        // Each pair of delimiters becomes one; for example, the value a""b gives a"b.
        if (size_t(end - p) >= 2 * dlen && std::memcmp(p, m_delimiter.data(), dlen) == 0 &&
            std::memcmp(p + dlen, m_delimiter.data(), dlen) == 0) {
            scratch->append(m_delimiter);
            p += 2 * dlen;
            continue;
        }
        scratch->push_back(*p++);
    }
    return *scratch;
}

std::string_view CsvTable::utf8(const CsvValue& value, std::string* scratch) const
{
    const char* p = m_data.constData() + value.offset;
    const char* end = p + value.length;
    bool convert = false;
    // UTF-8 files, and Windows-1252 values that are plain ASCII, already are valid UTF-8, so they
    // are handed on through raw() without conversion.
    if (m_encoding == CsvEncoding::Windows1252)
        for (const char* q = p; q < end; ++q)
            if (static_cast<unsigned char>(*q) >= 0x80) {
                convert = true;
                break;
            }
    if (!convert)
        return raw(value, scratch);
    // Windows-1252 with characters beyond ASCII: made single and converted in one pass
    scratch->clear();
    const size_t dlen = m_delimiter.size();
    const char* run = p;
    while (p < end) {
        if (value.doubled && size_t(end - p) >= 2 * dlen && std::memcmp(p, m_delimiter.data(), dlen) == 0 &&
            std::memcmp(p + dlen, m_delimiter.data(), dlen) == 0) {
            // Copies the run up to and including the first delimiter of the pair and then skips
            // the second one. For example, x""y converts x" and then y.
            appendWin1252AsUtf8(scratch, run, p + dlen - run);
            p += 2 * dlen;
            run = p;
            continue;
        }
        ++p;
    }
    appendWin1252AsUtf8(scratch, run, end - run);
    return *scratch;
}

QString CsvTable::text(const CsvValue& value) const
{
    std::string scratch;
    const std::string_view bytes = raw(value, &scratch);
    if (m_encoding == CsvEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return fromWin1252(bytes.data(), qsizetype(bytes.size()));
}

qsizetype CsvTable::characters(const CsvValue& value) const
{
    std::string scratch;
    const std::string_view bytes = raw(value, &scratch);
    if (m_encoding == CsvEncoding::Windows1252)
        return qsizetype(bytes.size());
    qsizetype n = 0;
    for (char c : bytes)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool readCsv(QByteArray bytes, const CsvOptions& options, CsvTable* table, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    *table = CsvTable();
    CsvEncoding encoding = CsvEncoding::Windows1252;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (bytes.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        QStringDecoder decoder(b[0] == 0xFF ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        // Lets go of the raw UTF-16 bytes before the UTF-8 copy is made from the decoded text.
        bytes = QByteArray();
        if (text.contains(QChar(0)))
            return fail(QStringLiteral("Die Datei ist keine Textdatei."));
        bytes = text.toUtf8();
        encoding = CsvEncoding::Utf8;
    } else {
        if (bytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
            bytes.remove(0, 3);
        // a byte-order mark in front of bytes that are no UTF-8 does not make them UTF-8
        encoding = isValidUtf8(bytes.constData(), bytes.size()) ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
    }
    // Rows and values are found by 32-bit offsets.
    if (bytes.size() >= qsizetype(std::numeric_limits<quint32>::max()))
        return fail(QStringLiteral("Die Datei ist zu groß für den Import (höchstens 4 GB)."));

    table->m_data = std::move(bytes);
    table->m_encoding = encoding;
    table->m_separator = encodeChar(options.separator, encoding);
    table->m_delimiter = encodeChar(options.delimiter, encoding);
    // When both are equal, or both are empty, quoting is switched off, so the separator keeps its
    // meaning.
    if (table->m_separator == table->m_delimiter)
        table->m_delimiter.clear();
    // Bytes that need a look: line ends and the first byte of the separator and of the delimiter.
    table->m_kind[static_cast<unsigned char>('\r')] = 1;
    table->m_kind[static_cast<unsigned char>('\n')] = 1;
    // Assigned rather than combined, since no separator or delimiter is ever the NUL byte
    // (encodeChar gives nothing for 0).
    table->m_kind[0] = 8;
    if (!table->m_separator.empty())
        table->m_kind[static_cast<unsigned char>(table->m_separator[0])] |= 2;
    if (!table->m_delimiter.empty())
        table->m_kind[static_cast<unsigned char>(table->m_delimiter[0])] |= 4;

    std::vector<CsvValue> values;
    qsizetype offset = 0;
    quint32 line = 1;
    const qsizetype size = table->m_data.size();
    const char* data = table->m_data.constData();
    while (offset < size) {
        quint32 lines = 0;
        // Only the first row at or past the start line has its values collected, in order to set
        // the column count. Lines before the start line are still split, so that line breaks
        // inside quotes keep the line numbers right.
        const bool first = table->m_rows.empty() && line >= quint32(qMax(1, options.startLine));
        // a NUL byte (no text) is met here rather than in a pass of its own over the whole file
        bool nul = false;
        // Asks for the NUL flag, so a NUL byte anywhere in the file ends the read here.
        const qsizetype next = table->splitAt(offset, first ? &values : nullptr, &lines, &nul);
        if (nul) {
            *table = CsvTable();
            return fail(QStringLiteral("Die Datei ist keine Textdatei."));
        }
        // a line with nothing on it is no row
        const char c = data[offset];
        // A row starting directly at CR or LF is an empty line. Its single empty value leaves
        // first set, so the next non-empty row supplies the column count instead.
        const bool empty = c == '\r' || c == '\n';
        if (!empty && line >= quint32(qMax(1, options.startLine))) {
            table->m_rows.push_back({quint32(offset), line});
            if (first) {
                table->m_columns = int(values.size());
                if (options.maxColumns > 0)
                    table->m_columns = qMin(table->m_columns, options.maxColumns);
            }
        }
        // lines includes breaks inside quotes, so a row spanning three file lines moves line on by
        // 3.
        line += lines;
        offset = next;
    }
    return true;
}

} // namespace ladora
