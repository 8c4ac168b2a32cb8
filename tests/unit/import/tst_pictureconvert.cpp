// The picture conversion on a real shop database made from the empty template and pictures made by
// the test: names, sizes, types, what a test run and a real run change, and bad files.
#include "common/sqlrows.h"
#include "common/testfolders.h"
#include "data/shopdb.h"
#include "import/jpegcodec.h"
#include "import/pictureconvert.h"

#include <QImageReader>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// Something like a photograph: smooth areas, edges and fine detail.
QImage photo(int width, int height)
{
    // Red rises with x and green with y from 0 to 254, and blue alternates between 60 and 180 in
    // cells 7 pixels wide and 5 high; the yellow ellipse fills the middle half.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, ((x / 7 + y / 5) % 2) * 120 + 60);
    }
    QPainter p(&image);
    p.setBrush(Qt::yellow);
    p.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    return image;
}

QByteArray jpegBytes(const QImage& image, int quality = 90)
{
    QByteArray bytes;
    QString error;
    // When encoding fails the result is an empty array, so the file written from it is empty and
    // later size checks fail.
    return encodeJpeg(image, quality, &bytes, &error) ? bytes : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    // The parent folder is made first so pictures can go into subfolders such as x/ or fotos/.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A GIF of grey stripes. Qt writes no GIF, so the test does: literal codes only, with a clear code
// often enough that the codes stay nine bits wide.
QByteArray gifBytes(int width, int height)
{
    QByteArray b("GIF89a");
    // Writes a 16-bit value low byte first, e.g. 400 gives 0x90 then 0x01.
    auto le16 = [&b](int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    le16(width);
    le16(height);
    b.append(char(0xF7)).append(char(0)).append(char(0));
    // 256 palette entries with equal red, green and blue, so palette index i is the grey level i.
    for (int i = 0; i < 256; ++i)
        b.append(char(i)).append(char(i)).append(char(i));
    b.append(char(0x2C));
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    // The 8 here is the smallest code size, which makes the codes start nine bits wide.
    b.append(char(0)).append(char(8));
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    // Appends a nine-bit code at the current bit position, lowest bit first, and moves whole bytes
    // out. Example: put(256) on empty bits gives bits=256, count=9; the byte 0x00 is written,
    // leaving bits=1, count=1.
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 9;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < width * height; ++i) {
        // After a clear code each further code adds one table entry from 258 up, and 250 codes
        // never reach 512, where codes would grow to ten bits.
        if (i % 250 == 0)
            put(256);
        // Each pixel's grey comes from its column only, so the picture is vertical stripes; with
        // width 400, column 200 gives 127.
        put((i % width) * 255 / width);
    }
    // 257 ends the image data.
    put(257);
    // The bits of the last code that do not fill a byte still go out as one last byte.
    if (count > 0)
        data.append(char(bits & 0xFF));
    // The data goes out in blocks of at most 255 bytes, each behind a byte with its length.
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        b.append(char(block.size())).append(block);
    }
    // A block of length zero ends the image, and 0x3B ends the file.
    b.append(char(0)).append(char(0x3B));
    return b;
}

// A picture file of the size its name says ("x/hut.jpg:400x300"); its type from the extension.
bool makePicture(const QString& root, const QString& nameAndSize, QString* path)
{
    // "x/hut.jpg:400x300" splits into the path "x/hut.jpg" and the sizes 400 and 300; a missing
    // size gives 0 through value() and toInt.
    const QStringList fields = nameAndSize.split(QLatin1Char(':'));
    const QStringList size = fields.value(1).split(QLatin1Char('x'));
    *path = QDir(root).filePath(fields[0]);
    const QImage image = photo(size.value(0).toInt(), size.value(1).toInt());
    // JPG files come from the project's encoder and GIF files from gifBytes, which keeps only the
    // size and draws grey stripes, not the photo.
    if (pictureType(*path) == PictureType::Jpg)
        return writeBytes(*path, jpegBytes(image));
    if (pictureType(*path) == PictureType::Gif)
        return writeBytes(*path, gifBytes(image.width(), image.height()));
    // Every other type is written by QImage::save with the upper-case suffix as format, e.g. "BMP"
    // or "PNG"; the folder has to exist first.
    QDir().mkpath(QFileInfo(*path).absolutePath());
    return image.save(*path, QFileInfo(*path).suffix().toUpper().toLatin1().constData());
}

