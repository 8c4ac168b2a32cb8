#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ladora {

// How the bytes of an import file are text. UTF-16 files are turned into UTF-8 when read.
enum class CsvEncoding { Windows1252, Utf8 };

struct CsvOptions
{
    char32_t separator = U';';
    char32_t delimiter = U'"'; // 0: values are never quoted
    int startLine = 1;         // rows begin at this line of the file; the lines before it are skipped
    int maxColumns = 0;        // columns made from the first row at most; 0: no limit
};

// One value of a row as it lies in the file: its bytes, the quotes already taken off. doubled is set
// when the value was quoted and holds a doubled delimiter that still has to become a single one.
struct CsvValue
{
    quint32 offset = 0;
    quint32 length = 0;
    bool doubled = false;
};

// A delimited text file split into rows. The table keeps the file's bytes and, per row, only where
// it starts: a row is split again when it is asked for, so a large file costs little more memory than
// its size. Rows begin at the start line; empty lines are no rows. Values are separated by the
// separator outside quotes; a line ends with CR LF, LF or CR outside quotes (inside quotes they are
// part of the value). A value that starts with the delimiter loses it and a trailing one, and a
// doubled delimiter inside it becomes a single one.
class CsvTable
{
public:
    int rowCount() const { return int(m_rows.size()); }
    // Values of the first row, at most the column limit of the options.
    int columnCount() const { return m_columns; }
    CsvEncoding encoding() const { return m_encoding; }
    // File line (from 1) where the row begins.
    int lineOf(int row) const { return int(m_rows[size_t(row)].line); }

    // Every value of the row, also those beyond the column count.
    void split(int row, std::vector<CsvValue>* values) const;
    // The value as text.
    QString text(const CsvValue& value) const;
    // The value as UTF-8 bytes; scratch holds them when they are not the file's own bytes.
    std::string_view utf8(const CsvValue& value, std::string* scratch) const;
    // The value's bytes in the file's encoding with doubled delimiters made single.
    std::string_view raw(const CsvValue& value, std::string* scratch) const;
    // Characters in the value (a UTF-8 sequence counts once).
    qsizetype characters(const CsvValue& value) const;

private:
    friend bool readCsv(QByteArray bytes, const CsvOptions& options, CsvTable* table, QString* error);
    struct Row
    {
        quint32 offset;
        quint32 line;
    };
    // Splits the row that begins at offset; returns where the next one begins. With nul given, a NUL
    // byte sets it and ends the split.
    qsizetype splitAt(qsizetype offset, std::vector<CsvValue>* values, quint32* lines, bool* nul = nullptr) const;
    const char* nextMarked(const char* p, const char* end) const;

    QByteArray m_data;
    std::vector<Row> m_rows;
    int m_columns = 0;
    CsvEncoding m_encoding = CsvEncoding::Windows1252;
    std::string m_separator; // the separator's bytes in the file's encoding; empty: none
    std::string m_delimiter;
    std::array<unsigned char, 256> m_kind{}; // 1 line end, 2 separator, 4 delimiter (first byte), 8 NUL
};

// Reads a whole import file from its bytes. The encoding is recognised: a byte-order mark (UTF-8,
// UTF-16), else valid UTF-8, else Windows-1252. An empty file gives an empty table. A file holding
// NUL bytes (not text) or too large to index is refused with a German message.
bool readCsv(QByteArray bytes, const CsvOptions& options, CsvTable* table, QString* error = nullptr);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(const char* data, qsizetype size);

} // namespace ladora
