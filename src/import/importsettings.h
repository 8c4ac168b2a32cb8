#pragma once
#include "import/csvreader.h"

#include <QString>

class QSettings;

namespace ladora {

// The settings page of the import, kept in the program settings file beside the window's placement.
struct ImportSettings
{
    enum Separator { Tab, Semicolon, Comma, Apostrophe, Other };

    int startLine = 1; // 1 to 100
    QString delimiter = QStringLiteral("\"");
    Separator separator = Semicolon;
    QString otherSeparator;
    bool overwrite = false;    // "Gleiche Datensätze überschreiben"
    bool clearFields = false;  // "Nicht vorhandene/gesetzte Datenfelder leeren"
    bool copyPictures = false; // "Falls Abbildungen vorhanden mitkopieren"

    static constexpr const char* kGroup = "TShopImportProductForm";

    static ImportSettings load(const QSettings& settings);
    void save(QSettings& settings) const;

    // The separator character; 0 for "Anderes" without a character.
    char32_t separatorChar() const;
    // The reading options of these settings (column limit left to the caller).
    CsvOptions csvOptions() const;
};

} // namespace ladora
