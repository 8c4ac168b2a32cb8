/*
 * Upgrades an older shop database in place inside one exclusive SQLite transaction.
 * upgradeDatabase opens the shop's files under a fresh connection name and hands the connection to
 * Upgrader, whose run adds the columns of each step and fills every row, deletes orphaned
 * assignments before the fifth step, widens two 20-character text columns by rebuilding their
 * tables and finally adds any column the current schema declares. Each failing helper records its
 * message through fail, and a busy file sets the locked flag; upgradeDatabase then rolls back and
 * turns the two into a German error text.
 */
#include "upgrade/dbupgrade.h"
#include "data/schema.h"
#include "data/shopdb.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace ladora {

namespace {

// Another connection (the main program) holds the file longer than the busy timeout.
constexpr const char* kSqliteBusy = "5";

struct ColumnInfo
{
    QString name;
    QString type;
    bool notNull = false;
    QString defaultSql;
    int pk = 0;
};

// A column an upgrade step adds: its kind and length as the step knows it (the current schema's
// declaration wins when it has the column).
struct StepColumn
{
    const char* name;
    ColumnKind kind;
    // 0 when the step gives no length.
    int length = 0;
};

// Columns added together to one table; a column the table already has is skipped.
struct Step
{
    const char* table;
    QList<StepColumn> columns;
};

// The steps in their order; step 5, the clean-up of "zuordnung", runs between the fourth and the sixth.
const QList<Step>& addSteps()
{
    // run() calls cleanAssignments before index 4, so the first four entries come before the
    // clean-up and the last three after it; the order of entries matters.
    static const QList<Step> steps = {
        {"shop",
         {{"FTP_Loeschen", ColumnKind::Logical},
          {"FTP_Ersetzen", ColumnKind::Logical},
          {"FTP_Dateiersatz", ColumnKind::Memo},
          {"HTTP_Proxy", ColumnKind::Logical},
          {"HTTP_ProxyName", ColumnKind::Text, 20},
          {"HTTP_ProxyPort", ColumnKind::Integer},
          {"HTTP_ProxyPasswort", ColumnKind::Text, 20}}},
        {"shop",
         {{"HTTP_ProxyUsername", ColumnKind::Text, 20},
          {"Nachnahme_Entfall", ColumnKind::Logical},
          {"Nachnahme_Entfall_Ab", ColumnKind::Number}}},
        {"shop", {{"ArtikelNr_Sichtbar", ColumnKind::Logical}, {"BestellNr_Sichtbar", ColumnKind::Logical}}},
        {"versand", {{"Versand_Entfall", ColumnKind::Logical}, {"Versand_Entfall_Ab", ColumnKind::Number}}},
        {"shop", {{"Ohne_MWSt_Sichtbar", ColumnKind::Logical}}},
        {"shop", {{"ArtikelNrHint_Sichtbar", ColumnKind::Logical}, {"BestellNrHint_Sichtbar", ColumnKind::Logical}}},
        {"produkt", {{"Datum", ColumnKind::Date}}},
    };
    return steps;
}

// The length in a declared type such as "VARCHAR(20)" or "CHAR (20)"; 0 when it has none.
int declaredLength(const QString& type)
{
    // Captures the first number inside parentheses, allowing spaces and a second number:
    // "VARCHAR(20)" gives 20, "NUMERIC(10, 2)" gives 10, "TEXT" gives 0.
    static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\)"));
    const QRegularExpressionMatch m = re.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Runs the upgrade on one connection. Every helper returns false on its first failure and leaves
// the message in m_error; nothing is undone here, so the caller rolls back the open transaction.
class Upgrader
{
public:
    Upgrader(QSqlDatabase db, const DbUpgradeOptions& options) : m_db(std::move(db)), m_options(options) {}

    QString error() const { return m_error; }
    bool locked() const { return m_locked; }

    // Prepares and runs one statement with positional values, on a fresh query object each time.
    bool exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(m_db);
        return run(q, sql, values);
    }

