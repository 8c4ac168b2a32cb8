/*
 * Builds a complete throwaway shop for generator tests in the directory held by m_dir: design
 * templates, a shop database with a few base rows, and a shop tree of fixed nodes. The constructor
 * does all of this setup, and m_ok is set only when it reaches the final inserts. Tests then add
 * products, prices, categories and assignments through the helpers and call run, which fills a
 * RunConfig from the fixture's folders, connection and tree and starts a GenerationRun. Design
 * variables are loaded by the closure from designLoader, which applies designOverrides after each
 * load. Export files are read back as bytes or as Windows-1252 text, and scriptSyntaxOk checks a
 * script file with node.
 */
#include "genfixture.h"

#include "data/schema.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "support/win1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

using namespace ladora;

namespace {

// Counts the fixtures created in this process, so that each one gets its own connection name, even
// while several are alive at once.
int g_connection = 0;

// Minimal category page: each placeholder and each _START/_ENDE block pair appears with just
// enough markup around it to find where it ended up.
const char* const kCategory = "<html><head><title>{TITLE}</title>\r\n{METATAGS}\r\n</head><body>\r\n"
                              "{RELOADER_START}<script src=\"{SCRIPT_RELOADER}\"></script>{RELOADER_ENDE}\r\n"
                              "{HEADER_START}old header{HEADER_ENDE}\r\n"
                              "{REPEAT_START}placeholder entry{REPEAT_ENDE}\r\n"
                              "{HINWEISE_START}<table>{TEXT_COPYRIGHT}{TEXT_SIDEBOTTOM}</table>{HINWEISE_ENDE}\r\n"
                              "</body></html>\r\n";
const char* const kCategoryInc = "<div class=head>{KATEGORIE}{KATUNTERTITEL}{KATBESCHREIBUNG}"
                                 "{HEADERIMG_START}{KATABBILDUNG}{HEADERIMG_ENDE}</div>\r\n";
// The same entry text serves both the normal and the free entry template; the order form sits
// inside the REPEAT_START_OPT block.
const char* const kEntry =
    "<a name=\"i{INDEX}\"></a><div class=entry>{BEZEICHNUNG}{UNTERTITEL}{KURZBESCHREIBUNG}{ABBILDUNG}"
    "{MEHRINFO_START}[{MEHRINFO}]{MEHRINFO_ENDE}\r\n"
    "{REPEAT_START_OPT}<form name=f{PINDEX}>{WAEHRUNG} {PREIS}{OHNE_MWST_START} ({TEXT_OHNE_MWST} "
    "{PREIS_OHNE_MWST}){OHNE_MWST_ENDE}{HIDDEN_FIELDS}{OPTIONEN}"
    "{TO_WARENKORB_START}<input type=submit value=\"{TO_WARENKORB}\">{TO_WARENKORB_ENDE}</form>\r\n"
    "{REPEAT_ENDE_OPT}</div>\r\n";
// The detail page pulls in the detail include through {INC_PRODUKTDETAIL} and shows the category
// in its header block.
const char* const kDetail = "<html><head><title>{TITLE}</title>{METATAGS}</head><body>\r\n"
                            "{HEADER_START}<div class=dh>{KATEGORIE}</div>{HEADER_ENDE}\r\n"
                            "{INC_PRODUKTDETAIL}\r\n{ZURUECK}\r\n</body></html>\r\n";
const char* const kDetailInc = "<div class=detail>{BEZEICHNUNG}{UNTERTITEL}{DETAILBESCHREIBUNG}{BESONDERHEITEN}"
                               "{ANHANG}{HERSTELLER}\r\n{REPEAT_START_OPT}<form>{WAEHRUNG} {PREIS}{HIDDEN_FIELDS}"
                               "{OPTIONEN}{TO_WARENKORB_START}<input type=submit>{TO_WARENKORB_ENDE}</form>\r\n"
                               "{REPEAT_ENDE_OPT}</div>\r\n";
// The frameset carries paired FRAME_CENTER blocks for the opening and closing frameset tags, so
// the optional side frames can be cut without leaving unbalanced markup.
const char* const kFrameset =
    "<html><head>{METATAGS}\r\n<meta name=\"description\" content=\"{DESCRIPTIONS}\">\r\n"
    "{SCRIPT_BASKET_START}<script "
    "src=\"{SCRIPT_BASKET}\"></script>{SCRIPT_BASKET_ENDE}\r\n<style>{MENU_STYLES}</style>\r\n"
    "</head>\r\n<frameset rows=\"{HEIGHT_FRAME_HEADER},*\">\r\n"
    "{FRAME_CENTER_START}<frameset cols=\"{WIDTH_FRAME_CENTER_LEFT}{WIDTH_FRAME_CENTER}{WIDTH_FRAME_CENTER_RIGHT}\">"
    "{FRAME_CENTER_ENDE}\r\n"
    "{FRAME_CENTER_LEFT_START}<frame name=\"{INDEX_FRAMELEFT}\" "
    "src=\"index_frameleft.html\">{FRAME_CENTER_LEFT_ENDE}\r\n"
    "<frame name=\"{INDEX_HOME}\" src=\"index_home.html\">\r\n"
    "{FRAME_CENTER_RIGHT_START}<frame name=\"{INDEX_FRAMERIGHT}\" src=\"index_frameright.html\">"
    "{FRAME_CENTER_RIGHT_ENDE}\r\n"
    "{FRAME_CENTER_START2}</frameset>{FRAME_CENTER_ENDE2}\r\n"
    "</frameset><noframes>{NOFRAMES_LINKS_KATEGORIEN}\r\n{NOFRAMES_LINKS_SONSTIGE}</noframes></html>\r\n";
const char* const kHeader = "<html><head><title>{SHOP_NAME}</title></head><body{COLOR_HEADER}>\r\n{HEADER_TEXT}\r\n"
                            "{SCRIPT_MENU_START}<script src=\"{SCRIPT_MENU}\"></script>{SCRIPT_MENU_ENDE}\r\n"
                            "</body></html>\r\n";
const char* const kFooter = "<html><body>{FOOTERTEXT1}{_COPY}</body></html>\r\n";
// Cart script: the code around the placeholders is plain JavaScript, so a filled result can be
// checked with scriptSyntaxOk.
const char* const kBasket =
    "var bestellung = {versandart_inland:[], versandart_ausland:[], zahlungsweise_nachnahme:[],\r\n"
    "  zahlungsweise_kreditkarte:[], mwst:[]};\r\n"
    "function zE() {}\r\nfunction zElement(e, n, a, b, c) { e.n = n; e.a = a; e.b = b; e.c = c; }\r\n"
    "function checkField(f, l, t, k) { return f != null || l > 0 || t != '' || k > 0; }\r\n"
    "var cartFrame = '{CART_INDEX}';\r\n"
    "{ARRAY_VERSANDART_INLAND}\r\n"
    "{AUSLAND_START}var abroad = 1;\r\n{ARRAY_VERSANDART_AUSLAND}{AUSLAND_ENDE}\r\n"
    "var zahlungsweise = {DEFAULT_ZAHLUNGSWEISE};\r\n"
    "{LASTSCHRIFT_START}var lastschrift = 1;{LASTSCHRIFT_ENDE}\r\n"
    "{NACHNAHME_START}var nachnahme = 1;\r\n{ARRAY_ZAHLUNGSWEISE_NACHNAHME}{NACHNAHME_ENDE}\r\n"
    "{RECHNUNG_START}var rechnung = 1;{RECHNUNG_ENDE}\r\n"
    "{VORKASSE_START}var vorkasse = 1;{VORKASSE_ENDE}\r\n"
    "{TREUHAND_START}var treuhand = 1;{TREUHAND_ENDE}\r\n"
    "{KREDITKARTE_START}var kreditkarte = 1;\r\n{ARRAY_ZAHLUNGSWEISE_KREDITKARTE}{KREDITKARTE_ENDE}\r\n"
    "{ARRAY_MWST_SAETZE}\r\n"
    "var texts = ['{TEXT_INLAND_ZUSATZTEXT}', '{AGREEMENT_TEXT}', '{ZURUECK}', '{WAEHRUNG}'];\r\n"
    "function checkAddress(form, hs) {\r\n{ADRESS_CHECK}\r\n{LIEFERADRESS_CHECK}\r\n{SEND_CHECK}\r\nreturn "
    "true;\r\n}\r\n"
    "{ADRESS_NAME_START}var nameShown = '{ADRESS_NAME_MUST_GRAFIK}';{ADRESS_NAME_ENDE}\r\n"
    "{LIEFERADRESS_NAME_START}var deliveryNameShown = 1;{LIEFERADRESS_NAME_ENDE}\r\n";

} // namespace

