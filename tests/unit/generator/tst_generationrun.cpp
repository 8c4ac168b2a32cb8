/*
 * Runs the generator end to end on the GenFixture installation and checks the exported files, the
 * RunResult and the message log. Each test sets up its fixture by changing database rows,
 * templates, settings files or design overrides. It then calls run(), or builds a GenerationRun
 * from config() itself, and reads the export folder back. The observers defined here hook into the
 * progress texts: one asks for a cancel, one blocks a page path with a folder, and one records the
 * texts in order. init() clears the message log and queued answers before each test and data row,
 * because the checks read Messages::last() and Messages::count().
 */
#include "genfixture.h"

#include "design/designvars.h"
#include "generator/frames.h"
#include "support/messages.h"

#include <QtTest>

using namespace ladora;

namespace {

// Asks for a cancel as soon as the run shows the given product or picture text.
class CancelAt : public RunObserver
{
public:
    explicit CancelAt(QString trigger) : m_trigger(std::move(trigger)) {}
    // Exact text match. cancelDuringPoolCopy relies on pool picture names being shown through this
    // call as well.
    void setProductText(const QString& t) override
    {
        if (t == m_trigger)
            m_seen = true;
    }
    // Once the trigger has been seen, every later poll() returns true.
    bool poll() override { return m_seen; }

private:
    QString m_trigger;
    bool m_seen = false;
};

// Puts a folder where the run is about to write a page, so that page cannot be written.
class BlockPageAt : public RunObserver
{
public:
    BlockPageAt(QString trigger, QString path) : m_trigger(std::move(trigger)), m_path(std::move(path)) {}
    // The folder is created as soon as the trigger text is shown, so it already exists when that
    // product's page is about to be written. Files written earlier are not affected.
    void setProductText(const QString& t) override
    {
        if (t == m_trigger)
            QDir().mkpath(m_path);
    }

private:
    QString m_trigger;
    QString m_path;
};

// Keeps every caption, label pair and step text the run shows, in order.
class Recorder : public RunObserver
{
public:
    void setCaption(const QString& c) override { log << QStringLiteral("caption:") + c; }
    // The two labels are joined without a separator, so "Verzeichnis:" and "Datei:" are logged as
    // "labels:Verzeichnis:Datei:".
    void setLabels(const QString& a, const QString& b) override { log << QStringLiteral("labels:") + a + b; }
    void setCategoryText(const QString& t) override { log << QStringLiteral("step:") + t; }
    void setProgressRange(int m) override { log << QStringLiteral("range:") + QString::number(m); }
    QStringList log;
};

} // namespace

class TestGenerationRun : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Messages::resetLog();
        Messages::clearNextAnswers();
    }

    void wholeShopInWindows1252();
    void productInTwoCategoriesGetsOneDetailPage();
    void variantsWithLabelsUnitPriceAndDeliveryTime();
    void cancelDuringPoolCopy();
    void categoryPreviewPath();
    void entryPageNamedLikeStartPage();
    void withoutCartNoCartFiles();
    void paymentBlocks_data();
    void paymentBlocks();
    void shippingWithTwoDecimalsAndPoint();
    void fieldGroupsAndChecks();
    void sideFrames_data();
    void sideFrames();
    void wholeHtmlSubtitle();
    void missingInlandShippingEndsRun();
    void damagedSettingsStopTheRun_data();
    void damagedSettingsStopTheRun();
    void unwritablePageEndsRun();
    void oldExportReplaced();
    void scriptTextsStayValid();
    void publishHandsTheFilesToTheUpload();
    void ownConnectionWithoutCaller();
    void settingChecks_data();
    void settingChecks();
    void metatagsByMode();
    void progressTextsInOrder();
    void phoneFilesFollowDesignAndShop_data();
    void phoneFilesFollowDesignAndShop();
};

// One category with one priced product, run in preview mode, collecting the list of written files.
void TestGenerationRun::wholeShopInWindows1252()
{
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Bücher"), 1);
    const int p = f.addProduct(QStringLiteral("Grüne Tasse"), QStringLiteral("A-1"));
    f.addPrice(p, QStringLiteral("B-1"), 12.5);
    f.assign(1, p);
    f.designOverrides = {{QStringLiteral("MoreInfo"), QStringLiteral("Mehr Info")}};
    QStringList written;
    QCOMPARE(f.run(nullptr, {}, &written), RunResult::Success);

    // The core pages, style sheets and scripts that a shop with a cart must export.
    for (const char* file :
         {"index.html", "index_header.html", "index_footer.html", "index_home.html", "s1.html", "css/css_sstyle.css",
          "css/css_body.css", "css/css_window.css", "js/js_sscript.js", "js/js_cookie.js", "js/js_basket.js",
          "shopbasket.html", "shopbasket_ok.html", "bestellung_print.html"})
        QVERIFY2(f.exportHas(QLatin1String(file)), file);
    // The detail page is named a<product id>.html.
    QVERIFY(f.exportHas(QStringLiteral("a%1.html").arg(p)));
    // Every exported relative path must be in lower case.
    for (const QString& name : f.exportFiles())
        QCOMPARE(name, name.toLower());
    // s1.html appears once in the written list, so no page is written twice.
    QCOMPARE(written.count(QStringLiteral("s1.html")), 1);

    // Byte for byte in Windows-1252: "ü" is one byte 0xFC.
    const QByteArray page = f.readExportBytes(QStringLiteral("s1.html"));
    QVERIFY(page.contains("Gr\xFCne Tasse"));
    // The literal is split so the hex escape ends at \xFC. Written as one literal, "\xFCcher"
    // would be parsed as a longer hex escape.
    QVERIFY(page.contains("<title>B\xFC"
                          "cher</title>"));
    // 12.5 is written with a decimal comma and two places, as "12,50".
    QVERIFY(page.contains("12,50"));
    QVERIFY(f.readExportBytes(QStringLiteral("index.html")).contains("content=\"Alles f\xFCr Tests\""));
    // The generator meta tag follows the page metatags.
    QVERIFY(f.readExport(QStringLiteral("s1.html"))
                .contains(QStringLiteral("<meta name=\"generator\" content=\"www.example.org\">")));
    // The hidden fields of the order button.
    const QString s1 = f.readExport(QStringLiteral("s1.html"));
    QVERIFY(s1.contains(QStringLiteral("<input type=hidden name=\"preis\" value=\"12,50\">")));
    // The side field points back to the product's anchor on the list page, for example
    // "s1.html#i7" for product 7.
    QVERIFY(s1.contains(QStringLiteral("<input type=hidden name=\"side\" value=\"s1.html#i%1\">").arg(p)));
    QVERIFY2(s1.contains(QStringLiteral("[<a href=\"a%1.html\" class=more target=\"_self\">Mehr Info</a>]").arg(p)),
             qPrintable(s1));
    const QString detail = f.readExport(QStringLiteral("a%1.html").arg(p));
    QVERIFY(detail.contains(QStringLiteral("<title>Bücher - Grüne Tasse</title>")));
    // On the detail page, side is single-quoted and has no anchor.
    QVERIFY(detail.contains(QStringLiteral("<input type=hidden name=\"side\" value='a%1.html'>").arg(p)));
}

