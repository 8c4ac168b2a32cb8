/*
 * Checks the page renderer: the helpers that build HTML attributes and CSS rules, the fillers that
 * replace {NAME} placeholders with design variables and RenderContext values, and the comment
 * stripper with its Windows-1252 form. initTestCase writes small picture files into the design
 * folder. It also fills m_context with shop number 3, shop name Teeladen and browser title Tee &
 * mehr, which appear in many expected strings. init resets the global design variables and deletes
 * the export folder before each test. m_context is never reset, so a test that changes it either
 * works on a copy or restores it.
 */
#include "design/designvars.h"
#include "design/render.h"
#include "support/fileio.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ladora;

class TestEngineRender : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    RenderContext m_context;

    // Fixture pictures only need to exist under their names here; each one holds the bytes GIF89a.
    void put(const QString& relative)
    {
        const QString path = m_dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("GIF89a");
    }

private slots:
    void initTestCase();
    void init();
    void attributes_data();
    void attributes();
    void fillerFirstAndAll();
    void fillerValuesSeeLaterSteps();
    void fillerPictures();
    void fillerNames_data();
    void fillerNames();
    void orderTargets();
    void fileFiller();
    void fonts();
    void cartBox_data();
    void cartBox();
    void generatorLine();
    void einblenden_data();
    void einblenden();
    void comments_data();
    void comments();
    void cssRules();
    void menuRules();
    void indent();
};

void TestEngineRender::initTestCase()
{
    QVERIFY(m_dir.isValid());
    put("inst/shopvorlagen/Blau/design.dat");
    put("inst/shopvorlagen/Blau/images/home.gif");
    put("inst/shopvorlagen/Blau/images/page.gif");
    put("inst/shopvorlagen/Blau/images/kreuz.gif");
    put("inst/shopvorlagen/Blau/images/back.jpg");
    // An export folder is given, so filling a picture placeholder copies its file there, as
    // fillerPictures checks.
    m_context.places =
        TemplatePlaces::forFolders(m_dir.path() + "/inst", "Blau", m_dir.path() + "/shop", m_dir.path() + "/export");
    m_context.shopNr = 3;
    m_context.shopName = "Teeladen";
    m_context.browserTitle = "Tee & mehr";
}

void TestEngineRender::init()
{
    designVars().resetToDefaults();
    QDir(m_dir.path() + "/export").removeRecursively();
}

void TestEngineRender::attributes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    // The colour is trimmed and gets a # only when it has none, as the next row shows with red#1.
    QTest::newRow("colour without #") << "bg"
                                      << " FF0000 "
                                      << " bgcolor=\"#FF0000\"";
    QTest::newRow("colour with # keeps form") << "bg"
                                              << "red#1"
                                              << " bgcolor=\"red#1\"";
    QTest::newRow("no colour") << "bg"
                               << "  "
                               << "";
    // A style keeps its trailing blank, but a value of only blanks gives no attribute.
    QTest::newRow("style untrimmed") << "style"
                                     << "color:red; "
                                     << " style=\"color:red; \"";
    QTest::newRow("no style") << "style"
                              << " "
                              << "";
    // The rule is built for the given table number, and the third argument adds _free to both
    // selectors.
    QTest::newRow("border table 1") << "border1"
                                    << "solid 1px #000"
                                    << "#tab1,.tab1{border:solid 1px #000}";
    QTest::newRow("border table 2 free") << "border2free"
                                         << "dashed 4px #333"
                                         << "#tab2_free,.tab2_free{border:dashed 4px #333}";
    QTest::newRow("no border") << "border1"
                               << ""
                               << "";
    // The background is found in the design images folder and written as a path below images/; an
    // unknown file gives no attribute.
    QTest::newRow("background found") << "hg"
                                      << "back.jpg"
                                      << " background=\"images/back.jpg\"";
    QTest::newRow("background missing") << "hg"
                                        << "nix.jpg"
                                        << "";
}

