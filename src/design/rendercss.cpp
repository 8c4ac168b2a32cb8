/*
 * Turns the current design's variables into CSS and HTML fragments for generated pages and fills
 * the design's brace placeholders. Design values are read through designVars() when a function
 * runs. fontTable() is built once, but each of its entries reads its variable at every use, so one
 * table serves whichever design is loaded. The fill functions rewrite a template text by replacing
 * tokens, either through PlaceholderTable or through fillFirst/fillAll in a fixed order, and they
 * cut optional blocks by their markers. cssClassRule() writes one class rule;
 * cssRulesFromStyleText() and cssRulesForMenu() parse a PresentationStyle, fill its unset
 * properties from design variables and then call it.
 */
#include "design/designvars.h"
#include "design/fonts.h"
#include "design/presentationstyle.h"
#include "design/render.h"
#include "design/textappend.h"

#include "support/win1252.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ladora {

namespace {

// Ends every line of generated CSS, so the rules carry Windows line ends.
const QLatin1String kCrLf("\r\n");

// Case and surrounding blanks are ignored: " Bold " matches "bold", while "bolder" does not.
bool isWord(const QString& value, const char* word)
{
    return value.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The variable name is the property joined to the element: "FontColor" and "Cart" read
// "FontColorCart".
QString elementVar(const char* property, const QString& element)
{
    return designVars().get(QString(QLatin1String(property) + element));
}

// Field i of a CR separated text, empty when missing.
int fieldInt(const QString& text)
{
    // The whole trimmed text is read as one integer; anything that is not a number, an empty text
    // included, gives 0.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Position of a stored value in a choice list (compared without case and surrounding blanks).
int positionIn(const QStringList& list, const QString& value)
{
    const QString v = value.trimmed();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(v, Qt::CaseInsensitive) == 0)
            return i;
    }
    // -1 when nothing matches; cssClassRule() writes no declaration for it, just as for index 0.
    return -1;
}

// Pairs of token suffix and variable suffix: block() in fontTable() turns {"INPUT", "Input"} with
// the prefixes "FONT" and "Font" into the token {FONT_INPUT}, read from the variable "FontInput".
const char* const kFontSuffixes[][2] = {
    {"INPUT", "Input"},
    {"INPUT_SEARCH", "InputSearch"},
    {"INPUT_KONTAKT", "InputKontakt"},
    {"INPUT_BASKET", "InputBasket"},
    {"INPUT_FREE", "Input_Free"},
    {"INPUT_KONTAKT_FREE", "InputKontakt_Free"},
    {"SHOPTITEL", "ShopTitel"},
    {"SHOPUNTERTITEL", "ShopUnterTitel"},
    {"SHOPUNTERTITEL2", "ShopUnterTitel2"},
    {"BESCHREIBUNG", "Beschreibung"},
    {"BESCHREIBUNG_WINDOW", "BeschreibungWindow"},
    {"BESCHREIBUNG_WINDOW_SERVICE", "BeschreibungWindowService"},
    {"BESCHREIBUNG_WINDOW_KONTAKT", "BeschreibungWindowKontakt"},
    {"BESCHREIBUNG_WINDOW_IMPRESSUM", "BeschreibungWindowImpressum"},
    {"BESCHREIBUNG_WINDOW_BASKET_OK", "BeschreibungWindowBasketOk"},
    {"UNTERTITEL", "Untertitel"},
    {"UNTERTITEL_WINDOW", "UntertitelWindow"},
    {"UNTERTITEL_WINDOW_SERVICE", "UntertitelWindowService"},
    {"UNTERTITEL_WINDOW_KONTAKT", "UntertitelWindowKontakt"},
    {"UNTERTITEL_WINDOW_IMPRESSUM", "UntertitelWindowImpressum"},
    {"UNTERTITEL_WINDOW_BASKET_OK", "UntertitelWindowBasketOk"},
    {"TEXT_WINDOW_KONTAKT", "TextWindowKontakt"},
    {"BEZEICHNUNG", "Bezeichnung"},
    {"BEZEICHNUNG_SERVICE", "BezeichnungService"},
    {"BEZEICHNUNG_KONTAKT", "BezeichnungKontakt"},
    {"BEZEICHNUNG_IMPRESSUM", "BezeichnungImpressum"},
    {"BEZEICHNUNG_EIGEN", "BezeichnungEigen"},
    {"BEZEICHNUNG_BASKET", "BezeichnungBasket"},
    {"BEZEICHNUNG_BASKET_OK", "BezeichnungBasketOk"},
    {"MORE", "More"},
    {"MORE_SERVICE", "MoreService"},
    {"MORE_KONTAKT", "MoreKontakt"},
    {"MORE_IMPRESSUM", "MoreImpressum"},
    {"MORE_EIGEN", "MoreEigen"},
    {"MORE_BASKET", "MoreBasket"},
    {"KURZBESCHREIBUNG", "Kurzbeschreibung"},
    {"DETAILBESCHREIBUNG", "Detailbeschreibung"},
    {"BESONDERHEITEN", "Besonderheiten"},
    {"ANHANG", "Anhang"},
    {"HERSTELLER", "Hersteller"},
    {"WAEHRUNG", "Waehrung"},
    {"OPTIONS", "Options"},
    {"KATEGORIE", "Kategorie"},
    {"KATUNTERTITEL", "KatUntertitel"},
    {"KATBESCHREIBUNG", "KatBeschreibung"},
    {"BASKETUNTERTITEL", "BasketUntertitel"},
    {"BASKETHINWEIS", "BasketHinweis"},
    {"BASKETINFO", "BasketInfo"},
    {"BASKETBEZ", "BasketBez"},
    {"BASKETTEXT", "BasketText"},
    {"BASKETZUSATZTEXT", "BasketZusatztext"},
    {"BASKETHEAD", "BasketHead"},
    {"BASKETARTIKEL", "BasketArtikel"},
    {"BASKETSUMME", "BasketSumme"},
    {"BASKETZSUMME", "BasketZSumme"},
    {"SUCHEN", "Suchen"},
    {"FOOTER_TEXT1", "FooterText1"},
    {"FOOTER_TEXT2", "FooterText2"},
    {"COPYRIGHT", "Copyright"},
    {"SIDEBOTTOM", "SideBottom"},
    {"BUTTON", "Button"},
    {"BUTTON_SEARCH", "ButtonSearch"},
    {"BUTTON_SERVICE", "ButtonService"},
    {"BUTTON_KONTAKT", "ButtonKontakt"},
    {"BUTTON_IMPRESSUM", "ButtonImpressum"},
    {"BUTTON_BASKET", "ButtonBasket"},
    {"BUTTON_BASKET_OK", "ButtonBasketOk"},
    {"FIRMENNAME", "Firmenname"},
    {"NAME", "Name"},
    {"STRASSE", "Strasse"},
    {"PLZORT", "PLZOrt"},
    {"TELEFON", "Telefon"},
    {"FAX", "Fax"},
    {"EMAIL", "EMail"},
    {"BUTTON_KONTAKT_FREE", "ButtonKontakt_Free"},
    {"BESCHREIBUNG_FREE", "Beschreibung_Free"},
    {"BESCHREIBUNG_WINDOW_FREE", "BeschreibungWindow_Free"},
    {"BESCHREIBUNG_WINDOW_SERVICE_FREE", "BeschreibungWindowService_Free"},
    {"BESCHREIBUNG_WINDOW_KONTAKT_FREE", "BeschreibungWindowKontakt_Free"},
    {"BESCHREIBUNG_WINDOW_IMPRESSUM_FREE", "BeschreibungWindowImpressum_Free"},
    {"UNTERTITEL_FREE", "Untertitel_Free"},
    {"UNTERTITEL_WINDOW_FREE", "UntertitelWindow_Free"},
    {"UNTERTITEL_WINDOW_SERVICE_FREE", "UntertitelWindowService_Free"},
    {"UNTERTITEL_WINDOW_KONTAKT_FREE", "UntertitelWindowKontakt_Free"},
    {"UNTERTITEL_WINDOW_IMPRESSUM_FREE", "UntertitelWindowImpressum_Free"},
    {"TEXT_WINDOW_KONTAKT_FREE", "TextWindowKontakt_Free"},
    {"BEZEICHNUNG_FREE", "Bezeichnung_Free"},
    {"BEZEICHNUNG_SERVICE_FREE", "BezeichnungService_Free"},
    {"BEZEICHNUNG_KONTAKT_FREE", "BezeichnungKontakt_Free"},
    {"BEZEICHNUNG_IMPRESSUM_FREE", "BezeichnungImpressum_Free"},
    {"BEZEICHNUNG_EIGEN_FREE", "BezeichnungEigen_Free"},
    {"MORE_FREE", "More_Free"},
    {"KURZBESCHREIBUNG_FREE", "Kurzbeschreibung_Free"},
    {"DETAILBESCHREIBUNG_FREE", "Detailbeschreibung_Free"},
    {"BESONDERHEITEN_FREE", "Besonderheiten_Free"},
    {"ANHANG_FREE", "Anhang_Free"},
    {"HERSTELLER_FREE", "Hersteller_Free"},
    {"WAEHRUNG_FREE", "Waehrung_Free"},
    {"OPTIONS_FREE", "Options_Free"},
    {"FIRMENNAME_FREE", "Firmenname_Free"},
    {"NAME_FREE", "Name_Free"},
    {"STRASSE_FREE", "Strasse_Free"},
    {"PLZORT_FREE", "PLZOrt_Free"},
    {"TELEFON_FREE", "Telefon_Free"},
    {"FAX_FREE", "Fax_Free"},
    {"EMAIL_FREE", "EMail_Free"},
};
// Stops the build when a row is added or removed without changing the count here.
static_assert(sizeof(kFontSuffixes) / sizeof(kFontSuffixes[0]) == 106);

// Registered with caching off and FillMode::All, so every occurrence of the token is replaced,
// each with a fresh read of the variable.
void addVar(PlaceholderTable& t, const QString& token, const QString& variable)
{
    // Read at every use: the table lives as long as the program, the design does not.
    t.addLazy(
        token, [variable]() -> std::optional<QString> { return designVars().get(variable); }, FillMode::All, false);
}

// Built once, on the first call, by the lambda below. The order of the adds matters: a value
// inserted by one entry is searched only for tokens added after it, and a token added twice keeps
// its first entry.
const PlaceholderTable& fontTable()
{
    static const PlaceholderTable table = [] {
        PlaceholderTable t;
        static const char* const colours[][2] = {
            {"{COLOR_INPUT}", "ColorInput"},
            {"{COLOR_INPUT_SEARCH}", "ColorInputSearch"},
            {"{COLOR_INPUT_KONTAKT}", "ColorInputKontakt"},
            {"{COLOR_INPUT_BASKET}", "ColorInputBasket"},
            {"{COLOR_BUTTON}", "ColorButton"},
            {"{COLOR_BUTTON_SEARCH}", "ColorButtonSearch"},
            {"{COLOR_BUTTON_SERVICE}", "ColorButtonService"},
            {"{COLOR_BUTTON_KONTAKT}", "ColorButtonKontakt"},
            {"{COLOR_BUTTON_IMPRESSUM}", "ColorButtonImpressum"},
            {"{COLOR_BUTTON_BASKET}", "ColorButtonBasket"},
            {"{COLOR_BUTTON_BASKET_OK}", "ColorButtonBasketOk"},
            {"{COLOR_BUTTON_KONTAKT_FREE}", "ColorButtonKontakt_Free"},
            {"{COLOR_INPUT_FREE}", "ColorInput_Free"},
            {"{COLOR_INPUT_KONTAKT_FREE}", "ColorInputKontakt_Free"},
        };
        // The colour tokens come first, so a colour value is still searched for every font token.
        for (const auto& c : colours)
            addVar(t, QLatin1String(c[0]), QLatin1String(c[1]));
        // Adds one token per kFontSuffixes row for a prefix pair: "FONTSIZE" and "FontSize" give
        // {FONTSIZE_BASKETSUMME}, read from "FontSizeBasketSumme".
        auto block = [&t](const char* tokenPrefix, const char* varPrefix) {
            for (const auto& f : kFontSuffixes)
                addVar(t, QStringLiteral("{%1_%2}").arg(QLatin1String(tokenPrefix), QLatin1String(f[0])),
                       QLatin1String(varPrefix) + QLatin1String(f[1]));
        };
        block("FONT", "Font");
        block("FONTCOLOR", "FontColor");
        // The underline tokens of these four elements are added ahead of the size, weight and
        // style blocks and take that earlier place in the order. The full FONTUNDERLINE block
        // below then skips them as already present.
        for (const char* e : {"SHOPTITEL", "SHOPUNTERTITEL", "SHOPUNTERTITEL2", "SUCHEN"}) {
            for (const auto& f : kFontSuffixes) {
                // The variable suffix comes from the matching row, so "SHOPUNTERTITEL2" reads
                // "FontUnderlineShopUnterTitel2".
                if (qstrcmp(f[0], e) == 0)
                    addVar(t, QStringLiteral("{FONTUNDERLINE_%1}").arg(QLatin1String(e)),
                           QLatin1String("FontUnderline") + QLatin1String(f[1]));
            }
        }
        block("FONTSIZE", "FontSize");
        block("FONTWEIGHT", "FontWeight");
        block("FONTSTYLE", "FontStyle");
        block("FONTUNDERLINE", "FontUnderline");
        return t;
    }();
    return table;
}

// Writes one declaration line: "color:#ff0000" becomes a tab, the text, a semicolon and CRLF.
void declaration(QString& out, const QString& text)
{
    out += QLatin1Char('\t') + text + QLatin1Char(';') + kCrLf;
}

} // namespace