void TestGenerationRun::productInTwoCategoriesGetsOneDetailPage()
{
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Eins"), 1);
    f.addCategory(QStringLiteral("Zwei"), 2);
    const int p = f.addProduct(QStringLiteral("Doppelt"), QStringLiteral("D-1"));
    f.addPrice(p, QStringLiteral("D-1"), 1);
    // This product is not visible but has a detail flag. It is still assigned to category 2 below.
    const int hidden = f.addProduct(QStringLiteral("Versteckt"), QStringLiteral("H-1"), false, true);
    f.assign(1, p);
    f.assign(2, p);
    f.assign(2, hidden);
    QStringList written;
    QCOMPARE(f.run(nullptr, {}, &written), RunResult::Success);
    // Although the product sits in two categories, its detail page is written only once, and
    // s2.html links to that same page.
    QCOMPARE(written.count(QStringLiteral("a%1.html").arg(p)), 1);
    QVERIFY(f.readExport(QStringLiteral("s2.html")).contains(QStringLiteral("a%1.html").arg(p)));
    // A hidden product has neither an entry nor a detail page.
    QVERIFY(!f.exportHas(QStringLiteral("a%1.html").arg(hidden)));
    QVERIFY(!f.readExport(QStringLiteral("s2.html")).contains(QStringLiteral("Versteckt")));
}

void TestGenerationRun::variantsWithLabelsUnitPriceAndDeliveryTime()
{
    GenFixture f;
    QVERIFY(f.ok());
    // This template replaces the product entry. The block between REPEAT_START_OPT and
    // REPEAT_ENDE_OPT repeats once per price row, so every price row gets its own form.
    f.writeTemplate(
        QStringLiteral("produkt.inc"),
        QStringLiteral("<div class=entry>{BEZEICHNUNG}\r\n{REPEAT_START_OPT}<form>{VARIANTE}{WAEHRUNG} "
                       "{PREIS}[{GRUNDPREIS}]{HIDDEN_FIELDS}{LIEFERZEIT}</form>\r\n{REPEAT_ENDE_OPT}</div>"));
    f.designOverrides.insert(QStringLiteral("TextGrundpreis"), QStringLiteral("{GRUNDPREIS} {WAEHRUNG} / {BEZUG}"));
    f.addCategory(QStringLiteral("Erde"), 1);
    const int p = f.addProduct(QStringLiteral("Blumenerde"), QStringLiteral("E-1"));
    f.assign(1, p);
    const int plain = f.addProduct(QStringLiteral("Kelle"), QStringLiteral("K-1"));
    f.assign(1, plain);
    f.addPrice(plain, QStringLiteral("K-1"), 9.9);
    // This is the shop-wide delivery time, used by products that have none of their own, such as
    // Kelle.
    QVERIFY(f.exec(QStringLiteral("update shop set Lieferzeit=?"), {QStringLiteral("Lieferzeit: 2–3 Werktage")}));
    QVERIFY(f.exec(QStringLiteral("update produkt set Lieferzeit=? where id=?"),
                   {QStringLiteral("Lieferzeit: <1 Woche & mehr"), p}));
    // Two price rows carry content and reference amounts. 4.99 for 20 l per 1 l gives 0.2495,
    // shown as 0,25. 0.25 for 200 g per 100 g gives 0.125, shown as 0,13.
    QVERIFY(f.exec(QStringLiteral("insert into preis (produkt_id, BestellNr, Betrag, Variante, Inhalt, Einheit, "
                                  "Bezugsmenge, Bezugseinheit) values (?, 'E-20', 4.99, ?, 20, 'l', 1, 'l'), "
                                  "(?, 'E-40', 0.25, ?, 200, 'g', 100, 'g')"),
                   {p, QStringLiteral("20 \"Liter\""), p, QStringLiteral("Sack <40> & 'mehr'")}));
    QCOMPARE(f.run(), RunResult::Success);
    const QString page = f.readExport(QStringLiteral("s1.html"));
    // each row carries its label, escaped where it lands, and its price per unit (half a cent up)
    QVERIFY2(page.contains(QStringLiteral("<span class=\"variante\">20 &quot;Liter&quot;</span>")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("[<span class=\"grundpreis\">0,25 EUR / 1 l</span>]")));
    QVERIFY(page.contains(QStringLiteral("<span class=\"variante\">Sack &lt;40&gt; &amp; 'mehr'</span>")));
    QVERIFY(page.contains(QStringLiteral("[<span class=\"grundpreis\">0,13 EUR / 100 g</span>]")));
    QVERIFY(
        page.contains(QStringLiteral("<input type=hidden name=\"variante\" value=\"Sack &lt;40&gt; &amp; 'mehr'\">")));
    // Both rows of Blumenerde show its own delivery time, HTML-escaped.
    QCOMPARE(page.count(QStringLiteral("<span class=\"lieferzeit\">Lieferzeit: &lt;1 Woche &amp; mehr</span>")), 2);
    // without content data and label: no price per unit, no label field, the shop's delivery time
    QVERIFY(page.contains(QStringLiteral("9,90[]")));
    // Only the two labelled rows of Blumenerde add a hidden variante field. The spans use class=,
    // not name=.
    QCOMPARE(page.count(QStringLiteral("name=\"variante\"")), 2);
    QVERIFY(page.contains(QStringLiteral("<span class=\"lieferzeit\">Lieferzeit: 2–3 Werktage</span>")));
}

void TestGenerationRun::damagedSettingsStopTheRun_data()
{
    QTest::addColumn<QString>("file"); // below the installation
    QTest::addColumn<QByteArray>("bytes");
    // 2000 bytes from a fixed formula, the same on every run, so a failure can be repeated.
    QByteArray random(2000, Qt::Uninitialized);
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 256);
    // The first 600 bytes of the standard design's real design.dat, read from the source tree,
    // form a cut-off but otherwise genuine file.
    QFile standard(qEnvironmentVariable("LADORA_SOURCE_DIR") + "/install/shopvorlagen/!Standard/design.dat");
    QVERIFY(standard.open(QIODevice::ReadOnly));
    const QByteArray cut = standard.readAll().left(600);
    QTest::newRow("shop design random") << "shops/1/design.dat" << random;
    QTest::newRow("shop design cut") << "shops/1/design.dat" << cut;
    QTest::newRow("globals empty") << "shops/1/globals.dat" << QByteArray();
    QTest::newRow("fields without a line") << "shops/1/fields.dat" << QByteArray("nur Text\r\n");
    QTest::newRow("template design cut") << "shopvorlagen/Test/design.dat" << cut;
}

