// The page designer without its window: which variable an element edits in each view, which commands
// apply, what a drag or a resize stores, and that the mock-up shows the stored look and positions.
#include "design/designvars.h"
#include "design/pagedesigner.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// Every value, to see exactly which variables an action changed.
QHash<QString, QString> snapshot(const DesignVars& vars)
{
    // Copies every name and value, so that changedNames can later tell exactly which variables an
    // action wrote.
    QHash<QString, QString> all;
    for (int i = 0; i < vars.size(); ++i)
        all.insert(vars.nameAt(i), vars.valueAt(i));
    return all;
}

QStringList changedNames(const QHash<QString, QString>& before, const DesignVars& vars)
{
    QStringList names;
    for (int i = 0; i < vars.size(); ++i) {
        if (before.value(vars.nameAt(i)) != vars.valueAt(i))
            names << vars.nameAt(i);
    }
    // The names are sorted, so the expected lists in the data rows must be in alphabetical order,
    // such as PosLogoLeft before PosLogoTop.
    names.sort();
    return names;
}

// The fixed measure keeps sizes independent of the fonts installed.
QSize fixedMeasure(const QString& text, const QFont& font)
{
    // The size is 7 px per character of the longest line by pixelSize + 3 per line, at least 1;
    // "ab\ncde" at 12 px measures 21 x 30.
    const QStringList lines = text.split(u'\n');
    qsizetype longest = 0;
    for (const QString& l : lines)
        longest = qMax(longest, l.size());
    return QSize(int(longest) * 7, int(lines.size()) * qMax(1, font.pixelSize() + 3));
}

} // namespace

class TestPageDesigner : public QObject
{
    Q_OBJECT
private slots:
    void resolvedNames_data();
    void resolvedNames();
    void commandsFollowTheDescription_data();
    void commandsFollowTheDescription();
    void dragStoresExactlyThePosition_data();
    void dragStoresExactlyThePosition();
    void resizeStoresTheSize_data();
    void resizeStoresTheSize();
    void boxesMoveBetweenAreas();
    void mockupShowsStoredLook();
    void framesFollowTheLayoutVariables_data();
    void framesFollowTheLayoutVariables();
    void viewsAndSubstitutes();
    void directCommands();
    void mockupText_data();
    void mockupText();
};

void TestPageDesigner::resolvedNames_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("cart");
    QTest::addColumn<bool>("additional");
    QTest::addColumn<QString>("name");
    // resolve maps a key of the selected element to a variable name: the cart view appends Basket,
    // the additional design appends _Free, and the key can set a prefix, so HGColorName gives
    // Color… and ImageName gives HG….
    QTest::newRow("plain") << "Bezeichnung"
                           << "FontName" << false << false << "Bezeichnung";
    QTest::newRow("cart page headline font") << "Bezeichnung"
                                             << "FontName" << true << false << "BezeichnungBasket";
    QTest::newRow("cart page headline colour") << "Bezeichnung"
                                               << "HGColorName" << true << false << "ColorBezeichnungBasket";
    QTest::newRow("additional headline") << "Bezeichnung"
                                         << "ImageName" << false << true << "HGBezeichnung_Free";
    // In the cart view the additional design is switched off, so only Basket is applied.
    QTest::newRow("additional is off in the cart") << "Bezeichnung"
                                                   << "FontName" << true << true << "BezeichnungBasket";
    QTest::newRow("back in the cart") << "Back"
                                      << "HGColorName" << true << false << "ColorMoreBasket";
    QTest::newRow("additional product area") << "ProduktArea"
                                             << "BorderName" << false << true << "BorderProdukt_Free";
    QTest::newRow("font prefix always takes the suffix") << "Untertitel"
                                                         << "FontName" << false << true << "Untertitel_Free";
    // An element without a cart or additional variant keeps the plain name, MoreInfo in both
    // views.
    QTest::newRow("caption without a cart variant") << "More"
                                                    << "StringName" << true << false << "MoreInfo";
    QTest::newRow("caption without an additional variant") << "More"
                                                           << "StringName" << false << true << "MoreInfo";
    // Logo has no FontName key, so resolve returns an empty name.
    QTest::newRow("missing key") << "Logo"
                                 << "FontName" << false << false << "";
    QTest::newRow("no suffix flags") << "Header"
                                     << "HGColorName" << true << true << "ColorHeader";
}