void TestEngineRender::attributes()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QString got;
    if (kind == "bg")
        got = bgColorAttribute(value);
    else if (kind == "style")
        got = styleAttribute(value);
    else if (kind == "border1")
        got = tableBorderRule(value, 1, false);
    else if (kind == "border2free")
        got = tableBorderRule(value, 2, true);
    else
        got = backgroundAttribute(m_context.places, value);
    QCOMPARE(got, result);
}

void TestEngineRender::fillerFirstAndAll()
{
    designVars().set(u"TextButtonSend", "Senden");
    designVars().set(u"TextButtonKill", "Weg");
    designVars().set(u"ColorMain", "CCCCCC");
    const QString page = "<b>{TEXT_BUTTON_SEND}</b><i>{TEXT_BUTTON_SEND}</i>{TEXT_BUTTON_KILL}{TEXT_BUTTON_KILL}"
                         "<td{COLOR_MAIN}>{UNBEKANNT}";
    // TEXT_BUTTON_SEND is filled only at its first place, TEXT_BUTTON_KILL at every place,
    // COLOR_MAIN becomes a bgcolor attribute, and an unknown placeholder stays.
    QCOMPARE(fillDesignPlaceholders(page, m_context),
             QString("<b>Senden</b><i>{TEXT_BUTTON_SEND}</i>WegWeg<td bgcolor=\"#CCCCCC\">{UNBEKANNT}"));
}

void TestEngineRender::fillerValuesSeeLaterSteps()
{
    // The value itself holds placeholders, and they are filled too: {SHOP_NAME} gives the browser
    // title, {crlf} gives <br>, and {LINKTEXT_WARENKORB} gives the cart link text.
    designVars().set(u"TextWkOk", "Bei {SHOP_NAME}:{crlf}{LINKTEXT_WARENKORB}");
    // A non-empty BreakBasketTo turns the start and end markers into a div around the content
    // between them.
    designVars().set(u"BreakBasketTo", "x");
    m_context.cartLinkText = "Korb";
    const QString out = fillDesignPlaceholders("{TEXT_WK_OK}|{BREAK_BASKETTO_START}{SHOP_IDENT}{BREAK_BASKETTO_ENDE}|"
                                               "{STYLE_MENU}{STYLE_MENU}|{INDEX_HOME}",
                                               m_context);
    // SHOP_IDENT joins shop number and name with a semicolon, STYLE_MENU is filled only once, and
    // INDEX_HOME appends the shop number 3.
    QCOMPARE(out, QString("Bei Tee & mehr:<br>Korb|<div>3;Teeladen</div>|css/css_menu.css{STYLE_MENU}|index_home3"));
    // m_context is shared and init leaves it alone, so the cart link text is put back for later
    // tests.
    m_context.cartLinkText = "Warenkorb";
}

void TestEngineRender::fillerPictures()
{
    designVars().set(u"gPage", "page.gif");
    designVars().set(u"gBack", "home.gif");
    designVars().set(u"HGMain", "back.jpg");
    // After the reset, {G_HOME} and {G_BASKET} give nothing, while {G_KREUZ} is left for
    // fillPicturePlaceholders.
    QCOMPARE(fillDesignPlaceholders("[{G_HOME}][{G_PAGE}][{G_BACK}][{G_BASKET}][{G_KREUZ}]<body{HG_MAIN}>", m_context),
             QString("[][images/page.gif][images/home.gif][][{G_KREUZ}]<body background=\"images/back.jpg\">"));
    // Filling a picture placeholder copies the file into the export images folder.
    QVERIFY(QFile::exists(m_dir.path() + "/export/images/page.gif"));

    designVars().set(u"TreeIdent", "0");
    designVars().set(u"gKreuz", "kreuz.gif");
    // Here {G_KREUZ} becomes an img tag after a non-breaking space, {G_PAGE} gives nothing, and
    // text placeholders are left untouched.
    QCOMPARE(fillPicturePlaceholders("[{G_PAGE}][{G_KREUZ}]{TEXT_BUTTON_KILL}", m_context.places),
             QString("[][&nbsp;<img src=\"images/kreuz.gif\" border=0 alt=\"\" valign=top>]{TEXT_BUTTON_KILL}"));

    // Style sheets sit one folder below the pages.
    const DesignFiller filler(m_context);
    // Passing true puts ../ before picture paths.
    QCOMPARE(filler.fill("a{G_BACK}", true), QString("a../images/home.gif"));
    QCOMPARE(filler.fill("a{G_BACK}"), QString("aimages/home.gif"));
    // fillPictures leaves placeholders that are not pictures, such as {SHOP}, in place.
    QCOMPARE(filler.fillPictures("{G_BACK}{SHOP}"), QString("images/home.gif{SHOP}"));
}

