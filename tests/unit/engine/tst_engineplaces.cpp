/*
 * Checks how TemplatePlaces finds template files, folders and pictures in a temporary
 * installation. The installation has one design, a shop folder, an import folder and an export
 * folder. initTestCase writes every fixture once and builds the shared m_places. init runs before
 * each test: it resets the global design variables and deletes the export folder, so copies made
 * by one test cannot satisfy another. Lookup tests compare results with paths under the temporary
 * folder, with an empty string meaning not found, and the last test repeats lookups with a
 * FolderNameCache.
 */
#include "design/designvars.h"
#include "design/renderplaces.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace ladora;

// An installation, a design "Blau", a shop and an export folder in a temporary folder.
class TestEnginePlaces : public QObject
{
    Q_OBJECT

private:
    // Every expected path is built from this folder's path; the folder and all fixtures go when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    // Built once in initTestCase; tests that need a variant change a copy, so later tests still
    // see the original.
    TemplatePlaces m_places;

    QString root() const { return m_dir.path(); }
    // Writes a fixture below the temporary folder, creating missing parent folders, and returns
    // its full path. It uses qFatal because QVERIFY can only return from a void function. By
    // default a file holds the single byte x, which is enough for name lookups but is not a
    // readable image.
    QString put(const QString& relative, const QByteArray& data = "x")
    {
        const QString path = root() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(data);
        return path;
    }

private slots:
    void initTestCase();
    void init();
    void templateLookup_data();
    void templateLookup();
    void folders();
    void pictureLookup_data();
    void pictureLookup();
    void globalGraphic();
    void pictureUrlCopies();
    void pictureUrlExtern();
    void referenceFromFile_data();
    void referenceFromFile();
    void referenceCopied();
    void size();
    void cacheSeesSameNames();
};

void TestEnginePlaces::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString install = root() + "/inst";
    put("inst/shopvorlagen/Blau/design.dat");
    put("inst/shopvorlagen/Blau/index_start.html", "design page");
    put("inst/shopvorlagen/Blau/css/css_body.css", "design css");
    put("inst/global/vorlagen/index_start.html", "global page");
    put("inst/global/vorlagen/shoplink.html", "global link");
    put("inst/global/vorlagen/js/js_tree.js", "global js");
    put("inst/global/vorlagen/extern/g.txt");
    put("inst/shopvorlagen/Blau/extern/sub/Logo.GIF");
    put("inst/shopvorlagen/Blau/images/both.gif", "design");
    put("inst/shopvorlagen/Blau/images.design/idesign.gif");
    put("inst/shopvorlagen/Blau/top.gif");
    put("inst/global/pool/sub/pool.gif");
    put("inst/global/images/gimg.gif");
    put("shop/images/both.gif", "shop");
    put("shop/images/Produkt.JPG");
    put("import/imported.gif");
    put("outside.gif");
    // The design name is given in lower case while the folder is Blau, so the comparison below
    // shows the design is matched without regard to case.
    m_places = TemplatePlaces::forFolders(install, "blau", root() + "/shop", root() + "/shop/export");
    // Set after forFolders so that pictureLookup also searches this folder; the import rows of
    // pictureLookup_data depend on it.
    m_places.importDirs = QStringList{root() + "/import"};
    QCOMPARE(m_places.designDir, install + "/shopvorlagen/Blau");
}

void TestEnginePlaces::init()
{
    // Design variables are global, so a gHome set by globalGraphic or referenceFromFile would
    // otherwise reach later tests.
    designVars().resetToDefaults();
    // With the export folder gone, pictureUrlCopies sees only the copies its own calls make.
    QDir(root() + "/shop/export").removeRecursively();
}

