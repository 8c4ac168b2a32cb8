#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace ladora {

class TMemTable;
class TSqlDataSet;

// Field types the field text editor tells apart: they decide the size limit and how the text is stored.
enum class FieldTextType { FixedText, SmallInt, Word, Integer, Float, Blob, Memo, FormattedMemo, Other };

struct FieldTextKind
{
    FieldTextType type = FieldTextType::Other;
    int size = 0; // declared length of fixed-length text
};

// Characters a field of this kind may hold.
int fieldTextLimit(const FieldTextKind& kind);

// The value "Ok" stores for the text: text kinds take it unchanged, integer kinds trimmed, floating-point
// fields trimmed with the first "." read as the decimal comma; an empty number is null. assign is
// false for kinds that take no text. False with a German message when the text is no such number.
bool fieldTextValue(const FieldTextKind& kind, const QString& text, QVariant* value, bool* assign,
                    QString* error = nullptr);

// Lines as a memo box counts them: none for an empty text, a closing line end opens no new line.
int fieldTextLineCount(const QString& text);
// "1 Zeile", "3 Zeilen", "0 Zeilen".
QString fieldTextLineLabel(int lines);

// A text file for a field: UTF-8 when it has the byte-order mark or is valid UTF-8, else Windows-1252;
// a byte-order mark is dropped.
QString decodeFieldTextFile(const QByteArray& bytes);
// A field text for a file: Windows-1252 when every character fits, else UTF-8 with a byte-order mark,
// so nothing is lost; line ends become CR LF.
QByteArray encodeFieldTextFile(const QString& text);

// One field of the current row of some data set, as the field text editor reads and stores it.
class FieldTextTarget
{
public:
    virtual ~FieldTextTarget() = default;
    virtual bool hasField() const = 0;
    virtual FieldTextKind kind() const = 0;
    virtual QString text() const = 0;
    // Puts the row into edit state (unless it is being edited or inserted), assigns the value and posts.
    // On an error the row's changes are cancelled and the message returned.
    virtual bool store(const QVariant& value, QString* error) = 0;
};

// A field of a dataset. Its kind comes from the declared column of the update table (the shop schema),
// else from the type of the values read.
class DataSetFieldText : public FieldTextTarget
{
public:
    DataSetFieldText(TSqlDataSet* set, const QString& field);
    bool hasField() const override;
    FieldTextKind kind() const override;
    QString text() const override;
    bool store(const QVariant& value, QString* error) override;

private:
    TSqlDataSet* m_set;
    QString m_field;
};

// A field of the current row of a memory table; the kind is given by the owner of the table
// (a memory table knows no declared lengths) or, when left out, follows the column's type.
class MemTableFieldText : public FieldTextTarget
{
public:
    MemTableFieldText(TMemTable* table, const QString& field);
    MemTableFieldText(TMemTable* table, const QString& field, const FieldTextKind& kind);
    bool hasField() const override;
    FieldTextKind kind() const override;
    QString text() const override;
    bool store(const QVariant& value, QString* error) override;

private:
    TMemTable* m_table;
    QString m_field;
    bool m_kindGiven = false;
    FieldTextKind m_kind;
};

} // namespace ladora