void TestEngineRender::fillerNames_data()
{
    // Placeholders whose variable name is derived from their words.
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("result");
    // Each row sets its variable to v and expects it as a plain value, a bgcolor or style
    // attribute, or a border rule; an empty variable column means the result comes without a
    // design variable.
    QTest::newRow("lieferadressheader") << "{TEXT_LIEFERADRESSHEADER}"
                                        << "TextLieferAdressHeader"
                                        << "v";
    QTest::newRow("recalc") << "{TEXT_BUTTON_RECALC}"
                            << "TextButtonReCalc"
                            << "v";
    QTest::newRow("mwst") << "{TEXT_MWSTINCLUDE}"
                          << "TextMWStInclude"
                          << "v";
    QTest::newRow("zurueck") << "{TEXT_ZURUECK}"
                             << "Zurueck"
                             << "v";
    QTest::newRow("window inner") << "{COLOR_WINDOWINNER_SERVICE}"
                                  << "ColorWindowInnerService"
                                  << " bgcolor=\"#v\"";
    QTest::newRow("colour free") << "{COLOR_BEZEICHNUNG_EIGEN_FREE}"
                                 << "ColorBezeichnungEigen_Free"
                                 << " bgcolor=\"#v\"";
    QTest::newRow("border free") << "{BORDER_BUTTON_KONTAKT_FREE}"
                                 << "BorderButtonKontakt_Free"
                                 << "v";
    // BasketInfo borders go into the rule for table number 2.
    QTest::newRow("table border") << "{BORDER_BASKETINFO}"
                                  << "BorderBasketInfo"
                                  << "#tab2,.tab2{border:v}";
    QTest::newRow("style body") << "{STYLEBODY_WINDOW_BASKET_OK}"
                                << "StyleBodyWindowBasketOk"
                                << " style=\"v\"";
    QTest::newRow("style hg free") << "{STYLE_HG_PREIS_FREE}"
                                   << "StyleHGPreis_Free"
                                   << " style=\"v\"";
    QTest::newRow("size") << "{HEIGHT_WINDOW_BASKET_OK}"
                          << "HeightWindowBasketOk"
                          << "v";
    QTest::newRow("align") << "{ALIGN_KATBESCHREIBUNG}"
                           << "AlignKatBeschreibung"
                           << "v";
    QTest::newRow("margin") << "{MARGIN_WINDOW_TOP}"
                            << "MarginWindowTop"
                            << "v";
    QTest::newRow("to cart") << "{TO_WARENKORB}"
                             << "ToWarenkorb"
                             << "v";
    // The value comes from designVars().entryPage, which fillerNames sets.
    QTest::newRow("entry side") << "{ENTRY_SIDE}"
                                << ""
                                << "start.html";
    QTest::newRow("close link") << "{SCHLIESSEN}"
                                << "Schliessen"
                                << "<a class=more href=\"javascript:self.close()\" target=\"_self\">v</a>";
    // No variable is set, yet the width is a fixed 100%.
    QTest::newRow("fixed width") << "{WIDTH_BEZEICHNUNG_FREE}"
                                 << ""
                                 << "100%";
}