// A blank value gives no attribute. "ff0000" becomes  bgcolor="#ff0000". A '#' anywhere in the
// value stops the prefix, and surrounding blanks are dropped.
QString bgColorAttribute(const QString& value)
{
    QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    if (!v.contains(QLatin1Char('#')))
        v.prepend(QLatin1Char('#'));
    return QStringLiteral(" bgcolor=\"%1\"").arg(v);
}

// A blank value gives no attribute; otherwise the value goes in exactly as given, blanks included.
QString styleAttribute(const QString& value)
{
    if (value.trimmed().isEmpty())
        return {};
    return QStringLiteral(" style=\"%1\"").arg(value);
}

// An attribute is written only for a non-blank value that pictureLookup() finds something for.
QString backgroundAttribute(const TemplatePlaces& places, const QString& value, const QString& pagePrefix)
{
    if (value.trimmed().isEmpty() || pictureLookup(places, value).isEmpty())
        return {};
    return QStringLiteral(" background=\"%1\"").arg(pictureUrl(places, value, true, pagePrefix));
}

// Only an empty value gives no rule; blanks count as a value. The value "1px solid" for table 3
// with additionalDesign gives "#tab3_free,.tab3_free{border:1px solid}".
QString tableBorderRule(const QString& value, int table, bool additionalDesign)
{
    if (value.isEmpty())
        return {};
    // The class as well as the id: a page lists many products, and an id may stand only once in it.
    const QString name = QStringLiteral("tab%1").arg(table) + (additionalDesign ? QStringLiteral("_free") : QString());
    return QStringLiteral("#%1,.%1{border:%2}").arg(name, value);
}