QString sizeOf(const QString& path)
{
    // QImageReader reads the size from the file without decoding the whole picture; a file it
    // cannot read gives an invalid QSize, which prints as -1x-1.
    const QSize s = QImageReader(path).size();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// A byte-exact copy of every file below a folder, to see that sources stay untouched.
QHash<QString, QByteArray> snapshot(const QString& root)
{
    return test::fileHashes(root);
}

// A shop in a temporary folder: shop/db is a copy of the empty template database under
// LADORA_TREE, and pictures are made below the temporary root.
class Shop
{
public:
    Shop() : m_db(QStringLiteral("tst_pictureconvert")) {}
    bool open()
    {
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        // m_places is filled before the checks below, so places() is set even when open fails.
        m_places = TemplatePlaces::forFolders(m_dir.path(), QString(), shopDir(), QString());
        m_places.importDirs.clear();
        // The && chain stops at the first failure: no copy without a valid temporary folder, no
        // open without a copied database.
        return m_dir.isValid() && test::copyTree(tree + QStringLiteral("/global/db/empty/db"), dbDir()) &&
               m_db.open(dbDir());
    }
    QString root() const { return m_dir.path(); }
    QString shopDir() const { return m_dir.filePath(QStringLiteral("shop")); }
    QString images() const { return m_dir.filePath(QStringLiteral("shop/images")); }
    QString dbDir() const { return m_dir.filePath(QStringLiteral("shop/db")); }
    QSqlDatabase database() const { return m_db.database(); }
    const TemplatePlaces& places() const { return m_places; }
    // products "short|detail" with pictures as name:size; returns false when a picture cannot be made
    bool addProducts(const QStringList& products)
    {
        // Products get ids 1, 2, … in list order, with ArtikelNr "A1", "A2", … to match.
        int id = 1;
        for (const QString& p : products) {
            const QStringList refs = p.split(QLatin1Char('|'));
            // A reference left empty stays an empty string, e.g. "a.jpg:180x120|" stores no detail
            // picture.
            QString paths[2];
            for (int i = 0; i < 2; ++i)
                if (!refs.value(i).isEmpty() && !makePicture(root(), refs[i], &paths[i]))
                    return false;
            QSqlQuery q(database());
            q.prepare(QStringLiteral("insert into produkt (id,ArtikelNr,Produktbezeichnung,Abbildung,Abbildung_Detail) "
                                     "values (?,?,?,?,?)"));
            q.addBindValue(id);
            q.addBindValue(QStringLiteral("A%1").arg(id));
            q.addBindValue(QStringLiteral("Produkt %1").arg(id));
            q.addBindValue(paths[0]);
            q.addBindValue(paths[1]);
            // A failed insert returns false but keeps the rows inserted before it.
            if (!q.exec())
                return false;
            ++id;
        }
        return true;
    }
    QStringList pictures() const
    {
        // One entry per product in id order, short view then detail picture; the tests compare
        // these with strings such as "hut.jpg|".
        return test::sqlRows(database(), QStringLiteral("select abbildung,abbildung_detail from produkt order by id"));
    }

private:
    QTemporaryDir m_dir;
    ShopDb m_db;
    TemplatePlaces m_places;
};

QString statsText(const ConvertStats& s)
{
    // The order total/converted/width ok/GIF/same/failed count matches the stats column of the
    // data rows, e.g. "3/2/1/0/0/0".
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(s.total)
        .arg(s.converted)
        .arg(s.widthOk)
        .arg(s.ignoredGif)
        .arg(s.same)
        .arg(s.failed.size());
}

} // namespace

class TestPictureConvert : public QObject
{
    Q_OBJECT

private slots:
    void namesSizesAndTypes_data();
    void namesSizesAndTypes();
    void testRunAndRealRun();
    void noOtherFileIsOverwritten();
    void badFilesFailAndTheOthersGoOn();
    void cancelledRunChangesNothing();
    void portraitPictureStaysUpright();
    void scaledDecodeLooksLikeAFullDecode();
    void messages();
};

