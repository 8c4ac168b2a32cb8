/*
 * Holds the fixed table of import targets, each with a field name, a kind and a column name, and
 * finds a target by its field name regardless of case. ImportFieldList stores a list of field
 * names with labels and selection flags, one "name=label;flag" line each, in a current file and a
 * default file. load() prefers the current list and appends any default fields it lacks,
 * unselected. Fields named eigenschaft or eigenschaften are hidden from the shown order, the
 * selection check and reordering, but stay in place in the list.
 */
#include "import/importfields.h"

#include "data/schema.h"
#include "support/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ladora {

const QList<ImportTarget>& importTargets()
{
    using K = ImportFieldKind;
    // The static list lives for the whole program, so importTarget can hand out pointers into it.
    static const QList<ImportTarget> targets = {
        {"ArtikelNr", K::ArticleNo, "ArtikelNr"},
        {"BestellNr", K::OrderNo, "BestellNr"},
        {"Produktbezeichnung", K::ProductName, "Produktbezeichnung"},
        {"Untertitel", K::Text, "Untertitel"},
        {"Kurzbeschreibung", K::Memo, "Kurzbeschreibung"},
        {"Detailbeschreibung", K::Memo, "Detailbeschreibung"},
        {"Besonderheiten", K::Memo, "Besonderheiten"},
        {"Anhang", K::Memo, "Anhang"},
        {"Hersteller", K::Text, "Hersteller"},
        {"Abbildung", K::Picture, "Abbildung"},
        {"Abbildung_Detail", K::Picture, "Abbildung_Detail"},
        {"Mwst", K::Vat, "Umsatzsteuer_Id"},
        {"Betrag", K::Price, "Betrag"},
        {"Betrag2", K::Number, "Betrag2"},
        {"Anzahl2", K::Quantity, "Anzahl2"},
        {"Betrag3", K::Number, "Betrag3"},
        {"Anzahl3", K::Quantity, "Anzahl3"},
        {"Lieferzeit", K::Text, "Lieferzeit"},
        {"Variante", K::VariantText, "Variante"},
        {"Inhalt", K::Content, "Inhalt"},
        {"Einheit", K::Content, "Einheit"},
        {"Bezugsmenge", K::Content, "Bezugsmenge"},
        {"Bezugseinheit", K::Content, "Bezugseinheit"},
    };
    return targets;
}

const ImportTarget* importTarget(const QString& fieldName)
{
    // Surrounding spaces are ignored, and the match is case-insensitive, so " betrag " finds
    // Betrag.
    const QString name = fieldName.trimmed();
    for (const ImportTarget& t : importTargets())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

int importColumnLength(const ImportTarget& target)
{
    // Order numbers, variant texts and content fields are stored per variant in preis; all other
    // kinds go to produkt.
    const bool variant = target.kind == ImportFieldKind::OrderNo || target.kind == ImportFieldKind::VariantText ||
                         target.kind == ImportFieldKind::Content;
    const TableDef* table = shopTableDef(variant ? QStringLiteral("preis") : QStringLiteral("produkt"));
    const ColumnDef* column = table ? table->column(QLatin1String(target.column)) : nullptr;
    // Gives 0 when the table or column is not found or the column does not hold text.
    return column && column->kind == ColumnKind::Text ? column->length : 0;
}

bool isNumericField(ImportFieldKind kind)
{
    return kind == ImportFieldKind::Vat || kind == ImportFieldKind::Price || kind == ImportFieldKind::Number ||
           kind == ImportFieldKind::Quantity;
}

ImportFieldList ImportFieldList::parse(const QString& text)
{
    ImportFieldList list;
    // CR LF is made into LF before splitting, and any CR left over is removed from each line
    // below.
    const QStringList lines =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty())
            continue;
        ImportField f;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QString rest = eq < 0 ? line : line.mid(eq + 1);
        f.name = (eq < 0 ? line : line.left(eq)).trimmed();
        // The last semicolon marks the flag, so labels may contain semicolons. For example,
        // X=a;b;0 gives the label a;b, not selected.
        const qsizetype semi = rest.lastIndexOf(QLatin1Char(';'));
        if (semi >= 0) {
            // Only 1 selects the field; any other flag text, or no flag at all, leaves it
            // unselected.
            f.selected = rest.mid(semi + 1).trimmed() == QLatin1String("1");
            rest.truncate(semi);
        }
        // A line without = has no label. The label is not trimmed, so spaces after = are kept.
        f.label = eq < 0 ? QString() : rest;
        if (f.name.isEmpty())
            continue;
        list.fields.append(f);
    }
    return list;
}