void TestPageDesigner::resolvedNames()
{
    QFETCH(QString, element);
    QFETCH(QString, key);
    QFETCH(bool, cart);
    QFETCH(bool, additional);
    QFETCH(QString, name);
    DesignVars vars;
    PageDesigner d(vars);
    d.setAdditionalDesign(additional);
    d.setCartView(cart);
    // additionalDesign() reads false whenever the cart view is on, even though additional design
    // was set first.
    QCOMPARE(d.additionalDesign(), additional && !cart);
    d.select(element);
    QCOMPARE(d.resolve(key), name);
}

void TestPageDesigner::commandsFollowTheDescription_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("picture"); // value of the element's picture variable
    QTest::addColumn<QStringList>("enabled");
    const QStringList none;
    // Nothing selected, or an id the designer does not know, enables no command at all.
    QTest::newRow("nothing selected") << ""
                                      << "" << none;
    QTest::newRow("unknown id selects nothing") << "Nirgends"
                                                << "" << none;
    QTest::newRow("logo without picture") << "Logo"
                                          << "" << QStringList{"pictureChoose", "hyperlinkEdit", "position"};
    // pictureDelete appears only once the picture variable holds a value.
    QTest::newRow("logo with picture") << "Logo"
                                       << "logo.gif"
                                       << QStringList{"pictureChoose", "pictureDelete", "hyperlinkEdit", "position"};
    // FolderOpen has a picture, yet it never offers pictureDelete.
    QTest::newRow("folder picture may not be deleted") << "FolderOpen"
                                                       << "folder.gif" << QStringList{"pictureChoose", "align"};
    QTest::newRow("menu") << "Menu"
                          << "" << QStringList{"font", "size", "position", "align", "menu"};
    QTest::newRow("tree entry: spacing") << "TreeLink"
                                         << "" << QStringList{"font", "position", "positionIsSpacing"};
    QTest::newRow("basket picture: line break")
        << "BasketTo"
        << "" << QStringList{"pictureChoose", "lineBreak", "lineBreakChecked", "text"};
    QTest::newRow("main area") << "Main"
                               << "" << QStringList{"fill", "pictureChoose", "repeat", "scrollbar"};
    QTest::newRow("footer text") << "FooterText1"
                                 << "" << QStringList{"font", "position", "text"};
    QTest::newRow("cart headline") << "CartHead"
                                   << "" << QStringList{"font",  "fill",   "position", "positionIsSpacing",
                                                        "align", "border", "text"};
}

void TestPageDesigner::commandsFollowTheDescription()
{
    QFETCH(QString, element);
    QFETCH(QString, picture);
    QFETCH(QStringList, enabled);
    DesignVars vars;
    PageDesigner d(vars);
    d.select(element);
    // The picture variable is found through resolve and filled before commands() is read, because
    // pictureDelete depends on it.
    if (!picture.isEmpty())
        QVERIFY(vars.set(d.resolve(QStringLiteral("ImageName")), picture));
    const DesignerCommands c = d.commands();
    // The fixed order of this list decides the order in which enabled names are collected, and the
    // expected lists follow it.
    const QList<std::pair<const char*, bool>> all{
        {"font", c.font},
        {"fill", c.fill},
        {"pictureChoose", c.pictureChoose},
        {"pictureDelete", c.pictureDelete},
        {"repeat", c.repeat},
        {"hyperlinkEdit", c.hyperlinkEdit},
        {"hyperlinkDelete", c.hyperlinkDelete},
        {"size", c.size},
        {"position", c.position},
        {"positionIsSpacing", c.positionIsSpacing},
        {"align", c.align},
        {"border", c.border},
        {"lineBreak", c.lineBreak},
        {"lineBreakChecked", c.lineBreakChecked},
        {"menu", c.menu},
        {"scrollbar", c.scrollbar},
        {"text", c.text},
    };
    QStringList on;
    for (const auto& [name, value] : all) {
        if (value)
            on << QLatin1String(name);
    }
    QCOMPARE(on, enabled);
}