void TestEnginePlaces::templateLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("found"); // below inst/, empty: none
    // index_start.html exists in both the design folder and global/vorlagen, and the design copy
    // is expected.
    QTest::newRow("design first") << "index_start.html"
                                  << ""
                                  << "shopvorlagen/Blau/index_start.html";
    QTest::newRow("global next") << "shoplink.html"
                                 << ""
                                 << "global/vorlagen/shoplink.html";
    // The sub-folder may be written with backslashes, and the name may differ in case from
    // css_body.css on disk.
    QTest::newRow("sub-folder, any case") << "CSS_Body.css"
                                          << "\\css\\"
                                          << "shopvorlagen/Blau/css/css_body.css";
    QTest::newRow("script in global js") << "js_tree.js"
                                         << "\\js\\"
                                         << "global/vorlagen/js/js_tree.js";
    QTest::newRow("leading separator") << "\\index_start.html"
                                       << ""
                                       << "shopvorlagen/Blau/index_start.html";
    QTest::newRow("slashes and doubled backslashes") << "css//css_body.css"
                                                     << ""
                                                     << "shopvorlagen/Blau/css/css_body.css";
    QTest::newRow("missing") << "nothing.html"
                             << ""
                             << "";
    // Leaving the sub-folder through .. gives nothing, even though the target file exists.
    QTest::newRow("climbing out") << "../Blau/index_start.html"
                                  << "css"
                                  << "";
    // A name with a drive gives nothing instead of a path outside the installation.
    QTest::newRow("drive") << "c:\\x.html"
                           << ""
                           << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestEnginePlaces::templateLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, sub);
    QFETCH(QString, found);
    // An empty found column expects QString(); any other value is rebuilt into a full path below
    // inst/.
    const QString expected = found.isEmpty() ? QString() : root() + "/inst/" + found;
    QCOMPARE(ladora::templateLookup(m_places, name, sub), expected);
}

void TestEnginePlaces::folders()
{
    // Backslashes around a folder name are accepted, while a name made only of .. parts gives
    // nothing.
    QCOMPARE(folderLookup(m_places, "\\extern\\"), root() + "/inst/shopvorlagen/Blau/extern");
    QCOMPARE(folderLookup(m_places, "..\\.."), QString());
    // With the design folder cleared, the folder lookup falls back to global/vorlagen.
    TemplatePlaces noDesign = m_places;
    noDesign.designDir.clear();
    QCOMPARE(folderLookup(noDesign, "extern"), root() + "/inst/global/vorlagen/extern");
    // readTemplate returns the text of the design copy, and an empty string when no template is
    // found.
    QCOMPARE(readTemplate(m_places, "index_start.html"), QString("design page"));
    QCOMPARE(readTemplate(m_places, "missing.html"), QString());
    // Unsafe or unknown design names give no design folder.
    QVERIFY(TemplatePlaces::forFolders(root() + "/inst", "../Blau", "", "").designDir.isEmpty());
    QVERIFY(TemplatePlaces::forFolders(root() + "/inst", "Gruen", "", "").designDir.isEmpty());
}

void TestEnginePlaces::pictureLookup_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("found"); // below the temp folder, empty: none
    // both.gif is in the design images folder with the content design and in shop/images with the
    // content shop; the design one is expected.
    QTest::newRow("design images before shop images") << "both.gif"
                                                      << "inst/shopvorlagen/Blau/images/both.gif";
    QTest::newRow("images.design") << "IDESIGN.gif"
                                   << "inst/shopvorlagen/Blau/images.design/idesign.gif";
    QTest::newRow("design folder") << "top.gif"
                                   << "inst/shopvorlagen/Blau/top.gif";
    // The backslash sub-folder of the reference is kept when searching the pool.
    QTest::newRow("pool with sub-folder") << "sub\\pool.gif"
                                          << "inst/global/pool/sub/pool.gif";
    // Surrounding blanks are ignored, and the name matches Produkt.JPG without regard to case.
    QTest::newRow("shop images, any case") << " produkt.jpg "
                                           << "shop/images/Produkt.JPG";
    QTest::newRow("global images") << "gimg.gif"
                                   << "inst/global/images/gimg.gif";
    // A path with a drive gives nothing, while the next row finds imported.gif in the import
    // folder although no folder named bilder exists.
    QTest::newRow("import folder by file name") << "c:\\image-import\\imported.gif"
                                                << "";
    QTest::newRow("import folder by plain name") << "bilder/imported.gif"
                                                 << "import/imported.gif";
    // A reference written from the installation root is found there directly.
    QTest::newRow("relative to the installation") << "global/pool/sub/pool.gif"
                                                  << "inst/global/pool/sub/pool.gif";
    QTest::newRow("climbing out") << "../outside.gif"
                                  << "";
    // The reference is refused even though the .. stays inside the installation and the target
    // file exists.
    QTest::newRow("climbing out of a place") << "sub/../../images/gimg.gif"
                                             << "";
    QTest::newRow("missing") << "none.gif"
                             << "";
    QTest::newRow("empty") << "  "
                           << "";
}

