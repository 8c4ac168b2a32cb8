/*
 * Builds a complete shop template folder from its sources. buildTemplate works in a sibling folder
 * named after the target plus ".new", where buildInto creates the tables, draws the pictures,
 * writes globals.dat and fields.dat, runs shop.sql and builds the category tree. It then checks
 * that the database, tree, globals and images agree. Only when all of that succeeds is the old
 * target removed and the work folder renamed into place; on failure the work folder is deleted.
 * Pictures and globals must exist before checkConsistency looks for the files they reference.
 */
#include "templatebuilder.h"

#include "pictures.h"
#include "sqlscript.h"
#include "treedesc.h"

#include "data/schema.h"
#include "data/shopdb.h"
#include "support/fileio.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ladora::tmpl {

namespace {

bool readUtf8(const QString& path, QString* text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Datei %1 nicht lesbar").arg(path);
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    // CR is stripped so every later split and check sees LF only; writeShopTextFile adds CR LF
    // back.
    text->remove(QLatin1Char('\r'));
    return true;
}

// Text files of a shop are Windows-1252 with CR LF; a character the code page cannot hold would
// turn into "?", so it is refused here rather than shipped.
bool writeShopTextFile(const QString& path, QString text, QString* error)
{
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (!isWin1252(text)) {
        *error = QStringLiteral("%1 enthält Zeichen außerhalb von Windows-1252").arg(path);
        return false;
    }
    return writeTextFile(path, text, error);
}

bool runScript(ShopDb& db, const QString& path, QString* error)
{
    QString script;
    if (!readUtf8(path, &script, error))
        return false;
    QStringList statements;
    if (!splitSqlScript(script, &statements, error)) {
        error->prepend(path + QStringLiteral(": "));
        return false;
    }
    // All statements of one script run inside one inTransaction call. The first failing statement
    // ends the loop with the database's error text and up to 200 characters of the statement.
    return db.inTransaction(
        [&](QString* err) {
            for (const QString& s : statements) {
                QSqlQuery q(db.database());
                if (!q.exec(s)) {
                    *err = QStringLiteral("%1: %2\n  in: %3").arg(path, q.lastError().text(), s.left(200));
                    return false;
                }
            }
            return true;
        },
        error);
}

bool writeFields(const QString& source, const QString& target, QString* error)
{
    QString text;
    if (!readUtf8(source, &text, error))
        return false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Every non-blank line must contain '='; apart from that, lines pass through unchanged, blank
    // ones included.
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty() && !lines[i].contains(QLatin1Char('='))) {
            *error = QStringLiteral("%1, Zeile %2: Zeile ohne '='").arg(source).arg(i + 1);
            return false;
        }
    // Guarantees a final line end, which becomes CR LF on writing.
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return writeShopTextFile(target, text, error);
}

bool writeGlobals(const QString& source, const QString& target, QHash<QString, QString>* values, QString* error)
{
    QString text;
    // A missing globals.txt is not an error: every key is then written with an empty value.
    if (QFileInfo::exists(source) && !readUtf8(source, &text, error))
        return false;
    const QStringList keys = globalsKeys();
    QHash<QString, QString> known;
    // Keys match case-insensitively; the map turns "shoptitel" back into the spelling "ShopTitel"
    // used on output.
    for (const QString& k : keys)
        known.insert(k.toLower(), k);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        // Only a '#' in the first column starts a comment; an indented '#' line is parsed as a key
        // and fails.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = known.value(line.left(eq).trimmed().toLower());
        // A line without '=' fails here too, because eq is -1, whatever the lookup returned.
        if (eq < 0 || key.isEmpty()) {
            *error = QStringLiteral("%1, Zeile %2: unbekannter Schlüssel").arg(source).arg(i + 1);
            return false;
        }
        // The value is everything after the first '=', untrimmed, so spaces are kept, and a
        // repeated key keeps its last value. values also returns the globals to the caller for the
        // Logo and Banner check.
        values->insert(key, line.mid(eq + 1));
    }
    QString out;
    // The output lists every key of globalsKeys in that order, one per line, empty where the
    // source gave none.
    for (const QString& k : keys)
        out += k + QLatin1Char('=') + values->value(k) + QLatin1Char('\n');
    return writeShopTextFile(target, out, error);
}

