#include "data/listorder.h"

#include "data/sqlitestatement.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <vector>

namespace ladora {

namespace {

QCollator germanCollator()
{
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Every printable ASCII character has one weight of its own in the collator (no contractions, no
// accents); case variants share it. 0 marks a character the table cannot decide on.
std::array<quint8, 128> makeRanks()
{
    const QCollator collator = germanCollator();
    std::vector<char> chars;
    for (char c = 0x20; c < 0x7f; ++c)
        if (collator.compare(QString(QLatin1Char(c)), QString()) > 0) // an ignorable one stays out
            chars.push_back(c);
    std::stable_sort(chars.begin(), chars.end(), [&](char a, char b) {
        return collator.compare(QString(QLatin1Char(a)), QString(QLatin1Char(b))) < 0;
    });
    std::array<quint8, 128> ranks{};
    int rank = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i == 0 || collator.compare(QString(QLatin1Char(chars[i - 1])), QString(QLatin1Char(chars[i]))) != 0)
            ++rank;
        ranks[size_t(chars[i])] = quint8(rank);
    }
    return ranks;
}

int compareByCollator(std::string_view a, std::string_view b)
{
    thread_local const QCollator collator = germanCollator();
    return collator.compare(QString::fromUtf8(a.data(), qsizetype(a.size())),
                            QString::fromUtf8(b.data(), qsizetype(b.size())));
}

int collate(void*, int aSize, const void* a, int bSize, const void* b)
{
    return compareListTexts(std::string_view(static_cast<const char*>(a), size_t(aSize)),
                            std::string_view(static_cast<const char*>(b), size_t(bSize)));
}

} // namespace

int compareListTexts(std::string_view a, std::string_view b)
{
    static const std::array<quint8, 128> ranks = makeRanks();
    const auto rank = [&](unsigned char c) { return c < 128 ? int(ranks[c]) : 0; };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // equal characters weigh the same; the first character with another weight decides
        if (x == y)
            continue;
        const int rx = rank(x);
        const int ry = rank(y);
        if (!rx || !ry)
            return compareByCollator(a, b);
        if (rx != ry)
            return rx < ry ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // the longer text comes second unless what follows might weigh nothing
    const std::string_view longer = a.size() > b.size() ? a : b;
    if (!rank(static_cast<unsigned char>(longer[n])))
        return compareByCollator(a, b);
    return a.size() < b.size() ? -1 : 1;
}

bool registerListCollation(const QSqlDatabase& db)
{
    sqlite3* sqlite = sqliteHandle(db);
    if (!sqlite)
        return false;
    return sqlite3_create_collation_v2(sqlite, "ladora_de", SQLITE_UTF8, nullptr, collate, nullptr) == SQLITE_OK;
}

} // namespace ladora
