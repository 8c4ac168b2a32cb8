// The shop register's decoder: a file is either refused or read into lines that, written again,
// read back the same.
#include "fuzzcheck.h"

#include "support/shopregister.h"
#include "support/stringcrypt.h"
#include "support/win1252.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QList<ladora::ShopLine> lines;
    // Refused input ends the run with no further check; only accepted input must round-trip.
    if (!ladora::ShopRegister::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &lines))
        return 0;
    FUZZ_CHECK(!lines.isEmpty());
    QSet<int> numbers;
    QString text;
    for (const ladora::ShopLine& line : std::as_const(lines)) {
        // Numbers start at 1 and no two accepted lines share one.
        FUZZ_CHECK(line.number >= 1 && !numbers.contains(line.number));
        FUZZ_CHECK(!line.name.contains(u';') && !line.name.trimmed().isEmpty());
        numbers.insert(line.number);
        text += line.text() + QStringLiteral("\r\n");
    }
    QList<ladora::ShopLine> again;
    // The joined CRLF text is encoded with toWin1252 and passed through cipher, so decode gets
    // bytes in the form it accepted; it must succeed and give the same lines in the same order.
    FUZZ_CHECK(ladora::ShopRegister::decode(ladora::TStringListCrypt::cipher(ladora::toWin1252(text)), &again));
    FUZZ_CHECK(again.size() == lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(again.at(i).text() == lines.at(i).text());
    return 0;
}
