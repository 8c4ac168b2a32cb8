/*
 * Builds the HTML pages of the shop's link records (service, contact, imprint, sitemap, own pages,
 * order result pages) and works out the addresses that point at them. linkPage reads the link's
 * template in its framed or frameless form and uses the kStyles table to turn generic style
 * placeholders into the design placeholders of the kind's group. It then fills buttons, picture,
 * address fields, description, contact form and metatags, passes the text through the design
 * filler and writes it to the export. Page files of kinds up to 6 are recorded in m_linkPages, and
 * the sitemap page (kind 5) leaves its file, metatags, title and class behind for the sitemap
 * step. A page already in the export is not rebuilt; only its address is returned.
 */
#include "design/designvars.h"
#include "generator/links.h"
#include "generator/nav.h"
#include "generator/navtext.h"
#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/fileio.h"

namespace ladora {

using namespace gen;
using namespace nav;

namespace {

// Kind groups of the link page styles: service, contact pages, imprint, sitemap and own pages, order
// result pages, any other kind.
enum Group { GService, GContact, GImprint, GOwn, GBasket, GOther };

// Maps a link's kennung to the style group that indexes kStyles, kWindowStyles and kTableWidth.
// Kinds 1, 50 and 60 share the contact group, 5 and 6 the own-page group, 70 and 80 the basket
// group, and an unlisted kind such as 4 falls to GOther.
Group groupOf(int kind)
{
    switch (kind) {
    case 0:
        return GService;
    case 1:
    case 50:
    case 60:
        return GContact;
    case 3:
        return GImprint;
    case 5:
    case 6:
        return GOwn;
    case 70:
    case 80:
        return GBasket;
    default:
        return GOther;
    }
}

// A style placeholder's replacement per group. "+" at the end: a frameless page gets "_FREE" before
// the closing brace; "|X": a frameless page gets X instead (nothing when X is empty).
struct StyleRow
{
    // The generic placeholder as it stands in a link page template.
    const char* placeholder;
    // One definition per Group, indexed by the Group value, so the order must follow the enum.
    const char* values[6];
};

// Every row is applied to every link page in step 2. For GService on a frameless page,
// "{COLOR_BEZEICHNUNG_SERVICE}+" becomes "{COLOR_BEZEICHNUNG_SERVICE_FREE}".
// "{COLOR_MORE_SERVICE}|" stays as it is when framed and turns into nothing when frameless, and an
// empty definition always removes the placeholder.
const StyleRow kStyles[] = {
    {"{COLOR_BEZEICHNUNG}",
     {"{COLOR_BEZEICHNUNG_SERVICE}+", "{COLOR_BEZEICHNUNG_KONTAKT}+", "{COLOR_BEZEICHNUNG_IMPRESSUM}+",
      "{COLOR_BEZEICHNUNG_EIGEN}+", "{COLOR_BEZEICHNUNG_BASKET}", "{COLOR_BEZEICHNUNG}+"}},
    {"{HG_BEZEICHNUNG}",
     {"{HG_BEZEICHNUNG_SERVICE}+", "{HG_BEZEICHNUNG_KONTAKT}+", "{HG_BEZEICHNUNG_IMPRESSUM}+",
      "{HG_BEZEICHNUNG_EIGEN}+", "{HG_BEZEICHNUNG_BASKET}", "{HG_BEZEICHNUNG}+"}},
    {"{STYLE_HG_BEZEICHNUNG}",
     {"{STYLE_HG_BEZEICHNUNG_SERVICE}+", "{STYLE_HG_BEZEICHNUNG_KONTAKT}+", "{STYLE_HG_BEZEICHNUNG_IMPRESSUM}+",
      "{STYLE_HG_BEZEICHNUNG_EIGEN}+", "{STYLE_HG_BEZEICHNUNG_BASKET}", "{STYLE_HG_BEZEICHNUNG}+"}},
    {"{COLOR_MORE}",
     {"{COLOR_MORE_SERVICE}|", "{COLOR_MORE_KONTAKT}", "{COLOR_MORE_IMPRESSUM}", "{COLOR_MORE_EIGEN}|{COLOR_MORE_FREE}",
      "{COLOR_MORE_BASKET}", "{COLOR_MORE}+"}},
    {"{HG_MORE}",
     {"{HG_MORE_SERVICE}", "{HG_MORE_KONTAKT}", "{HG_MORE_IMPRESSUM}", "{HG_MORE_EIGEN}|{HG_MORE_FREE}",
      "{HG_MORE_BASKET}", "{HG_MORE}+"}},
    {"{STYLE_HG_MORE}",
     {"{STYLE_HG_MORE_SERVICE}", "{STYLE_HG_MORE_KONTAKT}", "{STYLE_HG_MORE_IMPRESSUM}",
      "{STYLE_HG_MORE_EIGEN}|{STYLE_HG_MORE_FREE}", "{STYLE_HG_MORE_BASKET}", "{STYLE_HG_MORE}+"}},
    {"{COLOR_PRODUKT}",
     {"{COLOR_WINDOWINNER_SERVICE}+", "{COLOR_WINDOWINNER_KONTAKT}+", "{COLOR_WINDOWINNER_IMPRESSUM}+",
      "{COLOR_WINDOWINNER}+", "{COLOR_BASKET}", "{COLOR_WINDOWINNER}+"}},
    {"{HG_PRODUKT}",
     {"{HG_WINDOW_INNER_SERVICE}+", "{HG_WINDOW_INNER_KONTAKT}+", "{HG_WINDOW_INNER_IMPRESSUM}+", "{HG_WINDOW_INNER}+",
      "", "{HG_WINDOW_INNER}+"}},
    {"{STYLE_HG_PRODUKT}",
     {"{STYLE_HG_WINDOW_INNER_SERVICE}+", "{STYLE_HG_WINDOW_INNER_KONTAKT}+", "{STYLE_HG_WINDOW_INNER_IMPRESSUM}+",
      "{STYLE_HG_WINDOW_INNER}+", "", "{STYLE_HG_WINDOW_INNER}+"}},
    {"{BORDER_PRODUKT}",
     {"{BORDER_WINDOW_SERVICE}+", "{BORDER_WINDOW_KONTAKT}+", "{BORDER_WINDOW_IMPRESSUM}+", "{BORDER_WINDOW}+",
      "{BORDER_BASKET}", "{BORDER_WINDOW}+"}},
};

// Only for pages that open in an info window.
const StyleRow kWindowStyles[] = {
    {"{COLOR_MAIN}",
     {"{COLOR_WINDOW_SERVICE}", "{COLOR_WINDOW_KONTAKT}", "{COLOR_WINDOW_IMPRESSUM}", "{COLOR_WINDOW}", "{COLOR_MAIN}",
      "{COLOR_WINDOW}"}},
    {"{HG_MAIN}",
     {"{HG_WINDOW_SERVICE}", "{HG_WINDOW_KONTAKT}", "{HG_WINDOW_IMPRESSUM}", "{HG_WINDOW}", "{HG_MAIN}",
      "{HG_WINDOW}"}},
    {"{STYLEBODY_MAIN}",
     {"{STYLEBODY_WINDOW_SERVICE}", "{STYLEBODY_WINDOW_KONTAKT}", "{STYLEBODY_WINDOW_IMPRESSUM}", "{STYLEBODY_WINDOW}",
      "{STYLEBODY_MAIN}", "{STYLEBODY_WINDOW}"}},
};

// Design variable names for the window table width, in Group order; only pages that open in an
// info window use them.
const char* const kTableWidth[6] = {"WidthTableWindowService", "WidthTableWindowKontakt", "WidthTableWindowImpressum",
                                    "WidthTableWindow",        "WidthTableMain",          "WidthTableWindow"};

// Turns a kStyles definition into its text for a framed or frameless page. The bar is checked
// first, so a definition with a bar is never treated as a "+" one. Example:
// "{HG_MORE_EIGEN}|{HG_MORE_FREE}" gives "{HG_MORE_EIGEN}" when framed and "{HG_MORE_FREE}" when
// not.
QString styleValue(const char* definition, bool framed)
{
    QString v = QLatin1String(definition);
    const qsizetype bar = v.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        return framed ? v.left(bar) : v.mid(bar + 1);
    if (v.endsWith(QLatin1Char('+'))) {
        // After the "+" is chopped, size() - 1 is the position of the closing brace, so "_FREE"
        // lands just inside it.
        v.chop(1);
        if (!framed)
            v.insert(v.size() - 1, QLatin1String("_FREE"));
    }
    return v;
}

// The class attribute is unquoted and is the class name plus suffix, e.g. div("untertitel",
// "_free", x) gives <div class=untertitel_free>x</div>.
QString div(const QString& cls, const QString& suffix, const QString& text)
{
    return QStringLiteral("<div class=") + cls + suffix + QLatin1Char('>') + text + QStringLiteral("</div>");
}

// Removes at most one trailing comma.
QString chopComma(QString s)
{
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

// The metatags of a link page: its own, none, or those of the home page, by its metatag mode.
QString linkMetatags(const RunState& st, const QSqlRecord& r)
{
    // Metatag mode 2 uses the link's own metatags, 3 uses none, and any other value uses the home
    // page's.
    switch (number(r, "metatag_id")) {
    case 2:
        return column(r, "metatags");
    case 3:
        return QString();
    default:
        return st.homeMetatags;
    }
}

// The page the preview contact form posts to: the kind-60 link's result page name when such a link
// exists, else a fixed name. The caller appends ".html".
QString failurePage(const RunState& st)
{
    const QSqlRecord* failure = st.data.linkOfKind(60);
    return failure ? resultPageName(*failure, 60) : QStringLiteral("kontakt_nio");
}

} // namespace

// A trimmed page name that passes isPlainName is used lowercased and without an added extension.
// Otherwise the name is prefix + id + ".html", lowercased, e.g. prefix "l_" and id 12 give
// "l_12.html".
QString ShopNavigation::linkPageFile(const QSqlRecord& link, const QString& prefix, const QString& pageName)
{
    const QString name = pageName.trimmed();
    if (!name.isEmpty() && isPlainName(name))
        return name.toLower();
    return (prefix + QString::number(number(link, "id")) + QStringLiteral(".html")).toLower();
}

// With a cart, the basket page's shipping info is the answer; without navigation there is none.
// Otherwise it is the first visible, non-extern, non-window own page (kind 6) whose caption text
// contains "Versand" in any case.
QString ShopNavigation::shippingInfoAddress(const RunState& st)
{
    if (st.cartPresent)
        return QStringLiteral("shopbasket.html?info=versand");
    if (!st.navigation)
        return {};
    for (const QSqlRecord& r : st.data.links()) {
        if (number(r, "kennung") != 6 || !flag(r, "sichtbar") || flag(r, "extern") || flag(r, "infofenster") ||
            !captionToText(column(r, "linktext")).contains(QLatin1String("Versand"), Qt::CaseInsensitive))
            continue;
        // the menu's pages and the tree's pages, as writeMenu() and treeLinks() name them
        const int posi = number(r, "posi");
        // A menu page (posi 1) counts only when the menu exists; tree pages (posi 2 or 4) always
        // count; any other posi is skipped.
        if (posi == 1 && st.menuPresent)
            return linkPageFile(r, QStringLiteral("s_"), QString());
        if (posi == 2 || posi == 4)
            return linkPageFile(r, QStringLiteral("l_"), QString());
    }
    // Empty when no link matches.
    return {};
}

// Returns what other pages link to: the page file, or a windowopen call when the page opens in an
// info window. Page files of kinds up to 6 are recorded even when the page already exists.
QString ShopNavigation::linkPage(RunState& st, const QSqlRecord& r, const QString& prefix, const QString& templateName,
                                 const QString& pageName, bool fromMenu)
{
    const int kind = number(r, "kennung");
    const QSqlRecord* contact = st.data.linkOfKind(1);
    const bool contactPage = kind == 50 || kind == 60;
    // The contact form's result pages follow the contact link's frame and window.
    const bool framed = contactPage ? (contact && flag(*contact, "rahmen")) : flag(r, "rahmen");
    // Without a contact link, the result pages 50 and 60 are frameless and open in no window.
    const bool inWindow = contactPage ? (contact && flag(*contact, "infofenster")) : flag(r, "infofenster");
    // The suffix picks both the frameless template and the frameless class names.
    const QString suffix = framed ? QString() : QStringLiteral("_free");
    const QString pageFile = linkPageFile(r, prefix, pageName);
    const Group g = groupOf(kind);

    QString windowName = QStringLiteral("Linkwindow");
    const char* widthVar = "WidthWindow";
    const char* heightVar = "HeightWindow";
    // Window name and size variables per kind. The sitemap gets its own window name but keeps the
    // generic size variables.
    switch (kind) {
    case 0:
        windowName = QStringLiteral("Servicewindow"), widthVar = "WidthWindowService",
        heightVar = "HeightWindowService";
        break;
    case 1:
        windowName = QStringLiteral("Kontaktwindow"), widthVar = "WidthWindowKontakt",
        heightVar = "HeightWindowKontakt";
        break;
    case 3:
        windowName = QStringLiteral("Impressumwindow"), widthVar = "WidthWindowImpressum",
        heightVar = "HeightWindowImpressum";
        break;
    case 5:
        windowName = QStringLiteral("Sitemapwindow");
        break;
    default:
        break;
    }
    QString address = pageFile;
    if (inWindow) {
        // The window name carries the shop number, e.g. "Kontaktwindow7" for shop 7.
        address = QStringLiteral("javascript:windowopen('%1','%2%3',%4,%5)")
                      .arg(pageFile, windowName, QString::number(st.shopNr), var(QLatin1String(widthVar)),
                           var(QLatin1String(heightVar)));
        if (fromMenu && kind == 6)
            address += QLatin1Char(';');
    }
    // Each file is listed once; the result pages (kinds 50 to 80) are never listed.
    if (kind <= 6 && !m_linkPages.contains(pageFile))
        m_linkPages << pageFile;
    // An existing export file is left untouched, but the address and the m_linkPages entry above
    // still hold.
    if (st.exportExists(pageFile))
        return address;

    // The template is the name plus the suffix, e.g. "link" gives "link.html" framed and
    // "link_free.html" frameless. With no template name the text starts empty.
    QString t = templateName.isEmpty() ? QString() : readTemplate(st, templateName + suffix + QStringLiteral(".html"));

    // 2: the page's style placeholders become the design placeholders of its kind.
    for (const StyleRow& row : kStyles)
        fillAll(t, QString::fromLatin1(row.placeholder), styleValue(row.values[g], framed));
    QString textClass;
    QString windowClass;
    QString buttonClass;
    // The basket group takes no suffix and has no window class. Own pages and other kinds share
    // the default, whose text class is only the suffix.
    switch (g) {
    case GService:
        textClass = QStringLiteral("service") + suffix, windowClass = QStringLiteral("windowservice") + suffix,
        buttonClass = QStringLiteral("buttonservice");
        break;
    case GContact:
        textClass = QStringLiteral("service") + suffix, windowClass = QStringLiteral("windowkontakt") + suffix,
        buttonClass = QStringLiteral("buttonkontakt") + suffix;
        break;
    case GImprint:
        textClass = QStringLiteral("impressum") + suffix, windowClass = QStringLiteral("windowimpressum") + suffix,
        buttonClass = QStringLiteral("buttonimpressum");
        break;
    case GBasket:
        textClass = QStringLiteral("basket"), buttonClass = QStringLiteral("buttonbasket");
        break;
    default:
        textClass = suffix, windowClass = QStringLiteral("window") + suffix, buttonClass = QStringLiteral("button");
        break;
    }
    // For the order result page, the onLoad attribute goes directly in front of the first
    // {COLOR_MAIN}, wherever the template puts it.
    if (kind == 70) {
        const qsizetype at = t.indexOf(QLatin1String("{COLOR_MAIN}"));
        if (at >= 0)
            t.insert(at, QStringLiteral(" onLoad=\"parent.clearWarenkorb()\""));
    }

    // 3: buttons and the window styles.
    fillAll(t, u"{BUTTON_KONTAKT_SUBMIT}", submitButton(st, QString(), var(u"TextButtonSend"), buttonClass, 1));
    if (inWindow) {
        fillAll(t, u"{BUTTON_CLOSE}", submitButton(st, QString(), var(u"TextButtonClose"), buttonClass, 2));
        // The window rows are taken verbatim, with no "+" or "|" handling.
        for (const StyleRow& row : kWindowStyles)
            fillAll(t, QString::fromLatin1(row.placeholder), QLatin1String(row.values[g]));
        fillAll(t, u"{WIDTH_TABLE_MAIN}", var(QLatin1String(kTableWidth[g])));
        fillAll(t, u"{STYLE_BODY}", QStringLiteral("{STYLE_WINDOW}"));
    }

    // 4: the more-info and picture blocks come out; they go back below when wanted.
    const QString more = cutBlock(t, u"{MEHRINFO_START}", u"{MEHRINFO_ENDE}");
    const QString pictureBlock = cutBlock(t, u"{ABBILDUNG_START}", u"{ABBILDUNG_ENDE}");

    // 5: automatic texts.
    const QString metatags = linkMetatags(st, r) + st.generatorMetaTag();
    const bool wantDesc = metatags.contains(QLatin1String("{AUTOMATIC_DESCRIPTIONS}"));
    const bool wantKeys = metatags.contains(QLatin1String("{AUTOMATIC_KEYWORDS}"));
    // For contact and order kinds the name column is left out of the automatic texts; for the
    // contact form (kind 1) it holds the form action used in step 9.
    const bool contactKinds = kind == 1 || kind == 50 || kind == 60 || kind == 70 || kind == 80;
    QString autoDesc;
    QString autoKeys;
    QStringList sources = {column(r, "linktext"), column(r, "bezeichnung"), column(r, "untertitel"),
                           column(r, "firmenname")};
    if (!contactKinds)
        sources << column(r, "name");
    // Descriptions are capped at 255 and joined by spaces, keywords at 1024 and joined by commas.
    // Keywords add the address fields only for non-contact kinds, and the description in every
    // case.
    if (wantDesc)
        for (const QString& s : sources)
            addWords(st, 255, autoDesc, s, QStringLiteral(" "));
    if (wantKeys) {
        QStringList keys = sources;
        if (!contactKinds)
            keys << column(r, "strasse") << column(r, "plz") << column(r, "ort") << column(r, "email");
        keys << column(r, "beschreibung");
        for (const QString& s : keys)
            addWords(st, 1024, autoKeys, s, QStringLiteral(","));
    }

    // 6: the picture.
    const QString picture = column(r, "abbildung");
    const QString align = column(r, "ausrichtung");
    const bool hasPicture = pictureExists(st, picture);
    // The picture block goes back only when the picture file exists, with its first align
    // placeholder filled; the fill below then serves the next occurrence.
    if (hasPicture) {
        insertBefore(t, u"{ABBILDUNG_ENDE}", pictureBlock);
        fillFirst(t, u"{ALIGN_ABBILDUNG}", align);
    }
    removeFirst(t, u"{ABBILDUNG_ENDE}");
    fillFirst(t, u"{ABBILDUNG}",
              hasPicture
                  ? QStringLiteral("<img src=\"%1\" border=0 alt=\"\" hspace=4 vspace=4>").arg(pictureUrl(st, picture))
                  : QString());
    fillFirst(t, u"{ALIGN_ABBILDUNG}", align);

    // 7 and 8: texts.
    const QString linkText = captionToText(column(r, "linktext"));
    fillAll(t, u"{TITLE}", linkText);
    // Basket pages read their own subtitle and sum columns, and own pages (kind 6) use the "eigen"
    // heading and more classes.
    const bool basket = g == GBasket;
    const QString subtitleField = basket ? QStringLiteral("basketuntertitel") : QStringLiteral("untertitel");
    const QString descriptionField = basket ? QStringLiteral("basketzsumme") : QStringLiteral("beschreibung");
    const QString headingField = kind == 6 ? QStringLiteral("bezeichnungeigen") : QStringLiteral("bezeichnung");
    const QString moreField = kind == 6 ? QStringLiteral("moreeigen") : QStringLiteral("more");
    const QString contactTextClass = (kind == 1 || kind == 50 || kind == 60) ? QStringLiteral("text") : QString();
    // The class is the field name plus the text class, e.g. an own page framed gives
    // "bezeichnungeigen" and frameless "bezeichnungeigen_free".
    fillAll(t, u"{BEZEICHNUNG}", div(headingField, textClass, column(r, "bezeichnung")));
    fillAll(t, u"{UNTERTITEL}", div(subtitleField, windowClass, column(r, "untertitel")));
    // An empty value removes the placeholder instead of leaving an empty div.
    const auto optional = [&](QStringView placeholder, const QString& value, const QString& markup) {
        fillFirst(t, placeholder, value.isEmpty() ? QString() : markup);
    };
    optional(u"{FIRMENNAME}", column(r, "firmenname"),
             div(QStringLiteral("firmenname"), suffix, column(r, "firmenname")));
    optional(u"{NAME}", column(r, "name"), div(QStringLiteral("name"), suffix, column(r, "name")));
    optional(u"{STRASSE}", column(r, "strasse"), div(QStringLiteral("strasse"), suffix, column(r, "strasse")));
    const QString plz = column(r, "plz");
    const QString ort = column(r, "ort");
    // The line is written when either postcode or town is present.
    fillFirst(t, u"{PLZ_ORT}",
              plz.isEmpty() && ort.isEmpty()
                  ? QString()
                  : QStringLiteral("<div class=plzort%1>%2&nbsp;%3</div>").arg(suffix, plz, ort));
    optional(
        u"{TELEFON}", column(r, "telefon"),
        QStringLiteral("<div class=telefon%1>%2:&nbsp;%3</div>").arg(suffix, var(u"Telefon"), column(r, "telefon")));
    optional(u"{FAX}", column(r, "fax"),
             QStringLiteral("<div class=fax%1>%2:&nbsp;%3</div>").arg(suffix, var(u"Fax"), column(r, "fax")));
    const QString email = column(r, "email");
    // The mailto target is the text form of the address, while the visible text is the column as
    // it stands.
    optional(u"{EMAIL}", email,
             QStringLiteral("<div class=email%1>%2:&nbsp;<a class=email%1 href=\"mailto:%3\" target=\"_blank\">%4</a>"
                            "</div>")
                 .arg(suffix, var(u"EMail"), htmlToText(email), email));
    // The sitemap description carries the {SITEMAP} placeholder on to the sitemap step.
    QString description = div(descriptionField, windowClass, keepHtmlOrBreakLines(column(r, "beschreibung")));
    if (kind == 5)
        description += QStringLiteral("{SITEMAP}");
    // In the preview the order and contact forms post to these failure pages: the owner who lands
    // there learns why, and that nothing went out.
    if (st.preview && (kind == 60 || kind == 80))
        description.prepend(QStringLiteral("<p class=\"vorschauhinweis\"><b>Vorschau:</b> Die Vorschau sendet nichts, "
                                           "es wurde keine %1 gesendet.</p>")
                                .arg(kind == 80 ? QStringLiteral("Bestellung") : QStringLiteral("Nachricht")));
    fillFirst(t, u"{BESCHREIBUNG}", description);
    // Contact kinds get "text" in front of the window class, e.g. "textwindowkontakt".
    fillAll(t, u"{CLASS_TEXT}", contactTextClass + windowClass);

    // 9: the contact form.
    if (kind == 1) {
        // In the preview the form posts to the failure page; otherwise it posts to the address
        // held in the name column.
        fillFirst(t, u"{MAIL_ACTION}", st.preview ? failurePage(st) + QStringLiteral(".html") : column(r, "name"));
        fillFirst(t, u"{MAIL_TO}", htmlToText(email));
        // Example: caption "Kontakt" in shop "MyShop" gives "Kontakt: MyShop"; with both empty,
        // trimming leaves ":".
        fillFirst(t, u"{MAIL_SUBJECT}", QStringLiteral("%1: %2").arg(column(r, "linktext"), st.shopName).trimmed());
    }

    // 10: reloader, more-info text and the close button.
    if (inWindow)
        dropBlock(t, u"{RELOADER_START}", u"{RELOADER_ENDE}");
    else
        keepBlock(t, u"{RELOADER_START}", u"{RELOADER_ENDE}");
    // The order result page gets no more-info block; for the rest, the close link closes the
    // window or goes back one page.
    if (kind != 70) {
        QString m = more;
        fillAll(m, u"{SCHLIESSEN}",
                QStringLiteral("<a href=\"%1\" class=%2%3>%4</a>")
                    .arg(inWindow ? QStringLiteral("javascript:window.close()")
                                  : QStringLiteral("javascript:history.go(-1)"),
                         moreField, textClass, inWindow ? var(u"Schliessen") : var(u"Zurueck")));
        insertBefore(t, u"{MEHRINFO_ENDE}", m);
    }
    removeFirst(t, u"{MEHRINFO_ENDE}");
    // Window pages keep the close-button block without its markers; other pages lose the whole
    // block.
    if (inWindow) {
        removeFirst(t, u"{BUTTONCLOSE_START}");
        removeFirst(t, u"{BUTTONCLOSE_ENDE}");
        fillAll(t, u"{TEXT_BUTTON_CLOSE}", var(u"TextButtonClose"));
        fillAll(t, u"{WIDTH_TABLE_MAIN}", var(u"WidthTableWindow"));
    } else {
        dropBlock(t, u"{BUTTONCLOSE_START}", u"{BUTTONCLOSE_ENDE}");
    }

    // 11: metatags and automatic texts.
    autoDesc = chopComma(autoDesc.trimmed()).replace(QLatin1String(", "), QLatin1String(" "));
    autoKeys = chopComma(autoKeys);
    fillFirst(t, u"{METATAGS}", metaTagsForPage(t, metatags));
    fillFirst(t, u"{AUTOMATIC_DATE}", today());
    fillFirst(t, u"{AUTOMATIC_DESCRIPTIONS}", autoDesc);
    // The sitemap keeps a keywords placeholder after its own keywords, so the sitemap step can
    // append more.
    fillFirst(t, u"{AUTOMATIC_KEYWORDS}", kind == 5 ? autoKeys + QStringLiteral(",{AUTOMATIC_KEYWORDS}") : autoKeys);
    // The design filler runs last, once every page placeholder has become a design placeholder.
    fillDesign(st, t);
    st.writeExport(pageFile, t);

    // 13: what the sitemap step needs.
    if (kind == 5) {
        // The sitemap step gets the metatags with date and description filled and the keywords
        // placeholder left open.
        m_sitemapPage = pageFile;
        QString mt = metatags;
        fillFirst(mt, u"{AUTOMATIC_DATE}", today());
        fillFirst(mt, u"{AUTOMATIC_DESCRIPTIONS}", autoDesc);
        m_sitemapMetatags = mt;
        m_sitemapTitle = linkText;
        m_sitemapClass = descriptionField + windowClass;
    }
    return address;
}

} // namespace ladora
