/*
 * Writes the page templates, include fragments, style sheets and scripts of one design into a
 * folder, so a benchmark can fill them. Each file goes through put, which creates any subfolder in
 * the file name before writing the text. The shop pages share one head string and one foot string
 * around a page-specific middle; the frame pages, fragments and support files stand alone. All
 * texts use CRLF line ends and brace-delimited placeholders, many of them paired as _START/_ENDE
 * markers around a block.
 */
#include "benchtemplates.h"

#include "support/fileio.h"

#include <QDir>

namespace {

// Joins dir and name with a slash and creates the parent folder of the result first, so names such
// as "css/css_sstyle.css" land in a subfolder that need not exist yet; mkpath also succeeds when
// the folder is already there.
void put(const QString& dir, const QString& name, const QString& text)
{
    QDir().mkpath(QFileInfo(dir + QLatin1Char('/') + name).absolutePath());
    ladora::writeTextFile(dir + QLatin1Char('/') + name, text);
}

// Shared page head: title, meta tags, two style sheets, two scripts and an inline script between
// the RELOADER markers, then the opening body tag, whose colour, background, style and margins are
// all placeholders.
const char* const kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
    "<title>{TITLE}</title>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
    "{METATAGS}\r\n<meta name=\"date\" content=\"{AUTOMATIC_DATE}\">\r\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"{STYLE_SHOP}\">\r\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"{STYLE_BODY}\">\r\n"
    "{RELOADER_START}\r\n<script type=\"text/javascript\" src=\"{SCRIPT_SHOP}\"></script>\r\n"
    "<script type=\"text/javascript\" src=\"{SCRIPT_RELOADER}\"></script>\r\n"
    "<script type=\"text/javascript\"><!--\r\nif (!window.opener && top.frames.length==0) "
    "top.location.href='{START_SIDE}';\r\nparent.lastloc=selfName(self.location);\r\n//--></script>\r\n"
    "{RELOADER_ENDE}\r\n</head>\r\n<body{COLOR_MAIN}{HG_MAIN}{STYLEBODY_MAIN} leftmargin={MARGIN_LEFT} "
    "topmargin={MARGIN_TOP}>\r\n";

const char* const kFoot =
    "{HINWEISE_START}\r\n<table width=\"{WIDTH_TABLE_MAIN}\" border=0 cellspacing=0 cellpadding=2>\r\n"
    "{TEXT_SIDEBOTTOM}\r\n{TEXT_COPYRIGHT}\r\n</table>\r\n{HINWEISE_ENDE}\r\n</body>\r\n</html>\r\n";

} // namespace