    // Rows of a query as lists of values; the statement is finished before returning, so no reader
    // holds a table that is dropped afterwards.
    bool select(const QString& sql, const QVariantList& values, QList<QVariantList>* rows)
    {
        rows->clear();
        QSqlQuery q(m_db);
        // Only next() is used, so forward-only spares the driver from caching rows.
        q.setForwardOnly(true);
        if (!run(q, sql, values))
            return false;
        const int width = q.record().count();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < width; ++i)
                row.append(q.value(i));
            rows->append(row);
        }
        return true;
    }

    // A negative timeout is taken as 0. BEGIN EXCLUSIVE takes the write lock before any change, so
    // a file held by another connection fails here as busy instead of part-way through.
    bool begin()
    {
        return exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, m_options.busyTimeoutMs))) &&
               exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    bool commit() { return exec(QStringLiteral("COMMIT")); }
    // Runs its own query outside run(), so its outcome does not overwrite m_error or m_locked,
    // which still describe the failure that led here.
    void rollback()
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }

    bool run()
    {
        const QList<Step>& steps = addSteps();
        for (int i = 0; i < steps.size(); ++i) {
            // The clean-up sits between the fourth and fifth entries of addSteps.
            if (i == 4 && !cleanAssignments())
                return false;
            if (!addStep(steps.at(i)))
                return false;
        }
        // Widening comes after the step columns and before the schema columns; && stops at the
        // first failure.
        return widen(QStringLiteral("produkt"), QStringLiteral("ArtikelNr")) &&
               widen(QStringLiteral("preis"), QStringLiteral("BestellNr")) && addSchemaColumns();
    }

    // Returns false so it can end a return expression; upgradeDatabase uses it for the error of
    // its beforeCommit hook.
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