// Everything the program later relies on without checking: start rows, references between the
// tables and the tree, unique order numbers, and picture files for every picture reference.
bool checkConsistency(const QSqlDatabase& db, const TShopTree& tree, int homeId, const QString& imagesDir,
                      const QHash<QString, QString>& globals, QString* error)
{
    // Yields -1 when the query fails or returns no row, so any comparison with 0 or 1 fails then
    // too.
    const auto count = [&](const QString& sql) {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    };
    // Stores the message only on failure and returns ok, so the || chains below stop at the first
    // failed check with its message.
    const auto require = [&](bool ok, const QString& what) {
        if (!ok)
            *error = QStringLiteral("Vorlage unstimmig: %1").arg(what);
        return ok;
    };
    if (!require(count(QStringLiteral("select count(*) from shop")) == 1, QStringLiteral("genau eine shop-Zeile")) ||
        !require(count(QStringLiteral("select count(*) from indexer")) == 1,
                 QStringLiteral("genau eine indexer-Zeile")) ||
        !require(count(QStringLiteral("select count(*) from ust where id=0")) == 1, QStringLiteral("ust-Zeile 0")))
        return false;
    // Each of these link kinds must occur exactly once.
    for (const int kind : {0, 1, 2, 3, 4, 5, 50, 60, 70, 80}) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(*) from link where kennung=:k"));
        q.bindValue(QStringLiteral(":k"), kind);
        if (!require(q.exec() && q.next() && q.value(0).toInt() == 1,
                     QStringLiteral("genau eine link-Zeile der Art %1").arg(kind)))
            return false;
    }
    // Valid assignment targets are the home id, kIdBuffer and the ids of all tree nodes below
    // level 1.
    QSet<QString> categoryIds{QString::number(homeId), QString::fromLatin1(kIdBuffer)};
    for (int i = 0; i < tree.size(); ++i)
        if (tree.node(i).level > 1)
            categoryIds.insert(tree.node(i).cell(CellId));
    QSqlQuery q(db);
    q.exec(QStringLiteral("select distinct kategorie_id from zuordnung"));
    while (q.next())
        if (!require(categoryIds.contains(q.value(0).toString()),
                     QStringLiteral("zuordnung auf unbekannte Kategorie %1").arg(q.value(0).toString())))
            return false;
    if (!require(count(QStringLiteral(
                     "select count(*) from zuordnung where produkt_id not in (select id from produkt)")) == 0,
                 QStringLiteral("zuordnung ohne Produkt")) ||
        !require(count(QStringLiteral("select count(*) from (select kategorie_id,produkt_id from zuordnung "
                                      "group by kategorie_id,produkt_id having count(*)>1)")) == 0,
                 QStringLiteral("doppelte zuordnung")) ||
        !require(count(QStringLiteral("select count(*) from preis where produkt_id not in (select id from produkt)")) ==
                     0,
                 QStringLiteral("preis ohne Produkt")) ||
        !require(count(QStringLiteral("select count(*) from eigenschaft e where not exists (select 1 from preis p "
                                      "where p.id=e.preis_id and p.produkt_id=e.produkt_id)")) == 0,
                 QStringLiteral("eigenschaft ohne passenden preis")) ||
        !require(count(QStringLiteral("select count(*) from produkt where id not in (select produkt_id from preis)")) ==
                     0,
                 QStringLiteral("Produkt ohne Preis")) ||
        !require(count(QStringLiteral("select count(*) from (select bestellnr from preis group by bestellnr "
                                      "having count(*)>1)")) == 0,
                 QStringLiteral("BestellNr doppelt")) ||
        !require(count(QStringLiteral(
                     "select count(*) from produkt where umsatzsteuer_id not in (select id from ust)")) == 0,
                 QStringLiteral("Produkt mit unbekanntem Steuersatz")) ||
        !require(count(QStringLiteral(
                     "select count(*) from versand where umsatzsteuer_id not in (select id from ust)")) == 0,
                 QStringLiteral("Versandart mit unbekanntem Steuersatz")) ||
        !require(count(QStringLiteral("select count(*) from shop where \"Nachnahmegebühr_Ust_Id\" not in "
                                      "(select id from ust)")) == 0,
                 QStringLiteral("Nachnahmegebühr mit unbekanntem Steuersatz")))
        return false;

    QStringList pictures;
    for (const char* sql : {"select abbildung from produkt", "select abbildung_detail from produkt",
                            "select abbildung from link", "select linkimage from link"}) {
        QSqlQuery p(db);
        p.exec(QString::fromLatin1(sql));
        while (p.next())
            pictures << p.value(0).toString();
    }
    for (int i = 0; i < tree.size(); ++i)
        pictures << tree.node(i).cell(CellPicture) << tree.node(i).cell(CellMenuPicture);
    for (const char* key : {"Logo", "Banner"})
        pictures << globals.value(QString::fromLatin1(key));
    // Each non-empty reference must name an existing file in images and be all lower case; both
    // failures give the same message.
    for (const QString& picture : std::as_const(pictures))
        if (!picture.isEmpty() &&
            !require(QFileInfo::exists(imagesDir + QLatin1Char('/') + picture) && picture == picture.toLower(),
                     QStringLiteral("Bild %1 fehlt in images").arg(picture)))
            return false;
    return true;
}

