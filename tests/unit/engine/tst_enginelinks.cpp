/*
 * These tests cover the generator's link helpers, building markup from design variables and a
 * small fake template folder. They check popup links from CR-separated settings, frame names, a
 * page element made of a picture plus a tab-separated hyperlink, submit buttons, and the placing
 * of the search and cart blocks into a header. initTestCase creates template "Blau" with empty
 * files, so only their names and existence count. init resets the global design variables, so
 * values set by one test or data row do not carry over to the next.
 */
#include "design/designvars.h"
#include "generator/links.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ladora;

class TestEngineLinks : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    TemplatePlaces m_places;

private slots:
    void initTestCase();
    void init();
    void popup_data();
    void popup();
    void frames();
    void pageElement_data();
    void pageElement();
    void submitButton_data();
    void submitButton();
    void searchAndCart();
    void localPages();
};

void TestEngineLinks::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char* file : {"inst/shopvorlagen/Blau/design.dat", "inst/shopvorlagen/Blau/images/logo.gif",
                             "inst/shopvorlagen/Blau/images/suche.gif", "inst/shopvorlagen/Blau/agb.html"}) {
        const QString path = m_dir.path() + "/" + QLatin1String(file);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The places point at the install folder, template "Blau" and an export folder that is never
    // created.
    m_places = TemplatePlaces::forFolders(m_dir.path() + "/inst", "Blau", QString(), m_dir.path() + "/export");
}

void TestEngineLinks::init()
{
    designVars().resetToDefaults();
}

void TestEngineLinks::popup_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<QString>("result");
    // The settings hold CR-separated fields: popup on or off, width, height and three flags. The
    // link only changes when the first field is 1 and inWindow is true. The window name is the
    // prefix plus the number, e.g. "c7", and backslashes in the address become slashes.
    QTest::newRow("not in window") << "a\\b.html"
                                   << "1\r300\r200\r1\r1\r1" << false << "a\\b.html";
    QTest::newRow("no popup") << "a\\b.html"
                              << "0\r300\r200" << true << "a\\b.html";
    QTest::newRow("popup") << "a\\b.html"
                           << "1\r300\r200\r1\r0\r0" << true
                           << "javascript:popupwin('a/b.html','c7',300,200,'no','yes','no','yes','yes')";
    // Width "x" is not a number, so the design's WidthWindow 640 is used. Height is empty and the
    // design's "hoch" is not a number either, so 510 is used.
    QTest::newRow("sizes from design") << "a\\b.html"
                                       << "1\rx\r\r0\r1\r1" << true
                                       << "javascript:popupwin('a/b.html','c7',640,510,'yes','no','yes','no','no')";
    // URL escapes in the address are not argument markers.
    QTest::newRow("escaped address") << "http://x.de/s?q%3Da%2Fb%1"
                                     << "1\r300\r200\r1\r0\r0" << true
                                     << "javascript:popupwin('http://x.de/s?q%3Da%2Fb%1','c7',300,200,'no','yes','no',"
                                        "'yes','yes')";
}

void TestEngineLinks::popup()
{
    QFETCH(QString, address);
    QFETCH(QString, settings);
    QFETCH(bool, inWindow);
    QFETCH(QString, result);
    // Set anew for every row, since init resets the design variables before each one.
    designVars().set(u"WidthWindow", "640");
    designVars().set(u"HeightWindow", "hoch");
    QCOMPARE(popupLink(address, settings, "c", inWindow, 7), result);
}

void TestEngineLinks::frames()
{
    // The frame number is appended to a frame's name, but a target such as "_blank" stays as it
    // is.
    QCOMPARE(frameName("index_home", 3), QString("index_home3"));
    QCOMPARE(frameTarget("index_left", 12), QString("index_left12"));
    QCOMPARE(frameTarget("_blank", 12), QString("_blank"));
    QCOMPARE(frameBaseNames().size(), 8);
}

void TestEngineLinks::pageElement_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("hyperlink");
    QTest::addColumn<QString>("markup");
    // A picture that does not exist in the template gives no markup at all, even with a link.
    QTest::newRow("no picture") << "fehlt.gif"
                                << "http://x.de"
                                << "";
    QTest::newRow("{G_HOME} with empty gHome") << "{G_HOME}"
                                               << ""
                                               << "";
    QTest::newRow("picture only") << "logo.gif"
                                  << ""
                                  << "<div id=logo><img src=\"images/logo.gif\" border=0 alt=\"\"></div>";
    // The hyperlink fields are address, tooltip, kind and popup settings, separated by tabs. Kind
    // 0 targets the numbered main frame, 1 the whole page, and 2 opens a popup. Quotes in the
    // tooltip become &#34;.
    QTest::newRow("main frame")
        << "logo.gif"
        << "agb.html\tUnsere \"AGB\"\t0\t"
        << "<div id=logo><a href=\"agb.html\" target=\"index_home3\" title=\"Unsere &#34;AGB&#34;\"><img "
           "src=\"images/logo.gif\" border=0 alt=\"Unsere &#34;AGB&#34;\"></a></div>";
    QTest::newRow("whole page") << "logo.gif"
                                << "http://x.de\tT\t1"
                                << "<div id=logo><a href=\"http://x.de\" target=\"_top\" title=\"T\"><img "
                                   "src=\"images/logo.gif\" border=0 alt=\"T\"></a></div>";
    // With no tooltip, title stays empty while alt falls back to the address.
    QTest::newRow("link without tooltip: named by its address")
        << "logo.gif"
        << "http://x.de\t\t1"
        << "<div id=logo><a href=\"http://x.de\" target=\"_top\" title=\"\"><img "
           "src=\"images/logo.gif\" border=0 alt=\"http://x.de\"></a></div>";
    // Popup settings are separated by '|' here. The window is named from the variable name plus 0,
    // href becomes "#", and onClick returns false.
    QTest::newRow("popup")
        << "logo.gif"
        << "http://x.de\tT\t2\t1|100|50|0|0|1"
        << "<div id=logo><a href=\"#\" onClick=\"javascript:popupwin('http://x.de','Logo0',100,50,'no',"
           "'no','yes','no','no');return false;\" target=\"_blank\" title=\"T\"><img "
           "src=\"images/logo.gif\" border=0 alt=\"T\"></a></div>";
}