GenFixture::GenFixture()
{
    // Without a usable directory nothing is set up, and m_ok keeps its initial value.
    if (!m_dir.isValid())
        return;
    // design.dat is copied from the source tree named by LADORA_SOURCE_DIR, while the other design
    // files are written below.
    const QString src = qEnvironmentVariable("LADORA_SOURCE_DIR");
    QDir().mkpath(designDir() + QStringLiteral("/css"));
    QDir().mkpath(designDir() + QStringLiteral("/js"));
    QDir().mkpath(designDir() + QStringLiteral("/images"));
    QDir().mkpath(installDir() + QStringLiteral("/global/pool"));
    QDir().mkpath(installDir() + QStringLiteral("/global/vorlagen"));
    QDir().mkpath(installDir() + QStringLiteral("/global/listen"));
    QFile::copy(src + QStringLiteral("/install/shopvorlagen/!Standard/design.dat"),
                designDir() + QStringLiteral("/design.dat"));
    writeFile(designDir() + QStringLiteral("/defaults.dat"), "Eingangsseite=\r\nStartseite=index.html\r\n");

    // Each template is encoded to Windows-1252 and stored under the design folder, with CSS and JS
    // in their subfolders; the _free variants reuse the normal entry and detail text.
    writeTemplate(QStringLiteral("shopkategorie.html"), QString::fromUtf8(kCategory));
    writeTemplate(QStringLiteral("kategorie.inc"), QString::fromUtf8(kCategoryInc));
    writeTemplate(QStringLiteral("produkt.inc"), QString::fromUtf8(kEntry));
    writeTemplate(QStringLiteral("produkt_free.inc"), QString::fromUtf8(kEntry));
    writeTemplate(QStringLiteral("shopprodukt.html"), QString::fromUtf8(kDetail));
    writeTemplate(QStringLiteral("produktdetail.inc"), QString::fromUtf8(kDetailInc));
    writeTemplate(QStringLiteral("produktdetail_free.inc"), QString::fromUtf8(kDetailInc));
    writeTemplate(QStringLiteral("index_start.html"), QString::fromUtf8(kFrameset));
    writeTemplate(QStringLiteral("index_header.html"), QString::fromUtf8(kHeader));
    writeTemplate(QStringLiteral("index_footer.html"), QString::fromUtf8(kFooter));
    writeTemplate(QStringLiteral("index_frameleft.html"), QStringLiteral("<html><body>{FRAMELEFTTEXT1}</body></html>"));
    writeTemplate(QStringLiteral("index_frameright.html"), QStringLiteral("<html><body>right</body></html>"));
    writeTemplate(QStringLiteral("shopbasket.html"), QStringLiteral("<html><body>cart</body></html>"));
    writeTemplate(QStringLiteral("shopbasket_ok.html"),
                  QStringLiteral("<html><body>{ABBILDUNG_START}{ABBILDUNG_BASKET_OK}{ABBILDUNG_ENDE}"
                                 "{BUTTON_CONTINUE}</body></html>"));
    writeTemplate(QStringLiteral("bestellung_print.html"), QStringLiteral("<html><body>print</body></html>"));
    writeTemplate(QStringLiteral("css_sstyle.css"), QStringLiteral(".a{color:red}\r\n"), QStringLiteral("css"));
    writeTemplate(QStringLiteral("css_body.css"), QStringLiteral("body{margin:0}\r\n"), QStringLiteral("css"));
    writeTemplate(QStringLiteral("css_window.css"), QStringLiteral(".w{margin:0}\r\n"), QStringLiteral("css"));
    // css_left mixes a brace placeholder with the braces of the CSS rule itself.
    writeTemplate(QStringLiteral("css_left.css"), QStringLiteral(".l{font-family:{FONT_FRAMELEFT_TEXT1}}\r\n"),
                  QStringLiteral("css"));
    writeTemplate(QStringLiteral("js_sscript.js"), QStringLiteral("var shop = 1;\r\n"), QStringLiteral("js"));
    writeTemplate(QStringLiteral("js_cookie.js"), QStringLiteral("var cookie = 1;\r\n"), QStringLiteral("js"));
    writeTemplate(QStringLiteral("js_basket.js"), QString::fromUtf8(kBasket), QStringLiteral("js"));

    // Table creation must succeed before a connection is opened on the same folder; either failure
    // is logged and stops the setup.
    QDir().mkpath(shopDir() + QStringLiteral("/db"));
    QString error;
    if (!createShopTables(shopDir() + QStringLiteral("/db"), &error)) {
        qWarning("%s", qPrintable(error));
        return;
    }
    // Pre-increment makes the first name gentest_1.
    m_connection = QStringLiteral("gentest_%1").arg(++g_connection);
    m_db = std::make_unique<ShopDb>(m_connection);
    if (!m_db->open(shopDir() + QStringLiteral("/db"), &error)) {
        qWarning("%s", qPrintable(error));
        return;
    }
    // The && chain stops at the first failed insert, which exec has already logged, so m_ok is
    // true only if all four inserts succeed; the metatags text goes in as a bound value.
    m_ok = exec(QStringLiteral("insert into shop (design, Browsertitel, Waehrung, Metatags, Vorkasse_Sichtbar, "
                               "Rechnung_Sichtbar, Bestellung_Action, Email_Bestellung, Nachnahmegebühr, "
                               "Nachnahmegebühr_Ust_Id, Umsatzsteuer_Sichtbar) values "
                               "('Test', 'Testshop', 'EUR', ?, 1, 1, 'http://example.com/order.php', "
                               "'shop@example.com', 3.5, 1, 1)"),
                {QStringLiteral("<meta name=\"description\" content=\"Alles für Tests\">\r\n"
                                "<meta name=\"keywords\" content=\"test\">")}) &&
           exec(QStringLiteral("insert into ust (id, Bezeichnung, Wert) values (0, 'ohne', 0), (1, 'voll', 19)")) &&
           exec(QStringLiteral("insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland) values "
                               "('Paket', 4.9, 1, 1)")) &&
           exec(QStringLiteral("insert into link (kennung, Linktext, Sichtbar, posi) values (2, 'Warenkorb', 1, 4)"));

    // Categories added later hang below this tree's categories node unless the caller gives a
    // parent.
    tree = TShopTree::fixedNodes(QStringLiteral("Shop"), QStringLiteral("Startseite"), 100);
}

