#include "app/sitecommands.h"

#include "app/runlimit.h"
#include "app/shopexplorer.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "design/designvars.h"
#include "generator/previewserver.h"
#include "generator/run.h"
#include "generator/ui/shopgeneratorform.h"
#include "publish/ftppublisher.h"
#include "publish/ui/ftploginform.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/platform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace ladora {
namespace {

const QString kRunCaption = QStringLiteral("Generiere Daten...");
const QString kFtpCaption = QStringLiteral("Verbinden mit...");
const QString kFtpPassword = QStringLiteral("ftp_passwort");
const QString kProxyPassword = QStringLiteral("HTTP_ProxyPasswort");

QPointer<PreviewServer> g_server;
BrowserOpener g_opener;

// The automatic start: one publish, then the program ends.
bool g_autoPublishStarted = false;
bool g_autoFinished = false;

// The upload's progress and cancel go to the run's window and its cancel flag.
class RunUploadObserver : public FtpUploadObserver
{
public:
    explicit RunUploadObserver(RunObserver& run) : m_run(run) {}
    bool cancelled() override
    {
        // An unattended run past its time limit stops like a click on "Abbruch".
        m_cancelSeen = m_cancelSeen || m_run.poll() || (appState().autoStart && runTimeLimitPassed());
        return m_cancelSeen;
    }
    bool cancelSeen() const { return m_cancelSeen; }
    void setProgress(int position, int maximum) override
    {
        if (maximum != m_maximum) {
            m_maximum = maximum;
            m_run.setProgressRange(maximum);
        }
        m_run.setProgress(position);
    }
    void showFile(const QString& remoteFolder, const QString& localFile) override
    {
        m_run.setCategoryText(remoteFolder);
        m_run.setProductText(QFileInfo(localFile).fileName());
    }

private:
    RunObserver& m_run;
    int m_maximum = -1;
    bool m_cancelSeen = false;
};

RunConfig runConfig(TShopExplorerForm* explorer, bool preview)
{
    RunConfig config = RunConfig::forCurrentShop(explorer->currentTree(), preview);
    config.expandedNodes = explorer->expandedNodes();
    // The run reads through the data module's connection, the one the explorer's shop is open on.
    if (TDM* dm = TDM::instance(); dm && dm->openConnection())
        config.connectionName = dm->shopDb().connectionName();
    return config;
}

void finishAutoStart(TShopExplorerForm* explorer, bool ok)
{
    if (g_autoFinished)
        return;
    g_autoFinished = true;
    const int code = ok ? 0 : 1;
    // Outside the command, so the explorer is not inside a guarded command when it closes.
    QTimer::singleShot(0, qApp, [window = QPointer<TShopExplorerForm>(explorer), code] {
        QApplication::setQuitOnLastWindowClosed(false);
        if (window)
            window->close();
        QCoreApplication::exit(code);
    });
}

// The publish command under the automatic start: runs once, then the program ends.
void automaticPublish(TShopExplorerForm* explorer)
{
    if (g_autoPublishStarted)
        return;
    g_autoPublishStarted = true;
    finishAutoStart(explorer, publishShop(explorer));
}

// When the explorer's timer did not start the publish command (minimised start, command disabled),
// start it here or say why not.
void ensureAutomaticPublish(TShopExplorerForm* explorer)
{
    if (g_autoPublishStarted || g_autoFinished)
        return;
    QAction* publish = explorer->action(QStringLiteral("ActionPublish"));
    if (publish && publish->isEnabled())
        publish->trigger();
    if (g_autoPublishStarted)
        return;
    message(QStringLiteral("Der Shop '%1' kann nicht veröffentlicht werden.").arg(appState().currentShop),
            MsgType::Warning);
    finishAutoStart(explorer, false);
}

// Without a window manager nobody activates the main window; ask for it once it is shown, and should
// the activation never come, start the automatic publish anyway.
class AutoStartWatch : public QObject
{
public:
    explicit AutoStartWatch(TShopExplorerForm* explorer) : QObject(explorer), m_explorer(explorer)
    {
        explorer->installEventFilter(this);
        connect(explorer->AutoTimer, &QTimer::timeout, this, [this] {
            m_fired = true;
            ensureAutomaticPublish(m_explorer); // after the explorer's own handler
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_explorer && event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            QTimer::singleShot(0, m_explorer, [e = m_explorer] { e->activateWindow(); });
            QTimer::singleShot(3000, this, [this] {
                if (!m_fired && !m_explorer->AutoTimer->isActive())
                    m_explorer->AutoTimer->start();
            });
        }
        return false;
    }

private:
    TShopExplorerForm* m_explorer;
    bool m_shown = false;
    bool m_fired = false;
};

struct PublishOutcome
{
    bool ok = false;
    bool cancelled = false;
    bool uploadReached = false;
    FtpUploadStats stats;
};

// The owner learns how a publish ended: in the status bar, and for a finished one also in a box with
// the shop's address (under the automatic start on standard error).
void reportPublish(TShopExplorerForm* explorer, const PublishOutcome& o, const QString& shopUrl)
{
    QString status;
    if (o.ok) {
        status = QStringLiteral("Veröffentlichung abgeschlossen: %1 Dateien übertragen, %2 unverändert.")
                     .arg(o.stats.sent)
                     .arg(o.stats.skipped);
    } else if (o.cancelled) {
        status = QStringLiteral("Veröffentlichung abgebrochen: %1 Dateien übertragen.").arg(o.stats.sent);
    } else {
        status = QStringLiteral("Veröffentlichung fehlgeschlagen: %1 Dateien übertragen.").arg(o.stats.sent);
    }
    explorer->statusBar()->showMessage(status);
    if (o.ok) {
        Messages::show({MsgType::Information, MsgButtons::Ok, MsgAnswer::Ok, {}, status, 0, false, shopUrl});
    } else if (o.cancelled && appState().autoStart) {
        // Nobody clicked "Abbruch" in an unattended run: only the time limit stops it.
        if (runTimeLimitPassed())
            message(runTimeLimitMessage(), MsgType::Error);
        message(status, MsgType::Information);
    }
}

QVariant shopValue(TDM* dm, const char* field)
{
    return dm->ShopQuery->value(QString::fromLatin1(field));
}

bool boolValue(const QVariant& v, bool fallback)
{
    if (v.isNull())
        return fallback;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("Wahr"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("Falsch"), Qt::CaseInsensitive) == 0)
        return false;
    return v.toBool();
}

} // namespace