void TestEngineRender::fillerNames()
{
    QFETCH(QString, placeholder);
    QFETCH(QString, variable);
    QFETCH(QString, result);
    designVars().entryPage = "start.html";
    if (!variable.isEmpty())
        QVERIFY2(designVars().set(variable, "v"), qPrintable(variable));
    // Lines are trimmed by the comment stripper; the leading blank of an attribute stays inside one.
    QCOMPARE(fillDesignPlaceholders("<td" + placeholder, m_context), "<td" + result);
}

void TestEngineRender::orderTargets()
{
    // The order fields are set on a copy, so they never reach m_context.
    RenderContext c = m_context;
    c.contactSentPage = "kontakt_ok";
    c.contactFailedPage = "kontakt_nio";
    c.orderSentPage = "bestellung_ok";
    c.orderFailedPage = "bestellung_nio";
    c.orderAction = "https://shop.de/cgi-bin/mail.pl";
    c.orderEmail = "best@shop.de";
    c.webAddress = "https://shop.de/";
    const QString form = "{MAIL_IO}|{MAIL_NIO}|{BESTELLUNG_IO}|{BESTELLUNG_NIO}|{BESTELLUNG_ACTION}|{BESTELLUNG_TO}|"
                         "{BESTELLUNG_SUBJECT}";
    // With preview left at its default, the four result pages are empty, the order action points
    // at the failed-order page, and the subject is built from the shop name.
    QCOMPARE(fillDesignPlaceholders(form, c), QString("||||bestellung_nio.html|best@shop.de|Bestellung: Teeladen"));
    // With preview off, each result page becomes the web address plus the page name and .html, and
    // the action is the given script address.
    c.preview = false;
    QCOMPARE(
        fillDesignPlaceholders(form, c),
        QString("https://shop.de/kontakt_ok.html|https://shop.de/kontakt_nio.html|https://shop.de/bestellung_ok.html|"
                "https://shop.de/bestellung_nio.html|https://shop.de/cgi-bin/mail.pl|best@shop.de|"
                "Bestellung: Teeladen"));
}

void TestEngineRender::fileFiller()
{
    const QString source = m_dir.path() + "/in.js";
    const QString target = m_dir.path() + "/out/js_x.js";
    const DesignFiller filler(m_context);
    // A missing source counts as success and writes nothing.
    QVERIFY(filler.fillFile(m_dir.path() + "/missing.js", target));
    QVERIFY(!QFile::exists(target));
    // The source has a comment line, a padded line, an empty line and a kept // --> marker, each
    // ending in CRLF.
    QVERIFY(writeTextFile(source, QString("// Kommentar\r\n  var s='{SHOP}';  \r\n\r\n// -->\r\n")));
    QDir().mkpath(m_dir.path() + "/out");
    QVERIFY(filler.fillFile(source, target));
    // The comment and empty lines are gone, lines are trimmed and end in LF with no final one, and
    // {SHOP} is filled with the shop name.
    QCOMPARE(readTextFile(target), QString("var s='Teeladen';\n// -->"));
}

void TestEngineRender::fonts()
{
    designVars().set(u"FontShopTitel", "arial");
    designVars().set(u"FontUnderlineSuchen", "underline");
    designVars().set(u"ColorInputKontakt_Free", "#EEEEEE");
    designVars().set(u"FontSizeEMail_Free", "9px");
    // Font placeholders are filled at every place; an unset one such as FONT_TREE stays, and
    // FONTCOLOR_FOOTER_TEXT2 takes its default #767676 from the reset.
    QCOMPARE(fillFontPlaceholders("{FONT_SHOPTITEL};{FONT_SHOPTITEL};{FONTUNDERLINE_SUCHEN};{COLOR_INPUT_KONTAKT_FREE};"
                                  "{FONTSIZE_EMAIL_FREE};{FONT_TREE};{FONTCOLOR_FOOTER_TEXT2}"),
             QString("arial;arial;underline;#EEEEEE;9px;{FONT_TREE};#767676"));
}