// Values come from the design loaded at the time of the call, because fontTable() reads them at
// each use.
QString fillFontPlaceholders(const QString& text)
{
    return fontTable().apply(text);
}

// Fills the cart box tokens in this order. A fillFirst step replaces only the first occurrence and
// a fillAll step replaces every one. Each step searches the whole current text, so tokens inside
// values inserted by earlier steps can be filled by later ones.
QString fillCartBox(const QString& text)
{
    QString t = text;
    const auto v = [](const char* name) { return designVars().get(QLatin1String(name)); };
    fillFirst(t, u"{POS_CART_LEFT}", v("PosCartLeft"));
    fillFirst(t, u"{POS_CART_TOP}", v("PosCartTop"));
    fillFirst(t, u"{ALIGN_CARTHEAD}", v("AlignCartHead"));
    fillAll(t, u"{ALIGN_CART}", v("AlignCart"));
    fillAll(t, u"{BORDER_CART}", v("BorderCart"));
    fillAll(t, u"{WIDTH_CART}", v("WidthCart"));
    fillFirst(t, u"{TEXT_CART}", v("TextCart"));
    fillFirst(t, u"{SPACING_CART}", v("SpacingCart"));
    fillAll(t, u"{COLOR_CARTHEAD}", v("ColorCartHead"));
    fillAll(t, u"{COLOR_CART}", v("ColorCart"));
    // Builds each token from the property and the element: "FontColor" and "Cart" give
    // {FONTCOLOR_CART}, read from "FontColorCart". {FONT_CART} does not match inside
    // {FONT_CARTHEAD}, because the closing brace is part of the token.
    for (const char* element : {"CartHead", "Cart"}) {
        const QString e = QLatin1String(element);
        const QString suffix = e.toUpper();
        for (const char* property : {"Font", "FontColor", "FontSize", "FontWeight", "FontStyle", "FontUnderline"}) {
            const QString token = QStringLiteral("{%1_%2}").arg(QString(QLatin1String(property)).toUpper(), suffix);
            fillFirst(t, token, elementVar(property, e));
        }
    }
    const QStringView start = u"{CART_HEAD_START}";
    const QStringView end = u"{CART_HEAD_ENDE}";
    // With a cart text, only the start marker is removed and the head stays. Without one,
    // everything from the start marker through the end marker is cut. When no end marker follows
    // the start marker, nothing is cut and the start marker stays.
    if (!v("TextCart").trimmed().isEmpty()) {
        fillFirst(t, start, QString());
    } else {
        const qsizetype s = t.indexOf(start);
        const qsizetype e = s < 0 ? -1 : t.indexOf(end, s + start.size());
        if (e >= 0)
            t.remove(s, e + end.size() - s);
    }
    // Removes the first end marker still left, which is the one a kept head holds.
    fillFirst(t, end, QString());
    return t;
}

