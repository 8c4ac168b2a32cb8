#include "generator/nav.h"
#include "generator/navtext.h"
#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/fileio.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamWriter>

namespace ladora {

using namespace gen;

namespace {

QString chopComma(QString s)
{
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

// Removes every attribute that begins with the text, up to the next '>'.
void removeAttributes(QString& list, const QString& start)
{
    for (qsizetype at = list.indexOf(start); at >= 0; at = list.indexOf(start, at)) {
        const qsizetype end = list.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            break;
        list.remove(at, end - at);
    }
}

// The shop's web address as the base of absolute addresses, with one trailing '/'; empty when it is
// no http(s) address.
QString webBase(const RunState& st)
{
    QString url = st.data.setting(QStringLiteral("shop_url")).trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() ||
        (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return {};
    return url + QLatin1Char('/');
}

bool writeBytes(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        *error = QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.\r\r%2")
                     .arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    return true;
}

} // namespace

void ShopNavigation::writeSitemaps(RunState& st)
{
    if (!m_sitemapPage.isEmpty() && st.exportExists(m_sitemapPage)) {
        QString list = QStringLiteral("<ul>") + st.sitemapMenu.join(QString()) + st.sitemapAbove.join(QString()) +
                       st.sitemapTree.join(QString()) + st.sitemapBelow.join(QString()) + QStringLiteral("</ul>");
        if (st.sitemapInWindow) {
            const QString expU = QStringLiteral("parent.%1.expU").arg(st.treeFrame());
            list.replace(expU, QStringLiteral("opener.") + expU);
            list.replace(QLatin1String("opener.opener."), QLatin1String("opener."));
            list.replace(QLatin1String("target=\"_top\""), QLatin1String("target=\"_blank\""));
        }
        const QString keywords = chopComma(st.siteKeywords.trimmed());

        QString page = st.readExport(m_sitemapPage);
        fillFirst(page, u"{SITEMAP}", list);
        fillAll(page, u"{SITEMAP_CLASS}", m_sitemapClass);
        fillFirst(page, u"{AUTOMATIC_KEYWORDS}", keywords);
        stripComments(page);
        st.writeExport(m_sitemapPage, page);

        const QString externalTemplate = templatePath(st, QStringLiteral("sitemap_ext.html"));
        if (st.shopName != QLatin1String("DemoShop") && !externalTemplate.isEmpty()) {
            QString ext = list;
            removeAttributes(ext, QStringLiteral(" target=\""));
            removeAttributes(ext, QStringLiteral(" onClick=javascript:parent."));
            removeAttributes(ext, QStringLiteral(" onClick=javascript:opener.parent."));
            // On this platform the export folder is not lower-cased: its name is case-sensitive.
            const QString base =
                st.preview ? QUrl::fromLocalFile(st.exportDir).toString() + QLatin1Char('/')
                           : chopSlash(st.data.setting(QStringLiteral("shop_url")).trimmed()) + QLatin1Char('/');
            const QString a = QStringLiteral("<a class={SITEMAP_CLASS} href=\"");
            const QString s = QStringLiteral("<a class=sitemap href=\"");
            for (const char* scheme : {"http://", "https://"}) {
                const QString sc = QLatin1String(scheme);
                ext.replace(a + sc, s + sc);
                ext.replace(a + QStringLiteral("javascript:windowopen('") + sc,
                            s + QStringLiteral("javascript:windowopen('") + sc);
                ext.replace(a + QStringLiteral("javascript:popupwin('") + sc,
                            s + QStringLiteral("javascript:popupwin('") + sc);
            }
            for (const char* start : {"extern", "s", "l", "i"}) {
                const QString st0 = QLatin1String(start);
                ext.replace(a + st0, s + base + QStringLiteral("index.html?side=") + st0);
            }
            ext.replace(a + QStringLiteral("javascript:windowopen('"),
                        s + QStringLiteral("javascript:windowopen('") + base);
            ext.replace(a + QStringLiteral("javascript:popupwin('"),
                        s + QStringLiteral("javascript:popupwin('") + base);
            ext.replace(QStringLiteral("<a class={SITEMAP_CLASS}"), QStringLiteral("<a class=sitemap"));

            QString metatags = m_sitemapMetatags;
            fillFirst(metatags, u"{AUTOMATIC_KEYWORDS}", keywords);
            QString t = readTemplate(st, QStringLiteral("sitemap_ext.html"));
            fillFirst(t, u"{SITEMAP}", ext);
            fillAll(t, u"{TITLE}", m_sitemapTitle);
            fillFirst(t, u"{METATAGS}", metaTagsForPage(t, metatags));
            fillDesign(st, t);
            t.replace(QLatin1String("js/js_"), base + QStringLiteral("js/js_"));
            t.replace(QLatin1String("css/css_"), base + QStringLiteral("css/css_"));
            QString error;
            if (!QDir().mkpath(st.exportExtDir) ||
                !writeTextFile(st.exportExtDir + QStringLiteral("/sitemap.html"), t, &error))
                throw RunError(error.isEmpty() ? QStringLiteral("Das Verzeichnis '%1' kann nicht angelegt werden.")
                                                     .arg(QDir::toNativeSeparators(st.exportExtDir))
                                               : error);
        }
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

QStringList ShopNavigation::reachablePages(const RunState& st) const
{
    static const QRegularExpression pageFile(QStringLiteral("^[sa]\\d+\\.html$"));
    QStringList pages = {QStringLiteral("index.html"), QStringLiteral("index_home.html")};
    for (const QString& f : st.written)
        if (pageFile.match(f).hasMatch() && !pages.contains(f))
            pages << f;
    for (const QString& f : m_linkPages)
        if (!pages.contains(f) && st.exportExists(f))
            pages << f;
    return pages;
}

void ShopNavigation::writeSitemapXml(RunState& st)
{
    const QString base = webBase(st);
    if (base.isEmpty())
        return;
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("urlset"));
    w.writeDefaultNamespace(QStringLiteral("http://www.sitemaps.org/schemas/sitemap/0.9"));
    for (const QString& page : reachablePages(st)) {
        w.writeStartElement(QStringLiteral("url"));
        w.writeTextElement(QStringLiteral("loc"), QString::fromLatin1(QUrl(base + page).toEncoded()));
        w.writeTextElement(QStringLiteral("lastmod"), today());
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    QString error;
    if (!writeBytes(st.exportPath(QStringLiteral("sitemap.xml")), xml, &error))
        throw RunError(error);
    st.written << QStringLiteral("sitemap.xml");
    if (!QDir().mkpath(st.exportExtDir) || !writeBytes(st.exportExtDir + QStringLiteral("/sitemap.xml"), xml, &error))
        throw RunError(error.isEmpty() ? QStringLiteral("Das Verzeichnis '%1' kann nicht angelegt werden.")
                                             .arg(QDir::toNativeSeparators(st.exportExtDir))
                                       : error);
}

} // namespace ladora
