/*
 * Builds the Debian package with cpack from the build directory that LADORA_BUILD_DIR names, then
 * checks it only from outside. dpkg-deb supplies the control fields and the file listing, and the
 * unpacked tree is used for the symlinks, the desktop entry, the AppStream data and the program's
 * console output. initTestCase fills m_deb, m_listing and m_root, which every later test reads; if
 * it fails, QtTest runs none of them. The run helper blocks on each external tool and hands back
 * its exit code and output.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {

// Outcome of one external process; code stays -1 when the process did not start or did not exit
// normally, so any check for code == 0 fails in both cases.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Allows 30 s to start and 240 s to finish. If the process never starts, err carries the QProcess
// error text and out stays empty.
Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {})
{
    QProcess p;
    // An empty env leaves the inherited environment; a non-empty one replaces it wholly, so
    // callers pass a full copy with keys removed.
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForStarted(30000)) {
        r.err = p.errorString();
        return r;
    }
    p.waitForFinished(240000);
    // A crash yields -1 instead of whatever exitCode happens to hold.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

// The package a user installs: what it holds, that its desktop entry and AppStream data are valid, and
// that the program in it answers --help and --version without a display.
class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_deb;
    QString m_root; // the package unpacked
    // One line per entry of dpkg-deb --contents: the mode string first, owner/group, and the path
    // last.
    QStringList m_listing;

private slots:
    void initTestCase()
    {
        const QString build = qEnvironmentVariable("LADORA_BUILD_DIR");
        // Fails at once with a plain message if the build directory was never configured with
        // CPack.
        QVERIFY(QFileInfo(build + QStringLiteral("/CPackConfig.cmake")).isFile());
        // -B puts the package into the temporary directory, so the build tree gets no output.
        const Run pack =
            run(QStringLiteral("cpack"), {QStringLiteral("--config"), build + QStringLiteral("/CPackConfig.cmake"),
                                          QStringLiteral("-B"), m_tmp.path()});
        QVERIFY2(pack.code == 0, qPrintable(pack.out + pack.err));
        const QStringList debs = QDir(m_tmp.path()).entryList({QStringLiteral("ladora_*.deb")}, QDir::Files);
        // Exactly one package must match; a second one would leave it unclear which file m_deb
        // should be.
        QCOMPARE(debs.size(), 1);
        m_deb = m_tmp.filePath(debs.first());
        const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb});
        QCOMPARE(contents.code, 0);
        m_listing = contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m_root = m_tmp.filePath(QStringLiteral("root"));
        // The extracted tree under m_root is what the symlink, desktop entry and program tests
        // look at.
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_deb, m_root}).code, 0);
    }

    void controlFields()
    {
        const Run fields = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_deb, QStringLiteral("Package"),
                                                            QStringLiteral("Version"), QStringLiteral("Depends")});
        QCOMPARE(fields.code, 0);
        QVERIFY2(fields.out.contains(QStringLiteral("Package: ladora\n")), qPrintable(fields.out));
        // "Version: 2." accepts any version that starts with 2.
        QVERIFY2(fields.out.contains(QStringLiteral("Version: 2.")), qPrintable(fields.out));
        // found in the programs, and the pieces Qt loads at run time
        for (const char* dep :
             {"libqt6widgets6", "libcurl4", "libsqlite3-0", "libqt6sql6-sqlite", "qt6-translations-l10n"})
            QVERIFY2(fields.out.contains(QLatin1String(dep)), dep);
    }

    void files_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* p :
             {"./usr/lib/ladora/ladora", "./usr/lib/ladora/ladoraupgrade",
              "./usr/lib/ladora/global/db/empty/db/shop.db", "./usr/lib/ladora/global/db/demoshop/db/produkt.db",
              "./usr/lib/ladora/shopvorlagen/!Standard/design.dat", "./usr/lib/ladora/global/listen/importfields.dat",
              "./usr/lib/ladora/dll/", "./usr/share/applications/de.ladora_shop.ladora.desktop",
              "./usr/share/metainfo/de.ladora_shop.ladora.metainfo.xml",
              "./usr/share/icons/hicolor/scalable/apps/ladora.svg", "./usr/share/icons/hicolor/16x16/apps/ladora.png",
              "./usr/share/icons/hicolor/48x48/apps/ladora.png", "./usr/share/icons/hicolor/256x256/apps/ladora.png"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void files()
    {
        QFETCH(QString, path);
        // The leading space ties the path to the start of the listing's last field, so an entry
        // whose path only ends the same way does not match.
        const auto line = std::find_if(m_listing.begin(), m_listing.end(),
                                       [&](const QString& l) { return l.endsWith(QLatin1Char(' ') + path); });
        QVERIFY2(line != m_listing.end(), qPrintable(path));
        // laid read-only: owned by root, nobody else may write
        QVERIFY2(line->contains(QStringLiteral(" root/root ")), qPrintable(*line));
        // Mode strings look like "-rwxr-xr-x": index 5 is group write and 8 is others write, so
        // "-rw-rw-r--" fails at index 5.
        QVERIFY2(line->at(5) != QLatin1Char('w') && line->at(8) != QLatin1Char('w'), qPrintable(*line));
    }

    void nothingOfAUserIsPackaged()
    {
        for (const QString& line : m_listing) {
            // Refuses shop folder contents, ini files, that dll and temp files, so nothing a user
            // made ships.
            QVERIFY2(!line.contains(
                         QRegularExpression(QStringLiteral("/shops/.|\\.INI$|\\.ini$|metafilter\\.dll|TEMP.*\\.TMP"))),
                     qPrintable(line));
        }
        // The shops directory entry itself must appear exactly once, as an empty folder; anything
        // below it is already refused above.
        QVERIFY(m_listing.filter(QStringLiteral("./usr/lib/ladora/shops/")).size() == 1);
    }

    void programsOnThePath()
    {
        for (const char* program : {"ladora", "ladoraupgrade"}) {
            const QFileInfo link(m_root + QStringLiteral("/usr/bin/") + QLatin1String(program));
            QVERIFY(link.isSymLink());
            // symLinkTarget resolves to an absolute path, so only a relative link lands inside
            // m_root; an absolute /usr/lib link would fail here.
            QCOMPARE(
                link.symLinkTarget(),
                QFileInfo(m_root + QStringLiteral("/usr/lib/ladora/") + QLatin1String(program)).absoluteFilePath());
            QVERIFY(QFileInfo(link.symLinkTarget()).isExecutable());
        }
    }

    void desktopEntryAndMetainfoValidate()
    {
        const QString desktop = m_root + QStringLiteral("/usr/share/applications/de.ladora_shop.ladora.desktop");
        const Run d = run(QStringLiteral("desktop-file-validate"), {desktop});
        // The validator must also print nothing, so warnings fail the test as well as errors.
        QVERIFY2(d.code == 0 && d.out.trimmed().isEmpty(), qPrintable(d.out + d.err));
        QSettings entry(desktop, QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("ladora"));
        // Exec is looked up in the extracted usr/bin, so it must name the packaged symlink.
        QVERIFY(
            QFileInfo::exists(m_root + QStringLiteral("/usr/bin/") + entry.value(QStringLiteral("Exec")).toString()));
        QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/usr/share/icons/hicolor/48x48/apps/") +
                                  entry.value(QStringLiteral("Icon")).toString() + QStringLiteral(".png")));

        const QString metainfo = m_root + QStringLiteral("/usr/share/metainfo/de.ladora_shop.ladora.metainfo.xml");
        // --no-net keeps the validator from fetching anything.
        const Run m = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                           QStringLiteral("--pedantic"), metainfo});
        QVERIFY2(m.code == 0, qPrintable(m.out + m.err));
        QFile xml(metainfo);
        QVERIFY(xml.open(QIODevice::ReadOnly));
        // The version placeholder must have been substituted when the package was configured.
        QVERIFY(!xml.readAll().contains("@PROJECT_VERSION@"));
    }

    void helpAndVersionWithoutDisplay_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "--version"
                                 << "ladora 2.";
        QTest::newRow("help") << "--help"
                              << "Aufruf: ladora [Optionen]";
        QTest::newRow("short help") << "-h"
                                    << "-nr=<Nummer>";
    }
    void helpAndVersionWithoutDisplay()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables a program that tried to open a window would fail, which proves
        // that help and version need no display.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(v));
        // the packaged program and the one of the portable tree
        for (const QString& program : {m_root + QStringLiteral("/usr/bin/ladora"),
                                       qEnvironmentVariable("LADORA_TREE") + QStringLiteral("/ladora")}) {
            const Run r = run(program, {argument}, env);
            QVERIFY2(r.code == 0, qPrintable(program + r.err));
            QVERIFY2(r.out.contains(expected), qPrintable(r.out));
            // stderr must stay empty, so even a Qt platform warning fails the row.
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        }
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
