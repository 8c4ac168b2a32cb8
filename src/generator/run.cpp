/*
 * Runs one generation of a shop. GenerationRun::run refuses a second concurrent run, opens its own
 * database connection when the config names none, and fills a RunState from the config. It then
 * hands that state to Runner, whose run() goes through fixed steps: load the data, check flags,
 * prepare the export folders, load the design, build the shared files, copy the pool, walk the
 * tree, write the final files and, outside preview, publish. RunState::poll is called between the
 * steps: it turns a writer failure into RunError and a cancel request into RunCancelled, and
 * GenerationRun::run catches both. Export paths are lowercased and recorded in written, and
 * finishWrites must run before files are read back or listed.
 */
#include "generator/run.h"

#include "data/datamodule.h"
#include "data/shopdb.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "design/render.h"
#include "design/settingscheck.h"
#include "generator/frames.h"
#include "generator/pages.h"
#include "generator/runnavigation.h"
#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/fileio.h"
#include "support/filereuse.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/win1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ladora {

namespace {

// Process-wide flag, set and cleared only by GenerationRun::run. A call made while a run is in
// progress, for example from an observer, gets Busy.
bool g_running = false;

// Forwards to the caller's observer and adds the run's own cancel request.
class PollingObserver : public RunObserver
{
public:
    // Holds a reference to the cancel flag, so a request set on GenerationRun during the run is
    // seen at the next poll. The flag must outlive this observer.
    PollingObserver(RunObserver& inner, const bool& cancel) : m_inner(inner), m_cancel(cancel) {}
    void setCaption(const QString& c) override { m_inner.setCaption(c); }
    void setLabels(const QString& a, const QString& b) override { m_inner.setLabels(a, b); }
    void setCategoryText(const QString& t) override { m_inner.setCategoryText(t); }
    void setProductText(const QString& t) override { m_inner.setProductText(t); }
    void setProgressRange(int m) override { m_inner.setProgressRange(m); }
    void setProgress(int v) override { m_inner.setProgress(v); }
    // The inner poll is asked first on every call, even when a cancel is already requested.
    bool poll() override { return m_inner.poll() || m_cancel; }

private:
    RunObserver& m_inner;
    const bool& m_cancel;
};

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// ---- RunState ------------------------------------------------------------------------------------

void RunState::poll()
{
    QString error;
    // A writer failure is checked before the cancel request, so an error is reported as Failed
    // rather than Cancelled. Once cancel is set it stays set, and every later poll throws again.
    if (writer.failed(&error))
        throw RunError(error);
    if (observer && observer->poll())
        cancel = true;
    if (cancel)
        throw RunCancelled{};
}

void RunState::showCategory(const QString& text)
{
    if (observer)
        observer->setCategoryText(text);
}

void RunState::showProduct(const QString& text)
{
    if (observer)
        observer->setProductText(text);
}

QString RunState::exportPath(const QString& relativePath) const
{
    return exportDir + QLatin1Char('/') + relativePath;
}

void RunState::writeExport(const QString& relativePath, const QString& text)
{
    queueExport(relativePath, text, false);
}

// A filler exists only from Runner step 9 on. Before that, text is written unfilled and comments
// are kept.
void RunState::writeExportFilled(const QString& relativePath, const QString& text)
{
    if (filler)
        queueExport(relativePath, filler->fillPlaceholders(text), true);
    else
        queueExport(relativePath, text, false);
}

void RunState::queueExport(const QString& relativePath, const QString& text, bool stripComments)
{
    // Lowercasing makes every exported name lowercase and lets written, writtenSet and
    // exportExists agree whatever the case. Example: "CSS/Main.CSS" becomes "css/main.css". A
    // refused write throws at once; failures the writer reports afterwards come through poll and
    // finishWrites.
    const QString rel = relativePath.toLower();
    QString error;
    if (!writer.write(exportPath(rel), text, stripComments, &error))
        throw RunError(error);
    written << rel;
    writtenSet.insert(rel);
}

std::unique_ptr<TextFileStream> RunState::openExportStream(const QString& relativePath)
{
    const QString rel = relativePath.toLower();
    // The previous copy from the folder left aside is taken over before the stream is opened. The
    // path enters written only in closeExportStream, after the stream reports no error, so every
    // open must be paired with that close.
    if (!asideDir.isEmpty())
        takeOverFile(asideDir + QLatin1Char('/') + rel, exportPath(rel));
    return std::make_unique<TextFileStream>(exportPath(rel), TextFileStream::Over);
}

void RunState::closeExportStream(const TextFileStream& file, const QString& relativePath)
{
    QString error;
    if (!file.ok(&error))
        throw RunError(error);
    const QString rel = relativePath.toLower();
    written << rel;
    writtenSet.insert(rel);
}

void RunState::finishWrites()
{
    QString error;
    if (!writer.finish(&error))
        throw RunError(error);
}

QString RunState::readExport(const QString& relativePath)
{
    // Queued writes are flushed first, so a file written earlier in the run is on disk when it is
    // read back.
    finishWrites();
    return readTextFile(exportPath(relativePath.toLower()));
}

bool RunState::exportExists(const QString& relativePath) const
{
    // A page handed to the writer is there, or its failure ends the run.
    const QString rel = relativePath.toLower();
    // writtenSet answers for queued files that may not be on disk yet.
    return writtenSet.contains(rel) || QFileInfo::exists(exportPath(rel));
}

QString RunState::generatorMetaTag() const
{
    // The leading CRLF lets the tag be appended directly after the chosen metatags, as walkTree
    // does.
    return kCrLf + QStringLiteral("<meta name=\"generator\" content=\"") + generatorUrl + QStringLiteral("\">");
}

void appendUnique(QStringList& list, const QString& line)
{
    if (!list.contains(line))
        list << line;
}

// ---- RunConfig -----------------------------------------------------------------------------------

RunConfig RunConfig::forCurrentShop(const TShopTree& tree, bool preview)
{
    // The shop number is the shop folder name read as an integer, and 0 when that name is not
    // numeric.
    RunConfig c;
    c.preview = preview;
    c.installDir = ladora::installDir();
    c.shopDir = ladora::shopDir();
    c.shopName = appState().currentShop;
    c.shopNr = shopFolderName(c.shopName).toInt();
    c.tree = tree;
    return c;
}

QString previewStartFile(const QString& exportDir, const QStringList& categoryPreviewPath, const QString& entryPage)
{
    // Element 1 of the preview path is taken as the category id. Example: {"x", " 17"} gives
    // export/s17.html, whether or not that page was written. Otherwise the entry page is used only
    // when it is a plain name that exists, and index.html is the fallback.
    if (!categoryPreviewPath.isEmpty()) {
        const QString id = categoryPreviewPath.value(1).trimmed();
        return exportDir + QLatin1Char('/') + (QStringLiteral("s") + id + QStringLiteral(".html")).toLower();
    }
    const QString entry = entryPage.trimmed().toLower();
    if (!entry.isEmpty() && isPlainName(entry) && QFileInfo::exists(exportDir + QLatin1Char('/') + entry))
        return exportDir + QLatin1Char('/') + entry;
    return exportDir + QStringLiteral("/index.html");
}

// ---- the run -------------------------------------------------------------------------------------

namespace {

// Metatag mode of a node; -1 when unreadable.
int metaMode(const TShopTreeNode& n)
{
    // Only 0 to 3 are accepted. Example: "2" gives 2, while "5" or "" give -1.
    bool ok = false;
    const int m = n.cell(CellMetaMode).trimmed().toInt(&ok);
    return ok && m >= 0 && m <= 3 ? m : -1;
}

class Runner
{
public:
    Runner(RunConfig& config, RunState& st) : c(config), st(st) {}
    void run();

private:
    void checkRunFlags();
    void prepareExportFolders();
    void loadDesign();
    bool entryPageClashes();
    void orderSettings();
    void copyPool();
    void walkTree();
    void finish();
    void publish();
    QString chooseMetatags(int i);
    bool nodeShown(int i) const;
    bool nodeSelected(int i) const;

