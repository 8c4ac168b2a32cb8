#pragma once
#include "support/errors.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSqlError;

namespace ladora {

// How grid columns show values: money as "0,00" (empty for null), percentages with " %".
enum class DisplayFormat { Plain, Price, Percent };
QString displayText(const QVariant& value, DisplayFormat format);
// A logical column's value as a Boolean: 0/1, and text written by older statements ('true').
QVariant logicalValue(const QVariant& value);

// databaseErrorText() of the error display for a failed query or connection.
QString databaseErrorText(const QSqlError& error);

// A dataset: the rows of one statement with a current row and the browse/edit/insert states the
// data-bound dialogs rely on, and a table model for views. The statement's values are bound, never
// formatted in. With an update table set, post and delete write that table by its "id" column or,
// for tables without one, by SQLite's rowid (read along as a hidden last column).
class TSqlDataSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    using ErrorHandler = std::function<void(const QString& message)>;

    explicit TSqlDataSet(const QString& name, QObject* parent = nullptr);

    QString name() const { return m_name; }
    // Changing the statement closes the dataset.
    void setStatement(const QString& sql, const QVariantList& binds = {});
    QString statement() const { return m_sql; }
    QVariantList binds() const { return m_binds; }
    void setUpdateTable(const QString& table);
    QString updateTable() const { return m_table; }
    // Holds only the current row and moves by the "id" key in SQL (positions and counts by SQL too),
    // for a statement over a large table of which one row is worked on; the rows go in key order.
    // Needs an update table with an "id" column. Changing it closes the dataset.
    void setKeyedNavigation(bool keyed);
    // Called with the German message when a statement fails (the data module makes it fatal).
    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }
    QString lastError() const { return m_lastError; }
    // Runs before a row is written; may change values of the row, or refuse with a message.
    using BeforePost = std::function<bool(TSqlDataSet& set, QString* error)>;
    void setBeforePost(BeforePost hook) { m_beforePost = std::move(hook); }

    bool open(const QSqlDatabase& db);
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isModified() const { return m_state == State::Edit || m_state == State::Insert; }
    // Reads the statement again and returns to the row with the same key (or the same position).
    bool refresh();

    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const; // -1 when there is no row
    bool moveTo(int row);
    void first() { moveTo(0); }
    void last() { moveTo(recordCount() - 1); }
    void next() { moveTo(recNo() + 1); }
    void prior() { moveTo(recNo() - 1); }
    bool locate(const QString& field, const QVariant& value); // compares as text, case-insensitive

    int fieldCount() const;
    QStringList fieldNames() const;
    int fieldIndex(const QString& field) const; // any case; -1 when unknown
    QMetaType::Type fieldType(int column) const;
    QVariant value(int column) const; // of the current row, with pending edits
    QVariant value(const QString& field) const;
    QVariant rowValue(int row, int column) const;
    bool setValue(int column, const QVariant& value); // puts a browsed row into edit state
    bool setValue(const QString& field, const QVariant& value);

    bool edit();
    bool append(); // new row at the end, current, in insert state; emits afterInsert
    bool post();
    void cancel();
    bool deleteRecord();
    QVariant lastInsertId() const { return m_lastInsertId; }

    void setDisplayFormat(const QString& field, DisplayFormat format);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void afterOpen();
    void afterClose();
    void afterScroll();
    void afterInsert();
    void afterPost();
    void afterDelete();
    void afterCancel();
    void valueChanged(int column); // an edit of the current row

private:
    bool fail(const QString& message);
    bool exec(class QSqlQuery& q, const QString& sql, const QVariantList& binds);
    QVariant keyValue(int row) const;
    QString keyColumn() const;
    bool reloadRow(int row, const QVariant& key);
    // Keyed navigation: the row of the statement that the condition and order find first, made the
    // current one at the given position; false when there is none (or on an error, then reported).
    bool fetchKeyed(const QString& condition, const QVariantList& binds, bool descending, int offset, int position,
                    bool* found);
    int countKeyed(const QString& condition, const QVariantList& binds);
    bool moveKeyed(int row);

    QString m_name;
    QString m_sql;
    QVariantList m_binds;
    QString m_table;
    bool m_hiddenRowId = false;
    QSqlDatabase m_db;
    QSqlRecord m_record; // field names and types, hidden rowid included
    QList<QVector<QVariant>> m_rows;
    QVector<QVariant> m_backup; // the current row before the edit
    QVector<bool> m_modified;
    int m_current = -1; // into m_rows
    bool m_keyed = false;
    int m_count = 0;     // keyed: the rows of the statement
    int m_position = -1; // keyed: the position of the current stored row
    State m_state = State::Inactive;
    QVariant m_lastInsertId;
    QString m_lastError;
    ErrorHandler m_onError;
    BeforePost m_beforePost;
    QHash<int, DisplayFormat> m_formats;
};

} // namespace ladora
