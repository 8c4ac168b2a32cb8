/*
 * Reads, writes and deletes rows of the link table as LinkRecord values, and maps alignment text
 * to indexes and back. One static column table pairs each column name with a pointer to the
 * matching LinkRecord member and its kind. fromQuery and writeLink both walk that table, so an
 * entry there serves both reading and writing. Each query is prepared with bound values, and
 * failures go through failed, which fills the error text and returns false.
 */
#include "editors/core/linkrecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace ladora {

namespace {

// Columns in the order of the table; id is the key and is never written.
struct Column
{
    // Exactly one of the three member pointers is set, matching kind.
    const char* name;
    enum Kind { Text, Flag, Number } kind;
    QString LinkRecord::*text = nullptr;
    bool LinkRecord::*flag = nullptr;
    int LinkRecord::*number = nullptr;
};

Column textColumn(const char* name, QString LinkRecord::*member)
{
    return {name, Column::Text, member, nullptr, nullptr};
}
Column flagColumn(const char* name, bool LinkRecord::*member)
{
    return {name, Column::Flag, nullptr, member, nullptr};
}
Column numberColumn(const char* name, int LinkRecord::*member)
{
    return {name, Column::Number, nullptr, nullptr, member};
}

const QList<Column>& columns()
{
    // The order sets the order of the bound values in writeLink; id is left out, so it is neither
    // inserted nor updated.
    static const QList<Column> list = {
        numberColumn("kennung", &LinkRecord::kennung),
        textColumn("Linktext", &LinkRecord::linktext),
        flagColumn("Sichtbar", &LinkRecord::sichtbar),
        numberColumn("posi", &LinkRecord::posi),
        numberColumn("sort_menu", &LinkRecord::sortMenu),
        numberColumn("sort_tree_oben", &LinkRecord::sortTreeOben),
        numberColumn("sort_tree_unten", &LinkRecord::sortTreeUnten),
        textColumn("Bezeichnung", &LinkRecord::bezeichnung),
        textColumn("Untertitel", &LinkRecord::untertitel),
        textColumn("Beschreibung", &LinkRecord::beschreibung),
        textColumn("Abbildung", &LinkRecord::abbildung),
        textColumn("Ausrichtung", &LinkRecord::ausrichtung),
        textColumn("Link", &LinkRecord::link),
        textColumn("Linktarget", &LinkRecord::linktarget),
        flagColumn("Extern", &LinkRecord::extern_),
        flagColumn("Infofenster", &LinkRecord::infofenster),
        textColumn("PopupData", &LinkRecord::popupData),
        flagColumn("Rahmen", &LinkRecord::rahmen),
        flagColumn("NoHinweise", &LinkRecord::noHinweise),
        numberColumn("Metatag_id", &LinkRecord::metatagId),
        textColumn("Metatags", &LinkRecord::metatags),
        textColumn("Linkformat", &LinkRecord::linkformat),
        textColumn("Linkimage", &LinkRecord::linkimage),
        textColumn("Firmenname", &LinkRecord::firmenname),
        textColumn("Name", &LinkRecord::name),
        textColumn("Strasse", &LinkRecord::strasse),
        textColumn("PLZ", &LinkRecord::plz),
        textColumn("Ort", &LinkRecord::ort),
        textColumn("Telefon", &LinkRecord::telefon),
        textColumn("Fax", &LinkRecord::fax),
        textColumn("Email", &LinkRecord::email),
        textColumn("Text", &LinkRecord::text),
    };
    return list;
}

LinkRecord fromQuery(const QSqlQuery& q)
{
    LinkRecord r;
    const QSqlRecord rec = q.record();
    // id is read separately because it is not in the column table.
    r.id = q.value(rec.indexOf(QStringLiteral("id"))).toInt();
    for (const Column& c : columns()) {
        // Columns missing from the result are skipped and keep the LinkRecord defaults.
        const int i = rec.indexOf(QLatin1String(c.name));
        if (i < 0)
            continue;
        const QVariant v = q.value(i);
        switch (c.kind) {
        case Column::Text:
            r.*c.text = v.toString();
            break;
        case Column::Flag:
            // Flags are stored as integers; any non-zero value reads as true.
            r.*c.flag = v.toInt() != 0;
            break;
        case Column::Number:
            r.*c.number = v.toInt();
            break;
        }
    }
    return r;
}

// Returns false in every case, so callers can return its result directly; the database text
// follows a fixed heading.
bool failed(const QSqlQuery& q, QString* error)
{
    if (error)
        *error = QStringLiteral("Die Links können nicht gelesen oder gespeichert werden.\r\r") + q.lastError().text();
    return false;
}

} // namespace

