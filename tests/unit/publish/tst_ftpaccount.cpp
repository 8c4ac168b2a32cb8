// Account validation, remote path rules, change detection and the upload list: no network.
#include "publish/ftpaccount.h"
#include "publish/ftpmirror.h"
#include "support/messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ladora;

namespace {

// Parent folders are made first, so nested paths work. A failed open records a test failure and
// returns from this helper only, so the calling test goes on and its later checks fail too.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// Every test here calls the account, path, mirror and list functions directly, with no server and
// no network.
class TestFtpAccount : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the account's address, host, port and user, then the field expected to fail
    // and its message; the field is stored as an int, and the valid row expects FtpField::None
    // with an empty message.
    void validation_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");

        const QString url = QStringLiteral("http://www.beispiel.de");
        const QString badUrl = QStringLiteral("Internet Adresse falsche Angabe!\r\rGeben Sie eine Adresse in folgender "
                                              "Form ein:\rhttp://www.ihr-shop.de/shop");
        QTest::newRow("valid") << url << "ftp.x.de" << 21 << "anna" << int(FtpField::None) << QString();
        // The first failure wins, whatever else is wrong.
        QTest::newRow("everything empty")
            << "  "
            << "" << 0 << "" << int(FtpField::Url) << QStringLiteral("Keine Internet-Adresse angegeben!");
        // Host, port and user are empty too, yet only the address is reported, because the address
        // is checked first.
        QTest::newRow("address without http") << "www.beispiel.de"
                                              << "" << 0 << "" << int(FtpField::Url) << badUrl;
        QTest::newRow("address with backslash") << "http://www.bei\\spiel.de"
                                                << "ftp.x.de" << 21 << "anna" << int(FtpField::Url) << badUrl;
        // Host, port and user get the same treatment as the address: a text of spaces counts as
        // missing.
        QTest::newRow("host blank") << url << "   " << 0 << "" << int(FtpField::Host)
                                    << QStringLiteral("Keine Adresse für Internet Account angegeben!");
        // Port 0 fails even when the user is empty, because the port is checked before the user.
        QTest::newRow("port zero") << url << "ftp.x.de" << 0 << "" << int(FtpField::Port)
                                   << QStringLiteral("Port fehlerhafte Angabe!");
        // 70000 lies above the largest TCP port, 65535, so it fails like 0.
        QTest::newRow("port too big") << url << "ftp.x.de" << 70000 << "anna" << int(FtpField::Port)
                                      << QStringLiteral("Port fehlerhafte Angabe!");
        QTest::newRow("user blank") << url << "ftp.x.de" << 21 << " " << int(FtpField::User)
                                    << QStringLiteral("Keinen Benutzer angegeben!");
    }

    // Both entry points are checked on the same account: the plain one returns field and text, and
    // the showing one returns true only when the field is None.
    void validation()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(int, field);
        QFETCH(QString, message);
        FtpAccount a;
        a.shopUrl = url;
        a.host = host;
        a.port = port;
        a.user = user;
        const FtpValidation v = validateFtpAccount(a);
        QCOMPARE(int(v.field), field);
        QCOMPARE(v.message, message);

        // The log is cleared because earlier rows have added messages. An invalid account must add
        // exactly one Information message with the same text, and a valid one must add none.
        Messages::resetLog();
        QCOMPARE(validateFtpAccountWithMessage(a), field == int(FtpField::None));
        QCOMPARE(Messages::count(), field == int(FtpField::None) ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(Messages::last().text, message);
            QCOMPARE(Messages::last().type, MsgType::Information);
        }
    }

    // The rows sit on both sides of the limits the check applies. An http address of 11 characters
    // fails and one of 12 passes; a javascript: text of 15 fails and one of 16 passes; surrounding
    // spaces and an upper-case scheme are accepted.
    void webAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("11 characters") << "http://a.de" << false;
        QTest::newRow("12 characters") << "http://ab.de" << true;
        QTest::newRow("https upper case") << "  HTTPS://www.x.de  " << true;
        QTest::newRow("no slashes") << "http:www.beispiel.de" << false;
        QTest::newRow("javascript 15") << "javascript:abcd" << false;
        QTest::newRow("javascript 16") << "javascript:abcde" << true;
    }

    void webAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidWebAddress(text), valid);
    }

    // Surrounding spaces are trimmed. Trailing letters or an empty text give 0, the value that
    // validation rejects as a port.
    void portText()
    {
        QCOMPARE(ftpPortFromText(QStringLiteral(" 2121 ")), 2121);
        QCOMPARE(ftpPortFromText(QStringLiteral("21a")), 0);
        QCOMPARE(ftpPortFromText(QString()), 0);
    }

    // Normalizing turns backslashes into slashes, lower-cases everything including umlauts,
    // collapses runs of separators and adds a leading and a trailing slash. An empty path becomes
    // "/".
    void remotePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("empty") << ""
                               << "/";
        QTest::newRow("plain") << "shop"
                               << "/shop/";
        QTest::newRow("backslashes and case") << "\\Shop\\Neu"
                                              << "/shop/neu/";
        QTest::newRow("doubled separators") << "//A//b\\\\c/"
                                            << "/a/b/c/";
        QTest::newRow("umlaut lower-cased") << "/ÄRGER"
                                            << "/ärger/";
    }

    void remotePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, normalized);
        QCOMPARE(normalizeRemotePath(path), normalized);
    }

    // Unlike normalizeRemotePath, the login folder keeps its case; it only gains the trailing
    // slash.
    void loginFolderKeepsCase() { QCOMPARE(normalizeLoginFolder(QStringLiteral("/Home/Anna")), "/Home/Anna/"); }

    // A CR LF inside an argument would end the FTP command and start another, here a DELE. Spaces
    // pass, but tabs are refused too.
    void commandArguments()
    {
        QVERIFY(isSafeFtpArgument(QStringLiteral("/shop/neu ordner/")));
        QVERIFY(!isSafeFtpArgument(QStringLiteral("/shop\r\nDELE index.html")));
        QVERIFY(!isSafeFtpArgument(QStringLiteral("a\tb")));
    }

    // With html true, two pages that differ only in the content of a creation-date element count
    // as the same. A date in only one page, any other byte, or html false makes them differ.
    void changeDetection_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("html");
        QTest::addColumn<bool>("same");
        const QByteArray page1 = "<html><META NAME=\"creation-date\" CONTENT=\"01.02.2026 10:00:00\">text</html>";
        const QByteArray page2 = "<html><META NAME=\"creation-date\" CONTENT=\"3.4.2026 9:05:00\">text</html>";
        const QByteArray page3 = "<html><META NAME=\"creation-date\" CONTENT=\"3.4.2026 9:05:00\">Text</html>";
        const QByteArray noDate = "<html>text</html>";
        QTest::newRow("only the date differs") << page1 << page2 << true << true;
        QTest::newRow("date and text differ") << page1 << page3 << true << false;
        QTest::newRow("date in one only") << page1 << noDate << true << false;
        QTest::newRow("not a page") << page1 << page2 << false << false;
        // Only one creation-date element is ignored: the second ones differ (x against y), so the
        // pages count as changed.
        QTest::newRow("second date element counts")
            << page1 + "<META NAME=\"creation-date\" CONTENT=\"x\">"
            << page2 + "<META NAME=\"creation-date\" CONTENT=\"y\">" << true << false;
    }

    void changeDetection()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, html);
        QFETCH(bool, same);
        QCOMPARE(sameForUpload(a, b, html), same);
    }

    // The steps run in order, and each check depends on the mirror state left by the one before
    // it.
    void mirrorFolder()
    {
        QTemporaryDir dir;
        const QString exportDir = dir.filePath(QStringLiteral("export"));
        const QString mirrorDir = dir.filePath(QStringLiteral("ftpexport"));
        const QString page = exportDir + QStringLiteral("/Sub/Seite.HTML");
        const QByteArray v1 = "<html><META NAME=\"creation-date\" CONTENT=\"1\">a</html>";
        const QByteArray v2 = "<html><META NAME=\"creation-date\" CONTENT=\"22\">a</html>";
        writeFile(page, v1);
        const FtpMirror mirror(exportDir, mirrorDir);

        QString folder;
        QVERIFY(mirror.relativeFolderOf(page, &folder));
        // The folder is relative to the export, keeps its case and ends in a slash; a file outside
        // the export yields false.
        QCOMPARE(folder, QStringLiteral("Sub/"));
        QVERIFY(!mirror.relativeFolderOf(dir.filePath(QStringLiteral("elsewhere.txt")), &folder));

        FtpMirror::Check c = mirror.check(page);
        QVERIFY(c.readOk);
        QVERIFY(c.changed);
        QCOMPARE(c.content, v1);
        // Nothing is mirrored by looking: only a sent file is remembered.
        QVERIFY(!QFile::exists(mirrorDir + QStringLiteral("/Sub/Seite.HTML")));
        // remember stores the sent bytes as the mirror copy. After that the file is unchanged and
        // the copy is current.
        QVERIFY(mirror.remember(page, c.content));
        QVERIFY(!mirror.check(page).changed);
        QVERIFY(mirror.check(page).mirrorCurrent);

        // v2 differs from v1 only in the date, so it is not changed for upload, but the mirror
        // copy no longer matches its bytes.
        writeFile(page, v2);
        c = mirror.check(page);
        QVERIFY(!c.changed);
        QVERIFY(!c.mirrorCurrent);

        // A file that cannot be read reports readOk false rather than counting as changed.
        QVERIFY(!mirror.check(exportDir + QStringLiteral("/fehlt.html")).readOk);
    }

    // Files are written in an unsorted order to show that the list sorts them.
    void uploadList()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("export"));
        for (const char* name : {"b.html", "a.html", "bilder/x.gif", "bilder/unter/y.gif", "css/s.css"})
            writeFile(root + QLatin1Char('/') + QLatin1String(name), "x");
        const QStringList list = collectUploadList(root);
        QStringList rel;
        for (const QString& f : list)
            rel << QDir(root).relativeFilePath(f);
        // A folder's own files come first, sorted by name, then its subfolders in name order, each
        // one walked in the same way.
        QCOMPARE(rel, QStringList({"a.html", "b.html", "bilder/x.gif", "bilder/unter/y.gif", "css/s.css"}));
        // A missing export folder gives an empty list rather than an error.
        QVERIFY(collectUploadList(dir.filePath(QStringLiteral("fehlt"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFtpAccount)
#include "tst_ftpaccount.moc"