    RunConfig& c;
    RunState& st;
    std::unique_ptr<DesignFiller> filler;
};

void Runner::run()
{
    // 1: fresh state; the observer sees the preparation.
    st.showCategory(QStringLiteral("Vorbereitung..."));
    st.showProduct(QString());

    // 2: the shop database, once, and the stop words.
    QString error;
    // The database is loaded once and read from until endReading after the tree walk. A failure
    // here is a Database-kind error, which GenerationRun::run turns into the program's fatal
    // database error.
    if (!st.data.load(st.database(), &error))
        throw RunError(error, RunError::Database);
    // The stop-word list is optional; without the file, stopWords keeps its previous value.
    const QString stopWords = resolveCaseInsensitive(st.installDir, QStringLiteral("global/listen/metafilter.dat"));
    if (!stopWords.isEmpty())
        st.stopWords = readTextFile(stopWords);
    st.poll();

    // 3 and 4.
    checkRunFlags();
    st.poll();

    // 5 and 6.
    prepareExportFolders();
    // The tree script is started with its placeholder lines and the opening of TREE_NODES before
    // any node is walked.
    st.siteTree = QStringLiteral("{CHANGED_IMAGES}\r\nvar TREE_NODES=[\r\n\r\n{LINKS_OBEN}");
    st.poll();

    // 7.
    loadDesign();
    st.poll();

    // 8.
    if (entryPageClashes()) {
        warning(QString(), QStringLiteral("Name der Eingangsseite ist mit der Startseite identisch."));
        st.cancel = true;
        throw RunCancelled{};
    }

    // 9.
    orderSettings();
    st.poll();

    // The context needs places from loadDesign, the flags and browser title from checkRunFlags,
    // and the order address and email from orderSettings, so it can only be built after those
    // steps.
    RenderContext rc;
    rc.places = st.places;
    rc.preview = st.preview;
    rc.shopNr = st.shopNr;
    rc.shopName = st.shopName;
    rc.browserTitle = st.browserTitle;
    // The cart link text is filled only when the cart link is visible.
    const QSqlRecord* cart = st.data.linkOfKind(2);
    if (cart && st.cartPresent)
        rc.cartLinkText = cart->value(QStringLiteral("linktext")).toString();
    rc.webAddress = st.data.setting(QStringLiteral("shop_url")).trimmed();
    // Example: "a/b//" becomes "a/b".
    while (rc.webAddress.endsWith(QLatin1Char('/')))
        rc.webAddress.chop(1);
    // Takes the link of the given kind, drops ".html" and lowercases it. Example: "Danke.HTML"
    // gives "danke". A missing link, an empty name or one that is not a plain name gives the
    // fallback.
    const auto pageName = [this](int kind, const QString& fallback) {
        const QSqlRecord* r = st.data.linkOfKind(kind);
        QString name = r ? r->value(QStringLiteral("link")).toString().trimmed() : QString();
        if (name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            name.chop(5);
        return name.isEmpty() || !isPlainName(name) ? fallback : name.toLower();
    };
    rc.contactSentPage = pageName(50, QStringLiteral("kontakt_io"));
    rc.contactFailedPage = pageName(60, QStringLiteral("kontakt_nio"));
    rc.orderSentPage = pageName(70, QStringLiteral("bestellung_io"));
    rc.orderFailedPage = pageName(80, QStringLiteral("bestellung_nio"));
    rc.orderAction = st.orderAction;
    rc.orderEmail = st.orderEmail;
    // The filler exists before buildSharedFiles, so writeExportFilled fills placeholders from step
    // 10 on.
    filler = std::make_unique<DesignFiller>(rc);
    st.filler = filler.get();

    // 10.
    buildSharedFiles(st);
    st.poll();

    // 11.
    copyPool();
    st.poll();

    // 12.
    st.sitemapInWindow = false;
    // True when any link of kind 5 is visible, not external and set to open in an info window.
    for (const QSqlRecord& r : st.data.links())
        if (r.value(QStringLiteral("kennung")).toInt() == 5 && sqlFlag(r.value(QStringLiteral("sichtbar"))) &&
            !sqlFlag(r.value(QStringLiteral("extern"))) && sqlFlag(r.value(QStringLiteral("infofenster"))))
            st.sitemapInWindow = true;
    st.poll();

    // 13.
    walkTree();
    st.data.endReading();
    st.poll();

    // 14.
    finish();
    // All queued writes are finished before publish lists the folder, so the upload sees every
    // file.
    st.finishWrites();
    st.poll();

    // 15.
    if (!st.preview)
        publish();
}

// Nothing is deleted yet at this point, so an invalid contact script address or email fails the
// run with the old export intact. menuPresent is only ever set here, never reset, so it relies on
// a fresh RunState.
void Runner::checkRunFlags()
{
    for (const QSqlRecord& r : st.data.links())
        if (r.value(QStringLiteral("posi")).toInt() == 1 && sqlFlag(r.value(QStringLiteral("sichtbar"))))
            st.menuPresent = true;
    st.cartPresent = st.data.visibleLinkOfKind(2);
    st.contactPresent = st.data.visibleLinkOfKind(1);
    if (st.contactPresent) {
        const QSqlRecord* contact = st.data.linkOfKind(1);
        if (!isValidWebAddress(contact->value(QStringLiteral("name")).toString()))
            throw RunError(QStringLiteral("Script-URL für Kontaktformular fehlt oder ist fehlerhaft!\r\r"
                                          "Überprüfen Sie dies unter:\rLinks/Kontakt..."));
        if (!isValidEmail(contact->value(QStringLiteral("email")).toString()))
            throw RunError(QStringLiteral("Ziel EMail Adresse für Kontaktformular fehlt oder ist fehlerhaft!\r\r"
                                          "Überprüfen Sie dies unter:\rLinks/Kontakt..."));
    }
    st.artikelNrHint = st.data.settingFlag(QStringLiteral("artikelnrhint_sichtbar"));
    st.bestellNrHint = st.data.settingFlag(QStringLiteral("bestellnrhint_sichtbar"));
    st.artikelNrVisible = st.data.settingFlag(QStringLiteral("artikelnr_sichtbar"));
    st.bestellNrVisible = st.data.settingFlag(QStringLiteral("bestellnr_sichtbar"));
    st.ohneMwstVisible = st.data.settingFlag(QStringLiteral("ohne_mwst_sichtbar"));
    st.browserTitle = st.data.setting(QStringLiteral("browsertitel"));
    st.currency = st.data.setting(QStringLiteral("waehrung"));
    st.homeMetatags = st.data.setting(QStringLiteral("metatags"));
}

void Runner::prepareExportFolders()
{
    // Only the shop's own export folders are ever deleted.
    if (st.shopDir.isEmpty() || QFileInfo(st.exportDir).fileName() != QLatin1String("export") ||
        QFileInfo(st.exportExtDir).fileName() != QLatin1String("export-ext"))
        throw RunError(QStringLiteral("Das Exportverzeichnis des Shops ist nicht bekannt."));
    // The old export folder is moved aside: the new one takes over the files it writes again, and the
    // rest goes after the run. A folder left aside by an interrupted run goes first.
    const QString aside = st.shopDir + QStringLiteral("/export.loeschen");
    // Waits for an earlier background removal first, because that removal can be working on this
    // same aside folder.
    BackgroundRemoval::wait();
    if (!deleteFolderTree(aside))
        throw RunError(
            QStringLiteral("Das Verzeichnis '%1' kann nicht gelöscht werden.").arg(QDir::toNativeSeparators(aside)));
    const QFileInfo old(st.exportDir);
    // Only a real folder, not a link, is moved aside, and only then can the writer reuse unchanged
    // files from it. When the rename fails, the old folder is deleted instead, asideDir stays
    // empty and nothing is reused.
    if (old.isDir() && !old.isSymLink() && QDir().rename(st.exportDir, aside)) {
        st.asideDir = aside;
        st.writer.reuseFrom(st.exportDir, aside);
    } else if (!deleteFolderTree(st.exportDir))
        throw RunError(QStringLiteral("Das Exportverzeichnis '%1' kann nicht gelöscht werden.")
                           .arg(QDir::toNativeSeparators(st.exportDir)));
    if (!QDir().mkpath(st.exportDir))
        throw RunError(QStringLiteral("Das Exportverzeichnis '%1' kann nicht angelegt werden.")
                           .arg(QDir::toNativeSeparators(st.exportDir)));
    // export-ext is only emptied here; it is not created again.
    if (!deleteFolderTree(st.exportExtDir))
        throw RunError(QStringLiteral("Das Verzeichnis '%1' kann nicht gelöscht werden.")
                           .arg(QDir::toNativeSeparators(st.exportExtDir)));
}

// A loader hook in the config replaces the default loader. Either way the stored name must then
// resolve, and every failure of the two steps gives the same "not found" text.
void Runner::loadDesign()
{
    static const QString kMissing =
        QStringLiteral("Design nicht gefunden!\r\rÜberprüfen Sie dies unter:\rDesign/Design wechseln...");
    QString error;
    const QString designsDir = st.installDir + QStringLiteral("/shopvorlagen");
    const QString stored = st.data.setting(QStringLiteral("design"));
    bool ok;
    if (c.loadDesign)
        ok = c.loadDesign(&error);
    else
        ok = ladora::loadDesign(designVars(), stored, DesignPlaces{designsDir, st.shopDir}, &error);
    QString design;
    if (!ok || !resolveDesignName(designsDir, stored, &design, &error))
        throw RunError(kMissing);
    // a shop that silently lost its design must not be published
    const QStringList problems =
        shopSettingsProblems(DesignPlaces{designsDir, st.shopDir}, design, st.installDir + "/global/db/empty");
    if (!problems.isEmpty())
        throw RunError(damagedSettingsRunText(problems));
    st.designName = design;
    st.designDir = designFolder(designsDir, design);
    st.places = TemplatePlaces::forFolders(st.installDir, design, st.shopDir, st.exportDir);
    st.places.exportImagesDir = st.exportDir + QStringLiteral("/images");
    st.places.cache = std::make_shared<FolderNameCache>();
    // cartBoxShown depends on cartPresent, so checkRunFlags has to run before this.
    st.cartBoxShown = st.cartPresent && designVars().get(u"VisibleCart") == QLatin1String("1");
}

bool Runner::entryPageClashes()
{
    const QString entry = designVars().entryPage.trimmed();
    // This is a clash only when the design names index.html, in any case, as its entry page and a
    // template of that name exists.
    return !entry.isEmpty() && !templateLookup(st.places, entry).isEmpty() &&
           entry.compare(QLatin1String("index.html"), Qt::CaseInsensitive) == 0;
}

void Runner::orderSettings()
{
    // Without a visible cart the order settings stay empty and are not checked. The subject is
    // built before validation.
    if (!st.cartPresent)
        return;
    st.orderAction = st.data.setting(QStringLiteral("bestellung_action"));
    st.orderEmail = st.data.setting(QStringLiteral("email_bestellung"));
    QString subject = designVars().get(u"TextBestellung");
    st.orderSubject = subject + QStringLiteral(": ") + st.shopName;
    if (!isValidWebAddress(st.orderAction))
        throw RunError(QStringLiteral("Script-URL in der Bestellung fehlt oder ist fehlerhaft!\r\r"
                                      "Überprüfen Sie dies unter:\rEinrichtung/Bestellung..."));
    if (!isValidEmail(st.orderEmail))
        throw RunError(QStringLiteral("EMail Adresse in der Bestellung fehlt oder ist fehlerhaft!\r\r"
                                      "Überprüfen Sie dies unter:\rEinrichtung/Bestellung..."));
}

void Runner::copyPool()
{
    st.showCategory(QStringLiteral("Verarbeite Grafikpool"));
    const QString pool = st.installDir + QStringLiteral("/global/pool");
    QDir().mkpath(st.exportPath(QStringLiteral("images")));
    for (const QString& name : st.data.poolNames()) {
        st.showProduct(name);
        // A pool name is one file of the pool folder, nothing else.
        const QString source = isPlainName(name) ? resolveCaseInsensitive(pool, name) : QString();
        if (!source.isEmpty() && QFileInfo(source).isFile()) {
            const QString target = st.exportPath(QStringLiteral("images/") + name.toLower());
            // An existing target is removed first because QFile::copy does not overwrite.
            if (QFileInfo::exists(target))
                QFile::remove(target);
            if (!QFile::copy(source, target))
                throw RunError(QStringLiteral("Die Datei '%1' kann nicht nach '%2' kopiert werden.")
                                   .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target)));
        }
        st.poll();
    }
}

bool Runner::nodeShown(int i) const
{
    const TShopTreeNode& n = st.tree.node(i);
    if (n.cell(CellVisible) != QLatin1String("Y"))
        return false;
    for (int a = st.parents.value(i, -1); a >= 0; a = st.parents.value(a, -1)) {
        const TShopTreeNode& an = st.tree.node(a);
        if (an.level >= 2 && an.cell(CellVisible) != QLatin1String("Y"))
            return false;
    }
    return true;
}

bool Runner::nodeSelected(int i) const
{
    if (st.categoryPreviewPath.isEmpty())
        return true;
    const TShopTreeNode& n = st.tree.node(i);
    return st.categoryPreviewPath.contains(n.cell(CellId).trimmed()) || (n.caption.isEmpty() && n.level == 2);
}

QString Runner::chooseMetatags(int i)
{
    const TShopTreeNode& n = st.tree.node(i);
    const int mode = metaMode(n);
    if (i == 1) {
        if (mode == 2)
            st.homeMetatags = n.cell(CellMetaTags);
        else if (mode == 3 || mode < 0)
            st.homeMetatags.clear();
        return st.homeMetatags;
    }
    switch (mode) {
    case 0:
        return st.homeMetatags;
    case 2:
        return n.cell(CellMetaTags);
    // Goes up through ancestors of level 1 or deeper until one decides: 2 gives its own tags, 3
    // gives none, 0 gives the home tags. Example: mode 1 under a parent with mode 1 under a
    // grandparent with mode 2 gives the grandparent's tags.
    case 1:
        for (int a = st.parents.value(i, -1); a >= 0 && st.tree.node(a).level >= 1; a = st.parents.value(a, -1)) {
            const TShopTreeNode& an = st.tree.node(a);
            switch (metaMode(an)) {
            case 2:
                return an.cell(CellMetaTags);
            case 3:
                return QString();
            case 0:
                return st.homeMetatags;
            default:
                break;
            }
        }
        return st.homeMetatags;
    default:
        return QString();
    }
}

void Runner::walkTree()
{
    const int count = st.tree.size();
    st.observer->setProgressRange(qMax(0, count - 2));
    int progress = 0;
    CategoryPageBuilder pages(st);
    for (int i = 1; i <= count - 2; ++i) {
        const TShopTreeNode& n = st.tree.node(i);
        if (!nodeShown(i) || !nodeSelected(i)) {
            if (i != 1 && st.navigation)
                st.navigation->treeNode(st, i, NodeOutcome::Hidden);
        } else {
            st.showCategory(gen::captionToText(n.caption));
            st.showProduct(QString());
            // The page metatags are set before each build, from the chosen tags plus the generator
            // tag.
            st.pageMetatags = chooseMetatags(i) + st.generatorMetaTag();
            if (i == 1) {
                pages.build(i);
            } else {
                NodeOutcome outcome;
                // An external node and a node captioned {LEER}, in any case, get no page. A build
                // that returns false counts as WithoutPage as well.
                if (n.cell(CellExternal) == QLatin1String("Y"))
                    outcome = NodeOutcome::External;
                else if (n.caption.trimmed().toUpper() == QLatin1String("{LEER}"))
                    outcome = NodeOutcome::WithoutPage;
                else
                    outcome = pages.build(i) ? NodeOutcome::Page : NodeOutcome::WithoutPage;
                if (st.navigation)
                    st.navigation->treeNode(st, i, outcome);
            }
        }
        st.observer->setProgress(++progress);
        st.poll();
    }
}

void Runner::finish()
{
    if (st.navigation)
        st.navigation->finishTree(st);
    st.poll();
    if (st.navigation)
        st.navigation->writeTreePage(st);
    if (st.cartPresent)
        buildOrderPrintPage(st);
    buildSideFrames(st);
    if (st.navigation)
        st.navigation->writeTreeStyles(st);
    if (st.menuPresent && st.navigation)
        st.navigation->writeMenu(st);
    if (designVars().get(u"VisibleSearch") == QLatin1String("1") && st.navigation)
        st.navigation->writeSearchData(st);
    if (st.menuPresent && st.navigation)
        st.navigation->writeMenuStyles(st);
    buildWindowStyles(st);
    if (st.menuPresent)
        completeHeader(st);
    completeFrameset(st);
    if (st.navigation)
        st.navigation->writeSitemaps(st);
}

// Lists every file below the export folder, hidden ones included, as sorted relative paths and
// hands them to the upload hook. Without a hook the run fails, and a false return from the hook
// counts as a cancel.
void Runner::publish()
{
    RunObserver& o = *st.observer;
    o.setCaption(QStringLiteral("Ermittle Exportdaten..."));
    o.setLabels(QStringLiteral("Verzeichnis:"), QStringLiteral("Datei:"));
    st.showCategory(QStringLiteral("Exportverzeichnis wird gelesen..."));
    QStringList files;
    const QDir base(st.exportDir);
    QDirIterator it(st.exportDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        st.showCategory(QDir::toNativeSeparators(it.fileInfo().absolutePath()));
        st.showProduct(it.fileName());
        files << base.relativeFilePath(path);
        st.poll();
    }
    files.sort();
    o.setCaption(QStringLiteral("Daten werden übertragen..."));
    st.showCategory(QStringLiteral("Verbinde..."));
    if (!c.upload)
        throw RunError(QStringLiteral("Die Übertragung zum Webserver ist nicht verfügbar."));
    if (!c.upload(files, o)) {
        st.cancel = true;
        throw RunCancelled{};
    }
}

} // namespace