PreviewServer& previewServer()
{
    if (!g_server)
        g_server = new PreviewServer(qApp);
    return *g_server;
}

void setBrowserOpener(BrowserOpener opener)
{
    g_opener = std::move(opener);
}

void prepareAutoStart()
{
    if (!appState().autoStart && !appState().startRequested)
        return;
    // Without a handler every box takes its default button; echo keeps the scheduler's log complete.
    Messages::setHandler({});
    Messages::setEchoToStderr(true);
    startRunTimeLimit(readRunTimeLimitSeconds());
}

void openPreviewInBrowser(const QUrl& url)
{
    // Said where the owner is looking, with the address to click or copy.
    const auto notOpened = [url] {
        MessageRequest r;
        r.type = MsgType::Warning;
        r.text = QStringLiteral("Der Browser konnte nicht gestartet werden.\r\rÖffnen Sie die Vorschau bitte selbst "
                                "unter dieser Adresse:");
        r.link = url.toString();
        Messages::show(r);
    };
    if (g_opener) {
        if (!g_opener(url))
            notOpened();
        return;
    }
    startBrowser(url, qApp, notOpened);
}

bool openExportFileInBrowser(TShopExplorerForm* explorer, const QString& file)
{
    const QString root = QDir::cleanPath(exportDir());
    const QString relative = QDir(root).relativeFilePath(QDir::cleanPath(file));
    if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative) || !QFileInfo::exists(file))
        return false;
    QString error;
    if (!previewServer().serve(root, &error)) {
        showError(error);
        return false;
    }
    if (explorer)
        explorer->setPreviewAddress(previewServer().urlFor(QString()));
    openPreviewInBrowser(previewServer().urlFor(relative));
    return true;
}

