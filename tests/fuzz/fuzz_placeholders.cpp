// The placeholder engine: the one-pass table gives what filling the placeholders one after the
// other gives, for any template text; blocks and brace texts are cut without harm.
#include "fuzzcheck.h"

#include "design/renderfill.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    struct Entry
    {
        QString token;
        QString value;
        ladora::FillMode mode;
    };
    // values that hold later placeholders, their own and braces, as templates and texts do
    const Entry entries[] = {
        {QStringLiteral("{PREIS}"), QStringLiteral("1,60 {WAEHRUNG}"), ladora::FillMode::All},
        {QStringLiteral("{NAME}"), QStringLiteral("{NAME}{"), ladora::FillMode::First},
        {QStringLiteral("{WAEHRUNG}"), QStringLiteral("€"), ladora::FillMode::All},
        {QStringLiteral("{A}"), QString(), ladora::FillMode::First},
        {QStringLiteral("{LEER}"), QStringLiteral("}{A}"), ladora::FillMode::All},
    };
    ladora::PlaceholderTable table;
    QString oneByOne = text;
    for (const Entry& e : entries) {
        table.add(e.token, e.value, e.mode);
        ladora::fill(oneByOne, e.token, e.value, e.mode);
    }
    FUZZ_CHECK(table.apply(text) == oneByOne);

    QString cut = text;
    const QString block = ladora::cutBlock(cut, u"{REPEAT_START}", u"{REPEAT_ENDE}");
    FUZZ_CHECK(cut == text || cut.size() + block.size() + 14 == text.size());
    QString kept = text;
    ladora::keepBlock(kept, u"{REPEAT_START}", u"{REPEAT_ENDE}");
    FUZZ_CHECK(!kept.contains(QStringLiteral("{REPEAT_START}")) && !kept.contains(QStringLiteral("{REPEAT_ENDE}")));
    ladora::removeBraceTokens(text, QStringLiteral("{x}"));
    return 0;
}