bool drawPictures(const QString& defsFile, const QString& imagesDir, QString* error)
{
    QList<PictureDef> defs;
    if (!readPictureDefs(defsFile, &defs, error))
        return false;
    if (!QDir().mkpath(imagesDir)) {
        *error = QStringLiteral("Ordner %1 kann nicht angelegt werden").arg(imagesDir);
        return false;
    }
    QSet<QString> seen;
    for (const PictureDef& def : std::as_const(defs)) {
        // A product line already produces <slug>.jpg and <slug>_k.jpg, so an explicit line with
        // either name is rejected here as a duplicate.
        if (seen.contains(def.fileName)) {
            *error = QStringLiteral("Bild %1 ist doppelt definiert").arg(def.fileName);
            return false;
        }
        seen.insert(def.fileName);
        if (!savePicture(drawPicture(def), imagesDir + QLatin1Char('/') + def.fileName, error))
            return false;
    }
    return true;
}

} // namespace

// The order here is the line order of globals.dat. It starts with the 7 texts, then Logo, Banner,
// HeaderImage1-10, FooterImage1-12 and TreeImage1-4. Each side (Top, Bottom, Left, Right) then
// adds Frame...Image1-8 followed by Frame...Text1-8. Last comes a Hyperlink key for each picture
// key, such as HyperlinkFrameTopImage1, giving 35 + 64 + 60 = 159 keys.
QStringList globalsKeys()
{
    QStringList texts{QStringLiteral("ShopTitel"),       QStringLiteral("ShopUntertitel"),
                      QStringLiteral("ShopUntertitel2"), QStringLiteral("SideBottom"),
                      QStringLiteral("CopyrightBottom"), QStringLiteral("FooterText1"),
                      QStringLiteral("FooterText2")};
    QStringList pictures{QStringLiteral("Logo"), QStringLiteral("Banner")};
    for (int i = 1; i <= 10; ++i)
        pictures << QStringLiteral("HeaderImage%1").arg(i);
    for (int i = 1; i <= 12; ++i)
        pictures << QStringLiteral("FooterImage%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        pictures << QStringLiteral("TreeImage%1").arg(i);
    QStringList keys = texts + pictures;
    QStringList framePictures;
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
        for (int i = 1; i <= 8; ++i) {
            const QString name = QStringLiteral("Frame%1Image%2").arg(QLatin1String(side)).arg(i);
            keys << name;
            framePictures << name;
        }
        for (int i = 1; i <= 8; ++i)
            keys << QStringLiteral("Frame%1Text%2").arg(QLatin1String(side)).arg(i);
    }
    for (const QString& p : pictures + framePictures)
        keys << QStringLiteral("Hyperlink") + p;
    return keys;
}

