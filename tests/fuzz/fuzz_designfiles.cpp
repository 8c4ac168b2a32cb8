// design.dat, globals.dat, defaults.dat and fields.dat: the key=value reader and the codecs of the
// values a design holds.
#include "fuzzcheck.h"

#include "design/designfiles.h"
#include "design/designvars.h"
#include "design/valuecodecs.h"
#include "support/win1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = ladora::fromWin1252(reinterpret_cast<const char*>(data), qsizetype(size));
    const QHash<QString, QString> values = ladora::parseKeyValues(text);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty() && !it.key().contains(u'=') && it.key() == it.key().toLower());
        const QString value = ladora::decodeCrlf(it.value());
        // whatever a value holds is written so that it reads back the same
        FUZZ_CHECK(ladora::decodeCrlf(ladora::encodeCrlf(value)) == value);
        FUZZ_CHECK(!ladora::encodeCrlf(value).contains(u'\r') && !ladora::encodeCrlf(value).contains(u'\n'));
        const QColor colour = ladora::designColor(value);
        if (colour.isValid())
            FUZZ_CHECK(ladora::designColor(ladora::designColorText(colour)) == colour);
        ladora::borderText(ladora::parseBorder(value));
        ladora::sizeText(ladora::parseSize(value));
        ladora::digitsValue(value, 0);
        ladora::positionValue(value);
        ladora::readBackgroundRepeat(value);
        ladora::readScrollbarColors(value);
        ladora::isBoldText(value);
    }
    return 0;
}
