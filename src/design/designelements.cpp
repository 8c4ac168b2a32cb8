/*
 * Defines the fixed list of page elements and a parser for each element's description. A
 * description is a block of lines: "key=value" pairs naming design variables (font, colour,
 * position, image and more) plus bare flags. They are parsed under lowercased keys, and the first
 * occurrence of a key wins. Builder appends elements in drawing order and prefixes every
 * description with its section, with helpers generating numbered side-frame and area pictures and
 * texts. pageElements builds the list once, pageElementIndex maps ids to positions, and the
 * contrast check relies on this order: areas first, boxes before the texts they hold.
 */
#include "design/designelements.h"

#include "design/designfiles.h"

#include <QStringList>

namespace ladora {

ElementDescription::ElementDescription(const QString& text)
{
    // Each non-blank line is trimmed. A line without '=' becomes a flag, so "CanFree" is stored as
    // "canfree".
    for (const QString& line : splitLines(text)) {
        const QString l = line.trimmed();
        if (l.isEmpty())
            continue;
        const qsizetype eq = l.indexOf(u'=');
        if (eq < 0) {
            m_flags.insert(l.toLower());
            continue;
        }
        // Only the key is trimmed and lowercased. The value keeps everything after the first '=',
        // so "AlignTyp=V" stores "V" and "a=b=c" stores "b=c".
        const QString key = l.left(eq).trimmed().toLower();
        // The first occurrence wins, so the Section line that Builder::add puts first overrides
        // any later Section line in a description.
        if (!m_values.contains(key))
            m_values.insert(key, l.mid(eq + 1));
    }
}

int ElementDescription::number(const QString& key, int fallback) const
{
    bool ok = false;
    const int v = value(key).trimmed().toInt(&ok);
    // The value is trimmed before parsing: "MinHeight=18" gives 18, while text that toInt cannot
    // read, such as "1.5", returns fallback.
    return ok ? v : fallback;
}

void ElementDescription::remove(const QString& key)
{
    // Both maps are keyed in lower case, so "CanFree" removes the flag parsed from that line. The
    // same name is dropped as a value and as a flag.
    m_values.remove(key.toLower());
    m_flags.remove(key.toLower());
}

namespace {

struct Builder
{
    QList<DesignElement> list;

    // Each call appends one element, and its position in list is both its index for
    // pageElementIndex and its drawing order. Unless given, drag is None and the element shows in
    // all views.
    void add(const QString& id, const char* section, const QString& caption, const QString& description,
             ElementShape shape, ElementDrag drag = ElementDrag::None, int views = ViewAll)
    {
        DesignElement e;
        e.id = id;
        e.section = QLatin1String(section);
        e.caption = caption;
        // Section goes first so that it wins over any Section line in description. The description
        // holds one key or flag per line.
        e.description = ElementDescription(QStringLiteral("Section=") + e.section + u'\n' + description);
        e.shape = shape;
        e.drag = drag;
        e.views = views;
        list.append(e);
    }

    // The eight pictures and eight texts of a side frame.
    void side(const char* side, const QString& word)
    {
        // Sixteen elements per side, with ids such as "TopImage1" and "TopText8". Variable names
        // are built as "Frame" plus side, kind and number, so TopImage1 uses FrameTopImage1,
        // PosFrameTopImage1 and HyperlinkFrameTopImage1.
        const QString s = QLatin1String(side);
        for (int n = 1; n <= 8; ++n) {
            const QString image = QStringLiteral("Frame%1Image%2").arg(s).arg(n);
            // Captions number the pictures from 1 and name the side in German, for example
            // "Abbildung 3 - Bereich Links".
            add(s + QStringLiteral("Image%1").arg(n), side,
                QStringLiteral("Abbildung %1 - Bereich %2").arg(n).arg(word),
                QStringLiteral("PosName=Pos%1\nImageName=%1\nHyperlinkName=Hyperlink%1").arg(image),
                ElementShape::Picture, ElementDrag::Move);
        }
        for (int n = 1; n <= 8; ++n) {
            const QString text = QStringLiteral("Frame%1Text%2").arg(s).arg(n);
            // %1 is the text name and %2 the side, giving for example FontName=FrameLeftText3 and
            // the flag DoResizeLeftLabels.
            add(s + QStringLiteral("Text%1").arg(n), side, QStringLiteral("Text %1 - Bereich %2").arg(n).arg(word),
                QStringLiteral("FontName=%1\nPosName=Pos%1\nTextName=%1\nDoResize%2Labels").arg(text, s),
                ElementShape::Text, ElementDrag::Move);
        }
    }

