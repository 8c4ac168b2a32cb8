/*
 * Builds the frame pages of the exported shop and the files its pages share. Each builder reads a
 * template, fills brace placeholders or cuts marked blocks by design variables and run state, runs
 * fillDesign and hands the text to st.writeExport. buildSharedFiles writes the css, images and js
 * folders, the basket and entry pages, then the frameset, header and footer. completeFrameset and
 * completeHeader later read index.html and index_header.html back to fill lists gathered in st, so
 * they run after those lists are complete. shownSideFrames reads the same variables as
 * applyFrameSizes and decides which frame pages buildSideFrames writes.
 */
#include "generator/frames.h"

#include "design/designvars.h"
#include "design/renderplaces.h"
#include "generator/basket.h"
#include "generator/runnavigation.h"
#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/fileio.h"
#include "support/metatags.h"
#include "support/tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ladora {

using namespace gen;

namespace {

QString token(const QString& name)
{
    // Example: token("POS_LOGO_LEFT") gives "{POS_LOGO_LEFT}".
    return QLatin1Char('{') + name + QLatin1Char('}');
}

void mkdirExport(RunState& st, const QString& sub)
{
    // mkpath also succeeds when the folder already exists, so only a real failure stops the run.
    if (!QDir().mkpath(st.exportPath(sub)))
        throw RunError(QStringLiteral("Das Verzeichnis '%1' kann nicht angelegt werden.")
                           .arg(QDir::toNativeSeparators(st.exportPath(sub))));
}

void copyFileOver(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so the target is removed first; owner write
    // permission is added before that so a read-only copy can be removed too.
    if (QFileInfo::exists(to)) {
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        QFile::remove(to);
    }
    if (!QFile::copy(from, to))
        throw RunError(QStringLiteral("Die Datei '%1' kann nicht nach '%2' kopiert werden.")
                           .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
}

void fillPositions(QString& t, const QString& ph, const QString& var)
{
    // Example: ph "LOGO" and var "Logo" fill every {POS_LOGO_LEFT} with the variable PosLogoLeft
    // and every {POS_LOGO_TOP} with PosLogoTop.
    fillAll(t, token(QStringLiteral("POS_") + ph + QStringLiteral("_LEFT")),
            gen::var(QStringLiteral("Pos") + var + QStringLiteral("Left")));
    fillAll(t, token(QStringLiteral("POS_") + ph + QStringLiteral("_TOP")),
            gen::var(QStringLiteral("Pos") + var + QStringLiteral("Top")));
}

QString joinList(const QStringList& lines)
{
    QString s = lines.join(QStringLiteral("\r\n"));
    // Trailing whitespace, line breaks included, is dropped. Example: "a" and "b\r\n" give
    // "a\r\nb"; an empty list gives an empty string.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

void buildFrameset(RunState& st)
{
    QString t = readTemplate(st, QStringLiteral("index_start.html"));
    const QString metatags = st.data.setting(QStringLiteral("metatags"));
    fillFirst(t, u"{METATAGS}", metaTagsForPage(t, metatags + st.generatorMetaTag()));
    fillFirst(t, u"{AUTOMATIC_DATE}", today());
    fillFirst(t, u"{DESCRIPTIONS}", metaTagValue(QStringLiteral("description"), metatags));
    fillFirst(t, u"{KEYWORDS}", metaTagValue(QStringLiteral("keywords"), metatags));
    // With the cart only the start marker goes and the script block stays; without it everything
    // from start to end marker is cut. The end marker is removed afterwards in both cases, since
    // it is still there when the block was kept.
    if (st.cartPresent)
        removeFirst(t, u"{SCRIPT_BASKET_START}");
    else
        cutBlock(t, u"{SCRIPT_BASKET_START}", u"{SCRIPT_BASKET_ENDE}");
    removeFirst(t, u"{SCRIPT_BASKET_ENDE}");
    // Comments are not stripped here: completeFrameset reads the file back, fills the menu styles
    // and noframes lists, and strips them then.
    applyFrameSizes(t);
    fillDesign(st, t);
    st.writeExport(QStringLiteral("index.html"), t);
}

void buildHeader(RunState& st)
{
    QString t;
    const QString subtitle = var(u"ShopUntertitel");
    if (isCompleteHtml(subtitle)) {
        // A subtitle that is a whole page becomes the header page, with the menu scripts added.
        t = subtitle;
        // The searches for </head> and </body> ignore case; a page lacking one of them gets no
        // insertion there.
        const qsizetype head = t.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
        // The inserted script sends the browser to {START_SIDE} when the page is opened outside a
        // frameset, where top.frames.length is 0.
        if (head >= 0)
            t.insert(
                head,
                QStringLiteral(
                    "<link rel=\"stylesheet\" type=\"text/css\" href=\"{STYLE_MENU}\">\r\n"
                    "<script type=\"text/javascript\" src=\"{SCRIPT_SHOP}\"></script>\r\n{SCRIPT_MENU_START}\r\n"
                    "<script type=\"text/javascript\" src=\"{SCRIPT_MENU}\"></script>\r\n"
                    "<script type=\"text/javascript\" src=\"{SCRIPT_MENU_ITEMS}\"></script>\r\n{SCRIPT_MENU_ENDE}\r\n"
                    "<script type=\"text/javascript\"><!--\r\nif(top.frames.length == 0) "
                    "top.location.href='{START_SIDE}';\r\n//--></script>\r\n<style type=\"text/css\">\r\n"
                    "#menu {position:absolute; z-index:1000; top:{POS_MENU_TOP}px; left:{POS_MENU_LEFT}px; "
                    "visibility:visible}\r\n</style>\r\n"));
        const qsizetype body = t.indexOf(QLatin1String("</body>"), 0, Qt::CaseInsensitive);
        // The menu block goes just before </body>; its markers are then kept or cut below, exactly
        // like those of a template header.
        if (body >= 0)
            t.insert(body, QStringLiteral("{SCRIPT_MENUCREATE_START}\r\n<div id=menu><script type=\"text/javascript\">"
                                          "var menu=new MenuCreate(\"MainMenu\",MENU_ITEMS,null);menu.initTop();"
                                          "</script></div>\r\n{SCRIPT_MENUCREATE_ENDE}\r\n{SCRIPT_MENUINIT_START}\r\n"
                                          "<script type=\"text/javascript\">\r\n  menu.init();\r\n  menu.show();\r\n"
                                          "</script>\r\n{SCRIPT_MENUINIT_ENDE}\r\n"));
    } else {
        t = readTemplate(st, QStringLiteral("index_header.html"));
    }

    fillAll(t, u"{HG_HEADER}", backgroundAttribute(st, var(u"HGHeader")));
    fillAll(t, u"{STYLEBODY_HEADER}", styleAttribute(var(u"StyleBodyHeader")));
    fillAll(t, u"{COLOR_HEADER}", bgColorAttribute(var(u"ColorHeader")));
    fillAll(t, u"{FONT_SHOPTITEL}", var(u"FontShopTitel"));
    fillAll(t, u"{FONT_SHOPUNTERTITEL}", var(u"FontShopUnterTitel"));
    fillAll(t, u"{FONT_SHOPUNTERTITEL2}", var(u"FontShopUnterTitel2"));
    fillPositions(t, QStringLiteral("SHOPTITEL"), QStringLiteral("Shoptitel"));
    fillPositions(t, QStringLiteral("SHOPUNTERTITEL"), QStringLiteral("ShopUntertitel"));
    fillPositions(t, QStringLiteral("SHOPUNTERTITEL2"), QStringLiteral("ShopUntertitel2"));
    fillPositions(t, QStringLiteral("LOGO"), QStringLiteral("Logo"));
    fillPositions(t, QStringLiteral("BANNER"), QStringLiteral("Banner"));
    for (int i = 1; i <= 10; ++i)
        fillPositions(t, QStringLiteral("HEADERIMAGE") + QString::number(i),
                      QStringLiteral("HeaderImage") + QString::number(i));

    // With a menu only the start markers go and the menu blocks stay, with the menu's position
    // filled in; without one each block is cut whole. The end markers are removed afterwards in
    // both cases.
    if (st.menuPresent) {
        removeFirst(t, u"{SCRIPT_MENU_START}");
        removeFirst(t, u"{SCRIPT_MENUCREATE_START}");
        removeFirst(t, u"{SCRIPT_MENUINIT_START}");
        fillAll(t, u"{POS_MENU_LEFT}", var(u"PosMenuLeft"));
        fillAll(t, u"{POS_MENU_TOP}", var(u"PosMenuTop"));
    } else {
        cutBlock(t, u"{SCRIPT_MENU_START}", u"{SCRIPT_MENU_ENDE}");
        cutBlock(t, u"{SCRIPT_MENUCREATE_START}", u"{SCRIPT_MENUCREATE_ENDE}");
        cutBlock(t, u"{SCRIPT_MENUINIT_START}", u"{SCRIPT_MENUINIT_ENDE}");
    }
    removeFirst(t, u"{SCRIPT_MENU_ENDE}");
    removeFirst(t, u"{SCRIPT_MENUCREATE_ENDE}");
    removeFirst(t, u"{SCRIPT_MENUINIT_ENDE}");

    QString header;
    // Only text that is not blank becomes a part, and each part's div has its id as its class too.
    // Example: "Shop" as ShopTitel gives <div id=shoptitel class=shoptitel>Shop</div> after
    // keepHtmlOrBreakLines.
    const auto part = [&header](const QString& id, const QString& text) {
        if (!text.trimmed().isEmpty())
            header += QStringLiteral("<div id=%1 class=%1>%2</div>").arg(id, keepHtmlOrBreakLines(text));
    };
    part(QStringLiteral("shoptitel"), var(u"ShopTitel"));
    // The subtitle joins the header text even when it is a whole page that became the template
    // above.
    part(QStringLiteral("shopuntertitel"), subtitle);
    part(QStringLiteral("shopuntertitel2"), var(u"ShopUntertitel2"));
    fillFirst(t, u"{HEADER_TEXT}", header);

    fillFirst(t, u"{HEADER_LOGO}",
              pageElement(st, QStringLiteral("logo"), QStringLiteral("Logo"), QStringLiteral("HyperlinkLogo")));
    fillFirst(t, u"{HEADER_BANNER}",
              pageElement(st, QStringLiteral("banner"), QStringLiteral("Banner"), QStringLiteral("HyperlinkBanner")));
    // The element name of the first image is "Headerimage1" and of the others "headerimage2" to
    // "headerimage10"; the variables are HeaderImage1 to HeaderImage10 throughout.
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString::number(i);
        fillFirst(t, token(QStringLiteral("HEADERIMAGE") + n),
                  pageElement(st, (i == 1 ? QStringLiteral("Headerimage") : QStringLiteral("headerimage")) + n,
                              QStringLiteral("HeaderImage") + n, QStringLiteral("HyperlinkHeaderImage") + n));
    }
    placeSearchAndCart(st, t, QStringLiteral("header"));
    fillDesign(st, t);
    st.writeExport(QStringLiteral("index_header.html"), t);
}

void buildFooter(RunState& st)
{
    QString t = readTemplate(st, QStringLiteral("index_footer.html"));
    fillAll(t, u"{HG_FOOTER}", backgroundAttribute(st, var(u"HGFooter")));
    fillAll(t, u"{STYLEBODY_FOOTER}", styleAttribute(var(u"StyleBodyFooter")));
    fillAll(t, u"{COLOR_FOOTER}", bgColorAttribute(var(u"ColorFooter")));
    for (int i = 1; i <= 2; ++i)
        fillPositions(t, QStringLiteral("FOOTERTEXT") + QString::number(i),
                      QStringLiteral("FooterText") + QString::number(i));
    for (int i = 1; i <= 12; ++i)
        fillPositions(t, QStringLiteral("FOOTERIMAGE") + QString::number(i),
                      QStringLiteral("FooterImage") + QString::number(i));
    // An empty footer text leaves its placeholder empty, otherwise it goes in a div footertext1 or
    // footertext2. Unlike the header parts, a text of only spaces still gets its div.
    for (int i = 1; i <= 2; ++i) {
        const QString n = QString::number(i);
        const QString text = var(QStringLiteral("FooterText") + n);
        fillFirst(t, token(QStringLiteral("FOOTERTEXT") + n),
                  text.isEmpty() ? QString()
                                 : QStringLiteral("<div id=footertext%1 class=footertext%1>%2</div>")
                                       .arg(n, keepHtmlOrBreakLines(text)));
    }
    for (int i = 1; i <= 12; ++i) {
        const QString n = QString::number(i);
        fillFirst(t, token(QStringLiteral("FOOTERIMAGE") + n),
                  pageElement(st, QStringLiteral("footerimage") + n, QStringLiteral("FooterImage") + n,
                              QStringLiteral("HyperlinkFooterImage") + n));
    }
    // The advertising include is looked up under the install folder ignoring case; when it is
    // missing, {_COPY} is filled with nothing.
    const QString advert = resolveCaseInsensitive(st.installDir, QStringLiteral("shopvorlagen/werbung.inc"));
    QString copy;
    if (!advert.isEmpty()) {
        copy = readTextFile(advert);
        fillGeneratorLine(st, copy);
    }
    fillFirst(t, u"{_COPY}", copy);
    placeSearchAndCart(st, t, QStringLiteral("footer"));
    fillDesign(st, t);
    st.writeExport(QStringLiteral("index_footer.html"), t);
}

void buildBasketPages(RunState& st)
{
    // A missing basket template writes nothing here, and a missing confirmation template ends the
    // method without error.
    copyThroughFiller(st, QStringLiteral("shopbasket.html"), QString(), QStringLiteral("shopbasket.html"));
    const QString okPath = templatePath(st, QStringLiteral("shopbasket_ok.html"));
    if (okPath.isEmpty())
        return;
    QString t = readTextFile(okPath);
    const QString picture = var(u"gBasketOk");
    // The picture is shown only when gBasketOk is set and pictureExists finds it; otherwise its
    // placeholder goes and the block between the ABBILDUNG markers is cut. The markers themselves
    // are removed in either case.
    if (!picture.trimmed().isEmpty() && pictureExists(st, picture)) {
        fillFirst(
            t, u"{ABBILDUNG_BASKET_OK}",
            QStringLiteral("<img src=\"%1\" border=0 alt=\"\" hspace=4 vspace=4>").arg(pictureUrl(st, picture, true)));
    } else {
        removeFirst(t, u"{ABBILDUNG_BASKET_OK}");
        cutBlock(t, u"{ABBILDUNG_START}", u"{ABBILDUNG_ENDE}");
    }
    removeFirst(t, u"{ABBILDUNG_START}");
    removeFirst(t, u"{ABBILDUNG_ENDE}");
    fillFirst(t, u"{WIDTH_TABLE_MAIN}", var(u"WidthTableWindowBasketOk"));
    fillFirst(t, u"{BUTTON_CONTINUE}",
              submitButton(st, QString(), var(u"TextButtonContinue"), QStringLiteral("buttonbasketok"), 2));
    fillDesign(st, t);
    st.writeExport(QStringLiteral("shopbasket_ok.html"), t);
}

void buildSideFrame(RunState& st, const QString& side)
{
    const QString lower = side.toLower();
    const QString upper = side.toUpper();
    QString t = readTemplate(st, QStringLiteral("index_frame") + lower + QStringLiteral(".html"));
    // Example: side "Left" reads index_frameleft.html and fills {POS_FRAMELEFTIMAGE1_LEFT} from
    // PosFrameLeftImage1Left, {FRAMELEFTIMAGE1} from the element frameleftimage1 and
    // {FRAMELEFTTEXT1} with a div framelefttext1, for numbers 1 to 8.
    for (int i = 1; i <= 8; ++i) {
        const QString n = QString::number(i);
        for (const char* kind : {"IMAGE", "TEXT"}) {
            const QString k = QLatin1String(kind);
            const QString v = k == QLatin1String("IMAGE") ? QStringLiteral("Image") : QStringLiteral("Text");
            fillFirst(t, token(QStringLiteral("POS_FRAME") + upper + k + n + QStringLiteral("_LEFT")),
                      var(QStringLiteral("PosFrame") + side + v + n + QStringLiteral("Left")));
            fillFirst(t, token(QStringLiteral("POS_FRAME") + upper + k + n + QStringLiteral("_TOP")),
                      var(QStringLiteral("PosFrame") + side + v + n + QStringLiteral("Top")));
        }
        fillFirst(t, token(QStringLiteral("FRAME") + upper + QStringLiteral("IMAGE") + n),
                  pageElement(st, QStringLiteral("frame") + lower + QStringLiteral("image") + n,
                              QStringLiteral("Frame") + side + QStringLiteral("Image") + n,
                              QStringLiteral("HyperlinkFrame") + side + QStringLiteral("Image") + n));
        const QString text = var(QStringLiteral("Frame") + side + QStringLiteral("Text") + n);
        fillFirst(t, token(QStringLiteral("FRAME") + upper + QStringLiteral("TEXT") + n),
                  text.isEmpty() ? QString()
                                 : QStringLiteral("<div id=frame%1text%2 class=frame%1text%2>%3</div>")
                                       .arg(lower, n, keepHtmlOrBreakLines(text)));
    }
    // Comments are stripped before fillDesign here, while the frameset and header strip theirs
    // only when they are completed.
    stripComments(t);
    fillDesign(st, t);
    st.writeExport(QStringLiteral("index_frame") + lower + QStringLiteral(".html"), t);

    const QString cssName = QStringLiteral("css_") + lower + QStringLiteral(".css");
    const QString cssPath = templatePath(st, cssName, QStringLiteral("css"));
    // Without the css template the frame page is still written, but no style sheet is.
    if (cssPath.isEmpty())
        return;
    QString css = readTextFile(cssPath);
    for (int i = 1; i <= 8; ++i) {
        const QString n = QString::number(i);
        // The empty entry makes the plain font token: for Left and 1, "" fills
        // {FONT_FRAMELEFT_TEXT1} from FontFrameLeftText1, and "UNDERLINE" fills
        // {FONTUNDERLINE_FRAMELEFT_TEXT1} from FontUnderlineFrameLeftText1.
        for (const char* prop : {"UNDERLINE", "WEIGHT", "SIZE", "", "STYLE", "COLOR"}) {
            const QString p = QLatin1String(prop);
            QString varProp = p.isEmpty() ? QString() : p.at(0) + p.mid(1).toLower();
            fillFirst(
                css, token(QStringLiteral("FONT") + p + QStringLiteral("_FRAME") + upper + QStringLiteral("_TEXT") + n),
                var(QStringLiteral("Font") + varProp + QStringLiteral("Frame") + side + QStringLiteral("Text") + n));
        }
    }
    stripComments(css);
    // The third argument is true for style sheets, as copyThroughFiller also passes it for the css
    // folder.
    fillDesign(st, css, true);
    st.writeExport(QStringLiteral("css/") + cssName, css);
}

} // namespace

void applyFrameSizes(QString& t)
{
    const int middle = varInt(u"VisibleFrameMiddle", 0);
    const int middleTop = varInt(u"VisibleFrameMiddleTop", 0);
    const int middleBottom = varInt(u"VisibleFrameMiddleBottom", 0);
    // Example, with the three height tokens side by side: top only with HeightFrameMiddleTop 80
    // gives "80," then "*" then nothing, so "80,*"; bottom only with 60 gives "*,60"; both give
    // "*,H,*" from HeightFrameMiddle in one step; neither gives HeightFrameMiddle alone, filled at
    // the end.
    if (middle != 0) {
        if (middleTop == 1 && middleBottom == 1)
            fillFirst(t, u"{HEIGHT_FRAME_MIDDLE_TOP}{HEIGHT_FRAME_MIDDLE}{HEIGHT_FRAME_MIDDLE_BOTTOM}",
                      QStringLiteral("*,") + var(u"HeightFrameMiddle") + QStringLiteral(",*"));
        if (middleTop == 1) {
            fillFirst(t, u"{HEIGHT_FRAME_MIDDLE_TOP}", var(u"HeightFrameMiddleTop") + QStringLiteral(","));
            removeFirst(t, u"{FRAME_MIDDLE_TOP_START}");
            fillFirst(t, u"{HEIGHT_FRAME_MIDDLE}", QStringLiteral("*"));
        } else {
            // A hidden top frame loses its block and its height token; the end marker goes below
            // in both branches.
            cutBlock(t, u"{FRAME_MIDDLE_TOP_START}", u"{FRAME_MIDDLE_TOP_ENDE}");
            removeFirst(t, u"{HEIGHT_FRAME_MIDDLE_TOP}");
        }
        removeFirst(t, u"{FRAME_MIDDLE_TOP_ENDE}");
        if (middleBottom == 1) {
            fillFirst(t, u"{HEIGHT_FRAME_MIDDLE_BOTTOM}", QStringLiteral(",") + var(u"HeightFrameMiddleBottom"));
            removeFirst(t, u"{FRAME_MIDDLE_BOTTOM_START}");
            fillFirst(t, u"{HEIGHT_FRAME_MIDDLE}", QStringLiteral("*"));
        } else {
            cutBlock(t, u"{FRAME_MIDDLE_BOTTOM_START}", u"{FRAME_MIDDLE_BOTTOM_ENDE}");
            removeFirst(t, u"{HEIGHT_FRAME_MIDDLE_BOTTOM}");
        }
        removeFirst(t, u"{FRAME_MIDDLE_BOTTOM_ENDE}");
        removeFirst(t, u"{FRAME_MIDDLE_START}");
        removeFirst(t, u"{FRAME_MIDDLE_START2}");
        fillFirst(t, u"{HEIGHT_FRAME_MIDDLE}", var(u"HeightFrameMiddle"));
    } else {
        cutBlock(t, u"{FRAME_MIDDLE_START}", u"{FRAME_MIDDLE_ENDE}");
        cutBlock(t, u"{FRAME_MIDDLE_START2}", u"{FRAME_MIDDLE_ENDE2}");
    }

    const int center = varInt(u"VisibleFrameCenter", 0);
    const int centerLeft = varInt(u"VisibleFrameCenterLeft", 0);
    const int centerRight = varInt(u"VisibleFrameCenterRight", 0);
    // Example: left only with WidthFrameCenterLeft 150 and WidthFrameCenter 600 gives "150,600,*",
    // the right frame taking the rest. With WidthFrameCenterLeft 0 the left frame block is cut and
    // its token removed below, giving "600,*".
    if (center != 0) {
        if (centerLeft == 1 && centerRight == 1) {
            fillFirst(t, u"{WIDTH_FRAME_CENTER_LEFT}{WIDTH_FRAME_CENTER}{WIDTH_FRAME_CENTER_RIGHT}",
                      QStringLiteral("*,") + var(u"WidthFrameCenter") + QStringLiteral(",*"));
        } else if (centerLeft == 1) {
            if (varInt(u"WidthFrameCenterLeft", 0) != 0)
                fillFirst(t, u"{WIDTH_FRAME_CENTER_LEFT}", var(u"WidthFrameCenterLeft") + QStringLiteral(","));
            else
                cutBlock(t, u"{FRAME_CENTER_LEFT_START}", u"{FRAME_CENTER_LEFT_ENDE}");
            fillFirst(t, u"{WIDTH_FRAME_CENTER_RIGHT}", QStringLiteral(",*"));
            removeFirst(t, u"{FRAME_CENTER_RIGHT_START}");
            removeFirst(t, u"{FRAME_CENTER_RIGHT_ENDE}");
        } else if (centerRight == 1) {
            if (varInt(u"WidthFrameCenterRight", 0) != 0)
                fillFirst(t, u"{WIDTH_FRAME_CENTER_RIGHT}", QStringLiteral(",") + var(u"WidthFrameCenterRight"));
            else
                cutBlock(t, u"{FRAME_CENTER_RIGHT_START}", u"{FRAME_CENTER_RIGHT_ENDE}");
            fillFirst(t, u"{WIDTH_FRAME_CENTER_LEFT}", QStringLiteral("*,"));
            removeFirst(t, u"{FRAME_CENTER_LEFT_START}");
            removeFirst(t, u"{FRAME_CENTER_LEFT_ENDE}");
        }
        removeFirst(t, u"{WIDTH_FRAME_CENTER_LEFT}");
        removeFirst(t, u"{WIDTH_FRAME_CENTER_RIGHT}");
        removeFirst(t, u"{FRAME_CENTER_START}");
        removeFirst(t, u"{FRAME_CENTER_START2}");
        fillFirst(t, u"{WIDTH_FRAME_CENTER}", var(u"WidthFrameCenter"));
    } else {
        cutBlock(t, u"{FRAME_CENTER_START}", u"{FRAME_CENTER_ENDE}");
        cutBlock(t, u"{FRAME_CENTER_START2}", u"{FRAME_CENTER_ENDE2}");
    }
    // Markers left over from whichever branch ran are removed here; side blocks that were not cut
    // above stay in the page.
    for (const char* m : {"{FRAME_MIDDLE_ENDE}", "{FRAME_MIDDLE_ENDE2}", "{FRAME_CENTER_ENDE}", "{FRAME_CENTER_ENDE2}",
                          "{FRAME_CENTER_LEFT_START}", "{FRAME_CENTER_LEFT_ENDE}", "{FRAME_CENTER_RIGHT_START}",
                          "{FRAME_CENTER_RIGHT_ENDE}"})
        removeFirst(t, QString::fromLatin1(m));
}

SideFrames shownSideFrames()
{
    SideFrames s;
    // A center side frame is shown when it is visible with a width of at least 1, or when the
    // other side is visible. Example: left visible with width 0 and right hidden gives no left
    // frame but a right one, the frame that takes the remaining width in applyFrameSizes. Top and
    // bottom follow their visibility alone.
    if (varInt(u"VisibleFrameCenter", 0) == 1) {
        const bool left = varInt(u"VisibleFrameCenterLeft", 0) == 1;
        const bool right = varInt(u"VisibleFrameCenterRight", 0) == 1;
        s.left = (left && varInt(u"WidthFrameCenterLeft", 0) >= 1) || right;
        s.right = (right && varInt(u"WidthFrameCenterRight", 0) >= 1) || left;
    }
    if (varInt(u"VisibleFrameMiddle", 0) == 1) {
        s.top = varInt(u"VisibleFrameMiddleTop", 0) == 1;
        s.bottom = varInt(u"VisibleFrameMiddleBottom", 0) == 1;
    }
    return s;
}

bool copyThroughFiller(RunState& st, const QString& name, const QString& subFolder, const QString& target)
{
    const QString path = templatePath(st, name, subFolder);
    // Returns false and writes nothing when the template is missing; most callers here ignore
    // that, so a missing optional file is just skipped.
    if (path.isEmpty())
        return false;
    QString text = readTextFile(path);
    fillDesign(st, text, subFolder == QLatin1String("css"));
    st.writeExport(target, text);
    return true;
}

void buildSharedFiles(RunState& st)
{
    // Each export subfolder is created before the first file written into it.
    mkdirExport(st, QStringLiteral("css"));

    // Own styles of tree nodes, for the tree style sheet written after the walk.
    for (int i = 2; i < st.tree.size() - 1; ++i) {
        // Nodes from index 2 up to the one before last are looked at. A visible node (cell "Y")
        // with its own menu style adds rules under TreeFirst at level 2 or less, and under Tree
        // deeper down.
        const TShopTreeNode& n = st.tree.node(i);
        if (n.cell(CellVisible) == QLatin1String("Y") && !n.cell(CellMenuStyle).isEmpty())
            st.treeStyles += treeStyleRules(n.cell(CellMenuStyle),
                                            n.level <= 2 ? QStringLiteral("TreeFirst") : QStringLiteral("Tree"));
    }

    const QString externDir = folderLookup(st.places, QStringLiteral("extern"));
    QString copyError;
    // The extern folder from the design places is copied whole, and a copy error ends the run.
    if (!externDir.isEmpty() && !copyTree(externDir, st.exportPath(QStringLiteral("extern")), &copyError))
        throw RunError(copyError);
    st.poll();

    const QString shopStyle = templatePath(st, QStringLiteral("css_sstyle.css"), QStringLiteral("css"));
    if (!shopStyle.isEmpty()) {
        QString css = readTextFile(shopStyle);
        // The shop style sheet gets more filling than other files: removeEinblenden, the generator
        // line and the fonts, all before fillDesign.
        removeEinblenden(css);
        fillGeneratorLine(st, css);
        fillFonts(st, css);
        fillDesign(st, css, true);
        st.writeExport(QStringLiteral("css/css_sstyle.css"), css);
    }
    copyThroughFiller(st, QStringLiteral("css_body.css"), QStringLiteral("css"), QStringLiteral("css/css_body.css"));
    // The cart style sheet is written only when the cart box is shown, and it goes through
    // fillCartBox rather than fillDesign.
    if (st.cartBoxShown) {
        const QString cartStyle = templatePath(st, QStringLiteral("css_cart.css"), QStringLiteral("css"));
        if (!cartStyle.isEmpty()) {
            QString css = readTextFile(cartStyle);
            fillCartBox(st, css);
            st.writeExport(QStringLiteral("css/css_cart.css"), css);
        }
    }
    st.poll();

    mkdirExport(st, QStringLiteral("images"));
    if (!st.designDir.isEmpty()) {
        const QString images = resolveCaseInsensitive(st.designDir, QStringLiteral("images"));
        if (!images.isEmpty()) {
            // Every file of the design's images folder, hidden ones too, is copied with its name
            // in lower case over any file already there; subfolders are not copied.
            const QFileInfoList files = QDir(images).entryInfoList(QDir::Files | QDir::Hidden);
            for (const QFileInfo& fi : files)
                copyFileOver(fi.absoluteFilePath(), st.exportPath(QStringLiteral("images/") + fi.fileName().toLower()));
        }
    }
    mkdirExport(st, QStringLiteral("js"));
    st.poll();

    copyThroughFiller(st, QStringLiteral("js_tree.js"), QStringLiteral("js"), QStringLiteral("js/js_tree.js"));
    copyThroughFiller(st, QStringLiteral("js_sscript.js"), QStringLiteral("js"), QStringLiteral("js/js_sscript.js"));
    // Without a navigation both the tree format and the search page are skipped.
    if (st.navigation)
        st.navigation->writeTreeFormat(st);
    // js_cookie.js is written before buildBasketScript writes js_basket.js, and both only when
    // there is a cart.
    if (st.cartPresent) {
        copyThroughFiller(st, QStringLiteral("js_cookie.js"), QStringLiteral("js"), QStringLiteral("js/js_cookie.js"));
        buildBasketScript(st);
    }
    if (st.menuPresent)
        copyThroughFiller(st, QStringLiteral("js_menu.js"), QStringLiteral("js"), QStringLiteral("js/js_menu.js"));
    copyThroughFiller(st, QStringLiteral("js_extside.js"), QStringLiteral("js"), QStringLiteral("js/js_extside.js"));
    copyThroughFiller(st, QStringLiteral("js_reloader.js"), QStringLiteral("js"), QStringLiteral("js/js_reloader.js"));
    buildPhoneFiles(st);
    st.poll();

    // The search page needs VisibleSearch to read exactly "1".
    if (var(u"VisibleSearch") == QLatin1String("1") && st.navigation)
        st.navigation->writeSearchPage(st);
    if (st.cartPresent)
        buildBasketPages(st);

    // The entry page is copied under its own name only when it is a plain name and a template for
    // it is found.
    const QString entry = designVars().entryPage.trimmed();
    if (!entry.isEmpty() && isPlainName(entry) && !templatePath(st, entry).isEmpty())
        copyThroughFiller(st, entry, QString(), entry);
    st.poll();

    // The frameset, header and footer come last; index.html and index_header.html keep
    // placeholders that completeFrameset and completeHeader fill later.
    buildFrameset(st);
    buildHeader(st);
    buildFooter(st);
}

void buildOrderPrintPage(RunState& st)
{
    // Without the template nothing is written and no error is raised.
    copyThroughFiller(st, QStringLiteral("bestellung_print.html"), QString(), QStringLiteral("bestellung_print.html"));
}

void buildSideFrames(RunState& st)
{
    // Up to four frame pages are built, and each side's page and style sheet only when
    // shownSideFrames reports that side.
    const SideFrames s = shownSideFrames();
    if (s.left)
        buildSideFrame(st, QStringLiteral("Left"));
    if (s.right)
        buildSideFrame(st, QStringLiteral("Right"));
    if (s.top)
        buildSideFrame(st, QStringLiteral("Top"));
    if (s.bottom)
        buildSideFrame(st, QStringLiteral("Bottom"));
}

void buildWindowStyles(RunState& st)
{
    copyThroughFiller(st, QStringLiteral("css_window.css"), QStringLiteral("css"),
                      QStringLiteral("css/css_window.css"));
}

void completeHeader(RunState& st)
{
    // When index_header.html was not written there is nothing to complete.
    if (!st.exportExists(QStringLiteral("index_header.html")))
        return;
    QString t = st.readExport(QStringLiteral("index_header.html"));
    // The header's other links are joined one per line with CRLF; the comments buildHeader left in
    // the page are stripped after that.
    fillFirst(t, u"{NOFRAMES_LINKS_SONSTIGE_HEADER}", joinList(st.noframesOtherHeader));
    stripComments(t);
    st.writeExport(QStringLiteral("index_header.html"), t);
}

void completeFrameset(RunState& st)
{
    if (!st.exportExists(QStringLiteral("index.html")))
        return;
    QString t = st.readExport(QStringLiteral("index.html"));
    // The menu styles and the two noframes lists fill the first occurrence of each placeholder,
    // and the comments are stripped afterwards.
    fillFirst(t, u"{MENU_STYLES}", st.menuStyles);
    fillFirst(t, u"{NOFRAMES_LINKS_KATEGORIEN}", joinList(st.noframesCategories));
    fillFirst(t, u"{NOFRAMES_LINKS_SONSTIGE}", joinList(st.noframesOther));
    stripComments(t);
    st.writeExport(QStringLiteral("index.html"), t);
}

} // namespace ladora
