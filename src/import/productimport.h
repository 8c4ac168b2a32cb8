#pragma once
#include "design/renderplaces.h"
#include "import/csvreader.h"
#include "import/importfields.h"
#include "import/progress.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

namespace ladora {

struct ImportOptions
{
    bool overwrite = false;    // existing products are written again
    bool clearFields = false;  // every field is used (empty when not imported); variants are replaced
    bool copyPictures = false; // pictures found are copied into the shop's images folder
    // Rows per transaction. A commit waits for the disk some sixteen times (every table file written,
    // its journal, the journal over them), so it comes about once per second of import.
    int batchRows = 100000;
};

struct ImportStats
{
    int rows = 0;    // rows handled
    int written = 0; // products written
    int linked = 0;  // new assignments to the category
};

// The import asks through this whether to go on after a row failed.
class ImportObserver : public WorkProgress
{
public:
    // text is the whole message of the failure (with the statistics so far). On the last row there is
    // nothing left to go on with and the answer is not used. True: skip the row and go on.
    virtual bool continueAfterError(const QString& /*text*/, bool /*lastRow*/, int /*row*/) { return false; }
};

enum class ImportEnd {
    Completed, // every row handled (rows that failed were skipped with the user's consent)
    Stopped,   // the user said No after a failed row, or the last row failed
    Cancelled, // the user stopped the run
    Failed,    // the database could not be read or written at all; error says why
};

struct ImportResult
{
    ImportEnd end = ImportEnd::Failed;
    ImportStats stats;
    QString error;      // the message of the row that stopped the run, or why it failed
    int failedRow = -1; // the row (of the table) that failed last
};

// Creates or updates products, their first variant and VAT rate from the rows of an import file and
// assigns them to a category. Writes through prepared, bound statements in one transaction per batch
// of rows; each row is written whole or not at all, so a failure leaves the rows before it intact
// and no product without its variant.
class ProductImport
{
public:
    // places: where picture references are looked up (the shop's design and images folder).
    // categoryId 0: no assignment.
    ProductImport(const QSqlDatabase& db, const ImportFieldList& fields, const ImportOptions& options,
                  const TemplatePlaces& places, int categoryId);
    ~ProductImport();

    // edits: texts that replace cells of the table, by ImportPreviewModel::editKey(row, column).
    ImportResult run(const CsvTable& table, ImportObserver* observer = nullptr,
                     const QHash<quint64, QString>* edits = nullptr);

    // "Import-Statistik..." as shown at the end; without a category the last line is left out.
    static QString statisticsText(const ImportStats& stats, bool withCategory);
    // The message of a failed row: the error, the statistics so far, the hint and, unless it is the
    // last row, the question whether to go on.
    static QString failureText(const QString& error, const ImportStats& stats, bool withCategory, bool lastRow);

private:
    class Run;
    QSqlDatabase m_db;
    ImportFieldList m_fields;
    ImportOptions m_options;
    TemplatePlaces m_places;
    int m_categoryId = 0;
};

// A number of an import file in German notation ("1.234,50"); nothing when the text is no number.
std::optional<double> parseImportNumber(std::string_view text);
std::optional<qint64> parseImportInteger(std::string_view text);
// The same as the import writes them: text that is no number, and a negative number, count as 0
// (the numbers are prices, rates and quantities).
double importNumber(std::string_view text);
qint64 importInteger(std::string_view text);

} // namespace ladora
