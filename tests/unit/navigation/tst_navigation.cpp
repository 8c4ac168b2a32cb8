/*
 * Generates small shops with GenFixture and checks the navigation output: the tree, menu and
 * search-data scripts, link pages, the HTML sitemaps and the XML sitemaps. prepare() puts the
 * standard design's navigation templates into each fixture and deletes all link rows before a test
 * adds its own; run() then builds the site. The scripts are checked in two ways: scriptSyntaxOk
 * checks that they parse, and evalScript runs them in node and returns a value as JSON. So the
 * whole suite is skipped when node is not found. ShopNavigation's search entries and word
 * extraction are also tested directly on a RunState, and demoShop generates the installed demo
 * shop with GenerationRun itself.
 */
#include "../generator/genfixture.h"
#include "common/testfolders.h"

#include "data/shopdb.h"

#include "design/designvars.h"
#include "generator/nav.h"
#include "generator/runstate.h"
#include "support/messages.h"
#include "support/win1252.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using ladora::test::copyTree;

using namespace ladora;

namespace {

// A minimal link page with the placeholders a link page is filled with; it is written as both
// shoplink.html and shoplink_free.html.
const char* const kLinkPage = "<html><head><title>{TITLE}</title>\r\n{METATAGS}\r\n</head><body{COLOR_MAIN}>\r\n"
                              "{BEZEICHNUNG}{UNTERTITEL}{BESCHREIBUNG}\r\n"
                              "{MEHRINFO_START}<p>{SCHLIESSEN}</p>{MEHRINFO_ENDE}\r\n</body></html>\r\n";

// Empty when node is not on the search path; initTestCase skips every test in that case.
QString nodePath()
{
    return QStandardPaths::findExecutable(QStringLiteral("node"));
}

// Runs the script file in node after the prelude and prints the expression as JSON.
QByteArray evalScript(const QString& path, const QString& expression, const QString& prelude = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SCRIPT_FILE"), path);
    p.setProcessEnvironment(env);
    const QString code = QStringLiteral("const fs=require('fs');var empty_line='<spacer>';%1\n"
                                        "eval(fs.readFileSync(process.env.SCRIPT_FILE,'latin1'));\n"
                                        "console.log(JSON.stringify(%2));")
                             .arg(prelude, expression);
    p.start(nodePath(), {QStringLiteral("-e"), code});
    // After 30 seconds the output so far is returned; on a non-zero exit the error output is
    // logged and the returned text is usually empty.
    p.waitForFinished(30000);
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return p.readAllStandardOutput().trimmed();
}

// Inserts one visible link row. kind goes into kennung and posi decides where the link is placed.
// sortTree is used for all three sort columns. The description is "Text zu " plus the text. The
// eleven bound values follow the eleven '?' in order.
void addLink(GenFixture& f, int id, int kind, const QString& text, int posi, int sortTree = 0,
             const QString& format = {}, const QString& image = {})
{
    QVERIFY(f.exec(
        QStringLiteral("insert into link (id, kennung, Linktext, Sichtbar, posi, sort_menu, sort_tree_oben, "
                       "sort_tree_unten, Bezeichnung, Beschreibung, Rahmen, Linkformat, Linkimage) values "
                       "(?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
        {id, kind, text, posi, sortTree, sortTree, sortTree, text, QStringLiteral("Text zu ") + text, format, image}));
}

// The fixture with the navigation templates of the standard design and without the cart link; the
// fixed nodes hidden as in a shop template.
void prepare(GenFixture& f)
{
    // QFile::copy never overwrites an existing file, so these copies only add files the fixture
    // does not have yet.
    const QString std = qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/install/shopvorlagen/!Standard/");
    for (const char* js : {"js_tree_format.js", "js_menu_items.js", "js_searchdata.js"})
        QFile::copy(std + QStringLiteral("js/") + QLatin1String(js),
                    f.designDir() + QStringLiteral("/js/") + QLatin1String(js));
    for (const char* css : {"css_tree.css", "css_menu.css"})
        QFile::copy(std + QStringLiteral("css/") + QLatin1String(css),
                    f.designDir() + QStringLiteral("/css/") + QLatin1String(css));
    QFile::copy(std + QStringLiteral("index_left.html"), f.designDir() + QStringLiteral("/index_left.html"));
    f.writeTemplate(QStringLiteral("shoplink.html"), QString::fromLatin1(kLinkPage));
    f.writeTemplate(QStringLiteral("shoplink_free.html"), QString::fromLatin1(kLinkPage));
    f.writeFile(f.installDir() + QStringLiteral("/global/vorlagen/sitemap_ext.html"),
                "<html><head><title>{TITLE}</title>{METATAGS}<link href=\"css/css_sstyle.css\"></head>"
                "<body>{SITEMAP}</body></html>");
    f.writeFile(f.installDir() + QStringLiteral("/global/listen/metafilter.dat"), "und\r\nder\r\ndie\r\n");
    // Removes every link from the template, the cart link included, so only the links a test adds
    // are generated.
    QVERIFY(f.exec(QStringLiteral("delete from link")));
    // Clears the visible cell of these fixed nodes; a caption that is not in the tree is skipped.
    for (const char* caption : {kCaptionKategorien, kCaptionProdukte, kCaptionBuffer}) {
        const int i = f.tree.indexOfCaption(QLatin1String(caption));
        if (i >= 0)
            f.tree.node(i).setCell(CellVisible, QString());
    }
}

// Returns the exported .js files as paths relative to the export folder; callers put exportDir()
// in front.
QStringList scriptsOf(const GenFixture& f)
{
    QStringList js;
    for (const QString& file : f.exportFiles())
        if (file.endsWith(QLatin1String(".js")))
            js << file;
    return js;
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so messages and queued answers from one test do not reach the next.
    void init()
    {
        Messages::resetLog();
        Messages::clearNextAnswers();
    }
    void initTestCase()
    {
        if (nodePath().isEmpty())
            QSKIP("node is needed to check the generated scripts");
    }

    void shopWithoutCategories();
    void treeEntries();
    void awkwardTextsStayValidScript();
    void linksPagesAndSitemap();
    void searchEntry_data();
    void searchEntry();
    void searchNoDouble();
    void wordExtractor_data();
    void wordExtractor();
    void searchFindsProductByDescription();
    void sitemapXmlInPublishMode();
    void demoShop();
};

// With no categories and no links, the tree script holds only its empty closing entry.
void TestNavigation::shopWithoutCategories()
{
    GenFixture f;
    QVERIFY(f.ok());
    prepare(f);
    QCOMPARE(f.run(), RunResult::Success);
    QCOMPARE(f.readExport(QStringLiteral("js/js_tree_nodes.js")),
             QStringLiteral("var TREE_NODES=[[\"\",null,null],];"));
    QString out;
    QVERIFY2(scriptSyntaxOk(f.exportDir() + QStringLiteral("/js/js_tree_nodes.js"), &out), qPrintable(out));
}

// Category ids 1 to 10. Versteckt (3) is hidden, so its child 4 gets no page even though it has a
// product. "{Leer}" (5) becomes a spacer. Leere Kategorie (6) has no product, so its entry has no
// link. Mit Bild (7) gets a picture and its own style.
void TestNavigation::treeEntries()
{
    GenFixture f;
    QVERIFY(f.ok());
    prepare(f);
    f.writeFile(f.designDir() + QStringLiteral("/images/baum.gif"),
                QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="));
    const int p1 = f.addProduct(QStringLiteral("Rose"), QStringLiteral("R-1"));
    const int p2 = f.addProduct(QStringLiteral("Tulpe"), QStringLiteral("T-1"));
    const int a = f.addCategory(QStringLiteral("Blumen"), 1);
    f.addCategory(QStringLiteral("Rosen"), 2, a);
    const int hidden = f.addCategory(QStringLiteral("Versteckt"), 3, a);
    f.tree.node(hidden).setCell(CellVisible, QStringLiteral("N"));
    f.addCategory(QStringLiteral("Unter Versteckt"), 4, hidden);
    f.addCategory(QStringLiteral("{Leer}"), 5);
    f.addCategory(QStringLiteral("Leere Kategorie"), 6);
    const int pic = f.addCategory(QStringLiteral("Mit Bild"), 7);
    f.tree.node(pic).setCell(CellMenuPicture, QStringLiteral("baum.gif"));
    f.tree.node(pic).setCell(CellMenuStyle, QStringLiteral("eigen\r0\r1\r0\r0\r0\r"));
    const int deep = f.addCategory(QStringLiteral("Tief"), 8, pic);
    f.addCategory(QStringLiteral("Tiefer"), 9, deep);
    f.addCategory(QStringLiteral("Danach"), 10);
    for (int id : {1, 2, 4, 7, 8, 9, 10})
        f.assign(id, id == 2 ? p2 : p1);
    QCOMPARE(f.run(), RunResult::Success);

    const QString tree = f.exportDir() + QStringLiteral("/js/js_tree_nodes.js");
    QString out;
    QVERIFY2(scriptSyntaxOk(tree, &out), qPrintable(out));
    // Holes left by closed branches are dropped before comparing.
    const QByteArray json =
        evalScript(tree, QStringLiteral("(function c(a){return a.filter(function(x){return x!==undefined;})"
                                        ".map(function(x){return Array.isArray(x)?c(x):x;});})"
                                        "(TREE_NODES)"));
    const QByteArray expected =
        R"([["Blumen","s1.html","index_home1",["Rosen","s2.html","index_home1"]],["<spacer>",null,null],)"
        R"(["Leere Kategorie",null,null],["{css:eigen},Mit Bild","s7.html","index_home1",)"
        R"({"format":{"folders":["images/baum.gif","images/baum.gif","images/baum.gif"]}},)"
        R"(["Tief","s8.html","index_home1",["Tiefer","s9.html","index_home1"]]],["Danach","s10.html","index_home1"]])";
    QCOMPARE(json, expected);
    QVERIFY(f.exportHas(QStringLiteral("images/baum.gif")));
    QVERIFY(!f.exportHas(QStringLiteral("s5.html")));
    QVERIFY(!f.exportHas(QStringLiteral("s4.html")));

    const QString left = f.readExport(QStringLiteral("index_left.html"));
    // Eight entries are shown (Blumen, Rosen, spacer, Leere Kategorie, Mit Bild, Tief, Tiefer,
    // Danach): 8 × 20 + 40 = 200 px.
    QVERIFY(left.contains(QStringLiteral("min-height:%1px").arg(8 * 20 + 40)));
    QVERIFY(left.contains(QStringLiteral("<a href=\"s10.html\">Danach</a>")));
    QVERIFY(!left.contains(QLatin1String("{NOFRAMES")));
    QVERIFY(!left.contains(QLatin1String("{TREE_HEIGHT}")));
    QVERIFY(f.readExport(QStringLiteral("css/css_tree.css")).contains(QStringLiteral("eigen")));
    Q_UNUSED(p2);
}

// One caption with quotes, a backslash, a closing script tag, an apostrophe, a CRLF line break and
// characters beyond Latin-1 is used for a product, a category and two links; every script must
// still parse and give the caption back.
void TestNavigation::awkwardTextsStayValidScript()
{
    GenFixture f;
    QVERIFY(f.ok());
    prepare(f);
    const QString caption = QStringLiteral("Zoll \"12\\\" </script> O'Neil\r\nzweite Zeile \u2192 \u6F22");
    const int p = f.addProduct(caption, QStringLiteral("X-1"));
    f.assign(1, p);
    f.addCategory(caption, 1);
    // The link at posi 1 ends up as the only menu item, and the one at posi 4 is placed below the
    // categories in the tree with the clsLinkNode style.
    addLink(f, 1, 6, caption, 1);
    addLink(f, 2, 6, caption + QStringLiteral(" unten"), 4);
    QCOMPARE(f.run(), RunResult::Success);

    for (const QString& js : scriptsOf(f)) {
        QString out;
        QVERIFY2(scriptSyntaxOk(f.exportDir() + QLatin1Char('/') + js, &out), qPrintable(js + QLatin1Char(' ') + out));
        // The scripts must not contain "</script>" as it is, even though the caption does.
        QVERIFY2(!f.readExport(js).contains(QLatin1String("</script>")), qPrintable(js));
    }
    const QString dir = f.exportDir() + QStringLiteral("/js/");
    const QJsonArray tree =
        QJsonDocument::fromJson(evalScript(dir + QStringLiteral("js_tree_nodes.js"), QStringLiteral("TREE_NODES")))
            .array();
    QCOMPARE(tree.at(0).toArray().at(0).toString(), caption);
    QCOMPARE(tree.at(1).toArray().at(0).toString(),
             QStringLiteral("{css:clsLinkNode},") + caption + QStringLiteral(" unten"));
    const QJsonArray menu =
        QJsonDocument::fromJson(evalScript(dir + QStringLiteral("js_menu_items.js"), QStringLiteral("MENU_ITEMS")))
            .array();
    QCOMPARE(menu.size(), 1);
    QCOMPARE(menu.at(0).toObject().value(QStringLiteral("code")).toString(), caption);
    const QByteArray titles =
        evalScript(dir + QStringLiteral("js_searchdata.js"),
                   QStringLiteral("_En.filter(function(e){return e;}).map(function(e){return e.title;})"));
    QVERIFY2(titles.contains("O\\u00b4Neil") || titles.contains("O\u00b4Neil"), titles.constData());
}

// Builds a shop with an external category, a contact page and links of several kinds, then checks
// the pages, the tree, the menu, the sitemaps and the noframes lists.
void TestNavigation::linksPagesAndSitemap()
{
    GenFixture f;
    QVERIFY(f.ok());
    prepare(f);
    f.writeFile(f.designDir() + QStringLiteral("/images/blatt.gif"),
                QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="));
    const int p = f.addProduct(QStringLiteral("Gartenschere"), QStringLiteral("G-1"));
    f.addPrice(p, QStringLiteral("B-1"), 9.5);
    f.assign(1, p);
    f.addCategory(QStringLiteral("Werkzeug"), 1);
    const int external = f.addCategory(QStringLiteral("Lexikon"), 2);
    f.tree.node(external).setCell(CellExternal, QStringLiteral("Y"));
    f.tree.node(external).setCell(CellUrl, QStringLiteral("https://example.org/lexikon"));
    f.tree.node(external).setCell(CellTarget, QStringLiteral("_top"));
    f.addCategory(QStringLiteral("{leer}"), 9);
    // Kinds as the checks below bear out: 2 is the cart in the menu, 3 the imprint page s_2.html
    // with menu style imp, 0 the service page above the tree with a picture, and 5 the sitemap
    // l_4.html below the tree; 70 and 80 add the order result pages.
    addLink(f, 1, 2, QStringLiteral("Warenkorb"), 1);
    addLink(f, 2, 3, QStringLiteral("Impressum"), 1, 0, QStringLiteral("imp\r0\r1\r0\r0\r0\r"));
    addLink(f, 3, 0, QStringLiteral("Service"), 2, 0, QStringLiteral("svc\r0\r1\r0\r0\r0\r"),
            QStringLiteral("blatt.gif"));
    addLink(f, 4, 5, QStringLiteral("Sitemap"), 4, 1);
    addLink(f, 5, 70, QStringLiteral("Danke"), 4, 2);
    addLink(f, 6, 80, QStringLiteral("Fehler"), 4, 3);
    f.writeTemplate(QStringLiteral("shopkontakt.html"),
                    QStringLiteral("<body>{UNTERTITEL}{BESCHREIBUNG}<form class={CLASS_TEXT} action=\"{MAIL_ACTION}\">"
                                   "</form></body>"));
    // Link 7 of kind 1 is the contact page; its name column holds the form action, which is
    // replaced by kontakt_nio.html in this preview run.
    QVERIFY(f.exec(QStringLiteral("insert into link (id, kennung, Linktext, Sichtbar, posi, sort_menu, Untertitel, "
                                  "Beschreibung, Rahmen, name, email) values (7, 1, 'Kontakt', 1, 1, 5, 'Fragen?', "
                                  "'Wir antworten', 1, 'https://example.org/mail.php', 'info@example.org')")));
    QCOMPARE(f.run(), RunResult::Success);

    // The contact page: subtitle and description take the window class, the form the text class.
    const QString contact = f.readExport(QStringLiteral("s_7.html"));
    QVERIFY2(contact.contains(QStringLiteral("<div class=untertitelwindowkontakt>Fragen?</div>")), qPrintable(contact));
    QVERIFY(contact.contains(QStringLiteral("<div class=beschreibungwindowkontakt>Wir antworten</div>")));
    QVERIFY(contact.contains(QStringLiteral("<form class=textwindowkontakt action=\"kontakt_nio.html\">")));

    // Tree links: the service page above the tree with its picture variable, the sitemap below.
    const QString nodes = f.readExport(QStringLiteral("js/js_tree_nodes.js"));
    QVERIFY(nodes.contains(QStringLiteral("var imgsl_3=[\"images/blatt.gif\"")));
    QVERIFY(nodes.contains(
        QStringLiteral("[\"{css:svc},Service\",\"l_3.html\",\"index_home1\",{\"format\":{\"folders\":imgsl_3}}],")));
    // Service (posi 2) comes before the categories, and the sitemap link (posi 4) after them.
    QVERIFY(nodes.indexOf(QStringLiteral("Service")) < nodes.indexOf(QStringLiteral("Werkzeug")));
    QVERIFY(nodes.indexOf(QStringLiteral("Werkzeug")) < nodes.indexOf(QStringLiteral("l_4.html")));
    // An external category links to its own address and target, and no category page is checked
    // for it.
    QVERIFY(nodes.contains(QStringLiteral("[\"Lexikon\",\"https://example.org/lexikon\",\"_top\"],")));
    QVERIFY(f.exportHas(QStringLiteral("l_3.html")));
    QVERIFY(f.exportHas(QStringLiteral("s_2.html")));
    // The order result pages: the failure page in every mode, the confirmation only when publishing.
    QVERIFY(f.exportHas(QStringLiteral("bestellung_nio.html")));
    QVERIFY(!f.exportHas(QStringLiteral("bestellung_io.html")));

    const QString menu = f.readExport(QStringLiteral("js/js_menu_items.js"));
    QVERIFY(menu.contains(QStringLiteral("var cssimp = {\"ON\":\"impTopOn\", \"OVER\":\"impTopOver\"};")));
    QVERIFY(menu.contains(QStringLiteral("{code:\"Warenkorb\",url:\"shopbasket.html\",\"target\":\"index_home1\"")));
    QVERIFY(menu.contains(QStringLiteral("\"style\":MNimp}")));
    QVERIFY(f.readExport(QStringLiteral("css/css_menu.css")).contains(QStringLiteral("impTopOver")));

    // Sitemap: every link, category and product page, the placeholders all filled.
    const QString sitemap = f.readExport(QStringLiteral("l_4.html"));
    for (const QString& href : {QStringLiteral("s_2.html"), QStringLiteral("l_3.html"), QStringLiteral("s1.html"),
                                QStringLiteral("s1.html#i%1").arg(p)})
        QVERIFY2(sitemap.contains(QStringLiteral("href=\"%1\"").arg(href)), qPrintable(href));
    QVERIFY(!sitemap.contains(QLatin1String("{SITEMAP")));
    QVERIFY(!sitemap.contains(QLatin1String("{AUTOMATIC")));
    QVERIFY(!sitemap.contains(QLatin1String("{leer}")));

    // Noframes lists: each link once.
    const QString frameset = f.readExport(QStringLiteral("index.html"));
    QCOMPARE(frameset.count(QStringLiteral("<a href=\"l_3.html\">Service</a>")), 1);
    QCOMPARE(frameset.count(QStringLiteral("<a href=\"s_2.html\">Impressum</a>")), 1);
    QCOMPARE(frameset.count(QStringLiteral("<a href=\"https://example.org/lexikon\">Lexikon</a>")), 1);

    // External sitemap: absolute addresses, no frame scripts.
    QFile ext(f.shopDir() + QStringLiteral("/export-ext/sitemap.html"));
    QVERIFY(ext.open(QIODevice::ReadOnly));
    const QString e = QString::fromLatin1(ext.readAll());
    QVERIFY(e.contains(QStringLiteral("index.html?side=s1.html")));
    QVERIFY(!e.contains(QLatin1String("onClick")));
    QVERIFY(!e.contains(QLatin1String("{SITEMAP_CLASS}")));
    QVERIFY(e.contains(QStringLiteral("file://")));
}

// The expected line has the form _En[n]=new _El(page, title, '', subtitle, text, words), and n
// starts at 1.
void TestNavigation::searchEntry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("line"); // empty: nothing added

    // The title word "Rosen" is dropped from the words, and the rest are joined without a
    // separator: "GartenBeet".
    QTest::newRow("page") << "Rosen"
                          << "Duftend" << -1 << QString() << "Garten Rosen Beet"
                          << "_En[1]=new _El('s1.html','Rosen','','Duftend','','GartenBeet');";
    QTest::newRow("subtitle equal to title")
        << "Rosen"
        << "Rosen" << -1 << QString() << QString() << "_En[1]=new _El('s1.html','Rosen','','','','');";
    // A product entry links to "#i" plus the product id, turns the apostrophe into '´' and keeps
    // its text in its own field.
    QTest::newRow("product keeps its text") << "O'Neil"
                                            << "Hut" << 7 << "Aus Stroh"
                                            << "Hüte"
                                            << "_En[1]=new _El('s1.html#i7','O´Neil','','Hut','Aus Stroh','Hüte');";
    // Without a product the text is added to the words ("BlumenZwiebel") and the text field stays
    // empty.
    QTest::newRow("text joins the words") << "Tulpe"
                                          << "rot" << -1 << "Zwiebel"
                                          << "Blumen"
                                          << "_En[1]=new _El('s1.html','Tulpe','','rot','','BlumenZwiebel');";
    // An empty title with words gets the title "Anzeigen"; with nothing at all no line is written.
    QTest::newRow("empty title") << QString() << QString() << -1 << QString() << "Wort"
                                 << "_En[1]=new _El('s1.html','Anzeigen','','','','Wort');";
    QTest::newRow("nothing") << QString() << QString() << -1 << QString() << QString() << QString();
}

void TestNavigation::searchEntry()
{
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(int, product);
    QFETCH(QString, text);
    QFETCH(QString, words);
    QFETCH(QString, line);
    // The design settings are global and reset here, so earlier tests do not change the entry.
    designVars().resetToDefaults();
    RunState st;
    ShopNavigation nav;
    SearchEntry e;
    e.title = title;
    e.subtitle = subtitle;
    e.productId = product;
    e.text = text;
    e.words = words;
    e.page = QStringLiteral("s1.html");
    TextCollector index;
    // The collector is attached before the entry is added, so it receives the line written by
    // addSearchEntry.
    nav.copySearchIndexTo(&index);
    QCOMPARE(nav.addSearchEntry(st, e), !line.isEmpty());
    QCOMPARE(index.text(), line);
    // The counter starts at 1 and goes up only when a line is added.
    QCOMPARE(st.searchCounter, line.isEmpty() ? 1 : 2);
}

void TestNavigation::searchNoDouble()
{
    // The same title and page with two product ids: with searchNoDouble on, the second entry is
    // refused and the index keeps one line.
    for (bool noDouble : {true, false}) {
        RunState st;
        st.settings.searchNoDouble = noDouble;
        ShopNavigation nav;
        TextCollector index;
        nav.copySearchIndexTo(&index);
        SearchEntry e;
        e.title = QStringLiteral("Gießkanne");
        e.page = QStringLiteral("s1.html");
        e.productId = 3;
        QVERIFY(nav.addSearchEntry(st, e));
        e.productId = 4;
        QCOMPARE(nav.addSearchEntry(st, e), !noDouble);
        QCOMPARE(index.text().split(QStringLiteral("\r\n")).size(), noDouble ? 1 : 2);
    }
}

void TestNavigation::wordExtractor_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("result");

    // The stop words "und" and "der" from RunState are dropped, and each kept word is followed by
    // the separator.
    QTest::newRow("keywords") << QString() << "Rosen und Tulpen, der Garten"
                              << "," << 1024 << "Rosen,Tulpen,Garten,";
    // Markup, brackets, punctuation and one-letter words ("A", "B", "X") are dropped.
    QTest::newRow("one letter and marks") << QString() << "A (Rosen) - B: <b>Beet</b> {X}"
                                          << " " << 255 << "Rosen Beet ";
    // A word already in the target is not added again, even with other case.
    QTest::newRow("no double") << "Rosen,"
                               << "rosen Beet"
                               << "," << 1024 << "Rosen,Beet,";
    // The target is already 6 characters, more than the limit 3, so nothing is added.
    QTest::newRow("target over limit") << "Rosen,"
                                       << "Beet"
                                       << "," << 3 << "Rosen,";
    // "Alpha," is 6 characters, still under 8, so "Beta," is added and the text reaches 11; Gamma
    // is not added after that.
    QTest::newRow("stops at the limit") << QString() << "Alpha Beta Gamma"
                                        << "," << 8 << "Alpha,Beta,";
}

void TestNavigation::wordExtractor()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(QString, separator);
    QFETCH(int, limit);
    QFETCH(QString, result);
    RunState st;
    st.stopWords = QStringLiteral("und\r\nder\r\n");
    ShopNavigation nav;
    // target is changed in place and then compared with the expected result.
    nav.addWords(st, limit, target, source, separator);
    QCOMPARE(target, result);
}

// The word "Liter" occurs only in the short description, so the hit proves the description is in
// the search data.
void TestNavigation::searchFindsProductByDescription()
{
    GenFixture f;
    QVERIFY(f.ok());
    prepare(f);
    const int p = f.addProduct(QStringLiteral("Gießkanne"), QStringLiteral("K-1"));
    QVERIFY(f.exec(QStringLiteral("update produkt set Kurzbeschreibung=? where id=?"),
                   {QStringLiteral("Verzinkt, fasst zehn Liter"), p}));
    f.assign(1, p);
    f.addCategory(QStringLiteral("Bewässerung"), 1);
    QCOMPARE(f.run(), RunResult::Success);
    QVERIFY(f.exportHas(QStringLiteral("searchengine.html")));
    const QByteArray hits = evalScript(f.exportDir() + QStringLiteral("/js/js_searchdata.js"),
                                       QStringLiteral("searchFind('Liter').map(function(h){return h.e.page;})"));
    // The hit is the category page with the product's "#i" anchor.
    QCOMPARE(hits, QByteArray("[\"s1.html#i%1\"]").replace("%1", QByteArray::number(p)));
}

// With a shop address set and preview off, both XML sitemaps list exactly the home pages, the one
// category page with a product, its product page and the two link pages; the empty category "Leer"
// is not listed.
void TestNavigation::sitemapXmlInPublishMode()
{
    GenFixture f;
    QVERIFY(f.ok());
    prepare(f);
    QVERIFY(f.exec(QStringLiteral("update shop set shop_url='https://shop.example.com/'")));
    const int p = f.addProduct(QStringLiteral("Spaten"), QStringLiteral("S-1"));
    f.assign(1, p);
    f.addCategory(QStringLiteral("Werkzeug"), 1);
    f.addCategory(QStringLiteral("Leer"), 2);
    addLink(f, 1, 6, QStringLiteral("AGB"), 4);
    addLink(f, 2, 5, QStringLiteral("Sitemap"), 4);
    // The fixture has no upload: the run stops after the site is built.
    f.run(nullptr, {}, nullptr, false);

    QStringList expected = {QStringLiteral("index.html"), QStringLiteral("index_home.html"),
                            QStringLiteral("s1.html"),    QStringLiteral("a%1.html").arg(p),
                            QStringLiteral("l_1.html"),   QStringLiteral("l_2.html")};
    for (const QString& file :
         {f.exportDir() + QStringLiteral("/sitemap.xml"), f.shopDir() + QStringLiteral("/export-ext/sitemap.xml")}) {
        QFile xml(file);
        QVERIFY2(xml.open(QIODevice::ReadOnly), qPrintable(file));
        QXmlStreamReader r(&xml);
        QStringList locs;
        bool rootOk = false;
        while (!r.atEnd()) {
            r.readNext();
            // The root must be in the sitemap namespace; only the loc texts are collected.
            if (r.isStartElement() && r.name() == QLatin1String("urlset"))
                rootOk = r.namespaceUri() == QLatin1String("http://www.sitemaps.org/schemas/sitemap/0.9");
            if (r.isStartElement() && r.name() == QLatin1String("loc"))
                locs << r.readElementText();
        }
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QVERIFY(rootOk);
        QStringList want;
        for (const QString& page : expected)
            want << QStringLiteral("https://shop.example.com/") + page;
        // Both lists are sorted, so only the set of addresses is compared, not their order.
        locs.sort();
        want.sort();
        QCOMPARE(locs, want);
    }
}

// The demo shop of the installation, generated with the standard design under another shop name (so
// that the external sitemap is written too).
void TestNavigation::demoShop()
{
    // Skipped when the installation tree has no demo shop.
    const QString demo = qEnvironmentVariable("LADORA_TREE") + QStringLiteral("/global/db/demoshop");
    if (!QFileInfo::exists(demo + QStringLiteral("/Tree.dat")))
        QSKIP("the installation tree has no demo shop");
    const QString install = qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/install");
    QTemporaryDir dir;
    QVERIFY(copyTree(install + QStringLiteral("/global"), dir.path() + QStringLiteral("/global")));
    QVERIFY(copyTree(install + QStringLiteral("/shopvorlagen"), dir.path() + QStringLiteral("/shopvorlagen")));
    const QString shop = dir.path() + QStringLiteral("/shops/1");
    QVERIFY(copyTree(demo, shop));
    // The connection name given here is used again as RunConfig::connectionName below.
    ShopDb db(QStringLiteral("navdemo"));
    QString error;
    QVERIFY2(db.open(shop + QStringLiteral("/db"), &error), qPrintable(error));
    TShopTree tree;
    QVERIFY2(tree.load(shop + QStringLiteral("/Tree.dat"), &error), qPrintable(error));

    RunConfig c;
    c.preview = false;
    c.installDir = dir.path();
    c.shopDir = shop;
    c.shopNr = 1;
    c.shopName = QStringLiteral("Gartenwelt");
    c.connectionName = QStringLiteral("navdemo");
    c.tree = tree;
    // The upload always succeeds without sending anything.
    c.upload = [](const QStringList&, RunObserver&) { return true; };
    // The first shown category with shown children opens expanded.
    int expanded = -1;
    // Searches from index 2 up to the second-to-last node for the first visible level-2 node with
    // a visible child.
    for (int i = 2; i < tree.size() - 1 && expanded < 0; ++i)
        for (int child : tree.childrenOf(i))
            if (tree.node(i).level == 2 && tree.node(i).cell(CellVisible) == QLatin1String("Y") &&
                tree.node(child).cell(CellVisible) == QLatin1String("Y"))
                expanded = i;
    QVERIFY(expanded > 0);
    c.expandedNodes = {expanded};
    GenerationRun run(c);
    RunObserver quiet;
    QCOMPARE(run.run(quiet), RunResult::Success);
    const QString out = shop + QStringLiteral("/export/");

    QStringList scripts;
    for (const QString& f : run.writtenFiles())
        if (f.endsWith(QLatin1String(".js"))) {
            QString msg;
            QVERIFY2(scriptSyntaxOk(out + f, &msg), qPrintable(f + QLatin1Char(' ') + msg));
            scripts << f;
        }
    QVERIFY(scripts.contains(QStringLiteral("js/js_tree_nodes.js")));
    QFile treeScript(out + QStringLiteral("js/js_tree_nodes.js"));
    QVERIFY(treeScript.open(QIODevice::ReadOnly));
    const QByteArray treeText = treeScript.readAll();
    // Exactly one node is written as expanded, and the expanded node's caption, converted to
    // Windows-1252 bytes as in the script, comes before that flag.
    QCOMPARE(treeText.count("\"expanded\":true"), 1);
    const QByteArray expandedCaption = toWin1252(tree.node(expanded).caption);
    QVERIFY(treeText.indexOf(expandedCaption) < treeText.indexOf("\"expanded\":true"));

    // Every shown category is in the tree script; every written category and product page is in the
    // sitemap.
    const QByteArray captions = evalScript(
        out + QStringLiteral("js/js_tree_nodes.js"),
        QStringLiteral("(function f(a,r){a.forEach(function(x){if(Array.isArray(x)){if(typeof x[0]==='string')"
                       "r.push(x[0].replace(/^\\{css:[^}]*\\},/,''));f(x.slice(3),r);}});return r;})(TREE_NODES,[])"));
    const QStringList inTree = [&] {
        QStringList l;
        for (const QJsonValue& v : QJsonDocument::fromJson(captions).array())
            l << v.toString();
        return l;
    }();
    int categories = 0;
    QSqlQuery q(db.database());
    // The visible link of kind 5 is the sitemap; its page is tried as l_<id>.html first and then
    // as s_<id>.html.
    QVERIFY(q.exec(QStringLiteral("select id from link where kennung=5 and Sichtbar=1")));
    QVERIFY(q.next());
    const QString sitemapId = q.value(0).toString();
    QString sitemapFile = QStringLiteral("l_%1.html").arg(sitemapId);
    if (!QFileInfo::exists(out + sitemapFile))
        sitemapFile = QStringLiteral("s_%1.html").arg(sitemapId);
    QFile sm(out + sitemapFile);
    QVERIFY(sm.open(QIODevice::ReadOnly));
    const QString sitemap = QString::fromLatin1(sm.readAll());
    // Each written category page sN.html must belong to a tree node whose caption is in the tree
    // script, and its name must appear in quotes in the sitemap.
    for (const QString& f : run.writtenFiles()) {
        static const QRegularExpression category(QStringLiteral("^s(\\d+)\\.html$"));
        const QRegularExpressionMatch m = category.match(f);
        if (!m.hasMatch())
            continue;
        ++categories;
        for (int i = 0; i < tree.size(); ++i)
            if (tree.node(i).cell(CellId).trimmed() == m.captured(1))
                QVERIFY2(inTree.contains(tree.node(i).caption), qPrintable(tree.node(i).caption));
        QVERIFY2(sitemap.contains(QStringLiteral("'") + f + QLatin1Char('\'')) ||
                     sitemap.contains(QLatin1Char('"') + f + QLatin1Char('"')),
                 qPrintable(f + QStringLiteral(" in ") + sitemapFile));
    }
    QVERIFY(categories > 2);
    QVERIFY(!sitemap.contains(QLatin1String("{SITEMAP")));

    // The quick search finds a product by a word of its description.
    QVERIFY(q.exec(QStringLiteral("select id, Kurzbeschreibung from produkt where Sichtbar=1 and "
                                  "length(Kurzbeschreibung) > 20")));
    QVERIFY(q.next());
    const int product = q.value(0).toInt();
    QString word;
    for (const QString& w : q.value(1).toString().split(QRegularExpression(QStringLiteral("[^\\w]+"))))
        if (w.size() > word.size())
            word = w;
    const QByteArray hits = evalScript(out + QStringLiteral("js/js_searchdata.js"),
                                       QStringLiteral("searchFind('%1').map(function(h){return h.e.page;})").arg(word));
    QVERIFY2(hits.contains(QByteArray("#i") + QByteArray::number(product) + '"'), hits.constData());

    QFile xml(out + QStringLiteral("sitemap.xml"));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader r(&xml);
    int urls = 0;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("url"))
            ++urls;
    QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    // The XML sitemap lists at least every category page plus two more pages.
    QVERIFY(urls >= categories + 2);
    QVERIFY(QFileInfo::exists(shop + QStringLiteral("/export-ext/sitemap.html")));
    // Closes the database before the temporary folder holding it is removed.
    db.close();
}

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