void TestPageDesigner::dragStoresExactlyThePosition_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("after");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("values");
    // release gets the rect before and after the drag and the size of the area, 600 x 30 in this
    // slot, and returns whether anything was stored.
    QTest::newRow("logo") << "Logo" << QRect(0, 0, 50, 20) << QRect(30, 12, 50, 20)
                          << QStringList{"PosLogoLeft", "PosLogoTop"} << QStringList{"30", "12"};
    // Both coordinates clamp to 0; the top stays as it was, so only the left is written.
    QTest::newRow("negative ends at 0") << "Banner" << QRect(200, 0, 50, 20) << QRect(-15, -4, 50, 20)
                                        << QStringList{"PosBannerLeft"} << QStringList{"0"};
    // An unchanged rect writes nothing and leaves modified() false.
    QTest::newRow("same position writes nothing")
        << "Logo" << QRect(0, 0, 50, 20) << QRect(0, 0, 50, 20) << QStringList{} << QStringList{};
    // TopText3 stores into PosFrameTopText3…, and only the coordinate that moved is written.
    QTest::newRow("only top moved") << "TopText3" << QRect(65, 35, 40, 12) << QRect(65, 50, 40, 12)
                                    << QStringList{"PosFrameTopText3Top"} << QStringList{"50"};
    // the generator line keeps its distance from the footer's right and bottom edges
    QTest::newRow("generator line") << "Werbung" << QRect(500, 10, 80, 12) << QRect(400, 5, 80, 12)
                                    << QStringList{"PosWerbungBottom", "PosWerbungRight"} << QStringList{"13", "120"};
}

void TestPageDesigner::dragStoresExactlyThePosition()
{
    QFETCH(QString, element);
    QFETCH(QRect, before);
    QFETCH(QRect, after);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, values);
    DesignVars vars;
    PageDesigner d(vars);
    const auto old = snapshot(vars);
    // The return value and modified() must both be true exactly when some variable changed.
    QCOMPARE(d.release(element, before, after, QSize(600, 30)), !changed.isEmpty());
    QCOMPARE(changedNames(old, vars), changed);
    for (int i = 0; i < changed.size(); ++i)
        QCOMPARE(vars.get(changed[i]), values[i]);
    QCOMPARE(d.modified(), !changed.isEmpty());
}

void TestPageDesigner::resizeStoresTheSize_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("after");
    QTest::addColumn<int>("edges");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    // Dragging the right edge from 310 to 250 stores only the new width.
    QTest::newRow("tree width") << "Tree" << QRect(0, 90, 310, 400) << QRect(0, 90, 250, 400) << int(Qt::RightEdge)
                                << "WidthFrameTree"
                                << "250";
    QTest::newRow("header height") << "Header" << QRect(0, 0, 900, 90) << QRect(0, 0, 900, 120) << int(Qt::BottomEdge)
                                   << "HeightFrameHeader"
                                   << "120";
    // Pulling the top edge up from 470 to 460 grows the footer from 30 to 40.
    QTest::newRow("footer grows upwards")
        << "Footer" << QRect(0, 470, 900, 30) << QRect(0, 460, 900, 40) << int(Qt::TopEdge) << "HeightFrameFooter"
        << "40";
    // 600 wide, margin 10, scroll bar 15: 575 is the whole
    QTest::newRow("main panel as a percentage")
        << "MainPanel" << QRect(10, 10, 563, 300) << QRect(10, 10, 287, 300) << int(Qt::RightEdge) << "WidthTableMain"
        << "50%";
    QTest::newRow("search input") << "SearchInput" << QRect(80, 0, 100, 18) << QRect(80, 0, 140, 18)
                                  << int(Qt::RightEdge) << "WidthSearchInput"
                                  << "140";
    // resizeEdges returns 0 for elements that cannot be sized by dragging, and the slot then stops
    // after that check.
    QTest::newRow("left frame cannot be sized") << "Left" << QRect(0, 0, 50, 300) << QRect(0, 0, 80, 300) << 0 << ""
                                                << "";
    QTest::newRow("menu is sized by its dialog only")
        << "Menu" << QRect(0, 0, 300, 22) << QRect(0, 0, 400, 30) << 0 << ""
        << "";
}

