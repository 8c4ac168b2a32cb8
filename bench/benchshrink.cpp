// Camera pictures shrunk the way the picture conversion does it, with pictures per second, the time
// per picture and peak memory:
//   ladora_benchshrink --make DIR [--count 100] [--size 4000x3000]   writes camera-sized JPEGs
//   ladora_benchshrink --in DIR --out DIR [--width 800] [--quality 80] [--threads N] [--compare]
// --threads 1 converts on one core (the time per picture is then the figure to quote); without it on
// every core, as the dialog does. --compare also encodes each result with Qt's plain libjpeg writer at
// the same quality and prints both totals of bytes.
#include "benchutil.h"
#include "import/jpegcodec.h"
#include "import/pictureconvert.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>

using namespace ladora;

namespace {

// A scene with smooth sky, hard edges and sensor noise, so the files are as large as a camera's.
QImage cameraPicture(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(24u)) - 12;
            line[x] = qRgb(qBound(0, 90 + x * 100 / width + noise, 255), qBound(0, 140 + y * 60 / height + noise, 255),
                           qBound(0, 200 - y * 120 / height + noise, 255));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(int(random.bounded(360u)), 160, 200));
        p.setPen(QPen(Qt::black, width / 400));
        const int w = int(random.bounded(quint32(width / 4))) + width / 20;
        p.drawEllipse(int(random.bounded(quint32(width))) - w / 2, int(random.bounded(quint32(height))) - w / 2, w,
                      w * 2 / 3);
    }
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), height / 40));
    for (int i = 0; i < 20; ++i)
        p.drawText(width / 10, height / 20 * (i + 1),
                   QStringLiteral("Ladora Produktfoto %1 / Zeile %2").arg(seed).arg(i));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("make"), QStringLiteral("Write test pictures here."), QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("count"), QStringLiteral("Pictures to write."), QStringLiteral("n"), QStringLiteral("100")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("Size of the pictures to write."), QStringLiteral("wxh"),
                      QStringLiteral("4000x3000")});
    parser.addOption({QStringLiteral("in"), QStringLiteral("Folder of JPEG pictures."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the results."), QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("width"), QStringLiteral("Maximum width."), QStringLiteral("px"), QStringLiteral("800")});
    parser.addOption(
        {QStringLiteral("quality"), QStringLiteral("JPEG quality."), QStringLiteral("q"), QStringLiteral("80")});
    parser.addOption({QStringLiteral("threads"), QStringLiteral("Pictures side by side."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("compare"), QStringLiteral("Sizes against a plain libjpeg encode.")});
    parser.process(app);

    if (parser.isSet(QStringLiteral("make"))) {
        const QDir dir(parser.value(QStringLiteral("make")));
        QDir().mkpath(dir.path());
        const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
        const int count = parser.value(QStringLiteral("count")).toInt();
        // a handful of scenes, each written under several names: the decoder sees the same work
        for (int i = 0; i < count; ++i) {
            static QByteArray scenes[5];
            QByteArray& bytes = scenes[i % 5];
            QString error;
            if (bytes.isEmpty() &&
                !encodeJpeg(cameraPicture(size[0].toInt(), size[1].toInt(), quint32(i % 5 + 1)), 92, &bytes, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 2;
            }
            QFile f(dir.filePath(QStringLiteral("kamera%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0'))));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return 2;
        }
        return 0;
    }

    const QDir in(parser.value(QStringLiteral("in")));
    QDir out(parser.value(QStringLiteral("out")));
    // every run writes afresh: results of an earlier run would take the names
    out.removeRecursively();
    QDir().mkpath(out.path());
    const int width = parser.value(QStringLiteral("width")).toInt();
    const int quality = parser.value(QStringLiteral("quality")).toInt();
    QList<PictureRow> rows;
    for (const QString& name : in.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        PictureRow row;
        row.path = row.source = in.filePath(name);
        row.detail = true;
        rows.append(row);
    }
    ConvertSettings settings;
    settings.widthDetail = width;
    settings.quality = quality;
    ConvertOptions options;
    options.test = true;
    options.targetDir = out.path();
    options.threads = parser.value(QStringLiteral("threads")).toInt();
    QElapsedTimer timer;
    timer.start();
    const ConvertResult result = convertPictures(&rows, settings, options, QSqlDatabase(), TemplatePlaces());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%d pictures, %d written, %d failed in %.3f s: %.1f pictures/s, %.1f ms per picture; peak %.1f MB\n",
                result.stats.total, result.stats.converted, int(result.stats.failed.size()), seconds,
                result.stats.total / seconds, seconds * 1000 / qMax(1, result.stats.total), bench::peakMegabytes());
    if (parser.isSet(QStringLiteral("compare"))) {
        qint64 ours = 0;
        qint64 plain = 0;
        for (const PictureRow& row : std::as_const(rows)) {
            // the same pixels again, encoded by Qt's writer on plain libjpeg
            QFile f(row.source);
            QImage image;
            QString error;
            if (!f.open(QIODevice::ReadOnly) || !decodeJpeg(f.readAll(), width, &image, &error))
                return 2;
            image = image.scaled(width, qRound(double(image.height()) * width / image.width()), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(quality);
            if (!writer.write(image))
                return 2;
            plain += bytes.size();
            ours += QFileInfo(row.result).size();
        }
        std::printf("output %.1f KB, plain libjpeg q%d %.1f KB: %+.1f %%\n", ours / 1024.0, quality, plain / 1024.0,
                    100.0 * double(ours - plain) / double(plain));
    }
    return result.stats.failed.isEmpty() ? 0 : 1;
}