// Each token replaces only its first occurrence, in the order of the table, and each step searches
// the text left by the steps before it.
QString fillGeneratorLine(const QString& text)
{
    QString t = text;
    static const char* const steps[][2] = {
        {"{TEXT_WERBUNG}", "TextWerbung"},
        {"{FONT_WERBUNG}", "FontWerbung"},
        {"{FONTCOLOR_WERBUNG}", "FontColorWerbung"},
        {"{FONTSIZE_WERBUNG}", "FontSizeWerbung"},
        {"{FONTWEIGHT_WERBUNG}", "FontWeightWerbung"},
        {"{FONTSTYLE_WERBUNG}", "FontStyleWerbung"},
        {"{FONTUNDERLINE_WERBUNG}", "FontUnderlineWerbung"},
        {"{POS_WERBUNG_BOTTOM}", "PosWerbungBottom"},
        {"{POS_WERBUNG_RIGHT}", "PosWerbungRight"},
    };
    for (const auto& s : steps)
        fillFirst(t, QString(QLatin1String(s[0])), designVars().get(QLatin1String(s[1])));
    return t;
}

// First cuts the group from ".einblenden," through "{FONTCOLOR_SUBINFO_FREE};}" inclusive. Its end
// is the first occurrence in the whole text; if that lies before the group start, the group stays.
QString removeEinblendenRules(const QString& text)
{
    QString t = text;
    const QStringView group = u".einblenden,";
    const QStringView groupEnd = u"{FONTCOLOR_SUBINFO_FREE};}";
    const qsizetype g = t.indexOf(group);
    if (g >= 0) {
        const qsizetype e = t.indexOf(groupEnd);
        if (e > g)
            t.remove(g, e + groupEnd.size() - g);
    }
    // Then cuts the "#einblenden{" rule through the first "}\r\n" after it, 3 being that
    // terminator's length. Without such a terminator the rule stays.
    const QStringView rule = u"#einblenden{";
    const qsizetype r = t.indexOf(rule);
    if (r >= 0) {
        const qsizetype e = t.indexOf(u"}\r\n", r + rule.size());
        if (e >= 0)
            t.remove(r, e + 3 - r);
    }
    return t;
}