void TestPictureConvert::namesSizesAndTypes_data()
{
    QTest::addColumn<QStringList>("products"); // "short|detail" pictures as name:size
    QTest::addColumn<int>("output");           // ConvertSettings::Output
    QTest::addColumn<bool>("gif");
    QTest::addColumn<QStringList>("results"); // per row: file name in the target folder and size, or "-"
    QTest::addColumn<QString>("stats");       // total/converted/width ok/gif/same/failed

    // 180 is no wider than the short view's 200, so the file is counted as width ok and the row
    // keeps its source ("-").
    QTest::newRow("narrow enough, same type: left alone")
        << QStringList{"a.jpg:180x120|"} << int(ConvertSettings::SourceType) << false << QStringList{"-"}
        << "1/0/1/0/0/0";
    QTest::newRow("narrow enough, PNG wanted: written as PNG")
        << QStringList{"a.jpg:180x120|"} << int(ConvertSettings::Png) << false << QStringList{"a.png 180x120"}
        << "1/1/0/0/0/0";
    // Short views go to 200 wide and detail pictures to 350, with the height rounded: 333*200/1000
    // = 66.6 gives 67, and 201*350/700 = 100.5 gives 101.
    QTest::newRow("wide: shrunk, height rounded")
        << QStringList{"a.jpg:1000x333|", "|b.png:700x201"} << int(ConvertSettings::SourceType) << false
        << QStringList{"a.jpg 200x67", "b.png 350x101"} << "2/2/0/0/0/0";
    QTest::newRow("to JPG") << QStringList{"b.bmp:300x300|"} << int(ConvertSettings::Jpg) << false
                            << QStringList{"b.jpg 200x200"} << "1/1/0/0/0/0";
    // The three sources are made alike; the first keeps hut.jpg, the second gets hut_k.jpg, and
    // the third is counted as same and keeps its source.
    QTest::newRow("same file name in two folders")
        << QStringList{"x/hut.jpg:400x300|", "y/hut.jpg:400x300|", "z/hut.jpg:400x300|"}
        << int(ConvertSettings::SourceType) << false << QStringList{"hut.jpg 200x150", "hut_k.jpg 200x150", "-"}
        << "3/2/0/0/1/0";
    // The detail picture comes first and takes the plain name: 600*350/800 = 262.5 gives 263; the
    // short view of the same file then gets hut_k.jpg at 200x150.
    QTest::newRow("one file as short view and detail picture")
        << QStringList{"hut.jpg:800x600|hut.jpg:800x600"} << int(ConvertSettings::SourceType) << false
        << QStringList{"hut.jpg 350x263", "hut_k.jpg 200x150"} << "2/2/0/0/0/0";
    QTest::newRow("GIF ignored") << QStringList{"a.gif:400x300|"} << int(ConvertSettings::SourceType) << false
                                 << QStringList{"-"} << "1/0/0/1/0/0";
    // 400x300 shrinks to 200x150; the kept type GIF is written as PNG.
    QTest::newRow("GIF included, kept type written as PNG")
        << QStringList{"a.gif:400x300|"} << int(ConvertSettings::SourceType) << true << QStringList{"a.png 200x150"}
        << "1/1/0/0/0/0";
}

void TestPictureConvert::namesSizesAndTypes()
{
    QFETCH(QStringList, products);
    QFETCH(int, output);
    QFETCH(bool, gif);
    QFETCH(QStringList, results);
    QFETCH(QString, stats);

    Shop shop;
    QVERIFY(shop.open());
    QVERIFY(shop.addProducts(products));
    QList<PictureRow> rows;
    QString error;
    // One row per stored picture reference, which the row count check below relies on.
    QVERIFY(buildPictureList(shop.database(), shop.places(), -1, &rows, &error));
    QCOMPARE(rows.size(), results.size());
    // The snapshot covers the whole shop root, so the check at the end proves a test run writes
    // only into its own target folder.
    const QHash<QString, QByteArray> before = snapshot(shop.root());

    ConvertSettings settings;
    settings.output = ConvertSettings::Output(output);
    settings.includeGif = gif;
    ConvertOptions options;
    options.test = true;
    QTemporaryDir target;
    options.targetDir = target.path();
    const ConvertResult r = convertPictures(&rows, settings, options, shop.database(), shop.places());
    QCOMPARE(statsText(r.stats), stats);
    QStringList got;
    for (const PictureRow& row : rows)
        got << (row.result == row.source ? QStringLiteral("-")
                                         : QFileInfo(row.result).fileName() + QLatin1Char(' ') + sizeOf(row.result));
    QCOMPARE(got, results);
    QCOMPARE(snapshot(shop.root()), before);
}

