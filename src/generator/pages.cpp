/*
 * Builds the shop's category pages and, the first time each product is met in a run, its detail
 * page, writing both through the run state. The constructor reads the category, header, entry and
 * detail templates and the design texts. build() takes one tree node and uses either the category
 * template or a description that is a whole HTML document. It returns false without writing when a
 * non-home category has neither header content nor a visible product. For each visible product it
 * adds a sitemap line, a list entry filled through one FillBatch with its price rows, search
 * entries and automatic meta words. Impl caches template parts: the entry parts for the whole run,
 * the detail parts per category.
 */
#include "generator/pages.h"
#include "design/textappend.h"

#include "generator/nav.h"
#include "generator/runnavigation.h"
#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/messages.h"

#include <cstring>
#include <initializer_list>

namespace ladora {

using namespace gen;

namespace {

// Name of the design variable that switches the quick search on; only the value "1" turns it on,
// and only then do categories and products enter the search index.
const QString kSearchVisible = QStringLiteral("VisibleSearch");

// Captions as plain text, used for titles, warnings, hidden cart fields and search texts.
QString plain(const QString& s)
{
    return captionToText(s);
}

// The alternative text of a product or category picture: its name without markup (the title or alt
// of a name that is only a picture), ready for an attribute; empty when the name says nothing.
QString altText(const QString& name)
{
    return htmlToTextCaption(name, QStringLiteral(" "), true).simplified().toHtmlEscaped();
}

// A choice of a property is named by the property (a nameless one by its number).
QString propertyLabel(const QString& name, int nr)
{
    const QString label = altText(name);
    // Example: the second property with an empty or markup-only name gets "Eigenschaft 2", which
    // becomes the select's aria-label.
    return label.isEmpty() ? QStringLiteral("Eigenschaft %1").arg(nr) : label;
}

// Only double quotes are escaped, so the result fits attribute values written in double quotes,
// such as the picture field and the option values.
QString attrQuote(QString s)
{
    return s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// The features as a list: each non-empty line an item, an empty line after an item closes it with
// a double break, other empty lines a break.
QString featureList(const QString& text)
{
    QString out = QStringLiteral("<ul>");
    QString t = text;
    // CR LF and lone CR both become LF first, so the split sees one break per line. Example:
    // "A\r\n\r\nB" gives <ul><li>A<br><br></li><li>B</li></ul>. An empty line at the start gives a
    // bare <br> inside the list.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    bool afterItem = false;
    for (const QString& line : t.split(QLatin1Char('\n'))) {
        if (!line.isEmpty()) {
            out += QStringLiteral("<li>") + line + QStringLiteral("</li>");
            afterItem = true;
        } else if (afterItem) {
            // Removes the "</li>" just written, so the double break lands inside the item before
            // it is closed again.
            out.chop(5);
            out += QStringLiteral("<br><br></li>");
            afterItem = false;
        } else {
            out += QStringLiteral("<br>");
        }
    }
    return out + QStringLiteral("</ul>");
}

QString div(const QString& cls, const QString& suffix, const QString& text)
{
    QString out;
    // 18 is the length of the fixed pieces "<div class=", ">" and "</div>". The class is written
    // without quotes: div("untertitel", "_free", "X") gives <div class=untertitel_free>X</div>. An
    // empty text still gives an empty div.
    out.reserve(18 + cls.size() + suffix.size() + text.size());
    appendPieces(out, {u"<div class=", cls, suffix, u">", text, u"</div>"});
    return out;
}

QString divOrEmpty(const QString& cls, const QString& suffix, const QString& text)
{
    // Unlike div(), an empty text yields nothing, so optional product and category texts leave no
    // empty element.
    return text.isEmpty() ? QString() : div(cls, suffix, text);
}

// Stands in for the product entries while the category page's own placeholders are filled.
constexpr QChar kEntryMark(0xFFFF);

// The entries can stay out of those fills when they hold none of the page's placeholders and no
// placeholder can run across their start or end: their first brace opens and their last one closes
// (placeholders hold no inner braces).
bool entriesStandApart(QStringView e)
{
    // Exactly the placeholders finishPage() in build() fills or removes. Entries holding any of
    // them would be hit by those fills on the full page.
    static constexpr QStringView kPagePlaceholders[] = {
        u"{REPEAT_ENDE}",        u"{REPEAT_ENDE_OPT}", u"{TITLE}",
        u"{METATAGS}",           u"{AUTOMATIC_DATE}",  u"{AUTOMATIC_DESCRIPTIONS}",
        u"{AUTOMATIC_KEYWORDS}", u"{BILD_VORSCHAU}",   u"{SUBDETAIL}",
        u"{WIDTH_TABLE_MAIN}",   u"{KATEGORIE}",       u"{KATUNTERTITEL}",
        u"{KATBESCHREIBUNG}",    u"{KATABBILDUNG}",    u"{ALIGN_KATABBILDUNG}"};
    // The entries need at least one '{', and no '}' may come before the first '{'. Otherwise a
    // placeholder of the page could end inside them, and the fast path is not taken.
    const qsizetype firstOpen = findChar(e, 0, u'{');
    const qsizetype firstClose = findChar(e, 0, u'}');
    if (firstOpen < 0 || (firstClose >= 0 && firstClose < firstOpen))
        return false;
    // The last brace must also be a '}', so no placeholder can start inside the entries and end in
    // the page text behind them. With no '}' at all this returns false.
    if (e.lastIndexOf(QLatin1Char('}')) < e.lastIndexOf(QLatin1Char('{')))
        return false;
    qsizetype close = -1;
    // Walks over each '{'. The '}' found for one opening is reused while it still lies behind the
    // current one, so the search for the next '}' starts only once that close is passed.
    for (qsizetype open = firstOpen; open >= 0;) {
        if (close <= open)
            close = findChar(e, open + 1, u'}');
        if (close < 0)
            break;
        const qsizetype next = findChar(e, open + 1, u'{');
        // Only a '{' with no other '{' before its '}' can start a placeholder, and only that span
        // is compared with the list. Example: in "<b>{A{TITLE}</b>" the span from the first '{' is
        // skipped, "{TITLE}" matches, and false is returned.
        if (next < 0 || close < next) {
            const QStringView candidate = e.mid(open, close - open + 1);
            for (const QStringView placeholder : kPagePlaceholders)
                if (candidate == placeholder)
                    return false;
        }
        open = next;
    }
    return true;
}

// Removes one trailing comma, e.g. "a,b," gives "a,b"; used on the word lists addWords() builds.
QString chopTrailingComma(QString s)
{
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

} // namespace

struct CategoryPageBuilder::Impl
{
    explicit Impl(RunState& s) : st(s) {}

    RunState& st;
    // Raw templates the constructor reads once; the working parts below are cut from copies of
    // them.
    QString tplCategory;
    QString tplHeaderInc;
    QString tplDetail;
    // Index 0 is used when the product's rahmenKurz or rahmenDetail flag is set, index 1
    // otherwise.
    QString tplEntry[2];      // framed, free
    QString tplDetailBody[2]; // framed, free
    QString sideRow;
    // Table rows built by the constructor; each is empty when its design text is empty, and
    // applyHints() then fills its placeholder with nothing.
    QString copyrightRow;
    bool visibleSearch = false;
    QString date;
    QString moreInfo;
    QString zurueck;
    QString widthTableWindow;
    QString textOhneMwst;
    QString textGrundpreis;
    // The shop's delivery time, used for products without one of their own.
    QString shopLieferzeit;
    QString styleHG[2];  // framed, free
    QString colorBez[2]; // framed, free

    // Per category.
    int node = 0;
    // Node 1 is the home category: it is written as index_home.html and gets a page even without
    // header content or products.
    bool home = false;
    // Cell value "Y". Such a category drops the reloader block and sets the window table width. It
    // also cancels the run when a product there has price rows while a cart exists.
    bool infoWindow = false;
    bool hideHints = false;
    bool headerContent = false;
    QString caption;
    // Plain form of the caption, used in page titles, the warning and the noframes list.
    QString captionText;
    QString pageFile;
    QString ancestorWords;
    QString autoDesc;
    QString autoKeys;
    // Set from the page metatags; words are gathered only for the automatic texts they ask for.
    bool wantDesc = false;
    bool wantKeys = false;
    // Detail templates of the current category, per framing. build() clears detailReady for each
    // category, because hints, reloader and header depend on the category's flags.
    QString detailTemplate[2]; // with its price-row block cut out
    QString detailRow[2];
    bool detailReady[2] = {false, false};
    // List entry parts per framing: the base, the price-row block and the more-info block. They
    // are built once and kept for the whole run.
    QString entryBase[2];
    QString entryRow[2];
    QString entryMore[2];
    bool entryReady[2] = {false, false};

    void addWords(int limit, QString& target, const QString& source, const QString& sep)
    {
        // Without a navigation the target is left as it is, so no automatic words are gathered.
        if (st.navigation)
            st.navigation->addWords(st, limit, target, source, sep);
    }

    void applyHints(QString& t) const
    {
        const QString inner = cutBlock(t, u"{HINWEISE_START}", u"{HINWEISE_ENDE}");
        if (hideHints) {
            removeFirst(t, u"{HINWEISE_ENDE}");
        } else {
            fillFirst(t, u"{HINWEISE_ENDE}", inner);
            fillFirst(t, u"{TEXT_COPYRIGHT}", copyrightRow);
            fillFirst(t, u"{TEXT_SIDEBOTTOM}", sideRow);
        }
    }

    void applyReloader(QString& t) const
    {
        // Info-window pages lose the whole block; other pages keep its content and lose only the
        // markers.
        if (infoWindow)
            dropBlock(t, u"{RELOADER_START}", u"{RELOADER_ENDE}");
        else
            keepBlock(t, u"{RELOADER_START}", u"{RELOADER_ENDE}");
    }

    const QString& detailFor(bool framed)
    {
        // 0 for a framed detail page, 1 for a free one.
        const int k = framed ? 0 : 1;
        if (!detailReady[k]) {
            QString d = tplDetail;
            // Hints are applied before the detail body is inserted, so only the hint markers of
            // shopprodukt.html are handled here.
            applyHints(d);
            fillFirst(d, u"{INC_PRODUKTDETAIL}", tplDetailBody[k]);
            applyReloader(d);
            // The header block is kept only for a category with header content; its end marker
            // receives it.
            const QString header = cutBlock(d, u"{HEADER_START}", u"{HEADER_ENDE}");
            fillFirst(d, u"{HEADER_ENDE}", headerContent ? header : QString());
            // The price-row block is kept apart as detailRow; priceRows() inserts one copy per
            // price in front of {REPEAT_ENDE_OPT}.
            QString row = cutBlock(d, u"{REPEAT_START_OPT}", u"{REPEAT_ENDE_OPT}");
            // Without a cart the order controls are cut out of the row; the markers are removed in
            // either case.
            if (!st.cartPresent)
                cutBlock(row, u"{TO_WARENKORB_START}", u"{TO_WARENKORB_ENDE}");
            removeFirst(row, u"{TO_WARENKORB_START}");
            removeFirst(row, u"{TO_WARENKORB_ENDE}");
            prepareRow(row);
            detailRow[k] = row;
            detailTemplate[k] = d;
            detailReady[k] = true;
        }
        return detailTemplate[k];
    }

    // Ancestor captions from the parent up to level 2, as search words.
    QString withAncestors(QString words, int from) const
    {
        // Starts at the parent, so the node's own caption is not added. It stops below level 2 or
        // at a node without a parent (-1), and skips empty names and names the words already
        // contain, ignoring case. Example: words "Stahl", parent "Dübel" (level 3) under
        // "Befestigung" (level 2) give "Stahl Dübel Befestigung".
        for (int a = st.parents.value(from, -1); a >= 0 && st.tree.node(a).level >= 2; a = st.parents.value(a, -1)) {
            const QString name = plain(st.tree.node(a).caption).trimmed();
            if (name.isEmpty() || words.contains(name, Qt::CaseInsensitive))
                continue;
            words += (words.isEmpty() ? QString() : QStringLiteral(" ")) + name;
        }
        return words;
    }

    // A price-row block without the net price loses that block once, not per row.
    void prepareRow(QString& row) const
    {
        // When the net price is hidden, its block leaves the row template once here, so
        // priceRows() need not remove it for each row.
        if (!st.ohneMwstVisible) {
            cutBlock(row, u"{OHNE_MWST_START}", u"{OHNE_MWST_ENDE}");
            removeFirst(row, u"{OHNE_MWST_ENDE}");
        }
    }

    // The price per unit in the design's words; empty for an order number without content data.
    QString unitPriceHtml(const PriceRow& row) const
    {
        // A negative result means there is no content data, and the unit price is left out.
        const qint64 cents = unitPriceCents(row.betrag, row.content);
        if (cents < 0)
            return QString();
        QString text = textGrundpreis;
        // The cents go back to a money amount, e.g. 1250 cents are passed to money() as 12.5.
        fillAll(text, u"{GRUNDPREIS}", money(double(cents) / 100.0));
        fillAll(text, u"{WAEHRUNG}", st.currency);
        fillAll(text, u"{BEZUG}", referenceText(row.content).toHtmlEscaped());
        return QStringLiteral("<span class=\"grundpreis\">") + text + QStringLiteral("</span>");
    }

    void priceRows(const ProductRow& p, FillBatch& batch, const QString& block, bool detail, const QString& suffix,
                   QString* numbers);
    bool build(int nodeIndex);
};

void CategoryPageBuilder::Impl::priceRows(const ProductRow& p, FillBatch& batch, const QString& block, bool detail,
                                          const QString& suffix, QString* numbers)
{
    // An unknown VAT id counts as 0 %, which makes the net price equal to the gross price.
    const VatRow* vat = st.data.vat(p.ustId);
    const double vatValue = vat ? vat->wert : 0.0;
    // A product without prices adds no row. The caller later removes {REPEAT_ENDE_OPT}, so the row
    // block leaves no trace.
    if (p.prices.isEmpty())
        return;
    // What is the same in every row of the product is worked out once.
    const QString blockAndEnd = block + QStringLiteral("{REPEAT_ENDE_OPT}");
    const QString idText = QString::number(p.id);
    const QString artikelNr = acuteQuotes(plain(p.artikelNr));
    QString bezeichnung, vatText, side;
    if (st.cartPresent) {
        bezeichnung = acuteQuotes(plain(p.bezeichnung));
        vatText = money(vatValue);
        // The page the cart returns to: the detail page a<id>.html, or the list page with the
        // product's anchor, e.g. s12.html#i7.
        side =
            detail ? QStringLiteral("a") + idText + QStringLiteral(".html") : pageFile + QStringLiteral("#i") + idText;
    }
    // Shop texts, not HTML: shown as typed.
    const QString lieferzeit = p.lieferzeit.trimmed().isEmpty() ? shopLieferzeit : p.lieferzeit.trimmed();
    const QString lieferzeitHtml = lieferzeit.isEmpty() ? QString()
                                                        : QStringLiteral("<span class=\"lieferzeit\">") +
                                                              lieferzeit.toHtmlEscaped() + QStringLiteral("</span>");
    for (const PriceRow& row : p.prices) {
        // The first price row in such a category shows the warning, sets cancel and aborts the run
        // by exception before this category's page is written.
        if (infoWindow && st.cartPresent) {
            warning(QStringLiteral("Warnung"),
                    QStringLiteral("Kategorie: %1\r\rWarenkorb Operationen sind im Infofenster nicht möglich!\r\r"
                                   "Schalten Sie \"Als Infofenster öffnen\" für diese Kategorie aus oder\r"
                                   "entfernen Sie die Preise für die Produkte.\r\rOperation wird abgebrochen.")
                        .arg(captionText));
            st.cancel = true;
            throw RunCancelled{};
        }
        // The row block goes in front of the end marker; the fills of the row follow. They join the
        // caller's batch, so the whole page is filled in one scan with the same result.
        batch.first(u"{REPEAT_ENDE_OPT}", blockAndEnd);

        // The rows before this one are already filled, so each first() fill of this row hits the
        // block just inserted.
        const QString price = money(row.betrag);
        // With article or order number hints, the currency opens a span whose title lists them,
        // and the price closes it.
        if (st.artikelNrHint || st.bestellNrHint) {
            QStringList tip;
            if (st.artikelNrHint)
                tip << var(u"TextArtikelNr") + QStringLiteral(": ") + artikelNr.trimmed();
            if (st.bestellNrHint)
                tip << var(u"TextBestellNr") + QStringLiteral(": ") + acuteQuotes(plain(row.bestellnr)).trimmed();
            batch.first(u"{WAEHRUNG}", QStringLiteral("<span title='") + tip.join(QStringLiteral(" - ")) +
                                           QStringLiteral("'>") + st.currency);
            batch.first(u"{PREIS}", price + QStringLiteral("</span>"));
        } else {
            batch.first(u"{WAEHRUNG}", st.currency);
            batch.first(u"{PREIS}", price);
        }
        const QString variante = row.variante.trimmed();
        batch.first(u"{VARIANTE}", variante.isEmpty() ? QString()
                                                      : QStringLiteral("<span class=\"variante\">") +
                                                            variante.toHtmlEscaped() + QStringLiteral("</span>"));
        batch.first(u"{GRUNDPREIS}", unitPriceHtml(row));
        // The net price fills follow, only when the net price is visible. Net = gross * 100 / (VAT
        // + 100), e.g. 119.00 at 19 % gives 100.00; with no VAT the gross price is used.
        batch.first(u"{LIEFERZEIT}", lieferzeitHtml);
        // Without the net price the block was cut from the row template already.
        if (st.ohneMwstVisible)
            batch.first(u"{OHNE_MWST_START}", QString())
                .first(u"{TEXT_OHNE_MWST}", textOhneMwst)
                .first(u"{PREIS_OHNE_MWST}", money(vatValue > 0 ? row.betrag * 100.0 / (vatValue + 100.0) : row.betrag))
                .first(u"{OHNE_MWST_ENDE}", QString());

        // Order numbers are gathered only for the list's search entry and only with the setting
        // for searching them. They are appended without a separator.
        if (!detail && numbers && st.settings.searchBestellNr)
            *numbers += row.bestellnr;

        QString hidden;
        if (st.cartPresent) {
            // The hidden fields carry the product into the cart form and exist only with a cart.
            // The property extras below are appended in any case.
            hidden.reserve(1024);
            // value='…' (texts, and numbers on the detail page) or value="…".
            const auto field = [&hidden](QStringView name, QStringView value, bool single) {
                appendPieces(hidden, {u"<input type=hidden name=\"", name,
                                      single ? QStringView(u"\" value='") : QStringView(u"\" value=\""), value,
                                      single ? QStringView(u"'>") : QStringView(u"\">")});
            };
            field(u"artikelnr", artikelNr, true);
            field(u"bestellnr", acuteQuotes(plain(row.bestellnr)), true);
            field(u"bezeichnung", bezeichnung, true);
            // The picture URL goes in double quotes, so its double quotes are escaped.
            field(u"bild", attrQuote(pictureUrl(st, detail ? p.abbildungDetail : p.abbildung, true)), false);
            // Numbers are quoted with single quotes on the detail page and with double quotes in
            // the list.
            field(u"preis", price, detail);
            field(u"preis2", money(row.betrag2), detail);
            field(u"preis3", money(row.betrag3), detail);
            field(u"anzahl2", count(row.anzahl2), detail);
            field(u"anzahl3", count(row.anzahl3), detail);
            field(u"umsatzsteuersatz", vatText, detail);
            field(u"side", side, detail);
            // tells two order numbers of one product apart in the cart and the posted order
            if (!variante.isEmpty())
                field(u"variante", variante.toHtmlEscaped(), false);
        }

        QString options = QStringLiteral("&nbsp;");
        int nr = 1;
        // Each property writes its label; when it has option lines it also gets a select named
        // eigenschaft1, eigenschaft2 and so on, by position.
        for (const PropertyRow& prop : row.properties) {
            if (nr == 1)
                appendPieces(options, {prop.bezeichnung, u"&nbsp;"});
            else
                appendPieces(options, {u"&nbsp;", prop.bezeichnung, u"&nbsp;"});
            const QString opt = prop.optionen.trimmed();
            if (!opt.isEmpty()) {
                appendPieces(options, {u"<select class=input", suffix, u" name=eigenschaft", QString::number(nr),
                                       u" aria-label=\"", propertyLabel(prop.bezeichnung, nr), u"\">"});
                QString lines = opt;
                lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                int li = 0;
                for (QString line : lines.split(QLatin1Char('\n'))) {
                    // Example: the first line "Rot|2,50" of the first property adds a hidden field
                    // eigenschaften0_0 with value '|2,50', and the option shows only "Rot".
                    const qsizetype bar = line.indexOf(QLatin1Char('|'));
                    if (bar >= 0) {
                        appendPieces(hidden, {u"<input type=hidden name=\"eigenschaften", QString::number(nr - 1), u"_",
                                              QString::number(li), u"\" value='|",
                                              acuteQuotes(plain(line.mid(bar + 1))), u"'>"});
                        line.truncate(bar);
                    }
                    appendPieces(options, {u"<option value=\"", attrQuote(line), u"\">", line, u"</option>"});
                    ++li;
                }
                appendPieces(options, {u"</select>"});
            }
            ++nr;
        }

        // {INDEX} gets the product id and {PINDEX} the price row's id; the caller clears any
        // {PINDEX} left afterwards.
        batch.first(u"{HIDDEN_FIELDS}", hidden)
            .first(u"{OPTIONEN}", options)
            .all(u"{INDEX}", idText)
            .all(u"{PINDEX}", QString::number(row.id));
    }
}

bool CategoryPageBuilder::Impl::build(int nodeIndex)
{
    const TShopTreeNode& n = st.tree.node(nodeIndex);
    node = nodeIndex;
    home = nodeIndex == 1;
    infoWindow = n.cell(CellInfoWindow) == QLatin1String("Y");
    hideHints = n.cell(CellNoFooter) == QLatin1String("Y");
    // A heading, subtitle, description or picture counts as header content; it makes the page
    // worth writing even without products.
    headerContent = !n.cell(CellSubtitle).isEmpty() || !n.cell(CellDescription).isEmpty() ||
                    !n.cell(CellPicture).isEmpty() || !n.cell(CellHeading).isEmpty();
    caption = n.caption;
    captionText = plain(n.caption);
    pageFile = CategoryPageBuilder::pageFileName(st, nodeIndex);
    autoDesc.clear();
    autoKeys.clear();
    wantDesc = st.pageMetatags.contains(QLatin1String("{AUTOMATIC_DESCRIPTIONS}"));
    wantKeys = st.pageMetatags.contains(QLatin1String("{AUTOMATIC_KEYWORDS}"));
    // The cached detail template holds this category's hints, reloader and header, so it is built
    // again.
    detailReady[0] = detailReady[1] = false;

    // The page: a description that is a whole HTML document is the page itself.
    const QString description = n.cell(CellDescription);
    bool descriptionShown = true;
    QString page;
    // A whole-document description replaces the template and is not shown again as
    // {KATBESCHREIBUNG}.
    if (isCompleteHtml(description)) {
        page = description;
        descriptionShown = false;
        // When it lacks {METATAGS}, the placeholder goes right after "<head>" (6 characters)
        // unless the page already has a meta tag. The reloader scripts go in front of "</head>".
        if (!page.contains(QLatin1String("{METATAGS}"))) {
            if (!page.toLower().contains(QLatin1String("<meta"))) {
                const qsizetype head = page.indexOf(QLatin1String("<head>"), 0, Qt::CaseInsensitive);
                if (head >= 0)
                    page.insert(head + 6, QStringLiteral("\r\n{METATAGS}\r\n"));
            }
            const qsizetype endHead = page.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
            if (endHead >= 0)
                page.insert(
                    endHead,
                    QStringLiteral(
                        "{RELOADER_START}\r\n<script type=\"text/javascript\" src=\"{SCRIPT_SHOP}\"></script>\r\n"
                        "<script type=\"text/javascript\" src=\"{SCRIPT_RELOADER}\"></script>\r\n"
                        "<script type=\"text/javascript\"><!--\r\nif (!window.opener && top.frames.length==0) "
                        "top.location.href='{START_SIDE}';\r\nparent.lastloc=selfName(self.location);\r\n"
                        "//--></script>\r\n{RELOADER_ENDE}\r\n"));
        }
    } else {
        page = tplCategory;
    }

    applyHints(page);
    // The template's entry block is dropped, and the entries built below go in front of
    // {REPEAT_ENDE}. The header block is dropped as well, because the header comes from
    // kategorie.inc.
    cutBlock(page, u"{REPEAT_START}", u"{REPEAT_ENDE}");
    cutBlock(page, u"{HEADER_START}", u"{HEADER_ENDE}");
    QString headerInc = tplHeaderInc;
    // The picture part of the header include is taken out; it is put back only for a category with
    // a picture.
    const QString headerImage = cutBlock(headerInc, u"{HEADERIMG_START}", u"{HEADERIMG_ENDE}");
    applyReloader(page);

    QVector<ProductRow> rows;
    QString readError;
    // A failed read aborts the run with a database error.
    if (!st.data.productsOfCategory(n.cell(CellId), n.cell(CellSortArtikelNr), n.cell(CellSortName), &rows, &readError))
        throw RunError(readError, RunError::Database);
    // A category other than home with neither header content nor products gets no page; false
    // tells the caller.
    if (!headerContent && rows.isEmpty() && !home)
        return false;

    if (headerContent) {
        if (!n.cell(CellPicture).isEmpty())
            insertBefore(headerInc, u"{HEADERIMG_ENDE}", headerImage);
        insertBefore(page, u"{HEADER_ENDE}", headerInc);
    }
    // The markers are removed in any case, so a category without header content leaves nothing
    // behind.
    removeFirst(page, u"{HEADER_ENDE}");
    removeFirst(page, u"{HEADERIMG_ENDE}");

    // The page description collects words with a limit of 255 from the caption, heading, subtitle
    // and description, and later from the product names.
    if (wantDesc)
        for (const QString& s : {caption, n.cell(CellHeading), n.cell(CellSubtitle), description})
            addWords(255, autoDesc, s, QStringLiteral(" "));
    if (wantKeys) {
        addWords(1024, autoKeys, caption, QStringLiteral(","));
        // The category's own texts go into the keywords only when it has no products; otherwise
        // the products' words are added below.
        if (rows.isEmpty())
            for (const QString& s : {n.cell(CellHeading), n.cell(CellSubtitle), description})
                addWords(1024, autoKeys, s, QStringLiteral(","));
    }

    // The category enters the quick search only when the search is visible and the category
    // setting is on. With the prior setting, the ancestor names follow its description.
    if (visibleSearch && st.settings.searchKategorie && st.navigation) {
        SearchEntry e;
        e.title = caption;
        e.subtitle = n.cell(CellHeading);
        e.target = n.cell(CellInfoWindow);
        e.page = pageFile;
        e.words = st.settings.priorKategorie ? withAncestors(description, nodeIndex) : description;
        e.text = n.cell(CellSubtitle);
        st.navigation->addSearchEntry(st, e);
    }

    // Home and header content make the page shown; otherwise at least one visible product must
    // come up.
    bool shown = headerContent || home;
    QString entries;
    for (const ProductRow& p : std::as_const(rows)) {
        const QString nameText = plain(p.bezeichnung);
        // Every product, visible or not, is reported with showProduct(), and poll() is called
        // before the visibility check.
        st.showProduct(nameText);
        st.poll();
        if (!p.sichtbar)
            continue;
        shown = true;

        // The list entry and the detail page choose framed or free apart, each with its CSS suffix
        // "" or "_free".
        const bool framedList = p.rahmenKurz;
        const QString listSuffix = framedList ? QString() : QStringLiteral("_free");
        const QString detailSuffix = p.rahmenDetail ? QString() : QStringLiteral("_free");
        const QString detailFile = QStringLiteral("a") + QString::number(p.id) + QStringLiteral(".html");
        const bool hasDetail = p.sichtbarDetail;

        // The entry template with its cart, price-row and more-info blocks taken apart (the same for
        // every product of the run).
        const int kind = framedList ? 0 : 1;
        // The first product of each framing builds the entry parts. They depend only on the cart
        // and on the net price setting, so later products and categories reuse them.
        if (!entryReady[kind]) {
            QString e = tplEntry[kind];
            if (!st.cartPresent)
                cutBlock(e, u"{TO_WARENKORB_START}", u"{TO_WARENKORB_ENDE}");
            removeFirst(e, u"{TO_WARENKORB_START}");
            removeFirst(e, u"{TO_WARENKORB_ENDE}");
            entryRow[kind] = cutBlock(e, u"{REPEAT_START_OPT}", u"{REPEAT_ENDE_OPT}");
            prepareRow(entryRow[kind]);
            entryMore[kind] = cutBlock(e, u"{MEHRINFO_START}", u"{MEHRINFO_ENDE}");
            entryBase[kind] = e;
            entryReady[kind] = true;
        }
        QString entry = entryBase[kind];
        const QString& rowBlock = entryRow[kind];
        const QString& moreBlock = entryMore[kind];

        if (wantDesc)
            addWords(255, autoDesc, p.bezeichnung, QStringLiteral(" "));
        if (wantKeys)
            for (const QString& s : {p.bezeichnung, p.untertitel, p.kurzbeschreibung})
                addWords(1024, autoKeys, s, QStringLiteral(","));

        // Each product gets one detail page per run. A product listed in several categories gets
        // it from the first category built, whose caption, heading and info-window state the page
        // then carries.
        if (hasDetail && !st.detailPages.contains(p.id)) {
            st.detailPages.insert(p.id);
            QString dDesc;
            QString dKeys;
            if (wantDesc) {
                addWords(255, dDesc, caption, QStringLiteral(" "));
                addWords(255, dDesc, p.bezeichnung, QStringLiteral(" "));
                // The detail page's description and keywords are gathered apart from the category
                // page's.
                dDesc = chopTrailingComma(dDesc.trimmed());
            }
            if (wantKeys) {
                for (const QString& s : {caption, p.bezeichnung, p.untertitel, p.detailbeschreibung, p.besonderheiten,
                                         p.anhang, p.hersteller})
                    addWords(1024, dKeys, s, QStringLiteral(","));
                dKeys = chopTrailingComma(dKeys);
            }

            // A copy, because the cached template is filled for each product.
            QString d = detailFor(p.rahmenDetail);
            const QString& dRow = detailRow[p.rahmenDetail ? 0 : 1];

            QString features;
            if (!p.besonderheiten.isEmpty()) {
                features = div(QStringLiteral("besonderheiten"), detailSuffix, featureList(p.besonderheiten));
                // With the picture on the left, the features start a new table row below it.
                if (p.ausrichtungDetail == QLatin1String("left"))
                    features.prepend(QStringLiteral("</td></tr><tr><td>"));
            }
            QString appendix = p.anhang;
            // Only CR LF pairs in the appendix become breaks.
            appendix.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
            const PictureInfo pic = pictureSize(st, p.abbildungDetail);
            // All fills of the detail page go into one batch applied in order, so each first()
            // fill hits the earliest matching placeholder left at that point.
            FillBatch batch;
            batch.first(u"{BEZEICHNUNG}", p.bezeichnung)
                .first(u"{TEXT_COPYRIGHT}", copyrightRow)
                .first(u"{TEXT_SIDEBOTTOM}", sideRow)
                .first(u"{DETAILBESCHREIBUNG}",
                       divOrEmpty(QStringLiteral("detailbeschreibung"), detailSuffix,
                                  p.detailbeschreibung.isEmpty() ? QString() : keepHtml(p.detailbeschreibung)))
                .first(u"{PRODUKTLINKS}", QString())
                .first(u"{UNTERTITEL}", div(QStringLiteral("untertitel"), detailSuffix, p.untertitel))
                .first(u"{BESONDERHEITEN}", features)
                .first(u"{ANHANG}", divOrEmpty(QStringLiteral("anhang"), detailSuffix, appendix))
                .first(u"{HERSTELLER}", divOrEmpty(QStringLiteral("hersteller"), detailSuffix, p.hersteller))
                .first(u"{TITLE}", captionText + QStringLiteral(" - ") + nameText)
                .first(u"{METATAGS}", metaTagsForPage(d, st.pageMetatags))
                .first(u"{AUTOMATIC_DATE}", date)
                .first(u"{AUTOMATIC_DESCRIPTIONS}", dDesc)
                .first(u"{AUTOMATIC_KEYWORDS}", dKeys)
                .all(u"{INDEX}", QString::number(p.id))
                .first(u"{KATEGORIE}", divOrEmpty(QStringLiteral("kategorie"), detailSuffix, n.cell(CellHeading)));
            if (pic.found())
                batch
                    .first(u"{ABBILDUNG}",
                           QStringLiteral("<img src=\"%1\" border=0 alt=\"%4\" hspace=4 vspace=4 width=%2 height=%3>")
                               .arg(pictureUrl(st, p.abbildungDetail, true), QString::number(pic.width),
                                    QString::number(pic.height), altText(p.bezeichnung)))
                    .first(u"{ALIGN_ABBILDUNG}", p.ausrichtungDetail);
            else
                batch.first(u"{ABBILDUNG}", QStringLiteral("&nbsp;"))
                    .first(u"{ALIGN_ABBILDUNG}", QStringLiteral("right"));
            batch.first(u"{ALIGN_ABBILDUNG}", p.ausrichtungDetail);
            // The price rows join the same batch after the page fills. The fills after them clear
            // {PINDEX}, set the back link and remove the row end marker.
            priceRows(p, batch, dRow, true, detailSuffix, nullptr);
            batch.all(u"{INDEX}", QString::number(p.id))
                .all(u"{PINDEX}", QString())
                .all(u"{ZURUECK}", QStringLiteral("<a href=\"javascript:history.go(-1)\" class=more") + detailSuffix +
                                       QStringLiteral(" target=\"_self\">") + zurueck + QStringLiteral("</a>"))
                .first(u"{REPEAT_ENDE_OPT}", QString());
            // The window table width is set only for info-window categories.
            if (infoWindow)
                batch.all(u"{WIDTH_TABLE_MAIN}", widthTableWindow);
            batch.apply(d);
            // Detail pages are named a<id>.html, e.g. a42.html for product 42.
            st.writeExportFilled(detailFile, d);
        }

        // a name of nothing but markup would give a link without text
        if (!altText(p.bezeichnung).isEmpty()) {
            const QString id = QString::number(p.id);
            // Sitemap lines are keyed by the category page ("s12.html=<li>…"), and {SITEMAP_CLASS}
            // stays for the sitemap step. In an info window the link opens the page in a window
            // named after the shop number, sized by the design; otherwise it targets the main
            // frame. Both call expU in the tree frame with the address.
            if (infoWindow) {
                const QString address =
                    QStringLiteral("javascript:windowopen('%1#i%2','LinkWindow%3',%4,%5)")
                        .arg(pageFile, id, QString::number(st.shopNr), var(u"WidthWindow"), var(u"HeightWindow"));
                st.productSitemap << QStringLiteral("%1=<li><a class={SITEMAP_CLASS} href=\"%2\" "
                                                    "onClick=javascript:parent.%3.expU(\"%4\")>%5</a></li>")
                                         .arg(pageFile, address, st.treeFrame(), address, nameText);
            } else {
                const QString address = pageFile + QStringLiteral("#i") + id;
                st.productSitemap << QStringLiteral("%1=<li><a class={SITEMAP_CLASS} href=\"%2\" target=\"%3\" "
                                                    "onClick=javascript:parent.%4.expU(\"%5\")>%6</a></li>")
                                         .arg(pageFile, address, st.mainFrame(), st.treeFrame(), address, nameText);
            }
            // Only products with a detail page add their names to the site keywords.
            if (hasDetail)
                addWords(1024, st.siteKeywords, p.bezeichnung, QStringLiteral(","));
        }

        // The list entry: more-info link, name, texts and picture, then the price rows.
        FillBatch batch;
        batch.first(u"{PRODUKTLINKS}", QString());
        QString more;
        // The more-info block appears only with a detail page and links to it.
        if (hasDetail) {
            more = moreBlock;
            fillAll(more, u"{MEHRINFO}",
                    QStringLiteral("<a href=\"%1\" class=more%2 target=\"_self\">%3</a>")
                        .arg(detailFile, listSuffix, moreInfo));
        }
        batch.first(u"{MEHRINFO_ENDE}", more).first(u"{BEZEICHNUNG}", p.bezeichnung);
        // A product with no name and no detail page gets its background and colour attributes
        // emptied. The all() with an empty value takes every occurrence first, so the style fill
        // after it finds none.
        const bool noName = p.bezeichnung.isEmpty() && !hasDetail;
        if (framedList) {
            if (noName)
                batch.all(u"{STYLE_HG_BEZEICHNUNG}", QString())
                    .all(u"{HG_BEZEICHNUNG}", QString())
                    .all(u"{COLOR_BEZEICHNUNG}", QString());
            batch.all(u"{STYLE_HG_BEZEICHNUNG}", styleHG[0]).all(u"{COLOR_BEZEICHNUNG}", colorBez[0]);
        } else {
            if (noName)
                batch.all(u"{STYLE_HG_BEZEICHNUNG_FREE}", QString())
                    .all(u"{HG_BEZEICHNUNG_FREE}", QString())
                    .all(u"{COLOR_BEZEICHNUNG_FREE}", QString());
            batch.all(u"{STYLE_HG_BEZEICHNUNG_FREE}", styleHG[1]).all(u"{COLOR_BEZEICHNUNG_FREE}", colorBez[1]);
        }
        batch.all(u"{KURZBESCHREIBUNG}", p.kurzbeschreibung.isEmpty() ? QString()
                                                                      : div(QStringLiteral("kurzbeschreibung"),
                                                                            listSuffix, keepHtml(p.kurzbeschreibung)));
        batch.all(u"{UNTERTITEL}", div(QStringLiteral("untertitel"), listSuffix, p.untertitel));
        const PictureInfo pic = pictureSize(st, p.abbildung);
        // With a detail page the picture links to it, and its alt falls back to the more-info
        // text, so the link always has a name.
        if (pic.found()) {
            const QString url = pictureUrl(st, p.abbildung, true);
            QString picture;
            if (hasDetail) {
                // a link needs a name: without one of the product, the more-info text
                QString alt = altText(p.bezeichnung);
                if (alt.isEmpty())
                    alt = altText(moreInfo);
                picture =
                    QStringLiteral("<a href=\"%1\"><img src=\"%2\" border=0 alt=\"%6\" title=\"%3\" hspace=4 "
                                   "vspace=4 width=%4 height=%5></a>")
                        .arg(detailFile, url, moreInfo, QString::number(pic.width), QString::number(pic.height), alt);
            } else
                picture =
                    QStringLiteral("<img src=\"%1\" border=0 hspace=4 vspace=4 width=%2 height=%3 alt=\"%4\">")
                        .arg(url, QString::number(pic.width), QString::number(pic.height), altText(p.bezeichnung));
            batch.all(u"{ALIGN_ABBILDUNG}", p.ausrichtung).first(u"{ABBILDUNG}", picture);
        } else {
            batch.all(u"{ALIGN_ABBILDUNG}", QStringLiteral("right")).first(u"{ABBILDUNG}", QStringLiteral("&nbsp;"));
        }
        QString numbers;
        // numbers gathers the order numbers for the search entry below.
        priceRows(p, batch, rowBlock, false, listSuffix, &numbers);
        // {PINDEX} left outside the rows is cleared and the row end marker is removed before the
        // entry is filled.
        batch.all(u"{INDEX}", QString::number(p.id))
            .all(u"{PINDEX}", QString())
            .first(u"{REPEAT_ENDE_OPT}", QString())
            .apply(entry);
        entries += entry;

        if (visibleSearch && st.navigation) {
            const QString text =
                plain(p.bezeichnung + QLatin1Char(' ') + p.untertitel + QLatin1Char(' ') + p.kurzbeschreibung)
                    .trimmed();
            const QString artNr = p.artikelNr.trimmed();
            // Products whose plain text is empty stay out of the index. A non-empty article number
            // is indexed once per run, by the first entry the navigation accepts, so a product
            // listed in several categories is found only once.
            if (!text.isEmpty() && (artNr.isEmpty() || !st.indexedArticleNumbers.contains(artNr))) {
                // The article number is added unless the order numbers already contain it.
                if (st.settings.searchArtikelNr && !numbers.contains(p.artikelNr))
                    numbers += p.artikelNr;
                SearchEntry e;
                e.title = p.bezeichnung;
                e.subtitle = p.untertitel;
                e.productId = p.id;
                e.target = n.cell(CellInfoWindow);
                e.page = pageFile;
                e.numbers = numbers;
                // With the prior setting, the words are the caption followed by its ancestors'
                // names.
                e.words = st.settings.priorProdukt ? withAncestors(caption, nodeIndex) : caption;
                e.text = p.kurzbeschreibung;
                if (st.navigation->addSearchEntry(st, e) && !artNr.isEmpty())
                    st.indexedArticleNumbers.insert(artNr);
            }
        }
    }

    // No visible product and nothing else to show: the category page is not written.
    if (!shown)
        return false;

    // Example: " Werkzeug, Hammer," becomes "Werkzeug, Hammer" and then "Werkzeug Hammer". The
    // keywords keep their commas and lose only the trailing one.
    autoDesc = chopTrailingComma(autoDesc.trimmed()).replace(QLatin1String(", "), QLatin1String(" "));
    autoKeys = chopTrailingComma(autoKeys);

    const QString today = gen::today();
    const QString widthTable = infoWindow ? var(u"WidthTableWindow") : QString();
    const QString kategorie = divOrEmpty(QStringLiteral("kategorie"), QString(), n.cell(CellHeading));
    const QString katUntertitel = divOrEmpty(QStringLiteral("katuntertitel"), QString(), n.cell(CellSubtitle));
    // The description is shown only when it is not the page itself.
    const QString katBeschreibung = descriptionShown && !description.isEmpty()
                                        ? div(QStringLiteral("katbeschreibung"), QString(), keepHtml(description))
                                        : QString();
    const PictureInfo catPic = pictureSize(st, n.cell(CellPicture));
    const QString katAbbildung =
        catPic.found() ? QStringLiteral("<img src=\"%1\" border=0 alt=\"%4\" hspace=4 vspace=4 width=%2 height=%3>")
                             .arg(pictureUrl(st, n.cell(CellPicture), true), QString::number(catPic.width),
                                  QString::number(catPic.height), altText(n.caption))
                       : QString();
    // Fills the page's own placeholders, either on the page with the mark standing in for the
    // entries or on the full page.
    const auto finishPage = [&](QString& text) {
        removeFirst(text, u"{REPEAT_ENDE}");
        removeFirst(text, u"{REPEAT_ENDE_OPT}");
        fillFirst(text, u"{TITLE}", captionText);
        fillFirst(text, u"{METATAGS}", metaTagsForPage(text, st.pageMetatags));
        fillFirst(text, u"{AUTOMATIC_DATE}", today);
        fillFirst(text, u"{AUTOMATIC_DESCRIPTIONS}", autoDesc);
        fillFirst(text, u"{AUTOMATIC_KEYWORDS}", autoKeys);
        removeFirst(text, u"{BILD_VORSCHAU}");
        removeAll(text, u"{SUBDETAIL}");
        if (infoWindow)
            fillAll(text, u"{WIDTH_TABLE_MAIN}", widthTable);
        fillAll(text, u"{KATEGORIE}", kategorie);
        fillAll(text, u"{KATUNTERTITEL}", katUntertitel);
        fillAll(text, u"{KATBESCHREIBUNG}", katBeschreibung);
        // Without a category picture, the placeholder is removed and its alignment falls back to
        // right.
        if (catPic.found()) {
            fillAll(text, u"{KATABBILDUNG}", katAbbildung);
            fillAll(text, u"{ALIGN_KATABBILDUNG}", n.cell(CellAlignment));
        } else {
            removeAll(text, u"{KATABBILDUNG}");
            fillAll(text, u"{ALIGN_KATABBILDUNG}", QStringLiteral("right"));
        }
    };
    // The page's own placeholders are filled with a stand-in where the entries go when that provably
    // gives the same page, so the long entry list is not searched once per placeholder.
    bool finished = false;
    // The fast path needs entries that provably hold none of the page placeholders, and a page
    // without the mark, so the mark's place can be found again.
    if (entriesStandApart(entries) && !page.contains(kEntryMark)) {
        QString marked = page;
        insertBefore(marked, u"{REPEAT_ENDE}", QString(kEntryMark));
        finishPage(marked);
        const qsizetype at = marked.indexOf(kEntryMark);
        // Exactly one mark must survive. There is none when the page has no {REPEAT_ENDE}, and
        // more when a filled value brought one; either case falls back to the full page, which is
        // still unmarked.
        if (at >= 0 && marked.indexOf(kEntryMark, at + 1) < 0) {
            // The mark becomes the entries, which gives the same page the full path would.
            marked.replace(at, 1, entries);
            page = std::move(marked);
            finished = true;
        }
    }
    // The full path inserts the entries first and then fills the placeholders across the whole
    // page.
    if (!finished) {
        insertBefore(page, u"{REPEAT_ENDE}", entries);
        finishPage(page);
    }
    st.writeExportFilled(pageFile, page);

    // Non-home categories from level 2 down are added once each to the noframes list.
    if (!home && n.level >= 2)
        appendUnique(st.noframesCategories, QStringLiteral("  <a href=\"%1\">%2</a><br>").arg(pageFile, captionText));
    return true;
}

CategoryPageBuilder::CategoryPageBuilder(RunState& state) : d(std::make_unique<Impl>(state))
{
    // Seven templates are read once; every category and detail page is built from them.
    d->tplCategory = readTemplate(state, QStringLiteral("shopkategorie.html"));
    d->tplHeaderInc = readTemplate(state, QStringLiteral("kategorie.inc"));
    d->tplDetail = readTemplate(state, QStringLiteral("shopprodukt.html"));
    d->tplEntry[0] = readTemplate(state, QStringLiteral("produkt.inc"));
    d->tplEntry[1] = readTemplate(state, QStringLiteral("produkt_free.inc"));
    d->tplDetailBody[0] = readTemplate(state, QStringLiteral("produktdetail.inc"));
    d->tplDetailBody[1] = readTemplate(state, QStringLiteral("produktdetail_free.inc"));
    // The shipping note of the price lines never points at a page the shop does not have.
    const QString shipping = ShopNavigation::shippingInfoAddress(state);
    for (QString* t : {&d->tplEntry[0], &d->tplEntry[1], &d->tplDetailBody[0], &d->tplDetailBody[1]}) {
        fillAll(*t, u"{LINK_VERSANDKOSTEN}",
                shipping.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\" target=\"_self\">").arg(shipping));
        fillAll(*t, u"{LINK_VERSANDKOSTEN_ENDE}", shipping.isEmpty() ? QString() : QStringLiteral("</a>"));
    }
    const QString side = var(u"SideBottom");
    if (!side.isEmpty())
        d->sideRow = QStringLiteral("<tr><td class=\"sidebottom\">") + keepHtml(side) + QStringLiteral("</td></tr>");
    const QString copyright = var(u"CopyrightBottom");
    if (!copyright.trimmed().isEmpty())
        d->copyrightRow = QStringLiteral("<tr><td class=\"copyright\">&copy;&nbsp;") + keepHtml(copyright) +
                          QStringLiteral("</td></tr>");
    // Only "1" turns the search on.
    d->visibleSearch = var(kSearchVisible) == QLatin1String("1");
    d->date = today();
    d->moreInfo = var(u"MoreInfo");
    d->zurueck = var(u"Zurueck");
    d->widthTableWindow = var(u"WidthTableWindow");
    d->textOhneMwst = var(u"TextOhneMWSt");
    d->textGrundpreis = var(u"TextGrundpreis");
    // Trimmed, so a blank setting counts as no delivery time.
    d->shopLieferzeit = state.data.setting(QStringLiteral("lieferzeit")).trimmed();
    // Attributes for the name cell of framed (0) and free (1) entries.
    d->styleHG[0] = styleAttribute(var(u"StyleHGBezeichnung"));
    d->styleHG[1] = styleAttribute(var(u"StyleHGBezeichnung_Free"));
    d->colorBez[0] = bgColorAttribute(var(u"ColorBezeichnung"));
    d->colorBez[1] = bgColorAttribute(var(u"ColorBezeichnung_Free"));
}

CategoryPageBuilder::~CategoryPageBuilder() = default;

bool CategoryPageBuilder::build(int nodeIndex)
{
    return d->build(nodeIndex);
}

QString CategoryPageBuilder::pageFileName(const RunState& state, int nodeIndex)
{
    // Node 1 is always index_home.html. Other nodes get "s" plus their trimmed id cell,
    // lower-cased: the id "AB12 " gives "sab12.html".
    if (nodeIndex == 1)
        return QStringLiteral("index_home.html");
    return (QStringLiteral("s") + state.tree.node(nodeIndex).cell(CellId).trimmed() + QStringLiteral(".html"))
        .toLower();
}

} // namespace ladora
