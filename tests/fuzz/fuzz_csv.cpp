// The import file reader: every row of whatever it accepts splits into values that read as text.
#include "fuzzcheck.h"

#include "import/csvreader.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // the first byte chooses the settings, as an owner would in the import dialog
    ladora::CsvOptions options;
    const uint8_t choice = data[0];
    static const char32_t separators[] = {U';', U',', U'\t', U'|'};
    options.separator = separators[choice & 3];
    options.delimiter = (choice & 4) ? U'\'' : ((choice & 8) ? 0 : U'"');
    options.startLine = 1 + ((choice >> 4) & 3);
    options.maxColumns = (choice & 64) ? 3 : 0;
    ladora::CsvTable table;
    QString error;
    if (!ladora::readCsv(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), options, &table,
                         &error))
        return 0;
    std::vector<ladora::CsvValue> values;
    std::string scratch;
    for (int row = 0; row < table.rowCount() && row < 2000; ++row) {
        table.split(row, &values);
        FUZZ_CHECK(table.lineOf(row) >= options.startLine);
        for (const ladora::CsvValue& v : values) {
            table.text(v);
            table.utf8(v, &scratch);
            table.raw(v, &scratch);
            FUZZ_CHECK(table.characters(v) >= 0);
        }
    }
    return 0;
}
