#pragma once
#include "design/renderplaces.h"
#include "import/progress.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSettings;

namespace ladora {

enum class PictureType { Jpg, Png, Bmp, Gif, Ico, Wmf, Other };

// By the lower-cased extension.
PictureType pictureType(const QString& path);

// One product picture of the conversion list.
struct PictureRow
{
    QString path;     // full path of the picture file
    QString sizeText; // kilobytes as "0.000" (bytes / 1000)
    bool detail = false;
    qint64 productId = 0;
    QString source; // the file the row was made from
    QString result; // the written file after a run, or the source when nothing was written
};

// "0.000" for a file size in bytes.
QString kilobyteText(qint64 bytes);

struct ConvertSettings
{
    enum Output { SourceType, Jpg, Png };

    int widthShort = 200;  // "Kurzinfo", at least 10
    int widthDetail = 350; // "Detailinfo", at least 10
    Output output = SourceType;
    int quality = 75; // "JPG-Qualität", 10 to 100
    bool includeGif = false;

    static constexpr const char* kGroup = "TImageConvertForm";
    static ConvertSettings load(const QSettings& settings);
    void save(QSettings& settings) const;
};

// The products' pictures as rows, detail picture first. categoryId < 0: every product that is not
// cut out; otherwise the products assigned to that node. Only pictures whose file exists are listed.
bool buildPictureList(const QSqlDatabase& db, const TemplatePlaces& places, qint64 categoryId, QList<PictureRow>* rows,
                      QString* error);

struct ConvertStats
{
    int total = 0;
    int converted = 0;
    int widthOk = 0;
    int ignoredGif = 0;
    int same = 0;
    QStringList failed; // "<file>: <reason>" of each picture that could not be read or written
};

struct ConvertOptions
{
    bool test = false;         // results into targetDir, products untouched
    bool nextToSource = false; // results beside each source (real run only)
    QString targetDir;         // the shop's images folder, or the test folder
    int threads = 0;           // pictures converted side by side; 0: one per processor
};

struct ConvertResult
{
    ConvertStats stats;
    bool cancelled = false;
    QString error; // the products could not be updated
};

// Shrinks and converts the pictures of the rows. The names of the results are settled first, in row
// order; then the pictures are converted side by side on every processor, each written whole or not
// at all. A file is never overwritten unless it is the row's own source; a picture that cannot be read
// is counted as failed and the others go on. A real run then points the products at their new files in
// one transaction. rows get their result (and after a test run the result's size).
ConvertResult convertPictures(QList<PictureRow>* rows, const ConvertSettings& settings, const ConvertOptions& options,
                              const QSqlDatabase& db, const TemplatePlaces& places, WorkProgress* progress = nullptr);

// Shrinks one picture to at most maxWidth pixels wide (upright) and writes it in the target's type.
// written is false when nothing needed doing (no shrinking, same type). quality outside 1 to 100: 80.
bool convertPicture(const QString& source, const QString& target, int maxWidth, int quality, bool* written,
                    QString* error);

// The message at the end of a run.
QString conversionMessage(const ConvertStats& stats, bool test);

} // namespace ladora
