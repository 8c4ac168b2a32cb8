#pragma once
#include "data/fieldtext.h"
#include "import/csvreader.h"
#include "import/importfields.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

namespace ladora {

// The preview grid of the import: one column per value of the first row (not more than the field
// list has fields), titled with the label of the field at that place when it is imported and "?"
// otherwise; one row per row of the file, numbered by its line in the file. Cells are read from the
// file's bytes when they are shown, so 100,000 rows cost no more than the file. A cell can be
// replaced by an edited text, which the import then takes instead of the file's.
class ImportPreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ImportPreviewModel(QObject* parent = nullptr);

    void setTable(CsvTable table);
    const CsvTable& table() const { return m_table; }
    void setFields(const ImportFieldList& fields);
    const ImportFieldList& fields() const { return m_fields; }

    // The whole text of a cell (an edited text when there is one); empty beyond the row's values.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    const QHash<quint64, QString>& edits() const { return m_edits; }
    static quint64 editKey(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    // False for the columns of fields that get none ("EIGENSCHAFT.BEZEICHNUNG", "OPTIONEN").
    bool columnShown(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Ordinary fields show at most this many characters, as the preview table of old held them.
    static constexpr int kShortLength = 255;
    // A description shows this much in its cell; the field editor shows all of it.
    static constexpr int kCellLength = 1000;

private:
    const std::vector<CsvValue>& rowValues(int row) const;

    CsvTable m_table;
    ImportFieldList m_fields;
    QHash<quint64, QString> m_edits;
    mutable int m_cachedRow = -1;
    mutable std::vector<CsvValue> m_cachedValues;
};

// A cell of the preview as the field text editor shows and stores it: the descriptions take text of
// any length, the other fields as much as their column in the shop takes (255 characters where the
// import does not know the field).
class PreviewCellText : public FieldTextTarget
{
public:
    PreviewCellText(ImportPreviewModel* model, int row, int column);
    bool hasField() const override;
    FieldTextKind kind() const override;
    QString text() const override;
    bool store(const QVariant& value, QString* error) override;

private:
    ImportPreviewModel* m_model;
    int m_row;
    int m_column;
};

} // namespace ladora