void writeBenchDesign(const QString& d)
{
    // Head and foot become QStrings once here and are concatenated around each shop page's middle,
    // so every such page carries the same head placeholders.
    const QString head = QString::fromUtf8(kHead);
    const QString foot = QString::fromUtf8(kFoot);
    // Category page: the HEADER and REPEAT marker pairs enclose no text here, and {BILD_VORSCHAU}
    // follows the table.
    put(d, QStringLiteral("shopkategorie.html"),
        head +
            QStringLiteral(
                "<a name=\"top\"></a>\r\n<table width=\"{WIDTH_TABLE_MAIN}\" border=0>\r\n"
                "{HEADER_START}{HEADER_ENDE}\r\n{REPEAT_START}{REPEAT_ENDE}\r\n</table>\r\n{BILD_VORSCHAU}\r\n") +
            foot);
    // Category header fragment: four table rows, each with its own align placeholder; the image
    // row alone sits between the HEADERIMG markers.
    put(d, QStringLiteral("kategorie.inc"),
        QStringLiteral(
            "<tr><td align={ALIGN_KATEGORIE}>{KATEGORIE}</td></tr>\r\n"
            "<tr><td align={ALIGN_KATUNTERTITEL}>{KATUNTERTITEL}</td></tr>\r\n"
            "{HEADERIMG_START}<tr><td align={ALIGN_KATABBILDUNG}>{KATABBILDUNG}</td></tr>{HEADERIMG_ENDE}\r\n"
            "<tr><td align={ALIGN_KATBESCHREIBUNG}>{KATBESCHREIBUNG}</td></tr>\r\n"));
    // One product entry: a name row, an image and text row with the MEHRINFO block, then a price
    // and basket form between REPEAT_START_OPT and REPEAT_ENDE_OPT. {PINDEX} stands both in the
    // form name and in the toBasket call, so one filled value makes the link point at its own
    // form.
    const QString entry = QStringLiteral(
        "<tr><td>\r\n<a name=\"i{INDEX}\"></a>\r\n<table id=tab1 width=\"100%\" border=0 cellspacing=0 "
        "cellpadding=3{COLOR_PRODUKT}{HG_PRODUKT}{STYLE_HG_PRODUKT}>\r\n"
        "<tr><td width=\"{WIDTH_BEZEICHNUNG}\"{COLOR_BEZEICHNUNG}{HG_BEZEICHNUNG}{STYLE_HG_BEZEICHNUNG}>"
        "<span class=bezeichnung>{BEZEICHNUNG}</span></td></tr>\r\n"
        "<tr><td valign=top><table width=\"100%\" border=0><tr><td align={ALIGN_ABBILDUNG} valign=top>"
        "{ABBILDUNG}</td><td valign=top>{UNTERTITEL}{KURZBESCHREIBUNG}\r\n"
        "{MEHRINFO_START}<div class=more{COLOR_MORE}{HG_MORE}>{MEHRINFO}</div>{MEHRINFO_ENDE}{PRODUKTLINKS}</td></tr>"
        "</table></td></tr>\r\n"
        "{REPEAT_START_OPT}\r\n<tr><td><form name=\"form{PINDEX}\" action=\"javascript:void(0)\">\r\n"
        "<table id=tab2 width=\"100%\" border=0{COLOR_PREIS}{HG_PREIS}{STYLE_HG_PREIS}><tr>\r\n"
        "<td class=options>{OPTIONEN}</td>\r\n<td align=right nowrap><span class=waehrung>{WAEHRUNG}&nbsp;{PREIS}"
        "</span>{OHNE_MWST_START}<br><span class=options>{TEXT_OHNE_MWST} {PREIS_OHNE_MWST}</span>{OHNE_MWST_ENDE}"
        "</td>\r\n{TO_WARENKORB_START}<td align=right width=40>{HIDDEN_FIELDS}{BREAK_BASKETTO_START}"
        "<a href=\"javascript:toBasket(document.form{PINDEX})\"><img src=\"{G_TOWARENKORB}\" border=0 "
        "alt=\"{TO_WARENKORB}\" title=\"{TO_WARENKORB}\"></a>{BREAK_BASKETTO_ENDE}</td>{TO_WARENKORB_ENDE}\r\n"
        "</tr></table></form></td></tr>\r\n{REPEAT_ENDE_OPT}\r\n</table>\r\n</td></tr>\r\n"
        "<tr><td height=8><a href=\"#top\"><img src=\"{G_NULL}\" border=0 alt=\"\"></a></td></tr>\r\n");
    put(d, QStringLiteral("produkt.inc"), entry);
    // QString(entry) makes a modifiable copy, since replace works in place and entry is const.
    // Exactly three placeholders end in "_PRODUKT}": {COLOR_PRODUKT}, {HG_PRODUKT} and
    // {STYLE_HG_PRODUKT} become {COLOR_PRODUKT_FREE}, {HG_PRODUKT_FREE} and
    // {STYLE_HG_PRODUKT_FREE}; the rest of the entry is the same.
    put(d, QStringLiteral("produkt_free.inc"),
        QString(entry).replace(QStringLiteral("_PRODUKT}"), QStringLiteral("_PRODUKT_FREE}")));
    // Product page: the detail fragment enters through {INC_PRODUKTDETAIL}, with {KATEGORIE} only
    // inside the HEADER block and {ZURUECK} in the last row.
    put(d, QStringLiteral("shopprodukt.html"),
        head +
            QStringLiteral("<table width=\"{WIDTH_TABLE_MAIN}\" border=0>\r\n{HEADER_START}<tr><td>{KATEGORIE}"
                           "</td></tr>{HEADER_ENDE}\r\n<tr><td>{INC_PRODUKTDETAIL}</td></tr>\r\n"
                           "<tr><td align=right>{ZURUECK}</td></tr>\r\n</table>\r\n") +
            foot);
    // Detail fragment: like the list entry, but the text cell holds {DETAILBESCHREIBUNG},
    // {BESONDERHEITEN}, {ANHANG} and {HERSTELLER}, and the price form is shorter.
    const QString detail = QStringLiteral(
        "<table id=tab1 width=\"100%\" border=0 cellspacing=0 cellpadding=3{COLOR_PRODUKT}{HG_PRODUKT}>\r\n"
        "<tr><td{COLOR_BEZEICHNUNG}{HG_BEZEICHNUNG}><span class=bezeichnung>{BEZEICHNUNG}</span></td></tr>\r\n"
        "<tr><td><table width=\"100%\"><tr><td align={ALIGN_ABBILDUNG} valign=top>{ABBILDUNG}</td>"
        "<td valign=top align={ALIGN_ABBILDUNG}>{UNTERTITEL}{DETAILBESCHREIBUNG}{BESONDERHEITEN}{ANHANG}{HERSTELLER}"
        "</td></tr></table></td></tr>\r\n{REPEAT_START_OPT}\r\n<tr><td><form name=\"form{PINDEX}\">\r\n"
        "<table id=tab2 width=\"100%\"{COLOR_PREIS}><tr><td class=options>{OPTIONEN}</td><td align=right>"
        "<span class=waehrung>{WAEHRUNG}&nbsp;{PREIS}</span>{OHNE_MWST_START}<br>{TEXT_OHNE_MWST} {PREIS_OHNE_MWST}"
        "{OHNE_MWST_ENDE}</td>{TO_WARENKORB_START}<td>{HIDDEN_FIELDS}<a "
        "href=\"javascript:toBasket(document.form{PINDEX})\">"
        "<img src=\"{G_TOWARENKORB}\" border=0 alt=\"{TO_WARENKORB}\"></a></td>{TO_WARENKORB_ENDE}</tr></table>"
        "</form></td></tr>\r\n{REPEAT_ENDE_OPT}\r\n</table>\r\n");
    // Unlike the list entry, the free detail file gets the identical text, with no renamed
    // placeholders.
    put(d, QStringLiteral("produktdetail.inc"), detail);
    put(d, QStringLiteral("produktdetail_free.inc"), detail);
    // Frame start page: a header frame, a tree frame beside the main area, and a footer frame; the
    // optional left and right frames around index_home.html and their inner frameset sit between
    // their own START and ENDE markers. Each frame source names one of the index_*.html files
    // written by the calls below.
    put(d, QStringLiteral("index_start.html"),
        QStringLiteral("<html><head><title>{SHOP_NAME}</title>\r\n{METATAGS}\r\n<meta name=\"description\" "
                       "content=\"{DESCRIPTIONS}\">\r\n<meta name=\"keywords\" content=\"{KEYWORDS}\">\r\n"
                       "{SCRIPT_BASKET_START}<script type=\"text/javascript\" src=\"{SCRIPT_COOKIE}\"></script>\r\n"
                       "<script type=\"text/javascript\" src=\"{SCRIPT_BASKET}\"></script>{SCRIPT_BASKET_ENDE}\r\n"
                       "<style type=\"text/css\">{MENU_STYLES}</style>\r\n</head>\r\n"
                       "<frameset rows=\"{HEIGHT_FRAME_HEADER},*,{HEIGHT_FRAME_FOOTER}\" border=0>\r\n"
                       "<frame name=\"{INDEX_HEADER}\" src=\"index_header.html\" scrolling=no>\r\n"
                       "<frameset cols=\"{WIDTH_FRAME_TREE},{WIDTH_FRAME_MAIN}\">\r\n"
                       "<frame name=\"{INDEX_LEFT}\" src=\"index_left.html\">\r\n"
                       "{FRAME_CENTER_START}<frameset cols=\"{WIDTH_FRAME_CENTER_LEFT}{WIDTH_FRAME_CENTER}"
                       "{WIDTH_FRAME_CENTER_RIGHT}\">{FRAME_CENTER_ENDE}\r\n"
                       "{FRAME_CENTER_LEFT_START}<frame name=\"{INDEX_FRAMELEFT}\" src=\"index_frameleft.html\">"
                       "{FRAME_CENTER_LEFT_ENDE}\r\n<frame name=\"{INDEX_HOME}\" src=\"index_home.html\">\r\n"
                       "{FRAME_CENTER_RIGHT_START}<frame name=\"{INDEX_FRAMERIGHT}\" src=\"index_frameright.html\">"
                       "{FRAME_CENTER_RIGHT_ENDE}\r\n{FRAME_CENTER_START2}</frameset>{FRAME_CENTER_ENDE2}\r\n"
                       "</frameset>\r\n<frame name=\"{INDEX_FOOTER}\" src=\"index_footer.html\" scrolling=no>\r\n"
                       "</frameset>\r\n<noframes><body>{NOFRAMES_LINKS_KATEGORIEN}\r\n{NOFRAMES_LINKS_SONSTIGE}"
                       "</body></noframes>\r\n</html>\r\n"));
    // Header, footer and the two side frames are small pages with their own colour placeholders;
    // header and footer both carry the SEARCH block with {BUTTON_SEARCH}.
    put(d, QStringLiteral("index_header.html"),
        QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"{STYLE_SHOP}\"></head>\r\n"
                       "<body{COLOR_HEADER}{HG_HEADER}{STYLEBODY_HEADER}>\r\n{HEADER_TEXT}\r\n{HEADER_LOGO}\r\n"
                       "{HEADER_BANNER}\r\n{SEARCH_START}<form>{BUTTON_SEARCH}</form>{SEARCH_ENDE}\r\n"
                       "{CART_START}<div id=cart>{WAEHRUNG}</div>{CART_ENDE}\r\n</body></html>\r\n"));
    put(d, QStringLiteral("index_footer.html"),
        QStringLiteral("<html><body{COLOR_FOOTER}{HG_FOOTER}>{FOOTERTEXT1}{FOOTERTEXT2}{_COPY}\r\n"
                       "{SEARCH_START}<form>{BUTTON_SEARCH}</form>{SEARCH_ENDE}</body></html>\r\n"));
    put(d, QStringLiteral("index_frameleft.html"),
        QStringLiteral("<html><body{COLOR_FRAME_LEFT}>{FRAMELEFTTEXT1}"
                       "{FRAMELEFTIMAGE1}</body></html>\r\n"));
    put(d, QStringLiteral("index_frameright.html"),
        QStringLiteral("<html><body{COLOR_FRAME_RIGHT}>{FRAMERIGHTTEXT1}"
                       "{FRAMERIGHTIMAGE1}</body></html>\r\n"));
    // The basket page puts a single text block between head and foot; shopbasket_ok.html and
    // bestellung_print.html below follow the same pattern.
    put(d, QStringLiteral("shopbasket.html"), head + QStringLiteral("<div>{TEXT_WARENKORB}</div>\r\n") + foot);
    // Link pages, the sitemap among them, which lists every category and product.
    const QString link =
        head +
        QStringLiteral("<table width=\"{WIDTH_TABLE_MAIN}\"><tr><td>{BEZEICHNUNG}{UNTERTITEL}</td></tr>\r\n"
                       "<tr><td>{BESCHREIBUNG}</td></tr>\r\n{MEHRINFO_START}<tr><td>{MEHRINFO_ENDE}</td></tr>"
                       "</table>\r\n") +
        foot;
    // The same link page text serves both the ordinary and the free link file.
    put(d, QStringLiteral("shoplink.html"), link);
    put(d, QStringLiteral("shoplink_free.html"), link);
    put(d, QStringLiteral("shopbasket_ok.html"),
        head + QStringLiteral("{ABBILDUNG_START}{ABBILDUNG_BASKET_OK}{ABBILDUNG_ENDE}{BUTTON_CONTINUE}\r\n") + foot);
    put(d, QStringLiteral("bestellung_print.html"), head + QStringLiteral("<div>{TEXT_BESTELLUNG}</div>\r\n") + foot);
    // Style sheet with font placeholders for the name, subtitle and short-description classes plus
    // two border placeholders; the other sheets hold one rule each. Every file under css/ and js/
    // relies on put creating that folder.
    put(d, QStringLiteral("css/css_sstyle.css"),
        QStringLiteral(".bezeichnung{font-family:{FONT_BEZEICHNUNG};color:{FONTCOLOR_BEZEICHNUNG};font-size:"
                       "{FONTSIZE_BEZEICHNUNG};font-weight:{FONTWEIGHT_BEZEICHNUNG}}\r\n"
                       ".untertitel{font-family:{FONT_UNTERTITEL};color:{FONTCOLOR_UNTERTITEL}}\r\n"
                       ".kurzbeschreibung{font-family:{FONT_KURZBESCHREIBUNG};color:{FONTCOLOR_KURZBESCHREIBUNG}}\r\n"
                       "{BORDER_PRODUKT}\r\n{BORDER_PREIS}\r\n"));
    put(d, QStringLiteral("css/css_body.css"), QStringLiteral("body{margin:0}\r\n"));
    put(d, QStringLiteral("css/css_window.css"), QStringLiteral("body{margin:{MARGIN_WINDOW_LEFT}px}\r\n"));
    put(d, QStringLiteral("css/css_left.css"), QStringLiteral(".t1{font-family:{FONT_FRAMELEFT_TEXT1}}\r\n"));
    put(d, QStringLiteral("css/css_right.css"), QStringLiteral(".t1{font-family:{FONT_FRAMERIGHT_TEXT1}}\r\n"));
    // js_sscript.js defines selfName, which the inline script in the head calls; the other scripts
    // declare a single variable each.
    put(d, QStringLiteral("js/js_sscript.js"), QStringLiteral("function selfName(l) { return String(l); }\r\n"));
    put(d, QStringLiteral("js/js_reloader.js"), QStringLiteral("var reloader = 1;\r\n"));
    put(d, QStringLiteral("js/js_extside.js"), QStringLiteral("var extside = 1;\r\n"));
    put(d, QStringLiteral("js/js_cookie.js"), QStringLiteral("var cookie = 1;\r\n"));
    // Basket script: an object of empty arrays and two empty functions, followed by lines made
    // only of placeholders, with {ARRAY_VERSANDART_AUSLAND} alone between the AUSLAND markers and
    // {DEFAULT_ZAHLUNGSWEISE} as the value assigned to zw.
    put(d, QStringLiteral("js/js_basket.js"),
        QStringLiteral("var bestellung = {versandart_inland:[], versandart_ausland:[], zahlungsweise_nachnahme:[], "
                       "zahlungsweise_kreditkarte:[], mwst:[]};\r\nfunction zE() {}\r\nfunction zElement() {}\r\n"
                       "{ARRAY_VERSANDART_INLAND}\r\n{AUSLAND_START}{ARRAY_VERSANDART_AUSLAND}{AUSLAND_ENDE}\r\n"
                       "{ARRAY_MWST_SAETZE}\r\nvar zw = {DEFAULT_ZAHLUNGSWEISE};\r\n"));
}
