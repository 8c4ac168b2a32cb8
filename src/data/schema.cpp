/*
 * Describes every shop table's columns in code, turns each description into an SQLite CREATE TABLE
 * statement, and finds or creates the per-table database files in a shop folder. The small
 * builders in the anonymous namespace fill ColumnDef values, and buildTables assembles them into
 * the table list. shopTableDefs keeps that list in a function-local static, so every lookup
 * returns pointers into the same list for the whole run. createShopTables first checks that no
 * table file exists yet, then opens each file on its own short-lived connection and runs the
 * statement createTableSql builds. isShopDatabase and shopTableFile read the same folder layout
 * back.
 */
#include "data/schema.h"

#include "support/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace ladora {

namespace {

// Text columns are the only kind with a length, which declaredType turns into the n of VARCHAR(n).
// There is no default, so new rows hold null.
ColumnDef text(const char* name, int length)
{
    return {QString::fromUtf8(name), ColumnKind::Text, length, {}};
}
ColumnDef memo(const char* name)
{
    return {QString::fromUtf8(name), ColumnKind::Memo, 0, {}};
}
// New rows read as false rather than null, so "where ausgeschnitten=false" finds them.
ColumnDef logical(const char* name)
{
    return {QString::fromUtf8(name), ColumnKind::Logical, 0, QStringLiteral("0")};
}
// The default is an SQL literal pasted into the statement unchanged. The empty string means no
// DEFAULT clause, because createTableSql skips empty defaults.
ColumnDef integer(const char* name, const char* def = "")
{
    return {QString::fromUtf8(name), ColumnKind::Integer, 0, QString::fromUtf8(def)};
}
ColumnDef number(const char* name, const char* def = "")
{
    return {QString::fromUtf8(name), ColumnKind::Number, 0, QString::fromUtf8(def)};
}
ColumnDef date(const char* name)
{
    return {QString::fromUtf8(name), ColumnKind::Date, 0, {}};
}
// Every table with an autoincrement key names it "id". The indexer table instead has a plain
// integer id that defaults to 0.
ColumnDef autoId()
{
    return {QStringLiteral("id"), ColumnKind::AutoIncrement, 0, {}};
}

// These lengths end up only in the declared types. SQLite does not cut longer text, so the lengths
// serve the dialogs that read sizes back.
constexpr int kName = 100; // names of people, firms, places, methods
constexpr int kLong = 255; // paths, addresses, captions
constexpr int kPhone = 40;
constexpr int kZip = 20;
constexpr int kAlign = 10; // left / center / right

// Builds the eleven tables in alphabetical order. This order is the order of shopTableNames, of
// the files created and of the databases attached when a shop is opened. Column order within a
// table is the stored column order.
QList<TableDef> buildTables()
{
    QList<TableDef> t;
    t.append({QStringLiteral("eigenschaft"),
              {autoId(), integer("produkt_id"), integer("preis_id"), text("Bezeichnung", kLong), memo("Optionen")}});
    t.append({QStringLiteral("indexer"), {integer("id", "0")}});
    t.append({QStringLiteral("kreditkarte"), {text("Kreditkartenname", kName), logical("Kreditkarte_Sichtbar")}});
    t.append({QStringLiteral("link"),
              {autoId(), integer("kennung", "6"), text("Linktext", kLong), logical("Sichtbar"), integer("posi"),
               integer("sort_menu"), integer("sort_tree_oben"), integer("sort_tree_unten"), text("Bezeichnung", kLong),
               text("Untertitel", kLong), memo("Beschreibung"), text("Abbildung", kLong), text("Ausrichtung", kAlign),
               text("Link", kLong), text("Linktarget", 20), logical("Extern"), logical("Infofenster"),
               text("PopupData", kLong), logical("Rahmen"), logical("NoHinweise"), integer("Metatag_id"),
               memo("Metatags"), text("Linkformat", kLong), text("Linkimage", kLong), text("Firmenname", kName),
               text("Name", kName), text("Strasse", kName), text("PLZ", kZip), text("Ort", kName),
               text("Telefon", kPhone), text("Fax", kPhone), text("Email", kLong),
               // read by the link pages of the generator
               memo("Text")}});
    t.append({QStringLiteral("pool"), {text("Name", kLong), integer("Spezial", "0")}});
    t.append({QStringLiteral("preis"),
              {autoId(), integer("produkt_id"), text("BestellNr", 40), number("Betrag"), number("Betrag2"),
               integer("Anzahl2"), number("Betrag3"), integer("Anzahl3"),
               // content for the price per unit and the label that tells variants apart
               number("Inhalt", "0"), text("Einheit", 10), number("Bezugsmenge", "0"), text("Bezugseinheit", 10),
               text("Variante", kName)}});
    t.append({QStringLiteral("produkt"),
              {autoId(), text("ArtikelNr", 40), text("Produktbezeichnung", kLong), text("Untertitel", kLong),
               text("Hersteller", kName), memo("Kurzbeschreibung"), logical("RahmenKurz"), memo("Detailbeschreibung"),
               logical("RahmenDetail"), memo("Besonderheiten"), memo("Anhang"), text("Abbildung", kLong),
               text("Abbildung_Detail", kLong), text("Ausrichtung", kAlign), text("Ausrichtung_Detail", kAlign),
               logical("Sichtbar"), logical("Sichtbar_Detail"), integer("Umsatzsteuer_Id", "0"), date("Datum"),
               logical("ausgeschnitten"), logical("kopie"),
               // empty: the shop's default delivery time
               text("Lieferzeit", kLong)}});
    t.append(
        {QStringLiteral("shop"),
         {text("design", kLong), text("Browsertitel", kLong), text("Waehrung", 20), memo("Metatags"),
          logical("Umsatzsteuer_Sichtbar"), logical("Ohne_MWSt_Sichtbar"), logical("ArtikelNr_Sichtbar"),
          logical("BestellNr_Sichtbar"), logical("ArtikelNrHint_Sichtbar"), logical("BestellNrHint_Sichtbar"),
          memo("VText_Inland"), memo("VText_Ausland"), logical("VText_Ausland_Sichtbar"), memo("Lastschrift"),
          logical("Lastschrift_Sichtbar"), memo("Nachnahme"), logical("Nachnahme_Sichtbar"),
          number("Nachnahmegebühr", "0"), integer("Nachnahmegebühr_Ust_Id", "0"), logical("Nachnahme_Entfall"),
          number("Nachnahme_Entfall_Ab", "0"), memo("Rechnung"), logical("Rechnung_Sichtbar"), memo("Vorkasse"),
          logical("Vorkasse_Sichtbar"), memo("Treuhand"), logical("Treuhand_Sichtbar"), memo("Kreditkarte"),
          logical("Kreditkarte_Sichtbar"), memo("Bestellung_oben"), memo("Bestellung_unten"),
          text("Email_Bestellung", kLong), text("Bestellung_Action", kLong), logical("Fax_Sichtbar"),
          memo("Bestellung_Fax"), text("Faxnummer", kPhone), logical("Postanschrift_Sichtbar"), memo("Postanschrift"),
          text("Postanschrift_Firma", kName), text("Postanschrift_Name", kName), text("Postanschrift_Strasse", kName),
          text("Postanschrift_PLZ", kZip), text("Postanschrift_Ort", kName), text("Postanschrift_Telefon", kPhone),
          text("Email_Postanschrift", kLong), text("shop_url", kLong), text("ftp_server", kLong), integer("ftp_port"),
          text("ftp_verzeichnis", kLong), text("ftp_benutzername", kName),
          // holds the protected form, which is longer than the password itself
          text("ftp_passwort", kLong), logical("ftp_passiv"), logical("ftp_automatik"), logical("FTP_Loeschen"),
          logical("FTP_Ersetzen"), memo("FTP_Dateiersatz"), logical("HTTP_Proxy"), text("HTTP_ProxyName", 20),
          text("HTTP_ProxyUsername", 20),
          // 20 is the length of the password as typed; SQLite keeps the longer protected form
          text("HTTP_ProxyPasswort", 20), integer("HTTP_ProxyPort"), text("Lieferzeit", kLong),
          // 0 FTP, 1 FTPS, 2 SFTP; older shops stay on plain FTP
          integer("ftp_protokoll", "0"), integer("ftp_verbindungen", "3"),
          // the certificates and host keys the owner accepted, one per line
          memo("ftp_fingerabdruck")}});
    t.append({QStringLiteral("ust"), {autoId(), text("Bezeichnung", kName), number("Wert"), integer("Spezial", "0")}});
    t.append(
        {QStringLiteral("versand"),
         {autoId(), text("Versandart", kName), number("Versandkosten"), integer("Umsatzsteuer_Id", "0"),
          logical("Inland"), logical("Versand_Entfall"), number("Versand_Entfall_Ab", "0"), integer("Spezial", "0")}});
    t.append({QStringLiteral("zuordnung"), {integer("kategorie_id"), integer("produkt_id")}});
    return t;
}

} // namespace