// A shop that lost its design is neither generated nor published with defaults.
void TestGenerationRun::damagedSettingsStopTheRun()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Eins"), 1);
    // Overwrites the fixture's file at that path with the damaged bytes.
    f.writeFile(f.installDir() + u'/' + file, bytes);
    QCOMPARE(f.run(), RunResult::Failed);
    // The message must name the damaged file with native separators.
    QVERIFY2(Messages::last().text.contains(QDir::toNativeSeparators(f.installDir() + u'/' + file)),
             qPrintable(Messages::last().text));
    QVERIFY(!f.exportHas(QStringLiteral("s1.html")));
}

void TestGenerationRun::cancelDuringPoolCopy()
{
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Eins"), 1);
    const int p = f.addProduct(QStringLiteral("Tasse"), QStringLiteral("A-1"));
    f.assign(1, p);
    // Each picture is both a file in the global pool folder and a row in the pool table.
    for (const char* name : {"Eins.gif", "zwei.gif", "drei.gif"}) {
        f.writeFile(f.installDir() + QStringLiteral("/global/pool/") + QLatin1String(name), "GIF89a");
        QVERIFY(f.exec(QStringLiteral("insert into pool (Name) values (?)"), {QString::fromLatin1(name)}));
    }
    CancelAt cancel(QStringLiteral("zwei.gif"));
    QCOMPARE(f.run(&cancel), RunResult::Cancelled);
    // A cancel writes no message.
    QCOMPARE(Messages::count(), 0);
    QVERIFY(f.exportHas(QStringLiteral("index.html")));
    // Pool pictures are exported in lower case, so Eins.gif becomes images/eins.gif.
    QVERIFY(f.exportHas(QStringLiteral("images/eins.gif")));
    // zwei.gif, whose text triggered the cancel, is still copied. drei.gif and everything after
    // the pool step are not.
    QVERIFY(f.exportHas(QStringLiteral("images/zwei.gif")));
    QVERIFY(!f.exportHas(QStringLiteral("images/drei.gif")));
    QVERIFY(!f.exportHas(QStringLiteral("index_home.html")));
    QVERIFY(!f.exportHas(QStringLiteral("s1.html")));
}

void TestGenerationRun::categoryPreviewPath()
{
    GenFixture f;
    QVERIFY(f.ok());
    const int one = f.addCategory(QStringLiteral("Eins"), 1);
    f.addCategory(QStringLiteral("Zwei"), 2);
    // A node without a caption, id 9, on the top level.
    f.addCategory(QString(), 9);
    f.addCategory(QStringLiteral("Unter"), 3, one);
    for (int id : {1, 2, 9, 3}) {
        const int p = f.addProduct(QStringLiteral("P%1").arg(id), QStringLiteral("N%1").arg(id));
        f.assign(id, p);
    }
    // Home page and category 2: its page, the caption-less level-2 node, and the shared files.
    QCOMPARE(f.run(nullptr, {QStringLiteral("100"), QStringLiteral("2")}), RunResult::Success);
    QVERIFY(f.exportHas(QStringLiteral("index_home.html")));
    QVERIFY(f.exportHas(QStringLiteral("s2.html")));
    QVERIFY(f.exportHas(QStringLiteral("s9.html")));
    QVERIFY(!f.exportHas(QStringLiteral("s1.html")));
    QVERIFY(!f.exportHas(QStringLiteral("s3.html")));
    QVERIFY(f.exportHas(QStringLiteral("index.html")));
    QVERIFY(f.exportHas(QStringLiteral("js/js_basket.js")));
    // For the same path, the preview opens the page of the last category, s2.html.
    QCOMPARE(previewStartFile(f.exportDir(), {QStringLiteral("100"), QStringLiteral("2")}, QString()),
             f.exportDir() + QStringLiteral("/s2.html"));
}

void TestGenerationRun::entryPageNamedLikeStartPage()
{
    GenFixture f;
    QVERIFY(f.ok());
    // Names are compared regardless of case, so "INDEX.HTML" counts as the start page
    // "index.html". The run ends as Cancelled with a warning, not as Failed.
    f.writeFile(f.designDir() + QStringLiteral("/defaults.dat"),
                "Eingangsseite=INDEX.HTML\r\nStartseite=index.html\r\n");
    f.writeTemplate(QStringLiteral("INDEX.HTML"), QStringLiteral("<html>entry</html>"));
    QCOMPARE(f.run(), RunResult::Cancelled);
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().type, MsgType::Warning);
    QCOMPARE(Messages::last().text, QStringLiteral("Name der Eingangsseite ist mit der Startseite identisch."));
    QVERIFY(!f.exportHas(QStringLiteral("index.html")));

    // An entry page of its own name is written through the filler and opened by the preview.
    f.writeFile(f.designDir() + QStringLiteral("/defaults.dat"),
                "Eingangsseite=Willkommen.html\r\nStartseite=index.html\r\n");
    f.writeTemplate(QStringLiteral("Willkommen.html"), QStringLiteral("<html>{SHOP_NAME}</html>"));
    QCOMPARE(f.run(), RunResult::Success);
    // The entry page is exported in lower case, with SHOP_NAME filled from the shop data.
    QCOMPARE(f.readExport(QStringLiteral("willkommen.html")), QStringLiteral("<html>Testshop</html>"));
    QCOMPARE(previewStartFile(f.exportDir(), {}, designVars().entryPage),
             f.exportDir() + QStringLiteral("/willkommen.html"));
}

void TestGenerationRun::withoutCartNoCartFiles()
{
    GenFixture f;
    QVERIFY(f.ok());
    // Per the row names in the demo-page test, hiding the link rows with kennung=2 removes the
    // cart.
    QVERIFY(f.exec(QStringLiteral("update link set Sichtbar=0 where kennung=2")));
    // Without cart the order settings are not checked.
    QVERIFY(f.exec(QStringLiteral("update shop set Email_Bestellung=''")));
    f.addCategory(QStringLiteral("Eins"), 1);
    const int p = f.addProduct(QStringLiteral("Tasse"), QStringLiteral("A-1"));
    f.addPrice(p, QStringLiteral("B-1"), 3);
    f.assign(1, p);
    QCOMPARE(f.run(), RunResult::Success);
    for (const char* file : {"js/js_basket.js", "js/js_cookie.js", "shopbasket.html", "shopbasket_ok.html",
                             "bestellung_print.html", "css/css_cart.css"})
        QVERIFY2(!f.exportHas(QLatin1String(file)), file);
    const QString page = f.readExport(QStringLiteral("s1.html"));
    // The price still shows, but there is no order button and no hidden order field.
    QVERIFY(page.contains(QStringLiteral("EUR 3,00")));
    QVERIFY(!page.contains(QStringLiteral("type=submit")));
    QVERIFY(!page.contains(QStringLiteral("type=hidden")));
    QVERIFY(!f.readExport(QStringLiteral("index.html")).contains(QStringLiteral("js_basket")));

    // With the cart the missing order address stops the run.
    QVERIFY(f.exec(QStringLiteral("update link set Sichtbar=1 where kennung=2")));
    QCOMPARE(f.run(), RunResult::Failed);
    QVERIFY(
        Messages::last().text.startsWith(QStringLiteral("EMail Adresse in der Bestellung fehlt oder ist fehlerhaft!")));
}

