/*
 * Shrinks and converts product pictures found through the shop database, then points the products
 * at the new files. buildPictureList turns each product's picture references into rows for
 * existing files. convertPictures settles every row's target name in row order, then splits the
 * jobs into those writing other files and those replacing their own source. It hands both groups
 * in turn to runJobs, which spreads them over worker threads calling convertPicture. Afterwards
 * each row gets its result, and a real run updates the references in one transaction;
 * ConvertSettings and conversionMessage keep the user's choices and summarise the counts.
 */
#include "import/pictureconvert.h"

#include "import/jpegcodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ladora {

namespace {

// Only Jpg, Png and Bmp reach this from convertPictures, where a Gif target has already become
// Png; any other type gives an empty extension.
const char* extensionOf(PictureType type)
{
    switch (type) {
    case PictureType::Jpg:
        return "jpg";
    case PictureType::Png:
        return "png";
    case PictureType::Bmp:
        return "bmp";
    default:
        return "";
    }
}

// Cleaning removes "." parts and doubled separators and case is ignored, so "C:/Bilder/a.JPG" and
// "c:/bilder/./a.jpg" count as one file; this tells whether a target is the row's own source.
bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// A picture that is only read and written again, in RGB32 without transparency: transparent parts
// become white, as on the shop's usual page background.
QImage opaque(const QImage& image)
{
    // Without an alpha channel only the pixel format changes; otherwise the picture is painted
    // over a white canvas so transparent pixels take the white beneath.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

// row is the index into the caller's rows, so results can be matched back whatever order the
// workers finish in.
struct Job
{
    int row = 0;
    QString source;
    QString target;
    int maxWidth = 0;
    bool inPlace = false; // the result replaces its own source
    // set by the worker
    bool ok = false;
    bool written = false;
    QString error;
};

// Converts the jobs on up to threads workers; the calling thread reports progress and takes the
// cancel request. Jobs not started when the user cancels stay undone.
void runJobs(std::vector<Job*>& jobs, int quality, int threads, WorkProgress* progress, int* done, int total,
             bool* cancelled)
{
    // A cancel during the first group also skips the second, so in-place pictures run only when
    // nothing was cancelled before them.
    if (jobs.empty() || *cancelled)
        return;
    // Each worker takes the next index with fetch_add, so each job is converted by exactly one
    // thread.
    std::atomic<size_t> next{0};
    std::atomic<int> finished{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable wake;
    auto work = [&] {
        for (;;) {
            if (stop.load())
                return;
            const size_t i = next.fetch_add(1);
            if (i >= jobs.size())
                return;
            Job& job = *jobs[i];
            job.ok = convertPicture(job.source, job.target, job.maxWidth, quality, &job.written, &job.error);
            {
                // Counting under the mutex keeps the waiting thread from testing its predicate
                // between the increment and the notify and then sleeping through the wake-up.
                const std::lock_guard lock(mutex);
                finished.fetch_add(1);
            }
            wake.notify_one();
        }
    };
    // a stop asked for before the first picture leaves every picture untouched
    if (progress && progress->poll()) {
        *cancelled = true;
        return;
    }
    // Never more workers than jobs and at least one: threads 8 with 3 jobs gives 3 workers,
    // threads 0 gives 1.
    const int count = qBound(1, threads, int(jobs.size()));
    std::vector<std::thread> workers;
    workers.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        workers.emplace_back(work);
    // before is what earlier calls already finished, so the second group continues the count: 5
    // done plus 2 finished shows 7 of total.
    const int before = *done;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            // The 40 ms timeout wakes the loop even when no picture finished, so progress is shown
            // and cancel requests are polled regularly.
            wake.wait_for(lock, std::chrono::milliseconds(40), [&] { return finished.load() == int(jobs.size()); });
        }
        *done = before + finished.load();
        if (finished.load() == int(jobs.size()))
            break;
        // After a stop, jobs never taken keep ok false and an empty error, so convertPictures
        // neither converts nor lists them as failed.
        if (progress) {
            progress->setProgress(*done, total);
            if (progress->poll()) {
                // the workers finish the picture in hand and end
                stop.store(true);
                *cancelled = true;
                break;
            }
        }
    }
    // Joining before the last count makes sure every picture in hand is finished and counted, and
    // no worker still uses the jobs or these locals after return.
    for (std::thread& t : workers)
        t.join();
    *done = before + finished.load();
}

} // namespace

