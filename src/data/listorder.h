#pragma once
#include <QSqlDatabase>

#include <string_view>

namespace ladora {

// The order of texts in the product lists: German, upper and lower case alike, exactly as QCollator
// for German orders them. Printable ASCII, which decides most comparisons, goes through a table of
// ranks taken once from that collator; a text where that cannot decide goes to the collator itself.
// Returns <0, 0 or >0.
int compareListTexts(std::string_view a, std::string_view b);

// The collation "ladora_de" with that order on a connection, for ORDER BY in SQL (it lives with the
// connection; nothing of it is stored in the tables). False when the connection is no SQLite one.
bool registerListCollation(const QSqlDatabase& db);

} // namespace ladora
