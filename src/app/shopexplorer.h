#pragma once
#include <QMainWindow>
#include <QPointer>

class QAction;
class QMenu;

namespace ladora {

class TSplashForm;

// The main window. It works on the current shop (appState().currentShop); its caption names the
// product, the version and the open shop.
class TShopExplorerForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TShopExplorerForm(QWidget* parent = nullptr);
    ~TShopExplorerForm() override;

    // The start-up splash; closed once this window is shown.
    void setSplash(TSplashForm* splash);

    // Rebuilds the window for the current shop; false when no shop is open.
    bool loadShop();
    void updateCaption();
    void updateActions();
    bool shopOpen() const;

    QAction* action(const QString& name) const;

    // Shop menu.
    void ActionNewShopExecute();
    void ActionOpenShopExecute();
    void ActionRenameShopExecute();
    void ActionDeleteShopExecute();
    void ActionDemoShopExecute();
    void ActionCloseExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addAction(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    void autoTimerFired();
    void saveTree();

    // Keeps a modal command from starting twice.
    class Guard;
    bool m_commandRunning = false;
    bool m_firstShow = true;
    bool m_firstActivation = true;
    QPointer<TSplashForm> m_splash;
};

} // namespace ladora
