/*
 * Writes the top menu script js/js_menu_items.js and its style sheet from the shop's link records.
 * writeMenu picks the visible links in menu positions and works out each link's address, target,
 * picture and style, building one JavaScript item per link. On the way it feeds the noframes link
 * lists, the menu sitemap, the site keywords and the search entries held in RunState. Style
 * classes used by links add JavaScript style objects to st.menuDefs and CSS rules to
 * st.menuStyles. writeMenuStyles later puts st.menuStyles into css_menu.css, so writeMenu has to
 * run first.
 */
#include "design/designvars.h"
#include "generator/links.h"
#include "generator/nav.h"
#include "generator/navtext.h"
#include "generator/runstate.h"
#include "generator/runtext.h"

#include <algorithm>

namespace ladora {

using namespace gen;
using namespace nav;

void ShopNavigation::writeMenu(RunState& st)
{
    QVector<QSqlRecord> rows;
    for (const QSqlRecord& r : st.data.links()) {
        const int posi = number(r, "posi");
        // Only visible links whose posi is 1, 3, 5 or 6 go into the menu.
        if (flag(r, "sichtbar") && (posi == 1 || posi == 3 || posi == 5 || posi == 6))
            rows << r;
    }
    // stable_sort keeps links with equal sort_menu in the order the data gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
        return number(a, "sort_menu") < number(b, "sort_menu");
    });

    QString items;
    int built = 0;
    for (const QSqlRecord& r : rows) {
        const int kind = number(r, "kennung");
        // Kinds above 6 never appear in the menu. The contact link (1) needs a contact page and
        // the cart link (2) needs a cart.
        if (kind > 6 || (kind == 1 && !st.contactPresent) || (kind == 2 && !st.cartPresent))
            continue;
        const int id = number(r, "id");
        const QString text = column(r, "linktext");
        const QString plainText = captionToText(text);
        st.showProduct(plainText);
        const bool external = flag(r, "extern");
        const bool inWindow = flag(r, "infofenster");
        const bool popup = PopupSettings::parse(column(r, "popupdata")).popup;

        // An external link keeps its own address or becomes a popup call with window prefix "s".
        // Kind 1 links to the contact page, 2 to the basket, 4 to the home page, and every other
        // kind to its own link page.
        QString address;
        if (external)
            address = popupLink(column(r, "link"), column(r, "popupdata"), QStringLiteral("s"), inWindow, id);
        else if (kind == 1)
            address = linkPage(st, r, QStringLiteral("s_"), QStringLiteral("shopkontakt"), QString(), true);
        else if (kind == 2)
            address = QStringLiteral("shopbasket.html");
        else if (kind == 4)
            address = QStringLiteral("index_home.html");
        else
            address = linkPage(st, r, QStringLiteral("s_"), QStringLiteral("shoplink"), QString(), true);

        // The first item built, not the first row read, takes the first-item style, since skipped
        // rows do not raise built.
        QString style = built == 0 ? QStringLiteral("M_FIRST") : QStringLiteral("M_NEXT");
        const QString linkFormat = column(r, "linkformat");
        if (!linkFormat.isEmpty()) {
            const QString f = styleClass(linkFormat);
            // identifier() turns the class name into a JavaScript name: class "Rot Fett" gives
            // "Rot_Fett" and the style objects "MFRot_Fett" and "MNRot_Fett".
            const QString v = identifier(f);
            const QString cls = jsString(f);
            style = (built == 0 ? QStringLiteral("MF") : QStringLiteral("MN")) + v;
            st.menuStyles += cssRulesForMenu(linkFormat, QStringLiteral("TopOn")) +
                             cssRulesForMenu(linkFormat, QStringLiteral("TopOver"));
            // The {WIDTH_MENU_BORDER} and {WIDTH_MENU_SHADOW} placeholders stay in these
            // definitions. They are filled in the template later, because the width fills below
            // run after {MENU_DEFS} is inserted.
            st.menuDefs += QStringLiteral("\r\nvar css%1 = {\"ON\":\"%2TopOn\", \"OVER\":\"%2TopOver\"};").arg(v, cls);
            st.menuDefs +=
                QStringLiteral("\r\nvar MF%1 = {\"border\":{WIDTH_MENU_BORDER}, \"borders\":[{WIDTH_MENU_BORDER},"
                               "{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER}], "
                               "\"shadow\":{WIDTH_MENU_SHADOW}, \"color\":defcolor, \"css\":css%1};")
                    .arg(v);
            // The follow-on style differs from the first-item style only in the first entry of
            // "borders", which is 0 instead of the border width.
            st.menuDefs += QStringLiteral("\r\nvar MN%1 = {\"border\":{WIDTH_MENU_BORDER}, \"borders\":[0,"
                                          "{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER}], "
                                          "\"shadow\":{WIDTH_MENU_SHADOW}, \"color\":defcolor, \"css\":css%1};")
                               .arg(v);
        }

        // A link shown in the page opens in a frame: an external link in its own target mapped to
        // this shop's frame names, an internal link in the main frame. A link opening in a window
        // gets "_blank" only when it is external and has no popup. Any other window link has no
        // target, and targetPart is left out.
        QString target;
        if (!inWindow)
            target = external ? frameTarget(column(r, "linktarget"), st.shopNr) : st.mainFrame();
        else if (external && !popup)
            target = QStringLiteral("_blank");
        const QString targetPart =
            target.isEmpty() ? QString() : QStringLiteral(",\"target\":\"%1\"").arg(jsString(target));

        const QString image = column(r, "linkimage");
        // The image field is either a quoted picture URL or JavaScript null.
        const QString picture = pictureExists(st, image)
                                    ? QLatin1Char('"') + jsString(pictureUrl(st, image, true)) + QLatin1Char('"')
                                    : QStringLiteral("null");
        // Each item ends in a comma, the last one included.
        items += QStringLiteral("\r\n{code:\"%1\",url:\"%2\"%3,\"format\":{\"arrow\":null,\"image\":%4,\"style\":%5}},")
                     .arg(jsString(text), jsString(address), targetPart, picture, style);
        ++built;

        // Every kind except the cart (2) and the home page (4) is listed among the noframes links.
        // appendUnique keeps a repeated line from being added twice.
        if (kind == 0 || kind == 1 || kind == 3 || kind == 5 || kind == 6) {
            const QString line = QStringLiteral("  <a href=\"%1\">%2</a><br>").arg(address, plainText);
            appendUnique(st.noframesOther, line);
            appendUnique(st.noframesOtherHeader, line);
        }
        // The cart, kind 5, and any link whose caption has no plain text stay out of the sitemap.
        if (kind != 2 && kind != 5 && !plainText.isEmpty()) {
            QString item =
                QStringLiteral("<li><a class={SITEMAP_CLASS} href=\"%1\"%2>%3</a></li>")
                    .arg(address, target.isEmpty() ? QString() : QStringLiteral(" target=\"%1\"").arg(target),
                         plainText);
            // The home page link takes along the product entries filed under index_home.html.
            // takeProductEntries removes them, so they are listed only once.
            if (kind == 4)
                item += takeProductEntries(st, QStringLiteral("index_home.html"));
            st.sitemapMenu << item;
            addWords(st, 1024, st.siteKeywords, text, QStringLiteral(","));
        }
        if (designVars().get(u"VisibleSearch") == QLatin1String("1") && st.settings.searchLink && kind != 2)
            linkSearchEntry(st, r, address, inWindow);
        st.poll();
    }

    // Without the template no menu file is written, but the lists and st.menuStyles filled above
    // stay in RunState.
    if (templatePath(st, QStringLiteral("js_menu_items.js"), QStringLiteral("js")).isEmpty())
        return;
    QString t = readTemplate(st, QStringLiteral("js_menu_items.js"), QStringLiteral("js"));
    // The items and definitions are inserted before the fillAll calls, so the placeholders they
    // carry are filled as well.
    fillFirst(t, u"{MENU_ITEMS}", items);
    fillFirst(t, u"{MENU_DEFS}", st.menuDefs);
    fillAll(t, u"{COLOR_MENU_BUTTON}", var(u"ColorMenuButton"));
    fillAll(t, u"{COLOR_MENU_BUTTON_OVER}", var(u"ColorMenuButtonOver"));
    fillAll(t, u"{COLOR_MENU_BORDER}", var(u"ColorMenuBorder"));
    fillAll(t, u"{COLOR_MENU_SHADOW}", var(u"ColorMenuShadow"));
    fillAll(t, u"{WIDTH_MENU_BORDER}", var(u"WidthMenuBorder"));
    fillAll(t, u"{WIDTH_MENU_SHADOW}", var(u"WidthMenuShadow"));
    fillAll(t, u"{WIDTH_MENU_ITEM}", var(u"WidthMenuItem"));
    fillAll(t, u"{HEIGHT_MENU}", var(u"HeightMenu"));
    fillDesign(st, t);
    st.writeExport(QStringLiteral("js/js_menu_items.js"), t);
}