void TestPageDesigner::resizeStoresTheSize()
{
    QFETCH(QString, element);
    QFETCH(QRect, before);
    QFETCH(QRect, after);
    QFETCH(int, edges);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    DesignVars vars;
    PageDesigner d(vars);
    // The edges must match exactly, such as only Qt::RightEdge for the tree width.
    QCOMPARE(int(d.resizeEdges(element)), edges);
    if (!edges)
        return;
    const auto old = snapshot(vars);
    // The area is 600 x 500 here; for MainPanel, a width of 287 out of the 575 px whole is 49.9 %,
    // stored as 50%.
    QVERIFY(d.release(element, before, after, QSize(600, 500)));
    // Exactly one variable changes on a resize.
    QCOMPARE(changedNames(old, vars), QStringList{variable});
    QCOMPARE(vars.get(variable), value);
}

void TestPageDesigner::boxesMoveBetweenAreas()
{
    DesignVars vars;
    PageDesigner d(vars);
    // The search box is placed at 300, 12 in the footer, so that the reset of its offsets on a
    // move can be seen.
    vars.set("PosSearchLeft", QStringLiteral("300"));
    vars.set("PosSearchTop", QStringLiteral("12"));
    QCOMPARE(d.boxArea(PageDesigner::Box::Search), QStringLiteral("footer"));
    // the same area again changes nothing
    QVERIFY(!d.setBoxArea(PageDesigner::Box::Search, QStringLiteral("footer")));
    QVERIFY(!d.modified());
    // Moving to another area stores the area name and resets the offsets to 10 and 5.
    QVERIFY(d.setBoxArea(PageDesigner::Box::Search, QStringLiteral("tree")));
    QCOMPARE(vars.get("PosSearch"), QStringLiteral("tree"));
    QCOMPARE(vars.get("PosSearchLeft"), QStringLiteral("10"));
    QCOMPARE(vars.get("PosSearchTop"), QStringLiteral("5"));
    QVERIFY(d.modified());

    // The cart box starts hidden, and each toggle flips VisibleCart between "0" and "1".
    QVERIFY(!d.boxVisible(PageDesigner::Box::Cart));
    d.toggleBoxVisible(PageDesigner::Box::Cart);
    QCOMPARE(vars.get("VisibleCart"), QStringLiteral("1"));
    d.toggleBoxVisible(PageDesigner::Box::Cart);
    // The second toggle leaves the cart hidden again, which the mock-up checks below rely on.
    QCOMPARE(vars.get("VisibleCart"), QStringLiteral("0"));

    // a hidden box is not in the mock-up unless the details are shown, and then as a substitute
    d.setMeasure(fixedMeasure);
    QVERIFY(!findItem(d.layout(QSize(1200, 700)), QStringLiteral("CartBox")));
    d.setDetails(true);
    const QList<MockItem> items = d.layout(QSize(1200, 700));
    const MockItem* box = findItem(items, QStringLiteral("CartBox"));
    QVERIFY(box);
    QVERIFY(box->substitute);
    // The substitute sits in the header, at (650, 20) within it.
    QCOMPARE(box->parent, QStringLiteral("Header"));
    QCOMPARE(box->rect.topLeft(), QPoint(650, 20));
    const MockItem* search = findItem(items, QStringLiteral("Search"));
    QVERIFY(search);
    QCOMPARE(search->parent, QStringLiteral("Tree"));
    // The offsets 10, 5 stored by the move show up as the position within Tree.
    QCOMPARE(search->rect.topLeft(), QPoint(10, 5));
}

