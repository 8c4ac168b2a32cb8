// Imports a catalogue into a fresh shop database and reports rows per second and peak memory:
//   ladora_benchimport --template DIR --work DIR --csv FILE [--fields FILE] [--category N] [--batch N]
// DIR of --template is the db folder of the empty shop template; it is copied into --work/db first
// (replacing what is there), so every run starts from the same shop. The file is read, split and
// imported exactly as the import dialog does, with its default settings (start line 2 past the
// header, ';', '"'); without --fields every field of the default list is imported.
#include "benchutil.h"
#include "data/shopdb.h"
#include "import/productimport.h"
#include "support/fileio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace ladora;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("template"), QStringLiteral("db folder of the empty template."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("work"), QStringLiteral("Folder for the shop database."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("File to import."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("fields"), QStringLiteral("Field list."), QStringLiteral("file")});
    parser.addOption(
        {QStringLiteral("category"), QStringLiteral("Category id."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("batch"), QStringLiteral("Rows per transaction."), QStringLiteral("n")});
    parser.process(app);

    const QString dbDir = QDir(parser.value(QStringLiteral("work"))).filePath(QStringLiteral("db"));
    QDir(dbDir).removeRecursively();
    QDir().mkpath(dbDir);
    const QDir templateDir(parser.value(QStringLiteral("template")));
    for (const QString& name : templateDir.entryList(QDir::Files))
        if (!QFile::copy(templateDir.filePath(name), QDir(dbDir).filePath(name))) {
            std::fprintf(stderr, "cannot copy the template\n");
            return 2;
        }

    QElapsedTimer timer;
    timer.start();
    ImportFieldList fields;
    if (parser.isSet(QStringLiteral("fields"))) {
        QFile f(parser.value(QStringLiteral("fields")));
        if (f.open(QIODevice::ReadOnly))
            fields = ImportFieldList::parse(QString::fromLatin1(f.readAll()));
    } else {
        for (const ImportTarget& t : importTargets())
            fields.fields.append({QLatin1String(t.name), QLatin1String(t.name), true});
    }
    ShopDb db(QStringLiteral("bench"));
    QString error;
    if (!db.open(dbDir, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    QFile file(parser.value(QStringLiteral("csv")));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the file\n");
        return 2;
    }
    const qint64 fileSize = file.size();
    CsvOptions options;
    options.startLine = 2;
    options.maxColumns = int(fields.fields.size());
    CsvTable table;
    if (!readCsv(readRest(file), options, &table, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    file.close();
    const qint64 readMs = timer.elapsed();
    ImportOptions importOptions;
    if (parser.isSet(QStringLiteral("batch")))
        importOptions.batchRows = parser.value(QStringLiteral("batch")).toInt();
    ProductImport import(db.database(), fields, importOptions, TemplatePlaces(),
                         parser.value(QStringLiteral("category")).toInt());
    const ImportResult result = import.run(table);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double peak = bench::peakMegabytes();
    std::printf("%d rows, %d written, %d linked in %.3f s (read and split %lld ms): %.0f rows/s; "
                "peak %.1f MB = %.2f x the file (%.1f MB)\n",
                result.stats.rows, result.stats.written, result.stats.linked, seconds, readMs,
                result.stats.rows / seconds, peak, peak * 1024 * 1024 / double(fileSize),
                double(fileSize) / 1024 / 1024);
    if (result.end != ImportEnd::Completed) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }
    return 0;
}