private:
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& values)
    {
        if (!q.prepare(sql))
            return fail(q.lastError());
        for (const QVariant& v : values)
            q.addBindValue(v);
        return q.exec() || fail(q.lastError());
    }

    // m_locked follows each failure: a busy code sets it, any other error clears it. The
    // database's own text is preferred when present.
    bool fail(const QSqlError& e)
    {
        const QString code = e.nativeErrorCode();
        m_locked = code == QLatin1String(kSqliteBusy);
        return fail(e.databaseText().isEmpty() ? e.text() : e.databaseText());
    }

    // Every table lives in a file of its own: "shop" is the connection's main database, the others
    // are attached under their table names.
    static QString schemaOf(const QString& table)
    {
        // The main table maps to the schema "main"; every other table name doubles as its schema
        // name.
        return table == QLatin1String(ShopDb::kMainTable) ? QStringLiteral("main") : table;
    }

    // The table as its file names it (any case), qualified with its schema.
    bool qualified(const QString& table, QString* name, QString* realName = nullptr)
    {
        const QString schema = sqlIdentifier(schemaOf(table));
        QList<QVariantList> rows;
        // COLLATE NOCASE finds the table however the file spells it, e.g. "Produkt" for "produkt".
        if (!select(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name=? COLLATE NOCASE")
                        .arg(schema),
                    {table}, &rows))
            return false;
        if (rows.isEmpty())
            return fail(QStringLiteral("Die Datei '%1.db' enthält die Tabelle '%1' nicht.").arg(table));
        // The stored spelling is kept, so later lookups by exact name in sqlite_master and
        // sqlite_sequence match it.
        const QString real = rows.first().first().toString();
        *name = schema + QLatin1Char('.') + sqlIdentifier(real);
        if (realName)
            *realName = real;
        return true;
    }

    bool columns(const QString& table, QList<ColumnInfo>* result)
    {
        QString name;
        QString real;
        if (!qualified(table, &name, &real))
            return false;
        QList<QVariantList> rows;
        // table_info of the schema-qualified real name; the rows come back in column order.
        if (!select(QStringLiteral("PRAGMA %1.table_info(%2)").arg(sqlIdentifier(schemaOf(table)), sqlIdentifier(real)),
                    {}, &rows))
            return false;
        result->clear();
        // Index 0 of each row, the column id, is not kept.
        for (const QVariantList& r : rows)
            result->append({r.value(1).toString(), r.value(2).toString(), r.value(3).toInt() != 0,
                            r.value(4).toString(), r.value(5).toInt()});
        return true;
    }

    // Case-insensitive, first match; the pointer points into cols and is valid only while that
    // list lives unchanged.
    static const ColumnInfo* find(const QList<ColumnInfo>& cols, const QString& name)
    {
        for (const ColumnInfo& c : cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

    // The current schema's column wins; otherwise the step's kind and length with no default, e.g.
    // HTTP_ProxyName as text of 20.
    static ColumnDef definition(const QString& table, const StepColumn& c)
    {
        const QString name = QString::fromLatin1(c.name);
        if (const TableDef* t = shopTableDef(table))
            if (const ColumnDef* def = t->column(name))
                return *def;
        return {name, c.kind, c.length, {}};
    }

    bool addColumn(const QString& table, const ColumnDef& c)
    {
        // SQLite's ALTER TABLE ADD COLUMN cannot add a primary key column, so a missing key column
        // ends the upgrade with a message naming table and column.
        if (c.kind == ColumnKind::AutoIncrement)
            return fail(QStringLiteral("Der Tabelle '%1' fehlt die Schlüsselspalte '%2'.").arg(table, c.name));
        QString name;
        if (!qualified(table, &name))
            return false;
        QString sql =
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(name, sqlIdentifier(c.name), declaredType(c));
        // The default is appended as raw SQL text, as the definition holds it.
        if (!c.defaultValue.isEmpty())
            sql += QStringLiteral(" DEFAULT ") + c.defaultValue;
        return exec(sql);
    }

    // The value a column gets in every row when a step adds it; invalid: none.
    QVariant fillValue(const ColumnDef& c) const
    {
        // FTP_Dateiersatz gets redirectPage, a date column today's date in ISO form (yyyy-MM-dd),
        // logical and number columns 0; anything else stays as ADD COLUMN left it.
        if (c.name.compare(QLatin1String("FTP_Dateiersatz"), Qt::CaseInsensitive) == 0)
            return redirectPage();
        if (c.kind == ColumnKind::Date)
            return m_options.today.toString(Qt::ISODate);
        if (c.kind == ColumnKind::Logical || c.kind == ColumnKind::Number)
            return 0;
        return {};
    }

    bool addStep(const Step& step)
    {
        const QString table = QString::fromLatin1(step.table);
        QList<ColumnInfo> cols;
        // The column list is read once per step; the names within one step differ, so it needs no
        // refresh after each ADD COLUMN.
        if (!columns(table, &cols))
            return false;
        QStringList sets;
        QVariantList values;
        for (const StepColumn& sc : step.columns) {
            const ColumnDef def = definition(table, sc);
            // An existing column is neither added nor filled, so running the upgrade again leaves
            // its values alone.
            if (find(cols, def.name))
                continue;
            if (!addColumn(table, def))
                return false;
            const QVariant fill = fillValue(def);
            if (fill.isValid()) {
                sets << sqlIdentifier(def.name) + QStringLiteral("=?");
                values << fill;
            }
        }
        if (sets.isEmpty())
            return true;
        QString name;
        // One UPDATE without WHERE fills every row for all columns this step added; e.g. adding
        // Nachnahme_Entfall and Nachnahme_Entfall_Ab sets both to 0, while HTTP_ProxyUsername in
        // the same step gets no value.
        return qualified(table, &name) &&
               exec(QStringLiteral("UPDATE %1 SET %2").arg(name, sets.join(QLatin1Char(','))), values);
    }

    // Assignments whose product is gone; a row without a product is gone as well.
    bool cleanAssignments()
    {
        QString zuordnung;
        QString produkt;
        // The subquery skips NULL ids: NOT IN against a list holding NULL is never true, so a
        // single NULL id would make the delete keep every orphan.
        return qualified(QStringLiteral("zuordnung"), &zuordnung) && qualified(QStringLiteral("produkt"), &produkt) &&
               exec(QStringLiteral("DELETE FROM %1 WHERE produkt_id IS NULL OR produkt_id NOT IN "
                                   "(SELECT id FROM %2 WHERE id IS NOT NULL)")
                        .arg(zuordnung, produkt));
    }

    // A text column of 20 characters becomes one of 40: SQLite changes no declared type in place, so
    // the table is built anew with every other column, row, id and the id counter as they were. The
    // columns are taken from table_info (type, key, NOT NULL, default): the shop tables use no other
    // constraint.
    bool widen(const QString& table, const QString& column)
    {
        QList<ColumnInfo> cols;
        if (!columns(table, &cols))
            return false;
        const ColumnInfo* col = find(cols, column);
        // Nothing to do when the column is missing or already has another length, e.g. VARCHAR(40)
        // or TEXT, so a second run skips it.
        if (!col || declaredLength(col->type) != 20)
            return true;
        // The fallback type when the current schema does not declare the column.
        ColumnDef wanted{column, ColumnKind::Text, 40, {}};
        if (const TableDef* t = shopTableDef(table))
            if (const ColumnDef* def = t->column(column))
                wanted = *def;
        const QString wantedType = declaredType(wanted);
        // col->name is the table's own spelling, which rebuild compares case-sensitively.
        return rebuild(table, cols, col->name, wantedType);
    }

    bool rebuild(const QString& table, const QList<ColumnInfo>& cols, const QString& column, const QString& newType)
    {
        const QString schema = sqlIdentifier(schemaOf(table));
        QString name;
        QString realName;
        QList<QVariantList> rows;
        if (!qualified(table, &name, &realName) ||
            !select(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type='table' AND name=?").arg(schema),
                    {realName}, &rows))
            return false;
        // Whether the key counts with AUTOINCREMENT is read from the text of the stored CREATE
        // statement.
        const bool autoIncrement = !rows.isEmpty() && rows.first().first().toString().contains(
                                                          QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        // indexes and triggers go with the old table and are made again on the new one
        QList<QVariantList> extras;
        // Automatic indexes of UNIQUE and PRIMARY KEY constraints have no sql and come back from
        // the new table's own definition.
        if (!select(QStringLiteral("SELECT type, sql FROM %1.sqlite_master WHERE type IN ('index','trigger') AND "
                                   "tbl_name=? AND sql IS NOT NULL")
                        .arg(schema),
                    {realName}, &extras))
            return false;
        // Stays -1 when sqlite_sequence has no row for the table.
        qint64 counter = -1;
        if (autoIncrement) {
            QList<QVariantList> seq;
            if (!select(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name=?").arg(schema), {realName},
                        &seq))
                return false;
            if (!seq.isEmpty())
                counter = seq.first().first().toLongLong();
        }

        QStringList defs;
        QStringList keys;
        // Key columns in column order; a single key column is declared inline, which SQLite
        // requires for AUTOINCREMENT, and several become a table constraint.
        for (const ColumnInfo& c : cols)
            if (c.pk > 0)
                keys << sqlIdentifier(c.name);
        for (const ColumnInfo& c : cols) {
            QString d = sqlIdentifier(c.name);
            const QString type = c.name == column ? newType : c.type;
            if (!type.isEmpty())
                d += QLatin1Char(' ') + type;
            if (keys.size() == 1 && c.pk > 0)
                d += autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
            if (c.notNull)
                d += QStringLiteral(" NOT NULL");
            if (!c.defaultSql.isEmpty())
                d += QStringLiteral(" DEFAULT ") + c.defaultSql;
            defs << d;
        }
        if (keys.size() > 1)
            defs << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));

        // A fresh name per rebuild, so the temporary table cannot meet an existing one.
        const QString temp = QStringLiteral("ladora_upgrade_") + QUuid::createUuid().toString(QUuid::Id128);
        const QString tempName = schema + QLatin1Char('.') + sqlIdentifier(temp);
        QStringList names;
        for (const ColumnInfo& c : cols)
            names << sqlIdentifier(c.name);
        // The copy names every column on both sides, so values land in their own columns. Dropping
        // the old table removes its indexes and triggers, and the rename gives the new one the
        // stored spelling.
        if (!exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tempName, defs.join(QStringLiteral(", ")))) ||
            !exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                      .arg(tempName, names.join(QLatin1Char(',')), name)) ||
            !exec(QStringLiteral("DROP TABLE %1").arg(name)) ||
            !exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tempName, sqlIdentifier(realName))))
            return false;
        if (autoIncrement) {
            // the counter stays where it was, so ids of deleted rows are not handed out again
            QList<QVariantList> top;
            if (!select(QStringLiteral("SELECT max(rowid) FROM %1").arg(name), {}, &top))
                return false;
            // max(rowid) of an empty table is NULL, read as 0. E.g. a counter of 120 with highest
            // row 95 stays 120, so the next id is 121.
            const qint64 seq = qMax(counter, top.isEmpty() ? 0 : top.first().first().toLongLong());
            // Any row under the real or the temporary name is removed and a single row under the
            // real name written.
            if (!exec(QStringLiteral("DELETE FROM %1.sqlite_sequence WHERE name IN (?, ?)").arg(schema),
                      {realName, temp}) ||
                !exec(QStringLiteral("INSERT INTO %1.sqlite_sequence (name, seq) VALUES (?, ?)").arg(schema),
                      {realName, seq}))
                return false;
        }
        // value(0) is the type, value(1) the CREATE statement; each is rerun with its object name
        // qualified by the table's schema.
        for (const QVariantList& e : extras)
            if (!exec(inSchema(e.value(1).toString(), e.value(0).toString(), schemaOf(table))))
                return false;
        return true;
    }

    // "CREATE INDEX x ON t(...)" as stored names no schema; outside "main" it needs one.
    static QString inSchema(const QString& sql, const QString& type, const QString& schema)
    {
        // The schema is put in front of the object name right after the CREATE ... INDEX or
        // TRIGGER head, e.g. "CREATE UNIQUE INDEX ix ON produkt(ArtikelNr)" gets the schema before
        // ix; text that does not match the head comes back unchanged.
        const QString word = type == QLatin1String("trigger") ? QStringLiteral("TRIGGER") : QStringLiteral("INDEX");
        const QRegularExpression head(
            QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+|TEMP\\s+|TEMPORARY\\s+)?%1\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?")
                .arg(word),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = head.match(sql);
        if (!m.hasMatch())
            return sql;
        return sql.left(m.capturedEnd()) + sqlIdentifier(schema) + QLatin1Char('.') + sql.mid(m.capturedEnd());
    }

    // Columns the current schema declares and an older table lacks, taken along with their
    // declared type and default.
    bool addSchemaColumns()
    {
        // Runs last, after the steps and the rebuilds; columns added here get only their declared
        // default, with no UPDATE of existing rows.
        for (const TableDef& t : shopTableDefs()) {
            QList<ColumnInfo> cols;
            if (!columns(t.name, &cols))
                return false;
            for (const ColumnDef& c : t.columns)
                if (!find(cols, c.name) && !addColumn(t.name, c))
                    return false;
        }
        return true;
    }

    QSqlDatabase m_db;
    DbUpgradeOptions m_options;
    QString m_error;
    // Set by the most recent failure of a prepare or a statement.
    bool m_locked = false;
};

} // namespace

