#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace ladora {

// The eleven shop tables. Each lives in a SQLite file of its own named "<table>.db" in the shop's db
// folder; declared types carry the kind and length so dialogs can read field sizes back with
// PRAGMA table_info: text VARCHAR(n), memo TEXT, logical BOOLEAN (0/1), integer INTEGER,
// number DOUBLE, date DATE (ISO text "yyyy-MM-dd"), autoincrement INTEGER PRIMARY KEY AUTOINCREMENT.
enum class ColumnKind { Text, Memo, Logical, Integer, Number, Date, AutoIncrement };

struct ColumnDef
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int length = 0;       // text columns only
    QString defaultValue; // SQL literal, empty: none
};

struct TableDef
{
    QString name;                                       // "produkt"
    QList<ColumnDef> columns;                           // in stored order (eigenschaft's order is relied on)
    QString fileName() const;                           // "produkt.db"
    const ColumnDef* column(const QString& name) const; // any case; nullptr when unknown
};

// All eleven tables in the order of shopTableNames().
const QList<TableDef>& shopTableDefs();
const TableDef* shopTableDef(const QString& table); // any case
// "eigenschaft", "indexer", "kreditkarte", "link", "pool", "preis", "produkt", "shop", "ust", "versand", "zuordnung"
QStringList shopTableNames();
// The file of one table in a db folder ("<dbDir>/produkt.db"); an existing file of another case is found too.
QString shopTableFile(const QString& dbDir, const QString& table);

// The CREATE TABLE statement of a table, optionally qualified by a schema name ("produkt"."produkt").
QString createTableSql(const TableDef& table, const QString& schema = QString());
// A table, column or schema name as an SQL identifier: in double quotes, inner quotes doubled.
QString sqlIdentifier(const QString& name);
QString declaredType(const ColumnDef& column);

// True only when all eleven table files exist in the folder.
bool isShopDatabase(const QString& dbDir);

// Creates the folder (if needed) and the eleven empty table files with their exact columns.
// Refuses a folder that already holds any of the files. False with a German message on failure.
bool createShopTables(const QString& dbDir, QString* error = nullptr);

} // namespace ladora
