/*
 * Builds the category tree navigation: the tree script js/js_tree_nodes.js, its format script and
 * style sheet, the left frame page, and the tree sitemap. treeNode takes one node and its outcome
 * and appends a nested JavaScript array entry to st.siteTree and list markup to st.sitemapTree.
 * m_depth counts the open branches so that each entry closes the right number of brackets.
 * finishTree then closes whatever is still open, adds the links above and below the tree through
 * treeLinks, and writes the script. writeTreeFormat sets m_pictureMode, the key that node pictures
 * use, so it has to run before the nodes are written.
 */
#include "generator/nav.h"
#include "design/textappend.h"

#include "design/designvars.h"
#include "generator/links.h"
#include "generator/navtext.h"
#include "generator/pages.h"
#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/fileio.h"
#include "support/win1252.h"

#include <QVariant>

#include <algorithm>

namespace ladora {

using namespace gen;

namespace nav {

QString column(const QSqlRecord& r, const char* name)
{
    // A column the record lacks gives an invalid value, so the result is an empty string; number()
    // likewise gives 0.
    return r.value(QLatin1String(name)).toString();
}

bool flag(const QSqlRecord& r, const char* name)
{
    return sqlFlag(r.value(QLatin1String(name)));
}

int number(const QSqlRecord& r, const char* name)
{
    return r.value(QLatin1String(name)).toInt();
}

QString styleClass(const QString& styleText)
{
    // The text up to the first CR; with no CR, the whole text is the class name.
    return styleText.section(QLatin1Char('\r'), 0, 0);
}

QString identifier(const QString& key)
{
    QString s = key;
    // Anything other than an ASCII letter, digit or underscore becomes '_', so "Grün-1" gives
    // "Gr_n_1".
    for (QChar& c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return s;
}

QString searchField(const QString& text)
{
    // Text with no apostrophe and no line break is only trimmed.
    if (!hasChar(text, u'\'') && !hasChar(text, u'\r') && !hasChar(text, u'\n'))
        return text.trimmed();
    QString s = text;
    // An apostrophe becomes the acute accent U+00B4, so the result carries no apostrophe.
    s.replace(QLatin1Char('\''), QChar(0x00B4));
    // CRLF is replaced before the lone CR and LF, so one line break gives one space rather than
    // two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.trimmed();
}

QString windowTargetCode(int kind)
{
    const char* name = "Linkwindow";
    const char* w = "WidthWindow";
    const char* h = "HeightWindow";
    // Kinds 0, 1 and 3 have their own window name and size variables; every other kind uses
    // Linkwindow with WidthWindow and HeightWindow.
    switch (kind) {
    case 0:
        name = "Servicewindow", w = "WidthWindowService", h = "HeightWindowService";
        break;
    case 1:
        name = "Kontaktwindow", w = "WidthWindowKontakt", h = "HeightWindowKontakt";
        break;
    case 3:
        name = "Impressumwindow", w = "WidthWindowImpressum", h = "HeightWindowImpressum";
        break;
    default:
        break;
    }
    return QStringLiteral("%1;%2;%3").arg(QLatin1String(name), var(QLatin1String(w)), var(QLatin1String(h)));
}

QString resultPageName(const QSqlRecord& link, int kind)
{
    QString name = column(link, "link").trimmed();
    // ".html" is removed in any letter case, so "Danke.HTML" becomes "Danke", and the page name
    // "danke" if isPlainName accepts it.
    if (name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        name.chop(5);
    if (!name.isEmpty() && isPlainName(name))
        return name.toLower();
    // With no usable name, the kind picks the default: 50 and 60 give the contact pages, while 70
    // and every other kind (80 included) give the order pages.
    switch (kind) {
    case 50:
        return QStringLiteral("kontakt_io");
    case 60:
        return QStringLiteral("kontakt_nio");
    case 70:
        return QStringLiteral("bestellung_io");
    default:
        return QStringLiteral("bestellung_nio");
    }
}

QString withAncestors(const RunState& st, QString words, int nodeIndex)
{
    // Starts at the node's parent, not the node itself, and climbs while the ancestor is at level
    // 2 or deeper. A missing parent gives -1 and ends the walk.
    for (int a = st.parents.value(nodeIndex, -1); a >= 0 && st.tree.node(a).level >= 2; a = st.parents.value(a, -1)) {
        const QString name = captionToText(st.tree.node(a).caption).trimmed();
        // The test is a case-insensitive substring check, so a name already inside the words, even
        // as part of a longer word, is not added again.
        if (name.isEmpty() || words.contains(name, Qt::CaseInsensitive))
            continue;
        words += (words.isEmpty() ? QString() : QStringLiteral(" ")) + name;
    }
    return words;
}

} // namespace nav

using namespace nav;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString quoted(const QString& s)
{
    return QLatin1Char('"') + jsString(s) + QLatin1Char('"');
}

QString trimmedEnd(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

bool isSpacer(const QString& caption)
{
    return caption.trimmed().toUpper() == QLatin1String("{LEER}");
}

} // namespace

// ---- tree format script --------------------------------------------------------------------------

void ShopNavigation::writeTreeFormat(RunState& st)
{
    // This is set before the template check, so a missing template still leaves the tree using
    // "folders" as its picture key.
    m_pictureMode = QStringLiteral("folders");
    const QString path = templatePath(st, QStringLiteral("js_tree_format.js"), QStringLiteral("js"));
    if (path.isEmpty())
        return;
    QString t = readTemplate(st, QStringLiteral("js_tree_format.js"), QStringLiteral("js"));
    const QString colourSelected = var(u"ColorTreeSelected");
    fillFirst(t, u"{TREE_BRANCH}", st.settings.treeBranch ? QStringLiteral("true") : QStringLiteral("false"));
    fillFirst(t, u"{TREE_IDENT}", indentList(var(u"TreeIdent")));
    fillAll(t, u"{TREE_SPACING}", var(u"TreeSpacing"));
    fillFirst(t, u"{TREE_FOLDER_ALIGN}", var(u"TreeFolderAlign"));
    fillAll(t, u"{COL_TREE}", var(u"ColorTree"));
    fillAll(t, u"{COL_TREE_SELECTED}", colourSelected);
    fillAll(t, u"{MARGIN_TREE_LEFT}", var(u"MarginTreeLeft"));
    fillAll(t, u"{MARGIN_TREE_TOP}", var(u"MarginTreeTop"));
    fillAll(t, u"{COLOR_TREE_SELECTED}", bgColorAttribute(colourSelected));
    fillDesign(st, t);
    QString lines = t;
    // Line endings are unified so that the line index means the same for CRLF, CR and LF
    // templates.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // If the filled template's sixteenth line (index 15) reads exactly "true,", the picture key
    // switches to "eimages". A shorter template gives an empty line here and keeps "folders".
    if (lines.split(QLatin1Char('\n')).value(15).trimmed() == QLatin1String("true,"))
        m_pictureMode = QStringLiteral("eimages");
    st.writeExport(QStringLiteral("js/js_tree_format.js"), t);
}

// ---- the tree walk -------------------------------------------------------------------------------

bool ShopNavigation::nodeShown(const RunState& st, int index) const
{
    return st.tree.node(index).cell(CellVisible) == QLatin1String("Y");
}

bool ShopNavigation::nodeSelected(const RunState& st, int index) const
{
    // Without a preview path, every node counts as selected.
    if (st.categoryPreviewPath.isEmpty())
        return true;
    const TShopTreeNode& n = st.tree.node(index);
    // In a preview, only nodes whose id is in the path are kept, plus captionless nodes at level
    // 2.
    return st.categoryPreviewPath.contains(n.cell(CellId).trimmed()) || (n.caption.isEmpty() && n.level == 2);
}

int ShopNavigation::nextNode(const RunState& st, int index) const
{
    // The scan ends at index size()-2, so the last node of st.tree is never returned. -1 means no
    // later node is both shown and selected.
    for (int i = index + 1; i <= st.tree.size() - 2; ++i)
        if (nodeShown(st, i) && nodeSelected(st, i))
            return i;
    return -1;
}

bool ShopNavigation::hasShownChildren(const RunState& st, int index) const
{
    const QList<int> children = st.tree.childrenOf(index);
    // Only visibility counts here, not the preview selection that nextNode also checks.
    return std::any_of(children.begin(), children.end(), [&](int c) { return nodeShown(st, c); });
}

void ShopNavigation::closeBranches(RunState& st, int next)
{
    // -1 at the end of the walk is below every level, so all open branches close.
    const int nextLevel = next < 0 ? -1 : st.tree.node(next).level;
    // A branch open at depth d holds nodes of level d+2 or more. For example, with depth 2 and the
    // next node at level 2, both 2<4 and 2<3 hold, so two branches close.
    while (m_depth > 0 && nextLevel < m_depth + 2) {
        st.siteTree += kCrLf + QStringLiteral(",],");
        --m_depth;
        st.sitemapTree << QStringLiteral("</ul>");
    }
}

QString ShopNavigation::takeProductEntries(RunState& st, const QString& page)
{
    const QString prefix = page + QLatin1Char('=');
    QString items;
    for (qsizetype i = 0; i < st.productSitemap.size();) {
        // Entries have the form "page=markup". A matching entry is removed and i is not advanced,
        // since the next entry has moved into its place.
        if (st.productSitemap.at(i).startsWith(prefix)) {
            items += st.productSitemap.at(i).mid(prefix.size());
            st.productSitemap.removeAt(i);
        } else {
            ++i;
        }
    }
    // The taken markup is wrapped in one list, or nothing is returned when there is none.
    return items.isEmpty() ? QString() : QStringLiteral("<ul>") + items + QStringLiteral("</ul>");
}

void ShopNavigation::treeNode(RunState& st, int i, NodeOutcome outcome)
{
    const int next = nextNode(st, i);
    // A hidden node writes nothing but may still end branches before the next node.
    if (outcome == NodeOutcome::Hidden) {
        closeBranches(st, next);
        return;
    }
    const TShopTreeNode& n = st.tree.node(i);
    const QString id = identifier(n.cell(CellId).trimmed());
    const QString styleText = n.cell(CellMenuStyle);
    QString caption;
    // A spacer becomes the bare script name empty_line, not a quoted string.
    if (isSpacer(n.caption))
        caption = QStringLiteral("empty_line");
    else if (!styleText.isEmpty())
        caption = quoted(QStringLiteral("{css:") + styleClass(styleText) + QStringLiteral("},") + n.caption);
    else
        caption = quoted(n.caption);

    const bool children = hasShownChildren(st, i);
    QStringList formatParts;
    const QString picture = n.cell(CellMenuPicture);
    // Three copies of one URL fill the picture array. The array is named after the node id and
    // referenced under the key set by writeTreeFormat.
    if (pictureExists(st, picture)) {
        const QString url = jsString(pictureUrl(st, picture, true));
        st.treePictureVars += QStringLiteral("var imgs_%1=[\"%2\",\"%2\",\"%2\"];").arg(id, url) + kCrLf;
        formatParts << QStringLiteral("\"%1\":imgs_%2").arg(m_pictureMode, id);
    }
    // Only a node that has shown children and is listed in m_expanded starts open.
    if (children && m_expanded.contains(i))
        formatParts << QStringLiteral("\"expanded\":true");
    const QString format = formatParts.isEmpty()
                               ? QString()
                               : QStringLiteral(",{\"format\":{%1}}").arg(formatParts.join(QLatin1Char(',')));

    const int nextLevel = next < 0 ? -1 : st.tree.node(next).level;
    const QString captionText = captionToText(n.caption);
    // The page name is also the key under which product entries were filed; taking them removes
    // them from st.productSitemap.
    const QString page = CategoryPageBuilder::pageFileName(st, i);
    const QString products = takeProductEntries(st, page);

    QString head;
    if (outcome == NodeOutcome::Page || outcome == NodeOutcome::External) {
        const bool external = outcome == NodeOutcome::External;
        const bool inWindow = n.cell(CellInfoWindow) == QLatin1String("Y");
        const bool popup = PopupSettings::parse(n.cell(CellPopup)).popup;
        QString address;
        // The node id becomes the window number; an id that is not a number gives 0.
        if (external)
            address = popupLink(n.cell(CellUrl), n.cell(CellPopup), QStringLiteral("c"), inWindow, id.toInt());
        else if (inWindow)
            address = QStringLiteral("javascript:windowopen('%1','Linkwindow%2',%3,%4)")
                          .arg(page, QString::number(st.shopNr), var(u"WidthWindow"), var(u"HeightWindow"));
        else
            address = page;
        QString target;
        // Only an external link in a window without a popup gets "_blank", and any other window
        // link gets null. Links shown in the page get a frame: an external node's own target
        // mapped to this shop's frame names, or an internal node's main frame.
        if (inWindow && external)
            target = popup ? QStringLiteral("null") : QStringLiteral("\"_blank\"");
        else if (inWindow)
            target = QStringLiteral("null");
        else
            target = quoted(external ? frameTarget(n.cell(CellTarget), st.shopNr) : st.mainFrame());
        // Where the tree has no target the sitemap link has none either: an empty target is no valid
        // frame name, and leaving it out means the same to the browser.
        const QString sitemapTarget = target == QLatin1String("null") ? QString() : QStringLiteral(" target=") + target;
        // The entry is left open here; the bracket step further down finishes it.
        head = QStringLiteral("[%1,\"%2\",%3%4").arg(caption, jsString(address), target, format);
        st.sitemapTree << QStringLiteral("<li><a class={SITEMAP_CLASS} href=\"%1\"%2 "
                                         "onClick=javascript:parent.%3.expU(\"%4\")>%5</a></li>%6")
                              .arg(address, sitemapTarget, st.treeFrame(), address, captionText, products);
        addWords(st, 1024, st.siteKeywords, n.caption, QStringLiteral(","));
        // An external node has no page of its own for the category pages to list.
        if (external && n.level >= 2)
            appendUnique(st.noframesCategories,
                         QStringLiteral("  <a href=\"%1\">%2</a><br>").arg(address, captionText));

        // An external category gets a search entry only when search is on and the settings include
        // both categories and external links.
        if (external && designVars().get(u"VisibleSearch") == QLatin1String("1") && st.settings.searchKategorie &&
            st.settings.searchExtern) {
            QString code;
            // Target codes: a popup gives "c" followed by the id, size and three flags, a window
            // without a popup gives "B", a _top target gives "T", and anything else stays empty.
            if (inWindow) {
                const PopupSettings p = PopupSettings::parse(n.cell(CellPopup));
                code = p.popup ? QStringLiteral("c%1;%2;%3;%4;%5;%6")
                                     .arg(id, QString::number(p.width), QString::number(p.height), yesNo(p.resizable),
                                          yesNo(p.navigation), yesNo(p.scrollbars))
                               : QStringLiteral("B");
            } else if (n.cell(CellTarget) == QLatin1String("_top")) {
                code = QStringLiteral("T");
            }
            SearchEntry e;
            e.title = n.caption;
            e.target = code;
            e.page = n.cell(CellUrl);
            // With priorKategorie, the entry's words are the names of its category ancestors.
            e.words = st.settings.priorKategorie ? withAncestors(st, QString(), i) : QString();
            addSearchEntry(st, e);
        }
    } else {
        // A node without a page of its own has no address and no target, and becomes a heading
        // line in the sitemap. A spacer shows as an empty heading.
        head = QStringLiteral("[%1,null,null%2").arg(caption, format);
        st.sitemapTree << QStringLiteral("<dt><a class={SITEMAP_CLASS}>%1</a></dt>%2")
                              .arg(isSpacer(n.caption) ? QString() : captionText, products);
    }

    // A node with shown children opens a nested array and a sitemap list and raises m_depth, so
    // its children follow inside it.
    if (children) {
        st.siteTree += kCrLf + head + QLatin1Char(',');
        ++m_depth;
        st.sitemapTree << QStringLiteral("<ul>");
    } else if (m_depth < 1 || nextLevel == n.level) {
        st.siteTree += kCrLf + head + QStringLiteral("],");
    } else {
        st.siteTree += kCrLf + head + QStringLiteral("],],");
        --m_depth;
        st.sitemapTree << QStringLiteral("</ul>");
    }
    // Counts every written node; writeTreePage sizes the tree frame from this count.
    ++st.treeEntries;
    closeBranches(st, next);
}

// ---- after the walk: links above and below the tree, the tree script ----------------------------

void ShopNavigation::treeLinks(RunState& st, int position, QString& entries, QStringList& sitemap)
{
    // Position 2 is sorted by sort_tree_oben; any other position uses sort_tree_unten.
    const char* sortColumn = position == 2 ? "sort_tree_oben" : "sort_tree_unten";
    QVector<QSqlRecord> rows;
    for (const QSqlRecord& r : st.data.links())
        if (flag(r, "sichtbar") && number(r, "posi") == position)
            rows << r;
    std::stable_sort(rows.begin(), rows.end(), [sortColumn](const QSqlRecord& a, const QSqlRecord& b) {
        return number(a, sortColumn) < number(b, sortColumn);
    });
    const QSqlRecord* contact = st.data.linkOfKind(1);
    // The contact form's result pages (kinds 50 and 60) open in a window exactly when the contact
    // link (kind 1) does.
    const bool contactInWindow = contact && flag(*contact, "infofenster");

    for (const QSqlRecord& r : rows) {
        const int kind = number(r, "kennung");
        // Contact result pages need a contact page, and order result pages need a cart.
        if ((kind == 50 || kind == 60) && !st.contactPresent)
            continue;
        if ((kind == 70 || kind == 80) && !st.cartPresent)
            continue;
        const int id = number(r, "id");
        const QString text = column(r, "linktext");
        const QString plainText = captionToText(text);
        st.showProduct(plainText);

        const QString linkFormat = column(r, "linkformat");
        QString caption;
        // A link style adds its rules to st.treeStyles for css_tree.css; without a style, the
        // caption uses clsLinkNode.
        if (!linkFormat.isEmpty()) {
            caption = QStringLiteral("{css:%1},%2").arg(styleClass(linkFormat), text);
            st.treeStyles += treeStyleRules(linkFormat, QStringLiteral("TreeFirst"));
        } else {
            caption = QStringLiteral("{css:clsLinkNode},") + text;
        }
        QString format;
        const QString image = column(r, "linkimage");
        if (pictureExists(st, image)) {
            st.treePictureVars += QStringLiteral("var imgsl_%1=[\"%2\",\"%2\",\"%2\"];")
                                      .arg(QString::number(id), jsString(pictureUrl(st, image, true))) +
                                  kCrLf;
            // Link picture arrays are named imgsl_ with the record id, which keeps them apart from
            // the nodes' imgs_ arrays.
            format = QStringLiteral(",{\"format\":{\"%1\":imgsl_%2}}").arg(m_pictureMode, QString::number(id));
        }

        const bool external = flag(r, "extern");
        const bool inWindow = (kind == 50 || kind == 60) ? contactInWindow : flag(r, "infofenster");
        const bool popup = PopupSettings::parse(column(r, "popupdata")).popup;
        QString target;
        if (inWindow)
            target = (!external || popup) ? QStringLiteral("null") : QStringLiteral("\"_blank\"");
        else if (external)
            target = quoted(frameTarget(column(r, "linktarget"), st.shopNr));
        else
            target = quoted(st.mainFrame());

        QString address;
        bool hasPage = true;
        if (external) {
            address = popupLink(column(r, "link"), column(r, "popupdata"), QStringLiteral("s"), inWindow, id);
        } else if (kind == 1) {
            address = linkPage(st, r, QStringLiteral("l_"), QStringLiteral("shopkontakt"));
        } else if (kind == 2) {
            address = QStringLiteral("shopbasket.html");
        } else if (kind == 4) {
            address = QStringLiteral("index_home.html");
        } else if (kind == 50 || kind == 70) {
            // In a preview, kinds 50 and 70 get no page, and their address stays empty.
            hasPage = !st.preview;
            if (hasPage)
                address = linkPage(st, r, QStringLiteral("l_"), QStringLiteral("shoplink"),
                                   resultPageName(r, kind) + QStringLiteral(".html"));
        } else if (kind == 60 || kind == 80) {
            // Result pages are named by resultPageName; kind 60 with no usable link name gives
            // "kontakt_nio.html".
            address = linkPage(st, r, QStringLiteral("l_"), QStringLiteral("shoplink"),
                               resultPageName(r, kind) + QStringLiteral(".html"));
        } else {
            address = linkPage(st, r, QStringLiteral("l_"), QStringLiteral("shoplink"));
        }

        // Unlike the menu, kind 5 is not listed among the noframes links here.
        if (kind == 0 || kind == 1 || kind == 3 || kind == 6) {
            const QString line = QStringLiteral("  <a href=\"%1\">%2</a><br>").arg(address, plainText);
            appendUnique(st.noframesOther, line);
            appendUnique(st.noframesOtherTree, line);
        }

        // Kinds above 6, the result pages, stop here. Their address has been worked out, but they
        // get no tree entry, search entry or sitemap line.
        if (kind > 6)
            continue;
        if (designVars().get(u"VisibleSearch") == QLatin1String("1") && st.settings.searchLink && kind != 2 &&
            (hasPage || external))
            linkSearchEntry(st, r, address, inWindow);
        entries += kCrLf + QStringLiteral("[%1,%2,%3%4],")
                               .arg(quoted(caption), address.isEmpty() ? QStringLiteral("null") : quoted(address),
                                    target, format);
        if (kind != 2 && kind != 5 && !plainText.isEmpty()) {
            const QString sitemapTarget =
                target == QLatin1String("null") ? QString() : QStringLiteral(" target=") + target;
            QString item = QStringLiteral("<li><a class={SITEMAP_CLASS} href=\"%1\"%2 "
                                          "onClick=javascript:parent.%3.expU(\"%4\")>%5</a></li>")
                               .arg(address, sitemapTarget, st.treeFrame(), address, plainText);
            if (kind == 4)
                item += takeProductEntries(st, QStringLiteral("index_home.html"));
            sitemap << item;
            addWords(st, 1024, st.siteKeywords, text, QStringLiteral(","));
        }
    }
}

void ShopNavigation::finishTree(RunState& st)
{
    // Whatever the node walk left open is closed before the links below the tree are placed.
    while (m_depth > 0) {
        st.siteTree += kCrLf + QStringLiteral("],");
        --m_depth;
        st.sitemapTree << QStringLiteral("</ul>");
    }
    st.siteTree += kCrLf + QStringLiteral("{LINKS_UNTEN}");

    st.showCategory(QStringLiteral("Links werden verarbeitet"));
    QString above;
    QString below;
    treeLinks(st, 2, above, st.sitemapAbove);
    st.poll();
    treeLinks(st, 4, below, st.sitemapBelow);
    st.poll();
    fillFirst(st.siteTree, u"{LINKS_OBEN}", above);
    fillFirst(st.siteTree, u"{LINKS_UNTEN}", below);

    QString t = st.siteTree + kCrLf + QStringLiteral("];");
    // Filled only after both treeLinks passes, since they add their imgsl_ arrays to
    // st.treePictureVars.
    fillFirst(t, u"{CHANGED_IMAGES}", st.treePictureVars);
    fillDesign(st, t);
    QString compact = t;
    // With spaces and line breaks removed, an empty tree reads "varTREE_NODES=[];". It is then
    // replaced by a single empty node, so the script still has one entry.
    compact.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    if (compact == QLatin1String("varTREE_NODES=[];"))
        t = QStringLiteral("var TREE_NODES=[[\"\",null,null],];");
    st.writeExport(QStringLiteral("js/js_tree_nodes.js"), t);
}

// ---- tree page and tree styles -------------------------------------------------------------------

void ShopNavigation::writeTreePage(RunState& st)
{
    QString t = readTemplate(st, QStringLiteral("index_left.html"));
    // 20 per written node plus 40, so 10 nodes give 240.
    fillFirst(t, u"{TREE_HEIGHT}", QString::number(st.treeEntries * 20 + 40));
    // trimmedEnd drops the trailing whitespace left at the end of the joined lines.
    fillFirst(t, u"{NOFRAMES_LINKS_KATEGORIEN}", trimmedEnd(st.noframesCategories.join(kCrLf)));
    fillFirst(t, u"{NOFRAMES_LINKS_SONSTIGE_TREE}", trimmedEnd(st.noframesOtherTree.join(kCrLf)));
    fillAll(t, u"{COLOR_TREE}", bgColorAttribute(var(u"ColorTree")));
    fillAll(t, u"{HG_TREE}", backgroundAttribute(st, var(u"HGTree")));
    fillAll(t, u"{STYLEBODY_TREE}", styleAttribute(var(u"StyleBodyTree")));
    for (int k = 1; k <= 4; ++k) {
        const QString n = QString::number(k);
        fillAll(t, QStringLiteral("{POS_TREEIMAGE%1_LEFT}").arg(n), var(QStringLiteral("PosTreeImage%1Left").arg(n)));
        fillAll(t, QStringLiteral("{POS_TREEIMAGE%1_TOP}").arg(n), var(QStringLiteral("PosTreeImage%1Top").arg(n)));
    }
    // The ANSPRUNG block stays only when treeAutomatik is set; its end marker is removed either
    // way, so none remains in the page.
    if (st.settings.treeAutomatik)
        removeFirst(t, u"{ANSPRUNG_START}");
    else
        cutBlock(t, u"{ANSPRUNG_START}", u"{ANSPRUNG_ENDE}");
    removeFirst(t, u"{ANSPRUNG_ENDE}");
    for (int k = 1; k <= 4; ++k) {
        const QString n = QString::number(k);
        // Each of the four tree pictures comes with its own hyperlink setting, HyperlinkTreeImage1
        // to HyperlinkTreeImage4.
        fillFirst(t, QStringLiteral("{TREEIMAGE%1}").arg(n),
                  pageElement(st, QStringLiteral("treeimage") + n, QStringLiteral("TreeImage") + n,
                              QStringLiteral("HyperlinkTreeImage") + n));
    }
    placeSearchAndCart(st, t, QStringLiteral("tree"));
    // This is the same test that places the search box: the style block stays only when search is
    // on and positioned in the tree.
    if (var(u"VisibleSearch") == QLatin1String("1") && var(u"PosSearch") == QLatin1String("tree"))
        removeFirst(t, u"{STYLE_SHOP_START}");
    else
        cutBlock(t, u"{STYLE_SHOP_START}", u"{STYLE_SHOP_ENDE}");
    removeFirst(t, u"{STYLE_SHOP_ENDE}");
    fillDesign(st, t);
    st.writeExport(QStringLiteral("index_left.html"), t);
}

void ShopNavigation::writeTreeStyles(RunState& st)
{
    const QString path = templatePath(st, QStringLiteral("css_tree.css"), QStringLiteral("css"));
    if (path.isEmpty())
        return;
    QString t = readTemplate(st, QStringLiteral("css_tree.css"), QStringLiteral("css"));
    fillTreeFonts(t);
    // st.treeStyles is filled by treeLinks, so this has to run after finishTree.
    fillFirst(t, u"{TREE_STYLES}", st.treeStyles);
    fillAll(t, u"{FONTCOLOROVER_TREE}", var(u"FontColorOverTree"));
    fillAll(t, u"{FONTBACKGROUNDCOLOROVER_TREE}", var(u"FontBackgroundColorOverTree"));
    fillAll(t, u"{FONTUNDERLINEOVER_TREE}", var(u"FontUnderlineOverTree"));
    fillDesign(st, t, true);
    st.writeExport(QStringLiteral("css/css_tree.css"), t);
}

} // namespace ladora
