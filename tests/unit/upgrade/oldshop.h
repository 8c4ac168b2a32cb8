#pragma once
// Shops of the old structure, made by the tests themselves: tables without the columns later
// versions added, article and order numbers of 20 characters, and helpers to look at the result.
#include "common/testfolders.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

namespace upgradetest {

using ladora::test::fileHashes;

// One table as an older version made it.
struct OldTable
{
    QString table;
    QStringList dropped;         // columns it does not have yet
    QHash<QString, int> lengths; // text columns declared shorter
};

// The columns the upgrade adds, plus one the current schema has beyond them (pool.Spezial).
inline QList<OldTable> oldStructure()
{
    return {
        {QStringLiteral("shop"),
         {QStringLiteral("FTP_Loeschen"), QStringLiteral("FTP_Ersetzen"), QStringLiteral("FTP_Dateiersatz"),
          QStringLiteral("HTTP_Proxy"), QStringLiteral("HTTP_ProxyName"), QStringLiteral("HTTP_ProxyPort"),
          QStringLiteral("HTTP_ProxyPasswort"), QStringLiteral("HTTP_ProxyUsername"),
          QStringLiteral("Nachnahme_Entfall"), QStringLiteral("Nachnahme_Entfall_Ab"),
          QStringLiteral("ArtikelNr_Sichtbar"), QStringLiteral("BestellNr_Sichtbar"),
          QStringLiteral("Ohne_MWSt_Sichtbar"), QStringLiteral("ArtikelNrHint_Sichtbar"),
          QStringLiteral("BestellNrHint_Sichtbar")},
         {}},
        {QStringLiteral("versand"), {QStringLiteral("Versand_Entfall"), QStringLiteral("Versand_Entfall_Ab")}, {}},
        {QStringLiteral("produkt"), {QStringLiteral("Datum")}, {{QStringLiteral("ArtikelNr"), 20}}},
        {QStringLiteral("preis"), {}, {{QStringLiteral("BestellNr"), 20}}},
        {QStringLiteral("pool"), {QStringLiteral("Spezial")}, {}},
    };
}

inline ladora::TableDef oldDefinition(const OldTable& old)
{
    ladora::TableDef def = *ladora::shopTableDef(old.table);
    QList<ladora::ColumnDef> kept;
    for (ladora::ColumnDef c : def.columns) {
        if (old.dropped.contains(c.name, Qt::CaseInsensitive))
            continue;
        if (old.lengths.contains(c.name))
            c.length = old.lengths.value(c.name);
        kept.append(c);
    }
    def.columns = kept;
    return def;
}

// Runs statements on one table file; false with the SQLite message.
inline bool onFile(const QString& file, const QStringList& statements, QString* error)
{
    const QString name = QStringLiteral("oldshop_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        // a fixture needs no protection against power loss
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        for (const QString& sql : statements) {
            if (!ok)
                break;
            ok = q.exec(sql);
            if (!ok && error)
                *error = sql + QStringLiteral(": ") + q.lastError().text();
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Turns the tables of a current db folder into the old structure, keeping every row and id.
inline bool degradeDatabase(const QString& dbDir, const QList<OldTable>& structure, QString* error)
{
    for (const OldTable& old : structure) {
        const ladora::TableDef def = oldDefinition(old);
        QStringList names;
        for (const ladora::ColumnDef& c : def.columns)
            names << ladora::sqlIdentifier(c.name);
        const QString cols = names.join(QLatin1Char(','));
        if (!onFile(ladora::shopTableFile(dbDir, old.table),
                    {QStringLiteral("ALTER TABLE %1 RENAME TO neu").arg(old.table), ladora::createTableSql(def),
                     QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM neu").arg(old.table, cols),
                     QStringLiteral("DROP TABLE neu")},
                    error))
            return false;
    }
    return true;
}

// A db folder of the old structure with a few rows: products 1, 2 and 4 (3 was deleted, so the id
// counter stands at 4), their prices, and assignments of which two point to no product.
inline bool makeOldDatabase(const QString& dbDir, QString* error)
{
    if (!ladora::createShopTables(dbDir, error) || !degradeDatabase(dbDir, oldStructure(), error))
        return false;
    const auto file = [&](const char* t) { return ladora::shopTableFile(dbDir, QString::fromLatin1(t)); };
    return onFile(file("shop"), {QStringLiteral("INSERT INTO shop (design, Waehrung) VALUES ('!Standard', 'EUR')")},
                  error) &&
           onFile(file("produkt"),
                  {QStringLiteral("INSERT INTO produkt (id, ArtikelNr, Produktbezeichnung, Sichtbar) VALUES "
                                  "(1, 'A-1', 'Rose', 1), (2, 'A-2', 'Tulpe', 0), (3, 'A-3', 'weg', 1), "
                                  "(4, '12345678901234567890', 'Nelke', 1)"),
                   QStringLiteral("DELETE FROM produkt WHERE id=3"),
                   QStringLiteral("CREATE INDEX produkt_nr ON produkt (ArtikelNr)")},
                  error) &&
           onFile(file("preis"),
                  {QStringLiteral("INSERT INTO preis (id, produkt_id, BestellNr, Betrag) VALUES (7, 1, 'B-1', 2.5), "
                                  "(9, 4, 'B-4', 3.75)")},
                  error) &&
           onFile(file("zuordnung"),
                  {QStringLiteral("INSERT INTO zuordnung VALUES (10, 1), (10, 3), (11, 4), (12, NULL)")}, error) &&
           onFile(file("versand"),
                  {QStringLiteral("INSERT INTO versand (Versandart, Versandkosten, Inland) VALUES ('Paket', 4.9, 1)")},
                  error) &&
           onFile(file("pool"), {QStringLiteral("INSERT INTO pool (Name) VALUES ('bild.gif')")}, error);
}

// The same as makeOldDatabase, copied from one made once per test program (making one costs more).
inline bool copyOldDatabase(const QString& dbDir, QString* error)
{
    static QTemporaryDir made;
    static bool ok = makeOldDatabase(made.filePath(QStringLiteral("db")), error);
    if (!ok)
        return false;
    QDir().mkpath(dbDir);
    const QDir from(made.filePath(QStringLiteral("db")));
    for (const QString& file : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(file), QDir(dbDir).filePath(file)))
            return false;
    return true;
}

// Names of the files whose bytes differ between two snapshots (or that exist in only one).
inline QStringList changedFiles(const QHash<QString, QByteArray>& before, const QHash<QString, QByteArray>& after)
{
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            changed << it.key();
    changed.sort();
    return changed;
}

} // namespace upgradetest
