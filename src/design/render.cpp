/*
 * Builds the tables that turn design template tokens into HTML and CSS text, mostly from the
 * design variables read through designVars(). addDesignSteps registers every design placeholder on
 * a PlaceholderTable and calls addPictureSteps for the picture part; most entries are added with
 * addLazy, so the variable is read inside a stored lambda rather than at registration.
 * DesignFiller builds four tables in its constructor: page and style-sheet variants of the full
 * set and of the picture set, the style-sheet ones using the "../" prefix. fill() applies a table
 * and then strips comment lines, while the free functions build a throwaway table for each call.
 */
#include "design/render.h"

#include "design/designvars.h"
#include "design/rendertext.h"
#include "support/fileio.h"

#include <QFileInfo>

namespace ladora {

namespace {

// Reads the variable at the moment it is called. Inside addDesignSteps that means at registration,
// so such values are fixed for the life of a filler.
QString var(const char* name)
{
    return designVars().get(QLatin1String(name));
}

// The design variable behind a placeholder: the words without underscores ("COLOR_MAIN_BACK" is
// ColorMainBack, names compare without case), a trailing "_FREE" kept as "_Free".
QString varNameOf(QStringView token)
{
    // Example: "{HG_BEZEICHNUNG_FREE}" loses its braces, then its trailing "_FREE", then its
    // underscores, giving "HGBEZEICHNUNG_Free". Only a trailing "_FREE" is kept in this form;
    // every other underscore is dropped.
    QStringView t = token;
    if (t.startsWith(u'{'))
        t = t.mid(1);
    if (t.endsWith(u'}'))
        t.chop(1);
    bool free = false;
    if (t.endsWith(u"_FREE")) {
        free = true;
        t.chop(5);
    }
    QString name;
    // The extra 5 leaves room for the "_Free" suffix appended below.
    name.reserve(t.size() + 5);
    for (const QChar c : t) {
        if (c != u'_')
            name.append(c);
    }
    if (free)
        name.append(QLatin1String("_Free"));
    return name;
}

// Turns a Latin-1 literal from the tables into a QString.
QString tok(const char* token)
{
    return QLatin1String(token);
}

// The text is trimmed first. Empty or non-integer text gives the fallback: intOr("", 1) is 1 but
// intOr(" 0 ", 1) is 0.
int intOr(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Adds the placeholders of the picture filler; shared by the design filler and the picture filler.
void addPictureSteps(PlaceholderTable& t, const TemplatePlaces& places, const QString& prefix)
{
    // places and prefix are copied into both lambdas because the inner closure is stored in the
    // table and outlives this call. t is captured by reference only for registering.
    auto picture = [&t, places, prefix](const QString& token, const QString& variable) {
        t.addLazy(token, [places, prefix, variable]() -> std::optional<QString> {
            // An entry with no variable name, such as {G_BASKET} or {G_NEW}, or a blank variable
            // value, returns an empty string rather than nullopt. It therefore behaves differently
            // from {G_KREUZ} below.
            const QString value = variable.isEmpty() ? QString() : designVars().get(variable);
            if (value.trimmed().isEmpty())
                return QString();
            return pictureUrl(places, value, true, prefix);
        });
    };
    static const char* const step1[][2] = {
        {"{G_BACK}", "gBack"},
        {"{G_HOME}", "gHome"},
        {"{G_PAPERBASKET}", "gPaperbasket"},
        {"{G_LINK}", "gLink"},
        {"{G_NULL}", "gNull"},
        {"{G_PAGE}", "gPage"},
        {"{G_EXTERN}", "gExtern"},
        {"{G_BASKET}", ""},
        {"{G_TOWARENKORB}", "gBasketTo"},
        {"{G_SEARCH}", "gSearch"},
        {"{G_NEW}", ""},
        {"{G_FOLDER}", "gFolder"},
        {"{G_FOLDEROPEN}", "gFolderOpen"},
        {"{G_MINUS}", "gMinus"},
        {"{G_MINUSBOTTOM}", "gMinusBottom"},
        {"{G_PLUS}", "gPlus"},
        {"{G_PLUSBOTTOM}", "gPlusBottom"},
        {"{G_LINE}", "gLine"},
        {"{G_JOIN}", "gJoin"},
        {"{G_JOINBOTTOM}", "gJoinBottom"},
        {"{G_C}", "gC"},
        {"{G_E}", "gE"},
    };
    for (const auto& p : step1) {
        QString variable = QLatin1String(p[1]);
        // No page picture when the tree is not indented.
        if (variable == QLatin1String("gPage") && intOr(var("TreeIdent"), 0) == 0)
            variable.clear();
        picture(tok(p[0]), variable);
    }
    static const char* const backgrounds[] = {
        "{HG_FRAME_LEFT}",
        "{HG_FRAME_RIGHT}",
        "{HG_FRAME_TOP}",
        "{HG_FRAME_BOTTOM}",
        "{HG_MAIN}",
        "{HG_BEZEICHNUNG}",
        "{HG_BEZEICHNUNG_BASKET}",
        "{HG_BEZEICHNUNG_SERVICE}",
        "{HG_BEZEICHNUNG_KONTAKT}",
        "{HG_BEZEICHNUNG_IMPRESSUM}",
        "{HG_BEZEICHNUNG_EIGEN}",
        "{HG_BEZEICHNUNG_BASKET_OK}",
        "{HG_MORE}",
        "{HG_MORE_BASKET}",
        "{HG_MORE_SERVICE}",
        "{HG_MORE_KONTAKT}",
        "{HG_MORE_IMPRESSUM}",
        "{HG_MORE_EIGEN}",
        "{HG_WINDOW}",
        "{HG_WINDOW_SERVICE}",
        "{HG_WINDOW_KONTAKT}",
        "{HG_WINDOW_IMPRESSUM}",
        "{HG_WINDOW_BASKET_OK}",
        "{HG_WINDOW_INNER}",
        "{HG_WINDOW_INNER_SERVICE}",
        "{HG_WINDOW_INNER_KONTAKT}",
        "{HG_WINDOW_INNER_IMPRESSUM}",
        "{HG_WINDOW_INNER_BASKET_OK}",
        "{HG_PRODUKT}",
        "{HG_PREIS}",
        "{HG_BEZEICHNUNG_FREE}",
        "{HG_BEZEICHNUNG_SERVICE_FREE}",
        "{HG_BEZEICHNUNG_KONTAKT_FREE}",
        "{HG_BEZEICHNUNG_IMPRESSUM_FREE}",
        "{HG_BEZEICHNUNG_EIGEN_FREE}",
        "{HG_MORE_FREE}",
        "{HG_PRODUKT_FREE}",
        "{HG_PREIS_FREE}",
        "{HG_WINDOW_INNER_FREE}",
        "{HG_WINDOW_INNER_SERVICE_FREE}",
        "{HG_WINDOW_INNER_KONTAKT_FREE}",
        "{HG_WINDOW_INNER_IMPRESSUM_FREE}",
    };
    for (const char* token : backgrounds) {
        // The variable name comes from the token, e.g. {HG_FRAME_LEFT} reads HGFRAMELEFT. The
        // value and the prefix go to backgroundAttribute when the entry is evaluated.
        const QString variable = varNameOf(tok(token));
        t.addLazy(tok(token), [places, prefix, variable]() -> std::optional<QString> {
            return backgroundAttribute(places, designVars().get(variable), prefix);
        });
    }
    static const char* const step3[][2] = {
        {"{G_ERROR}", "gError"}, {"{G_WARNING}", "gWarning"},    {"{G_INFO}", "gInfo"},
        {"{G_EMAIL}", "gEmail"}, {"{G_EMAIL_BIG}", "gEmailBig"},
    };
    for (const auto& p : step3)
        picture(tok(p[0]), QLatin1String(p[1]));
    // A cross picture that cannot be found leaves its placeholder in the text.
    t.addLazy(QStringLiteral("{G_KREUZ}"), [places, prefix]() -> std::optional<QString> {
        const QString value = designVars().get(u"gKreuz");
        // Both a blank variable and a value that pictureLookup cannot resolve return nullopt.
        // Otherwise the picture URL is wrapped in an img tag with a leading &nbsp;.
        if (value.trimmed().isEmpty() || pictureLookup(places, value).isEmpty())
            return std::nullopt;
        return QStringLiteral("&nbsp;<img src=\"%1\" border=0 alt=\"\" valign=top>")
            .arg(pictureUrl(places, value, true, prefix));
    });
}

void addDesignSteps(PlaceholderTable& t, const RenderContext& c, const QString& prefix)
{
    // The variable name is derived from the token through varNameOf. The mode defaults to
    // FillMode::All unless a caller passes another.
    auto fromVar = [&t](const char* token, FillMode mode = FillMode::All) {
        const QString variable = varNameOf(tok(token));
        t.addLazy(
            tok(token), [variable]() -> std::optional<QString> { return designVars().get(variable); }, mode);
    };
    // For tokens whose variable name is given explicitly instead of derived, e.g. {TEXT_ZURUECK}
    // reads Zurueck rather than TEXTZURUECK.
    auto fromNamedVar = [&t](const char* token, const char* variable, FillMode mode = FillMode::All) {
        const QString v = QLatin1String(variable);
        t.addLazy(
            tok(token), [v]() -> std::optional<QString> { return designVars().get(v); }, mode);
    };

    // 1. Texts of the "put into cart" window.
    t.addLazy(QStringLiteral("{TEXT_WK_OK}"),
              []() -> std::optional<QString> { return keepHtmlOrBreakLines(designVars().get(u"TextWkOk")); });
    // Only these cart window texts and {TEXT_SUCHEN} go through keepHtmlOrBreakLines; the other
    // text placeholders insert the variable as stored.
    t.addLazy(QStringLiteral("{TEXT_HEAD_WK_OK}"),
              []() -> std::optional<QString> { return keepHtmlOrBreakLines(designVars().get(u"TextHeadWkOk")); });

    // 2. Button captions.
    fromVar("{TEXT_BUTTON_PRINT}", FillMode::First);
    fromVar("{TEXT_BUTTON_SEND}", FillMode::First);
    fromVar("{TEXT_BUTTON_RESET}", FillMode::First);
    for (const char* token : {"{TEXT_BUTTON_RECALC}", "{TEXT_BUTTON_KILL}", "{TEXT_BUTTON_BESTELLUNG}",
                              "{TEXT_BUTTON_WEITER}", "{TEXT_BUTTON_ZURUECK}", "{TEXT_BUTTON_CLOSE}",
                              "{TEXT_BUTTON_LIEFERADRESSEPLUS}", "{TEXT_BUTTON_LIEFERADRESSEMINUS}"})
        fromVar(token);

    // 3. Entry pages and the shop.
    t.addLazy(QStringLiteral("{ENTRY_SIDE}"), []() -> std::optional<QString> { return designVars().entryPage; });
    t.addLazy(QStringLiteral("{START_SIDE}"), []() -> std::optional<QString> { return designVars().startPage; });
    // Plain add() entries take their values from the context when the table is built. With shopNr
    // 3 and shopName "Demo", {SHOP_IDENT} becomes "3;Demo".
    t.add(QStringLiteral("{SHOP_NAME}"), c.browserTitle);
    t.add(QStringLiteral("{SHOP_IDENT}"), QStringLiteral("%1;%2").arg(c.shopNr).arg(c.shopName));
    t.add(QStringLiteral("{SHOP}"), c.shopName);
    t.add(QStringLiteral("{SHOP_NR}"), QString::number(c.shopNr));

    // 4. Shop texts.
    fromNamedVar("{STYLE_GRUNDPREIS}", "StyleGrundpreis");
    fromVar("{TO_WARENKORB}");
    t.add(QStringLiteral("{LINKTEXT_WARENKORB}"), c.cartLinkText);
    fromVar("{TEXT_SUCHLINKLEER}");
    fromVar("{TEXT_PRODUKTEINTRAG}");
    t.addLazy(QStringLiteral("{TEXT_SUCHEN}"),
              []() -> std::optional<QString> { return keepHtmlOrBreakLines(designVars().get(u"TextSuchen")); });
    for (const char* token : {"{TEXT_STARTSUCHE}",
                              "{TEXT_SUCHERGEBNIS}",
                              "{TEXT_KEINSUCHERGEBNIS}",
                              "{TEXT_RECALC}",
                              "{TEXT_SCHRITT}",
                              "{TEXT_WARENKORB}",
                              "{TEXT_BESTELLUNG}",
                              "{TEXT_ZWISCHENSUMME}",
                              "{TEXT_ARTIKEL}",
                              "{TEXT_ARTIKELNR}",
                              "{TEXT_BESTELLNR}",
                              "{TEXT_PREIS}",
                              "{TEXT_GESAMTPREIS}",
                              "{TEXT_STEUERSATZ}",
                              "{TEXT_MENGE}",
                              "{TEXT_BILD}",
                              "{TEXT_EMPTY}",
                              "{TEXT_VERSANDKOSTEN}",
                              "{TEXT_NACHNAHMEGEBUEHR}",
                              "{TEXT_GESAMTBETRAG}",
                              "{TEXT_MWSTINCLUDE}",
                              "{TEXT_KONDITIONEN}",
                              "{TEXT_VERSANDART}",
                              "{TEXT_INLAND}",
                              "{TEXT_AUSLAND}",
                              "{TEXT_ZAHLUNGSWEISE}",
                              "{TEXT_LASTSCHRIFT}",
                              "{TEXT_NACHNAHME}",
                              "{TEXT_KREDITKARTE}",
                              "{TEXT_RECHNUNG}",
                              "{TEXT_VORKASSE}",
                              "{TEXT_TREUHAND}",
                              "{TEXT_FAX}",
                              "{TEXT_GELDINSTITUT}",
                              "{TEXT_KONTONUMMER}",
                              "{TEXT_BANKLEITZAHL}",
                              "{TEXT_KONTOINHABER}",
                              "{TEXT_KARTENTYP}",
                              "{TEXT_KARTENNUMMER}",
                              "{TEXT_GUELTIGKEITSDATUM}",
                              "{TEXT_KARTENINHABER}",
                              "{TEXT_LIEFERADRESSHEADER}",
                              "{TEXT_ADRESSANSCHRIFT}",
                              "{TEXT_ADRESSHEADER}",
                              "{TEXT_ADRESSANREDE}",
                              "{TEXT_ADRESSNAME}",
                              "{TEXT_ADRESSVORNAME}",
                              "{TEXT_ADRESSNACHNAME}",
                              "{TEXT_ADRESSFIRMENNAME}",
                              "{TEXT_ADRESSSTRASSE}",
                              "{TEXT_ADRESSPLZ}",
                              "{TEXT_ADRESSORT}",
                              "{TEXT_ADRESSLAND}",
                              "{TEXT_ADRESSTELEFON}",
                              "{TEXT_ADRESSFAX}",
                              "{TEXT_ADRESSEMAIL}",
                              "{TEXT_ADRESSBEMERKUNG}",
                              "{TEXT_MUSSFELDER}",
                              "{TEXT_BESTELLADRESSE}",
                              "{TEXT_LIEFERADRESSE}",
                              "{TEXT_HERR}",
                              "{TEXT_FRAU}",
                              "{TEXT_FIRMA}",
                              "{TEXT_ANLIEGEN}"})
        fromVar(token);
    fromNamedVar("{TEXT_ZURUECK}", "Zurueck");

    // 5. Close link of info windows.
    t.addLazy(
        QStringLiteral("{SCHLIESSEN}"),
        []() -> std::optional<QString> {
            // Schliessen is read when the entry is evaluated and inserted as the link text without
            // any change.
            return QStringLiteral("<a class=more href=\"javascript:self.close()\" target=\"_self\">%1</a>")
                .arg(designVars().get(u"Schliessen"));
        },
        FillMode::First);

    // 6. Margins.
    for (const char* token : {"{MARGIN_LEFT}", "{MARGIN_TOP}", "{MARGIN_WINDOW_LEFT}", "{MARGIN_WINDOW_TOP}"})
        fromVar(token);

    // 7. "In den Warenkorb" on a line of its own.
    {
        // BreakBasketTo is read at build time and defaults to 1 when missing or unreadable. Any
        // other number, e.g. "0" or "2", makes both tokens empty, so no div surrounds the cart
        // button.
        const bool own = intOr(var("BreakBasketTo"), 1) == 1;
        t.add(QStringLiteral("{BREAK_BASKETTO_START}"), own ? QStringLiteral("<div>") : QString());
        t.add(QStringLiteral("{BREAK_BASKETTO_ENDE}"), own ? QStringLiteral("</div>") : QString());
    }

    // 8. Background colours.
    for (const char* token : {"{COLOR_MAIN_BACK}",
                              "{COLOR_BEZEICHNUNG}",
                              "{COLOR_BEZEICHNUNG_BASKET}",
                              "{COLOR_BEZEICHNUNG_SERVICE}",
                              "{COLOR_BEZEICHNUNG_KONTAKT}",
                              "{COLOR_BEZEICHNUNG_IMPRESSUM}",
                              "{COLOR_BEZEICHNUNG_EIGEN}",
                              "{COLOR_BEZEICHNUNG_BASKET_OK}",
                              "{COLOR_MORE}",
                              "{COLOR_MORE_BASKET}",
                              "{COLOR_MORE_SERVICE}",
                              "{COLOR_MORE_KONTAKT}",
                              "{COLOR_MORE_IMPRESSUM}",
                              "{COLOR_MORE_EIGEN}",
                              "{COLOR_MAIN}",
                              "{COLOR_WINDOW}",
                              "{COLOR_WINDOW_SERVICE}",
                              "{COLOR_WINDOW_KONTAKT}",
                              "{COLOR_WINDOW_IMPRESSUM}",
                              "{COLOR_WINDOW_BASKET_OK}",
                              "{COLOR_WINDOWINNER}",
                              "{COLOR_WINDOWINNER_SERVICE}",
                              "{COLOR_WINDOWINNER_KONTAKT}",
                              "{COLOR_WINDOWINNER_IMPRESSUM}",
                              "{COLOR_WINDOWINNER_BASKET_OK}",
                              "{COLOR_HEAD}",
                              "{COLOR_PRODUKT}",
                              "{COLOR_PREIS}",
                              "{COLOR_BASKET}",
                              "{COLOR_BASKET_LINE}",
                              "{COLOR_BASKETHEAD}",
                              "{COLOR_BASKETARTIKEL}",
                              "{COLOR_BASKETTEXT}",
                              "{COLOR_BASKETINFO}",
                              "{COLOR_WINDOWINNER_FREE}",
                              "{COLOR_WINDOWINNER_SERVICE_FREE}",
                              "{COLOR_WINDOWINNER_KONTAKT_FREE}",
                              "{COLOR_WINDOWINNER_IMPRESSUM_FREE}",
                              "{COLOR_BEZEICHNUNG_FREE}",
                              "{COLOR_BEZEICHNUNG_SERVICE_FREE}",
                              "{COLOR_BEZEICHNUNG_KONTAKT_FREE}",
                              "{COLOR_BEZEICHNUNG_IMPRESSUM_FREE}",
                              "{COLOR_BEZEICHNUNG_EIGEN_FREE}",
                              "{COLOR_MORE_FREE}",
                              "{COLOR_PRODUKT_FREE}",
                              "{COLOR_PREIS_FREE}",
                              "{COLOR_FRAME_LEFT}",
                              "{COLOR_FRAME_RIGHT}",
                              "{COLOR_FRAME_TOP}",
                              "{COLOR_FRAME_BOTTOM}"}) {
        // For example, {COLOR_WINDOWINNER_FREE} reads COLORWINDOWINNER_Free, and bgColorAttribute
        // turns the stored colour into the attribute text.
        const QString variable = varNameOf(tok(token));
        t.addLazy(tok(token),
                  [variable]() -> std::optional<QString> { return bgColorAttribute(designVars().get(variable)); });
    }

    // 9. Sizes.
    t.add(QStringLiteral("{WIDTH_BEZEICHNUNG}"), QStringLiteral("90%"));
    t.add(QStringLiteral("{WIDTH_BEZEICHNUNG_FREE}"), QStringLiteral("100%"));
    for (const char* token : {"{WIDTH_TABLE_MAIN}", "{WIDTH_FRAME_MAIN}", "{WIDTH_FRAME_TREE}", "{HEIGHT_FRAME_HEADER}",
                              "{HEIGHT_FRAME_FOOTER}", "{WIDTH_SEARCH_INPUT}", "{WIDTH_WINDOW}",
                              "{WIDTH_WINDOW_BASKET_OK}", "{HEIGHT_WINDOW}", "{HEIGHT_WINDOW_BASKET_OK}"})
        fromVar(token);

    // 10. Table border rules.
    auto border = [&t](const char* token, int table, bool free) {
        // The table number and the additional-design flag are passed unchanged to tableBorderRule.
        // {BORDER_PREIS} and {BORDER_BASKETINFO} use table 2 and the rest use 1; the _FREE tokens
        // pass true.
        const QString variable = varNameOf(tok(token));
        t.addLazy(tok(token), [variable, table, free]() -> std::optional<QString> {
            return tableBorderRule(designVars().get(variable), table, free);
        });
    };
    for (const char* token :
         {"{BORDER_WINDOW}", "{BORDER_WINDOW_SERVICE}", "{BORDER_WINDOW_KONTAKT}", "{BORDER_WINDOW_IMPRESSUM}",
          "{BORDER_WINDOW_BASKET_OK}", "{BORDER_PRODUKT}", "{BORDER_BASKET}"})
        border(token, 1, false);
    border("{BORDER_PREIS}", 2, false);
    border("{BORDER_BASKETINFO}", 2, false);
    for (const char* token : {"{BORDER_WINDOW_FREE}", "{BORDER_WINDOW_SERVICE_FREE}", "{BORDER_WINDOW_KONTAKT_FREE}",
                              "{BORDER_WINDOW_IMPRESSUM_FREE}", "{BORDER_PRODUKT_FREE}"})
        border(token, 1, true);
    border("{BORDER_PREIS_FREE}", 2, true);

    // 11. Borders as stored.
    for (const char* token :
         {"{BORDER_BUTTON}", "{BORDER_BUTTON_SEARCH}", "{BORDER_BUTTON_SERVICE}", "{BORDER_BUTTON_KONTAKT}",
          "{BORDER_BUTTON_IMPRESSUM}", "{BORDER_BUTTON_BASKET}", "{BORDER_BUTTON_BASKET_OK}", "{BORDER_INPUT}",
          "{BORDER_INPUT_SEARCH}", "{BORDER_INPUT_BASKET}", "{BORDER_INPUT_KONTAKT}", "{BORDER_BUTTON_KONTAKT_FREE}",
          "{BORDER_INPUT_FREE}", "{BORDER_INPUT_KONTAKT_FREE}"})
        fromVar(token);

    // 12. Pictures.
    addPictureSteps(t, c.places, prefix);

    // 13. Alignments.
    fromVar("{ALIGN_ABBILDUNG_BASKET_OK}", FillMode::First);
    for (const char* token : {"{ALIGN_KATEGORIE}", "{ALIGN_KATUNTERTITEL}", "{ALIGN_KATBESCHREIBUNG}",
                              "{ALIGN_SIDEBOTTOM}", "{ALIGN_COPYRIGHT}"})
        fromVar(token);

    // 14. Style sheet and script files.
    static const char* const files[][2] = {
        {"{STYLE_SHOP}", "css/css_sstyle.css"},
        {"{STYLE_BODY}", "css/css_body.css"},
        {"{STYLE_TREE}", "css/css_tree.css"},
        {"{STYLE_MENU}", "css/css_menu.css"},
        {"{STYLE_WINDOW}", "css/css_window.css"},
        {"{STYLE_TOP}", "css/css_top.css"},
        {"{STYLE_BOTTOM}", "css/css_bottom.css"},
        {"{STYLE_LEFT}", "css/css_left.css"},
        {"{STYLE_RIGHT}", "css/css_right.css"},
        {"{STYLE_CART}", "css/css_cart.css"},
        {"{SCRIPT_COOKIE}", "js/js_cookie.js"},
        {"{SCRIPT_BASKET}", "js/js_basket.js"},
        {"{SCRIPT_SHOP}", "js/js_sscript.js"},
        {"{SCRIPT_TREE}", "js/js_tree.js"},
        {"{SCRIPT_TREE_FORMAT}", "js/js_tree_format.js"},
        {"{SCRIPT_TREE_NODES}", "js/js_tree_nodes.js"},
        {"{SCRIPT_MENU}", "js/js_menu.js"},
        {"{SCRIPT_MENU_ITEMS}", "js/js_menu_items.js"},
        {"{SCRIPT_SEARCHDATA}", "js/js_searchdata.js"},
        {"{SCRIPT_EXTSIDE}", "js/js_extside.js"},
        {"{SCRIPT_RELOADER}", "js/js_reloader.js"},
        {"{STYLE_MOBIL}", "css/css_mobil.css"},
        {"{SCRIPT_MOBIL}", "js/js_mobil.js"},
    };
    // The prefix is not applied to these paths, so the page and style-sheet tables insert
    // identical relative file names.
    for (const auto& f : files)
        t.add(tok(f[0]), QLatin1String(f[1]), FillMode::First);

    // 15. Style attributes.
    for (const char* token : {"{STYLEBODY_FRAME_LEFT}",
                              "{STYLEBODY_FRAME_RIGHT}",
                              "{STYLEBODY_FRAME_TOP}",
                              "{STYLEBODY_FRAME_BOTTOM}",
                              "{STYLEBODY_MAIN}",
                              "{STYLEBODY_WINDOW}",
                              "{STYLEBODY_WINDOW_SERVICE}",
                              "{STYLEBODY_WINDOW_KONTAKT}",
                              "{STYLEBODY_WINDOW_IMPRESSUM}",
                              "{STYLEBODY_WINDOW_BASKET_OK}",
                              "{STYLE_HG_BEZEICHNUNG}",
                              "{STYLE_HG_BEZEICHNUNG_BASKET}",
                              "{STYLE_HG_BEZEICHNUNG_SERVICE}",
                              "{STYLE_HG_BEZEICHNUNG_KONTAKT}",
                              "{STYLE_HG_BEZEICHNUNG_IMPRESSUM}",
                              "{STYLE_HG_BEZEICHNUNG_EIGEN}",
                              "{STYLE_HG_BEZEICHNUNG_BASKET_OK}",
                              "{STYLE_HG_MORE}",
                              "{STYLE_HG_MORE_BASKET}",
                              "{STYLE_HG_MORE_SERVICE}",
                              "{STYLE_HG_MORE_KONTAKT}",
                              "{STYLE_HG_MORE_IMPRESSUM}",
                              "{STYLE_HG_MORE_EIGEN}",
                              "{STYLE_HG_WINDOW_INNER}",
                              "{STYLE_HG_WINDOW_INNER_SERVICE}",
                              "{STYLE_HG_WINDOW_INNER_KONTAKT}",
                              "{STYLE_HG_WINDOW_INNER_IMPRESSUM}",
                              "{STYLE_HG_WINDOW_INNER_BASKET_OK}",
                              "{STYLE_HG_PRODUKT}",
                              "{STYLE_HG_PREIS}",
                              "{STYLE_HG_BEZEICHNUNG_FREE}",
                              "{STYLE_HG_BEZEICHNUNG_SERVICE_FREE}",
                              "{STYLE_HG_BEZEICHNUNG_KONTAKT_FREE}",
                              "{STYLE_HG_BEZEICHNUNG_IMPRESSUM_FREE}",
                              "{STYLE_HG_BEZEICHNUNG_EIGEN_FREE}",
                              "{STYLE_HG_MORE_FREE}",
                              "{STYLE_HG_WINDOW_INNER_FREE}",
                              "{STYLE_HG_WINDOW_INNER_SERVICE_FREE}",
                              "{STYLE_HG_WINDOW_INNER_KONTAKT_FREE}",
                              "{STYLE_HG_WINDOW_INNER_IMPRESSUM_FREE}",
                              "{STYLE_HG_PRODUKT_FREE}",
                              "{STYLE_HG_PREIS_FREE}"}) {
        const QString variable = varNameOf(tok(token));
        t.addLazy(tok(token),
                  [variable]() -> std::optional<QString> { return styleAttribute(designVars().get(variable)); });
    }

    // 16. Frame names of the frame pages.
    for (const char* base : {"index_left", "index_home", "index_header", "index_footer", "index_frameleft",
                             "index_frameright", "index_frametop", "index_framebottom"}) {
        // With base "index_left" and shopNr 7, the token {INDEX_LEFT} is filled with
        // "index_left7".
        const QString name = QLatin1String(base);
        t.add(QLatin1Char('{') + name.toUpper() + QLatin1Char('}'), name + QString::number(c.shopNr));
    }

    // 17. Order form targets.
    if (c.preview) {
        // In a preview the four targets are empty. The order action points to the local
        // failed-order page, so orderFailedPage "fehler" gives "fehler.html".
        for (const char* token : {"{MAIL_IO}", "{MAIL_NIO}", "{BESTELLUNG_IO}", "{BESTELLUNG_NIO}"})
            t.add(tok(token), QString(), FillMode::First);
        t.add(QStringLiteral("{BESTELLUNG_ACTION}"), c.orderFailedPage + QLatin1String(".html"), FillMode::First);
    } else {
        QString web = c.webAddress.trimmed();
        // Trailing slashes are removed so that page() joins with exactly one "/"; an address
        // ending in "//" loses both before "/name.html" is appended.
        while (web.endsWith(QLatin1Char('/')))
            web.chop(1);
        auto page = [&web](const QString& name) { return QStringLiteral("%1/%2.html").arg(web, name); };
        t.add(QStringLiteral("{MAIL_IO}"), page(c.contactSentPage), FillMode::First);
        t.add(QStringLiteral("{MAIL_NIO}"), page(c.contactFailedPage), FillMode::First);
        t.add(QStringLiteral("{BESTELLUNG_IO}"), page(c.orderSentPage), FillMode::First);
        t.add(QStringLiteral("{BESTELLUNG_NIO}"), page(c.orderFailedPage), FillMode::First);
        t.add(QStringLiteral("{BESTELLUNG_ACTION}"), c.orderAction, FillMode::First);
    }
    t.add(QStringLiteral("{BESTELLUNG_TO}"), c.orderEmail, FillMode::First);
    // TextBestellung is read at build time, so with a shop named Demo the subject reads
    // "<TextBestellung>: Demo".
    t.add(QStringLiteral("{BESTELLUNG_SUBJECT}"), QStringLiteral("%1: %2").arg(var("TextBestellung"), c.shopName),
          FillMode::First);
}

} // namespace

// Kept in the source file behind a unique_ptr, so the header needs only the forward declaration.
// The sheet tables differ from the page tables only in the "../" picture prefix.
struct DesignFiller::Tables
{
    PlaceholderTable page;
    PlaceholderTable sheet; // style sheets: pictures one folder up
    // The picture-only tables used by fillPictures(); the full tables contain the same picture
    // entries through addDesignSteps.
    PlaceholderTable pagePictures;
    PlaceholderTable sheetPictures;
};

// The tables are built from m_context, not from the parameter, because the parameter has already
// been moved from. m_context is declared before m_tables, so it is set first.
DesignFiller::DesignFiller(RenderContext context) : m_context(std::move(context)), m_tables(std::make_unique<Tables>())
{
    // Style sheets live in "css/", so picture URLs in them need one folder up.
    const QString up = QStringLiteral("../");
    addDesignSteps(m_tables->page, m_context, QString());
    addDesignSteps(m_tables->sheet, m_context, up);
    addPictureSteps(m_tables->pagePictures, m_context.places, QString());
    addPictureSteps(m_tables->sheetPictures, m_context.places, up);
}

// Defaulted here because unique_ptr<Tables> needs the complete Tables type at the point where it
// is destroyed.
DesignFiller::~DesignFiller() = default;

QString DesignFiller::fill(const QString& text, bool styleSheet) const
{
    // Comment lines are stripped after filling, so the cleanup works on the final text.
    return stripCommentLines(fillPlaceholders(text, styleSheet));
}

QString DesignFiller::fillPlaceholders(const QString& text, bool styleSheet) const
{
    return (styleSheet ? m_tables->sheet : m_tables->page).apply(text);
}

// The same object fillPlaceholders() applies, so text filled in pieces gets identical values.
const PlaceholderTable& DesignFiller::placeholderTable(bool styleSheet) const
{
    return styleSheet ? m_tables->sheet : m_tables->page;
}

QString DesignFiller::fillPictures(const QString& text, bool styleSheet) const
{
    return (styleSheet ? m_tables->sheetPictures : m_tables->pagePictures).apply(text);
}

bool DesignFiller::fillFile(const QString& source, const QString& target, QString* error) const
{
    // A missing source returns true and writes nothing.
    if (!QFileInfo(source).isFile())
        return true;
    // The table is chosen by the target's extension without regard to case, so "css/Body.CSS" uses
    // the style-sheet table with the "../" prefix.
    const bool sheet = target.endsWith(QLatin1String(".css"), Qt::CaseInsensitive);
    return writeTextFile(target, fill(readTextFile(source), sheet), error);
}

QString fillDesignPlaceholders(const QString& text, const RenderContext& context)
{
    PlaceholderTable t;
    // Builds the whole table again on each call, page prefix only. The result matches
    // DesignFiller::fill() for a page.
    addDesignSteps(t, context, QString());
    return stripCommentLines(t.apply(text));
}

QString fillPicturePlaceholders(const QString& text, const TemplatePlaces& places, const QString& pagePrefix)
{
    PlaceholderTable t;
    addPictureSteps(t, places, pagePrefix);
    // Unlike fillDesignPlaceholders, no comment lines are stripped here.
    return t.apply(text);
}

} // namespace ladora
