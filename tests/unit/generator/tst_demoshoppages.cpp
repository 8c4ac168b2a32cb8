// The demo shop in the standard design, as the build installs both, generated and read back the way a
// browser and a validator see its pages.
#include "common/testfolders.h"
#include "data/shopdb.h"
#include "generator/run.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ladora;

namespace {

// One generated demo shop in a throw-away installation.
class DemoShop
{
public:
    // The installation is put together from the tree named by LADORA_TREE: the design templates
    // and global files are copied into the temporary folder, and the demo shop's database folder
    // is copied as shop 1. If any copy fails, ok() stays false.
    DemoShop()
    {
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        m_ok = test::copyTree(tree + QStringLiteral("/shopvorlagen"), m_dir.filePath(QStringLiteral("shopvorlagen"))) &&
               test::copyTree(tree + QStringLiteral("/global"), m_dir.filePath(QStringLiteral("global"))) &&
               test::copyTree(tree + QStringLiteral("/global/db/demoshop"), shopDir());
        // The database is opened only after all three copies succeed, because && skips open() once
        // m_ok is false. It reads the db folder copied into shop 1.
        m_ok = m_ok && m_db.open(shopDir() + QStringLiteral("/db"));
    }

    bool ok() const { return m_ok; }
    QString shopDir() const { return m_dir.filePath(QStringLiteral("shops/1")); }
    QString exportDir() const { return shopDir() + QStringLiteral("/export"); }

    // Runs one statement on the shop's own connection, with no bound values. The tests use it to
    // change the demo data before generate().
    bool exec(const QString& sql)
    {
        QSqlQuery q(m_db.database());
        return q.exec(sql);
    }

    // Builds a RunConfig for shop 1 that reuses the open connection and loads the copied Tree.dat
    // into it. It then runs a GenerationRun with a plain observer. The result is true only for
    // RunResult::Success.
    bool generate(bool preview, QString* error)
    {
        RunConfig config;
        config.installDir = m_dir.path();
        config.shopDir = shopDir();
        config.shopNr = 1;
        config.shopName = QStringLiteral("DemoShop");
        config.preview = preview;
        config.connectionName = m_db.connectionName();
        // Publish mode needs an upload step. This one accepts any file list and reports success,
        // so publishing can finish with no server.
        if (!preview)
            config.upload = [](const QStringList&, RunObserver&) { return true; };
        // If the tree cannot be loaded, no run starts, and false comes back with whatever load
        // left in error.
        if (!config.tree.load(shopDir() + QStringLiteral("/Tree.dat"), error))
            return false;
        GenerationRun run(config);
        RunObserver quiet;
        const bool ok = run.run(quiet) == RunResult::Success;
        *error = run.errorMessage();
        return ok;
    }

    // Decodes an exported file from Windows-1252. A file that cannot be opened gives an empty
    // string, which the tests read as "this page does not exist".
    QString page(const QString& name) const
    {
        QFile f(exportDir() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? fromWin1252(f.readAll()) : QString();
    }
    // Only *.html files directly in the export folder are listed; files in subfolders such as css
    // and js are not.
    QStringList pages() const { return QDir(exportDir()).entryList({QStringLiteral("*.html")}, QDir::Files); }

private:
    // Members are destroyed in reverse order, so m_db closes the database before m_dir removes the
    // temporary folder.
    QTemporaryDir m_dir;
    ShopDb m_db{QStringLiteral("demoshoppages")};
    bool m_ok = false;
};

// What the validator may say about the pages of a frameset shop: the frames themselves and the
// presentational attributes the design's values are written as. Anything else is a fault.
bool frameShopLegacy(const QString& message)
{
    // A frameset shop always produces these element messages, so they are excused wherever they
    // appear in a message.
    static const QRegularExpression frames(QStringLiteral("<(frameset|frame|noframes)> element removed from HTML5"));
    // The pattern is anchored with $, so a message is excused only when one of the listed
    // attribute names ends it, with or without the HTML5 note. For example 'attribute "bgcolor"
    // not allowed for HTML5' passes, but the same text followed by more words is a finding.
    static const QRegularExpression attribute(
        QStringLiteral("(proprietary attribute|attribute) \"(bgcolor|background|border|frameborder|framespacing|"
                       "hspace|vspace|inputmode)\"( not allowed for HTML5)?$"));
    return frames.match(message).hasMatch() || attribute.match(message).hasMatch();
}

// The findings of HTML Tidy on a page that are not frameset legacy.
QStringList validatorFindings(const QString& tidy, const QString& file)
{
    QProcess p;
    // -q and -e make tidy print only its errors and warnings. These arrive on standard error,
    // which is read below.
    p.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-raw"), file});
    // If tidy has not finished after 30 seconds, that becomes one finding instead of a hung test.
    if (!p.waitForFinished(30000))
        return {QStringLiteral("tidy did not finish")};
    QStringList findings;
    const QString out = QString::fromUtf8(p.readAllStandardError());
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype dash = line.indexOf(QLatin1String(" - "));
        // A line without the separator is matched as a whole.
        const QString message = dash < 0 ? line : line.mid(dash + 3);
        if (!frameShopLegacy(message))
            findings << line;
    }
    return findings;
}

} // namespace

class TestDemoShopPages : public QObject
{
    Q_OBJECT

private slots:
    void pagesValidate_data();
    void pagesValidate();
    void shippingNoteLinksAPageThatExists_data();
    void shippingNoteLinksAPageThatExists();
};

// Both modes are validated, because preview and publish write different form targets into the
// pages.
void TestDemoShopPages::pagesValidate_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("preview") << true;
    QTest::newRow("publish") << false;
}

