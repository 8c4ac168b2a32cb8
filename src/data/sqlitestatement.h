#pragma once
#include <QString>
#include <QVariant>

#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

namespace ladora {

// The SQLite handle under a Qt connection; nullptr when it is closed or not SQLite.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// One prepared statement straight on SQLite, for the work on large tables (reading a whole shop,
// importing a catalogue): Qt's driver has SQLite convert every text to UTF-16 and wraps each value
// twice, which is most of the time there. Values are bound, never formatted into the statement.
class SqliteStatement
{
public:
    explicit SqliteStatement(sqlite3* db) : m_db(db) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Prepares the statement (the one held before is dropped).
    bool exec(const char* sql, QString* error);
    // Steps to the next row: false at the end and on an error; failed() tells them apart.
    bool next();
    bool failed() const { return m_failed; }
    // Runs a statement that returns no rows to its end and makes it ready for the next binding.
    bool run();
    void reset();
    // Where the errors of later steps are reported, for a statement prepared once and run for many callers.
    void reportErrorsTo(QString* error) { m_error = error; }
    // Drops the prepared statement, so it holds no lock of a transaction that is to end.
    void finalize();

    // Parameters count from 1. A text bound with bindText is copied; bindTextKept only refers to the
    // bytes, which must stay unchanged until the statement has run.
    void bindText(int i, std::string_view utf8);
    void bindTextKept(int i, std::string_view utf8);
    void bindInt(int i, qint64 value);
    void bindDouble(int i, double value);
    void bindNull(int i);
    // A value as Qt binds it: null, whole numbers, floating point numbers and Booleans as such, all else as text.
    void bindValue(int i, const QVariant& value);

    // The value as the Qt driver returns it: integers as 64-bit numbers, floats as doubles, NULL as a
    // null text, blobs as bytes, everything else as text.
    QVariant value(int i) const;
    QString text(int i) const;
    int integer(int i) const;
    qint64 integer64(int i) const;
    double number(int i) const;
    // The column's text as SQLite holds it (UTF-8), valid until the next step.
    std::string_view utf8(int i) const;

private:
    void fail();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString* m_error = nullptr;
    bool m_failed = false;
};

} // namespace ladora
