/*
 * Unit tests for the support helpers: path spelling, folder creation and deletion, copying and
 * reading files, JPEG writing, writability probing, settings and favourites storage, argument
 * unescaping, and placing a companion window beside another. Each slot builds its own files under
 * a QTemporaryDir, calls one helper, then checks both the result and what is left on disk. Two
 * slots set the global appState().installDir to redirect settings paths and clear it again,
 * because that state is shared with every later test. Data-driven slots take their rows from the
 * matching _data slot.
 */
#include "support/appstate.h"
#include "support/favorites.h"
#include "support/fileio.h"
#include "support/jpegfile.h"
#include "support/placement.h"
#include "support/tools.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace ladora;

namespace {

// Creates missing parent folders first, so tests can name deep paths directly; a failed open makes
// QVERIFY return from this helper only, recording the failure for the running test.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Leaves the owner only read and execute rights, so files can't be written and folders can't gain
// or lose entries.
void makeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ExeOwner |
                                    QFileDevice::ExeUser);
}

} // namespace

class TestTools : public QObject
{
    Q_OBJECT
private slots:
    // Rows pair an input path with the expected result of withTrailingSeparator; the added
    // separator comes from QDir::separator so the row matches the platform.
    void trailingSeparator_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result");
        const QString sep = QDir::separator();
        QTest::newRow("adds") << "/a/b"
                              << "/a/b" + sep;
        QTest::newRow("keeps slash") << "/a/b/"
                                     << "/a/b/";
        // An empty path must stay empty rather than become a lone separator, which would name the
        // file system root.
        QTest::newRow("empty never becomes the root") << ""
                                                      << "";
#ifdef Q_OS_WIN
        // A drive with its colon is left unchanged, while a single letter is read as a drive and
        // completed to its root.
        QTest::newRow("drive colon") << "c:"
                                     << "c:";
        QTest::newRow("drive letter") << "c"
                                      << "c:\\";
#endif
    }
    void trailingSeparator()
    {
        QFETCH(QString, path);
        QFETCH(QString, result);
        QCOMPARE(withTrailingSeparator(path), result);
    }

    // forceDirectories creates every missing level, succeeds again on an existing folder and
    // refuses a two-character path; fileSize gives -1 for both a folder and a missing path, while
    // 0 means an empty file.
    void forceFoldersAndSizes()
    {
        QTemporaryDir tmp;
        const QString deep = tmp.path() + QStringLiteral("/a/b/c");
        QVERIFY(!folderExists(deep));
        QVERIFY(forceDirectories(deep));
        QVERIFY(folderExists(deep));
        QVERIFY(forceDirectories(deep));                  // existing: left alone
        QVERIFY(!forceDirectories(QStringLiteral("zz"))); // two characters: not created
        // Checks that the refused relative name was not created in the working folder either.
        QVERIFY(!QFileInfo::exists(QStringLiteral("zz")));

        writeFile(deep + QStringLiteral("/f.bin"), QByteArray(1234, 'x'));
        writeFile(deep + QStringLiteral("/empty"), {});
        QCOMPARE(fileSize(deep + QStringLiteral("/f.bin")), qint64(1234));
        QCOMPARE(fileSize(deep + QStringLiteral("/empty")), qint64(0));
        QCOMPARE(fileSize(deep), qint64(-1));
        QCOMPARE(fileSize(deep + QStringLiteral("/missing")), qint64(-1));
    }

    void deleteTreeRemovesReadOnlyFiles_data()
    {
        QTest::addColumn<bool>("removeFolders");
        QTest::newRow("files only") << false;
        QTest::newRow("with folders") << true;
    }
    // With removeFolders false only files go; neither the read-only files nor the read-only
    // subfolder may stop the removal.
    void deleteTreeRemovesReadOnlyFiles()
    {
        QFETCH(bool, removeFolders);
        QTemporaryDir tmp;
        const QString root = tmp.path() + QStringLiteral("/export");
        writeFile(root + QStringLiteral("/index.html"), "x");
        writeFile(root + QStringLiteral("/images/a.jpg"), "x");
        writeFile(root + QStringLiteral("/images/sub/.hidden"), "x");
        makeReadOnly(root + QStringLiteral("/index.html"));
        makeReadOnly(root + QStringLiteral("/images/a.jpg"));
        // sub loses write access, yet the hidden file inside it must still be deleted.
        makeReadOnly(root + QStringLiteral("/images/sub"));

        QVERIFY(deleteTree(root, removeFolders));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/index.html")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/images/sub/.hidden")));
        // The root and the subfolder survive exactly when removeFolders is false.
        QCOMPARE(QFileInfo::exists(root), !removeFolders);
        QCOMPARE(QFileInfo::exists(root + QStringLiteral("/images/sub")), !removeFolders);
        // The parent of the tree must remain, so deletion stops at the given root.
        QVERIFY(QFileInfo::exists(tmp.path()));
    }

    void deleteTreeDoesNotFollowLinks()
    {
        QTemporaryDir tmp;
        const QString outside = tmp.path() + QStringLiteral("/outside");
        writeFile(outside + QStringLiteral("/keep.txt"), "keep");
        const QString root = tmp.path() + QStringLiteral("/tree");
        QVERIFY(QDir().mkpath(root));
        // The link inside the tree points at a folder outside it; deleting the tree must remove
        // the link but keep keep.txt.
        QVERIFY(QFile::link(outside, root + QStringLiteral("/link")));

        QVERIFY(deleteTree(root, true));
        QVERIFY(!QFileInfo::exists(root));
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
        // A link given as the tree itself is not a folder tree.
        QVERIFY(QFile::link(outside, tmp.path() + QStringLiteral("/l2")));
        // Returns false and touches nothing when the root is itself a link.
        QVERIFY(!deleteTree(tmp.path() + QStringLiteral("/l2"), true));
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
    }

    void deleteTreeRefusesRootAndEmpty()
    {
        QVERIFY(!deleteTree(QString(), true));
        // A whitespace-only path is refused just like an empty one, and the file system root is
        // refused even when folders are kept.
        QVERIFY(!deleteTree(QStringLiteral("  "), true));
        QVERIFY(!deleteTree(QDir::rootPath(), false));
        QVERIFY(QFileInfo::exists(QDir::rootPath()));
        QTemporaryDir tmp;
        // A tree that does not exist counts as already deleted and returns true.
        QVERIFY(deleteTree(tmp.path() + QStringLiteral("/never-made"), true));
    }

    void copyFile_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("targetReadOnly");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("targetAfter");
        QTest::newRow("new target") << false << false << false << true << QByteArray("new");
        QTest::newRow("existing, no overwrite") << true << false << false << false << QByteArray("old");
        QTest::newRow("existing, overwrite") << true << false << true << true << QByteArray("new");
        // A read-only target is still replaced when overwrite is set.
        QTest::newRow("read-only, overwrite") << true << true << true << true << QByteArray("new");
    }
    void copyFile()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, targetReadOnly);
        QFETCH(bool, overwrite);
        QFETCH(bool, ok);
        QFETCH(QByteArray, targetAfter);
        QTemporaryDir tmp;
        const QString src = tmp.path() + QStringLiteral("/src.txt");
        const QString dst = tmp.path() + QStringLiteral("/dst.txt");
        writeFile(src, "new");
        if (targetExists)
            writeFile(dst, "old");
        if (targetReadOnly)
            makeReadOnly(dst);
        QString error;
        QCOMPARE(ladora::copyFile(src, dst, overwrite, &error), ok);
        // error is filled exactly when the copy fails, so an empty error means success.
        QCOMPARE(error.isEmpty(), ok);
        QByteArray data;
        QVERIFY(readFileBytes(dst, &data));
        QCOMPARE(data, targetAfter);
        // Exactly src and dst remain, hidden files counted, so no temporary copy is left beside
        // the target.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no copy left behind
    }

    void copyFileOntoItselfKeepsIt()
    {
        QTemporaryDir tmp;
        const QString src = tmp.path() + QStringLiteral("/a.txt");
        writeFile(src, "data");
        // The /./ spelling names the same file; copying it onto itself must succeed without
        // truncating it.
        QVERIFY(ladora::copyFile(src, tmp.path() + QStringLiteral("/./a.txt"), true));
        QByteArray data;
        QVERIFY(readFileBytes(src, &data));
        QCOMPARE(data, QByteArray("data"));
        // A missing source fails even with overwrite allowed.
        QVERIFY(!ladora::copyFile(tmp.path() + QStringLiteral("/missing"), src, true));
    }

    void largeFileReadWhole()
    {
        // above the size that is read into one buffer of its own; also the rest after a first read
        QTemporaryDir tmp;
        const QString path = tmp.path() + QStringLiteral("/gross.csv");
        QByteArray bytes;
        // Rows are appended until the content reaches 5 MiB (5 << 20 bytes); CRLF endings and a
        // byte above 127 check that nothing is translated on reading.
        for (int i = 0; bytes.size() < (5 << 20); ++i)
            bytes += "A" + QByteArray::number(i) +
                     ";\"Gie\xdf"
                     "kanne\";12,50\r\n";
        writeFile(path, bytes);
        QByteArray data;
        QVERIFY(readFileBytes(path, &data));
        QCOMPARE(data, bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reading three bytes first checks that readRest returns exactly what follows the current
        // position.
        QCOMPARE(file.read(3), bytes.left(3));
        QCOMPARE(readRest(file), bytes.mid(3));
    }

    void copyTreeCopiesEverythingButLinks()
    {
        QTemporaryDir tmp;
        const QString from = tmp.path() + QStringLiteral("/from");
        writeFile(from + QStringLiteral("/design.dat"), "new");
        writeFile(from + QStringLiteral("/images.design/sub/.hidden"), "h");
        QVERIFY(QDir().mkpath(from + QStringLiteral("/empty")));
        writeFile(tmp.path() + QStringLiteral("/outside/secret.txt"), "s");
        // The link leads to a folder outside the source, so secret.txt must never reach the
        // target.
        QVERIFY(QFile::link(tmp.path() + QStringLiteral("/outside"), from + QStringLiteral("/link")));
        const QString to = tmp.path() + QStringLiteral("/to");
        writeFile(to + QStringLiteral("/design.dat"), "old");
        // The existing read-only target must still be overwritten by the copy.
        makeReadOnly(to + QStringLiteral("/design.dat"));

        QString error;
        QVERIFY(ladora::copyTree(from, to, &error));
        QByteArray data;
        QVERIFY(readFileBytes(to + QStringLiteral("/design.dat"), &data));
        QCOMPARE(data, QByteArray("new"));
        QVERIFY(QFileInfo::exists(to + QStringLiteral("/images.design/sub/.hidden")));
        // An empty source folder is recreated rather than skipped.
        QVERIFY(QFileInfo(to + QStringLiteral("/empty")).isDir());
        QVERIFY(!QFileInfo::exists(to + QStringLiteral("/link")));

        // a target that cannot be made is reported, not passed over
        writeFile(tmp.path() + QStringLiteral("/file"), "x");
        // A path below a regular file can't be created; copyTree must return false and say so in
        // its message.
        QVERIFY(!ladora::copyTree(from, tmp.path() + QStringLiteral("/file/sub"), &error));
        QVERIFY(error.contains(QStringLiteral("kann nicht angelegt werden")));
    }

    void jpegWrittenWithQuality()
    {
        QTemporaryDir tmp;
        // Red and blue form gradients while green is noisy, giving the encoder detail so quality
        // visibly changes the file size.
        QImage image(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 255 / 300, (x * y) % 256, y * 255 / 200));
        const QString low = tmp.path() + QStringLiteral("/low.jpg");
        const QString high = tmp.path() + QStringLiteral("/high.jpg");
        QVERIFY(writeJpeg(image, low, 20));
        QVERIFY(writeJpeg(image, high, 95));
        QImageReader reader(high);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage back = reader.read();
        QCOMPARE(back.size(), image.size());
        // At (150, 100) red is 150 * 255 / 300 = 127 and blue is 100 * 255 / 200 = 127; at quality
        // 95 both must come back within 16 of that.
        const QRgb p = back.pixel(150, 100);
        QVERIFY2(qAbs(qRed(p) - 127) < 16 && qAbs(qBlue(p) - 127) < 16, qPrintable(QColor(p).name()));
        // Quality 20 must give a smaller file than quality 95 for the same image.
        QVERIFY(QFileInfo(low).size() < QFileInfo(high).size());

        QString error;
        QVERIFY(!writeJpeg(image, tmp.path() + QStringLiteral("/missing/x.jpg"), 80, &error));
        QVERIFY(!error.isEmpty());
        // A null image fails and leaves no file behind.
        QVERIFY(!writeJpeg(QImage(), tmp.path() + QStringLiteral("/null.jpg"), 80, &error));
        QVERIFY(!QFileInfo::exists(tmp.path() + QStringLiteral("/null.jpg")));
    }

    void writableFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(isFolderWritable(tmp.path()));
        // isFolderWritable must leave no TEMP.TMP behind after its check.
        QVERIFY(!QFileInfo::exists(tmp.path() + QStringLiteral("/TEMP.TMP")));
        QVERIFY(!isFolderWritable(tmp.path() + QStringLiteral("/missing")));

        // A file of that name belongs to someone else: it survives the test.
        writeFile(tmp.path() + QStringLiteral("/TEMP.TMP"), "user data");
        // With a TEMP.TMP already present the check still succeeds, and that file keeps its
        // content and stays the only file.
        QVERIFY(isFolderWritable(tmp.path()));
        QCOMPARE(readTextFile(tmp.path() + QStringLiteral("/TEMP.TMP")), QStringLiteral("user data"));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 1);

        // The superuser ignores missing write permission, so the locked folder would look
        // writable.
        if (::geteuid() == 0)
            QSKIP("write protection does not stop the superuser");
        const QString locked = tmp.path() + QStringLiteral("/locked");
        QVERIFY(QDir().mkpath(locked));
        makeReadOnly(locked);
        QVERIFY(!isFolderWritable(locked));
    }

    void settingsAndTempPaths()
    {
        QTemporaryDir tmp;
        appState().installDir = tmp.path();
        // With installDir set, the settings file sits there under the test's base name with an
        // .INI extension.
        QCOMPARE(settingsFilePath(), tmp.path() + QStringLiteral("/tst_tools.INI"));
        appState().installDir.clear();
        // After clearing installDir the file name stays the same; only its folder differs.
        QCOMPARE(QFileInfo(settingsFilePath()).fileName(), QStringLiteral("tst_tools.INI"));
        QVERIFY(folderExists(tempFolder()));
        // The temp folder has no trailing slash unless it is the root itself.
        QVERIFY(!tempFolder().endsWith(QLatin1Char('/')) || tempFolder() == QLatin1String("/"));
        // longPath resolves . and .. segments: /a/./b/../c gives /a/c.
        QCOMPARE(longPath(QStringLiteral("/a/./b/../c")), QStringLiteral("/a/c"));
    }

    void unescapeArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("result");
        QTest::newRow("space") << "-design=Mein%20Design"
                               << "-design=Mein Design";
        // %26 gives & and %% gives a single %.
        QTest::newRow("ampersand and percent") << "-design=A%26B%%"
                                               << "-design=A&B%";
        // Quotes are stripped before decoding, so the split %"20 joins into %20 and becomes a
        // space.
        QTest::newRow("quotes go first") << "\"-design=Alt%\"20Neu\""
                                         << "-design=Alt Neu";
        // Decoding runs once: %% becomes %, and the following 20 is not read again as an escape.
        QTest::newRow("one pass: escaped percent stays") << "%%20"
                                                         << "%20";
        // Escapes other than those above stay as written, including %41 and an incomplete trailing
        // %2.
        QTest::newRow("other escapes kept") << "a%41%2"
                                            << "a%41%2";
    }
    void unescapeArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, result);
        QCOMPARE(ladora::unescapeArgument(argument), result);
    }

    void applicationTitleSetting()
    {
        QTemporaryDir tmp;
        const QString ini = tmp.path() + QStringLiteral("/ladora.INI");
        // Without an ini file the built-in default title is returned.
        QCOMPARE(applicationTitle(ini), QString::fromLatin1(kDefaultTitle));
        // The stored title has surrounding spaces, which applicationTitle must trim.
        QSettings(ini, QSettings::IniFormat)
            .setValue(QStringLiteral("Programm/Titel"), QStringLiteral(" www.example.org "));
        QCOMPARE(applicationTitle(ini), QStringLiteral("www.example.org"));
    }

    void favouritesStorage()
    {
        QTemporaryDir tmp;
        // storagePath follows installDir, so the favourites file lands in the temporary folder.
        appState().installDir = tmp.path();
        const QString ini = FavoriteFolders::storagePath();
        QCOMPARE(ini, tmp.path() + QStringLiteral("/favoriten.ini"));

        QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/B")));
        QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/a")));
        {
            QSettings s(ini, QSettings::IniFormat);
            s.beginGroup(QStringLiteral("Favorite-Folders"));
            // Count is 4, so keys 0 to 3 are read: B, a missing folder, a, and a again with a
            // trailing slash.
            s.setValue(QStringLiteral("Count"), 4);
            s.setValue(QStringLiteral("0"), QString(tmp.path() + QStringLiteral("/B")));
            s.setValue(QStringLiteral("1"), QString(tmp.path() + QStringLiteral("/gone")));
            s.setValue(QStringLiteral("2"), QString(tmp.path() + QStringLiteral("/a")));
            s.setValue(QStringLiteral("3"), QString(tmp.path() + QStringLiteral("/a/")));
            s.setValue(QStringLiteral("9"), QString(tmp.path() + QStringLiteral("/a"))); // beyond Count: ignored
        }
        FavoriteFolders fav;
        fav.load();
        // vanished folders dropped, doubles once, sorted without regard to case
        QCOMPARE(fav.folders(), QStringList({tmp.path() + QStringLiteral("/a"), tmp.path() + QStringLiteral("/B")}));
        QCOMPARE(fav.picturePath(), tmp.path()); // default: program folder
        // Adding a folder already in the list returns 0 and does not grow it.
        QCOMPARE(fav.add(tmp.path() + QStringLiteral("/a")), 0);
        QCOMPARE(fav.folders().size(), 2);
        QVERIFY(fav.remove(tmp.path() + QStringLiteral("/B")));
        fav.setPicturePath(tmp.path() + QStringLiteral("/B"));
        // save must write Count 1, the one remaining folder and PicturePath, all with native
        // separators.
        QVERIFY(fav.save());

        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Favorite-Folders"));
        QCOMPARE(s.value(QStringLiteral("Count")).toInt(), 1);
        QCOMPARE(s.value(QStringLiteral("0")).toString(), QDir::toNativeSeparators(tmp.path() + QStringLiteral("/a")));
        QVERIFY(!s.contains(QStringLiteral("1")));
        QVERIFY(!s.contains(QStringLiteral("9"))); // the section is rewritten, not patched
        QCOMPARE(s.value(QStringLiteral("PicturePath")).toString(),
                 QDir::toNativeSeparators(tmp.path() + QStringLiteral("/B")));
        // appState is global, so installDir is reset for the tests that follow.
        appState().installDir.clear();
    }

    void companionBesideItsWindow_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("expected");
        // Every row places a 300×200 window; the expected points leave a 4-pixel gap to the
        // anchor.
        const QRect screen(0, 0, 1920, 1080);
        // Right of the anchor: x = 500 + 600 + 4 = 1104, top aligned at 300.
        QTest::newRow("right of a centred editor") << screen << QRect(500, 300, 600, 400) << QPoint(1104, 300);
        // The right side would end past 1920, so it goes left: 1400 - 300 - 4 = 1096.
        QTest::newRow("left when the right is full") << screen << QRect(1400, 100, 520, 600) << QPoint(1096, 100);
        // No room left or right, so below: y = 600 + 4 = 604.
        QTest::newRow("below a full-width window") << screen << QRect(0, 0, 1920, 600) << QPoint(0, 604);
        // No room below either, so above: y = 500 - 200 - 4 = 296.
        QTest::newRow("above a full-width window at the bottom")
            << screen << QRect(0, 500, 1920, 580) << QPoint(0, 296);
        // At y 950 it would end at 1150, so it is moved up to 1080 - 200 = 880 beside the anchor
        // at x 504.
        QTest::newRow("slid up to stay on screen") << screen << QRect(100, 950, 400, 100) << QPoint(504, 880);
        // With no free side it is kept inside the area at its right edge, 1920 - 300 = 1620.
        QTest::newRow("maximised: fully visible") << screen << QRect(0, 0, 1920, 1080) << QPoint(1620, 0);
        // On a screen starting at x 1920 the right side would pass 3840, so left: 3420 - 300 - 4 =
        // 3116.
        QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << QRect(3420, 100, 400, 300) << QPoint(3116, 100);
        // An area starting below y 0: placed right at 10 + 500 + 4 = 514 and kept at the anchor's
        // top, 40.
        QTest::newRow("screen below the taskbar offset")
            << QRect(0, 40, 1024, 728) << QRect(10, 40, 500, 500) << QPoint(514, 40);
    }

    void companionBesideItsWindow()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, anchor);
        QFETCH(QPoint, expected);
        const QSize size(300, 200);
        const QPoint p = besidePosition(anchor, size, area);
        QCOMPARE(p, expected);
        // Each expected position must keep the whole window inside the area.
        QVERIFY(area.contains(QRect(p, size)));
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