void TestPictureConvert::testRunAndRealRun()
{
    Shop shop;
    QVERIFY(shop.open());
    // hut and hut_gross are 1200 wide and must shrink, while schal at 150 is already narrow
    // enough.
    QVERIFY(shop.addProducts({"fotos/hut.jpg:1200x900|fotos/hut_gross.jpg:1200x900", "fotos/schal.jpg:150x100|"}));
    const QStringList stored = shop.pictures();
    const QHash<QString, QByteArray> sources = snapshot(shop.root() + QStringLiteral("/fotos"));
    QList<PictureRow> rows;
    QString error;
    QVERIFY(buildPictureList(shop.database(), shop.places(), -1, &rows, &error));
    QCOMPARE(rows.size(), 3);
    // The list starts with the detail picture, so rows[1] is the short view hut.jpg.
    QVERIFY(rows[0].detail && !rows[1].detail);

    ConvertOptions options;
    QTemporaryDir testDir;
    options.test = true;
    options.targetDir = testDir.path();
    ConvertResult r = convertPictures(&rows, ConvertSettings(), options, shop.database(), shop.places());
    // Two written (detail 1200x900 to 350x263, short view to 200x150) and schal counted as width
    // ok.
    QCOMPARE(statsText(r.stats), QStringLiteral("3/2/1/0/0/0"));
    // A test run leaves the stored references as they were.
    QCOMPARE(shop.pictures(), stored);
    // after a test run the list shows the sizes of the results
    QCOMPARE(rows[1].sizeText, kilobyteText(QFileInfo(testDir.filePath(QStringLiteral("hut.jpg"))).size()));

    // The list is built again from the database so the real run does not start from rows the test
    // run has changed.
    QVERIFY(buildPictureList(shop.database(), shop.places(), -1, &rows, &error));
    // A fresh ConvertOptions turns test off; the target is now the shop's images folder.
    options = ConvertOptions();
    options.targetDir = shop.images();
    r = convertPictures(&rows, ConvertSettings(), options, shop.database(), shop.places());
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(statsText(r.stats), QStringLiteral("3/2/1/0/0/0"));
    // Written pictures are stored by bare file name, while schal, never written, keeps its full
    // source path.
    QCOMPARE(shop.pictures(), (QStringList{"hut.jpg|hut_gross.jpg", stored[1]}));
    QCOMPARE(sizeOf(shop.images() + QStringLiteral("/hut_gross.jpg")), QStringLiteral("350x263"));
    // The sources below fotos keep every byte: results are new files, not changed sources.
    QCOMPARE(snapshot(shop.root() + QStringLiteral("/fotos")), sources);

    // run again: the shop's pictures are narrow enough now
    QVERIFY(buildPictureList(shop.database(), shop.places(), -1, &rows, &error));
    // The three references now point at pictures no wider than 200 or 350, so all three count as
    // width ok and none is written.
    r = convertPictures(&rows, ConvertSettings(), options, shop.database(), shop.places());
    QCOMPARE(statsText(r.stats), QStringLiteral("3/0/3/0/0/0"));
}

void TestPictureConvert::noOtherFileIsOverwritten()
{
    Shop shop;
    QVERIFY(shop.open());
    // an unrelated picture of the same name in the shop, and a wide picture that already lies there
    QVERIFY(shop.addProducts({"fotos/hut.jpg:400x300|", "shop/images/gross.jpg:800x600|"}));
    QString other;
    // This hut.jpg is referenced by no product; it only occupies the name the converted hut.jpg
    // would take.
    QVERIFY(makePicture(shop.root(), QStringLiteral("shop/images/hut.jpg:50x50"), &other));
    const QByteArray otherBytes = test::fileHashes(shop.images()).value(QStringLiteral("hut.jpg"));

    QList<PictureRow> rows;
    QString error;
    QVERIFY(buildPictureList(shop.database(), shop.places(), -1, &rows, &error));
    ConvertOptions options;
    options.targetDir = shop.images();
    const ConvertResult r = convertPictures(&rows, ConvertSettings(), options, shop.database(), shop.places());
    QCOMPARE(statsText(r.stats), QStringLiteral("2/2/0/0/0/0"));
    // The unrelated file keeps its bytes; the converted picture goes to hut_k.jpg instead.
    QCOMPARE(test::fileHashes(shop.images()).value(QStringLiteral("hut.jpg")), otherBytes);
    QCOMPARE(sizeOf(shop.images() + QStringLiteral("/hut_k.jpg")), QStringLiteral("200x150"));
    // a picture that is its own target is replaced by its smaller self; the product keeps its reference
    QCOMPARE(sizeOf(shop.images() + QStringLiteral("/gross.jpg")), QStringLiteral("200x150"));
    QCOMPARE(shop.pictures().value(0), QStringLiteral("hut_k.jpg|"));
    QVERIFY(shop.pictures().value(1).endsWith(QStringLiteral("shop/images/gross.jpg|")));
}