bool readLinks(const QSqlDatabase& db, int kennung, QList<LinkRecord>* links, QString* error)
{
    // links is cleared first, so it is left empty on failure.
    links->clear();
    QSqlQuery q(db);
    // Rows come in menu order, then tree order, with id breaking ties.
    if (!q.prepare(
            QStringLiteral("select * from link where kennung=? order by sort_menu,sort_tree_oben,sort_tree_unten,id")))
        return failed(q, error);
    q.addBindValue(kennung);
    if (!q.exec())
        return failed(q, error);
    while (q.next())
        links->append(fromQuery(q));
    return true;
}

// False with an empty error means no row of that kind exists, while a query failure sets the
// error; only the first row in sort order is returned.
bool readLink(const QSqlDatabase& db, int kennung, LinkRecord* link, QString* error)
{
    QList<LinkRecord> all;
    if (error)
        error->clear();
    if (!readLinks(db, kennung, &all, error) || all.isEmpty())
        return false;
    *link = all.first();
    return true;
}

bool writeLink(const QSqlDatabase& db, LinkRecord* link, QString* error)
{
    QStringList names;
    QVariantList values;
    for (const Column& c : columns()) {
        names.append(QLatin1String(c.name));
        switch (c.kind) {
        case Column::Text:
            values.append(link->*c.text);
            break;
        case Column::Flag:
            values.append(link->*c.flag ? 1 : 0);
            break;
        case Column::Number:
            values.append(link->*c.number);
            break;
        }
    }
    QSqlQuery q(db);
    QString sql;
    // A non-negative id updates that row and sets every column; otherwise a new row is inserted.
    if (link->id >= 0) {
        QStringList sets;
        for (const QString& n : std::as_const(names))
            sets.append(n + QStringLiteral("=?"));
        sql = QStringLiteral("update link set %1 where id=?").arg(sets.join(QLatin1Char(',')));
        // The id is bound last, after all set values, to fill the where clause.
        values.append(link->id);
    } else {
        // Each column gets one placeholder; with the 32 columns the insert binds 32 values.
        sql = QStringLiteral("insert into link (%1) values (%2)")
                  .arg(names.join(QLatin1Char(',')),
                       QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    }
    if (!q.prepare(sql))
        return failed(q, error);
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec())
        return failed(q, error);
    // After an insert the new key is copied back, so a later write of the same record updates that
    // row instead of inserting again.
    if (link->id < 0)
        link->id = q.lastInsertId().toInt();
    return true;
}

bool deleteLink(const QSqlDatabase& db, int id, QString* error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("delete from link where id=?")))
        return failed(q, error);
    q.addBindValue(id);
    // Deleting an id that matches no row still succeeds.
    return q.exec() || failed(q, error);
}

int alignmentIndex(const QString& value)
{
    // English and German words are accepted in any case and with surrounding spaces; anything
    // else, including empty text, gives -1.
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("left") || v == QLatin1String("links"))
        return 0;
    if (v == QLatin1String("center") || v == QLatin1String("zentriert"))
        return 1;
    if (v == QLatin1String("right") || v == QLatin1String("rechts"))
        return 2;
    return -1;
}

QString alignmentValue(int index)
{
    // The English word is always written, so "rechts" read and written again becomes "right".
    switch (index) {
    case 0:
        return QStringLiteral("left");
    case 1:
        return QStringLiteral("center");
    case 2:
        return QStringLiteral("right");
    default:
        return {};
    }
}

} // namespace ladora
