/*
 * Reads and writes the import's settings page under the group kGroup of a QSettings file and turns
 * them into CsvOptions for the reader. load clamps what it reads, so a damaged or hand-edited
 * settings file still gives a start line of 1 to 100, a separator within the enum, and delimiter
 * and other separator of at most one character.
 */
#include "import/importsettings.h"

#include <QSettings>

namespace ladora {

namespace {

QString key(const char* name)
{
    return QLatin1String(ImportSettings::kGroup) + QLatin1Char('/') + QLatin1String(name);
}

char32_t firstChar(const QString& text)
{
    // Going through UCS-4 keeps a character outside the Basic Multilingual Plane whole instead of
    // taking half a surrogate pair; empty text gives 0.
    const QList<uint> ucs4 = text.toUcs4();
    return ucs4.isEmpty() ? 0 : char32_t(ucs4.first());
}

} // namespace

ImportSettings ImportSettings::load(const QSettings& settings)
{
    ImportSettings s;
    s.startLine = qBound(1, settings.value(key("StartLine"), 1).toInt(), 100);
    s.delimiter = settings.value(key("Delimiter"), s.delimiter).toString().left(1);
    s.separator = Separator(qBound(0, settings.value(key("Separator"), int(Semicolon)).toInt(), int(Other)));
    s.otherSeparator = settings.value(key("OtherSeparator")).toString().left(1);
    s.overwrite = settings.value(key("Overwrite"), false).toBool();
    s.clearFields = settings.value(key("ClearFields"), false).toBool();
    s.copyPictures = settings.value(key("CopyPictures"), false).toBool();
    return s;
}

void ImportSettings::save(QSettings& settings) const
{
    settings.setValue(key("StartLine"), startLine);
    settings.setValue(key("Delimiter"), delimiter);
    settings.setValue(key("Separator"), int(separator));
    settings.setValue(key("OtherSeparator"), otherSeparator);
    settings.setValue(key("Overwrite"), overwrite);
    settings.setValue(key("ClearFields"), clearFields);
    settings.setValue(key("CopyPictures"), copyPictures);
}

char32_t ImportSettings::separatorChar() const
{
    switch (separator) {
    case Tab:
        return U'\t';
    case Semicolon:
        return U';';
    case Comma:
        return U',';
    case Apostrophe:
        return U'\'';
    case Other:
        break;
    }
    // Other, and any value the switch does not match, takes the first character of otherSeparator,
    // or 0 when it is empty.
    return firstChar(otherSeparator);
}

CsvOptions ImportSettings::csvOptions() const
{
    CsvOptions o;
    o.separator = separatorChar();
    o.delimiter = firstChar(delimiter);
    o.startLine = startLine;
    return o;
}

} // namespace ladora