void TestEnginePlaces::pictureLookup()
{
    QFETCH(QString, reference);
    QFETCH(QString, found);
    // Runs once per data row, so the absolute-path check below is repeated for every row.
    const QString expected = found.isEmpty() ? QString() : root() + "/" + found;
    QCOMPARE(ladora::pictureLookup(m_places, reference), expected);
    // An absolute path to an existing file is taken as it is.
    QCOMPARE(ladora::pictureLookup(m_places, root() + "/outside.gif"), root() + "/outside.gif");
}

void TestEnginePlaces::globalGraphic()
{
    QVERIFY(designVars().get(u"gHome").isEmpty());
    // {G_HOME} is resolved through the design variable gHome, which is empty after
    // resetToDefaults, so nothing is found.
    QCOMPARE(ladora::pictureLookup(m_places, "{G_HOME}"), QString());
    designVars().set(u"gHome", "top.gif");
    QCOMPARE(ladora::pictureLookup(m_places, "{G_HOME}"), root() + "/inst/shopvorlagen/Blau/top.gif");
    // A value that names its own placeholder gives an empty result instead of being resolved
    // again.
    designVars().set(u"gHome", "{G_HOME}");
    QCOMPARE(ladora::pictureLookup(m_places, "{G_HOME}"), QString());
    QCOMPARE(ladora::pictureLookup(m_places, "{G_UNKNOWN}"), QString());
}

void TestEnginePlaces::pictureUrlCopies()
{
    const QString images = root() + "/shop/export/images";
    // The URL keeps the case it was given, and a copy named produkt.jpg is expected in the export
    // images folder.
    QCOMPARE(pictureUrl(m_places, "produkt.jpg"), QString("images/produkt.jpg"));
    QVERIFY(QFile::exists(images + "/produkt.jpg"));
    // The prefix is put before images/, and the copied bytes show that the design copy of both.gif
    // was chosen over the shop copy.
    QCOMPARE(pictureUrl(m_places, "both.gif", true, "../"), QString("../images/both.gif"));
    QFile copy(images + "/both.gif");
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("design"));
    // With false the URL is returned, but no file is copied.
    QCOMPARE(pictureUrl(m_places, "gimg.gif", false), QString("images/gimg.gif"));
    QVERIFY(!QFile::exists(images + "/gimg.gif"));
    // A web address comes back unchanged, and an empty reference gives an empty string.
    QCOMPARE(pictureUrl(m_places, "http://x.de/a.gif"), QString("http://x.de/a.gif"));
    QCOMPARE(pictureUrl(m_places, ""), QString());

    // Without an export folder (designer preview) the local file is referred to.
    TemplatePlaces preview = m_places;
    preview.exportImagesDir.clear();
    QCOMPARE(pictureUrl(preview, "gimg.gif"), QUrl::fromLocalFile(root() + "/inst/global/images/gimg.gif").toString());

    // A copy that fails is reported.
    TemplatePlaces broken = m_places;
    // The images folder would have to be created below a plain file, so the copy cannot succeed.
    broken.exportImagesDir = root() + "/outside.gif/images";
    QStringList messages;
    // The callback collects every report, and exactly one is expected for the one failing copy.
    broken.copyFailed = [&messages](const QString& m) { messages << m; };
    pictureUrl(broken, "gimg.gif");
    QCOMPARE(messages.size(), 1);
}

void TestEnginePlaces::pictureUrlExtern()
{
    // References into the extern folder come back with the path and case of the file on disk and
    // are not copied into the export images folder.
    QCOMPARE(pictureUrl(m_places, "extern/sub/logo.gif"), QString("extern/sub/Logo.GIF"));
    QVERIFY(!QFile::exists(root() + "/shop/export/images/logo.gif"));
}

