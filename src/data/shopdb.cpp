/*
 * Holds one named SQLite connection on a shop folder. It opens the main table's file and attaches
 * every other table file under its own table name, so one connection reaches all eleven tables.
 * Until open succeeds, folder and database return empty values and inTransaction fails. close,
 * which the destructor also calls, rolls back a pending transaction and removes the connection.
 * inTransaction nests: m_depth counts the active levels and m_failed carries an inner failure up
 * to the outermost level, which alone begins, commits or rolls back.
 */
#include "data/shopdb.h"
#include "data/dataset.h"

#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace ladora {

ShopDb::ShopDb(const QString& connectionName) : m_name(connectionName) {}

ShopDb::~ShopDb()
{
    close();
}

bool ShopDb::open(const QString& dbDir, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // The path is normalised so that, for example, "db/" and "./db" name the same folder, and
    // opening an already open folder does nothing.
    const QString folder = QDir::cleanPath(QFileInfo(dbDir).absoluteFilePath());
    if (isOpen() && folder == m_folder)
        return true;
    close();
    if (!isShopDatabase(folder))
        return fail(QStringLiteral("Der Ordner '%1' enthält keine vollständige Shop-Datenbank.")
                        .arg(QDir::toNativeSeparators(folder)));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(shopTableFile(folder, QString::fromLatin1(kMainTable)));
    // Statements wait up to 5000 ms for a lock held by another connection before failing as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    QString message;
    if (!db.open()) {
        message = databaseErrorText(db.lastError());
    } else {
        QSqlQuery q(db);
        for (const QString& table : shopTableNames()) {
            if (table == QLatin1String(kMainTable))
                continue;
            // the alias is one of our fixed table names; the path is bound
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + table);
            q.addBindValue(shopTableFile(folder, table));
            if (!q.exec()) {
                message = databaseErrorText(q.lastError());
                break;
            }
        }
    }
    if (!message.isEmpty()) {
        db.close();
        // The handle is emptied before removeDatabase, so the connection is not reported as still
        // in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return fail(QStringLiteral("Shop-Datenbank '%1' kann nicht geöffnet werden:\r%2")
                        .arg(QDir::toNativeSeparators(folder), message));
    }
    m_folder = folder;
    m_depth = 0;
    m_failed = false;
    // Runs only after m_folder is set, because it reads the folder from there.
    removeStaleSuperJournals(db);
    return true;
}

void ShopDb::removeStaleSuperJournals(const QSqlDatabase& db) const
{
    const QDir dir(m_folder);
    const QString mainFile = QFileInfo(shopTableFile(m_folder, QString::fromLatin1(kMainTable))).fileName();
    // SQLite writes a super-journal named after the main file with "-mj" and a suffix when one
    // transaction changes several attached files.
    const QStringList superJournals = dir.entryList({mainFile + QStringLiteral("-mj*")}, QDir::Files);
    if (superJournals.isEmpty())
        return;
    // a first read of each table rolls its hot journal back; a super-journal no journal names any
    // more is left over from a save that was killed
    QSqlQuery q(db);
    for (const QString& table : shopTableNames()) {
        const QString schema = table == QLatin1String(kMainTable) ? QStringLiteral("main") : table;
        // Any failing read stops the cleanup and keeps every super-journal.
        if (!q.exec(QStringLiteral("select count(*) from %1.sqlite_master").arg(schema)))
            return;
    }
    q.finish();
    QList<QByteArray> journals;
    for (const QString& name : dir.entryList({QStringLiteral("*-journal")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return; // cannot tell: keep them all
        journals << f.readAll();
    }
    for (const QString& name : superJournals) {
        const QByteArray key = name.toUtf8();
        // A super-journal is deleted only when its file name appears in no journal's content.
        if (std::none_of(journals.cbegin(), journals.cend(), [&key](const QByteArray& j) { return j.contains(key); }))
            QFile::remove(dir.filePath(name));
    }
}

void ShopDb::close()
{
    if (!QSqlDatabase::contains(m_name)) {
        m_folder.clear();
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            // A transaction still open from inTransaction is rolled back, not committed.
            if (m_depth > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
    m_folder.clear();
    m_depth = 0;
}

bool ShopDb::isOpen() const
{
    return !m_folder.isEmpty() && QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString ShopDb::folder() const
{
    return isOpen() ? m_folder : QString();
}

QSqlDatabase ShopDb::database() const
{
    return isOpen() ? QSqlDatabase::database(m_name, false) : QSqlDatabase();
}

bool ShopDb::inTransaction(const std::function<bool(QString* error)>& work, QString* error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("Keine Shop-Datenbank geöffnet.");
        return false;
    }
    const bool outer = m_depth == 0;
    if (outer) {
        if (!database().transaction()) {
            if (error)
                *error = databaseErrorText(database().lastError());
            return false;
        }
        m_failed = false;
    }
    ++m_depth;
    bool ok = false;
    try {
        ok = work(error);
    } catch (...) {
        // This runs only while the connection is still open. The level is undone, and the
        // outermost level rolls back while an inner one marks the failure for its caller; then the
        // exception continues.
        if (isOpen()) {
            --m_depth;
            if (outer)
                database().rollback();
            else
                m_failed = true;
        }
        throw;
    }
    // the work may have closed the connection (fatal error); close() rolled back already
    if (!isOpen())
        return false;
    --m_depth;
    if (!ok)
        m_failed = true;
    if (!outer)
        return ok;
    // Example: an inner call returns false, and the outer work ignores that and returns true.
    // m_failed is still set, so everything rolls back and the call returns false.
    if (m_failed) {
        database().rollback();
        m_failed = false;
        return false;
    }
    // A failed commit is followed by an explicit rollback, so the connection leaves the
    // transaction.
    if (!database().commit()) {
        if (error)
            *error = databaseErrorText(database().lastError());
        database().rollback();
        return false;
    }
    return true;
}

} // namespace ladora
