#pragma once
#include "data/shoptree.h"
#include "design/renderplaces.h"
#include "generator/exportwriter.h"
#include "generator/runobserver.h"
#include "generator/runsource.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <exception>

namespace ladora {

class SiteNavigation;
class DesignFiller;

// A failure that ends the run; its text is shown by the error display. Thrown only inside the run
// and caught at its top, never across a window.
class RunError : public std::exception
{
public:
    // A database read that failed ends the run as the data module ends on its errors.
    enum Kind { Plain, Database };
    explicit RunError(QString message, Kind kind = Plain)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_kind(kind)
    {
    }
    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    Kind m_kind;
};

// The run has stopped on request (Abbruch, or a builder that stopped it); no error box.
struct RunCancelled
{
};

// The state of one generation run, shared by the page builders. Created for a run and thrown away
// after it, so every work list starts empty and is gone at the end on every path.
struct RunState
{
    // Where and how.
    bool preview = true;
    int shopNr = 0;
    QString shopName;
    QString installDir;
    QString shopDir;
    QString exportDir;
    QString exportExtDir;
    QString designName;
    QString designDir; // shopvorlagen/<design>, real name
    QStringList categoryPreviewPath;
    ExplorerSettings settings;
    QString generatorUrl;

    QString connectionName; // the shop database connection (read only here)
    QSqlDatabase database() const { return QSqlDatabase::database(connectionName, false); }

    TemplatePlaces places;          // design, global templates and picture folders of this run
    DesignFiller* filler = nullptr; // the design placeholder filler of this run

    RunObserver* observer = nullptr;
    SiteNavigation* navigation = nullptr;
    ShopData data;
    TShopTree tree;       // a snapshot of the explorer's tree
    QVector<int> parents; // parent index per node, -1 for top-level nodes

    // Run flags (step 3) and order settings (step 9).
    bool menuPresent = false;
    bool cartPresent = false;
    bool cartBoxShown = false;
    bool contactPresent = false;
    bool artikelNrHint = false;
    bool bestellNrHint = false;
    bool artikelNrVisible = false;
    bool bestellNrVisible = false;
    bool ohneMwstVisible = false;
    bool sitemapInWindow = false;
    QString orderAction;
    QString orderEmail;
    QString orderSubject;
    QString browserTitle;
    QString currency;

    QString homeMetatags;
    QString pageMetatags;

    // Work lists.
    QString stopWords;
    QStringList productSitemap;
    QStringList sitemapMenu;
    QStringList sitemapAbove;
    TextSpill sitemapTree; // every category and product: kept on disk beyond a first part
    QStringList sitemapBelow;
    QStringList noframesCategories;
    QStringList noframesOther;
    QStringList noframesOtherTree;
    QStringList noframesOtherHeader;
    QString treePictureVars;
    QString treeStyles;
    QString menuStyles;
    QString menuDefs;
    QSet<QString> indexedArticleNumbers;
    QString siteKeywords;
    QString siteTree;
    int searchCounter = 1;
    int treeEntries = 0;

    // Detail pages already written in this run (a product in several categories gets one page).
    QSet<int> detailPages;
    // Every file written, relative to the export folder, in writing order.
    QStringList written;
    QSet<QString> writtenSet;
    ExportWriter writer;
    // The previous export folder, moved aside while the new one is written; removed after the run.
    QString asideDir;

    bool cancel = false;

    // Frame name of a frameset page: base name and shop number (index_home3).
    QString frameName(const QString& base) const { return base + QString::number(shopNr); }
    QString mainFrame() const { return frameName(QStringLiteral("index_home")); }
    QString treeFrame() const { return frameName(QStringLiteral("index_left")); }

    // Lets the observer repaint and ends the run when a cancel was asked for.
    void poll();
    void showCategory(const QString& text);
    void showProduct(const QString& text);

    // Writes a generated text below the export folder in Windows-1252, byte for byte; the file name
    // is lower-cased. The writing itself goes on beside the run: a failure throws RunError from a
    // later call of this, poll() or finishWrites().
    void writeExport(const QString& relativePath, const QString& text);
    // A page through the design filler and written, the filler's last pass left to the writer.
    void writeExportFilled(const QString& relativePath, const QString& text);
    void queueExport(const QString& relativePath, const QString& text, bool stripComments);
    // A file too large to be held, written in pieces on the run's thread. Once the chain that ends in
    // it is finished, closeExportStream() checks it and counts it as written.
    std::unique_ptr<TextFileStream> openExportStream(const QString& relativePath);
    void closeExportStream(const TextFileStream& file, const QString& relativePath);
    // Waits until every page handed over is on disk; throws RunError when one could not be written.
    void finishWrites();
    // Reads a file that the run wrote earlier (frameset and header completion).
    QString readExport(const QString& relativePath);
    bool exportExists(const QString& relativePath) const;
    QString exportPath(const QString& relativePath) const;

    // The generator meta tag appended to every page's metatags.
    QString generatorMetaTag() const;
};

// Adds the line to the list unless it is already there (the noframes lists hold no duplicates).
void appendUnique(QStringList& list, const QString& line);

} // namespace ladora