void TestPageDesigner::mockupShowsStoredLook()
{
    // A real 64 x 32 picture file, because the mock-up takes the picture's size from the file.
    QTemporaryDir tmp;
    const QString logo = tmp.filePath(QStringLiteral("logo.png"));
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(logo));

    DesignVars vars;
    vars.set("Logo", logo);
    vars.set("PosLogoLeft", QStringLiteral("40"));
    vars.set("PosLogoTop", QStringLiteral("7"));
    vars.set("ColorHeader", QStringLiteral("#123456"));
    vars.set("ShopTitel", QStringLiteral("Gartenshop"));
    vars.set("FontShoptitel", QStringLiteral("georgia,times new roman,times, serif"));
    vars.set("FontSizeShoptitel", QStringLiteral("20px"));
    vars.set("FontColorShoptitel", QStringLiteral("#00FF00"));
    vars.set("FontStyleShoptitel", QStringLiteral("italic"));
    vars.set("BorderProdukt", QStringLiteral("dashed 3px #FF0000"));
    PageDesigner d(vars);
    d.setMeasure(fixedMeasure);
    const QList<MockItem> items = d.layout(QSize(1200, 700));

    const MockItem* header = findItem(items, QStringLiteral("Header"));
    QVERIFY(header);
    QCOMPARE(header->background, QColor(0x12, 0x34, 0x56));
    // The header spans the full 1200 width at the default height of 90.
    QCOMPARE(header->rect, QRect(0, 0, 1200, 90));
    const MockItem* picture = findItem(items, QStringLiteral("Logo"));
    QVERIFY(picture);
    QCOMPARE(picture->parent, QStringLiteral("Header"));
    // PosLogoLeft and PosLogoTop place the logo and the file gives its size: (40, 7) with 64 x 32.
    QCOMPARE(picture->rect, QRect(40, 7, 64, 32));
    QCOMPARE(picture->picture, logo);
    QVERIFY(!picture->handCursor);
    const MockItem* title = findItem(items, QStringLiteral("ShopTitel"));
    QVERIFY(title);
    QCOMPARE(title->text, QStringLiteral("Gartenshop"));
    // 120 is the PosShoptitelLeft default, and the text comes from ShopTitel.
    QCOMPARE(title->rect.topLeft(), QPoint(120, 5));
    // Only the first family of the comma list is used, and 20px becomes a pixel size of 20.
    QCOMPARE(title->font.font.family(), QStringLiteral("georgia"));
    QCOMPARE(title->font.font.pixelSize(), 20);
    QVERIFY(title->font.font.italic());
    QCOMPARE(title->font.color, QColor(0, 255, 0));
    // Repeated product areas carry a #n suffix in their id.
    const MockItem* product = findItem(items, QStringLiteral("ProduktArea#1"));
    QVERIFY(product);
    QVERIFY(product->hasBorder);
    QCOMPARE(product->border.style, BorderStyle::Dashed);
    QCOMPARE(product->border.width, 3);
    // empty globals show nothing without the details
    QVERIFY(!findItem(items, QStringLiteral("Banner")));
    QVERIFY(!findItem(items, QStringLiteral("FooterText1")));

    // Once HyperlinkLogo holds a link, the logo shows a hand cursor.
    vars.set("HyperlinkLogo", QStringLiteral("http://example.com\tHinweis\t0\t"));
    QVERIFY(findItem(d.layout(QSize(1200, 700)), QStringLiteral("Logo"))->handCursor);
}

