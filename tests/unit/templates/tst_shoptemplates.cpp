// The shop templates built into the installation tree: table files, start rows, demo coverage,
// Tree.dat, text files, and the build tool's refusal of inconsistent sources.
#include "common/testfolders.h"
#include "data/schema.h"
#include "data/shopdb.h"
#include "data/shoptree.h"
#include "design/designvars.h"
#include "design/rendertext.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using ladora::test::copyTree;

using namespace ladora;

namespace {

// Root of the installed tree, taken from LADORA_TREE; an empty value makes initTestCase fail, and
// then no other slot runs.
QString treeDir()
{
    return qEnvironmentVariable("LADORA_TREE");
}
QString templateDir(const QString& name)
{
    return treeDir() + QStringLiteral("/global/db/") + name;
}

// Opens a private copy of a template's table files, so queries here cannot alter the installed
// template; the copy lives as long as the Shop object.
class Shop
{
public:
    // The connection name carries the template name. The && chain stops at the first failure, so
    // m_ok stays false and m_error holds a message only when the open itself failed.
    explicit Shop(const QString& name) : m_db(QStringLiteral("tst_templates_") + name)
    {
        m_ok = m_dir.isValid() && copyTree(templateDir(name) + QStringLiteral("/db"), m_dir.path()) &&
               m_db.open(m_dir.path(), &m_error);
    }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // Returns the first column of the first row; a failed statement or an empty result logs the
    // SQL with the driver error and yields an invalid QVariant.
    QVariant value(const QString& sql)
    {
        QSqlQuery q(m_db.database());
        if (!q.exec(sql) || !q.next()) {
            qWarning() << sql << q.lastError().text();
            return {};
        }
        return q.value(0);
    }
    // An invalid QVariant converts to 0, so a failing count query reads the same as an empty
    // table.
    int count(const QString& sql) { return value(sql).toInt(); }
    // Collects the first column of every row; after a failed statement the warning is logged and
    // next() finds no rows, so the list comes back empty.
    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery q(m_db.database());
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private:
    // Declared before m_db, so it is created first and destroyed last: the database object goes
    // away before the copied files are removed.
    QTemporaryDir m_dir;
    ShopDb m_db;
    bool m_ok = false;
    QString m_error;
};

} // namespace

class TestShopTemplates : public QObject
{
    Q_OBJECT

private slots:
    // Stops the whole run early when the tree variable is missing or either template lacks
    // Tree.dat, since every later slot reads from there.
    void initTestCase()
    {
        QVERIFY2(!treeDir().isEmpty(), "LADORA_TREE not set");
        QVERIFY(QFileInfo::exists(templateDir(QStringLiteral("empty")) + QStringLiteral("/Tree.dat")));
        QVERIFY(QFileInfo::exists(templateDir(QStringLiteral("demoshop")) + QStringLiteral("/Tree.dat")));
    }