namespace {

// Calls keep(line, first) for every line stripCommentLines() keeps, trimmed. Every page of a run
// passes through here on the writer's thread, so the tests are written out instead of calling Qt's.
template <typename Keep> void forEachKeptLine(QStringView text, Keep keep)
{
    const qsizetype n = text.size();
    const char16_t* src = text.utf16();
    bool first = true;
    qsizetype start = 0;
    // Because start may equal n, a text ending in a line end yields a last, empty line, which is
    // then dropped; an empty text gives one empty line and no call.
    while (start <= n) {
        const qsizetype end = findLineEnd(text, start);
        qsizetype b = start;
        qsizetype e = end;
        while (b < e && QChar::isSpace(src[b]))
            ++b;
        while (e > b && QChar::isSpace(src[e - 1]))
            --e;
        const char16_t* l = src + b;
        const qsizetype len = e - b;
        // Empty lines are dropped. A line starting "///" or "// " is dropped as a comment, except
        // one starting "// -->", which is kept. "//x" and a bare "//" are kept as well.
        bool drop = len == 0;
        if (len >= 3 && l[0] == u'/' && l[1] == u'/')
            drop = l[2] == u'/' || (l[2] == u' ' && !(len >= 6 && l[3] == u'-' && l[4] == u'-' && l[5] == u'>'));
        if (!drop) {
            keep(QStringView(l, len), first);
            first = false;
        }
        // This line ran to the end of the text.
        if (end >= n)
            break;
        // A "\r\n" pair is stepped over as one line end; any other line-end character is stepped
        // over alone.
        start = end + ((src[end] == u'\r' && end + 1 < n && src[end + 1] == u'\n') ? 2 : 1);
    }
}

} // namespace

