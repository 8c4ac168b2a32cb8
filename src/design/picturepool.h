#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ladora {

class TDM;

// The shop's picture pool as the pool dialog edits it: a copy of table pool (names of pictures in the
// installation's global/pool folder) with the one column "Name". A name whose file is gone is shown as
// missing. Nothing reaches the table before save().
class TPicturePool : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TPicturePool(const QString& poolDir, QObject* parent = nullptr);

    QString poolDir() const { return m_poolDir; }
    // Copies the names of the shop's pool table; false when the table cannot be read.
    bool load(TDM& dm);

    int count() const { return int(m_rows.size()); }
    QString name(int row) const;
    // The picture's file in the pool folder (found without regard to case); empty when it is missing.
    QString file(int row) const;
    bool isMissing(int row) const;
    int indexOf(const QString& name) const; // any case; -1 when not listed

    // Takes a picture file into the pool: copied into the pool folder unless it is the pool's own
    // file (a file of that name there is replaced only after the question "Abbildung vorhanden"), then
    // listed unless a row of that name exists. Returns the row of the picture, -1 with a German
    // message when the file cannot be copied.
    int add(const QString& pictureFile, QString* error);
    // The row goes from the list; the file stays in the pool folder.
    bool remove(int row);

    // Writes the list back into the pool table in one transaction; names whose file is missing are
    // dropped. False when the data module failed.
    bool save(TDM& dm) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString name;
        QString file; // empty: missing
    };
    Row makeRow(const QString& name) const;

    QString m_poolDir;
    QVector<Row> m_rows;
};

} // namespace ladora