void TestPageDesigner::framesFollowTheLayoutVariables_data()
{
    QTest::addColumn<QStringList>("settings"); // name=value
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QRect>("right");
    QTest::addColumn<QRect>("top");
    QTest::addColumn<QRect>("main");
    // 1400 x 800: header 90, footer 30, tree 310 -> centre 1090 x 680 at (310, 90)
    QTest::newRow("full width") << QStringList{"VisibleFrameCenter=0", "VisibleFrameMiddle=0"} << QRect() << QRect()
                                << QRect() << QRect(310, 90, 1090, 680);
    // The 1090 centre minus the 800 middle leaves 290, split 145 to each side: left at 310, middle
    // at 455, right at 1255.
    QTest::newRow("centred") << QStringList{"VisibleFrameCenter=1", "WidthFrameCenter=800", "VisibleFrameMiddle=0"}
                             << QRect(310, 90, 145, 680) << QRect(1255, 90, 145, 680) << QRect()
                             << QRect(455, 90, 800, 680);
    // The left frame is fixed at 60 and the 800 middle starts at 370; the right frame takes the
    // rest, 1090 - 60 - 800 = 230, at 1170.
    QTest::newRow("left only") << QStringList{"VisibleFrameCenter=1", "VisibleFrameCenterRight=0",
                                              "WidthFrameCenter=800", "WidthFrameCenterLeft=60", "VisibleFrameMiddle=0"}
                               << QRect(310, 90, 60, 680) << QRect(1170, 90, 230, 680) << QRect()
                               << QRect(370, 90, 800, 680);
    // A top frame of 70 pushes the main frame down to 160 and cuts its height to 680 - 70 = 610.
    QTest::newRow("top frame alone") << QStringList{"VisibleFrameCenter=0", "VisibleFrameMiddle=1",
                                                    "VisibleFrameMiddleTop=1", "HeightFrameMiddleTop=70"}
                                     << QRect() << QRect() << QRect(310, 90, 1090, 70) << QRect(310, 160, 1090, 610);
    // A middle wider than the 1090 centre drops both side frames, which come back as empty rects,
    // and the main frame fills the whole centre.
    QTest::newRow("middle wider than the page hides the sides")
        << QStringList{"VisibleFrameCenter=1", "WidthFrameCenter=1500", "VisibleFrameMiddle=0"} << QRect() << QRect()
        << QRect() << QRect(310, 90, 1090, 680);
}

void TestPageDesigner::framesFollowTheLayoutVariables()
{
    QFETCH(QStringList, settings);
    QFETCH(QRect, left);
    QFETCH(QRect, right);
    QFETCH(QRect, top);
    QFETCH(QRect, main);
    DesignVars vars;
    for (const QString& s : settings)
        QVERIFY(vars.set(s.section(u'=', 0, 0), s.section(u'=', 1)));
    PageDesigner d(vars);
    // frames() needs only the page size and the variables; no measure is set.
    const PageDesigner::Frames f = d.frames(QSize(1400, 800));
    QCOMPARE(f.left, left);
    QCOMPARE(f.right, right);
    QCOMPARE(f.top, top);
    QCOMPARE(f.main, main);
}