// The lines are joined with CRLF and no trailing line break; {START_SIDE} stays in the text as it
// stands.
QString redirectPage()
{
    return QStringList{QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
                       QStringLiteral("<html>"),
                       QStringLiteral("<head>"),
                       QStringLiteral("<title>Weiterleitung</title>"),
                       QStringLiteral("<script type=\"text/javascript\">top.location.href=\"{START_SIDE}\";</script>"),
                       QStringLiteral("</head>"),
                       QStringLiteral("<body>"),
                       QStringLiteral("Diese Seite ist nicht mehr aktuell"),
                       QStringLiteral("</body>"),
                       QStringLiteral("</html>")}
        .join(QStringLiteral("\r\n"));
}

DbUpgradeOutcome upgradeDatabase(const QString& dbDir, const DbUpgradeOptions& options,
                                 const std::function<bool(QString* error)>& beforeCommit, QString* error)
{
    // A folder that is not a shop database is left untouched and reported as Skipped.
    if (!isShopDatabase(dbDir))
        return DbUpgradeOutcome::Skipped;
    const QString folder = QDir::toNativeSeparators(dbDir);
    // error may be null. A busy file gives the message asking the user to close the program, which
    // names only the folder; any other failure appends the detail message.
    auto failed = [&](const QString& message, bool locked) {
        if (error)
            *error = locked
                         ? QStringLiteral("Die Datenbank '%1' ist gesperrt: Ladora hat den Shop noch geöffnet.\r\r"
                                          "Beenden Sie Ladora und starten Sie das Upgrade erneut.")
                               .arg(folder)
                         : QStringLiteral("Die Datenbank '%1' kann nicht angepasst werden:\r%2").arg(folder, message);
        return DbUpgradeOutcome::Failed;
    };

    // A fresh connection name, so it never clashes with another connection of the process.
    ShopDb shopDb(QStringLiteral("ladora_upgrade_") + QUuid::createUuid().toString(QUuid::Id128));
    QString message;
    if (!shopDb.open(dbDir, &message))
        return failed(message, false);
    bool ok = false;
    bool locked = false;
    {
        // The block ends the Upgrader, and its copy of the connection, before shopDb.close().
        Upgrader up(shopDb.database(), options);
        if (up.begin()) {
            QString stepError;
            ok = up.run();
            // The hook runs inside the transaction after all steps; its false aborts the upgrade
            // with its own text.
            if (ok && beforeCommit && !beforeCommit(&stepError))
                ok = up.fail(stepError);
            // A failed COMMIT is rolled back too; when begin fails, this block is skipped and no
            // rollback is attempted.
            ok = ok && up.commit();
            if (!ok)
                up.rollback();
        }
        message = up.error();
        locked = up.locked();
    }
    shopDb.close();
    return ok ? DbUpgradeOutcome::Done : failed(message, locked);
}

} // namespace ladora