QString ImportFieldList::toText() const
{
    QString text;
    for (const ImportField& f : fields)
        text += f.name + QLatin1Char('=') + f.label + QLatin1Char(';') +
                (f.selected ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1String("\r\n");
    return text;
}

ImportFieldList ImportFieldList::loadDefault(const QString& listsDir)
{
    return parse(readTextFile(QDir(listsDir).filePath(QLatin1String(kDefaultFile))));
}

ImportFieldList ImportFieldList::load(const QString& listsDir)
{
    const ImportFieldList defaults = loadDefault(listsDir);
    ImportFieldList current = parse(readTextFile(QDir(listsDir).filePath(QLatin1String(kCurrentFile))));
    // An empty or missing current file falls back to the default list as it is.
    if (current.fields.isEmpty())
        return defaults;
    for (const ImportField& f : defaults.fields)
        if (current.indexOf(f.name) < 0)
            current.fields.append({f.name, f.label, false});
    return current;
}

bool ImportFieldList::save(const QString& listsDir, QString* error) const
{
    return writeTextFile(QDir(listsDir).filePath(QLatin1String(kCurrentFile)), toText(), error);
}

bool ImportFieldList::removeCurrent(const QString& listsDir)
{
    const QString path = QDir(listsDir).filePath(QLatin1String(kCurrentFile));
    // A file that does not exist counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

int ImportFieldList::indexOf(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ImportFieldList::anySelected() const
{
    for (const ImportField& f : fields)
        if (f.selected && !isHidden(f.name))
            return true;
    return false;
}

QString ImportFieldList::labelOf(const QString& name) const
{
    const int i = indexOf(name);
    // The name itself serves as the label when the field is not listed or its label is empty.
    return i < 0 || fields[i].label.isEmpty() ? name : fields[i].label;
}

QList<int> ImportFieldList::shownIndexes() const
{
    QList<int> shown;
    for (int i = 0; i < fields.size(); ++i)
        if (!isHidden(fields[i].name))
            shown.append(i);
    return shown;
}

void ImportFieldList::reorderShown(const QStringList& names)
{
    const QList<int> places = shownIndexes();
    QList<ImportField> ordered;
    for (const QString& name : names) {
        const int i = indexOf(name);
        // Unknown and hidden names are left out.
        if (i >= 0 && !isHidden(name))
            ordered.append(fields[i]);
    }
    // Unless the names give exactly one field per shown slot, the list is left unchanged.
    if (ordered.size() != places.size())
        return;
    for (int k = 0; k < places.size(); ++k)
        fields[places[k]] = ordered[k];
}

bool ImportFieldList::isHidden(const QString& name)
{
    return name.compare(QLatin1String("eigenschaft"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("eigenschaften"), Qt::CaseInsensitive) == 0;
}

bool ImportFieldList::hasPreviewColumn(const QString& name)
{
    // Every name has a preview column except these two, compared without regard to case.
    return name.compare(QLatin1String("EIGENSCHAFT.BEZEICHNUNG"), Qt::CaseInsensitive) != 0 &&
           name.compare(QLatin1String("OPTIONEN"), Qt::CaseInsensitive) != 0;
}

bool ImportFieldList::isLongText(const QString& name)
{
    // These are the four fields of the Memo kind in the target table, compared here by name
    // without regard to case.
    for (const char* n : {"KURZBESCHREIBUNG", "DETAILBESCHREIBUNG", "BESONDERHEITEN", "ANHANG"})
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace ladora
