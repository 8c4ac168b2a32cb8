// Generates a shop folder with the generation core and reports the time and peak memory:
//   ladora_benchgen --install DIR --shop DIR [--nr N] [--publish [--ftp-port P --ftp-user U
//                   --ftp-folder F --shop-url URL]]
// The export folder of the shop is replaced, exactly as the preview does; with --window the run goes
// through its progress window (needs a display, or QT_QPA_PLATFORM=offscreen). With --ftp-port the
// publish run uploads to an FTP server on 127.0.0.1 (password from LADORA_BENCH_FTP_PASSWORD), with
// the connection test and the only-changed comparison against the shop's mirror folder.
#include "benchutil.h"
#include "data/shopdb.h"
#include "data/shoptree.h"
#include "generator/run.h"
#include "generator/ui/shopgeneratorform.h"
#include "publish/ftppublisher.h"
#include "support/messages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace ladora;

using bench::peakMegabytes;

// Exits with 2 for missing folders, with 1 when the tree or database cannot be loaded or the run
// fails, and with 0 on success.
int main(int argc, char** argv)
{
    // The arguments are scanned by hand before any application object exists, because the
    // widget-capable QApplication the progress window needs must be chosen at construction;
    // without --window a QCoreApplication runs without a display.
    bool window = false;
    for (int i = 1; i < argc; ++i)
        window = window || std::strcmp(argv[i], "--window") == 0;
    std::unique_ptr<QCoreApplication> app =
        window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("install"), QStringLiteral("Installation folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("shop"), QStringLiteral("Shop folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("nr"), QStringLiteral("Shop number."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("publish"), QStringLiteral("Generate for publishing (no upload).")});
    parser.addOption(
        {QStringLiteral("ftp-port"), QStringLiteral("Upload to 127.0.0.1 on this port."), QStringLiteral("port")});
    parser.addOption({QStringLiteral("ftp-user"), QStringLiteral("FTP user."), QStringLiteral("user")});
    parser.addOption({QStringLiteral("ftp-folder"), QStringLiteral("Remote folder."), QStringLiteral("folder")});
    parser.addOption(
        {QStringLiteral("shop-url"), QStringLiteral("Address serving the remote folder."), QStringLiteral("url")});
    parser.addOption({QStringLiteral("window"), QStringLiteral("Run through the progress window.")});
    parser.addOption(
        {QStringLiteral("connections"), QStringLiteral("Parallel FTP connections (default 3)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("protocol"), QStringLiteral("ftp, ftps or sftp."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("accept-identity"),
                      QStringLiteral("Accept the server's unknown certificate or host key (a test server's).")});
    parser.process(*app);
    Messages::setEchoToStderr(true);

    RunConfig config;
    config.installDir = parser.value(QStringLiteral("install"));
    config.shopDir = parser.value(QStringLiteral("shop"));
    config.shopNr = parser.value(QStringLiteral("nr")).toInt();
    config.shopName = QStringLiteral("Benchshop");
    // Without --publish the run is a preview; with it, an upload callback is always set below.
    config.preview = !parser.isSet(QStringLiteral("publish"));
    FtpUploadStats stats;
    bool uploaded = false;
    std::unique_ptr<FtpPublisher> publisher;
    // Uploading happens only when both --publish and --ftp-port are given; --publish alone takes
    // the branch further down.
    if (!config.preview && parser.isSet(QStringLiteral("ftp-port"))) {
        FtpAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = parser.value(QStringLiteral("ftp-port")).toInt();
        account.user = parser.value(QStringLiteral("ftp-user"));
        // The password is read from the environment, so it never appears among the arguments.
        account.password = qEnvironmentVariable("LADORA_BENCH_FTP_PASSWORD");
        account.remoteFolder = parser.value(QStringLiteral("ftp-folder"));
        account.shopUrl = parser.value(QStringLiteral("shop-url"));
        if (parser.isSet(QStringLiteral("connections")))
            account.connections = parser.value(QStringLiteral("connections")).toInt();
        // Any other or missing protocol name falls back to plain FTP.
        const QString protocol = parser.value(QStringLiteral("protocol")).toLower();
        account.protocol = protocol == QLatin1String("sftp")   ? FtpProtocol::Sftp
                           : protocol == QLatin1String("ftps") ? FtpProtocol::Ftps
                                                               : FtpProtocol::Ftp;
        // The benchmark's own server: its certificate or key is taken once, as an owner would.
        if (parser.isSet(QStringLiteral("accept-identity")))
            Messages::setNextAnswer(MsgAnswer::Yes);
        const QString exportDir = config.shopDir + QStringLiteral("/export");
        const QString mirrorDir = config.shopDir + QStringLiteral("/ftpexport");
        // As the publish command does it: the connection test runs beside the generation.
        publisher = std::make_unique<FtpPublisher>(account);
        publisher->setMirrorFolder(mirrorDir);
        // The connection test starts now and overlaps the generation; its result is only collected
        // in finishTestAhead() once the run calls the upload.
        publisher->startTestAhead();
        // The run passes names relative to the export folder; they are joined to full paths here.
        // The captured publisher, stats and flag live in main until it returns.
        config.upload = [&publisher, exportDir, mirrorDir, &stats, &uploaded](const QStringList& files, RunObserver&) {
            QStringList full;
            full.reserve(files.size());
            for (const QString& f : files)
                full << exportDir + QLatin1Char('/') + f;
            publisher->prepareUpload(full, exportDir, mirrorDir);
            // With &&, a failed connection test skips the upload and the callback reports failure.
            const bool ok = publisher->finishTestAhead() && publisher->upload(full, exportDir, mirrorDir);
            publisher->disconnect();
            // Stats are copied after disconnecting, and the flag makes them get printed at the
            // end.
            stats = publisher->stats();
            uploaded = true;
            return ok;
        };
    } else if (!config.preview) {
        // Publishing without a server: the callback reports success without sending anything, so
        // the run still takes its publish path.
        config.upload = [](const QStringList&, RunObserver&) { return true; };
    }
    if (config.installDir.isEmpty() || config.shopDir.isEmpty()) {
        std::fprintf(stderr, "--install and --shop are required\n");
        return 2;
    }

    // total includes loading the tree and the database; timer below covers the generation alone.
    QElapsedTimer total;
    total.start();
    QString error;
    if (!config.tree.load(config.shopDir + QStringLiteral("/Tree.dat"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ShopDb db(QStringLiteral("benchgen"));
    if (!db.open(config.shopDir + QStringLiteral("/db"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The generation runs on the named connection opened here rather than opening its own.
    config.connectionName = db.connectionName();

    QElapsedTimer timer;
    timer.start();
    RunResult result = RunResult::Failed;
    QStringList written;
    if (window) {
        // The window variant reports only true or false, so it is mapped onto Success and Failed
        // to match the plain run.
        result = TShopGeneratorForm::runGeneration(config, QStringLiteral("Generiere Daten..."), 0, nullptr, &written)
                     ? RunResult::Success
                     : RunResult::Failed;
    } else {
        GenerationRun run(config);
        RunObserver quiet;
        result = run.run(quiet);
        written = run.writtenFiles();
    }
    const qint64 ms = timer.elapsed();
    db.close();
    QTextStream(stdout) << "result " << (result == RunResult::Success ? "ok" : "failed") << ", " << written.size()
                        << " files written in " << ms << " ms (with loading " << total.elapsed() << " ms), peak memory "
                        << QString::number(peakMegabytes(), 'f', 1) << " MB\n";
    // The upload figures are printed only when the upload callback actually ran.
    if (uploaded)
        QTextStream(stdout) << "upload: " << stats.files << " files looked at, " << stats.sent << " sent, "
                            << stats.skipped << " unchanged, " << stats.repaired << " repaired, " << ftpIdleWaits()
                            << " idle waits of 50 ms\n";
    return result == RunResult::Success ? 0 : 1;
}