void TestPageDesigner::viewsAndSubstitutes()
{
    DesignVars vars;
    PageDesigner d(vars);
    d.setMeasure(fixedMeasure);
    // The default main view is the category list: Kategorie and repeated short descriptions, with
    // no detail text.
    QList<MockItem> items = d.layout(QSize(1200, 700));
    QVERIFY(findItem(items, QStringLiteral("Kategorie")));
    QVERIFY(findItem(items, QStringLiteral("Kurzbeschreibung#2")));
    QVERIFY(!findItem(items, QStringLiteral("Detailbeschreibung")));

    // The product view swaps these for the product's detail text.
    d.setMainView(PageDesigner::MainView::Product);
    items = d.layout(QSize(1200, 700));
    QVERIFY(!findItem(items, QStringLiteral("Kategorie")));
    QVERIFY(findItem(items, QStringLiteral("Detailbeschreibung")));

    d.setAdditionalDesign(true);
    // With the additional design on, the product area takes its colour from the _Free variable.
    vars.set("ColorProdukt_Free", QStringLiteral("#ABCDEF"));
    QCOMPARE(findItem(d.layout(QSize(1200, 700)), QStringLiteral("ProduktArea"))->background, QColor(0xAB, 0xCD, 0xEF));

    // The cart view switches the additional design off and shows the basket area instead of the
    // products.
    d.setCartView(true);
    QVERIFY(!d.additionalDesign());
    items = d.layout(QSize(1200, 700));
    QVERIFY(findItem(items, QStringLiteral("BasketArea")));
    QVERIFY(findItem(items, QStringLiteral("ButtonBasket")));
    QVERIFY(!findItem(items, QStringLiteral("ProduktArea")));
    // In the cart, the headline font comes from the Basket variables, compared through
    // displayFont.
    QCOMPARE(findItem(items, QStringLiteral("Bezeichnung"))->font.font.pixelSize(),
             displayFont(vars, u"BezeichnungBasket").font.pixelSize());

    // the details show stand-ins for the empty pictures and texts
    d.setCartView(false);
    // An empty picture shows nothing until details are on, and then it shows as a substitute at
    // (460, 2).
    QVERIFY(!findItem(d.layout(QSize(1200, 700)), QStringLiteral("HeaderImage3")));
    d.setDetails(true);
    items = d.layout(QSize(1200, 700));
    const MockItem* image = findItem(items, QStringLiteral("HeaderImage3"));
    QVERIFY(image);
    QVERIFY(image->substitute);
    QCOMPARE(image->rect.topLeft(), QPoint(460, 2));
    QVERIFY(findItem(items, QStringLiteral("FooterText2"))->substitute);
    // an HTML text shows as such
    vars.set("FooterText2", QStringLiteral("<html><body><p>Hallo</p></body></html>"));
    const MockItem* footer = findItem(d.layout(QSize(1200, 700)), QStringLiteral("FooterText2"));
    // A whole HTML document shows as a fixed marker instead of its text, and it is no longer a
    // substitute.
    QCOMPARE(footer->text, QStringLiteral("<<<HTML>>>"));
    QVERIFY(!footer->substitute);
}