// Joins the kept lines with '\n' and puts no line end after the last one, so "a\r\n\r\n// x\r\nb"
// becomes "a\nb".
QString stripCommentLines(const QString& text)
{
    // Every kept line is at most as long as the line and its line end: the result fits in n.
    QString out(text.size(), Qt::Uninitialized);
    // Writes straight into the uninitialised buffer; truncate() below cuts it to the written size.
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype size = 0;
    forEachKeptLine(text, [&](QStringView line, bool first) {
        if (!first)
            dst[size++] = u'\n';
        std::memcpy(dst + size, line.utf16(), std::size_t(line.size()) * sizeof(char16_t));
        size += line.size();
    });
    out.truncate(size);
    return out;
}

// Keeps the same lines as stripCommentLines() and converts them with toWin1252(), whose return
// value advances the write position.
QByteArray stripCommentLinesToWin1252(QStringView text)
{
    // A character becomes at most one byte: the result fits in the text's length.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    qsizetype size = 0;
    forEachKeptLine(text, [&](QStringView line, bool first) {
        if (!first)
            dst[size++] = '\n';
        size += toWin1252(line, dst + size);
    });
    out.truncate(size);
    return out;
}

// Writes one class rule. With tree, the link states share the rule, and a :hover rule follows
// whose values are tokens for a later fill. A size or family index of 0 or out of range writes no
// declaration; sizeIndex 2 writes "font-size:" with fontSizeList()[2]. Decoration, weight and
// style are always written, including "none" and "normal".
QString cssClassRule(const QString& name, const QString& colour, const QString& extra, bool underline, bool bold,
                     bool italic, int sizeIndex, int familyIndex, bool tree)
{
    QString out;
    if (tree)
        out = QStringLiteral(".%1, .%1:link, .%1:active, .%1:visited{").arg(name) + kCrLf;
    else
        out = QStringLiteral(".%1{").arg(name) + kCrLf;
    declaration(out, QLatin1String("text-decoration:") + QLatin1String(underline ? "underline" : "none"));
    declaration(out, QLatin1String("font-weight:") + QLatin1String(bold ? "bold" : "normal"));
    const QStringList& sizes = fontSizeList();
    if (sizeIndex > 0 && sizeIndex < sizes.size())
        declaration(out, QLatin1String("font-size:") + sizes[sizeIndex]);
    const QStringList& families = fontFamilyList();
    if (familyIndex > 0 && familyIndex < families.size())
        declaration(out, QLatin1String("font-family:") + families[familyIndex]);
    declaration(out, QLatin1String("font-style:") + QLatin1String(italic ? "italic" : "normal"));
    if (!colour.isEmpty())
        declaration(out, QLatin1String("color:") + colour);
    if (!extra.isEmpty())
        declaration(out, extra);
    out += QLatin1Char('}') + kCrLf;
    if (tree) {
        out += QStringLiteral(".%1:hover{").arg(name) + kCrLf;
        declaration(out, QStringLiteral("color:{FONTCOLOROVER_TREE}"));
        declaration(out, QStringLiteral("background-color:{FONTBACKGROUNDCOLOROVER_TREE}"));
        declaration(out, QStringLiteral("text-decoration:{FONTUNDERLINEOVER_TREE}"));
        out += QLatin1Char('}') + kCrLf;
    }
    return out;
}

