/*
 * Turns the text of a field text editor into the value stored in a field. It works out a field's
 * kind from a schema column or from a value type, gives each kind a character limit, and parses
 * text into null, an integer or a double, with German messages. It also counts memo lines and
 * decodes and encodes text files. The dataset target takes the kind from the shop schema before
 * the value type and stores through edit, setValue and post. The memory-table target writes the
 * current row directly.
 */
#include "data/fieldtext.h"

#include "data/dataset.h"
#include "data/memtable.h"
#include "data/schema.h"
#include "support/win1252.h"

#include <QStringDecoder>

namespace ladora {

namespace {

// Kinds taken from read values have no declared size, so a string counts as a memo rather than as
// fixed text.
FieldTextKind kindOfType(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return {FieldTextType::Integer, 0};
    case QMetaType::Double:
    case QMetaType::Float:
        return {FieldTextType::Float, 0};
    case QMetaType::QString:
        return {FieldTextType::Memo, 0};
    case QMetaType::QByteArray:
        return {FieldTextType::Blob, 0};
    default:
        return {FieldTextType::Other, 0};
    }
}

FieldTextKind kindOfColumn(const ColumnDef& column)
{
    switch (column.kind) {
    case ColumnKind::Text:
        return {FieldTextType::FixedText, column.length};
    case ColumnKind::Memo:
        return {FieldTextType::Memo, 0};
    case ColumnKind::Integer:
        return {FieldTextType::Integer, 0};
    case ColumnKind::Number:
        return {FieldTextType::Float, 0};
    default: // logical, date and the counter take no text
        return {FieldTextType::Other, 0};
    }
}

// Blank text succeeds with a null value. toLongLong clears ok on overflow, and the range check
// rejects values the kind cannot hold; for example, "40000" fails as a SmallInt because it is
// above 32767.
bool integerValue(const QString& text, qint64 low, qint64 high, QVariant* value, QString* error)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = QVariant();
        return true;
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < low || v > high) {
        if (error)
            *error = QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(t);
        return false;
    }
    *value = v;
    return true;
}

} // namespace

int fieldTextLimit(const FieldTextKind& kind)
{
    switch (kind.type) {
    case FieldTextType::FixedText:
        // A negative declared length gives a limit of 0.
        return qMax(0, kind.size);
    case FieldTextType::SmallInt:
    case FieldTextType::Word:
        return 6;
    case FieldTextType::Integer:
        return 11;
    case FieldTextType::Float:
        return 16;
    default:
        return 65000;
    }
}

bool fieldTextValue(const FieldTextKind& kind, const QString& text, QVariant* value, bool* assign, QString* error)
{
    *assign = true;
    switch (kind.type) {
    case FieldTextType::FixedText:
    case FieldTextType::Blob:
    case FieldTextType::Memo:
    case FieldTextType::FormattedMemo:
        *value = text;
        return true;
    case FieldTextType::SmallInt:
        return integerValue(text, -32768, 32767, value, error);
    case FieldTextType::Word:
        return integerValue(text, 0, 65535, value, error);
    case FieldTextType::Integer:
        return integerValue(text, -2147483648LL, 2147483647LL, value, error);
    case FieldTextType::Float: {
        QString t = text.trimmed();
        if (t.isEmpty()) {
            *value = QVariant();
            return true;
        }
        // Only the first "." becomes a comma. "1.5" becomes "1,5" and parses as 1.5. "1.234,5"
        // becomes "1,234,5" and then "1.234.5", which fails. The message shows the comma form.
        const qsizetype dot = t.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            t[dot] = QLatin1Char(',');
        // the decimal comma is the only separator a float takes; no thousands dots
        QString c = t;
        c.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = c.toDouble(&ok);
        if (!ok || !qIsFinite(v)) {
            if (error)
                *error = QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(t);
            return false;
        }
        *value = v;
        return true;
    }
    case FieldTextType::Other:
        break;
    }
    *assign = false;
    return true;
}