GenFixture::~GenFixture()
{
    // The connection is closed before m_db releases the ShopDb.
    if (m_db)
        m_db->close();
}

void GenFixture::writeFile(const QString& path, const QByteArray& data)
{
    // Parent folders are created first, so a file can go into a new subfolder; if the file cannot
    // be opened, nothing is written and no error is reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

void GenFixture::writeTemplate(const QString& name, const QString& text, const QString& sub)
{
    // An empty sub gives designDir/name and a non-empty one designDir/sub/name; for example, "css"
    // with "css_body.css" gives designDir/css/css_body.css.
    writeFile(designDir() + (sub.isEmpty() ? QString() : QLatin1Char('/') + sub) + QLatin1Char('/') + name,
              toWin1252(text));
}

void GenFixture::writeFields(const QString& lines)
{
    // writeFile truncates, so each call replaces the whole of fields.dat.
    writeFile(shopDir() + QStringLiteral("/fields.dat"), toWin1252(lines));
}

bool GenFixture::exec(const QString& sql, const QVariantList& values)
{
    // Values are bound by position in list order, one per '?'. A failure in prepare or exec is
    // logged together with the SQL and returns false.
    QSqlQuery q(m_db->database());
    if (!q.prepare(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// Returns the new row id, or -1 if the insert fails; the three remaining columns are fixed at 1
// and the two flags are stored as 0 or 1.
int GenFixture::addProduct(const QString& name, const QString& artikelNr, bool visible, bool detail)
{
    QSqlQuery q(m_db->database());
    q.prepare(QStringLiteral("insert into produkt (ArtikelNr, Produktbezeichnung, Sichtbar, Sichtbar_Detail, "
                             "RahmenKurz, RahmenDetail, Umsatzsteuer_Id) values (?, ?, ?, ?, 1, 1, 1)"));
    q.addBindValue(artikelNr);
    q.addBindValue(name);
    q.addBindValue(visible ? 1 : 0);
    q.addBindValue(detail ? 1 : 0);
    if (!q.exec())
        return -1;
    return q.lastInsertId().toInt();
}

// Returns the new price row id, or -1 if the insert fails.
int GenFixture::addPrice(int productId, const QString& bestellNr, double price)
{
    QSqlQuery q(m_db->database());
    q.prepare(QStringLiteral("insert into preis (produkt_id, BestellNr, Betrag) values (?, ?, ?)"));
    q.addBindValue(productId);
    q.addBindValue(bestellNr);
    q.addBindValue(price);
    if (!q.exec())
        return -1;
    return q.lastInsertId().toInt();
}

void GenFixture::assign(int categoryId, int productId)
{
    // The insert names no columns, so the values must follow the table's column order: category
    // first, then product.
    exec(QStringLiteral("insert into zuordnung values (?, ?)"), {categoryId, productId});
}

int GenFixture::addCategory(const QString& caption, int id, int parent)
{
    // A negative parent stands for the tree's categories node; the result is whatever appendChild
    // returns.
    if (parent < 0)
        parent = tree.kategorienIndex();
    return tree.appendChild(parent, TShopTree::newCategory(caption, id));
}

RunConfig GenFixture::config(bool preview) const
{
    // Sets the same fields that run sets, except categoryPreviewPath.
    RunConfig c;
    c.preview = preview;
    c.installDir = installDir();
    c.shopDir = shopDir();
    c.shopNr = 1;
    c.shopName = QStringLiteral("Testshop");
    c.connectionName = m_connection;
    c.tree = tree;
    c.generatorUrl = QStringLiteral("www.example.org");
    c.loadDesign = designLoader();
    return c;
}

RunResult GenFixture::run(RunObserver* observer, const QStringList& previewPath, QStringList* written, bool preview)
{
    RunConfig c;
    c.preview = preview;
    c.categoryPreviewPath = previewPath;
    c.installDir = installDir();
    c.shopDir = shopDir();
    c.shopNr = 1;
    c.shopName = QStringLiteral("Testshop");
    c.connectionName = m_connection;
    c.tree = tree;
    c.generatorUrl = QStringLiteral("www.example.org");
    c.loadDesign = designLoader();
    GenerationRun run(c);
    // When observer is null, a default-constructed RunObserver receives the reports instead.
    RunObserver quiet;
    const RunResult r = run.run(observer ? *observer : quiet);
    // The list of written files is copied out only when the caller passes a list.
    if (written)
        *written = run.writtenFiles();
    return r;
}

std::function<bool(QString*)> GenFixture::designLoader() const
{
    // The overrides and paths are captured by value, so later changes to designOverrides do not
    // reach a loader that has already been handed out.
    const QHash<QString, QString> overrides = designOverrides;
    const QString designs = installDir() + QStringLiteral("/shopvorlagen");
    const QString shop = shopDir();
    return [overrides, designs, shop](QString* error) {
        // Each call resets the global design variables before it loads design Test, so values from
        // an earlier run do not carry over; the overrides are set after the load, so they win over
        // values from the files.
        designVars().resetToDefaults();
        if (!loadDesign(designVars(), QStringLiteral("Test"), DesignPlaces{designs, shop}, error))
            return false;
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            designVars().set(it.key(), it.value());
        return true;
    };
}

QByteArray GenFixture::readExportBytes(const QString& rel) const
{
    QFile f(exportDir() + QLatin1Char('/') + rel);
    // A missing or unreadable export file gives empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString GenFixture::readExport(const QString& rel) const
{
    return fromWin1252(readExportBytes(rel));
}

bool GenFixture::exportHas(const QString& rel) const
{
    return QFileInfo::exists(exportDir() + QLatin1Char('/') + rel);
}

QStringList GenFixture::exportFiles() const
{
    QStringList files;
    const QDir base(exportDir());
    // Paths are taken relative to the export folder and sorted, so lists compare the same whatever
    // order the directory walk returns.
    QDirIterator it(exportDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();
    return files;
}

bool scriptSyntaxOk(const QString& path, QString* output)
{
    // Without node the check reports success and puts an explanatory message in output; otherwise
    // node --check parses the file without running it, and its stderr is returned.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        *output = QStringLiteral("node not installed");
        return true;
    }
    QProcess p;
    p.start(node, {QStringLiteral("--check"), path});
    // Waits up to 30 seconds; success needs a normal exit with code 0.
    p.waitForFinished(30000);
    *output = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
