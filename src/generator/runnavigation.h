#pragma once
#include <QSet>
#include <QString>
#include <memory>

namespace ladora {

struct RunState;

// How a node of the tree walk ended up.
enum class NodeOutcome {
    Hidden,      // not shown, or not selected by the category preview
    Page,        // a page was written (s<id>.html)
    External,    // an external link, no page
    WithoutPage, // a spacer, or a category that shows nothing
};

// One quick-search entry as the page builders hand it over.
struct SearchEntry
{
    QString title;
    QString subtitle;
    int productId = -1; // -1: not a product
    QString target;
    QString page;
    QString numbers;
    QString words;
    QString text;
};

// The navigation tree, the menu, the link pages, the sitemaps and the quick search are built by
// their own builders. The run calls them at the points below; this base does nothing, so a run
// without them writes every other file of the site.
class SiteNavigation
{
public:
    virtual ~SiteNavigation() = default;

    // Tree indexes of the nodes the explorer shows expanded.
    virtual void setExpandedNodes(const QSet<int>&) {}

    // Shared files: "js_tree_format.js" and, with the quick search shown, "searchengine.html".
    virtual void writeTreeFormat(RunState&) {}
    virtual void writeSearchPage(RunState&) {}

    // The tree walk: called for every visited node except the home page node.
    virtual void treeNode(RunState&, int /*nodeIndex*/, NodeOutcome) {}

    // After the walk, in this order (other steps of the run lie between them).
    virtual void finishTree(RunState&) {}      // close branches, {LINKS_UNTEN}, tree links, js_tree_nodes.js
    virtual void writeTreePage(RunState&) {}   // index_left.html
    virtual void writeTreeStyles(RunState&) {} // css/css_tree.css
    virtual void writeMenu(RunState&) {}       // js/js_menu_items.js (menu present)
    virtual void writeSearchData(RunState&) {} // js/js_searchdata.js (quick search shown)
    virtual void writeMenuStyles(RunState&) {} // css/css_menu.css (menu present)
    virtual void writeSitemaps(RunState&) {}   // sitemap page and external sitemap

    // Automatic meta texts and the search index, fed by the page builders.
    virtual void addWords(RunState&, int /*limit*/, QString& /*target*/, const QString& /*source*/,
                          const QString& /*separator*/)
    {
    }
    virtual bool addSearchEntry(RunState&, const SearchEntry&) { return false; }
};

// The navigation builders the run uses.
std::unique_ptr<SiteNavigation> createSiteNavigation();

} // namespace ladora