namespace {

bool buildInto(const QString& sourceDir, const QString& work, QString* error)
{
    const QString dbDir = work + QStringLiteral("/db");
    if (!createShopTables(dbDir, error))
        return false;

    const QString pictureDefs = sourceDir + QStringLiteral("/pictures.txt");
    // pictures.txt is optional; without it nothing is drawn, and any picture reference then fails
    // the consistency check.
    if (QFileInfo::exists(pictureDefs) && !drawPictures(pictureDefs, work + QStringLiteral("/images"), error))
        return false;

    QHash<QString, QString> globals;
    // Globals are read before the check so the Logo and Banner values can be tested against
    // images.
    if (!writeGlobals(sourceDir + QStringLiteral("/globals.txt"), work + QStringLiteral("/globals.dat"), &globals,
                      error) ||
        !writeFields(sourceDir + QStringLiteral("/fields.dat"), work + QStringLiteral("/fields.dat"), error))
        return false;

    {
        ShopDb db(QStringLiteral("mkshoptemplate"));
        if (!db.open(dbDir, error) || !runScript(db, sourceDir + QStringLiteral("/shop.sql"), error))
            return false;
        TShopTree tree;
        int homeId = 0;
        if (!buildTree(sourceDir + QStringLiteral("/tree.txt"), db.database(), &tree, &homeId, error) ||
            !checkConsistency(db.database(), tree, homeId, work + QStringLiteral("/images"), globals, error))
            return false;
        // The counter continues after the highest id in use, so the next category gets a fresh one.
        int maxId = homeId;
        // With home id 1 and level-2 ids 5 and 12, the counter is set to 12.
        for (int i = 0; i < tree.size(); ++i)
            if (tree.node(i).level > 1)
                maxId = qMax(maxId, tree.node(i).cell(CellId).toInt());
        const bool counted = db.inTransaction(
            [&](QString* err) {
                QSqlQuery q(db.database());
                q.prepare(QStringLiteral("update indexer set id=:id"));
                q.bindValue(QStringLiteral(":id"), maxId);
                if (!q.exec()) {
                    *err = q.lastError().text();
                    return false;
                }
                return true;
            },
            error);
        // Tree.dat is written only after the counter update has succeeded.
        if (!counted || !tree.save(work + QStringLiteral("/Tree.dat"), error))
            return false;
        db.close();
    }
    return true;
}

} // namespace

bool buildTemplate(const QString& sourceDir, const QString& targetDir, QString* error)
{
    const QString work = targetDir + QStringLiteral(".new");
    // A work folder left over from an earlier failed run is cleared first.
    QDir(work).removeRecursively();
    if (!buildInto(sourceDir, work, error)) {
        QDir(work).removeRecursively();
        return false;
    }
    // Only a finished build reaches this point, so an error in buildInto never touches the
    // existing target.
    if (QFileInfo::exists(targetDir) && !QDir(targetDir).removeRecursively()) {
        *error = QStringLiteral("Alte Vorlage %1 kann nicht entfernt werden").arg(targetDir);
        return false;
    }
    if (!QDir().rename(work, targetDir)) {
        *error = QStringLiteral("Vorlage %1 kann nicht nach %2 verschoben werden").arg(work, targetDir);
        return false;
    }
    return true;
}

} // namespace ladora::tmpl