bool previewShop(TShopExplorerForm* explorer, const QStringList& categoryPath)
{
    if (!explorer || !explorer->shopOpen())
        return false;
    RunConfig config = runConfig(explorer, true);
    config.categoryPreviewPath = categoryPath;
    if (!TShopGeneratorForm::runGeneration(std::move(config), kRunCaption, 0, explorer))
        return false;
    const QString start = previewStartFile(exportDir(), categoryPath, designVars().entryPage);
    return openExportFileInBrowser(explorer, start);
}

bool publishShop(TShopExplorerForm* explorer)
{
    if (!explorer || !explorer->shopOpen())
        return false;
    FtpAccount account = loadShopFtpAccount();
    bool accountChanged = false;
    const QString exportFolder = exportDir();
    const QString mirror = ftpExportDir();
    // The connection test runs beside the generation on a connection of its own; the upload takes
    // it over (or asks what the test could not decide alone) once the files are there.
    FtpPublisher publisher(account);
    if (validateFtpAccount(account).ok()) {
        publisher.setMirrorFolder(mirror);
        publisher.startTestAhead();
    }
    PublishOutcome outcome;
    RunConfig config = runConfig(explorer, false);
    config.upload = [&account, &accountChanged, &publisher, &outcome, exportFolder, mirror,
                     explorer](const QStringList& files, RunObserver& run) {
        QStringList full;
        full.reserve(files.size());
        for (const QString& f : files)
            full << exportFolder + QLatin1Char('/') + f;
        RunUploadObserver observer(run);
        QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : explorer;
        bool changed = false;
        outcome.uploadReached = true;
        const bool ok = uploadSite(parent, kFtpCaption, &account, &changed, full, exportFolder, mirror, &observer,
                                   &outcome.stats, &publisher);
        outcome.cancelled = observer.cancelSeen();
        accountChanged = accountChanged || changed;
        return ok;
    };
    RunResult result = RunResult::Failed;
    outcome.ok = TShopGeneratorForm::runGeneration(std::move(config), kRunCaption, 0, explorer, nullptr, &result);
    if (!outcome.uploadReached)
        outcome.cancelled = result == RunResult::Cancelled;
    // Saved once the run has let go of the shop row.
    if (accountChanged)
        saveShopFtpAccount(account);
    reportPublish(explorer, outcome, account.shopUrl.trimmed());
    return outcome.ok;
}

bool editFtpSettings(TShopExplorerForm* explorer)
{
    if (!explorer || !explorer->shopOpen())
        return false;
    FtpAccount account = loadShopFtpAccount();
    if (!editFtpAccount(explorer, &account, ftpExportDir(), kFtpCaption))
        return false;
    return saveShopFtpAccount(account);
}

FtpAccount loadShopFtpAccount()
{
    FtpAccount a;
    TDM* dm = TDM::instance();
    if (!dm || !dm->openShopQuery(true) || dm->ShopQuery->isEmpty())
        return a;
    dm->ShopQuery->first();
    a.shopUrl = shopValue(dm, "shop_url").toString();
    a.host = shopValue(dm, "ftp_server").toString();
    const QVariant port = shopValue(dm, "ftp_port");
    a.port = port.isNull() ? 21 : port.toInt();
    a.passive = boolValue(shopValue(dm, "ftp_passiv"), a.passive);
    a.remoteFolder = shopValue(dm, "ftp_verzeichnis").toString();
    a.user = shopValue(dm, "ftp_benutzername").toString();
    a.onlyChanged = boolValue(shopValue(dm, "ftp_automatik"), a.onlyChanged);
    a.deleteOutdated = boolValue(shopValue(dm, "FTP_Loeschen"), a.deleteOutdated);
    a.replaceOutdated = boolValue(shopValue(dm, "FTP_Ersetzen"), a.replaceOutdated);
    a.replacementText = shopValue(dm, "FTP_Dateiersatz").toString();
    a.httpProxy = boolValue(shopValue(dm, "HTTP_Proxy"), a.httpProxy);
    a.proxyHost = shopValue(dm, "HTTP_ProxyName").toString();
    a.proxyPort = shopValue(dm, "HTTP_ProxyPort").toInt();
    a.proxyUser = shopValue(dm, "HTTP_ProxyUsername").toString();
    // A shop the upgrade program has not seen yet lacks these: plain FTP as before.
    a.protocol = ftpProtocolFromNumber(shopValue(dm, "ftp_protokoll").toInt());
    const QVariant connections = shopValue(dm, "ftp_verbindungen");
    a.connections = connections.isNull() ? kDefaultFtpConnections : qBound(1, connections.toInt(), kMaxFtpConnections);
    a.fingerprints = shopValue(dm, "ftp_fingerabdruck").toString();
    dm->openShopQuery(false);
    a.password = dm->shopPassword(kFtpPassword);
    a.proxyPassword = dm->shopPassword(kProxyPassword);
    return a;
}

