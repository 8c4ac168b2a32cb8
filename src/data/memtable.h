#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include "data/dataset.h"

namespace ladora {

// An in-memory table: plain rows copied from a dataset, edited by the dialogs and written back by
// the data module. It never touches the shop connection. Every change emits changed() so the
// owner can mark the product as edited.
class TMemTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TMemTable(const QString& name, QObject* parent = nullptr);

    QString name() const { return m_name; }
    bool isActive() const { return m_active; }
    void close();
    // Copies structure and rows of the dataset (which must be open) and opens the table.
    void loadFrom(const TSqlDataSet& source);
    // Opens an empty table with these columns.
    void openEmpty(const QStringList& fields);

    int fieldCount() const { return int(m_fields.size()); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& field) const; // any case, -1 when unknown
    QMetaType::Type fieldType(int column) const { return m_types.value(column, QMetaType::UnknownType); }
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_current; }
    bool moveTo(int row);
    const QVector<QVariant>& row(int r) const { return m_rows.at(r); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }
    bool setValue(int row, int column, const QVariant& value);
    bool setValue(int row, const QString& field, const QVariant& value)
    {
        return setValue(row, fieldIndex(field), value);
    }
    // Appends a row (missing values null), makes it current and emits afterInsert(row) before changed().
    int appendRow(const QVector<QVariant>& values = {});
    bool removeRowAt(int row);
    QList<int> rowsWhere(const QString& field, const QVariant& value) const; // compares as text

    void setDisplayFormat(const QString& field, DisplayFormat format);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void afterInsert(int row);
    void changed();
    void afterScroll();

private:
    QString m_name;
    bool m_active = false;
    QStringList m_fields;
    QList<QMetaType::Type> m_types;
    QList<QVector<QVariant>> m_rows;
    int m_current = -1;
    QHash<int, DisplayFormat> m_formats;
};

} // namespace ladora
