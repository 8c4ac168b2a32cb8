// Tree.dat reader: whatever it accepts it writes back so that reading that again gives the same bytes.
#include "fuzzcheck.h"

#include "data/shoptree.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ladora::TShopTree tree;
    QString error;
    if (!tree.fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error)) {
        FUZZ_CHECK(!error.isEmpty() && tree.isEmpty());
        return 0;
    }
    const QByteArray written = tree.toBytes();
    ladora::TShopTree again;
    FUZZ_CHECK(again.fromBytes(written));
    FUZZ_CHECK(again.toBytes() == written);
    for (int i = 0; i < tree.size(); ++i) {
        tree.parentOf(i);
        tree.subtreeEnd(i);
    }
    return 0;
}