void TestGenerationRun::paymentBlocks_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("defaultPayment");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // flags is appended unbound to "update shop set". defaultPayment is the expected value of var
    // zahlungsweise.
    QTest::newRow("only Vorkasse") << QStringLiteral("Vorkasse_Sichtbar=1, Rechnung_Sichtbar=0") << 3
                                   << QStringList{QStringLiteral("var vorkasse")}
                                   << QStringList{QStringLiteral("var lastschrift"),
                                                  QStringLiteral("var nachnahme"),
                                                  QStringLiteral("var rechnung"),
                                                  QStringLiteral("var treuhand"),
                                                  QStringLiteral("var kreditkarte"),
                                                  QStringLiteral("zahlungsweise_nachnahme[0]")};
    QTest::newRow("Nachnahme and Kreditkarte")
        << QStringLiteral("Vorkasse_Sichtbar=0, Rechnung_Sichtbar=0, Nachnahme_Sichtbar=1, Kreditkarte_Sichtbar=1") << 1
        << QStringList{QStringLiteral("bestellung.zahlungsweise_nachnahme[0]=new zE();zElement(bestellung."
                                      "zahlungsweise_nachnahme[0],'',3.50,19.00,0.00);"),
                       QStringLiteral("bestellung.zahlungsweise_kreditkarte[0]=new zE();zElement(bestellung."
                                      "zahlungsweise_kreditkarte[0],'Visa',0.00,0.00,0.00);")}
        << QStringList{QStringLiteral("var vorkasse"), QStringLiteral("var rechnung"), QStringLiteral("Amex")};
}

void TestGenerationRun::paymentBlocks()
{
    QFETCH(QString, flags);
    QFETCH(int, defaultPayment);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    GenFixture f;
    QVERIFY(f.ok());
    QVERIFY(f.exec(QStringLiteral("update shop set ") + flags));
    // Only Visa may appear as a card in the script. Amex, inserted with 0, must not.
    QVERIFY(f.exec(QStringLiteral("insert into kreditkarte values ('Visa', 1), ('Amex', 0)")));
    QCOMPARE(f.run(), RunResult::Success);
    const QString js = f.readExport(QStringLiteral("js/js_basket.js"));
    QVERIFY(js.contains(QStringLiteral("var zahlungsweise = %1;").arg(defaultPayment)));
    for (const QString& s : present)
        QVERIFY2(js.contains(s), qPrintable(s));
    for (const QString& s : absent)
        QVERIFY2(!js.contains(s), qPrintable(s));
    // Fails only if the script still holds both a brace and a block end marker, that is, a block
    // token left unprocessed.
    QVERIFY(!js.contains(QLatin1Char('{')) || !js.contains(QStringLiteral("_ENDE}")));
    QString out;
    QVERIFY2(scriptSyntaxOk(f.exportDir() + QStringLiteral("/js/js_basket.js"), &out), qPrintable(out));

    // No payment method at all stops the run with its message.
    QVERIFY(f.exec(QStringLiteral("update shop set Vorkasse_Sichtbar=0, Rechnung_Sichtbar=0, Nachnahme_Sichtbar=0, "
                                  "Kreditkarte_Sichtbar=0")));
    QCOMPARE(f.run(), RunResult::Failed);
    QVERIFY(Messages::last().text.startsWith(QStringLiteral("Es muss mindestens eine Zahlungsweise aktiviert sein!")));
}

void TestGenerationRun::shippingWithTwoDecimalsAndPoint()
{
    GenFixture f;
    QVERIFY(f.ok());
    // Appended to the fixture's inland row 'Paket'. Inland 1 lands in versandart_inland and 0 in
    // versandart_ausland.
    QVERIFY(f.exec(QStringLiteral("insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland, "
                                  "Versand_Entfall, Versand_Entfall_Ab) values ('Express', 10, 0, 1, 1, 150.5), "
                                  "('Welt', 20.25, 1, 0, 0, 0)")));
    QVERIFY(f.exec(QStringLiteral("update shop set VText_Ausland_Sichtbar=1")));
    QCOMPARE(f.run(), RunResult::Success);
    const QString js = f.readExport(QStringLiteral("js/js_basket.js"));
    QVERIFY(js.contains(QStringLiteral("bestellung.versandart_inland[0]=new "
                                       "zE();zElement(bestellung.versandart_inland[0],'Paket',4.90,19.00,0.00);")));
    // Script values use a point and two decimals: 10 gives 10.00, and the free-shipping threshold
    // 150.5 gives 150.50.
    QVERIFY(js.contains(QStringLiteral("zElement(bestellung.versandart_inland[1],'Express',10.00,0.00,150.50);")));
    QVERIFY(js.contains(QStringLiteral("zElement(bestellung.versandart_ausland[0],'Welt',20.25,19.00,0.00);")));
    // VText_Ausland_Sichtbar=1 is written as abroad = 1.
    QVERIFY(js.contains(QStringLiteral("var abroad = 1;")));
    QVERIFY(js.contains(
        QStringLiteral("bestellung.mwst[0]=new zE();zElement(bestellung.mwst[0],'voll',0.00,19.00,0.00);")));
}

