#pragma once
#include "generator/runnavigation.h"
#include "support/jsstring.h"

#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <memory>

namespace ladora {

class TextSink;

// The navigation of the generated shop: the tree in the left frame with its links above and below
// the categories, the drop-down menu, the pages of the info links, the sitemaps and the quick search.
class ShopNavigation : public SiteNavigation
{
public:
    ShopNavigation();
    ~ShopNavigation() override;

    void writeTreeFormat(RunState& st) override;
    void writeSearchPage(RunState& st) override;
    void treeNode(RunState& st, int nodeIndex, NodeOutcome outcome) override;
    void finishTree(RunState& st) override;
    void writeTreePage(RunState& st) override;
    void writeTreeStyles(RunState& st) override;
    void writeMenu(RunState& st) override;
    void writeSearchData(RunState& st) override;
    void writeMenuStyles(RunState& st) override;
    void writeSitemaps(RunState& st) override;
    void addWords(RunState& st, int limit, QString& target, const QString& source, const QString& separator) override;
    bool addSearchEntry(RunState& st, const SearchEntry& entry) override;

    // A link's search entry; the target code is replaced by the window code of its kind when the link
    // opens in a window and is not external.
    bool addLinkSearchEntry(RunState& st, const QString& address, const QString& linkText, bool external, bool inWindow,
                            int kind, const QString& words, const QString& target);

    // The pages of the info links ("l_" for tree links, "s_" for menu links); returns the address the
    // tree, the menu and the sitemap use. An existing page is not built again.
    QString linkPage(RunState& st, const QSqlRecord& link, const QString& prefix, const QString& templateName,
                     const QString& pageName = QString(), bool fromMenu = false);
    // The file name linkPage() writes for the link.
    static QString linkPageFile(const QSqlRecord& link, const QString& prefix, const QString& pageName);
    // Where the "Versandkosten" note of a price line points: the cart's shipping table when there is
    // a cart; else the shop's own page about shipping (the first visible own page in the main frame
    // whose link text names "Versand"); empty when there is neither, and the note stays plain text.
    static QString shippingInfoAddress(const RunState& st);

    // Tree indexes of the nodes the explorer shows expanded; they open expanded on the site too.
    void setExpandedNodes(const QSet<int>& nodes) override { m_expanded = nodes; }

    // The lines of the search index, separated by CR LF, go to sink as well as into their script.
    void copySearchIndexTo(TextSink* sink) { m_indexCopy = sink; }

    // "eimages" when the filled tree format script asks for extended images, else "folders".
    const QString& treePictureMode() const { return m_pictureMode; }

private:
    void closeBranches(RunState& st, int nextIndex);
    int nextNode(const RunState& st, int index) const;
    bool hasShownChildren(const RunState& st, int index) const;
    bool nodeShown(const RunState& st, int index) const;
    bool nodeSelected(const RunState& st, int index) const;
    QString takeProductEntries(RunState& st, const QString& page);
    void linkSearchEntry(RunState& st, const QSqlRecord& link, const QString& address, bool inWindow);
    void treeLinks(RunState& st, int position, QString& entries, QStringList& sitemap);
    void writeSitemapXml(RunState& st);
    QStringList reachablePages(const RunState& st) const;
    static QString chopSlash(QString s);

    QString m_pictureMode = QStringLiteral("folders");
    QSet<int> m_expanded;
    QSet<QString> m_stopWords; // lower case
    bool m_stopWordsLoaded = false;
    // The search index, written to its script as it grows.
    struct SearchData;
    SearchData& searchData(RunState& st);
    std::unique_ptr<SearchData> m_searchData;
    TextSink* m_indexCopy = nullptr;
    QStringList m_linkPages; // link pages a visitor reaches from the tree or the menu
    int m_depth = 0;
    int m_lastNode = -1;
    // Remembered from the sitemap link page for the sitemap step.
    QString m_sitemapPage;
    QString m_sitemapMetatags;
    QString m_sitemapTitle;
    QString m_sitemapClass;
};

} // namespace ladora
