/*
 * Keeps a settings file as name=value lines in the public lines list: load decodes Windows-1252
 * and turns CR LF into LF, and save writes every line back with CR LF through an atomic write.
 * Every lookup goes through indexOfName, which finds the first line whose text before its first
 * "=" matches the name in any case. setValue replaces that line in place or appends a new one, so
 * the order of the lines is kept. Field flags are stored under the field name plus "_VISIBLE" or
 * "_MUST", with "1" or "0" as the value.
 */
#include "data/fields.h"

#include "support/fileio.h"
#include "support/win1252.h"

#include <QFileInfo>

namespace ladora {

bool TFieldsList::load(const QString& path, QString* error)
{
    lines.clear();
    if (!QFileInfo::exists(path))
        return true;
    QByteArray data;
    if (!readFileBytes(path, &data, error))
        return false;
    QString text = fromWin1252(data);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(QLatin1Char('\n'));
    // A final CR LF leaves an empty last element after the split; dropping it keeps each save from
    // adding one more blank line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

bool TFieldsList::save(const QString& path, QString* error) const
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return writeFileAtomic(path, toWin1252(text), error);
}

namespace {
int indexOfName(const QStringList& lines, const QString& name)
{
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines.at(i).indexOf(QLatin1Char('='));
        // A line without "=" never matches, and only the first "=" splits, so a value may itself
        // hold "=". With duplicate names the first line wins.
        if (eq >= 0 && QStringView(lines.at(i)).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

QString TFieldsList::value(const QString& name) const
{
    const int i = indexOfName(lines, name);
    // A missing name gives an empty string, which the flag readers treat the same as a stored
    // empty value.
    return i < 0 ? QString() : lines.at(i).mid(lines.at(i).indexOf(QLatin1Char('=')) + 1);
}

bool TFieldsList::contains(const QString& name) const
{
    return indexOfName(lines, name) >= 0;
}

void TFieldsList::setValue(const QString& name, const QString& v)
{
    const int i = indexOfName(lines, name);
    // Replacing a line rewrites the name in the spelling given here, not the spelling stored.
    if (i < 0)
        lines.append(name + QLatin1Char('=') + v);
    else
        lines[i] = name + QLatin1Char('=') + v;
}

bool TFieldsList::isVisible(const QString& field) const
{
    // Only "0" hides a field, so a missing or empty entry means visible; isMandatory, in contrast,
    // needs exactly "1".
    return value(field + QStringLiteral("_VISIBLE")).trimmed() != QLatin1String("0");
}

bool TFieldsList::isMandatory(const QString& field) const
{
    return value(field + QStringLiteral("_MUST")).trimmed() == QLatin1String("1");
}

void TFieldsList::setVisible(const QString& field, bool on)
{
    setValue(field + QStringLiteral("_VISIBLE"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFieldsList::setMandatory(const QString& field, bool on)
{
    setValue(field + QStringLiteral("_MUST"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TFieldsList::agreementVisible() const
{
    return value(QStringLiteral("AGREEMENT_VISIBLE")).trimmed() == QLatin1String("1");
}

QString TFieldsList::agreementText() const
{
    return value(QStringLiteral("AGREEMENT_TEXT"));
}

QStringList TFieldsList::addressFields()
{
    return {QStringLiteral("NAME"),   QStringLiteral("FIRMENNAME"), QStringLiteral("STRASSE"),
            QStringLiteral("PLZORT"), QStringLiteral("LAND"),       QStringLiteral("TELEFON"),
            QStringLiteral("FAX"),    QStringLiteral("EMAIL"),      QStringLiteral("BEMERKUNG")};
}

} // namespace ladora