void TestGenerationRun::fieldGroupsAndChecks()
{
    GenFixture f;
    QVERIFY(f.ok());
    // Each line is KEY=value. Field groups have VISIBLE, MUST, CHECKTEXT, MINLENGTH and CHECKTYP
    // keys.
    f.writeFields(
        QStringLiteral("ADRESS_NAME_VISIBLE=1\r\nADRESS_NAME_MUST=1\r\n"
                       "ADRESS_NAME_CHECKTEXT=Mindestens %d Zeichen\r\nADRESS_NAME_MINLENGTH=3\r\n"
                       "ADRESS_NAME_CHECKTYP=0\r\n"
                       "ADRESS_EMAIL_MUST=1\r\nADRESS_EMAIL_CHECKTYP=2\r\nADRESS_EMAIL_CHECKTEXT=%d ist falsch\r\n"
                       "ADRESS_EMAIL_MINLENGTH=5\r\n"
                       "LIEFERADRESS_NAME_VISIBLE=0\r\nLIEFERADRESS_NAME_MUST=1\r\n"
                       "LIEFERADRESS_EMAIL_MUST=0\r\n"
                       "ADRESS_FAX_VISIBLE=0\r\nADRESS_FAX_MUST=1\r\nADRESS_FAX_CHECKTEXT=Fax\r\n"));
    QCOMPARE(f.run(), RunResult::Success);
    const QString js = f.readExport(QStringLiteral("js/js_basket.js"));
    // ADRESS_NAME is checked on form.vorname. Its "%d" is filled with the minimum length 3, while
    // the e-mail text below keeps its "%d".
    QVERIFY(js.contains(QStringLiteral("if (!checkField(form.vorname, 3, 'Mindestens 3 Zeichen', 0)) return false;")));
    QVERIFY(js.contains(QStringLiteral("if (!checkField(form.email, 5, '%d ist falsch', 2)) return false;")));
    // Not mandatory, kind 2: checked as kind 3 with the text as it is.
    QVERIFY(js.contains(QStringLiteral("if (!checkField(form.lieferemail, 5, '%d ist falsch'+hs, 3)) return false;")));
    // Hidden delivery name and fax fields get no checks even though they are marked mandatory.
    QVERIFY(!js.contains(QStringLiteral("form.liefervorname")));
    QVERIFY(!js.contains(QStringLiteral("form.liefernachname")));
    QVERIFY(!js.contains(QStringLiteral("form.fax")));
    QVERIFY(!js.contains(QStringLiteral("deliveryNameShown")));
    // nameShown keeps the literal '{G_KREUZ}' token in the script.
    QVERIFY(js.contains(QStringLiteral("var nameShown = '{G_KREUZ}';")));
    QString out;
    QVERIFY2(scriptSyntaxOk(f.exportDir() + QStringLiteral("/js/js_basket.js"), &out), qPrintable(out));
}

void TestGenerationRun::sideFrames_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("columns");
    // With both side frames, the outer columns share the rest as "*". With only the left one, it
    // takes WidthFrameCenterLeft, 50.
    QTest::newRow("both") << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("cols=\"*,1000,*\"");
    QTest::newRow("only left") << QStringLiteral("1") << QStringLiteral("0") << QStringLiteral("cols=\"50,1000,*\"");
}

void TestGenerationRun::sideFrames()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, columns);
    GenFixture f;
    QVERIFY(f.ok());
    f.designOverrides = {{QStringLiteral("VisibleFrameCenter"), QStringLiteral("1")},
                         {QStringLiteral("VisibleFrameCenterLeft"), left},
                         {QStringLiteral("VisibleFrameCenterRight"), right},
                         {QStringLiteral("WidthFrameCenter"), QStringLiteral("1000")},
                         {QStringLiteral("WidthFrameCenterLeft"), QStringLiteral("50")},
                         {QStringLiteral("FrameLeftText1"), QStringLiteral("Links")},
                         {QStringLiteral("FontFrameLeftText1"), QStringLiteral("arial")}};
    QCOMPARE(f.run(), RunResult::Success);
    const QString frameset = f.readExport(QStringLiteral("index.html"));
    QVERIFY2(frameset.contains(columns), qPrintable(frameset));
    // Both side frame tags are in the frameset even when the right frame is off.
    QVERIFY(frameset.contains(QStringLiteral("<frame name=\"index_frameleft1\"")));
    QVERIFY(frameset.contains(QStringLiteral("<frame name=\"index_frameright1\"")));
    QVERIFY(!frameset.contains(QStringLiteral("FRAME_")));
    // Either spelling of the left text id is accepted.
    QVERIFY(f.readExport(QStringLiteral("index_frameleft.html"))
                .contains(QStringLiteral("<div id=frameleftext1 class=frameleftext1>Links</div>")) ||
            f.readExport(QStringLiteral("index_frameleft.html"))
                .contains(QStringLiteral("<div id=framelefttext1 class=framelefttext1>Links</div>")));
    QVERIFY(f.exportHas(QStringLiteral("index_frameright.html")));
    // The left frame's font goes into css_left.css.
    QVERIFY(f.readExport(QStringLiteral("css/css_left.css")).contains(QStringLiteral("font-family:arial")));
}

void TestGenerationRun::wholeHtmlSubtitle()
{
    GenFixture f;
    QVERIFY(f.ok());
    // A visible link row with kennung 0 gives the header a menu to emit.
    QVERIFY(f.exec(QStringLiteral("insert into link (kennung, Linktext, Sichtbar, posi) values (0, 'Service', 1, 1)")));
    // The subtitle is a whole HTML document. Its body content lands in the header, and the header
    // keeps its own style sheet and menu script.
    f.designOverrides = {{QStringLiteral("ShopUntertitel"),
                          QStringLiteral("<html><head><title>Eigen</title></head><body>Mein Kopf</body></html>")}};
    QCOMPARE(f.run(), RunResult::Success);
    const QString header = f.readExport(QStringLiteral("index_header.html"));
    QVERIFY(header.contains(QStringLiteral("Mein Kopf")));
    QVERIFY(!header.contains(QStringLiteral("{HEADER_TEXT}")));
    QVERIFY(header.contains(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"css/css_menu.css\">")));
    QVERIFY(header.contains(QStringLiteral("src=\"js/js_menu_items.js\"")));
    QVERIFY(header.contains(QStringLiteral("var menu=new MenuCreate(\"MainMenu\",MENU_ITEMS,null);menu.initTop();")));
    // The menu script must be inserted before the header's </body>.
    QVERIFY(header.indexOf(QStringLiteral("MenuCreate")) < header.indexOf(QStringLiteral("</body>")));
    QVERIFY(!header.contains(QStringLiteral("_START}")));
}

void TestGenerationRun::missingInlandShippingEndsRun()
{
    GenFixture f;
    QVERIFY(f.ok());
    // With no shipping rows at all, the run ends with an error.
    QVERIFY(f.exec(QStringLiteral("delete from versand")));
    QCOMPARE(f.run(), RunResult::Failed);
    QCOMPARE(Messages::last().type, MsgType::Error);
    QVERIFY(Messages::last().text.startsWith(QStringLiteral("Es ist keine Versandart Inland definiert!")));
    // What was written before the failure stays.
    QVERIFY(f.exportHas(QStringLiteral("css/css_sstyle.css")));
    QVERIFY(!f.exportHas(QStringLiteral("index.html")));
}

void TestGenerationRun::unwritablePageEndsRun()
{
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Eins"), 1);
    const int p = f.addProduct(QStringLiteral("Tasse"), QStringLiteral("A-1"));
    f.assign(1, p);
    // The detail page path of the product. The observer makes a folder there when "Tasse" is
    // shown.
    const QString blocked = f.exportDir() + QStringLiteral("/a%1.html").arg(p);
    BlockPageAt block(QStringLiteral("Tasse"), blocked);
    QCOMPARE(f.run(&block), RunResult::Failed);
    // Exactly one message, naming the blocked path as the run builds it.
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().type, MsgType::Error);
    QVERIFY2(
        Messages::last().text.startsWith(QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.").arg(blocked)),
        qPrintable(Messages::last().text));
    // Written before the failure: kept; after it: nothing.
    QVERIFY(f.exportHas(QStringLiteral("css/css_sstyle.css")));
    QVERIFY(!f.exportHas(QStringLiteral("s1.html")));
}