// Example: a"b becomes "a""b", and produkt becomes "produkt". Because every name is quoted, column
// names with umlauts such as Nachnahmegebühr pass unchanged.
QString sqlIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Uses the name as it stands. Every built-in name is lower case, so this matches the lower-cased
// name that shopTableFile looks for.
QString TableDef::fileName() const
{
    return name + QStringLiteral(".db");
}

// Scans linearly and compares case-insensitively. The result points into this TableDef's list and
// stays valid as long as the TableDef does.
const ColumnDef* TableDef::column(const QString& columnName) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Built on the first call and kept for the rest of the run, so pointers from shopTableDef and
// column stay valid. C++ makes this first initialisation thread-safe.
const QList<TableDef>& shopTableDefs()
{
    static const QList<TableDef> tables = buildTables();
    return tables;
}

// Example: "Produkt" and "PRODUKT" both find the produkt table, while an unknown name gives
// nullptr.
const TableDef* shopTableDef(const QString& table)
{
    for (const TableDef& t : shopTableDefs())
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList shopTableNames()
{
    QStringList names;
    for (const TableDef& t : shopTableDefs())
        names.append(t.name);
    return names;
}

// The table name is lower-cased first. The exact path is tried before resolveCaseInsensitive. When
// that finds nothing, the exact path is still returned, so callers get a usable path for a file
// that does not exist yet.
QString shopTableFile(const QString& dbDir, const QString& table)
{
    const QString name = table.toLower() + QStringLiteral(".db");
    const QString exact = QDir(dbDir).filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QString other = resolveCaseInsensitive(dbDir, name);
    return other.isEmpty() ? exact : other;
}

// SQLite keeps the declared type text as written, which is what lets field sizes be read back from
// it.
QString declaredType(const ColumnDef& column)
{
    switch (column.kind) {
    case ColumnKind::Text:
        return QStringLiteral("VARCHAR(%1)").arg(column.length);
    case ColumnKind::Memo:
        return QStringLiteral("TEXT");
    case ColumnKind::Logical:
        return QStringLiteral("BOOLEAN");
    case ColumnKind::Integer:
        return QStringLiteral("INTEGER");
    case ColumnKind::Number:
        return QStringLiteral("DOUBLE");
    case ColumnKind::Date:
        return QStringLiteral("DATE");
    case ColumnKind::AutoIncrement:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    // Reached only for a value outside the enumerators, which then falls back to plain TEXT.
    return QStringLiteral("TEXT");
}

// Example for ust with schema "x": CREATE TABLE "x"."ust" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,
// "Bezeichnung" VARCHAR(100), "Wert" DOUBLE, "Spezial" INTEGER DEFAULT 0). Without a schema, the
// table goes into the connection's main database.
QString createTableSql(const TableDef& table, const QString& schema)
{
    QStringList cols;
    for (const ColumnDef& c : table.columns) {
        QString def = sqlIdentifier(c.name) + QLatin1Char(' ') + declaredType(c);
        if (!c.defaultValue.isEmpty())
            def += QStringLiteral(" DEFAULT ") + c.defaultValue;
        cols.append(def);
    }
    const QString name = schema.isEmpty() ? sqlIdentifier(table.name)
                                          : sqlIdentifier(schema) + QLatin1Char('.') + sqlIdentifier(table.name);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, cols.join(QStringLiteral(", ")));
}

bool isShopDatabase(const QString& dbDir)
{
    // An empty path is refused outright. One missing table file is enough for the folder to count
    // as no shop.
    if (dbDir.isEmpty() || !QFileInfo(dbDir).isDir())
        return false;
    for (const TableDef& t : shopTableDefs())
        if (!QFileInfo(shopTableFile(dbDir, t.name)).isFile())
            return false;
    return true;
}

bool createShopTables(const QString& dbDir, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (dbDir.isEmpty())
        return fail(QStringLiteral("Kein Datenbankordner angegeben."));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dbDir))
        return fail(QStringLiteral("Ordner '%1' kann nicht angelegt werden.").arg(QDir::toNativeSeparators(dbDir)));
    // All files are checked before any is written, so a folder holding even one table file is left
    // untouched.
    for (const TableDef& t : shopTableDefs())
        if (QFileInfo::exists(shopTableFile(dbDir, t.name)))
            return fail(QStringLiteral("Tabelle '%1' existiert bereits in '%2'.")
                            .arg(t.fileName(), QDir::toNativeSeparators(dbDir)));

    QStringList created;
    QString message;
    for (const TableDef& t : shopTableDefs()) {
        const QString path = QDir(dbDir).filePath(t.fileName());
        // A unique connection name per table keeps these connections apart from each other and
        // from any connection the program already holds.
        const QString conn = QStringLiteral("ladora_create_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // The inner block ends before removeDatabase, so no QSqlDatabase handle on this
            // connection is alive when it is removed. Otherwise Qt reports the connection as still
            // in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(path);
            if (!db.open()) {
                message = QStringLiteral("Tabelle '%1' kann nicht angelegt werden:\r%2")
                              .arg(t.fileName(), db.lastError().text());
            } else {
                // The path is recorded as soon as the file is open, so a file whose CREATE TABLE
                // fails is deleted too.
                created.append(path);
                QSqlQuery q(db);
                if (!q.exec(createTableSql(t)))
                    message = QStringLiteral("Tabelle '%1' kann nicht angelegt werden:\r%2")
                                  .arg(t.fileName(), q.lastError().text());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        // Stops at the first failure, so later tables are not tried.
        if (!message.isEmpty())
            break;
    }
    if (message.isEmpty())
        return true;
    // Every file this call created is deleted, so a failed run leaves no partial shop behind and a
    // retry does not hit the "already exists" check.
    for (const QString& path : created)
        QFile::remove(path);
    return fail(message);
}

} // namespace ladora