void TestEngineLinks::pageElement()
{
    QFETCH(QString, picture);
    QFETCH(QString, hyperlink);
    QFETCH(QString, markup);
    designVars().set(u"Logo", picture);
    designVars().set(u"HyperlinkLogo", hyperlink);
    QCOMPARE(pageElementMarkup(m_places, "logo", "Logo", "HyperlinkLogo", 3), markup);
}

void TestEngineLinks::submitButton_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("markup");
    // Kind 0 is a plain submit, 1 adds the contact form check and 2 closes the window. The
    // apostrophe becomes &#39; because the value sits in single quotes. A missing or blank picture
    // falls back to a text button.
    QTest::newRow("plain") << "" << 0 << "<input class=btn type=\"submit\" value='Geht&#39;s'>";
    QTest::newRow("contact")
        << "fehlt.gif" << 1
        << "<input class=btn type=\"submit\" value='Geht&#39;s' onClick=\"return CheckKontakt(kform)\">";
    QTest::newRow("close") << " " << 2
                           << "<input class=btn type=button value='Geht&#39;s' onClick=\"javascript:self.close()\">";
    QTest::newRow("picture")
        << "suche.gif" << 0
        << "<input type=\"image\" src=\"images/suche.gif\" border=0 alt='Geht&#39;s' title='Geht&#39;s'>";
    QTest::newRow("picture close") << "suche.gif" << 2
                                   << "<input type=\"image\" src=\"images/suche.gif\" border=0 alt='Geht&#39;s' "
                                      "title='Geht&#39;s' onClick=\"javascript:self.close()\">";
}

void TestEngineLinks::submitButton()
{
    QFETCH(QString, picture);
    QFETCH(int, kind);
    QFETCH(QString, markup);
    QCOMPARE(submitButtonMarkup(m_places, picture, "Geht's", "btn", kind), markup);
}

void TestEngineLinks::searchAndCart()
{
    // Blocks between a START and an ENDE marker stay only when their item is placed at the
    // position asked for. Inside them the button, the offsets and the currency are filled in,
    // while {EINBLENDEN} and the "#einblenden" line are dropped.
    const QString header = "{SEARCH_START}<form>{BUTTON_SEARCH}{POS_SEARCH_LEFT}</form>{SEARCH_ENDE}|"
                           "{STYLE_CART_START}<style>{POS_CART_LEFT}</style>{STYLE_CART_ENDE}|"
                           "{CART_START}{WAEHRUNG}{CART_ENDE}{EINBLENDEN}|#einblenden{x}\r\n";
    designVars().set(u"PosSearch", "header");
    designVars().set(u"PosCart", "header");
    QCOMPARE(
        placeSearchAndCart(m_places, header, "header", true, "EUR"),
        QString("<form><input class=buttonsearch type=\"submit\" value='Start'>10</form>|<style>650</style>|EUR|"));
    // Asking for "footer" while both items sit in the header removes every block, leaving only the
    // separators.
    QCOMPARE(placeSearchAndCart(m_places, header, "footer", true, "EUR"), QString("|||"));
    designVars().set(u"VisibleSearch", "0");
    // With search hidden and the cart flag false, neither item shows, even in the header.
    QCOMPARE(placeSearchAndCart(m_places, header, "header", false, "EUR"), QString("|||"));
}

void TestEngineLinks::localPages()
{
    // "AGB.html" is accepted for the existing agb.html, so names are matched without case. A
    // leading slash or a page missing from the template is refused, while web addresses pass.
    QVERIFY(isLocalPageOrWebAddress(m_places, "AGB.html"));
    QVERIFY(!isLocalPageOrWebAddress(m_places, "/agb.html"));
    QVERIFY(isLocalPageOrWebAddress(m_places, "https://x.de"));
    QVERIFY(!isLocalPageOrWebAddress(m_places, "keine.html"));
    // A local page resolves to its file in the template folder, while a web address is returned
    // unchanged.
    QCOMPARE(linkAddress(m_places, "agb.html"), m_dir.path() + "/inst/shopvorlagen/Blau/agb.html");
    QCOMPARE(linkAddress(m_places, "https://x.de"), QString("https://x.de"));
}

QTEST_GUILESS_MAIN(TestEngineLinks)
#include "tst_enginelinks.moc"