    void pictures(const char* section, const char* prefix, int count, const QString& word)
    {
        for (int n = 1; n <= count; ++n) {
            // Here the id itself is the image variable: HeaderImage4 uses PosHeaderImage4 and
            // HyperlinkHeaderImage4 and is captioned "Abbildung 4 - Bereich Kopf".
            const QString image = QLatin1String(prefix) + QString::number(n);
            add(image, section, QStringLiteral("Abbildung %1 - Bereich %2").arg(n).arg(word),
                QStringLiteral("PosName=Pos%1\nImageName=%1\nHyperlinkName=Hyperlink%1").arg(image),
                ElementShape::Picture, ElementDrag::Move);
        }
    }
};

QList<DesignElement> buildElements()
{
    Builder b;
    // Converts the UTF-8 literals, which hold umlauts and ß, into captions.
    const auto S = [](const char* s) { return QString::fromUtf8(s); };
    // Elements shown on category and product pages alike.
    constexpr int CP = ViewCategory | ViewProduct;

    // Areas first: children are drawn over them.
    b.add("Header", "Header", S("Bereich - Kopf"),
          "HeightName=HeightFrameHeader\nImageName=HGHeader\nHGColorName=ColorHeader\nHGRepeatName=StyleBodyHeader",
          ElementShape::Area);
    // Each area's HGColorName is the fallback background for the texts of its section, for example
    // ColorFooter behind the footer texts. It also backs the search box when PosSearch places it
    // in the footer.
    b.add("Footer", "Footer", S("Bereich - Fuß"),
          "HeightName=HeightFrameFooter\nImageName=HGFooter\nHGColorName=ColorFooter\nHGRepeatName=StyleBodyFooter",
          ElementShape::Area);
    b.add("Tree", "Tree", S("Bereich - Navigation"),
          "WidthName=WidthFrameTree\nImageName=HGTree\nHGColorName=ColorTree\nHGRepeatName=StyleBodyTree\n"
          "ScrollName=StyleBodyTree\nDoResizeMain",
          ElementShape::Area);
    b.add("Top", "Top", S("Bereich - Oben"),
          "HGColorName=ColorFrameTop\nImageName=HGFrameTop\nHGRepeatName=StyleBodyFrameTop", ElementShape::Area);
    b.add("Left", "Left", S("Bereich - Links"),
          "HGColorName=ColorFrameLeft\nImageName=HGFrameLeft\nHGRepeatName=StyleBodyFrameLeft\nNoResize",
          ElementShape::Area);
    b.add("Bottom", "Bottom", S("Bereich - Unten"),
          "HGColorName=ColorFrameBottom\nImageName=HGFrameBottom\nHGRepeatName=StyleBodyFrameBottom",
          ElementShape::Area);
    b.add("Right", "Right", S("Bereich - Rechts"),
          "HGColorName=ColorFrameRight\nImageName=HGFrameRight\nHGRepeatName=StyleBodyFrameRight", ElementShape::Area);
    b.add("Main", "Main", S("Bereich - Aktionen"),
          "ImageName=HGMain\nHGColorName=ColorMain\nHGRepeatName=StyleBodyMain\nScrollName=StyleBodyMain",
          ElementShape::Area);

    // Side frames follow their areas, so a side text scanning backwards finds its own area's
    // colour, for example ColorFrameTop behind TopText1.
    b.side("Top", S("Oben"));
    b.side("Left", S("Links"));
    b.side("Bottom", S("Unten"));
    b.side("Right", S("Rechts"));

    // Main area
    b.add("MainPanel", "Main", S("Bereich - Aktion"), "PosName=Margin\nWidthName=WidthTableMain\nWidthProzent=true",
          ElementShape::Panel, ElementDrag::Move);
    // MainPanel names no colour, so Kategorie and the texts after it fall back to ColorMain until
    // a panel with a colour comes. The three category texts appear only in the category view.
    b.add("Kategorie", "Main", S("Kategorie Überschrift"), "FontName=Kategorie\nAlignName=AlignKategorie",
          ElementShape::Text, ElementDrag::None, ViewCategory);
    b.add("KatUntertitel", "Main", S("Kategorie Untertitel"), "FontName=KatUntertitel\nAlignName=AlignKatUntertitel",
          ElementShape::Text, ElementDrag::None, ViewCategory);
    b.add("KatBeschreibung", "Main", S("Kategorie Beschreibung"),
          "FontName=KatBeschreibung\nAlignName=AlignKatBeschreibung", ElementShape::Text, ElementDrag::None,
          ViewCategory);
    // Bezeichnung stands on its own ColorBezeichnung. When that variable holds no colour, the scan
    // goes back past MainPanel to the Main area.
    b.add(
        "Bezeichnung", "Main", S("Überschrift"),
        "FontName=Bezeichnung\nHGColorName=ColorBezeichnung\nImageName=HGBezeichnung\nHGRepeatName=StyleHGBezeichnung\n"
        "ColorCanEmpty\nCanFree\nCanSide",
        ElementShape::Text);
    // ProduktArea comes before the product texts, which use ColorProdukt as background, or
    // ColorMain when it holds no colour.
    b.add("ProduktArea", "Main", S("Bereich - Produktbeschreibung"),
          "HGColorName=ColorProdukt\nBorderName=BorderProdukt\nImageName=HGProdukt\nHGRepeatName=StyleHGProdukt\n"
          "ColorCanEmpty\nCanFree",
          ElementShape::Panel, ElementDrag::None, CP);
    b.add("Untertitel", "Main", S("Produkt Untertitel"), "FontName=Untertitel\nCanFree", ElementShape::Text,
          ElementDrag::None, CP);
    // Views split the texts: Kurzbeschreibung appears only on category pages, and the detail texts
    // after it only on product pages.
    b.add("Kurzbeschreibung", "Main", S("Produkt Kurzbeschreibung"), "FontName=Kurzbeschreibung\nCanFree",
          ElementShape::Text, ElementDrag::None, ViewCategory);
    b.add("Detailbeschreibung", "Main", S("Produkt Detailbeschreibung"), "FontName=Detailbeschreibung\nCanFree",
          ElementShape::Text, ElementDrag::None, ViewProduct);
    b.add("Besonderheiten", "Main", S("Produkt Besonderheiten"), "FontName=Besonderheiten\nCanFree", ElementShape::Text,
          ElementDrag::None, ViewProduct);
    b.add("Anhang", "Main", S("Produkt Anhang"), "FontName=Anhang\nCanFree", ElementShape::Text, ElementDrag::None,
          ViewProduct);
    b.add("Hersteller", "Main", S("Hersteller"), "FontName=Hersteller\nCanFree", ElementShape::Text, ElementDrag::None,
          CP);
    // PreisArea backs Options and Preis; Input and More bring their own colour variables.
    b.add("PreisArea", "Main", S("Bereich - Eigenschaft/Menge/Preis"),
          "HGColorName=ColorPreis\nBorderName=BorderPreis\nImageName=HGPreis\nHGRepeatName=StyleHGPreis\n"
          "ColorCanEmpty\nCanFree",
          ElementShape::Panel, ElementDrag::None, CP);
    b.add("Options", "Main", S("Eigenschaft / Menge / ohne MWSt."), "FontName=Options\nCanFree\nStringName=TextMenge",
          ElementShape::Text, ElementDrag::None, CP);
    b.add("Input", "Main", S("Eingabe"), "BorderName=BorderInput\nHGColorName=ColorInput\nFontName=Input\nCanFree",
          ElementShape::Input, ElementDrag::None, CP);
    // The font name Waehrung differs from the id, so this text's colour variable is
    // FontColorWaehrung.
    b.add("Preis", "Main", S("Preis"), "FontName=Waehrung\nCanFree", ElementShape::Text, ElementDrag::None, CP);
    // Pictures name no font, so lowContrast never checks them; ImageNoDelete is stored as a flag.
    b.add("BasketTo", "Main", S("Abbildung - in den Warenkorb"),
          "ImageName=gBasketTo\nStringName=ToWarenkorb\nBreakName=BreakBasketTo\nImageNoDelete", ElementShape::Picture,
          ElementDrag::None, CP);
    b.add("More", "Main", S("Mehr Info / Zurück"),
          "FontName=More\nHGColorName=ColorMore\nImageName=HGMore\nHGRepeatName=StyleHGMore\nStringName=MoreInfo\n"
          "ColorCanEmpty\nCanFree\nCanSide",
          ElementShape::Text, ElementDrag::None, CP);
    // The cart elements in Main appear only in the cart view. BasketArea is the nearest panel
    // before BasketZSumme, BasketSumme and BasketHinweis, so its colour backs them.
    b.add("BasketArea", "Main", S("Bereich - Warenkorb"), "HGColorName=ColorBasket\nBorderName=BorderBasket",
          ElementShape::Panel, ElementDrag::None, ViewCart);
    b.add("BasketUntertitel", "Main", S("Warenkorb Bereichsüberschrift"),
          "FontName=BasketUntertitel\nHGColorName=ColorBasket", ElementShape::Text, ElementDrag::None, ViewCart);
    b.add("BasketHead", "Main", S("Warenkorb Artikelüberschrift"), "FontName=BasketHead\nHGColorName=ColorBasketHead",
          ElementShape::Text, ElementDrag::None, ViewCart);
    b.add("BasketArtikel", "Main", S("Warenkorb Artikeleintrag"),
          "FontName=BasketArtikel\nHGColorName=ColorBasketArtikel", ElementShape::Text, ElementDrag::None, ViewCart);
    b.add("Paperbasket", "Main", S("Abbildung - Artikel löschen"),
          "ImageName=gPaperbasket\nStringName=TextButtonKill\nImageNoDelete", ElementShape::Picture, ElementDrag::None,
          ViewCart);
    b.add("BasketZSumme", "Main", S("Warenkorb Zwischenbetrag"), "FontName=BasketZSumme", ElementShape::Text,
          ElementDrag::None, ViewCart);
    b.add("BasketSumme", "Main", S("Warenkorb Endbetrag"), "FontName=BasketSumme", ElementShape::Text,
          ElementDrag::None, ViewCart);
    b.add("BasketHinweis", "Main", S("Warenkorb Hinweis"), "FontName=BasketHinweis", ElementShape::Text,
          ElementDrag::None, ViewCart);
    b.add("BasketTextArea", "Main", S("Bereich - Warenkorb Texte"), "HGColorName=ColorBasketText", ElementShape::Panel,
          ElementDrag::None, ViewCart);
    b.add("BasketBez", "Main", S("Warenkorb Bezeichnung"), "FontName=BasketBez", ElementShape::Text, ElementDrag::None,
          ViewCart);
    b.add("BasketText", "Main", S("Warenkorb Text"), "FontName=BasketText", ElementShape::Text, ElementDrag::None,
          ViewCart);
    b.add("BasketZusatztext", "Main", S("Warenkorb Zusatztext"), "FontName=BasketZusatztext", ElementShape::Text,
          ElementDrag::None, ViewCart);
    b.add("InputBasket", "Main", S("Warenkorb Eingabe"),
          "FontName=InputBasket\nHGColorName=ColorInputBasket\nBorderName=BorderInputBasket", ElementShape::Input,
          ElementDrag::None, ViewCart);
    b.add("BasketInfo", "Main", S("Warenkorb Info"),
          "FontName=BasketInfo\nHGColorName=ColorBasketInfo\nBorderName=BorderBasketInfo", ElementShape::Text,
          ElementDrag::None, ViewCart);
    // A button with its own font, colour and border variables, so its text is checked against
    // ColorButtonBasket.
    b.add("ButtonBasket", "Main", S("Schalter"),
          "FontName=ButtonBasket\nHGColorName=ColorButtonBasket\nBorderName=BorderButtonBasket", ElementShape::Button,
          ElementDrag::None, ViewCart);
    // Back shares More's font and colour variables, so a change to ColorMore or FontColorMore is
    // reported for both.
    b.add("Back", "Main", S("Zurück"),
          "FontName=More\nHGColorName=ColorMore\nImageName=HGMore\nHGRepeatName=StyleHGMore\nColorCanEmpty\nCanSide",
          ElementShape::Text, ElementDrag::None, ViewCart);
    b.add("SideBottom", "Main", S("Hinweis"), "FontName=SideBottom\nAlignName=AlignSideBottom\nTextName=SideBottom",
          ElementShape::Text);
    b.add("Copyright", "Main", S("Copyright"), "FontName=Copyright\nAlignName=AlignCopyRight\nTextName=CopyrightBottom",
          ElementShape::Text);

    // Header
    b.add("Logo", "Header", S("Logo"), "PosName=PosLogo\nImageName=Logo\nHyperlinkName=HyperlinkLogo",
          ElementShape::Picture, ElementDrag::Move);
    b.add("Banner", "Header", S("Banner"), "PosName=PosBanner\nImageName=Banner\nHyperlinkName=HyperlinkBanner",
          ElementShape::Picture, ElementDrag::Move);
    // Ten header pictures, with ids HeaderImage1 to HeaderImage10.
    b.pictures("Header", "HeaderImage", 10, S("Kopf"));
    b.add("ShopUntertitel2", "Header", S("Überschrift 3"),
          "FontName=ShopUntertitel2\nPosName=PosShopUntertitel2\nTextName=ShopUntertitel2\nDoResizeHeaderLabels",
          ElementShape::Text, ElementDrag::Move);
    b.add("ShopUntertitel", "Header", S("Überschrift 2"),
          "FontName=ShopUntertitel\nPosName=PosShopUntertitel\nTextName=ShopUntertitel\nDoResizeHeaderLabels",
          ElementShape::Text, ElementDrag::Move);
    // The font name Shoptitel differs in case from the id. lowContrast's case-insensitive
    // comparison still ties FontColorShoptitel to the variable in any spelling.
    b.add("ShopTitel", "Header", S("Überschrift"),
          "FontName=Shoptitel\nPosName=PosShoptitel\nStringName=Shoptitel\nDoResizeHeaderLabels", ElementShape::Text,
          ElementDrag::Move);
    // MinHeight and MinWidth are stored as values and can be read with number(), giving 18 and 10.
    b.add("Menu", "Header", S("Menü"),
          "FontName=Menu\nPosName=PosMenu\nWidthName=WidthMenuItem\nHeightName=HeightMenu\nAlignName=AlignMenuItem\n"
          "CanHide\nMinHeight=18\nMinWidth=10",
          ElementShape::Menu, ElementDrag::Move);

    // The cart box and the search box, placed into the area their variables name.
    b.add("CartBox", "Cart", S("Warenkorbinfo"),
          "BorderName=BorderCart\nPosName=PosCart\nWidthName=WidthCart\nStringName=TextCart", ElementShape::CartBox,
          ElementDrag::Move);
    // Section Cart names no area. The contrast check resolves it through PosCart to Header, Tree
    // or Footer, so CartHead without a valid ColorCartHead stands on that area's colour.
    b.add("CartHead", "Cart", S("Warenkorbinfo - Überschrift"),
          "BorderName=BorderCart\nStringName=TextCart\nFontName=CartHead\nAlignName=AlignCartHead\n"
          "HGColorName=ColorCartHead\nPosName=Spacing\nPosTopName=Cart\nPosTopLabelName=Abstand:\nPosTopMin=0\n"
          "ColorCanEmpty\nDisablePosLeft",
          ElementShape::CartRow, ElementDrag::MoveParent);
    b.add("CartShow", "Cart", S("Warenkorbinfo - Anzeige"),
          "BorderName=BorderCart\nFontName=Cart\nAlignName=AlignCart\nHGColorName=ColorCart\nPosName=Spacing\n"
          "PosTopName=Cart\nPosTopLabelName=Abstand:\nPosTopMin=0\nColorCanEmpty\nDisablePosLeft",
          ElementShape::CartRow, ElementDrag::MoveParent);
    // Search, SearchInput and SearchButton sit in Footer but start with "Search", so the contrast
    // check places them through PosSearch instead. Renaming them loses that.
    b.add("Search", "Footer", S("Schnellsuche"), "FontName=Suchen\nPosName=PosSearch\nTextName=TextSuchen",
          ElementShape::SearchBox, ElementDrag::Move);
    b.add(
        "SearchInput", "Footer", S("Eingabe"),
        "WidthName=WidthSearchInput\nBorderName=BorderInputSearch\nHGColorName=ColorInputSearch\nFontName=InputSearch",
        ElementShape::Input, ElementDrag::MoveParent);
    // The button names an image as well as a font, so its text colour is still checked against
    // ColorButtonSearch.
    b.add("SearchButton", "Footer", S("Schalter"),
          "ImageName=gSearch\nStringName=TextStartSuche\nFontName=ButtonSearch\nHGColorName=ColorButtonSearch\n"
          "BorderName=BorderButtonSearch",
          ElementShape::Button, ElementDrag::MoveParent);

    // Footer
    b.add("Werbung", "Footer", S("Generator-Info"), "FontName=Werbung\nPosName=PosWerbung", ElementShape::Text,
          ElementDrag::Move);
    // Two footer texts, FooterText1 and FooterText2, each with matching Pos and Text variables and
    // the footer resize flag.
    for (int n = 1; n <= 2; ++n) {
        const QString text = QStringLiteral("FooterText%1").arg(n);
        b.add(text, "Footer", QStringLiteral("Fusstext %1").arg(n),
              QStringLiteral("FontName=%1\nPosName=Pos%1\nTextName=%1\nDoResizeFooterLabels").arg(text),
              ElementShape::Text, ElementDrag::Move);
    }
    // Twelve footer pictures, FooterImage1 to FooterImage12.
    b.pictures("Footer", "FooterImage", 12, S("Fuß"));

    // Tree
    b.pictures("Tree", "TreeImage", 4, S("Navigation"));
    // TreePanel names no colour, so tree entries without their own fall back to ColorTree of the
    // Tree area.
    b.add("TreePanel", "Tree", S("Bereich - Kathegorie"), "PosName=MarginTree", ElementShape::Panel, ElementDrag::Move);
    // Tree entries share PosName=Tree; PosTopMin=0 can be read with number() as 0.
    b.add("TreeLink", "Tree", S("Linkeintrag"),
          "FontName=TreeLink\nPosName=Tree\nPosTopName=Spacing\nPosTopLabelName=Abstand:\nPosTopMin=0\nDisablePosLeft",
          ElementShape::TreeEntry);
    b.add("TreeFirst", "Tree", S("Hauptkategorie"),
          "FontName=TreeFirst\nPosName=Tree\nPosTopName=Spacing\nPosTopLabelName=Abstand:\nPosTopMin=0\nDisablePosLeft",
          ElementShape::TreeEntry);
    // Only the selected entry carries its own background variable.
    b.add("TreeSelected", "Tree", S("Unterkategorie - ausgewählt"),
          "FontName=Tree\nHGColorName=ColorTreeSelected\nPosName=Tree\nPosLeftName=Ident\nPosTopName=Spacing\n"
          "PosTopLabelName=Abstand:\nPosLeftMin=0\nPosTopMin=0\nColorCanEmpty",
          ElementShape::TreeEntry);
    // Sub-entries share the font variable Tree with the selected entry, so FontColorTree is
    // checked against both backgrounds.
    b.add("TreeSub", "Tree", S("Unterkategorie"),
          "FontName=Tree\nPosName=Tree\nPosLeftName=Ident\nPosTopName=Spacing\nPosTopLabelName=Abstand:\nPosLeftMin=0\n"
          "PosTopMin=0",
          ElementShape::TreeEntry);
    // Both folder pictures share one alignment variable; AlignTyp=V is kept as the value "V".
    b.add("FolderOpen", "Tree", S("Abbildung - Kategorie offen"),
          "ImageName=gFolderOpen\nAlignName=TreeFolderAlign\nAlignTyp=V\nImageNoDelete", ElementShape::Picture);
    b.add("Folder", "Tree", S("Abbildung - Kategorie geschlossen"),
          "ImageName=gFolder\nAlignName=TreeFolderAlign\nAlignTyp=V\nImageNoDelete", ElementShape::Picture);
    // The list is returned in insertion order, and positions in pageElementIndex depend on it.
    return b.list;
}

} // namespace

const QList<DesignElement>& pageElements()
{
    // Built once on the first call; function-local static initialisation is thread-safe since
    // C++11, and the reference stays valid for the program's life.
    static const QList<DesignElement> list = buildElements();
    return list;
}

int pageElementIndex(const QString& id)
{
    // Filled on first call from pageElements. A repeated id would map to its last position, and an
    // unknown id gives -1.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < pageElements().size(); ++i)
            h.insert(pageElements()[i].id, i);
        return h;
    }();
    return index.value(id, -1);
}

} // namespace ladora