GenerationRun::GenerationRun(RunConfig config) : m_config(std::move(config)) {}

GenerationRun::~GenerationRun() = default;

bool GenerationRun::isRunning()
{
    return g_running;
}

bool GenerationRun::waitForCleanup()
{
    return BackgroundRemoval::wait();
}

QString GenerationRun::exportDir() const
{
    return m_config.shopDir + QStringLiteral("/export");
}

// A second call while a run is active returns Busy and changes none of this object's state.
RunResult GenerationRun::run(RunObserver& observer)
{
    if (g_running)
        return RunResult::Busy;
    g_running = true;
    m_cancelRequested = false;
    m_error.clear();
    m_written.clear();

    // Without a connection of the caller the run reads the shop database through one of its own.
    std::unique_ptr<ShopDb> ownDb;
    QString connection = m_config.connectionName;
    if (connection.isEmpty()) {
        // The own connection uses a fixed name. When it cannot be opened, the error is shown and
        // Failed is returned before any RunState exists.
        ownDb = std::make_unique<ShopDb>(QStringLiteral("ladora_generation_run"));
        QString error;
        if (!ownDb->open(m_config.shopDir + QStringLiteral("/db"), &error)) {
            g_running = false;
            m_error = error;
            showError(m_error);
            return RunResult::Failed;
        }
        connection = ownDb->connectionName();
    }

    PollingObserver polling(observer, m_cancelRequested);
    std::unique_ptr<SiteNavigation> navigation = createSiteNavigation();
    navigation->setExpandedNodes(m_config.expandedNodes);
    RunResult result = RunResult::Failed;
    bool databaseFailed = false;
    {
        RunState st;
        st.preview = m_config.preview;
        st.shopNr = m_config.shopNr;
        st.shopName = m_config.shopName;
        st.installDir = m_config.installDir;
        st.shopDir = m_config.shopDir;
        st.exportDir = m_config.shopDir + QStringLiteral("/export");
        st.exportExtDir = m_config.shopDir + QStringLiteral("/export-ext");
        st.categoryPreviewPath = m_config.categoryPreviewPath;
        // Taken from the config first, then from the application title, then from kDefaultTitle.
        st.generatorUrl = m_config.generatorUrl.isEmpty()
                              ? (appState().title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : appState().title)
                              : m_config.generatorUrl;
        st.connectionName = connection;
        st.observer = &polling;
        st.navigation = navigation.get();
        st.tree = m_config.tree;
        // Parents are worked out once here for nodeShown and chooseMetatags.
        st.parents.resize(st.tree.size());
        for (int i = 0; i < st.tree.size(); ++i)
            st.parents[i] = st.tree.parentOf(i);
        if (!st.tree.isEmpty())
            st.settings = ExplorerSettings::fromCell(st.tree.node(0).cell(CellVisible));

        try {
            Runner runner(m_config, st);
            runner.run();
            // A run that ends normally with cancel set, because no poll came afterwards, still
            // reports Cancelled.
            result = st.cancel ? RunResult::Cancelled : RunResult::Success;
        } catch (const RunCancelled&) {
            result = RunResult::Cancelled;
        } catch (const RunError& e) {
            m_error = e.message();
            databaseFailed = e.kind() == RunError::Database;
            result = RunResult::Failed;
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
            result = RunResult::Failed;
        }
        // The written list is kept after a failure or a cancel too, so the caller sees what was
        // exported.
        m_written = st.written;
        // What the run did not write again goes with the folder left aside, once nothing is written
        // any more.
        QString ignored;
        // The writer is finished, with its errors ignored, before removal of the aside folder
        // starts, so no take-over still reads from it.
        st.writer.finish(&ignored);
        if (!st.asideDir.isEmpty())
            BackgroundRemoval::start(st.asideDir);
    }
    if (ownDb)
        ownDb->close();
    g_running = false;
    // Database-kind errors go to the data module's fatal error when an instance exists. Other
    // failures are shown as a plain error.
    if (result == RunResult::Failed && databaseFailed) {
        // The shop database cannot be read: the program ends as on every database error.
        m_error = databaseErrorText(m_error);
        if (TDM* dm = TDM::instance())
            dm->fatalError(m_error);
        else
            showError(m_error);
    } else if (result == RunResult::Failed) {
        showError(m_error);
    }
    return result;
}

} // namespace ladora
