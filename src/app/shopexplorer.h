#pragma once
#include "data/shoptree.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;

namespace ladora {

class TDM;
class TSplashForm;
class TShopTreeWidget;
class TShopTreeItem;
class TProductGrid;
class TProductListModel;

// The two program-wide flags of the explorer. While busy is set, tree selection, grid selection and
// sort changes are ignored; while commandGuard is set, a further guarded command does nothing.
struct ExplorerFlags
{
    bool busy = false;
    bool commandGuard = false;
};
ExplorerFlags& explorerFlags();

// The program-wide explorer settings, read from the first tree node whenever a shop is loaded.
ExplorerSettings& explorerSettings();

// The main window: the shop tree, the product list and every command that starts from them.
//
// Actions are children of the window, found by object name with action(). Commands whose windows
// come with other parts of the program stay disabled until connected with wireCommand() (menu
// entries of the setup, links, design, preview, publish, FTP and settings) or with the hooks below
// (product editor, search, import, picture shrinking, category and link page editors).
class TShopExplorerForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TShopExplorerForm(QWidget* parent = nullptr);
    ~TShopExplorerForm() override;

    // The start-up splash; closed once this window is shown.
    void setSplash(TSplashForm* splash);

    // --- window ------------------------------------------------------------------------------------
    // Rebuilds the window for the current shop; false when no shop is open.
    bool loadShop();
    // Writes the tree to the shop's Tree.dat (not without a shop or after a fatal error).
    bool saveTree();
    // A quit request from outside (signal, end of the session): closes as "Beenden" does. While a
    // command's window is open it cannot be closed from here: the tree is saved, the tables closed
    // and the program ends.
    void quitFromOutside();
    void updateCaption();
    bool shopOpen() const; // the split area is shown
    // Command-state refresh for the selected node (captions, enabled states, both context menus).
    void refreshCommands();
    void updateActions() { refreshCommands(); }
    void refreshNodeIcon(QTreeWidgetItem* item);
    // Rebuilds the membership list from one read of the link table and refreshes every node icon.
    void refreshMembership();
    // The membership list alone, for the current product.
    void refreshMembershipList();
    void setStatusText(const QString& caption);
    // Reloads the product list of the selected node.
    bool loadProductList();
    int shopNumber() const { return m_shopNumber; }
    // The text of the F11 information box.
    QString shopInformation() const;

    QAction* action(const QString& name) const;
    TShopTreeWidget* tree() const { return Tree; }
    TProductGrid* grid() const { return Grid; }
    TProductListModel* productList() const { return ListModel; }
    QListWidget* membershipList() const { return InCatList; }
    // The tree in the form the generator and the editors take; selectedNodeIndex() is its position.
    TShopTree currentTree() const;
    int selectedNodeIndex() const;
    bool selectNode(int absolute);
    // The home page node's id followed by the selected node's category path ("Kategorie Vorschau").
    QStringList categoryPreviewPath() const;
    // Status panel 1 from the shop's current design name (after a design change).
    void updateDesignStatus();
    // Absolute positions of the expanded nodes (the generated navigation tree opens them too).
    QSet<int> expandedNodes() const;

    // --- wiring ------------------------------------------------------------------------------------
    // Connects an entry to its command; it is then enabled by the command-state tables. Guarded
    // entries run under the command guard; the tree is saved first where the command leaves the
    // explorer's control over it; afterwards tree and product list are refreshed.
    void wireCommand(const QString& actionName, std::function<void()> handler);
    bool isWired(const QString& actionName) const { return m_handlers.contains(actionName); }
    // The product editor: node (nullptr for none) and help context; true when the product was stored.
    std::function<bool(QTreeWidgetItem* node, int helpContext)> productEditor;
    // Prepares duplicating the current product of the editing data set; false ends the command.
    std::function<bool()> prepareDuplicate;
    // The product search on the product query; true when it moved to a found product.
    std::function<bool()> productSearch;
    // The CSV import: title, shop folder and node id; true on success.
    std::function<bool(const QString& title, const QString& shopFolder, int nodeId)> productImport;
    // The picture shrinking: caption and node (nullptr: all products).
    std::function<void(const QString& caption, QTreeWidgetItem* node)> shrinkPictures;
    // The category editor: node and whether the meta-tag controls are shown; true when changed.
    std::function<bool(QTreeWidgetItem* node, bool showMetaTags)> categoryEditor;
    // The link page editor: caption and page index 0 to 6.
    std::function<void(const QString& caption, int page)> linkPageEditor;
    // F12: opens a file of the export folder in the browser (without it: the file itself).
    std::function<void(const QString& file)> openExportFile;
    // The product the editor stored last; the list focuses it after an editor command.
    QString lastSavedProduct;
    // The preview server's address on the status bar, to click or copy while the server runs (an
    // empty address takes it away); a click asks openPreviewAddress.
    void setPreviewAddress(const QUrl& url);
    QLabel* previewAddressLabel() const { return PreviewLabel; }
    std::function<void(const QUrl& url)> openPreviewAddress;