void TestEnginePlaces::referenceFromFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("graphics");
    QTest::addColumn<QString>("reference");
    // Each row turns a file path back into a reference: a bare name for image folders, the kept
    // sub-folder for pool and extern, and a path relative to the installation otherwise.
    QTest::newRow("extern") << "inst/shopvorlagen/Blau/extern/sub/Logo.GIF" << false << "extern/sub/Logo.GIF";
    QTest::newRow("design images") << "inst/shopvorlagen/Blau/images/both.gif" << false << "both.gif";
    QTest::newRow("images.design") << "inst/shopvorlagen/Blau/images.design/idesign.gif" << false << "idesign.gif";
    QTest::newRow("pool keeps sub-folder") << "inst/global/pool/sub/pool.gif" << false << "sub/pool.gif";
    QTest::newRow("shop images") << "shop/images/Produkt.JPG" << false << "Produkt.JPG";
    QTest::newRow("import") << "import/imported.gif" << false << "imported.gif";
    QTest::newRow("installation") << "inst/shopvorlagen/Blau/top.gif" << false << "shopvorlagen/Blau/top.gif";
    // With the graphics flag, a file matching the gHome value set in referenceFromFile becomes
    // {G_HOME}.
    QTest::newRow("graphics placeholder") << "inst/global/images/gimg.gif" << true << "{G_HOME}";
    QTest::newRow("no placeholder without flag") << "inst/global/images/gimg.gif" << false << "gimg.gif";
}

void TestEnginePlaces::referenceFromFile()
{
    QFETCH(QString, file);
    QFETCH(bool, graphics);
    QFETCH(QString, reference);
    // gHome is written in upper case while the file is gimg.gif, so the placeholder row depends on
    // matching without regard to case.
    designVars().set(u"gHome", "GIMG.gif");
    QCOMPARE(pictureReferenceFromFile(m_places, root() + "/" + file, graphics), reference);
    // The reference finds the file again.
    if (!graphics)
        QCOMPARE(QFileInfo(ladora::pictureLookup(m_places, reference)).fileName(), QFileInfo(file).fileName());
}

void TestEnginePlaces::referenceCopied()
{
    // A file outside every known place keeps its absolute path, and an empty path gives an empty
    // reference.
    QCOMPARE(pictureReferenceFromFile(m_places, root() + "/outside.gif", false), root() + "/outside.gif");
    QCOMPARE(pictureReferenceFromFile(m_places, "", false), QString());
    QString error;
    // After the copy into shop/images, the bare name is returned, and pictureLookup finds it
    // there.
    QCOMPARE(pictureReferenceCopied(m_places, root() + "/outside.gif", root() + "/shop/images", false, &error),
             QString("outside.gif"));
    QVERIFY(QFile::exists(root() + "/shop/images/outside.gif"));
    // The file itself is not copied onto itself.
    QCOMPARE(pictureReferenceCopied(m_places, root() + "/shop/images/outside.gif", root() + "/shop/images", false),
             QString("outside.gif"));
    QVERIFY(QFile::exists(root() + "/shop/images/outside.gif"));
    // The target folder would lie below a plain file, so the copy fails, the result is empty and
    // the error text is filled.
    QCOMPARE(pictureReferenceCopied(m_places, root() + "/outside.gif", root() + "/outside.gif/x", false, &error),
             QString());
    QVERIFY(error.contains("konnte nicht"));
}

void TestEnginePlaces::size()
{
    // A real 7 by 5 PNG is written so that its size can be read back.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(root() + "/shop/images/real.png"));
    const PictureSize s = pictureSize(m_places, "real.png");
    QCOMPARE(s.path, root() + "/shop/images/real.png");
    QCOMPARE(s.width, 7);
    QCOMPARE(s.height, 5);
    // gimg.gif holds only the byte x, so it cannot be read as an image, and the path stays empty
    // as for a missing file.
    QVERIFY(pictureSize(m_places, "gimg.gif").path.isEmpty()); // not a picture
    QVERIFY(pictureSize(m_places, "none.gif").path.isEmpty());
}

void TestEnginePlaces::cacheSeesSameNames()
{
    TemplatePlaces cached = m_places;
    // Only the cache differs, so every reference, including a missing one and ones in other cases,
    // must give the same result with and without it.
    cached.cache = std::make_shared<FolderNameCache>();
    for (const char* ref : {"both.gif", "PRODUKT.jpg", "sub/POOL.gif", "none.gif"})
        QCOMPARE(ladora::pictureLookup(cached, ref), ladora::pictureLookup(m_places, ref));
    QCOMPARE(ladora::templateLookup(cached, "CSS_BODY.CSS", "css"),
             ladora::templateLookup(m_places, "css_body.css", "css"));
}

QTEST_GUILESS_MAIN(TestEnginePlaces)
#include "tst_engineplaces.moc"