void TestGenerationRun::oldExportReplaced()
{
    GenFixture f;
    QVERIFY(f.ok());
    // The old export holds a stray page, an oversized s1.html, a folder without write permission,
    // and a leftover export.loeschen. After the run, only the new pages may remain.
    f.writeFile(f.exportDir() + QStringLiteral("/alt.html"), "alt");
    // A page of the old folder longer than its new text is taken over and cut to the new length.
    f.addCategory(QStringLiteral("Eins"), 1);
    f.assign(1, f.addProduct(QStringLiteral("Tasse"), QStringLiteral("A-1")));
    const QByteArray longer(256 * 1024, 'x');
    f.writeFile(f.exportDir() + QStringLiteral("/s1.html"), longer);
    f.writeFile(f.exportDir() + QStringLiteral("/fest/fest.html"), "fest");
    // The file is read-only, and its folder has read and execute but no write permission for the
    // owner, so the run has to remove a folder that blocks deleting its file.
    QVERIFY(QFile::setPermissions(f.exportDir() + QStringLiteral("/fest/fest.html"), QFileDevice::ReadOwner));
    QVERIFY(
        QFile::setPermissions(f.exportDir() + QStringLiteral("/fest"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Left behind by a run that was interrupted while it removed the old folder.
    const QString aside = f.shopDir() + QStringLiteral("/export.loeschen");
    f.writeFile(aside + QStringLiteral("/rest.html"), "rest");
    QCOMPARE(f.run(), RunResult::Success);
    QVERIFY(f.exportHas(QStringLiteral("index.html")));
    const QByteArray page = f.readExportBytes(QStringLiteral("s1.html"));
    // s1.html is smaller than the 256 KiB of x written before, and no run of x is left.
    QVERIFY(page.contains("Tasse") && page.size() < longer.size());
    QVERIFY(!page.contains("xxxx"));
    QVERIFY(!f.exportHas(QStringLiteral("alt.html")));
    QVERIFY(!QFileInfo::exists(f.exportDir() + QStringLiteral("/fest")));
    // waitForCleanup must return true before the set-aside folder is checked to be gone.
    QVERIFY(GenerationRun::waitForCleanup());
    QVERIFY(!QFileInfo::exists(aside));
}

void TestGenerationRun::scriptTextsStayValid()
{
    GenFixture f;
    QVERIFY(f.ok());
    // The shipping name holds an apostrophe, double quotes, a backslash and a closing script tag.
    QVERIFY(f.exec(QStringLiteral("update versand set Versandart=?"), {QStringLiteral("Tom's \"Post\" \\ </script>")}));
    QVERIFY(f.exec(QStringLiteral("update shop set VText_Inland=?, Waehrung=?"),
                   {QStringLiteral("Zeile 1\r\nZeile \"2\" \\"), QStringLiteral("€")}));
    // In AGREEMENT_TEXT, {crlf} stands inside the value, and the check text carries single quotes.
    f.writeFields(QStringLiteral("AGREEMENT_VISIBLE=1\r\nAGREEMENT_TEXT=Ich stimme zu{crlf}\"ja\"\r\n"
                                 "AGREEMENT_CHECKTEXT=Bitte 'zustimmen'\r\n"));
    f.addCategory(QStringLiteral("A \"B\" <C> & D"), 1);
    const int p = f.addProduct(QStringLiteral("Tom's <b>Tasse</b> & \"mehr\""), QStringLiteral("A'1"));
    f.addPrice(p, QStringLiteral("B'1"), 2);
    f.assign(1, p);
    QCOMPARE(f.run(), RunResult::Success);
    QString out;
    QVERIFY2(scriptSyntaxOk(f.exportDir() + QStringLiteral("/js/js_basket.js"), &out), qPrintable(out));
    const QByteArray js = f.readExportBytes(QStringLiteral("js/js_basket.js"));
    // In the script, the apostrophe becomes byte 0xB4, quotes and backslash are escaped, and "</"
    // is written as "<\/", so the string cannot end the script element.
    QVERIFY(js.contains("'Tom\xB4s \\\"Post\\\" \\\\ <\\/script>',4.90"));
    // Single quotes in a check text are escaped with a backslash rather than replaced.
    QVERIFY(js.contains("if (!checkField(form.agreement, 0, 'Bitte \\'zustimmen\\'', 4)) return false;"));
    QVERIFY(js.contains("'\x80'")); // the euro sign is one Windows-1252 byte
    const QString page = f.readExport(QStringLiteral("s1.html"));
    QVERIFY(page.contains(QStringLiteral("<input type=hidden name=\"artikelnr\" value='A´1'>")));
    // In the page's hidden fields, the apostrophe becomes ´ and the name's HTML tags are dropped:
    // "Tom's <b>Tasse</b>" gives "Tom´s Tasse".
    QVERIFY(page.contains(QStringLiteral("<input type=hidden name=\"bezeichnung\" value='Tom´s Tasse & \"mehr\"'>")));
}

void TestGenerationRun::publishHandsTheFilesToTheUpload()
{
    GenFixture f;
    QVERIFY(f.ok());
    QVERIFY(f.exec(QStringLiteral("update shop set shop_url='http://www.example.com/'")));
    // A reduced cart template that shows just the order action and the target tokens.
    f.writeTemplate(QStringLiteral("shopbasket.html"),
                    QStringLiteral("<form action=\"{BESTELLUNG_ACTION}\">{BESTELLUNG_IO}|{BESTELLUNG_NIO}|"
                                   "{BESTELLUNG_TO}|{BESTELLUNG_SUBJECT}</form>"));
    QStringList uploaded;
    bool uploadResult = true;
    RunConfig c = f.config(false);
    // The lambda captures uploaded and uploadResult by reference, so setting uploadResult below
    // changes what the same c reports.
    c.upload = [&](const QStringList& files, RunObserver&) {
        uploaded = files;
        return uploadResult;
    };
    GenerationRun run(c);
    RunObserver quiet;
    QCOMPARE(run.run(quiet), RunResult::Success);
    QVERIFY(uploaded.contains(QStringLiteral("index.html")));
    QVERIFY(uploaded.contains(QStringLiteral("js/js_basket.js")));
    // In publish mode, the success and failure pages are absolute, under shop_url.
    QCOMPARE(f.readExport(QStringLiteral("shopbasket.html")),
             QStringLiteral("<form action=\"http://example.com/order.php\">http://www.example.com/bestellung_io.html|"
                            "http://www.example.com/bestellung_nio.html|shop@example.com|Bestellung: Testshop</form>"));

    // A failed upload is no success; in preview mode the form posts to the local failure page.
    uploadResult = false;
    // A failed upload ends as Cancelled.
    QCOMPARE(GenerationRun(c).run(quiet), RunResult::Cancelled);
    // f.run() is in preview mode: the form posts to the local failure page, and the two page
    // tokens are empty.
    QCOMPARE(f.run(), RunResult::Success);
    QCOMPARE(f.readExport(QStringLiteral("shopbasket.html")),
             QStringLiteral("<form action=\"bestellung_nio.html\">||shop@example.com|Bestellung: Testshop</form>"));
}

void TestGenerationRun::ownConnectionWithoutCaller()
{
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Eins"), 1);
    f.assign(1, f.addProduct(QStringLiteral("Tasse"), QStringLiteral("A-1")));
    RunConfig c = f.config();
    // With an empty connection name, the run still reads the shop data and writes the product.
    c.connectionName.clear();
    RunObserver quiet;
    QCOMPARE(GenerationRun(c).run(quiet), RunResult::Success);
    QVERIFY(f.readExport(QStringLiteral("s1.html")).contains(QStringLiteral("Tasse")));
}

void TestGenerationRun::settingChecks_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("message"); // empty: the run succeeds

    // The arguments fill Sichtbar, Name and Email. The messages show that Name is checked as the
    // contact script URL.
    const QString contact = QStringLiteral("insert into link (kennung, Linktext, Sichtbar, posi, Name, Email) values "
                                           "(1, 'Kontakt', %1, 0, '%2', '%3')");
    QTest::newRow("contact script URL") << QStringList{contact.arg(QStringLiteral("1"), QStringLiteral("kein script"),
                                                                   QStringLiteral("a@b.de"))}
                                        << QStringLiteral(
                                               "Script-URL für Kontaktformular fehlt oder ist fehlerhaft!\r\r"
                                               "Überprüfen Sie dies unter:\rLinks/Kontakt...");
    QTest::newRow("contact e-mail") << QStringList{contact.arg(QStringLiteral("1"),
                                                               QStringLiteral("http://example.com/mail.php"),
                                                               QStringLiteral("kaputt"))}
                                    << QStringLiteral(
                                           "Ziel EMail Adresse für Kontaktformular fehlt oder ist fehlerhaft!\r\r"
                                           "Überprüfen Sie dies unter:\rLinks/Kontakt...");
    // A hidden contact link with empty script and address passes.
    QTest::newRow("hidden contact link is not checked")
        << QStringList{contact.arg(QStringLiteral("0"), QString(), QString())} << QString();
    QTest::newRow("order script URL") << QStringList{QStringLiteral("update shop set Bestellung_Action=''")}
                                      << QStringLiteral("Script-URL in der Bestellung fehlt oder ist fehlerhaft!\r\r"
                                                        "Überprüfen Sie dies unter:\rEinrichtung/Bestellung...");
    QTest::newRow("order e-mail") << QStringList{QStringLiteral("update shop set Email_Bestellung='shop'")}
                                  << QStringLiteral("EMail Adresse in der Bestellung fehlt oder ist fehlerhaft!\r\r"
                                                    "Überprüfen Sie dies unter:\rEinrichtung/Bestellung...");
    // Without the cart link, an empty order address is accepted.
    QTest::newRow("order e-mail without cart link")
        << QStringList{QStringLiteral("update shop set Email_Bestellung=''"),
                       QStringLiteral("update link set Sichtbar=0 where kennung=2")}
        << QString();
}

void TestGenerationRun::settingChecks()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, message);
    GenFixture f;
    QVERIFY(f.ok());
    for (const QString& sql : statements)
        QVERIFY2(f.exec(sql), qPrintable(sql));
    // An empty message means the statements must leave the run successful.
    if (message.isEmpty()) {
        QCOMPARE(f.run(), RunResult::Success);
        return;
    }
    QCOMPARE(f.run(), RunResult::Failed);
    QCOMPARE(Messages::last().type, MsgType::Error);
    QCOMPARE(Messages::last().text, message);
    // A failed check stops the run before index.html is written.
    QVERIFY(!f.exportHas(QStringLiteral("index.html")));
}