// The fixed menu fonts and colours come from design variables; st.menuStyles adds the rules for
// each link style class.
void ShopNavigation::writeMenuStyles(RunState& st)
{
    if (templatePath(st, QStringLiteral("css_menu.css"), QStringLiteral("css")).isEmpty())
        return;
    QString t = readTemplate(st, QStringLiteral("css_menu.css"), QStringLiteral("css"));
    fillAll(t, u"{FONTCOLOROVER_MENU}", var(u"FontColorOverMenu"));
    fillAll(t, u"{FONTUNDERLINEOVER_MENU}", var(u"FontUnderlineOverMenu"));
    fillAll(t, u"{POS_MENUITEM_TOP}", var(u"PosMenuItemTop"));
    fillAll(t, u"{POS_MENUITEM_LEFT}", var(u"PosMenuItemLeft"));
    fillAll(t, u"{ALIGN_MENUITEM}", var(u"AlignMenuItem"));
    fillAll(t, u"{FONT_MENU}", var(u"FontMenu"));
    fillAll(t, u"{FONTCOLOR_MENU}", var(u"FontColorMenu"));
    fillAll(t, u"{FONTUNDERLINE_MENU}", var(u"FontUnderlineMenu"));
    fillAll(t, u"{FONTSIZE_MENU}", var(u"FontSizeMenu"));
    fillAll(t, u"{FONTWEIGHT_MENU}", var(u"FontWeightMenu"));
    fillAll(t, u"{FONTSTYLE_MENU}", var(u"FontStyleMenu"));
    fillFirst(t, u"{MENU_STYLES}", st.menuStyles);
    fillDesign(st, t, true);
    st.writeExport(QStringLiteral("css/css_menu.css"), t);
}

} // namespace ladora