// "a\r\nb" counts 2 lines. "a\n" counts 1, because a break at the very end adds no line.
int fieldTextLineCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    int lines = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        // CR LF is skipped as one break, so it is not counted twice.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        if (i + 1 < n)
            ++lines;
    }
    return lines;
}

QString fieldTextLineLabel(int lines)
{
    return QStringLiteral("%1 %2").arg(lines).arg(lines == 1 ? QStringLiteral("Zeile") : QStringLiteral("Zeilen"));
}

QString decodeFieldTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // The stateless decoder reports invalid UTF-8 through hasError, and that error is what selects
    // the Windows-1252 fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWin1252(bytes);
}

QByteArray encodeFieldTextFile(const QString& text)
{
    QString crlf = text;
    // Every line end is first turned into LF, so CR LF is not doubled: "a\r\nb\rc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (isWin1252(crlf))
        return toWin1252(crlf);
    return QByteArray("\xEF\xBB\xBF") + crlf.toUtf8();
}

// --- targets -------------------------------------------------------------------------------------------

DataSetFieldText::DataSetFieldText(TSqlDataSet* set, const QString& field) : m_set(set), m_field(field) {}

bool DataSetFieldText::hasField() const
{
    return m_set && m_set->fieldIndex(m_field) >= 0;
}

FieldTextKind DataSetFieldText::kind() const
{
    if (!hasField())
        return {};
    // A column declared for the update table wins; a field missing from the schema falls back to
    // the type of the values read.
    if (const TableDef* table = shopTableDef(m_set->updateTable()))
        if (const ColumnDef* column = table->column(m_field))
            return kindOfColumn(*column);
    return kindOfType(m_set->fieldType(m_set->fieldIndex(m_field)));
}

QString DataSetFieldText::text() const
{
    return hasField() ? m_set->value(m_field).toString() : QString();
}

bool DataSetFieldText::store(const QVariant& value, QString* error)
{
    if (!hasField())
        return false;
    // A row already in edit or insert state is not put into edit again, so this store is posted
    // together with its pending changes.
    const bool editing = m_set->isModified();
    if (!editing && !m_set->edit()) {
        if (error)
            *error = QStringLiteral("Der Datensatz kann nicht bearbeitet werden.");
        return false;
    }
    if (m_set->setValue(m_field, value) && m_set->post())
        return true;
    if (error)
        *error = m_set->lastError().isEmpty() ? QStringLiteral("Der Datensatz kann nicht gespeichert werden.")
                                              : m_set->lastError();
    m_set->cancel();
    return false;
}

MemTableFieldText::MemTableFieldText(TMemTable* table, const QString& field) : m_table(table), m_field(field) {}

MemTableFieldText::MemTableFieldText(TMemTable* table, const QString& field, const FieldTextKind& kind)
    : m_table(table), m_field(field), m_kindGiven(true), m_kind(kind)
{
}

bool MemTableFieldText::hasField() const
{
    return m_table && m_table->fieldIndex(m_field) >= 0;
}

FieldTextKind MemTableFieldText::kind() const
{
    // A given kind is returned even when the field does not exist in the table.
    if (m_kindGiven)
        return m_kind;
    return hasField() ? kindOfType(m_table->fieldType(m_table->fieldIndex(m_field))) : FieldTextKind{};
}

QString MemTableFieldText::text() const
{
    return hasField() ? m_table->value(m_table->recNo(), m_field).toString() : QString();
}

bool MemTableFieldText::store(const QVariant& value, QString* error)
{
    // Writes the current row by recNo directly, with no edit or post step.
    if (hasField() && m_table->setValue(m_table->recNo(), m_field, value))
        return true;
    if (error)
        *error = QStringLiteral("Der Datensatz kann nicht gespeichert werden.");
    return false;
}

} // namespace ladora