void TestPictureConvert::badFilesFailAndTheOthersGoOn()
{
    Shop shop;
    QVERIFY(shop.open());
    QVERIFY(shop.addProducts({"a.jpg:900x600|", "b.png:900x600|", "c.jpg:900x600|", "d.jpg:900x600|"}));
    const QByteArray whole = jpegBytes(photo(900, 600));
    // c.jpg keeps only the first half of a valid JPEG, and d.jpg is plain text with a picture's
    // name.
    QVERIFY(writeBytes(shop.root() + QStringLiteral("/c.jpg"), whole.left(whole.size() / 2)));
    QVERIFY(writeBytes(shop.root() + QStringLiteral("/d.jpg"), "Dies ist kein Bild.\r\n"));

    QList<PictureRow> rows;
    QString error;
    QVERIFY(buildPictureList(shop.database(), shop.places(), -1, &rows, &error));
    ConvertOptions options;
    options.targetDir = shop.images();
    // Even with two threads, the failures are listed in row order, c before d.
    options.threads = 2;
    const ConvertResult r = convertPictures(&rows, ConvertSettings(), options, shop.database(), shop.places());
    QCOMPARE(statsText(r.stats), QStringLiteral("4/2/0/0/0/2"));
    QCOMPARE(r.stats.failed.size(), 2);
    QVERIFY2(r.stats.failed[0].startsWith(QStringLiteral("c.jpg: ")), qPrintable(r.stats.failed[0]));
    QVERIFY2(r.stats.failed[1].startsWith(QStringLiteral("d.jpg: ")), qPrintable(r.stats.failed[1]));
    // The failed c.jpg leaves no file in the target folder.
    QVERIFY(!QFileInfo::exists(shop.images() + QStringLiteral("/c.jpg")));
    // Only the references of the two written pictures are checked; c and d are not compared.
    QCOMPARE(shop.pictures().mid(0, 2), (QStringList{"a.jpg|", "b.png|"}));
}

void TestPictureConvert::cancelledRunChangesNothing()
{
    // poll answers true at every call, so the run is cancelled at its first check.
    struct Stop : WorkProgress
    {
        bool poll() override { return true; }
    } stop;
    Shop shop;
    QVERIFY(shop.open());
    QVERIFY(shop.addProducts({"a.jpg:900x600|", "b.jpg:900x600|"}));
    const QStringList stored = shop.pictures();
    QList<PictureRow> rows;
    QString error;
    QVERIFY(buildPictureList(shop.database(), shop.places(), -1, &rows, &error));
    ConvertOptions options;
    options.targetDir = shop.images();
    const ConvertResult r = convertPictures(&rows, ConvertSettings(), options, shop.database(), shop.places(), &stop);
    QVERIFY(r.cancelled);
    // The total is still counted, but nothing is written, judged equal or failed.
    QCOMPARE(statsText(r.stats), QStringLiteral("2/0/0/0/0/0"));
    QCOMPARE(shop.pictures(), stored);
    // Neither the database nor the images folder gets anything from a cancelled run.
    QVERIFY(QDir(shop.images()).entryList(QDir::Files).isEmpty());
}