void TestEngineRender::cartBox_data()
{
    QTest::addColumn<QString>("textCart");
    QTest::addColumn<QString>("result");
    const QString head = "<div>Kopf</div>";
    // The head between CART_HEAD_START and CART_HEAD_ENDE is kept for a real heading and dropped
    // with its markers for a blank one, while TEXT_CART is inserted unchanged; the other values
    // are defaults after the reset.
    QTest::newRow("heading kept") << "Korb"
                                  << "[" + head + "]Korb|650|solid 1px #000000|solid 1px #000000|11px";
    QTest::newRow("blank heading cut") << "   "
                                       << "[]   |650|solid 1px #000000|solid 1px #000000|11px";
}

void TestEngineRender::cartBox()
{
    QFETCH(QString, textCart);
    QFETCH(QString, result);
    designVars().set(u"TextCart", textCart);
    QCOMPARE(fillCartBox("[{CART_HEAD_START}<div>Kopf</div>{CART_HEAD_ENDE}]{TEXT_CART}|{POS_CART_LEFT}|{BORDER_CART}|"
                         "{BORDER_CART}|{FONTSIZE_CART}"),
             result);
}

void TestEngineRender::generatorLine()
{
    designVars().set(u"TextWerbung", "erstellt");
    // TEXT_WERBUNG is filled only once, and the position and font size placeholders together give
    // 310px.
    QCOMPARE(fillGeneratorLine("{TEXT_WERBUNG}{TEXT_WERBUNG}{POS_WERBUNG_RIGHT}{FONTSIZE_WERBUNG}"),
             QString("erstellt{TEXT_WERBUNG}310px"));
}

void TestEngineRender::einblenden_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("result");
    // A group is removed from .einblenden up to the closing };}, and a #einblenden rule up to and
    // including the CRLF that follows it.
    QTest::newRow("group and rule") << "a .einblenden, .x{color:{FONTCOLOR_SUBINFO_FREE};}b #einblenden{top:1}\r\nc"
                                    << "a b c";
    QTest::newRow("rule without group") << "p{}\r\n#einblenden{x:1;}\r\nq"
                                        << "p{}\r\nq";
    // A rule with no line break after it is kept, and a group end found before the group leaves
    // the text unchanged.
    QTest::newRow("rule without end stays") << "#einblenden{x:1;} q"
                                            << "#einblenden{x:1;} q";
    QTest::newRow("group end before group") << "{FONTCOLOR_SUBINFO_FREE};} .einblenden, x"
                                            << "{FONTCOLOR_SUBINFO_FREE};} .einblenden, x";
}

void TestEngineRender::einblenden()
{
    QFETCH(QString, css);
    QFETCH(QString, result);
    QCOMPARE(removeEinblendenRules(css), result);
}

void TestEngineRender::comments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Lines are trimmed and empty ones dropped; lines starting with // and a blank, or with ///,
    // are removed, while // --> and //nah stay, and the rest are joined by LF with no final one.
    QTest::newRow("kept and dropped") << "a\r\n// weg\r\n  // --> \r\n/// weg\r\n//nah\r\n\r\n\tb \n"
                                      << "a\n// -->\n//nah\nb";
    // A lone CR also ends a line.
    QTest::newRow("lone CR") << "a\rb"
                             << "a\nb";
    QTest::newRow("empty") << "\r\n  \r\n"
                           << "";
    // Trimming also removes tabs and non-breaking spaces, and characters outside Windows-1252 pass
    // through stripCommentLines unchanged.
    QTest::newRow("long lines, outside the code page")
        << QStringLiteral("  Grüße zu 5 € \U0001F600 \u0101 und noch mehr Text\r\n   // Kommentar über Länge\r\n"
                          "\u00a0\tEnde des Textes \u201e\u00a0")
        << QStringLiteral("Grüße zu 5 € \U0001F600 \u0101 und noch mehr Text\nEnde des Textes \u201e");
}

