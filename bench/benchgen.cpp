// Generates a shop folder with the generation core and reports the time and peak memory:
//   ladora_benchgen --install DIR --shop DIR [--nr N]
// The export folder of the shop is replaced, exactly as the preview does.
#include "data/shopdb.h"
#include "data/shoptree.h"
#include "generator/run.h"
#include "support/messages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace ladora;

namespace {

// Peak resident memory in MB; 0 where the system does not say.
double peakMegabytes()
{
#ifdef __linux__
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
#endif
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("install"), QStringLiteral("Installation folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("shop"), QStringLiteral("Shop folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("nr"), QStringLiteral("Shop number."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("publish"), QStringLiteral("Generate for publishing (no upload).")});
    parser.process(app);
    Messages::setEchoToStderr(true);

    RunConfig config;
    config.installDir = parser.value(QStringLiteral("install"));
    config.shopDir = parser.value(QStringLiteral("shop"));
    config.shopNr = parser.value(QStringLiteral("nr")).toInt();
    config.shopName = QStringLiteral("Benchshop");
    config.preview = !parser.isSet(QStringLiteral("publish"));
    if (!config.preview)
        config.upload = [](const QStringList&, RunObserver&) { return true; };
    if (config.installDir.isEmpty() || config.shopDir.isEmpty()) {
        std::fprintf(stderr, "--install and --shop are required\n");
        return 2;
    }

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
    config.connectionName = db.connectionName();

    QElapsedTimer timer;
    timer.start();
    GenerationRun run(config);
    RunObserver quiet;
    const RunResult result = run.run(quiet);
    const qint64 ms = timer.elapsed();
    db.close();
    QTextStream(stdout) << "result " << (result == RunResult::Success ? "ok" : "failed") << ", "
                        << run.writtenFiles().size() << " files written in " << ms << " ms (with loading "
                        << total.elapsed() << " ms), peak memory " << QString::number(peakMegabytes(), 'f', 1)
                        << " MB\n";
    return result == RunResult::Success ? 0 : 1;
}
