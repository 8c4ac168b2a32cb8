/*
 * Keeps the visible links of each placement in display order. load fills the three lists from
 * table link sorted by each placement's sort column, the editor reorders them with moveUp,
 * moveDown and drop, and save writes each entry's list index back as its sort number.
 */
#include "editors/core/linksort.h"
#include "data/dataset.h"

#include "design/rendertext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ladora {

namespace {

struct PlaceDef
{
    int posi;
    const char* sortField;
};
// Index 0, 1, 2 matches Place Menu, Above, Below. posi must equal the value exactly, so a row with
// posi 3 matches none.
constexpr PlaceDef kPlaces[] = {{1, "sort_menu"}, {2, "sort_tree_oben"}, {4, "sort_tree_unten"}};

bool failed(const QSqlQuery& q, QString* error)
{
    if (error)
        *error = QStringLiteral("Die Sortierung der Links kann nicht gelesen oder gespeichert werden.\r\r") +
                 q.lastError().text();
    return false;
}

} // namespace

bool LinkSortLists::load(const QSqlDatabase& db, QString* error)
{
    // Cleared first so a reload never appends to old entries.
    for (auto& l : lists)
        l.clear();
    for (int p = 0; p < 3; ++p) {
        // Rows with equal sort numbers fall back to rowid order, so the order is the same on every
        // load.
        QSqlQuery q(db);
        // the sort field comes from the fixed table above, never from outside
        const QString sql = QStringLiteral("select id, Linktext from link where sichtbar=1 and kennung<10 and posi=? "
                                           "order by %1, rowid")
                                .arg(QLatin1String(kPlaces[p].sortField));
        if (!q.prepare(sql))
            return failed(q, error);
        q.addBindValue(kPlaces[p].posi);
        if (!q.exec())
            return failed(q, error);
        while (q.next())
            lists[p].append({htmlToText(q.value(1).toString(), QStringLiteral(" ")), q.value(0).toInt()});
    }
    return true;
}

bool LinkSortLists::save(const QSqlDatabase& db, QString* error) const
{
    // transaction() is not const, hence the copy. If no transaction can start, the updates run one
    // by one without one and nothing is rolled back.
    QSqlDatabase database = db;
    const bool transaction = database.transaction();
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < lists[p].size(); ++i) {
            QSqlQuery q(db);
            if (!q.prepare(
                    QStringLiteral("update link set %1=? where id=?").arg(QLatin1String(kPlaces[p].sortField)))) {
                if (transaction)
                    database.rollback();
                return failed(q, error);
            }
            q.addBindValue(i);
            q.addBindValue(lists[p].at(i).id);
            if (!q.exec()) {
                if (transaction)
                    database.rollback();
                return failed(q, error);
            }
        }
    }
    if (transaction && !database.commit()) {
        if (error)
            *error = databaseErrorText(database.lastError());
        database.rollback();
        return false;
    }
    return true;
}

bool LinkSortLists::moveUp(Place place, int index)
{
    QList<LinkSortEntry>& l = lists[place];
    if (index <= 0 || index >= l.size())
        return false;
    l.move(index, index - 1);
    return true;
}

bool LinkSortLists::moveDown(Place place, int index)
{
    QList<LinkSortEntry>& l = lists[place];
    // For an empty list size() - 1 is -1, so every index is refused.
    if (index < 0 || index >= l.size() - 1)
        return false;
    l.move(index, index + 1);
    return true;
}

int LinkSortLists::drop(Place place, int from, int target)
{
    QList<LinkSortEntry>& l = lists[place];
    if (from < 0 || from >= l.size() || target < 0 || target >= l.size())
        return from;
    // Example with A B C D: dropping A (0) onto D (3) gives B C D A and returns 3.
    if (target == l.size() - 1) {
        l.move(from, l.size() - 1);
        return int(l.size()) - 1;
    }
    // Example: dropping A (0) onto C (2) gives B C A D, so A sits where C was and C moves up one.
    if (target > from) {
        l.move(from, target);
        return target;
    }
    // onto an entry above (or itself): directly before it
    l.move(from, target);
    // Example: dropping C (2) onto A (0) gives C A B D and returns 0.
    return target;
}

} // namespace ladora
