#pragma once
#include <QList>
#include <QString>

namespace ladora {

// What the import does with a field of the list.
enum class ImportFieldKind {
    None,        // not understood by the import: its file column is passed over
    ArticleNo,   // produkt.ArtikelNr, the product's key
    OrderNo,     // preis.BestellNr, the variant's key
    ProductName, // produkt.Produktbezeichnung, required
    Text,        // a text column of produkt with a length limit
    Memo,        // a memo column of produkt
    Picture,     // a picture column of produkt
    Vat,         // the VAT rate in percent: produkt.Umsatzsteuer_Id through table ust
    Price,       // preis.Betrag
    Number,      // a graduated price of preis
    Quantity,    // a graduated quantity of preis
    VariantText, // a text column of preis: the variant's label
    Content,     // content, unit and reference of preis for the price per unit, checked together
};

// A field the import understands and the column it feeds.
struct ImportTarget
{
    const char* name; // as in the field list (compared without regard to case)
    ImportFieldKind kind;
    const char* column; // column of produkt or preis
};
// nullptr for a field the import does not understand.
const ImportTarget* importTarget(const QString& fieldName);
// Every field the import understands, in the order of the default list.
const QList<ImportTarget>& importTargets();
// Longest text a column of produkt or preis takes; 0 for no limit.
int importColumnLength(const ImportTarget& target);
bool isNumericField(ImportFieldKind kind);

struct ImportField
{
    QString name;
    QString label;
    bool selected = false;
};

// The ordered field list of the import: the n-th value of a file line belongs to the n-th field.
// Stored one field a line as "name=label;flag" (flag 1: imported), Windows-1252.
class ImportFieldList
{
public:
    static constexpr const char* kDefaultFile = "importfields.dat";
    static constexpr const char* kCurrentFile = "importfields.act";

    QList<ImportField> fields;

    static ImportFieldList parse(const QString& text);
    QString toText() const;

    // The user's list ("importfields.act") when it exists and is not empty, else the default list.
    // Fields of the default list that the user's list lacks (added by a later version) are appended
    // unselected, so they can be chosen without resetting the list.
    static ImportFieldList load(const QString& listsDir);
    static ImportFieldList loadDefault(const QString& listsDir);
    // Writes "importfields.act".
    bool save(const QString& listsDir, QString* error = nullptr) const;
    // Deletes "importfields.act"; true when it is gone.
    static bool removeCurrent(const QString& listsDir);

    int indexOf(const QString& name) const; // without regard to case; -1 when missing
    bool anySelected() const;
    // The label of the field, or its name when the list lacks it or its label is empty.
    QString labelOf(const QString& name) const;

    // Places (in fields) of the fields the list of fields shows, in their order.
    QList<int> shownIndexes() const;
    // Puts the shown fields into the order of names; hidden fields keep their places.
    void reorderShown(const QStringList& names);

    // "eigenschaft" and "eigenschaften" never show in the list of fields.
    static bool isHidden(const QString& name);
    // "EIGENSCHAFT.BEZEICHNUNG" and "OPTIONEN" get no preview column.
    static bool hasPreviewColumn(const QString& name);
    // The four description fields take text of any length; the others at most 255 characters.
    static bool isLongText(const QString& name);
};

} // namespace ladora