    // Shared row set: startRows, treeLoads and textFiles reuse it, so each runs once for the empty
    // template and once for the demo.
    void tablesMatchSchema_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QStringLiteral("empty");
        QTest::newRow("demoshop") << QStringLiteral("demoshop");
    }
    // Each table file must open read-only, pass SQLite's integrity check and hold only its own
    // table. It must also list the schema's columns in the same order with matching type words.
    void tablesMatchSchema()
    {
        QFETCH(QString, name);
        const QString dbDir = templateDir(name) + QStringLiteral("/db");
        QVERIFY(isShopDatabase(dbDir));
        // Exactly eleven files, so a stray or leftover file fails here even though the loop below
        // only looks for the expected names.
        QCOMPARE(QDir(dbDir).entryList(QDir::Files).size(), 11);
        for (const TableDef& table : shopTableDefs()) {
            const QString file = dbDir + QLatin1Char('/') + table.fileName();
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
            // One connection per template and table. The inner braces end the QSqlDatabase and
            // QSqlQuery handles before removeDatabase, which Qt needs to release the connection
            // cleanly.
            const QString conn = QStringLiteral("tst_schema_") + name + table.name;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
                db.setDatabaseName(file);
                // Read-only, so the checks cannot change the installed template files.
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                QVERIFY2(db.open(), qPrintable(db.lastError().text()));
                QSqlQuery q(db);
                // The integrity check returns a single row reading "ok" when the file is sound.
                QVERIFY(q.exec(QStringLiteral("pragma integrity_check")) && q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
                // Exactly the one table of the file (besides SQLite's own counter table).
                QVERIFY(q.exec(QStringLiteral("select name from sqlite_master where type='table' and "
                                              "name<>'sqlite_sequence'")));
                QStringList tables;
                while (q.next())
                    tables << q.value(0).toString();
                QCOMPARE(tables, QStringList{table.name});
                // table_info gives one row per column in declaration order, so index i pairs the
                // file's columns with table.columns. An extra column fails inside the loop, and a
                // missing one fails the count after it.
                QVERIFY(q.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table.name)));
                int i = 0;
                while (q.next()) {
                    QVERIFY2(i < table.columns.size(), qPrintable(table.name + QStringLiteral(": extra column")));
                    const ColumnDef& c = table.columns.at(i++);
                    QCOMPARE(q.value(QStringLiteral("name")).toString(), c.name);
                    // Only the first word of the declared type is used, as a prefix: a declared
                    // type "VARCHAR(40) NOT NULL" is cut to "VARCHAR(40)", and the stored type
                    // must start with that.
                    QVERIFY2(q.value(QStringLiteral("type"))
                                 .toString()
                                 .startsWith(declaredType(c).section(QLatin1Char(' '), 0, 0)),
                             qPrintable(table.name + QLatin1Char('.') + c.name));
                }
                QCOMPARE(i, table.columns.size());
            }
            QSqlDatabase::removeDatabase(conn);
        }
        // Lengths and the default the program relies on, independent of the schema code.
        const auto typeOf = [&](const QString& table, const QString& column) {
            // Returns {type, default} for one column, both empty if it is not found. Each call can
            // reuse the same connection name because the connection is removed before the lambda
            // returns.
            const QString conn = QStringLiteral("tst_type");
            QString type, deflt;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
                db.setDatabaseName(dbDir + QLatin1Char('/') + table + QStringLiteral(".db"));
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                db.open();
                QSqlQuery q(db);
                q.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table));
                while (q.next())
                    if (q.value(QStringLiteral("name")).toString() == column) {
                        type = q.value(QStringLiteral("type")).toString();
                        deflt = q.value(QStringLiteral("dflt_value")).toString();
                    }
            }
            QSqlDatabase::removeDatabase(conn);
            return QStringList{type, deflt};
        };
        // The lengths are written out by hand, so a change in the schema code alone cannot make
        // both sides agree.
        QCOMPARE(typeOf(QStringLiteral("produkt"), QStringLiteral("ArtikelNr")).first(), QStringLiteral("VARCHAR(40)"));
        QCOMPARE(typeOf(QStringLiteral("preis"), QStringLiteral("BestellNr")).first(), QStringLiteral("VARCHAR(40)"));
        QCOMPARE(typeOf(QStringLiteral("shop"), QStringLiteral("HTTP_ProxyPasswort")).first(),
                 QStringLiteral("VARCHAR(20)"));
        // last() is the default value, so a link row inserted without a kennung gets 6.
        QCOMPARE(typeOf(QStringLiteral("link"), QStringLiteral("kennung")).last(), QStringLiteral("6"));
    }

    // Same two rows, empty and demoshop.
    void startRows_data() { tablesMatchSchema_data(); }
    // Every template needs these start rows: one shop row with the !Standard design and one
    // counter row. It also needs the VAT row "Keine" with id 0 and value 0, and one link with
    // non-blank text for each fixed kind.
    void startRows()
    {
        QFETCH(QString, name);
        Shop shop(name);
        QVERIFY2(shop.ok(), qPrintable(shop.error()));
        QCOMPARE(shop.count(QStringLiteral("select count(*) from shop")), 1);
        QCOMPARE(shop.value(QStringLiteral("select design from shop")).toString(), QStringLiteral("!Standard"));
        QCOMPARE(shop.count(QStringLiteral("select count(*) from indexer")), 1);
        QCOMPARE(shop.value(QStringLiteral("select Bezeichnung from ust where id=0")).toString(),
                 QStringLiteral("Keine"));
        QCOMPARE(shop.value(QStringLiteral("select Wert from ust where id=0")).toDouble(), 0.0);
        // Ten kinds with one row each; these are the ten link rows that emptyHoldsOnlyStartRows
        // expects in the empty template.
        for (const int kind : {0, 1, 2, 3, 4, 5, 50, 60, 70, 80}) {
            QCOMPARE(shop.count(QStringLiteral("select count(*) from link where kennung=%1").arg(kind)), 1);
            QVERIFY(!shop.value(QStringLiteral("select Linktext from link where kennung=%1").arg(kind))
                         .toString()
                         .trimmed()
                         .isEmpty());
        }
        // The result pages are written under their names, and only when listed in the tree links.
        QCOMPARE(shop.column(QStringLiteral("select Link from link where kennung>=50 order by kennung")),
                 (QStringList{QStringLiteral("kontakt_io.html"), QStringLiteral("kontakt_nio.html"),
                              QStringLiteral("bestellung_io.html"), QStringLiteral("bestellung_nio.html")}));
        // Counts the exceptions: a result page that is hidden, or placed at any position other
        // than 2 or 4, makes the count non-zero.
        QCOMPARE(shop.count(QStringLiteral("select count(*) from link where kennung>=50 and "
                                           "(sichtbar=false or posi not in (2,4))")),
                 0);
        // The counter lies at or above every category id of the tree, so a new category gets a fresh id.
        TShopTree tree;
        QString error;
        QVERIFY2(tree.load(templateDir(name) + QStringLiteral("/Tree.dat"), &error), qPrintable(error));
        // The fixed containers, such as Kategorien with id -1 and the buffer with -3, are skipped
        // by the condition below. Only the home page node at index 1 and the nodes deeper than
        // level 1 are compared. For example, a counter of 40 with a category id 41 in the tree
        // fails and names that node.
        const int counter = shop.count(QStringLiteral("select id from indexer"));
        for (int i = 0; i < tree.size(); ++i)
            if (tree.node(i).level > 1 || i == 1)
                QVERIFY2(tree.node(i).cell(CellId).toInt() <= counter, qPrintable(tree.node(i).caption));
    }

    // The empty template keeps only its start rows: no products, prices, properties, assignments,
    // shipping or pool rows, and no images folder.
    void emptyHoldsOnlyStartRows()
    {
        Shop shop(QStringLiteral("empty"));
        QVERIFY2(shop.ok(), qPrintable(shop.error()));
        for (const char* table : {"produkt", "preis", "eigenschaft", "zuordnung", "versand", "pool"})
            QCOMPARE(shop.count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0);
        QCOMPARE(shop.count(QStringLiteral("select count(*) from ust")), 1);
        QCOMPARE(shop.count(QStringLiteral("select count(*) from link")), 10);
        // Card rows must exist, yet none may be offered.
        QCOMPARE(shop.count(QStringLiteral("select count(*) from kreditkarte where kreditkarte_sichtbar=true")), 0);
        QVERIFY(shop.count(QStringLiteral("select count(*) from kreditkarte")) > 0);
        // Contact form and cart need the owner's addresses first, so a fresh shop previews without errors.
        QCOMPARE(shop.count(QStringLiteral("select count(*) from link where kennung in (1,2) and sichtbar=true")), 0);
        QVERIFY(!QFileInfo::exists(templateDir(QStringLiteral("empty")) + QStringLiteral("/images")));
    }

    // Each row pairs a single-value query on the demo data with a lower bound that the value must
    // reach.
    void demoCoverage_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("minimum");
        const auto row = [](const char* name, const char* sql, int minimum) {
            QTest::newRow(name) << QString::fromUtf8(sql) << minimum;
        };
        row("products", "select count(*) from produkt", 25);
        row("products with short and detail text",
            "select count(*) from produkt where trim(kurzbeschreibung)<>'' and trim(detailbeschreibung)<>''", 25);
        // Negating the count with a bound of 0 demands none at all: two products without short
        // text give -2, which is below 0 and fails.
        row("visible products without short text", "select -count(*) from produkt where trim(kurzbeschreibung)=''", 0);
        row("products with pictures", "select count(*) from produkt where abbildung<>'' and abbildung_detail<>''", 25);
        // The inner query groups price rows per product and keeps only the groups of the wanted
        // size, so the outer count is a number of products, not of prices.
        row("products with 2 or 3 order numbers",
            "select count(*) from (select produkt_id from preis group by produkt_id having count(*) between 2 and 3)",
            4);
        row("products with 3 order numbers",
            "select count(*) from (select produkt_id from preis group by produkt_id having count(*)=3)", 2);
        // Graduated prices must fall. Level 2 needs a quantity above 1 and a positive price below
        // the base price; level 3 needs a higher quantity and a price below level 2.
        row("graduated price level 2", "select count(*) from preis where anzahl2>1 and betrag2>0 and betrag2<betrag",
            8);
        row("graduated price level 3",
            "select count(*) from preis where anzahl3>anzahl2 and betrag3>0 and betrag3<betrag2", 4);
        row("properties with options", "select count(*) from eigenschaft where trim(optionen)<>''", 4);
        row("products with several properties",
            "select count(*) from (select preis_id from eigenschaft group by preis_id having count(*)>1)", 1);
        row("option with extra value", "select count(*) from eigenschaft where optionen like '%|%'", 1);
        row("hidden products", "select count(*) from produkt where sichtbar=false", 1);
        row("products without detail page", "select count(*) from produkt where sichtbar_detail=false", 2);
        row("products in several categories",
            "select count(*) from (select produkt_id from zuordnung where kategorie_id>1 group by produkt_id "
            "having count(*)>1)",
            2);
        row("products on the home page", "select count(*) from zuordnung where kategorie_id=1", 3);
        row("unassigned products", "select count(*) from produkt where id not in (select produkt_id from zuordnung)",
            1);
        row("links in the buffer", "select count(*) from zuordnung where kategorie_id=-3", 1);
        row("free layout", "select count(*) from produkt where rahmenkurz=false or rahmendetail=false", 2);
        row("VAT 19 %", "select count(*) from ust where id>0 and wert=19", 1);
        row("VAT 7 %", "select count(*) from ust where id>0 and wert=7", 1);
        row("products at 19 %", "select count(*) from produkt p join ust u on u.id=p.umsatzsteuer_id where u.wert=19",
            5);
        row("products at 7 %", "select count(*) from produkt p join ust u on u.id=p.umsatzsteuer_id where u.wert=7", 5);
        row("domestic shipping", "select count(*) from versand where inland=true", 2);
        row("foreign shipping", "select count(*) from versand where inland=false", 1);
        row("free-from threshold", "select count(*) from versand where versand_entfall=true and versand_entfall_ab>0",
            2);
        // In SQLite each parenthesised condition is 0 or 1, so the sum is the number of payment
        // methods that are both visible and have text; at least 3 of the 6 must qualify.
        row("visible payment methods with texts",
            "select (lastschrift_sichtbar and trim(lastschrift)<>'') + (nachnahme_sichtbar and trim(nachnahme)<>'') + "
            "(rechnung_sichtbar and trim(rechnung)<>'') + (vorkasse_sichtbar and trim(vorkasse)<>'') + "
            "(treuhand_sichtbar and trim(treuhand)<>'') + (kreditkarte_sichtbar and trim(kreditkarte)<>'') from shop",
            3);
        row("cash on delivery with a fee",
            "select count(*) from shop where nachnahme_sichtbar=true and "
            "\"Nachnahmegebühr\">0 and \"Nachnahmegebühr_Ust_Id\">0",
            1);
        row("credit cards offered", "select count(*) from kreditkarte where kreditkarte_sichtbar=true", 2);
        row("credit cards not offered", "select count(*) from kreditkarte where kreditkarte_sichtbar=false", 1);
        row("visible service, contact, cart, imprint, sitemap",
            "select count(*) from link where kennung in (0,1,2,3,5) and sichtbar=true", 5);
        row("imprint address",
            "select count(*) from link where kennung=3 and firmenname<>'' and strasse<>'' and "
            "plz<>'' and ort<>'' and email<>''",
            1);
        row("own pages", "select count(*) from link where kennung=6", 4);
        row("AGB page",
            "select count(*) from link where kennung=6 and linktext='AGB' and sichtbar=true and "
            "length(beschreibung)>200",
            1);
        row("Widerrufsbelehrung page",
            "select count(*) from link where kennung=6 and linktext='Widerrufsbelehrung' "
            "and sichtbar=true and length(beschreibung)>200",
            1);
        row("external own link", "select count(*) from link where kennung=6 and extern=true and link like 'http%'", 1);
        row("hidden own page", "select count(*) from link where kennung=6 and sichtbar=false", 1);
        row("info window pages", "select count(*) from link where infofenster=true and extern=false", 2);
        // Each subquery is 1 when its position has any link, so 3 means that positions 1, 2 and 4
        // are all in use.
        row("menu, above and below the tree",
            "select (select count(*)>0 from link where posi=1) + (select count(*)>0 from link where posi=2) + "
            "(select count(*)>0 from link where posi=4)",
            3);
        row("styled menu entries", "select count(*) from link where linkformat<>'' and linkformat like 'lcss%'", 2);
        // Stored texts as the program writes them: memo lines end with CR LF, style and popup texts
        // are CR separated, quotes stay verbatim.
        row("memo line breaks CR LF",
            "select count(*) from produkt where detailbeschreibung like '%'||char(13,10)||'%'", 3);
        // Removes every CR LF pair from the three memo fields joined together, then looks for a
        // remaining LF; the count is negated as above, so one bare LF gives -1 and fails.
        row("no bare LF in memos",
            "select -count(*) from produkt where replace(detailbeschreibung||besonderheiten||kurzbeschreibung, "
            "char(13,10), '') like '%'||char(10)||'%'",
            0);
        row("options one per line", "select count(*) from eigenschaft where optionen like '%'||char(13,10)||'%'", 4);
        // The style text must start with "lcss", the row's own id and a CR, and must contain no
        // LF; e.g. link 7 needs a text that begins "lcss7" followed by a CR.
        row("style text CR separated",
            "select count(*) from link where linkformat like 'lcss'||id||char(13)||'%' and linkformat not like "
            "'%'||char(10)||'%'",
            3);
        row("popup settings CR separated",
            "select count(*) from link where infofenster=true and popupdata like '%'||char(13)||'%'", 2);
        // The doubled quotes are SQL escaping; the stored name has single quotes around Genoveser.
        row("quotes verbatim", "select count(*) from produkt where produktbezeichnung='Basilikum ''Genoveser'''", 1);
        row("home page own meta tags", "select count(*) from link where kennung=4 and metatag_id=2 and metatags<>''",
            1);
    }
    // Opens a fresh demo copy for each row. A failed or empty query is reported with its SQL
    // before the bound is compared.
    void demoCoverage()
    {
        QFETCH(QString, sql);
        QFETCH(int, minimum);
        Shop shop(QStringLiteral("demoshop"));
        QVERIFY2(shop.ok(), qPrintable(shop.error()));
        const QVariant v = shop.value(sql);
        QVERIFY2(v.isValid(), qPrintable(sql));
        // On failure the message shows the value and the bound, e.g. "2 < 25".
        QVERIFY2(v.toInt() >= minimum, qPrintable(QStringLiteral("%1 < %2").arg(v.toInt()).arg(minimum)));
    }

    // Checks the demo data that the generator validates: visible cart and contact with accepted
    // addresses, and the joins the order script uses. It also requires that no FTP password is
    // stored and that the imprint calls itself a demo.
    void demoPassesGeneratorChecks()
    {
        Shop shop(QStringLiteral("demoshop"));
        QVERIFY2(shop.ok(), qPrintable(shop.error()));
        // Cart and contact are visible, so their addresses must pass the generator's tests.
        QVERIFY(shop.count(QStringLiteral("select count(*) from link where kennung=2 and sichtbar=true")) == 1);
        QVERIFY(isValidWebAddress(shop.value(QStringLiteral("select bestellung_action from shop")).toString()));
        QVERIFY(isValidEmail(shop.value(QStringLiteral("select email_bestellung from shop")).toString()));
        QVERIFY(isValidWebAddress(shop.value(QStringLiteral("select name from link where kennung=1")).toString()));
        QVERIFY(isValidEmail(shop.value(QStringLiteral("select email from link where kennung=1")).toString()));
        QVERIFY(isValidWebAddress(shop.value(QStringLiteral("select shop_url from shop")).toString()));
        // The order script's queries: a domestic method joined to its rate, and the fee's rate.
        QVERIFY(
            shop.count(QStringLiteral("select count(*) from versand inner join ust on ust.id=versand.umsatzsteuer_id "
                                      "where inland=true")) >= 2);
        // The column is quoted because its name is not ASCII; exactly one row means the fee's rate
        // id points at an existing VAT row.
        QVERIFY(shop.count(QStringLiteral("select count(*) from shop inner join ust on "
                                          "ust.id=shop.\"nachnahmegebühr_ust_id\"")) == 1);
        // No built-in password.
        QVERIFY(shop.value(QStringLiteral("select ftp_passwort from shop")).toString().isEmpty());
        // The sample data says it is sample data.
        QVERIFY(shop.value(QStringLiteral("select beschreibung from link where kennung=3"))
                    .toString()
                    .contains(QStringLiteral("Demoshop")));
    }

    // Every picture named by products, links or tree nodes must be readable from the template's
    // images folder, and the menu pictures must meet the presentation dialog's limits.
    void demoPicturesExist()
    {
        Shop shop(QStringLiteral("demoshop"));
        QVERIFY2(shop.ok(), qPrintable(shop.error()));
        const QString images = templateDir(QStringLiteral("demoshop")) + QStringLiteral("/images/");
        // union merges the three lists and drops duplicates, though it may keep an empty name. The
        // tree cells appended below may repeat, which only checks a file again.
        QStringList pictures = shop.column(QStringLiteral("select abbildung from produkt union select abbildung_detail "
                                                          "from produkt union select abbildung from link"));
        TShopTree tree;
        QVERIFY(tree.load(templateDir(QStringLiteral("demoshop")) + QStringLiteral("/Tree.dat")));
        for (int i = 0; i < tree.size(); ++i)
            pictures << tree.node(i).cell(CellPicture);
        // Counts the checked entries, repeats included, and skips empty names; at least 50 are
        // required.
        int seen = 0;
        for (const QString& p : std::as_const(pictures)) {
            if (p.isEmpty())
                continue;
            QImageReader reader(images + p);
            QVERIFY2(reader.canRead(), qPrintable(p));
            QVERIFY(reader.size().width() > 0);
            ++seen;
        }
        QVERIFY(seen >= 50);
        // Menu pictures are GIFs of at most 18 x 18, as the presentation dialog accepts them.
        QStringList icons = shop.column(QStringLiteral("select linkimage from link where linkimage<>''"));
        for (int i = 0; i < tree.size(); ++i)
            if (!tree.node(i).cell(CellMenuPicture).isEmpty())
                icons << tree.node(i).cell(CellMenuPicture);
        // At least two icons, so the loop below cannot pass on an empty list.
        QVERIFY(icons.size() >= 2);
        for (const QString& icon : std::as_const(icons)) {
            QImageReader reader(images + icon);
            QCOMPARE(reader.format(), QByteArray("gif"));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(icon + reader.errorString()));
            QVERIFY(image.width() <= 18 && image.height() <= 18);
            // Drawn, not blank: several colours and a transparent background.
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(image.pixel(x, y));
            QVERIFY(colours.size() >= 3);
            // The top-left pixel stands for the background and must be fully transparent.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
    }

    // Same two rows, empty and demoshop.
    void treeLoads_data() { tablesMatchSchema_data(); }
    // Checks the fixed layout of Tree.dat: the root at 0, the home page at 1, Kategorien at 2 with
    // its categories up to the products node, and the buffer as the last node. Every assigned
    // category must be in the tree, and the demo's categories must cover the features listed
    // below.
    void treeLoads()
    {
        QFETCH(QString, name);
        TShopTree tree;
        QString error;
        QVERIFY2(tree.load(templateDir(name) + QStringLiteral("/Tree.dat"), &error), qPrintable(error));
        Shop shop(name);
        QVERIFY2(shop.ok(), qPrintable(shop.error()));

        QVERIFY(tree.size() >= 5);
        QCOMPARE(tree.node(0).level, 0);
        // The root's visible cell holds explorer settings; parsing it and writing it back must
        // give the same text.
        QCOMPARE(ExplorerSettings::fromCell(tree.node(0).cell(CellVisible)).toCell(), tree.node(0).cell(CellVisible));
        // Home page node: second node, child of the root, mirrors the home page link.
        QCOMPARE(tree.node(1).level, 1);
        QCOMPARE(tree.node(1).caption,
                 shop.value(QStringLiteral("select linktext from link where kennung=4")).toString());
        QCOMPARE(tree.node(1).cell(CellVisible), QStringLiteral("Y"));
        QCOMPARE(tree.node(1).cell(CellMetaMode),
                 shop.value(QStringLiteral("select metatag_id from link where kennung=4")).toString());
        QCOMPARE(tree.node(2).caption, QStringLiteral("Kategorien"));
        QCOMPARE(tree.node(2).level, 1);
        QCOMPARE(tree.node(2).cell(CellId), QStringLiteral("-1"));
        // Categories lie strictly between index 2 and the products node, so the loops below scan
        // indices 3 to produkte - 1.
        const int produkte = tree.produkteIndex();
        const int buffer = tree.bufferIndex();
        QVERIFY(produkte > 2);
        QCOMPARE(buffer, tree.size() - 1); // the generator's walk stops before the last node
        QCOMPARE(tree.node(buffer).level, 0);
        QCOMPARE(tree.node(buffer).cell(CellId), QStringLiteral("-3"));
        // Container nodes are no pages: hidden, so the site tree does not list them.
        for (const int fixed : {2, produkte, buffer})
            QVERIFY(tree.node(fixed).cell(CellVisible).isEmpty());
        // Each node needs exactly TreeCellCount cells, and each node in the category range must
        // descend from node 2.
        for (int i = 0; i < tree.size(); ++i) {
            QCOMPARE(tree.node(i).cells.size(), int(TreeCellCount));
            if (i > 2 && i < produkte)
                QVERIFY2(tree.ancestorAtLevel(i, 1) == 2, qPrintable(tree.node(i).caption));
        }
        // Every category of the database is a node of the tree.
        QSet<QString> ids;
        for (int i = 0; i < tree.size(); ++i)
            ids.insert(tree.node(i).cell(CellId));
        // The ids are compared as text, so an id in zuordnung with no node carrying exactly that
        // id text fails, and the message names the id.
        for (const QString& id : shop.column(QStringLiteral("select distinct kategorie_id from zuordnung")))
            QVERIFY2(ids.contains(id), qPrintable(id));

        // The empty template has only its five fixed nodes and no categories, so the demo checks
        // below do not apply.
        if (name == QLatin1String("empty")) {
            QCOMPARE(tree.size(), 5);
            return;
        }
        // Counts the main categories under Kategorien, how many of them have subcategories, and
        // the hidden categories anywhere in the range.
        int main = 0, withChildren = 0, hidden = 0;
        for (const int c : tree.childrenOf(2)) {
            ++main;
            withChildren += tree.childrenOf(c).isEmpty() ? 0 : 1;
        }
        for (int i = 3; i < produkte; ++i)
            hidden += tree.node(i).cell(CellVisible).isEmpty() ? 1 : 0;
        QVERIFY(main >= 5);
        QVERIFY(withChildren >= 5);
        QVERIFY(hidden >= 1);
        // True when any category node has the given value in that cell.
        const auto has = [&](int cell, const QString& value) {
            for (int i = 3; i < produkte; ++i)
                if (tree.node(i).cell(cell) == value)
                    return true;
            return false;
        };
        QVERIFY(has(CellExternal, QStringLiteral("Y")));
        QVERIFY(has(CellInfoWindow, QStringLiteral("Y")));
        QVERIFY(has(CellMetaMode, QStringLiteral("2")));
        // A category with this caption must exist in the category range.
        QVERIFY(tree.indexOfCaption(QStringLiteral("{LEER}")) > 2);
        // Icons follow the explorer's rules: a visible category with products and no own meta tags.
        const int kraeuter = tree.indexOfCaption(QStringLiteral("Kräuter"));
        QVERIFY(kraeuter > 2);
        // Fixed icon numbers for a plain visible category with products, for the home page node
        // and for the buffer.
        QCOMPARE(tree.node(kraeuter).icon, 10);
        QCOMPARE(tree.node(1).icon, 12);
        QCOMPARE(tree.node(buffer).icon, 15);
    }

    void textFiles_data() { tablesMatchSchema_data(); }
    // Checks each template's two text files: CR LF line ends and Windows-1252 bytes, the address
    // field switches in fields.dat, and a globals.dat that lists exactly the design registry's
    // globals.
    void textFiles()
    {
        QFETCH(QString, name);
        for (const char* file : {"fields.dat", "globals.dat"}) {
            QFile f(templateDir(name) + QLatin1Char('/') + QLatin1String(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY(!bytes.isEmpty());
            // Equal counts mean every LF closes a CR LF pair, so no bare LF is left.
            QCOMPARE(bytes.count('\n'), bytes.count("\r\n")); // CR LF only
            QVERIFY(!bytes.contains("\xc3"));                 // Windows-1252, not UTF-8
        }
        QFile fields(templateDir(name) + QStringLiteral("/fields.dat"));
        QVERIFY(fields.open(QIODevice::ReadOnly));
        const QString text = fromWin1252(fields.readAll());
        QVERIFY(text.contains(QStringLiteral("gültige")));
        // 2 prefixes × 9 parts × 2 suffixes give 36 keys, and each must appear; a failure names
        // the missing key.
        for (const char* prefix : {"ADRESS_", "LIEFERADRESS_"})
            for (const char* part :
                 {"NAME", "FIRMENNAME", "STRASSE", "PLZORT", "LAND", "TELEFON", "FAX", "EMAIL", "BEMERKUNG"})
                for (const char* suffix : {"_VISIBLE=", "_MUST="})
                    QVERIFY2(text.contains(QLatin1String(prefix) + QLatin1String(part) + QLatin1String(suffix)),
                             qPrintable(QLatin1String(prefix) + QLatin1String(part) + QLatin1String(suffix)));
        // The agreement switch is on only in the demo.
        QVERIFY(
            text.contains(QStringLiteral("AGREEMENT_VISIBLE=") + (name == QLatin1String("demoshop") ? u'1' : u'0')));

        // The globals file carries every global of the design registry, since saving keeps only its keys.
        QFile globals(templateDir(name) + QStringLiteral("/globals.dat"));
        QVERIFY(globals.open(QIODevice::ReadOnly));
        // The key of each non-empty line is the text before its first '='; a line with no '='
        // counts as a key as a whole.
        QStringList keys;
        for (const QString& line : fromWin1252(globals.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            keys << line.section(QLatin1Char('='), 0, 0);
        DesignVars vars;
        QStringList expected;
        // Names run from globalsBegin to the end of a default DesignVars in registry order. The
        // list comparison depends on order, so the file must list the same keys in the same order,
        // with none missing and none extra.
        for (int i = DesignVars::globalsBegin(); i < vars.size(); ++i)
            expected << vars.nameAt(i);
        // Fails on any extra, missing or reordered key.
        QCOMPARE(keys, expected);
    }

    // The tool refuses inconsistent sources and leaves the existing template alone.
    void brokenSourceIsRefused_data()
    {
        // Each row names a source file, the text to append to it and a fragment that the tool's
        // error message must contain.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("append");
        QTest::addColumn<QString>("reason");
        // Adds one product with one price, so rows that need a valid product add only the one
        // fault they test.
        const QString product = QStringLiteral("insert into produkt (ArtikelNr) values ('X');"
                                               "insert into preis (produkt_id, BestellNr) values (1, 'X');");
        QTest::newRow("unknown category") << "shop.sql" << product + "insert into zuordnung values (99, 1);"
                                          << "unbekannte Kategorie 99";
        QTest::newRow("product without price") << "shop.sql"
                                               << "insert into produkt (ArtikelNr) values ('X');"
                                               << "Produkt ohne Preis";
        QTest::newRow("duplicate order number")
            << "shop.sql" << product + "insert into preis (produkt_id, BestellNr) values (1, 'X');"
            << "BestellNr doppelt";
        QTest::newRow("property of another product")
            << "shop.sql" << product + "insert into eigenschaft (produkt_id, preis_id) values (2, 1);"
            << "eigenschaft ohne passenden preis";
        QTest::newRow("missing picture") << "shop.sql"
                                         << "update link set abbildung='fehlt.jpg' where kennung=0;"
                                         << "fehlt.jpg";
        QTest::newRow("second home page") << "shop.sql"
                                          << "insert into link (kennung, Linktext) values (4, 'Zwei');"
                                          << "Art 4";
        QTest::newRow("no home page") << "shop.sql"
                                      << "delete from link where kennung=4;"
                                      << "Keine Homepage";
        QTest::newRow("sql error") << "shop.sql"
                                   << "insert into gibtsnicht values (1);"
                                   << "gibtsnicht";
        QTest::newRow("open quote") << "shop.sql"
                                    << "update shop set browsertitel='offen;"
                                    << "Nicht geschlossener Text";
        // Tree source text appended at the end: a repeated id 5 must be refused, and so must a
        // jump to "kategorie 2" (the depth-jump row).
        QTest::newRow("duplicate category id") << "tree.txt"
                                               << "kategorie 1: A\n  id: 5\nkategorie 1: B\n  id: 5\n"
                                               << "doppelt vergeben";
        QTest::newRow("category depth jump") << "tree.txt"
                                             << "kategorie 2: A\n  id: 5\n"
                                             << "Kategorie-Tiefe";
        QTest::newRow("unknown global") << "globals.txt"
                                        << "GibtsNicht=1\n"
                                        << "unbekannter Schl";
    }
    // Builds the empty template's source once to show it works, then appends one fault and builds
    // again into the same output. The second run must fail with a prefixed message naming the
    // reason and leave the earlier output as it was.
    void brokenSourceIsRefused()
    {
        QFETCH(QString, file);
        QFETCH(QString, append);
        QFETCH(QString, reason);
        // The tool comes from LADORA_BUILD_DIR and the sources from LADORA_SOURCE_DIR, two further
        // environment variables besides LADORA_TREE.
        const QString tool = qEnvironmentVariable("LADORA_BUILD_DIR") + QStringLiteral("/tools/mkshoptemplate");
        QVERIFY(QFileInfo(tool).isExecutable());
        QTemporaryDir tmp;
        const QString source = tmp.path() + QStringLiteral("/src");
        const QString target = tmp.path() + QStringLiteral("/out");
        QVERIFY(
            copyTree(qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/tools/shoptemplates/empty"), source));
        // The unchanged source builds.
        QProcess run;
        run.start(tool, {source, target});
        // Allows up to 60 seconds per build; a timeout fails the check instead of hanging the
        // test.
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(isShopDatabase(target + QStringLiteral("/db")));
        // Keeps the good build's Tree.dat so the test can show that the refused build did not
        // touch it; the value is empty if the file could not be read.
        const QByteArray treeBefore = [&] {
            QFile f(target + QStringLiteral("/Tree.dat"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        QFile f(source + QLatin1Char('/') + file);
        QVERIFY(f.open(QIODevice::Append));
        // The leading newline puts the appended text on its own line whatever the file's last byte
        // is; the text is written as UTF-8.
        f.write("\n" + append.toUtf8());
        f.close();
        run.start(tool, {source, target});
        QVERIFY(run.waitForFinished(60000));
        // Reads only standard error; the message must hold both the tool's name prefix and the
        // row's reason.
        const QString message = QString::fromUtf8(run.readAllStandardError());
        QVERIFY2(run.exitCode() != 0, qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("mkshoptemplate: ")) && message.contains(reason), qPrintable(message));
        // No out.new may be left beside the output folder after a refusal.
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".new")));
        QFile after(target + QStringLiteral("/Tree.dat"));
        QVERIFY(after.open(QIODevice::ReadOnly));
        // Must match the good build's Tree.dat byte for byte, and the table files must still form
        // a shop database.
        QCOMPARE(after.readAll(), treeBefore);
        QVERIFY(isShopDatabase(target + QStringLiteral("/db")));
    }
};

QTEST_MAIN(TestShopTemplates)
#include "tst_shoptemplates.moc"
