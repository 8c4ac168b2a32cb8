#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ladora {

// The field a text search looks in, in the order of the choice ("BestellNr." ... "Alle Felder").
enum class SearchField {
    BestellNr,
    ArtikelNr,
    Produktbezeichnung,
    Untertitel,
    Kurzbeschreibung,
    Langbeschreibung,
    Besonderheiten,
    Anhang,
    Hersteller,
    AlleFelder
};
// The fixed searches of the option page, in the order of the choice.
enum class SearchOption {
    Sichtbar,
    Unsichtbar,
    Verknuepft,
    Unverknuepft,
    MitPreis,
    OhnePreis,
    MitAbbildung,
    OhneAbbildung
};

const QStringList& searchFieldCaptions();  // "BestellNr.", "ArtikelNr.", ...
const QStringList& searchOptionCaptions(); // "sichtbare Produkte", ...

struct ProductSearchRequest
{
    bool optionPage = false;
    // text page
    QString text;
    SearchField field = SearchField::BestellNr;
    bool visible = true;
    bool invisible = true;
    // option page
    SearchOption option = SearchOption::Sichtbar;
};

// What the options dialog refuses before searching: the German message, and which control gets the
// focus; no message when the request may run (the option page is never refused).
struct SearchRefusal
{
    enum class Focus { None, Text, Visible };
    QString message;
    Focus focus = Focus::None;
};
SearchRefusal checkSearchRequest(const ProductSearchRequest& request);

// The statement of a search with its bound values. Every statement returns id, ArtikelNr, BestellNr,
// Produktbezeichnung, Untertitel and Hersteller (one row per price row), never a cut product, ordered by
// ArtikelNr. The search text is a bound value matched as it stands: "%", "_" and quotes are plain
// characters, upper and lower case count the same, umlauts included, and "ß" matches "ss".
struct SearchStatement
{
    QString sql;
    QVariantList binds;
};
SearchStatement searchStatement(const ProductSearchRequest& request);

// The text comparison the statements use (ladora_contains), made known to the connection; false when
// the connection is no SQLite connection. Registering again does no harm.
bool registerSearchFunctions(const QSqlDatabase& db);

// The folded form the comparison uses: lower case by Unicode case folding, "ß" as "ss".
QString searchFolded(const QString& text);

} // namespace ladora
