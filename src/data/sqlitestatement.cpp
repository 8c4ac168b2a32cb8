/*
 * Runs one prepared SQLite statement on the raw handle under a Qt connection. exec prepares the
 * statement; the caller binds parameters and then either loops over next() for rows or calls run()
 * once per set of bindings. Every step that fails goes through fail, which sets the failed flag
 * and writes a message into the string given to exec or to reportErrorsTo. The readers convert one
 * column of the current row at a time, going through value() for any type they do not read
 * directly.
 */
#include "data/sqlitestatement.h"
#include "support/errors.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace ladora {

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The type-name check rejects handles of drivers other than SQLite.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

bool SqliteStatement::exec(const char* sql, QString* error)
{
    // A statement held before is dropped first; finalizing a null statement does nothing in
    // SQLite.
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_error = error;
    m_failed = false;
    if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) == SQLITE_OK)
        return true;
    fail();
    return false;
}

bool SqliteStatement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

// A returned row also counts as success. The reset afterwards makes the statement ready to run
// again; SQLite keeps the bindings across a reset.
bool SqliteStatement::run()
{
    const int rc = sqlite3_step(m_stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok)
        fail();
    sqlite3_reset(m_stmt);
    return ok;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
}

void SqliteStatement::finalize()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void SqliteStatement::bindText(int i, std::string_view utf8)
{
    sqlite3_bind_text(m_stmt, i, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindTextKept(int i, std::string_view utf8)
{
    // a null pointer would bind NULL instead of the empty text
    sqlite3_bind_text(m_stmt, i, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_STATIC);
}

void SqliteStatement::bindInt(int i, qint64 value)
{
    sqlite3_bind_int64(m_stmt, i, value);
}

void SqliteStatement::bindDouble(int i, double value)
{
    sqlite3_bind_double(m_stmt, i, value);
}

void SqliteStatement::bindNull(int i)
{
    sqlite3_bind_null(m_stmt, i);
}

void SqliteStatement::bindValue(int i, const QVariant& value)
{
    if (value.isNull()) {
        bindNull(i);
        return;
    }
    switch (value.typeId()) {
    // A Boolean is bound as the integer 0 or 1.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        bindInt(i, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bindDouble(i, value.toDouble());
        break;
    default:
        bindText(i, value.toString().toStdString());
    }
}

QVariant SqliteStatement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL:
        // A null variant of type QString.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, i);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, i)));
    }
    default:
        // Only SQLITE_TEXT reaches this point.
        return QVariant(text(i));
    }
}

QString SqliteStatement::text(int i) const
{
    // Other types convert through value(), so an integer 42 gives "42" and NULL gives an empty
    // text; value() calls back only for text columns, so the two never loop.
    if (sqlite3_column_type(m_stmt, i) != SQLITE_TEXT)
        return value(i).toString();
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, i));
}

int SqliteStatement::integer(int i) const
{
    return int(integer64(i));
}

qint64 SqliteStatement::integer64(int i) const
{
    if (sqlite3_column_type(m_stmt, i) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_stmt, i);
    return value(i).toLongLong();
}

double SqliteStatement::number(int i) const
{
    if (sqlite3_column_type(m_stmt, i) == SQLITE_FLOAT)
        return sqlite3_column_double(m_stmt, i);
    return value(i).toDouble();
}

std::string_view SqliteStatement::utf8(int i) const
{
    // sqlite3_column_text turns a numeric column into text; NULL gives an empty view.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return data ? std::string_view(data, size_t(sqlite3_column_bytes(m_stmt, i))) : std::string_view();
}

void SqliteStatement::fail()
{
    m_failed = true;
    // The SQLite message and its extended error code are combined by databaseErrorText.
    if (m_error)
        *m_error =
            databaseErrorText(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::number(sqlite3_extended_errcode(m_db)));
}

} // namespace ladora