// Every page through HTML Tidy; besides, one character set per page (the one the pages are written
// in) and the design's favicon, named by the frameset and there to be found. In the preview the order
// and contact forms post to their failure pages, which then say that nothing was sent.
void TestDemoShopPages::pagesValidate()
{
    QFETCH(bool, preview);
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    // Without tidy the test fails instead of being skipped.
    QVERIFY2(!tidy.isEmpty(), "HTML Tidy (Debian package tidy) is needed to validate the pages");
    DemoShop shop;
    QVERIFY(shop.ok());
    QString error;
    QVERIFY2(shop.generate(preview, &error), qPrintable(error));

    const QStringList pages = shop.pages();
    // The demo shop yields more than 40 top-level pages. Fewer would mean pages were lost, not
    // that they passed.
    QVERIFY(pages.size() > 40);
    // Captures every charset value that follows "<meta" within the same tag. This covers both
    // charset= and a content attribute holding "text/html; charset=...".
    static const QRegularExpression charset(QStringLiteral("<meta\\b[^>]*\\bcharset\\s*=\\s*([-\\w]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList findings;
    for (const QString& name : pages) {
        for (const QString& f : validatorFindings(tidy, shop.exportDir() + QLatin1Char('/') + name))
            findings << name + QStringLiteral(": ") + f;
        QStringList sets;
        for (auto it = charset.globalMatch(shop.page(name)); it.hasNext();)
            sets << it.next().captured(1).toLower();
        // Exactly one declaration is required. None, two, or a different one (compared after
        // toLower) becomes a finding such as "iso-8859-1,windows-1252".
        if (sets != QStringList{QStringLiteral("windows-1252")})
            findings << name + QStringLiteral(": character sets ") + sets.join(QLatin1Char(','));
    }
    // Findings from all pages are collected before the check, so one run reports every faulty
    // page.
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));

    // The order failure page always has its failure heading. The sentence saying the preview sent
    // nothing must appear exactly when preview is true.
    const QString orderPage = shop.page(QStringLiteral("bestellung_nio.html"));
    QVERIFY(orderPage.contains(QLatin1String("Fehler beim Senden der Bestellung")));
    QCOMPARE(orderPage.contains(QLatin1String("Die Vorschau sendet nichts, es wurde keine Bestellung gesendet.")),
             preview);
    QCOMPARE(shop.page(QStringLiteral("kontakt_nio.html"))
                 .contains(QLatin1String("Die Vorschau sendet nichts, es wurde keine Nachricht gesendet.")),
             preview);

    // The icon's href is taken from the frameset index.html and resolved against the export
    // folder, so the icon file itself must be exported.
    static const QRegularExpression icon(QStringLiteral("<link rel=\"icon\"[^>]*href=\"([^\"]+)\""));
    const QRegularExpressionMatch m = icon.match(shop.page(QStringLiteral("index.html")));
    QVERIFY(m.hasMatch());
    QVERIFY(QFileInfo::exists(shop.exportDir() + QLatin1Char('/') + m.captured(1)));
}

// Each row changes the demo data to take away the cart or the shipping page, and names where the
// shipping note must then link.
void TestDemoShopPages::shippingNoteLinksAPageThatExists_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("target"); // empty: the note is text without a link
    // With the unchanged demo data, the note links into the cart page with the query info=versand.
    QTest::newRow("cart: its shipping table") << QStringList{} << "shopbasket.html?info=versand";
    QTest::newRow("no cart: the shipping page of the menu")
        << QStringList{"update link set Sichtbar=0 where kennung=2"} << "s_9.html";
    // Once the shipping link row's posi is set to 4, the expected target changes from s_9.html to
    // l_9.html.
    QTest::newRow("no cart: the shipping page below the tree")
        << QStringList{"update link set Sichtbar=0 where kennung=2",
                       "update link set posi=4 where Linktext='Versand und Zahlung'"}
        << "l_9.html";
    QTest::newRow("no cart, no shipping page: text alone")
        << QStringList{"update link set Sichtbar=0 where kennung=2",
                       "update link set Sichtbar=0 where Linktext='Versand und Zahlung'"}
        << "";
}

void TestDemoShopPages::shippingNoteLinksAPageThatExists()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, target);
    DemoShop shop;
    QVERIFY(shop.ok());
    for (const QString& sql : changes)
        QVERIFY2(shop.exec(sql), qPrintable(sql));
    QString error;
    QVERIFY2(shop.generate(true, &error), qPrintable(error));

    // Group 2 is the href of an optional anchor before "Versandkosten". It is empty when the note
    // has no link, so an empty target requires plain text in every note.
    static const QRegularExpression note(QStringLiteral("zzgl\\. (<a href=\"([^\"]*)\"[^>]*>)?Versandkosten"));
    int notes = 0;
    for (const QString& name : shop.pages()) {
        // notes is counted in the loop header, once per match over all pages.
        for (auto it = note.globalMatch(shop.page(name)); it.hasNext(); ++notes) {
            const QRegularExpressionMatch m = it.next();
            QCOMPARE(m.captured(2), target);
        }
    }
    QVERIFY(notes > 20); // every price line of the list entries and detail pages
    // A target with a query string points into the cart page and is not a file name. Any other
    // target must be an exported, non-empty page.
    if (!target.isEmpty() && !target.contains(QLatin1Char('?')))
        QVERIFY(!shop.page(target).isEmpty());
}

QTEST_GUILESS_MAIN(TestDemoShopPages)
#include "tst_demoshoppages.moc"
