#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ladora {

// Kinds of link rows (column kennung).
enum LinkKind : int {
    LinkService = 0,
    LinkContact = 1,
    LinkCart = 2,
    LinkImprint = 3,
    LinkHome = 4,
    LinkSitemap = 5,
    LinkOwn = 6,
    LinkContactSent = 50,
    LinkContactFailed = 60,
    LinkOrderSent = 70,
    LinkOrderFailed = 80,
};

// Placements of a link (column posi).
enum LinkPosition : int { PosiMenu = 1, PosiAbove = 2, PosiBelow = 4 };

// One row of table link: an info page, a menu link or a result window. Every window that edits
// link rows (the link page editor, the shop setup's order result windows, the info window designer)
// reads and writes them through these functions.
struct LinkRecord
{
    int id = -1; // -1: not stored yet
    int kennung = LinkOwn;
    QString linktext;
    bool sichtbar = false;
    int posi = 0;
    int sortMenu = 0;
    int sortTreeOben = 0;
    int sortTreeUnten = 0;
    QString bezeichnung;
    QString untertitel;
    QString beschreibung;
    QString abbildung;
    QString ausrichtung;
    QString link;
    QString linktarget = QStringLiteral("index_home");
    bool extern_ = false;
    bool infofenster = false;
    QString popupData;
    bool rahmen = false;
    bool noHinweise = false;
    int metatagId = 0;
    QString metatags;
    QString linkformat;
    QString linkimage;
    QString firmenname;
    QString name;
    QString strasse;
    QString plz;
    QString ort;
    QString telefon;
    QString fax;
    QString email;
    QString text;

    bool operator==(const LinkRecord&) const = default;
};

// The rows of one kind in the order of the link page editor (sort_menu, sort_tree_oben,
// sort_tree_unten). False with a German message.
bool readLinks(const QSqlDatabase& db, int kennung, QList<LinkRecord>* links, QString* error = nullptr);
// The first row of one kind; false when there is none (error empty) or on failure.
bool readLink(const QSqlDatabase& db, int kennung, LinkRecord* link, QString* error = nullptr);
// Updates the row with the record's id, or inserts it (the new id is stored into the record).
// Every column but id is written.
bool writeLink(const QSqlDatabase& db, LinkRecord* link, QString* error = nullptr);
bool deleteLink(const QSqlDatabase& db, int id, QString* error = nullptr);

// "left", "center", "right" and the older German values as index 0, 1, 2; -1 for anything else.
int alignmentIndex(const QString& value);
QString alignmentValue(int index); // empty for -1

} // namespace ladora