void TestPictureConvert::portraitPictureStaysUpright()
{
    // stored lying (400x300, left half red), with EXIF orientation 6: shown turned clockwise, red on top
    QImage lying(400, 300, QImage::Format_RGB32);
    lying.fill(Qt::blue);
    QPainter(&lying).fillRect(0, 0, 200, 300, Qt::red);
    QByteArray bytes = jpegBytes(lying);
    const QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
    QByteArray app1("\xff\xe1", 2);
    // An APP1 segment: its marker, then a two-byte length that counts itself, here 32 + 2 = 34,
    // then the payload.
    app1.append(char(0)).append(char(exif.size() + 2)).append(exif);
    // Inserted at offset 2, right behind the two marker bytes that start every JPEG file.
    bytes.insert(2, app1);
    // The parser finds the orientation 6 in the payload on its own before the conversion relies on
    // it.
    QCOMPARE(exifOrientation(reinterpret_cast<const unsigned char*>(exif.constData()), size_t(exif.size())), 6);

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("hoch.jpg"));
    QVERIFY(writeBytes(source, bytes));
    bool written = false;
    QString error;
    QVERIFY2(convertPicture(source, dir.filePath(QStringLiteral("klein.png")), 200, 80, &written, &error),
             qPrintable(error));
    QVERIFY(written);
    const QImage result(dir.filePath(QStringLiteral("klein.png")));
    // Turned upright the picture is 300x400; at 200 wide the height is 400*200/300 = 266.7, which
    // gives 267.
    QCOMPARE(result.size(), QSize(200, 267));
    // Turned clockwise, the red left half ends up on top: a pixel near the top must be red and one
    // near the bottom blue.
    QVERIFY(qRed(result.pixel(100, 20)) > 200 && qBlue(result.pixel(100, 20)) < 60);
    QVERIFY(qBlue(result.pixel(100, 247)) > 200 && qRed(result.pixel(100, 247)) < 60);
}

void TestPictureConvert::scaledDecodeLooksLikeAFullDecode()
{
    // the decoder scales by 4 in the DCT, then resamples 400 to 350: against a full decode resampled
    // in one step, the result must not be blocky or aliased
    const QByteArray bytes = jpegBytes(photo(1600, 1200), 92);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("foto.jpg"));
    const QString target = dir.filePath(QStringLiteral("foto.png"));
    QVERIFY(writeBytes(source, bytes));
    bool written = false;
    QString error;
    QVERIFY(convertPicture(source, target, 350, 80, &written, &error));
    const QImage result = QImage(target).convertToFormat(QImage::Format_RGB32);
    QImage full;
    QVERIFY(decodeJpeg(bytes, 0, &full, &error));
    const QImage reference = full.scaled(350, 263, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(result.size(), reference.size());
    double sum = 0;
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            const QRgb a = result.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The mean absolute difference per channel and pixel, on the 0 to 255 scale; below 4 passes.
    const double mean = sum / (3.0 * result.width() * result.height());
    QVERIFY2(mean < 4.0, qPrintable(QString::number(mean)));
}

void TestPictureConvert::messages()
{
    ConvertStats s;
    s.total = 5;
    s.converted = 2;
    s.widthOk = 1;
    s.ignoredGif = 1;
    s.same = 1;
    // Lines are parted by a single '\r', with a blank line after the heading; the labels are
    // padded with spaces before the tab and the number.
    const QString stats = QStringLiteral(
        "Konvertierung erfolgreich abgeschlossen\r\rBilder insgesamt:      \t5\rBilder konvertiert:    \t2\r"
        "Bildbreite in Ordnung: \t1\rIgnorierte GIF-Bilder: \t1\rGleiche Bilder:        \t1");
    QCOMPARE(conversionMessage(s, false), stats);
    // A test run adds the spaced heading and a blank line in front of the same text.
    QCOMPARE(conversionMessage(s, true), QStringLiteral("T E S T D U R C H L A U F\r\r") + stats);
    s.converted = 0;
    s.failed << QStringLiteral("c.jpg: Die JPEG-Datei ist unvollständig.");
    // With nothing converted the message gives the failed count and each failure line, and leaves
    // out the other counts even though they are not zero.
    QCOMPARE(conversionMessage(s, true),
             QStringLiteral("Kein Bild konvertiert\r\rNicht konvertiert: 1\rc.jpg: Die JPEG-Datei ist unvollständig."));
}

QTEST_GUILESS_MAIN(TestPictureConvert)
#include "tst_pictureconvert.moc"