void TestPageDesigner::directCommands()
{
    DesignVars vars;
    PageDesigner d(vars);
    d.select(QStringLiteral("BasketTo"));
    // BreakBasketTo starts checked, so the first toggle stores "0" and the second stores "1".
    QVERIFY(d.commands().lineBreakChecked);
    QVERIFY(d.toggleLineBreak());
    QCOMPARE(vars.get("BreakBasketTo"), QStringLiteral("0"));
    QVERIFY(d.toggleLineBreak());
    QCOMPARE(vars.get("BreakBasketTo"), QStringLiteral("1"));
    // not a number counts as 1
    vars.set("BreakBasketTo", QStringLiteral("x"));
    QVERIFY(d.commands().lineBreakChecked);

    // Cleared here, so that the modified() check below reflects only the fill colour calls.
    d.setModified(false);
    d.select(QStringLiteral("Header"));
    QVERIFY(!d.setFillColor(QColor())); // no colour is not allowed here
    // The refusal leaves the header's stored colour unchanged.
    QCOMPARE(vars.get("ColorHeader"), QStringLiteral("#FFFFFF"));
    QVERIFY(d.setFillColor(QColor(0x11, 0x22, 0x33)));
    // Colours are stored as upper-case #RRGGBB.
    QCOMPARE(vars.get("ColorHeader"), QStringLiteral("#112233"));
    QVERIFY(d.modified());
    d.select(QStringLiteral("Bezeichnung"));
    // For the headline, an invalid colour is accepted and empties the variable.
    QVERIFY(d.setFillColor(QColor()));
    QCOMPARE(vars.get("ColorBezeichnung"), QString());

    d.select(QStringLiteral("Logo"));
    // Setting a picture enables pictureDelete, and deleting the picture empties the Logo variable.
    QVERIFY(d.setPicture(QStringLiteral("logo.gif")));
    QVERIFY(d.commands().pictureDelete);
    QVERIFY(d.deletePicture());
    QCOMPARE(vars.get("Logo"), QString());
    QVERIFY(!d.deleteHyperlink()); // none set
    vars.set("HyperlinkLogo", QStringLiteral("a.html\t\t0\t"));
    // A stored link text makes deleteHyperlink succeed and clear it.
    QVERIFY(d.deleteHyperlink());
    QCOMPARE(vars.get("HyperlinkLogo"), QString());

    d.select(QStringLiteral("FooterText1"));
    QVERIFY(d.setText(QStringLiteral("Zeile 1\r\nZeile 2")));
    QCOMPARE(vars.get("FooterText1"), QStringLiteral("Zeile 1\r\nZeile 2"));
    // Setting the same text again returns false.
    QVERIFY(!d.setText(QStringLiteral("Zeile 1\r\nZeile 2")));

    d.select(QStringLiteral("TreeSelected"));
    // For a tree entry, the position dialog builds its names from Tree with the suffixes Ident and
    // Spacing, and it labels the top field as a spacing.
    const PositionRequest pos = d.positionRequest();
    QCOMPARE(pos.posName, QStringLiteral("Tree"));
    QCOMPARE(pos.leftSuffix, QStringLiteral("Ident"));
    QCOMPARE(pos.topSuffix, QStringLiteral("Spacing"));
    QCOMPARE(pos.topLabel, QStringLiteral("Abstand:"));
    QCOMPARE(pos.leftMin, 0);
    QCOMPARE(pos.topMax, 1000);
    d.select(QStringLiteral("Werbung"));
    // The generator line is measured from the right and from the bottom, as in the drag rows
    // above.
    QCOMPARE(d.positionRequest().leftLabel, QStringLiteral("Von rechts:"));
    QCOMPARE(d.positionRequest().topSuffix, QStringLiteral("Bottom"));
    d.select(QStringLiteral("Menu"));
    // The menu's size dialog edits the item width and the menu height, with minimums of 10 and 18.
    const SizeRequest size = d.sizeRequest();
    QCOMPARE(size.widthName, QStringLiteral("WidthMenuItem"));
    QCOMPARE(size.heightName, QStringLiteral("HeightMenu"));
    QCOMPARE(size.minHeight, 18);
    QCOMPARE(size.minWidth, 10);
    d.select(QStringLiteral("MainPanel"));
    // Only the main panel's width is a percentage; its height is not.
    QVERIFY(d.sizeRequest().widthPercent);
    QVERIFY(!d.sizeRequest().heightPercent);
}

void TestPageDesigner::mockupText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Hallo Welt"
                           << "Hallo Welt";
    // <br> and </p> become line breaks, &nbsp; becomes a space, and the trailing CRLF does not
    // show.
    QTest::newRow("breaks and blanks") << "a<br>b&nbsp;c</p>d\r\n"
                                       << "a\nb c\nd";
    // <p> starts a paragraph, so a blank line appears.
    QTest::newRow("paragraph") << "a<p>b"
                               << "a\n\nb";
    // Other tags are dropped, and &amp; becomes &.
    QTest::newRow("other tags removed") << "<b>fett</b> &amp; <i>kursiv</i>"
                                        << "fett & kursiv";
    // A whole document with <html> is not converted but replaced by a marker.
    QTest::newRow("whole document") << "<html><body>x</body></html>"
                                    << "<<<HTML>>>";
}

void TestPageDesigner::mockupText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The namespace is spelled out because the slot has the same name as the function.
    QCOMPARE(ladora::mockupText(text), shown);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; layout gets its text sizes from the
// fixed measure.
QTEST_GUILESS_MAIN(TestPageDesigner)
#include "tst_pagedesigner.moc"