    // --- commands ----------------------------------------------------------------------------------
    void ActionNewShopExecute();
    void ActionOpenShopExecute();
    void ActionRenameShopExecute();
    void ActionDeleteShopExecute();
    void ActionDemoShopExecute();
    void ActionCloseExecute();

    void ActionNewMainCategoryExecute();
    void ActionNewSubCategoryExecute();
    void ActionEditCategoryExecute();
    void ActionRenameCategoryExecute();
    void ActionDeleteCategoryExecute();
    void ActionExpandAllExecute();
    void ActionCollapseAllExecute();

    void ActionNewProductExecute();
    void ActionNewProductInCategoryExecute();
    void ActionEditProductExecute();
    void ActionDuplicateExecute();
    void ActionCutExecute();
    void ActionCopyExecute();
    void ActionPasteExecute();
    void ActionDeleteProductExecute();
    void ActionRemoveLinkExecute();
    void ActionCopyToBufferExecute();
    void ActionEmptyBufferExecute();
    void ActionPurgeCutExecute();
    void ActionSearchExecute();
    void ActionShrinkExecute();
    void ActionImportExecute();

    // Product list helpers.
    // Ids of the selected rows, or of the focused row when none is marked.
    QStringList collectSelection() const;
    // Makes the focused row the current row of the product query and the only selected row.
    void synchronizeSelection(bool clearFilter);
    // Links the products to a node (no duplicates); the drop of grid rows on the tree.
    bool linkProducts(const QStringList& ids, QTreeWidgetItem* node);
    bool acceptsProductDrop(QTreeWidgetItem* target) const;
    bool multiSelection() const { return m_multi; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout and menus (shopexplorer.cpp).
    void buildWindow();
    void buildMenus();
    QAction* makeAction(const char* name, const QString& caption, const QKeySequence& shortcut = {},
                        int helpContext = 0);
    void addEntry(QMenu* menu, const char* name);
    void rebuildPopups();
    void adjustStatusPanels();
    void layoutMembershipList();
    void setNoShopStates();
    void refreshShopCommands();
    void refreshProductCommands();
    void autoTimerFired();
    void showClosingNotice();
    void runWired(const QString& name);
    bool anyShopExists() const;
    void setShowSplit(bool show);

    // Tree events (explorercategories.cpp).
    void treeSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    bool askCategoryName(const QString& caption, int helpContext, QString* name);
    void newCategory(QTreeWidgetItem* parent, const QString& caption, int helpContext);
    void membershipDoubleClicked();
    void keyF11();
    void keyF12();
    int iconFor(QTreeWidgetItem* item, bool hasProducts) const;

    // Product events (explorerproducts.cpp).
    void connectProductList();
    void gridSelectionChanged();
    void gridCurrentChanged();
    void sortChanged(int column, Qt::SortOrder order);
    void applySortMarkers();
    void focusFirstRow();
    void navigate(int where);
    void updateRecordLabel();
    void productsDropped(QTreeWidgetItem* target);
    QString currentArtikelNr() const;
    QString currentProductId() const;
    QString nodeCaptionForMenu(QTreeWidgetItem* item) const;
    bool productListEmpty() const;
    void keepGridPosition(const std::function<void()>& work);
    void editProductTimerFired();
    void focusSavedProduct();
    void wireProductEditor();
    void wireImport();

public:
    QToolBar* ToolBar1 = nullptr;
    QSplitter* Splitter = nullptr;
    TShopTreeWidget* Tree = nullptr;
    QSplitter* RightSplitter = nullptr;
    TProductGrid* Grid = nullptr;
    TProductListModel* ListModel = nullptr;
    QWidget* NavigatePanel = nullptr;
    QListWidget* InCatList = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* RecordLabel = nullptr;
    QLabel* PreviewLabel = nullptr;
    QMenu* TreePopup = nullptr;
    QMenu* GridPopup = nullptr;
    QMenu* MenuKategorien = nullptr;
    QMenu* MenuProdukte = nullptr;
    QTimer* ResizeTimer = nullptr;
    QTimer* AutoTimer = nullptr;
    QTimer* EditProductTimer = nullptr;

private:
    TDM* dm() const;

    QPointer<TSplashForm> m_splash;
    TDM* m_ownDm = nullptr;
    bool m_firstShow = true;
    bool m_firstActivation = true;
    bool m_multi = false;
    bool m_applyingSort = false;
    bool m_synchronizing = false;
    bool m_closing = false;
    int m_loadedNode = -1;
    int m_shopNumber = 0;
    QHash<QString, std::function<void()>> m_handlers;
    QSet<QString> m_guarded;
    QSet<QString> m_savesTree;
    QList<int> m_membershipIds;
    QToolButton* m_newProductButton = nullptr;
    QToolButton* m_deleteButton = nullptr;
    QAction* m_newProductEntry = nullptr; // menu entries that carry another action
    QAction* m_newProductEntryCat = nullptr;
    QAction* m_deleteEntry = nullptr;
};

} // namespace ladora