bool saveShopFtpAccount(const FtpAccount& a)
{
    TDM* dm = TDM::instance();
    if (!dm || !dm->openShopQuery(true) || dm->ShopQuery->isEmpty())
        return false;
    TSqlDataSet* q = dm->ShopQuery;
    q->first();
    const auto set = [q](const char* field, const QVariant& value) {
        return q->setValue(QString::fromLatin1(field), value);
    };
    bool ok = q->edit();
    ok = ok && set("shop_url", a.shopUrl) && set("ftp_server", a.host) && set("ftp_port", a.port) &&
         set("ftp_passiv", a.passive) && set("ftp_verzeichnis", a.remoteFolder) && set("ftp_benutzername", a.user) &&
         set("ftp_automatik", a.onlyChanged) && set("FTP_Loeschen", a.deleteOutdated) &&
         set("FTP_Ersetzen", a.replaceOutdated) && set("FTP_Dateiersatz", a.replacementText) &&
         set("HTTP_Proxy", a.httpProxy) && set("HTTP_ProxyName", a.proxyHost) && set("HTTP_ProxyPort", a.proxyPort) &&
         set("HTTP_ProxyUsername", a.proxyUser);
    // Without the columns of the encrypted transfer only the plain FTP settings can be kept.
    const bool newColumns = q->fieldIndex(QStringLiteral("ftp_protokoll")) >= 0 &&
                            q->fieldIndex(QStringLiteral("ftp_verbindungen")) >= 0 &&
                            q->fieldIndex(QStringLiteral("ftp_fingerabdruck")) >= 0;
    if (newColumns) {
        ok = ok && set("ftp_protokoll", static_cast<int>(a.protocol)) && set("ftp_verbindungen", a.connections) &&
             set("ftp_fingerabdruck", a.fingerprints);
    } else if (ok && (a.protocol != FtpProtocol::Ftp || a.connections != kDefaultFtpConnections ||
                      !a.fingerprints.isEmpty())) {
        message(QStringLiteral("Die Datenbank dieses Shops stammt von einer älteren Version und kann Protokoll, "
                               "Verbindungen und angenommene Fingerabdrücke nicht speichern.\r\rBringen Sie den Shop "
                               "mit dem Programm ladoraupgrade auf den neuen Stand."),
                MsgType::Warning);
        ok = false;
    }
    ok = ok && q->post();
    if (!ok)
        q->cancel();
    dm->openShopQuery(false);
    // The passwords go in protected form only.
    ok = ok && dm->setShopPassword(kFtpPassword, a.password.toString());
    ok = ok && dm->setShopPassword(kProxyPassword, a.proxyPassword.toString());
    return ok;
}

void wireSiteCommands(TShopExplorerForm* explorer)
{
    if (!explorer)
        return;
    explorer->wireCommand(QStringLiteral("ActionPreview"), [explorer] { previewShop(explorer); });
    explorer->wireCommand(QStringLiteral("ActionCategoryPreview"), [explorer] {
        // The path lives only for this run, so nothing is left set after a failure.
        previewShop(explorer, explorer->categoryPreviewPath());
    });
    explorer->wireCommand(QStringLiteral("ActionPublish"), [explorer] {
        if (appState().autoStart)
            automaticPublish(explorer);
        else
            publishShop(explorer);
    });
    explorer->wireCommand(QStringLiteral("ActionFTPSettings"), [explorer] { editFtpSettings(explorer); });
    // F12: the frameset needs the server as much as the preview does.
    explorer->openExportFile = [explorer](const QString& file) { openExportFileInBrowser(explorer, file); };
    explorer->openPreviewAddress = &openPreviewInBrowser;
    if (appState().autoStart) {
        prepareAutoStart();
        new AutoStartWatch(explorer);
    }
}

} // namespace ladora
