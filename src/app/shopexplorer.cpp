#include "app/shopexplorer.h"
#include "app/appsettings.h"
#include "app/helpmodule.h"
#include "app/inputbox.h"
#include "app/shopnew.h"
#include "app/shopselector.h"
#include "app/splash.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/namecheck.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

namespace ladora {

namespace {
const QString kPlacementKey = QStringLiteral("TShopExplorerForm");

QString quoted(const QString& name)
{
    return QStringLiteral("'%1'").arg(name);
}

void endIfFatal()
{
    if (appState().fatalError)
        QCoreApplication::exit(1);
}
} // namespace

class TShopExplorerForm::Guard
{
public:
    explicit Guard(bool& flag) : m_flag(flag), m_owner(!flag) { m_flag = true; }
    ~Guard()
    {
        if (m_owner)
            m_flag = false;
    }
    bool busy() const { return !m_owner; }

private:
    bool& m_flag;
    bool m_owner;
};

TShopExplorerForm::TShopExplorerForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ShopExplorerForm"));
    setMinimumSize(500, 370);
    resize(800, 560);
    buildMenus();
    updateCaption();
}

TShopExplorerForm::~TShopExplorerForm() = default;

QAction* TShopExplorerForm::addAction(QMenu* menu, const char* name, const QString& caption,
                                      const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

QAction* TShopExplorerForm::action(const QString& name) const
{
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Entries whose windows come with other parts of the program stay disabled until they are connected.
void TShopExplorerForm::buildMenus()
{
    QMenu* shop = menuBar()->addMenu(QStringLiteral("&Shop"));
    shop->setObjectName(QStringLiteral("MenuShop"));
    connect(addAction(shop, "ActionNewShop", QStringLiteral("Neuer Shop...")), &QAction::triggered, this,
            &TShopExplorerForm::ActionNewShopExecute);
    connect(addAction(shop, "ActionOpenShop", QStringLiteral("Shop öffnen..."), QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, &TShopExplorerForm::ActionOpenShopExecute);
    connect(addAction(shop, "ActionRenameShop", QStringLiteral("Shop umbenennen...")), &QAction::triggered, this,
            &TShopExplorerForm::ActionRenameShopExecute);
    connect(addAction(shop, "ActionDeleteShop", QStringLiteral("Shop löschen...")), &QAction::triggered, this,
            &TShopExplorerForm::ActionDeleteShopExecute);
    shop->addSeparator();
    connect(addAction(shop, "ActionDemoShop", QStringLiteral("Demoshop öffnen")), &QAction::triggered, this,
            &TShopExplorerForm::ActionDemoShopExecute);
    shop->addSeparator();
    addAction(shop, "ActionPreview", QStringLiteral("Shop Vorschau"), QKeySequence(Qt::Key_F8))->setEnabled(false);
    addAction(shop, "ActionPublish", QStringLiteral("Shop veröffentlichen..."), QKeySequence(Qt::Key_F9))
        ->setEnabled(false);
    shop->addSeparator();
    addAction(shop, "ActionShopSettings", QStringLiteral("Shop Einstellungen..."))->setEnabled(false);
    addAction(shop, "ActionFTPSettings", QStringLiteral("FTP Einstellungen..."))->setEnabled(false);
    shop->addSeparator();
    connect(addAction(shop, "ActionClose", QStringLiteral("Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4)),
            &QAction::triggered, this, &TShopExplorerForm::ActionCloseExecute);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    const TDM_Help* dmHelp = TDM_Help::instance();
    if (dmHelp && dmHelp->available()) {
        connect(addAction(help, "ActionHelp", QStringLiteral("Hilfe"), QKeySequence(Qt::Key_F1)), &QAction::triggered,
                this, [] { TDM_Help::instance()->showContents(); });
        connect(addAction(help, "ActionHelpKeywords", QStringLiteral("Hilfe - Schlüsselworte")), &QAction::triggered,
                this, [] { TDM_Help::instance()->showKeywords(); });
        help->addSeparator();
    }
    const QString site = QStringLiteral("https://") +
                         (appState().title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : appState().title);
    const struct
    {
        const char* name;
        const char* caption;
        const char* page;
    } online[] = {{"ActionOnlineHelp", "Online - Hilfe", "/hilfe/"},
                  {"ActionOnlineHome", "Online - Homepage", "/"},
                  {"ActionOnlineOrder", "Online - Bestellung", "/bestellung/"}};
    for (const auto& entry : online) {
        const QUrl url(site + QLatin1String(entry.page));
        connect(addAction(help, entry.name, QString::fromUtf8(entry.caption)), &QAction::triggered, this,
                [url] { QDesktopServices::openUrl(url); });
    }
    help->addSeparator();
    connect(addAction(help, "ActionInfo", QStringLiteral("Info...")), &QAction::triggered, this,
            [this] { TSplashForm::showAbout(this); });
}

void TShopExplorerForm::setSplash(TSplashForm* splash)
{
    m_splash = splash;
}

bool TShopExplorerForm::shopOpen() const
{
    const QString dir = shopDir();
    return !appState().currentShop.isEmpty() && !dir.isEmpty() && QFileInfo(dir).isDir();
}

void TShopExplorerForm::updateCaption()
{
    if (appState().currentShop.isEmpty())
        setWindowTitle(titleWithVersion());
    else
        setWindowTitle(QStringLiteral("%1  [%2]").arg(titleWithVersion(), appState().currentShop));
}

void TShopExplorerForm::updateActions()
{
    const bool anyShop = !shopRegister().liveShops().isEmpty();
    action(QStringLiteral("ActionOpenShop"))->setEnabled(anyShop);
    action(QStringLiteral("ActionDeleteShop"))->setEnabled(anyShop);
    action(QStringLiteral("ActionRenameShop"))->setEnabled(shopOpen() && !isDemoShopName(appState().currentShop));
}

bool TShopExplorerForm::loadShop()
{
    closeShopDatabase();
    updateCaption();
    updateActions();
    return shopOpen();
}

void TShopExplorerForm::saveTree()
{
    // The shop tree is written here once the tree view is part of the window.
}

void TShopExplorerForm::ActionNewShopExecute()
{
    Guard guard(m_commandRunning);
    if (guard.busy())
        return;
    const bool created = TShopNewForm::run(this);
    endIfFatal();
    if (!created) {
        updateActions();
        return;
    }
    loadShop();
    message(QStringLiteral("Shop %1 erfolgreich erzeugt.").arg(quoted(appState().currentShop)), MsgType::Information);
}

void TShopExplorerForm::ActionOpenShopExecute()
{
    Guard guard(m_commandRunning);
    if (guard.busy())
        return;
    saveTree();
    QString name = appState().currentShop;
    if (!TShopSelectorForm::select(this, QStringLiteral("Shop öffnen"), &name))
        return;
    appState().currentShop = name;
    if (loadShop())
        message(QStringLiteral("Shop %1 erfolgreich geladen.").arg(quoted(name)), MsgType::Information);
}

void TShopExplorerForm::ActionRenameShopExecute()
{
    const QString current = appState().currentShop;
    if (current.isEmpty() || isDemoShopName(current))
        return;
    QString name = current;
    for (;;) {
        if (!inputQuery(this, QStringLiteral("Shop umbenennen"), QStringLiteral("Neuer Shopname:"), &name))
            return;
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty()) {
            message(QStringLiteral("Geben Sie einen Namen an!"), MsgType::Information);
            continue;
        }
        if (!checkShopName(trimmed, QStringLiteral("Shopname unzulässig!")))
            continue;
        // Changing only the case of the own name is a rename, not a clash.
        if (trimmed.compare(current, Qt::CaseInsensitive) != 0 && !checkShopDuplicate(trimmed))
            continue;
        name = trimmed;
        break;
    }
    if (!renameShop(current, name))
        return;
    updateCaption();
    message(QStringLiteral("Shop erfolgreich in %1 umbenannt.").arg(quoted(name)), MsgType::Information);
}

void TShopExplorerForm::ActionDeleteShopExecute()
{
    QString name = appState().currentShop;
    if (!TShopSelectorForm::select(this, QStringLiteral("Shop löschen"), &name, 11140))
        return;
    if (!warningQuestion(
            QStringLiteral("Shop löschen"),
            QStringLiteral("Shop %1 soll UNWIDERRUFLICH gelöscht werden!\r\rSind Sie sicher?").arg(quoted(name))))
        return;
    if (!deleteShop(name))
        return;
    closeShopDatabase();
    if (name.compare(appState().currentShop, Qt::CaseInsensitive) == 0) {
        appState().currentShop.clear();
        loadShop();
    } else {
        updateActions();
    }
}

void TShopExplorerForm::ActionDemoShopExecute()
{
    if (shopOpen()) {
        const QString text =
            isDemoShopName(appState().currentShop)
                ? QStringLiteral("Aktuelle Änderungen verwerfen und Demoshop erneut öffen!\r\rHinweis:\r"
                                 "Änderungen im Demoshop werden nicht gespeichert.\r\rSind Sie sicher?")
                : QStringLiteral("Aktuellen Shop schließen und Demoshop öffen!\r\rHinweis:\r"
                                 "Änderungen im Demoshop werden nicht gespeichert.\r\rSind Sie sicher?");
        if (!confirm(text, 11150))
            return;
    }
    saveTree();
    closeShopDatabase();
    const bool opened = openDemoShop();
    endIfFatal();
    loadShop();
    if (opened)
        message(QStringLiteral("Shop %1 erfolgreich geladen.").arg(quoted(appState().currentShop)),
                MsgType::Information);
}

void TShopExplorerForm::ActionCloseExecute()
{
    if (!m_commandRunning)
        close();
}

void TShopExplorerForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    if (m_splash)
        m_splash->finish();
    if (!loadShop() && appState().fatalError)
        QCoreApplication::exit(1);
}

void TShopExplorerForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_firstActivation)
        return;
    m_firstActivation = false;
    restorePlacement(this, kPlacementKey);
    QTimer::singleShot(250, this, &TShopExplorerForm::autoTimerFired);
}

void TShopExplorerForm::autoTimerFired()
{
    if (appState().minimizedStart) {
        showMinimized();
    } else if (appState().autoStart) {
        QAction* publish = action(QStringLiteral("ActionPublish"));
        if (publish->isEnabled())
            publish->trigger();
    } else if (isMinimized()) {
        showNormal();
    }
}

void TShopExplorerForm::closeEvent(QCloseEvent* event)
{
    if (m_commandRunning) {
        event->ignore();
        return;
    }
    saveTree();
    closeShopDatabase();
    savePlacement(this, kPlacementKey);
    QMainWindow::closeEvent(event);
}

} // namespace ladora
