#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ladora {

// The order of the visible links in their three places: the menu (posi 1, sort_menu), above the
// categories (posi 2, sort_tree_oben) and below them (posi 4, sort_tree_unten).
struct LinkSortEntry
{
    QString caption; // the link text as plain text
    int id = 0;
    bool operator==(const LinkSortEntry&) const = default;
};

class LinkSortLists
{
public:
    enum Place { Menu = 0, Above = 1, Below = 2 };
    QList<LinkSortEntry> lists[3];

    // Visible links of kinds below 10, each place in its stored order. A row whose posi is none of
    // 1, 2, 4 is in no list. False with a German message (the lists keep what was read).
    bool load(const QSqlDatabase& db, QString* error = nullptr);
    // Numbers every place 0, 1, 2, … in list order, in one transaction. Rows that are gone are skipped.
    bool save(const QSqlDatabase& db, QString* error = nullptr) const;

    // One place up or down; nothing at the top or bottom. True when the entry moved.
    bool moveUp(Place place, int index);
    bool moveDown(Place place, int index);
    // Dropping entry from onto entry target of the same list: onto the last entry it becomes the
    // last, onto one below it takes that one's place, onto one above (or itself) it goes before it.
    // Returns the entry's new index.
    int drop(Place place, int from, int target);
};

} // namespace ladora