void TestGenerationRun::metatagsByMode()
{
    GenFixture f;
    QVERIFY(f.ok());
    // Sets the meta mode and tags of a tree node, plus a subtitle so the page has content. Node 1
    // is the home node, exported as index_home.html.
    const auto setMeta = [&f](int node, const QString& mode, const QString& tags) {
        f.tree.node(node).cells[CellMetaMode] = mode;
        f.tree.node(node).cells[CellMetaTags] = tags;
        f.tree.node(node).cells[CellSubtitle] = QStringLiteral("Kopf"); // something to show
    };
    setMeta(1, QStringLiteral("2"), QStringLiteral("<meta name=home>"));
    const int a = f.addCategory(QStringLiteral("A"), 1);
    setMeta(a, QStringLiteral("2"), QStringLiteral("<meta name=a>"));
    const int b = f.addCategory(QStringLiteral("B"), 2, a);
    setMeta(b, QStringLiteral("1"), QStringLiteral("<meta name=b>"));
    setMeta(f.addCategory(QStringLiteral("C"), 3, b), QStringLiteral("1"), QString());
    setMeta(f.addCategory(QStringLiteral("D"), 4, a), QStringLiteral("0"), QStringLiteral("<meta name=d>"));
    const int e = f.addCategory(QStringLiteral("E"), 5, a);
    setMeta(e, QStringLiteral("3"), QStringLiteral("<meta name=e>"));
    setMeta(f.addCategory(QStringLiteral("F"), 6, e), QStringLiteral("1"), QString());
    setMeta(f.addCategory(QStringLiteral("G"), 7, a), QStringLiteral("x"), QStringLiteral("<meta name=g>"));
    QCOMPARE(f.run(), RunResult::Success);

    const QString generator = QStringLiteral("<meta name=\"generator\" content=\"www.example.org\">");
    // Expected results: mode 2 uses the node's own tags, 1 takes the parent's result, 0 takes the
    // home tags, 3 gives none, and "x" gives none.
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("index_home.html"), QStringLiteral("<meta name=home>")},
        {QStringLiteral("s1.html"), QStringLiteral("<meta name=a>")},
        {QStringLiteral("s2.html"), QStringLiteral("<meta name=a>")}, // from the parent
        {QStringLiteral("s3.html"), QStringLiteral("<meta name=a>")}, // through a parent that inherits too
        {QStringLiteral("s4.html"), QStringLiteral("<meta name=home>")},
        {QStringLiteral("s5.html"), QString()},
        {QStringLiteral("s6.html"), QString()}, // the parent says none
        {QStringLiteral("s7.html"), QString()}, // unreadable mode
    };
    // The trimmed, non-empty lines between </title> and </head> must be exactly the expected tags
    // followed by the generator tag.
    for (const auto& [file, tags] : expected) {
        const QString page = f.readExport(file);
        const qsizetype from = page.indexOf(QStringLiteral("</title>"));
        const qsizetype to = page.indexOf(QStringLiteral("</head>"));
        QVERIFY2(from > 0 && to > from, qPrintable(file));
        // from + 8 skips the 8 characters of "</title>".
        QStringList head = page.mid(from + 8, to - from - 8).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& line : head)
            line = line.trimmed();
        head.removeAll(QString());
        const QStringList want = tags.isEmpty() ? QStringList{generator} : QStringList{tags, generator};
        QCOMPARE(head, want);
    }
}