void TestEngineRender::comments()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(stripCommentLines(text), result);
    // The file bytes in one pass are those of the two steps one after the other.
    QCOMPARE(stripCommentLinesToWin1252(text), toWin1252(result));
}

void TestEngineRender::cssRules()
{
    // key, underline, bold, size index, family index, italic, colour
    QCOMPARE(cssRulesFromStyleText("rot\r1\r0\r4\r3\r1\rFF0000"),
             QString(".rot{\r\n\ttext-decoration:underline;\r\n\tfont-weight:normal;\r\n\tfont-size:11px;\r\n"
                     "\tfont-family:arial,helvetica,sans-serif;\r\n\tfont-style:italic;\r\n\tcolor:#FF0000;\r\n}\r\n"));
    // With the second argument Tree, colour and weight come from FontColorTree and FontWeightTree
    // instead of the fields, and Bold with a trailing blank becomes bold.
    designVars().set(u"FontColorTree", "#123456");
    designVars().set(u"FontWeightTree", "Bold ");
    // Fields of 0 pick the first size and family, 12px and verdana; the Tree rule adds link-state
    // selectors and a hover rule whose values stay as placeholders.
    const QString tree = cssRulesFromStyleText("baum\r0\r0\r0\r0\r0\r", "Tree");
    QCOMPARE(
        tree,
        QString(".baum, .baum:link, .baum:active, .baum:visited{\r\n\ttext-decoration:none;\r\n\tfont-weight:bold;\r\n"
                "\tfont-size:12px;\r\n\tfont-family:verdana,arial,helvetica,sans-serif;\r\n\tfont-style:normal;\r\n"
                "\tcolor:#123456;\r\n}\r\n.baum:hover{\r\n\tcolor:{FONTCOLOROVER_TREE};\r\n"
                "\tbackground-color:{FONTBACKGROUNDCOLOROVER_TREE};\r\n\ttext-decoration:{FONTUNDERLINEOVER_TREE};\r\n}"
                "\r\n"));
    // Empty style text gives no rules.
    QCOMPARE(cssRulesFromStyleText(""), QString());
}

void TestEngineRender::menuRules()
{
    designVars().set(u"FontColorOverMenu", "#00FF00");
    designVars().set(u"PosMenuItemTop", "2");
    designVars().set(u"PosMenuItemLeft", "4");
    designVars().set(u"AlignMenuItem", "left");
    // The fields missing after the bold flag fall back to 12px, verdana and black; the suffix is
    // appended to the class name, and padding and alignment come from the menu item variables.
    const QString on = cssRulesForMenu("m1\r\r1", "TopOn");
    QCOMPARE(on,
             QString(".m1TopOn{\r\n\ttext-decoration:none;\r\n\tfont-weight:bold;\r\n\tfont-size:12px;\r\n"
                     "\tfont-family:verdana,arial,helvetica,sans-serif;\r\n\tfont-style:normal;\r\n\tcolor:#000000;\r\n"
                     "\tpadding:2px 4px;\r\n\ttext-align:left;\r\n}\r\n"));
    // For the Over suffix the test expects underline although the field is 0, the
    // FontColorOverMenu colour instead of ABCDEF, and no hover rule.
    const QString over = cssRulesForMenu("m1\r0\r0\r0\r0\r0\rABCDEF", "TopOver");
    QVERIFY(over.startsWith(".m1TopOver{\r\n\ttext-decoration:underline;"));
    QVERIFY(over.contains("\tcolor:#00FF00;\r\n"));
    QVERIFY(!over.contains("hover"));
}

void TestEngineRender::indent()
{
    // Eleven values start at 0, each the given step larger than the last; text that is not a
    // number gives steps of 0.
    QCOMPARE(indentList("8"), QString("0,8,16,24,32,40,48,56,64,72,80"));
    QCOMPARE(indentList("x"), QString("0,0,0,0,0,0,0,0,0,0,0"));
}

QTEST_GUILESS_MAIN(TestEngineRender)
#include "tst_enginerender.moc"