// An empty style text gives no rule. Colours from the style get a '#' in front; colours from
// design variables are used as stored.
QString cssRulesFromStyleText(const QString& styleText, const QString& element)
{
    if (styleText.isEmpty())
        return {};
    const PresentationStyle style = PresentationStyle::parse(styleText);
    const QString name = style.key;
    QString colour = style.colour.isEmpty() ? QString() : QLatin1Char('#') + style.colour;
    bool underline = style.underline;
    bool bold = style.bold;
    int size = style.sizeIndex;
    int family = style.familyIndex;
    bool italic = style.italic;
    const bool tree = !element.isEmpty();
    // With an element, the properties the style leaves unset are taken from that element's design
    // variables. Flags can only be switched on this way: bold false in the style still turns bold
    // when FontWeight plus the element reads "bold". A name missing from the list gives -1, which
    // writes nothing.
    if (tree) {
        if (colour.isEmpty())
            colour = elementVar("FontColor", element);
        if (!underline)
            underline = isWord(elementVar("FontUnderline", element), "underline");
        if (!bold)
            bold = isWord(elementVar("FontWeight", element), "bold");
        if (!italic)
            italic = isWord(elementVar("FontStyle", element), "italic");
        if (family <= 0)
            family = positionIn(fontFamilyList(), elementVar("Font", element));
        if (size <= 0)
            size = positionIn(fontSizeList(), elementVar("FontSize", element));
    }
    return cssClassRule(name, colour, QString(), underline, bold, italic, size, family, tree);
}

// The class is the style key plus the state: key "m" and state "TopOver" give ".mTopOver". An
// unset colour, size or family comes from the menu variables.
QString cssRulesForMenu(const QString& styleText, const QString& state)
{
    if (styleText.isEmpty())
        return {};
    const PresentationStyle style = PresentationStyle::parse(styleText);
    const QString name = style.key + state;
    QString colour = style.colour.isEmpty() ? designVars().get(u"FontColorMenu") : QLatin1Char('#') + style.colour;
    bool underline = style.underline;
    const bool bold = style.bold;
    int size = style.sizeIndex;
    int family = style.familyIndex;
    const bool italic = style.italic;
    if (size <= 0)
        size = positionIn(fontSizeList(), designVars().get(u"FontSizeMenu"));
    if (family <= 0)
        family = positionIn(fontFamilyList(), designVars().get(u"FontMenu"));
    // The hover state takes its underline entirely from FontUnderlineOverMenu, replacing the
    // style's own. It takes its colour from FontColorOverMenu when that is set.
    if (state == QLatin1String("TopOver")) {
        underline = isWord(designVars().get(u"FontUnderlineOverMenu"), "underline");
        const QString over = designVars().get(u"FontColorOverMenu");
        if (!over.isEmpty())
            colour = over;
    }
    // Holds two declarations, because declaration() adds the tab before the text and the semicolon
    // after it. Top "4", left "8" and align "left" give "padding:4px 8px;" and "text-align:left;"
    // on separate lines.
    const QString extra = QStringLiteral("padding:%1px %2px;\r\n\ttext-align:%3")
                              .arg(designVars().get(u"PosMenuItemTop"), designVars().get(u"PosMenuItemLeft"),
                                   designVars().get(u"AlignMenuItem"));
    return cssClassRule(name, colour, extra, underline, bold, italic, size, family, false);
}

// Gives eleven comma-separated multiples of the step: "15" gives "0,15,30,...,150", and a step
// that is not a number gives eleven zeros.
QString indentList(const QString& step)
{
    const int s = fieldInt(step);
    QString out = QStringLiteral("0");
    for (int i = 1; i <= 10; ++i)
        out += QLatin1Char(',') + QString::number(i * s);
    return out;
}

} // namespace ladora