// Only the lower-cased suffix decides, not the content: "PHOTO.JPG" is Jpg, while "jpeg" gives
// Other.
PictureType pictureType(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg"))
        return PictureType::Jpg;
    if (suffix == QLatin1String("png"))
        return PictureType::Png;
    if (suffix == QLatin1String("bmp"))
        return PictureType::Bmp;
    if (suffix == QLatin1String("gif"))
        return PictureType::Gif;
    if (suffix == QLatin1String("ico"))
        return PictureType::Ico;
    if (suffix == QLatin1String("wmf"))
        return PictureType::Wmf;
    return PictureType::Other;
}

QString kilobyteText(qint64 bytes)
{
    // Kilobytes of 1000 bytes with three decimals and a decimal comma: 123456 bytes gives
    // "123,456".
    return QString::number(double(bytes) / 1000.0, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

ConvertSettings ConvertSettings::load(const QSettings& settings)
{
    // Every key is kGroup, a slash and the field name.
    const QString g = QLatin1String(kGroup) + QLatin1Char('/');
    ConvertSettings s;
    // Missing keys keep the struct's defaults and stored values are clamped: widths at least 10,
    // output 0 to 2 for the three Output values, quality 10 to 100, so a stored 150 loads as 100.
    s.widthShort = qMax(10, settings.value(g + QLatin1String("Kurzinfo"), s.widthShort).toInt());
    s.widthDetail = qMax(10, settings.value(g + QLatin1String("Detailinfo"), s.widthDetail).toInt());
    s.output = Output(qBound(0, settings.value(g + QLatin1String("Ausgabe"), int(s.output)).toInt(), 2));
    s.quality = qBound(10, settings.value(g + QLatin1String("Qualitaet"), s.quality).toInt(), 100);
    s.includeGif = settings.value(g + QLatin1String("GIF"), s.includeGif).toBool();
    return s;
}

void ConvertSettings::save(QSettings& settings) const
{
    const QString g = QLatin1String(kGroup) + QLatin1Char('/');
    settings.setValue(g + QLatin1String("Kurzinfo"), widthShort);
    settings.setValue(g + QLatin1String("Detailinfo"), widthDetail);
    settings.setValue(g + QLatin1String("Ausgabe"), int(output));
    settings.setValue(g + QLatin1String("Qualitaet"), quality);
    settings.setValue(g + QLatin1String("GIF"), includeGif);
}

bool buildPictureList(const QSqlDatabase& db, const TemplatePlaces& places, qint64 categoryId, QList<PictureRow>* rows,
                      QString* error)
{
    rows->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A product counts only when not cut out and with at least one non-empty reference, short or
    // detail.
    const QString withPicture = QStringLiteral("(ausgeschnitten=0) and ((abbildung!='' and not abbildung is NULL) or "
                                               "(abbildung_detail!='' and not abbildung_detail is NULL))");
    bool ok;
    if (categoryId >= 0) {
        ok = q.prepare(QStringLiteral("select produkt.id,abbildung,abbildung_detail from zuordnung "
                                      "inner join produkt on produkt.id=zuordnung.produkt_id "
                                      "where (kategorie_id=?) and ") +
                       withPicture);
        q.addBindValue(categoryId);
    } else {
        ok = q.prepare(QStringLiteral("select id,abbildung,abbildung_detail from produkt where ") + withPicture);
    }
    if (!ok || !q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    // A reference that resolves to no existing file is dropped without a message; path and source
    // start out the same.
    auto add = [&](qint64 id, const QString& reference, bool detail) {
        const QString path = pictureLookup(places, reference);
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile())
            return;
        PictureRow row;
        row.path = path;
        row.sizeText = kilobyteText(info.size());
        row.detail = detail;
        row.productId = id;
        row.source = path;
        rows->append(row);
    };
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // The detail picture is added before the short one, so a product's detail row comes first.
        add(id, q.value(2).toString(), true);
        add(id, q.value(1).toString(), false);
    }
    return true;
}

bool convertPicture(const QString& source, const QString& target, int maxWidth, int quality, bool* written,
                    QString* error)
{
    *written = false;
    const PictureType from = pictureType(source);
    const PictureType to = pictureType(target);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Die Datei kann nicht gelesen werden (%1).").arg(file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    int width = 0;
    int height = 0;
    JpegInfo jpeg;
    QBuffer buffer;
    QImageReader reader;
    // For a JPEG only the header is read here; other types are measured by QImageReader, and with
    // auto-transform a 90-degree rotation swaps width and height so maxWidth is compared with the
    // width as shown.
    if (from == PictureType::Jpg) {
        if (!readJpegInfo(bytes, &jpeg, error))
            return false;
        width = jpeg.uprightWidth();
        height = jpeg.uprightHeight();
    } else {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        width = size.width();
        height = size.height();
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            std::swap(width, height);
    }
    // A size of zero or less means the file could not be read as a picture, whatever its
    // extension.
    if (width <= 0 || height <= 0) {
        *error = QStringLiteral("Die Datei ist kein lesbares Bild.");
        return false;
    }
    // When the width fits and the type stays, it returns true with written false and no file is
    // created at the target at all.
    const bool shrink = width > maxWidth;
    if (!shrink && from == to)
        return true;

    QImage image;
    if (from == PictureType::Jpg) {
        if (!decodeJpeg(bytes, shrink ? maxWidth : 0, &image, error))
            return false;
    } else {
        // GIF: the first picture only
        if (!reader.read(&image) || image.isNull()) {
            *error = QStringLiteral("Die Datei ist kein lesbares Bild (%1).").arg(reader.errorString());
            return false;
        }
        // Only non-JPEG sources go through opaque, turning transparency white before any scaling
        // or writing.
        image = opaque(image);
    }
    if (shrink) {
        // The height keeps the proportion: 1200x800 at maxWidth 300 gives 800 / (1200 / 300) =
        // 200; qMax keeps a very flat picture one pixel high, e.g. 3000x5 at 200 rounds 0.33 to 0,
        // raised to 1.
        const int newHeight = qMax(1, qRound(double(height) / (double(width) / double(maxWidth))));
        image = image.scaled(maxWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QByteArray out;
    if (to == PictureType::Jpg) {
        if (!encodeJpeg(image, quality >= 1 && quality <= 100 ? quality : 80, &out, error))
            return false;
    } else {
        QBuffer sink(&out);
        sink.open(QIODevice::WriteOnly);
        // Any non-JPEG target is written as BMP for Bmp, otherwise as PNG.
        QImageWriter writer(&sink, to == PictureType::Bmp ? "bmp" : "png");
        if (!writer.write(image)) {
            *error = QStringLiteral("Das Bild konnte nicht geschrieben werden (%1).").arg(writer.errorString());
            return false;
        }
    }
    // The source was read whole into memory above, so the target may be the source itself;
    // QSaveFile replaces it only on commit, leaving the old file as it was when writing fails.
    QSaveFile save(target);
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit()) {
        *error = QStringLiteral("'%1' kann nicht geschrieben werden (%2).")
                     .arg(QDir::toNativeSeparators(target), save.errorString());
        return false;
    }
    *written = true;
    return true;
}

ConvertResult convertPictures(QList<PictureRow>* rows, const ConvertSettings& settings, const ConvertOptions& options,
                              const QSqlDatabase& db, const TemplatePlaces& places, WorkProgress* progress)
{
    ConvertResult result;
    ConvertStats& stats = result.stats;
    // total counts every row, including those skipped or refused below.
    stats.total = int(rows->size());
    if (progress)
        progress->setText(QStringLiteral("Produktbilder werden konvertiert..."));

    // Names first, in row order: which row gets which file must not depend on which picture is
    // finished first.
    std::vector<Job> jobs;
    jobs.reserve(size_t(rows->size()));
    QSet<QString> produced;
    // A name is taken when an earlier row of this run got it (compared lower-cased) or a file
    // other than the row's own source already lies there.
    auto taken = [&](const QString& path, const QString& source) {
        return produced.contains(path.toLower()) || (QFileInfo::exists(path) && !samePath(path, source));
    };
    for (int i = 0; i < rows->size(); ++i) {
        PictureRow& row = (*rows)[i];
        // Rows skipped, refused or failed keep their source as result.
        row.result = row.source;
        const PictureType from = pictureType(row.source);
        if (from == PictureType::Gif && !settings.includeGif) {
            ++stats.ignoredGif;
            continue;
        }
        if (from != PictureType::Jpg && from != PictureType::Png && from != PictureType::Bmp &&
            from != PictureType::Gif) {
            stats.failed
                << QStringLiteral("%1: Dieser Bildtyp wird nicht konvertiert.").arg(QFileInfo(row.source).fileName());
            continue;
        }
        PictureType to = settings.output == ConvertSettings::Jpg   ? PictureType::Jpg
                         : settings.output == ConvertSettings::Png ? PictureType::Png
                                                                   : from;
        // No GIF writer: a GIF kept in its type is written as PNG, which keeps its colours.
        if (to == PictureType::Gif)
            to = PictureType::Png;
        const QFileInfo info(row.source);
        // A test run always writes into targetDir, even with nextToSource, so it never writes
        // beside the sources.
        const QString folder = options.nextToSource && !options.test ? info.absolutePath() : options.targetDir;
        const QString ext = QLatin1Char('.') + QLatin1String(extensionOf(to));
        QString target = QDir(folder).filePath(info.completeBaseName() + ext);
        // A taken name falls back to a suffix, e.g. "a.jpg" becomes "a_g.jpg" for a detail row or
        // "a_k.jpg" for a short one; if that is taken too, the row is counted as same and not
        // converted.
        if (taken(target, row.source)) {
            target = QDir(folder).filePath(info.completeBaseName() +
                                           (row.detail ? QLatin1String("_g") : QLatin1String("_k")) + ext);
            if (taken(target, row.source)) {
                ++stats.same;
                continue;
            }
        }
        produced.insert(target.toLower());
        Job job;
        job.row = i;
        job.source = row.source;
        job.target = target;
        job.maxWidth = row.detail ? settings.widthDetail : settings.widthShort;
        // In place means the target is the source file itself, e.g. a too-wide JPEG kept as JPEG
        // beside its source.
        job.inPlace = samePath(target, row.source);
        jobs.push_back(job);
    }
    // The folder is created only for a real run that writes into targetDir and has something to
    // write.
    if (!options.test && !options.nextToSource && !jobs.empty())
        QDir().mkpath(options.targetDir);

    // A picture that replaces its source is written only after every other row has read that source.
    std::vector<Job*> first;
    std::vector<Job*> last;
    for (Job& job : jobs)
        (job.inPlace ? last : first).push_back(&job);
    const int threads = options.threads > 0 ? options.threads : QThread::idealThreadCount();
    int done = 0;
    // The second group starts only after the first group's workers are joined, so every other job
    // has finished reading a shared source.
    runJobs(first, settings.quality, threads, progress, &done, int(jobs.size()), &result.cancelled);
    runJobs(last, settings.quality, threads, progress, &done, int(jobs.size()), &result.cancelled);
    if (progress)
        progress->setProgress(done, int(jobs.size()));

    // Each entry is a row index and its new reference; only real runs whose target differs from
    // the source add one, since an in-place result keeps the reference the product already has.
    QList<QPair<int, QString>> references;
    for (const Job& job : jobs) {
        PictureRow& row = (*rows)[job.row];
        // A job with no error was never started because of a cancel and is left out of the
        // failures.
        if (!job.ok) {
            if (!job.error.isEmpty())
                stats.failed << QStringLiteral("%1: %2").arg(QFileInfo(job.source).fileName(), job.error);
            continue;
        }
        if (!job.written) {
            ++stats.widthOk;
            continue;
        }
        ++stats.converted;
        row.result = job.target;
        // A test run leaves the products alone and only shows the new file's size.
        if (options.test)
            row.sizeText = kilobyteText(QFileInfo(job.target).size());
        else if (!samePath(job.target, row.source))
            references.append({job.row, pictureReferenceFromFile(places, job.target, false)});
    }

    if (!references.isEmpty()) {
        // A copy refers to the same connection; it is needed because transaction() cannot be
        // called through the const reference.
        QSqlDatabase connection = db;
        QSqlQuery shortView(connection);
        QSqlQuery detail(connection);
        bool ok = connection.transaction() &&
                  shortView.prepare(QStringLiteral("update produkt set abbildung=? where id=?")) &&
                  detail.prepare(QStringLiteral("update produkt set abbildung_detail=? where id=?"));
        for (int i = 0; ok && i < references.size(); ++i) {
            const PictureRow& row = rows->at(references[i].first);
            // The row's detail flag chooses the column: abbildung_detail for detail rows,
            // abbildung otherwise.
            QSqlQuery& q = row.detail ? detail : shortView;
            q.bindValue(0, references[i].second);
            q.bindValue(1, row.productId);
            if (!q.exec())
                ok = false;
        }
        // Any failed update or commit rolls back every reference change, while the converted files
        // stay on disk.
        if (!ok || !connection.commit()) {
            // The short-picture query's error is reported when it has one, else the detail
            // query's, else the connection's.
            const QSqlError e = !shortView.lastError().isValid() ? detail.lastError() : shortView.lastError();
            result.error = QStringLiteral("Die Produkte konnten nicht auf die neuen Bilder umgestellt werden: %1")
                               .arg(e.isValid() ? e.text() : connection.lastError().text());
            connection.rollback();
        }
    }
    return result;
}

QString conversionMessage(const ConvertStats& stats, bool test)
{
    QString text;
    // Carriage returns serve as line breaks throughout the message.
    if (stats.converted == 0) {
        text = QStringLiteral("Kein Bild konvertiert");
    } else {
        text = QStringLiteral("Konvertierung erfolgreich abgeschlossen\r\rBilder insgesamt:      \t%1\rBilder "
                              "konvertiert:    \t%2\rBildbreite in Ordnung: \t%3\rIgnorierte GIF-Bilder: \t%4\r"
                              "Gleiche Bilder:        \t%5")
                   .arg(stats.total)
                   .arg(stats.converted)
                   .arg(stats.widthOk)
                   .arg(stats.ignoredGif)
                   .arg(stats.same);
        if (test)
            text.prepend(QStringLiteral("T E S T D U R C H L A U F\r\r"));
    }
    if (!stats.failed.isEmpty()) {
        // At most ten failures are listed and the rest only counted: 13 failures show 10 lines and
        // "... und 3 weitere".
        constexpr int kShown = 10;
        text += QStringLiteral("\r\rNicht konvertiert: %1").arg(stats.failed.size());
        for (int i = 0; i < qMin(kShown, int(stats.failed.size())); ++i)
            text += QLatin1Char('\r') + stats.failed[i];
        if (stats.failed.size() > kShown)
            text += QStringLiteral("\r... und %1 weitere").arg(stats.failed.size() - kShown);
    }
    return text;
}

} // namespace ladora
