/*
 * Writes the shop's sitemaps. writeSitemaps rewrites the exported sitemap page, putting a nested
 * list in place of {SITEMAP}: the menu items, the items above, the replayed category tree and the
 * items below. A tee sends the same list into an external copy in export-ext built from
 * sitemap_ext.html. Its step chain there gives the links their class, makes relative addresses
 * absolute and strips target and onClick attributes. Each step is a TextSink passing text to the
 * next, and finish pushes out what a step still holds. Outside preview, writeSitemapXml lists the
 * reachable pages in sitemap.xml and copies the file to export-ext.
 */
#include "design/textappend.h"
#include "generator/nav.h"
#include "generator/navtext.h"
#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/fileio.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamWriter>

#include <algorithm>

namespace ladora {

using namespace gen;

namespace {

QString chopComma(QString s)
{
    // Only one trailing comma is removed.
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

// The shop's web address as the base of absolute addresses, with one trailing '/'; empty when it is
// no http(s) address.
QString webBase(const RunState& st)
{
    // Trailing slashes are removed before the check and a single one is added back, so a setting
    // ending in "//" still gives one '/'. An empty result makes writeSitemapXml write nothing.
    QString url = st.data.setting(QStringLiteral("shop_url")).trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() ||
        (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return {};
    return url + QLatin1Char('/');
}

constexpr QStringView kSitemap = u"{SITEMAP}";

// Removes every attribute that begins with the text, up to the next '>'.
class AttributeRemoval : public TextSink
{
public:
    // start is the text that begins an attribute; next receives the text with those attributes cut
    // out.
    AttributeRemoval(QString start, TextSink& next) : m_start(std::move(start)), m_next(next) {}
    void put(QStringView piece) override
    {
        m_held.append(piece);
        pass(false);
    }
    void finish() override
    {
        pass(true);
        m_next.finish();
    }

private:
    void pass(bool last)
    {
        // Each removal runs from the start text up to, but not including, the next '>'. Example
        // with start " target=\"": `<a href="x" target="_top">A</a>` passes on as `<a
        // href="x">A</a>`.
        const QStringView text(m_held);
        QString out;
        qsizetype from = 0;
        qsizetype keep = text.size();
        for (qsizetype at = findText(text, from, m_start); at >= 0; at = findText(text, from, m_start)) {
            const qsizetype end = findChar(text, at, u'>');
            if (end < 0) {
                // The end of the attribute is yet to come; at the very end there is none.
                if (!last)
                    keep = at;
                break;
            }
            out.append(text.mid(from, at - from));
            from = end;
        }
        if (!last && keep == text.size())
            keep = qMax(from, text.size() - m_start.size() + 1);
        out.append(text.mid(from, keep - from));
        m_held.remove(0, keep);
        if (!out.isEmpty())
            m_next.put(out);
    }

    QString m_start;
    TextSink& m_next;
    QString m_held;
};

// Swallows a list that has no place to go: a page without the marker, or an external sitemap that
// is not wanted.
class TextDiscard : public TextSink
{
public:
    void put(QStringView) override {}
    void finish() override {}
};

// The sitemap for search engines in "export-ext": the list with plain links and absolute addresses
// in the external template, through the design filler.
class ExternalSitemap
{
public:
    // base: the address the links and the scripts and style sheets are found at.
    ExternalSitemap(RunState& st, const QString& base, const QString& keywords, const QString& metatags,
                    const QString& title, bool wanted)
    {
        // When not wanted, nothing is set up and m_list and m_file stay null, so list() and
        // finish() may then not be called.
        if (!wanted)
            return;
        if (!QDir().mkpath(st.exportExtDir))
            throw RunError(QStringLiteral("Das Verzeichnis '%1' kann nicht angelegt werden.")
                               .arg(QDir::toNativeSeparators(st.exportExtDir)));
        m_file =
            std::make_unique<TextFileStream>(st.exportExtDir + QStringLiteral("/sitemap.html"), TextFileStream::Atomic);
        // Each add wraps the step before it, so text put into the step added last runs first. The
        // page chain is title, metatags, placeholders, comment lines, js addresses, css addresses,
        // file; the css and js fills let relative style sheets and scripts load from base.
        TextSink* next = m_file.get();
        next = add<FillStep>(QStringLiteral("css/css_"), base + QStringLiteral("css/css_"), FillMode::All, *next);
        next = add<FillStep>(QStringLiteral("js/js_"), base + QStringLiteral("js/js_"), FillMode::All, *next);
        if (st.filler) {
            next = add<CommentLineStep>(*next);
            next = add<PlaceholderStep>(st.filler->placeholderTable(), *next);
        }
        m_template = readTemplate(st, QStringLiteral("sitemap_ext.html"));
        QString tags = metatags;
        fillFirst(tags, u"{AUTOMATIC_KEYWORDS}", keywords);
        next = add<FillStep>(QStringLiteral("{METATAGS}"), metaTagsForPage(m_template, tags), FillMode::First, *next);
        m_page = add<FillStep>(QStringLiteral("{TITLE}"), title, FillMode::All, *next);

        // The text before the marker is written now; the text after it follows in finish, after
        // the list has passed through.
        m_at = findText(m_template, 0, kSitemap);
        m_page->put(m_at >= 0 ? QStringView(m_template).left(m_at) : QStringView(m_template));

        // The list: plain links with absolute addresses.
        if (m_at >= 0)
            next = add<PartOfText>(*m_page);
        else
            next = add<TextDiscard>();
        const QString a = QStringLiteral("<a class={SITEMAP_CLASS} href=\"");
        const QString s = QStringLiteral("<a class=sitemap href=\"");
        next = add<FillStep>(QStringLiteral("<a class={SITEMAP_CLASS}"), QStringLiteral("<a class=sitemap"),
                             FillMode::All, *next);
        // Added last to first: the steps run in the opposite order.
        QList<QPair<QString, QString>> replacements;
        for (const char* scheme : {"http://", "https://"}) {
            const QString sc = QLatin1String(scheme);
            replacements.append({a + sc, s + sc});
            replacements.append({a + QStringLiteral("javascript:windowopen('") + sc,
                                 s + QStringLiteral("javascript:windowopen('") + sc});
            replacements.append(
                {a + QStringLiteral("javascript:popupwin('") + sc, s + QStringLiteral("javascript:popupwin('") + sc});
        }
        for (const char* start : {"extern", "s", "l", "i"}) {
            const QString st0 = QLatin1String(start);
            replacements.append({a + st0, s + base + QStringLiteral("index.html?side=") + st0});
        }
        replacements.append(
            {a + QStringLiteral("javascript:windowopen('"), s + QStringLiteral("javascript:windowopen('") + base});
        replacements.append(
            {a + QStringLiteral("javascript:popupwin('"), s + QStringLiteral("javascript:popupwin('") + base});
        for (auto r = replacements.crbegin(); r != replacements.crend(); ++r)
            next = add<FillStep>(r->first, r->second, FillMode::All, *next);
        // The list runs through target removal first, then the parent onClick and then the
        // opener.parent onClick, before the address rewrites.
        next = add<AttributeRemoval>(QStringLiteral(" onClick=javascript:opener.parent."), *next);
        next = add<AttributeRemoval>(QStringLiteral(" onClick=javascript:parent."), *next);
        m_list = add<AttributeRemoval>(QStringLiteral(" target=\""), *next);
    }

    TextSink& list() { return *m_list; }

    // Writes the tail after the marker, finishes the page chain and reports a write failure of the
    // file as a RunError.
    void finish()
    {
        if (m_at >= 0)
            m_page->put(QStringView(m_template).mid(m_at + kSitemap.size()));
        m_page->finish();
        QString error;
        if (!m_file->ok(&error))
            throw RunError(error);
    }

private:
    template <typename Step, typename... Args> Step* add(Args&&... args)
    {
        // m_steps owns every step; the returned pointers stay valid because moving the unique_ptrs
        // in the vector never moves the steps themselves.
        m_steps.push_back(std::make_unique<Step>(std::forward<Args>(args)...));
        return static_cast<Step*>(m_steps.back().get());
    }

    std::unique_ptr<TextFileStream> m_file;
    std::vector<std::unique_ptr<TextSink>> m_steps;
    TextSink* m_page = nullptr;
    TextSink* m_list = nullptr;
    QString m_template;
    qsizetype m_at = -1;
};

} // namespace

void ShopNavigation::writeSitemaps(RunState& st)
{
    // Only a sitemap page that was set and actually exported is rewritten. Its text is read whole
    // first, because the same export is then opened for writing.
    if (!m_sitemapPage.isEmpty() && st.exportExists(m_sitemapPage)) {
        // The list of every category and product goes into the sitemap page and the external
        // sitemap in pieces, through the same steps as the whole text would.
        const QString keywords = chopComma(st.siteKeywords.trimmed());

        const QString page = st.readExport(m_sitemapPage);
        const qsizetype pageAt = findText(page, 0, kSitemap);
        // Page chain, in run order: class fill, first keyword fill, comment-line step, file; the
        // head before {SITEMAP} goes out before the list starts.
        const std::unique_ptr<TextFileStream> pageFile = st.openExportStream(m_sitemapPage);
        CommentLineStep pageLines(*pageFile);
        FillStep pageKeywords(QStringLiteral("{AUTOMATIC_KEYWORDS}"), keywords, FillMode::First, pageLines);
        FillStep pageClass(QStringLiteral("{SITEMAP_CLASS}"), m_sitemapClass, FillMode::All, pageKeywords);
        pageClass.put(pageAt >= 0 ? QStringView(page).left(pageAt) : QStringView(page));
        PartOfText pageList(pageClass);
        TextDiscard nowhere;

        const QString externalTemplate = templatePath(st, QStringLiteral("sitemap_ext.html"));
        // The DemoShop gets no external sitemap, and neither does a shop without the
        // sitemap_ext.html template.
        const bool external = st.shopName != QLatin1String("DemoShop") && !externalTemplate.isEmpty();
        // On this platform the export folder is not lower-cased: its name is case-sensitive.
        const QString base = st.preview
                                 ? QUrl::fromLocalFile(st.exportDir).toString() + QLatin1Char('/')
                                 : chopSlash(st.data.setting(QStringLiteral("shop_url")).trimmed()) + QLatin1Char('/');
        ExternalSitemap ext(st, base, keywords, m_sitemapMetatags, m_sitemapTitle, external);

        // A page without the marker, or no external sitemap, sends that side of the tee into
        // nowhere.
        TextTee both(pageAt >= 0 ? static_cast<TextSink&>(pageList) : nowhere,
                     external ? ext.list() : static_cast<TextSink&>(nowhere));
        const QString expU = QStringLiteral("parent.%1.expU").arg(st.treeFrame());
        // In a window the list runs windowTree, windowOpener, windowTarget, then the tee. Example:
        // "parent.X.expU" becomes "opener.parent.X.expU"; text that already had "opener." in front
        // becomes "opener.opener.…" and collapses back to "opener.…"; every target "_top" becomes
        // "_blank".
        FillStep windowTarget(QStringLiteral("target=\"_top\""), QStringLiteral("target=\"_blank\""), FillMode::All,
                              both);
        FillStep windowOpener(QStringLiteral("opener.opener."), QStringLiteral("opener."), FillMode::All, windowTarget);
        FillStep windowTree(expU, QStringLiteral("opener.") + expU, FillMode::All, windowOpener);
        ListNestingStep list(st.sitemapInWindow ? static_cast<TextSink&>(windowTree) : both);
        // The list is the menu, the items above, the replayed category tree and the items below,
        // inside one outer <ul>.
        list.put(u"<ul>");
        for (const QStringList* part : {&st.sitemapMenu, &st.sitemapAbove})
            for (const QString& item : *part)
                list.put(item);
        QString error;
        if (!st.sitemapTree.replay(list, &error))
            throw RunError(error);
        for (const QString& item : std::as_const(st.sitemapBelow))
            list.put(item);
        list.put(u"</ul>");
        list.finish();

        // Closes the rewritten page before the external one; a failed tree replay throws before
        // either is finished.
        if (pageAt >= 0)
            pageClass.put(QStringView(page).mid(pageAt + kSitemap.size()));
        pageClass.finish();
        st.closeExportStream(*pageFile, m_sitemapPage);
        if (external)
            ext.finish();
    }
    if (!st.preview)
        writeSitemapXml(st);
}

QString ShopNavigation::chopSlash(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

namespace {

// "s<digits>.html" or "a<digits>.html": a category or product page.
bool isItemPage(QStringView file)
{
    // The size of at least 7 requires one digit at the very least: "s1.html" is the shortest,
    // "s.html" fails. digits is everything between the first letter and ".html", e.g. "123" in
    // "a123.html".
    if (file.size() < 7 || (file[0] != u's' && file[0] != u'a') || !file.endsWith(u".html"))
        return false;
    const QStringView digits = file.mid(1, file.size() - 6);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Lists index.html and index_home.html first, then written category and product pages in the order
// they were written, then link pages that exist in the export. The set keeps every page to its
// first place.
QStringList ShopNavigation::reachablePages(const RunState& st) const
{
    QStringList pages = {QStringLiteral("index.html"), QStringLiteral("index_home.html")};
    QSet<QString> listed(pages.begin(), pages.end());
    for (const QString& f : st.written)
        if (isItemPage(f) && !listed.contains(f)) {
            listed.insert(f);
            pages << f;
        }
    for (const QString& f : m_linkPages)
        if (!listed.contains(f) && st.exportExists(f)) {
            listed.insert(f);
            pages << f;
        }
    return pages;
}

void ShopNavigation::writeSitemapXml(RunState& st)
{
    const QString base = webBase(st);
    if (base.isEmpty())
        return;
    // Throws a RunError that names the file and its error; every call leaves the function.
    const auto fail = [](const QFileDevice& f) {
        throw RunError(QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.\r\r%2")
                           .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
    };
    const QString path = st.exportPath(QStringLiteral("sitemap.xml"));
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fail(file);
        QXmlStreamWriter w(&file);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("urlset"));
        w.writeDefaultNamespace(QStringLiteral("http://www.sitemaps.org/schemas/sitemap/0.9"));
        for (const QString& page : reachablePages(st)) {
            w.writeStartElement(QStringLiteral("url"));
            // The address is percent-encoded, e.g. a blank in a file name becomes "%20"; every
            // page gets today's date as lastmod.
            w.writeTextElement(QStringLiteral("loc"), QString::fromLatin1(QUrl(base + page).toEncoded()));
            w.writeTextElement(QStringLiteral("lastmod"), today());
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndDocument();
        // QSaveFile replaces sitemap.xml only on a successful commit, so a failed write leaves any
        // earlier file in place.
        if (w.hasError() || !file.commit())
            fail(file);
    }
    st.written << QStringLiteral("sitemap.xml");
    if (!QDir().mkpath(st.exportExtDir))
        throw RunError(QStringLiteral("Das Verzeichnis '%1' kann nicht angelegt werden.")
                           .arg(QDir::toNativeSeparators(st.exportExtDir)));
    QFile in(path);
    QSaveFile out(st.exportExtDir + QStringLiteral("/sitemap.xml"));
    if (!in.open(QIODevice::ReadOnly))
        fail(in);
    if (!out.open(QIODevice::WriteOnly))
        fail(out);
    // Copies in 1 MiB chunks; an empty chunk counts as a failure only when the file reports an
    // error.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            fail(in);
        if (out.write(chunk) != chunk.size())
            fail(out);
    }
    if (!out.commit())
        fail(out);
}

} // namespace ladora