void TestGenerationRun::progressTextsInOrder()
{
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Eins"), 1);
    f.assign(1, f.addProduct(QStringLiteral("Tasse"), QStringLiteral("A-1")));
    RunConfig c = f.config(false);
    Recorder rec;
    // The upload writes into the same log, so its place among the progress texts can be checked.
    c.upload = [&rec](const QStringList&, RunObserver&) {
        rec.log << QStringLiteral("upload");
        return true;
    };
    GenerationRun run(c);
    QCOMPARE(run.run(rec), RunResult::Success);
    // The steps in run order (other texts may come in between).
    const QStringList expected = {QStringLiteral("step:Vorbereitung..."),
                                  QStringLiteral("step:Verarbeite Grafikpool"),
                                  QStringLiteral("range:%1").arg(f.tree.size() - 2),
                                  QStringLiteral("step:Eins"),
                                  QStringLiteral("step:Links werden verarbeitet"),
                                  QStringLiteral("caption:Ermittle Exportdaten..."),
                                  QStringLiteral("labels:Verzeichnis:Datei:"),
                                  QStringLiteral("step:Exportverzeichnis wird gelesen..."),
                                  QStringLiteral("caption:Daten werden übertragen..."),
                                  QStringLiteral("step:Verbinde..."),
                                  QStringLiteral("upload")};
    // A subsequence search: each entry is looked for from just after the previous match, so other
    // texts may come between but the order must hold. A failure prints the entry and the whole
    // log.
    qsizetype at = 0;
    for (const QString& e : expected) {
        at = rec.log.indexOf(e, at);
        QVERIFY2(at >= 0, qPrintable(e + QStringLiteral(" | ") + rec.log.join(QLatin1Char('|'))));
        ++at;
    }
}

void TestGenerationRun::phoneFilesFollowDesignAndShop_data()
{
    QTest::addColumn<bool>("cart");
    QTest::addColumn<bool>("search");
    // One row with cart and search, one with neither, so each block is checked both present and
    // absent.
    QTest::newRow("cart and search") << true << true;
    QTest::newRow("neither") << false << false;
}

// The narrow-screen style sheet takes the design's colours and fonts (a colour stored without "#"
// gets one), the script the shop's title as a safe string and only the parts the shop has.
void TestGenerationRun::phoneFilesFollowDesignAndShop()
{
    QFETCH(bool, cart);
    QFETCH(bool, search);
    GenFixture f;
    QVERIFY(f.ok());
    f.writeTemplate(QStringLiteral("css_mobil.css"),
                    QStringLiteral(".k{background:{COL_HEADER};color:{FONTCOLOR_SHOPTITEL}}\r\n"
                                   ".s{background:{COL_TREE};font-family:{FONT_TREE}}\r\n"
                                   ".b{background:{COLOR_BUTTON}}\r\n"),
                    QStringLiteral("css"));
    f.writeTemplate(QStringLiteral("js_mobil.js"),
                    QStringLiteral("var t = '{MOBIL_TITEL}', l = '{MOBIL_LOGO}', s = '{MOBIL_TEXT_SUCHEN}';\r\n"
                                   "{MOBIL_KORB_START}\r\nvar korb = '{SCRIPT_BASKET}';\r\n{MOBIL_KORB_ENDE}\r\n"
                                   "{MOBIL_SUCHE_START}\r\nvar suche = true;\r\n{MOBIL_SUCHE_ENDE}\r\n"),
                    QStringLiteral("js"));
    // Stored without "#", and exported as "#12AB34".
    f.designOverrides.insert(QStringLiteral("ColorHeader"), QStringLiteral("12AB34"));
    f.designOverrides.insert(QStringLiteral("ColorTree"), QStringLiteral("#F0F0F0"));
    f.designOverrides.insert(QStringLiteral("FontTree"), QStringLiteral("verdana,sans-serif"));
    f.designOverrides.insert(QStringLiteral("FontColorShopTitel"), QStringLiteral("#102030"));
    f.designOverrides.insert(QStringLiteral("ColorButton"), QStringLiteral("#336699"));
    f.designOverrides.insert(QStringLiteral("ShopTitel"), QStringLiteral("Tom's <b>Laden</b>\r\n\\ 1"));
    // The search text's span tags are dropped, leaving "Finden".
    f.designOverrides.insert(QStringLiteral("TextSuchen"), QStringLiteral("<span>Finden</span>"));
    f.designOverrides.insert(QStringLiteral("VisibleSearch"), search ? QStringLiteral("1") : QStringLiteral("0"));
    if (!cart) {
        // Without cart, the empty order address must also pass, as in settingChecks.
        QVERIFY(f.exec(QStringLiteral("update link set Sichtbar=0 where kennung=2")));
        QVERIFY(f.exec(QStringLiteral("update shop set Email_Bestellung=''")));
    }
    f.addCategory(QStringLiteral("Eins"), 1);
    QCOMPARE(f.run(), RunResult::Success);

    const QString css = f.readExport(QStringLiteral("css/css_mobil.css"));
    for (const char* rule : {".k{background:#12AB34;color:#102030}",
                             ".s{background:#F0F0F0;font-family:verdana,sans-serif}", ".b{background:#336699}"})
        QVERIFY2(css.contains(QLatin1String(rule)), rule);
    const QString js = f.readExport(QStringLiteral("js/js_mobil.js"));
    QVERIFY2(js.startsWith(QStringLiteral("var t = 'Tom\\'s Laden \\\\ 1', l = '', s = 'Finden';")), qPrintable(js));
    QCOMPARE(js.contains(QStringLiteral("var korb = 'js/js_basket.js';")), cart);
    QCOMPARE(js.contains(QStringLiteral("var suche = true;")), search);
    // No brace may remain, so every token and block marker has been replaced or removed.
    QVERIFY(!js.contains(QLatin1Char('{')));
    QString out;
    QVERIFY2(scriptSyntaxOk(f.exportDir() + QStringLiteral("/js/js_mobil.js"), &out), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestGenerationRun)
#include "tst_generationrun.moc"
