// The explorer window: layout, menus, loading a shop, command states, the shop commands and the
// window's life cycle. Category commands are in explorercategories.cpp, product commands in
// explorerproducts.cpp.
#include "app/shopexplorer.h"
#include "app/appsettings.h"
#include "app/explorericons.h"
#include "app/explorerscope.h"
#include "app/explorertree.h"
#include "app/helpmodule.h"
#include "app/productlist.h"
#include "app/shopnew.h"
#include "app/shopselector.h"
#include "app/splash.h"
#include "data/datamodule.h"
#include "design/designfiles.h"
#include "design/settingscheck.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/namecheck.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

namespace ladora {

namespace {
const QString kPlacementKey = QStringLiteral("TShopExplorerForm");

// Asks the event loop to end with code 1 once any step has set the fatal flag; the caller still
// returns normally.
void endIfFatal()
{
    if (appState().fatalError)
        QCoreApplication::exit(1);
}

// One menu entry: object name, caption, shortcut and an int stored as the action's data, the page
// index for Einrichtung and Links.
struct EntryDef
{
    const char* name;
    const char* caption;
    QKeyCombination key;
    int help;
};
} // namespace

// Function-local static: one set of flags per process, created on first use.
ExplorerFlags& explorerFlags()
{
    static ExplorerFlags flags;
    return flags;
}

// The open shop's settings, parsed from the first tree node on load and replaced by the settings
// command after a successful save.
ExplorerSettings& explorerSettings()
{
    static ExplorerSettings settings;
    return settings;
}

TShopExplorerForm::TShopExplorerForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ShopExplorerForm"));
    // The window creates the data module only when none exists; it then owns it and installs a
    // terminate hook that disables every top-level window and ends the event loop with 1.
    if (!TDM::instance()) {
        m_ownDm = new TDM(this);
        TDM::setTerminateHook([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                w->setEnabled(false);
            QCoreApplication::exit(1);
        });
    }
    // Lets code that closes the shop database reach the current data module; the destructor clears
    // the hook so it cannot outlive the window.
    setCloseDatabaseHook([] {
        if (TDM* d = TDM::instance())
            d->closeAll();
    });
    setMinimumSize(500, 370);
    resize(800, 560);
    // buildWindow must come first: buildMenus connects to the tree, grid and buttons it creates,
    // and the product list, editor and import wiring rely on both.
    buildWindow();
    buildMenus();
    connectProductList();
    wireProductEditor();
    wireImport();
    qApp->installEventFilter(this); // the Insert key anywhere in the window
    updateCaption();
    // The window starts with only the commands that need no shop enabled.
    setNoShopStates();
}

TShopExplorerForm::~TShopExplorerForm()
{
    // The application-wide filter is removed first, so no event reaches the window while it is
    // being torn down.
    qApp->removeEventFilter(this);
    setCloseDatabaseHook({});
}

// Always the current instance, which may be one this window did not create.
TDM* TShopExplorerForm::dm() const
{
    return TDM::instance();
}

void TShopExplorerForm::setSplash(TSplashForm* splash)
{
    m_splash = splash;
}

// --- layout --------------------------------------------------------------------------------------

void TShopExplorerForm::buildWindow()
{
    ToolBar1 = addToolBar(QStringLiteral("Werkzeuge"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(16, 16));

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // The tree sits on the left; the grid and the navigation panel are stacked on the right in
    // RightSplitter.
    Tree = new TShopTreeWidget(Splitter);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);

    RightSplitter = new QSplitter(Qt::Vertical, Splitter);
    RightSplitter->setObjectName(QStringLiteral("NavigateSplitter"));
    auto* gridPane = new QWidget(RightSplitter);
    auto* gridLayout = new QVBoxLayout(gridPane);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(2);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), gridPane);
    FilterEdit = new QLineEdit(gridPane);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setClearButtonEnabled(true);
    // The buddy lets Alt+F on the label focus the filter edit.
    filterLabel->setBuddy(FilterEdit);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterEdit);
    gridLayout->addLayout(filterRow);
    Grid = new TProductGrid(gridPane);
    ListModel = new TProductListModel(this);
    Grid->setModel(ListModel);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    gridLayout->addWidget(Grid);

    NavigatePanel = new QWidget(RightSplitter);
    NavigatePanel->setObjectName(QStringLiteral("NavigatePanel"));
    NavigatePanel->setMinimumHeight(24);
    auto* navLayout = new QVBoxLayout(NavigatePanel);
    navLayout->setContentsMargins(2, 2, 2, 0);
    navLayout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    // where is passed to navigate: 0 first, 1 prior, 2 next, 3 last product.
    const struct
    {
        const char* name;
        const char* hint;
        Qt::ArrowType arrow;
        int where;
    } nav[] = {{"NavFirst", "Erstes Produkt", Qt::UpArrow, 0},
               {"NavPrior", "Vorheriges Produkt", Qt::LeftArrow, 1},
               {"NavNext", "Nächstes Produkt", Qt::RightArrow, 2},
               {"NavLast", "Letztes Produkt", Qt::DownArrow, 3}};
    for (const auto& n : nav) {
        auto* b = new QToolButton(NavigatePanel);
        b->setObjectName(QString::fromLatin1(n.name));
        b->setToolTip(QString::fromUtf8(n.hint));
        b->setArrowType(n.arrow);
        b->setAutoRaise(true);
        // Copied into a local so the lambda captures a plain int rather than the loop's entry.
        const int where = n.where;
        connect(b, &QToolButton::clicked, this, [this, where] { navigate(where); });
        buttons->addWidget(b);
    }
    buttons->addSpacing(8);
    // The new and delete buttons are kept in members for their states; the edit button is found by
    // name in buildMenus.
    m_newProductButton = new QToolButton(NavigatePanel);
    m_newProductButton->setObjectName(QStringLiteral("ProductNewButton"));
    m_newProductButton->setAutoRaise(true);
    buttons->addWidget(m_newProductButton);
    auto* editButton = new QToolButton(NavigatePanel);
    editButton->setObjectName(QStringLiteral("ProductEditButton"));
    editButton->setAutoRaise(true);
    buttons->addWidget(editButton);
    m_deleteButton = new QToolButton(NavigatePanel);
    m_deleteButton->setObjectName(QStringLiteral("ProductDeleteButton"));
    m_deleteButton->setAutoRaise(true);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    navLayout->addLayout(buttons);
    // The membership list flows left to right, wraps, and relays out on resize.
    InCatList = new QListWidget(NavigatePanel);
    InCatList->setObjectName(QStringLiteral("InCatList"));
    InCatList->setFrameShape(QFrame::NoFrame);
    InCatList->setFlow(QListView::LeftToRight);
    InCatList->setWrapping(true);
    InCatList->setResizeMode(QListView::Adjust);
    navLayout->addWidget(InCatList);
    // Neither pane can be collapsed; extra height goes to the grid, the navigation panel starting
    // at 68 pixels under 400.
    RightSplitter->setCollapsible(0, false);
    RightSplitter->setCollapsible(1, false);
    RightSplitter->setStretchFactor(0, 1);
    RightSplitter->setStretchFactor(1, 0);
    RightSplitter->setSizes({400, 68});
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    // The tree starts at 204 of 800 pixels and does not grow; resizing widens the right side.
    Splitter->setSizes({204, 596});
    setCentralWidget(Splitter);

    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    // These widths are starting values; adjustStatusPanels recomputes panel 1 on every resize.
    StatusPanel0->setFixedWidth(250);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setFixedWidth(300);
    RecordLabel = new QLabel(QStringLiteral("Datensatz"), StatusBar);
    RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
    RecordLabel->setMinimumWidth(50);
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1);
    StatusBar->addWidget(RecordLabel, 1);
    // The preview link sits at the right as a permanent widget and stays hidden until
    // setPreviewAddress gets an address.
    PreviewLabel = new QLabel(StatusBar);
    PreviewLabel->setObjectName(QStringLiteral("PreviewLabel"));
    PreviewLabel->setTextFormat(Qt::RichText);
    PreviewLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    PreviewLabel->hide();
    // A click opens the address only through the openPreviewAddress hook; without it the link does
    // nothing.
    connect(PreviewLabel, &QLabel::linkActivated, this, [this](const QString& link) {
        if (openPreviewAddress)
            openPreviewAddress(QUrl(link));
    });
    StatusBar->addPermanentWidget(PreviewLabel);

    // All three timers are single-shot: a start schedules one call, and starting again while one
    // is pending moves it later.
    ResizeTimer = new QTimer(this);
    ResizeTimer->setObjectName(QStringLiteral("ResizeTimer"));
    ResizeTimer->setSingleShot(true);
    ResizeTimer->setInterval(100);
    connect(ResizeTimer, &QTimer::timeout, this, &TShopExplorerForm::adjustStatusPanels);
    AutoTimer = new QTimer(this);
    AutoTimer->setObjectName(QStringLiteral("AutoTimer"));
    AutoTimer->setSingleShot(true);
    AutoTimer->setInterval(250);
    connect(AutoTimer, &QTimer::timeout, this, &TShopExplorerForm::autoTimerFired);
    EditProductTimer = new QTimer(this);
    EditProductTimer->setObjectName(QStringLiteral("EditProductTimer"));
    EditProductTimer->setSingleShot(true);
    EditProductTimer->setInterval(100);
    connect(EditProductTimer, &QTimer::timeout, this, &TShopExplorerForm::editProductTimerFired);

    // The membership list always leaves room for the button row.
    connect(RightSplitter, &QSplitter::splitterMoved, this,
            [this] { InCatList->setFixedHeight(qMax(0, NavigatePanel->height() - 26)); });
}

void TShopExplorerForm::adjustStatusPanels()
{
    // the record label keeps room for its position text
    const int labelRoom =
        qMax(100, RecordLabel->fontMetrics().horizontalAdvance(QStringLiteral("Datensatz 00000/00000")) + 30);
    // The preview's width counts only while it is shown, plus 8 pixels of spacing.
    const int previewRoom = PreviewLabel->isVisible() ? PreviewLabel->sizeHint().width() + 8 : 0;
    // Panel 1 takes what is left, never below 50: an 800-pixel window with a 180-pixel label room
    // and no preview gives 800 - 250 - 180 = 370.
    StatusPanel1->setFixedWidth(qMax(50, width() - StatusPanel0->width() - labelRoom - previewRoom));
    // 26 pixels are kept for the button row above the membership list.
    InCatList->setFixedHeight(qMax(0, NavigatePanel->height() - 26));
    layoutMembershipList();
}

void TShopExplorerForm::setPreviewAddress(const QUrl& url)
{
    // The address is HTML-escaped because it goes into rich text both as link target and as shown
    // text.
    const QString address = url.toString().toHtmlEscaped();
    // An empty URL clears the label, its tip and hides it.
    PreviewLabel->setText(url.isEmpty() ? QString() : QStringLiteral("Vorschau: <a href=\"%1\">%1</a>").arg(address));
    PreviewLabel->setToolTip(url.isEmpty() ? QString() : QStringLiteral("Adresse der Shop-Vorschau in Ihrem Browser"));
    PreviewLabel->setVisible(!url.isEmpty());
    // The panels are recomputed because the preview's width changed.
    adjustStatusPanels();
}

void TShopExplorerForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    adjustStatusPanels();
}

void TShopExplorerForm::setShowSplit(bool show)
{
    // Hiding the splitter is what makes the window count as having no shop open.
    Splitter->setVisible(show);
}

bool TShopExplorerForm::shopOpen() const
{
    // isHidden reports only an explicit hide, so the answer holds even before the window is shown.
    return !Splitter->isHidden();
}

// --- menus ---------------------------------------------------------------------------------------

QAction* TShopExplorerForm::makeAction(const char* name, const QString& caption, const QKeySequence& shortcut,
                                       int helpContext)
{
    // Every action is a direct child of the window, which action() relies on when it looks up a
    // name.
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // The help context is stored only when positive.
    if (helpContext > 0)
        a->setProperty("helpContext", helpContext);
    // Icons are looked up by object name; names without one get none.
    const QIcon icon = toolIcon(a->objectName());
    if (!icon.isNull())
        a->setIcon(icon);
    addAction(a); // shortcuts work with the menus closed
    return a;
}

void TShopExplorerForm::addEntry(QMenu* menu, const char* name)
{
    menu->addAction(action(QString::fromLatin1(name)));
}

QAction* TShopExplorerForm::action(const QString& name) const
{
    // Direct children only, so the popup copies, which belong to the popups, are never returned.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TShopExplorerForm::buildMenus()
{
    // Connects an action's trigger straight to a member handler.
    auto connectTo = [this](QAction* a, void (TShopExplorerForm::*slot)()) {
        connect(a, &QAction::triggered, this, slot);
    };
    // Shop
    connectTo(makeAction("ActionNewShop", QStringLiteral("Neuer Shop...")), &TShopExplorerForm::ActionNewShopExecute);
    connectTo(makeAction("ActionOpenShop", QStringLiteral("Shop öffnen..."), QKeySequence(Qt::Key_F3)),
              &TShopExplorerForm::ActionOpenShopExecute);
    connectTo(makeAction("ActionRenameShop", QStringLiteral("Shop umbenennen...")),
              &TShopExplorerForm::ActionRenameShopExecute);
    connectTo(makeAction("ActionDeleteShop", QStringLiteral("Shop löschen..."), {}, 11140),
              &TShopExplorerForm::ActionDeleteShopExecute);
    connectTo(makeAction("ActionDemoShop", QStringLiteral("Demoshop öffnen"), {}, 11150),
              &TShopExplorerForm::ActionDemoShopExecute);
    // Actions created without a connection do nothing until a handler is attached, for example
    // through wireCommand.
    makeAction("ActionPreview", QStringLiteral("Shop Vorschau"), QKeySequence(Qt::Key_F8));
    makeAction("ActionPublish", QStringLiteral("Shop veröffentlichen..."), QKeySequence(Qt::Key_F9));
    makeAction("ActionShopSettings", QStringLiteral("Shop Einstellungen..."), {}, 11175);
    makeAction("ActionFTPSettings", QStringLiteral("FTP Einstellungen..."));
    connectTo(makeAction("ActionClose", QStringLiteral("Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4)),
              &TShopExplorerForm::ActionCloseExecute);
    // Commands in m_guarded run under the shared command guard and return at once while another
    // guarded command runs; commands in m_savesTree save the tree to Tree.dat before their handler
    // runs.
    m_guarded += {QStringLiteral("ActionPreview"), QStringLiteral("ActionCategoryPreview")};
    m_savesTree +=
        {QStringLiteral("ActionPreview"), QStringLiteral("ActionCategoryPreview"), QStringLiteral("ActionPublish")};

    QMenu* shop = menuBar()->addMenu(QStringLiteral("&Shop"));
    shop->setObjectName(QStringLiteral("MenuShop"));
    for (const char* n : {"ActionNewShop", "ActionOpenShop", "ActionRenameShop", "ActionDeleteShop"})
        addEntry(shop, n);
    shop->addSeparator();
    addEntry(shop, "ActionDemoShop");
    shop->addSeparator();
    addEntry(shop, "ActionPreview");
    addEntry(shop, "ActionPublish");
    shop->addSeparator();
    addEntry(shop, "ActionShopSettings");
    addEntry(shop, "ActionFTPSettings");
    shop->addSeparator();
    addEntry(shop, "ActionClose");

    // Einrichtung: the page index is the action's tag.
    const EntryDef setup[] = {{"ActionSetup0", "Kopfdaten...", Qt::CTRL | Qt::Key_1, 0},
                              {"ActionSetup1", "Währung/Steuer...", Qt::CTRL | Qt::Key_2, 1},
                              {"ActionSetup2", "Versandarten...", Qt::CTRL | Qt::Key_3, 2},
                              {"ActionSetup3", "Zahlungsweisen...", Qt::CTRL | Qt::Key_4, 3},
                              {"ActionSetup4", "Bestellung...", Qt::CTRL | Qt::Key_5, 4},
                              {"ActionSetup5", "Hinweise...", Qt::CTRL | Qt::Key_6, 5},
                              {"ActionSetup6", "Suchmaschineneinträge...", Qt::CTRL | Qt::Key_7, 6}};
    QMenu* setupMenu = menuBar()->addMenu(QStringLiteral("&Einrichtung"));
    setupMenu->setObjectName(QStringLiteral("MenuEinrichtung"));
    for (const EntryDef& e : setup) {
        QAction* a = makeAction(e.name, QString::fromUtf8(e.caption), QKeySequence(e.key));
        // The page index rides in the action's data; these entries stay disabled until wired,
        // since refreshShopCommands enables only entries with a handler.
        a->setData(e.help);
        setupMenu->addAction(a);
        m_guarded += a->objectName();
    }
    setupMenu->addSeparator();
    setupMenu->addAction(makeAction("ActionPicturePool", QStringLiteral("Grafikpool...")));
    m_guarded += QStringLiteral("ActionPicturePool");
    m_savesTree += QStringLiteral("ActionPicturePool");

    const EntryDef links[] = {{"ActionLinks0", "Service...", Qt::ALT | Qt::Key_1, 0},
                              {"ActionLinks1", "Kontakt...", Qt::ALT | Qt::Key_2, 1},
                              {"ActionLinks2", "Warenkorb...", Qt::ALT | Qt::Key_3, 2},
                              {"ActionLinks3", "Impressum...", Qt::ALT | Qt::Key_4, 3},
                              {"ActionLinks4", "Homepage...", Qt::ALT | Qt::Key_5, 4},
                              {"ActionLinks5", "Sitemap...", Qt::ALT | Qt::Key_6, 5},
                              {"ActionLinks6", "Eigene...", Qt::ALT | Qt::Key_7, 6}};
    QMenu* linksMenu = menuBar()->addMenu(QStringLiteral("&Links"));
    linksMenu->setObjectName(QStringLiteral("MenuLinks"));
    for (const EntryDef& e : links) {
        QAction* a = makeAction(e.name, QString::fromUtf8(e.caption), QKeySequence(e.key));
        a->setData(e.help);
        linksMenu->addAction(a);
        m_guarded += a->objectName();
        // The link page editor is one hook for all seven pages.
        const int page = e.help;
        connect(a, &QAction::triggered, this, [this, page] {
            // The hook is skipped when the entry was also wired through wireCommand, so the page
            // does not open twice.
            if (!linkPageEditor || isWired(QStringLiteral("ActionLinks%1").arg(page)))
                return;
            // FlagScope sets the guard for this call and resets it on return; wasSet means another
            // guarded command is already running.
            FlagScope guard(explorerFlags().commandGuard);
            if (guard.wasSet())
                return;
            linkPageEditor(QStringLiteral("Links bearbeiten"), page);
            // The page edit may change memberships and command states, so both are refreshed.
            refreshMembership();
            refreshCommands();
        });
    }
    linksMenu->addSeparator();
    linksMenu->addAction(makeAction("ActionSortLinks", QStringLiteral("Linkeinträge sortieren...")));
    m_guarded += QStringLiteral("ActionSortLinks");

    // Kategorien
    connectTo(makeAction("ActionNewMainCategory", QStringLiteral("Neue Hauptkategorie"), {}, 11410),
              &TShopExplorerForm::ActionNewMainCategoryExecute);
    connectTo(makeAction("ActionNewSubCategory", QStringLiteral("Neue Unterkategorie"), {}, 11420),
              &TShopExplorerForm::ActionNewSubCategoryExecute);
    connectTo(makeAction("ActionEditCategory", QStringLiteral("Bearbeiten...")),
              &TShopExplorerForm::ActionEditCategoryExecute);
    connectTo(makeAction("ActionRenameCategory", QStringLiteral("Umbenennen"), QKeySequence(Qt::Key_F2), 11440),
              &TShopExplorerForm::ActionRenameCategoryExecute);
    connectTo(makeAction("ActionDeleteCategory", QStringLiteral("Löschen")),
              &TShopExplorerForm::ActionDeleteCategoryExecute);
    makeAction("ActionCategoryPreview", QStringLiteral("Kategorie Vorschau"));
    connectTo(makeAction("ActionExpandAll", QStringLiteral("Alle Kategorien öffnen")),
              &TShopExplorerForm::ActionExpandAllExecute);
    connectTo(makeAction("ActionCollapseAll", QStringLiteral("Alle Kategorien schließen")),
              &TShopExplorerForm::ActionCollapseAllExecute);

    // Produkte
    connectTo(makeAction("ActionNewProduct", QStringLiteral("Neues Produkt..."), {}, 11510),
              &TShopExplorerForm::ActionNewProductExecute);
    connectTo(
        makeAction("ActionNewProductInCategory", QStringLiteral("Neues Produkt in Kategorie anlegen..."), {}, 11510),
        &TShopExplorerForm::ActionNewProductInCategoryExecute);
    connectTo(makeAction("ActionEditProduct", QStringLiteral("Bearbeiten..."), {}, 11521),
              &TShopExplorerForm::ActionEditProductExecute);
    connectTo(makeAction("ActionDuplicate", QStringLiteral("Duplizieren..."), {}, 11520),
              &TShopExplorerForm::ActionDuplicateExecute);
    connectTo(makeAction("ActionCut", QStringLiteral("Ausschneiden")), &TShopExplorerForm::ActionCutExecute);
    connectTo(makeAction("ActionCopy", QStringLiteral("Kopieren")), &TShopExplorerForm::ActionCopyExecute);
    connectTo(makeAction("ActionPaste", QStringLiteral("Einfügen")), &TShopExplorerForm::ActionPasteExecute);
    connectTo(makeAction("ActionDeleteProduct", QStringLiteral("Löschen")),
              &TShopExplorerForm::ActionDeleteProductExecute);
    connectTo(makeAction("ActionRemoveLink", QStringLiteral("Löschen")), &TShopExplorerForm::ActionRemoveLinkExecute);
    connectTo(makeAction("ActionCopyToBuffer", QStringLiteral("Kopie im Datenpuffer anlegen")),
              &TShopExplorerForm::ActionCopyToBufferExecute);
    connectTo(makeAction("ActionEmptyBuffer", QStringLiteral("Datenpuffer löschen")),
              &TShopExplorerForm::ActionEmptyBufferExecute);
    connectTo(makeAction("ActionPurgeCut", QStringLiteral("Ausgeschnittene löschen")),
              &TShopExplorerForm::ActionPurgeCutExecute);
    connectTo(makeAction("ActionSearch", QStringLiteral("Suchen...")), &TShopExplorerForm::ActionSearchExecute);
    connectTo(makeAction("ActionShrink", QStringLiteral("Produktbilder verkleinern...")),
              &TShopExplorerForm::ActionShrinkExecute);
    connectTo(makeAction("ActionImport", QStringLiteral("Import ...")), &TShopExplorerForm::ActionImportExecute);

    // The shared entries carry the new-product or the delete action, whichever fits the node.
    auto proxy = [this](const char* name) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, a] {
            // The target comes from the "target" property; with none, or a disabled one, the entry
            // does nothing.
            if (auto* target = a->property("target").value<QAction*>(); target && target->isEnabled())
                target->trigger();
        });
        return a;
    };
    // Proxies for the product menu's new entry, the category menu's new entry and the product
    // delete entry.
    m_newProductEntry = proxy("ProdNeuItem");
    m_newProductEntryCat = proxy("KatProdNeuItem");
    m_deleteEntry = proxy("ProdDelItem");

    MenuKategorien = menuBar()->addMenu(QStringLiteral("&Kategorien"));
    MenuKategorien->setObjectName(QStringLiteral("MenuKategorien"));
    for (const char* n : {"ActionNewMainCategory", "ActionNewSubCategory", "ActionEditCategory"})
        addEntry(MenuKategorien, n);
    MenuKategorien->addSeparator();
    addEntry(MenuKategorien, "ActionRenameCategory");
    addEntry(MenuKategorien, "ActionDeleteCategory");
    MenuKategorien->addSeparator();
    MenuKategorien->addAction(m_newProductEntryCat);
    MenuKategorien->addSeparator();
    addEntry(MenuKategorien, "ActionCategoryPreview");

    MenuProdukte = menuBar()->addMenu(QStringLiteral("&Produkte"));
    MenuProdukte->setObjectName(QStringLiteral("MenuProdukte"));
    MenuProdukte->addAction(m_newProductEntry);
    addEntry(MenuProdukte, "ActionEditProduct");
    addEntry(MenuProdukte, "ActionDuplicate");
    MenuProdukte->addSeparator();
    for (const char* n : {"ActionCut", "ActionCopy", "ActionPaste"})
        addEntry(MenuProdukte, n);
    MenuProdukte->addSeparator();
    MenuProdukte->addAction(m_deleteEntry);
    addEntry(MenuProdukte, "ActionPurgeCut");
    MenuProdukte->addSeparator();
    addEntry(MenuProdukte, "ActionCopyToBuffer");
    addEntry(MenuProdukte, "ActionEmptyBuffer");
    MenuProdukte->addSeparator();
    for (const char* n : {"ActionSearch", "ActionShrink", "ActionImport"})
        addEntry(MenuProdukte, n);

    QMenu* design = menuBar()->addMenu(QStringLiteral("&Design"));
    design->setObjectName(QStringLiteral("MenuDesign"));
    design->addAction(makeAction("ActionChangeDesign", QStringLiteral("Design wechseln..."), QKeySequence(Qt::Key_F6)));
    design->addAction(makeAction("ActionEditDesign", QStringLiteral("Design bearbeiten..."), QKeySequence(Qt::Key_F7)));
    m_guarded += {QStringLiteral("ActionChangeDesign"), QStringLiteral("ActionEditDesign")};
    m_savesTree += QStringLiteral("ActionChangeDesign");

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    const TDM_Help* dmHelp = TDM_Help::instance();
    // Help entries exist only with an available help module; otherwise F1 has no action.
    if (dmHelp && dmHelp->available()) {
        QAction* h = makeAction("ActionHelp", QStringLiteral("Hilfe"), QKeySequence(Qt::Key_F1));
        connect(h, &QAction::triggered, this, [this] { TDM_Help::instance()->showTopicOf(this); });
        QAction* k = makeAction("ActionHelpKeywords", QStringLiteral("Hilfe - Schlüsselworte"));
        connect(k, &QAction::triggered, this, [] { TDM_Help::instance()->showKeywords(); });
        help->addAction(h);
        help->addAction(k);
        help->addSeparator();
    }
    // The online pages are built on the program title, or the default title when none is set.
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
        // The URL is built once and captured by value into the handler.
        const QUrl url(site + QLatin1String(entry.page));
        QAction* a = makeAction(entry.name, QString::fromUtf8(entry.caption));
        connect(a, &QAction::triggered, this, [url] { QDesktopServices::openUrl(url); });
        help->addAction(a);
    }
    help->addSeparator();
    QAction* info = makeAction("ActionInfo", QStringLiteral("Info..."));
    connect(info, &QAction::triggered, this, [this] { TSplashForm::showAbout(this); });
    help->addAction(info);

    // Tool bar; the hints are the captions.
    for (const char* n : {"ActionNewShop", "ActionOpenShop", "", "ActionPreview", "ActionPublish", "",
                          "ActionExpandAll", "ActionCollapseAll", "ActionNewMainCategory", "ActionNewSubCategory"}) {
        if (!*n) {
            ToolBar1->addSeparator();
            continue;
        }
        QAction* a = action(QString::fromLatin1(n));
        QString hint = a->text();
        // The tip is the caption without its dots: "Shop öffnen..." gives "Shop öffnen".
        hint.remove(QStringLiteral("..."));
        a->setToolTip(hint);
        ToolBar1->addAction(a);
    }

    // The edit button has no member and is found by name, so buildWindow must have run.
    auto* editButton = findChild<QToolButton*>(QStringLiteral("ProductEditButton"));
    connect(editButton, &QToolButton::clicked, action(QStringLiteral("ActionEditProduct")), &QAction::trigger);
    editButton->setToolTip(QStringLiteral("Bearbeiten..."));
    m_newProductButton->setIcon(toolIcon(QStringLiteral("ProductNewButton")));
    editButton->setIcon(toolIcon(QStringLiteral("ProductEditButton")));
    m_deleteButton->setIcon(toolIcon(QStringLiteral("ProductDeleteButton")));

    TreePopup = new QMenu(this);
    TreePopup->setObjectName(QStringLiteral("TreePopup"));
    GridPopup = new QMenu(this);
    GridPopup->setObjectName(QStringLiteral("GridPopup"));
    // Popups open at the click point, mapped from the viewport to screen coordinates.
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { TreePopup->popup(Tree->viewport()->mapToGlobal(pos)); });
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { GridPopup->popup(Grid->viewport()->mapToGlobal(pos)); });

    connect(Tree, &QTreeWidget::currentItemChanged, this, &TShopExplorerForm::treeSelectionChanged);
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { ActionEditCategoryExecute(); });
    connect(Tree, &TShopTreeWidget::enterPressed, this, &TShopExplorerForm::ActionEditCategoryExecute);
    connect(Tree, &TShopTreeWidget::deletePressed, this, &TShopExplorerForm::ActionDeleteCategoryExecute);
    connect(Tree, &TShopTreeWidget::categoryMoved, this, [this](QTreeWidgetItem* item) {
        refreshCommands();
        refreshNodeIcon(item);
    });
    connect(Tree, &TShopTreeWidget::productsDropped, this, &TShopExplorerForm::productsDropped);
    // The tree asks the window whether products may be dropped on a node.
    Tree->acceptProducts = [this](QTreeWidgetItem* target) { return acceptsProductDrop(target); };
    connect(InCatList, &QListWidget::itemDoubleClicked, this, &TShopExplorerForm::membershipDoubleClicked);

    // F11 and F12 have no menu entry; as window actions their shortcuts still work.
    auto* f11 = new QAction(this);
    f11->setShortcut(QKeySequence(Qt::Key_F11));
    connect(f11, &QAction::triggered, this, &TShopExplorerForm::keyF11);
    addAction(f11);
    auto* f12 = new QAction(this);
    f12->setShortcut(QKeySequence(Qt::Key_F12));
    connect(f12, &QAction::triggered, this, &TShopExplorerForm::keyF12);
    addAction(f12);
}

// A copy of a menu: entries named "P_" plus the source's name, same caption and action, no shortcut.
void TShopExplorerForm::rebuildPopups()
{
    // The tree popup mirrors the Kategorien menu, the grid popup the Produkte menu.
    const std::pair<QMenu*, QMenu*> pairs[] = {{MenuKategorien, TreePopup}, {MenuProdukte, GridPopup}};
    for (const auto& [source, popup] : pairs) {
        popup->clear(); // deletes the copies it owns
        for (QAction* src : source->actions()) {
            if (src->isSeparator()) {
                popup->addSeparator();
                continue;
            }
            auto* copy = new QAction(src->text(), popup);
            copy->setObjectName(QStringLiteral("P_") + src->objectName());
            // The enabled state is copied only here, so each state refresh must rebuild the
            // popups.
            copy->setEnabled(src->isEnabled());
            copy->setIcon(src->icon());
            // The copy triggers the menu action, so guards and handlers live in one place and run
            // once.
            connect(copy, &QAction::triggered, src, &QAction::trigger);
            popup->addAction(copy);
        }
    }
}

// --- wiring --------------------------------------------------------------------------------------

void TShopExplorerForm::wireCommand(const QString& actionName, std::function<void()> handler)
{
    QAction* a = action(actionName);
    if (!a)
        return;
    // Wiring a name again replaces its handler without a second connection, so each trigger runs
    // one handler once.
    const bool first = !m_handlers.contains(actionName);
    m_handlers.insert(actionName, std::move(handler));
    if (first)
        connect(a, &QAction::triggered, this, [this, actionName] { runWired(actionName); });
    // Refreshed because refreshShopCommands enables only entries that have a handler.
    refreshCommands();
}

void TShopExplorerForm::runWired(const QString& name)
{
    // Copied out first, so re-wiring during the call cannot destroy the running function; names
    // never wired do nothing.
    const auto handler = m_handlers.value(name);
    if (!handler)
        return;
    // The guard lives until return, covering the tree save, the handler and the refreshes.
    std::optional<FlagScope> guard;
    if (m_guarded.contains(name)) {
        guard.emplace(explorerFlags().commandGuard);
        if (guard->wasSet())
            return;
    }
    // The tree is saved before the handler runs; a failed save shows its error but does not stop
    // the command.
    if (m_savesTree.contains(name))
        saveTree();
    handler();
    // After a fatal error the event loop is asked to end and no state refresh follows.
    endIfFatal();
    if (appState().fatalError)
        return;
    refreshMembership();
    refreshCommands();
}

// --- loading -------------------------------------------------------------------------------------

bool TShopExplorerForm::anyShopExists() const
{
    // Only live shops in the register count.
    return !shopRegister().liveShops().isEmpty();
}

void TShopExplorerForm::updateCaption()
{
    // The title alone, or the title with the current shop in brackets.
    if (appState().currentShop.isEmpty())
        setWindowTitle(titleWithVersion());
    else
        setWindowTitle(QStringLiteral("%1  [%2]").arg(titleWithVersion(), appState().currentShop));
}

bool TShopExplorerForm::loadShop()
{
    // busy, the wait cursor and the Enable guard all end on every return, including the early one
    // after a fatal error.
    FlagScope busy(explorerFlags().busy);
    WaitCursor cursor;
    Grid->setEnabled(false);
    NavigatePanel->setEnabled(false);
    struct Enable
    {
        TShopExplorerForm* f;
        ~Enable()
        {
            f->Grid->setEnabled(true);
            f->NavigatePanel->setEnabled(true);
        }
    } enableAgain{this};

    // 1.
    ListModel->setDynamicSortFilter(false);
    closeShopDatabase();
    Tree->clearTree();
    // -1 means no node's products are loaded; the shop number, membership list and filter are
    // reset with it.
    m_loadedNode = -1;
    m_multi = false;
    m_shopNumber = 0;
    InCatList->clear();
    m_membershipIds.clear();
    FilterEdit->clear();
    // 2.
    updateCaption();
    // 3.
    const QString current = appState().currentShop;
    // Without a current shop there is no tree path and the window ends up showing no shop.
    const QString treePath = current.isEmpty() ? QString() : treeFile();
    bool haveTree = false;
    // A missing Tree.dat gives no message; a file that fails to load shows its error; both end as
    // no shop.
    if (!treePath.isEmpty() && QFileInfo::exists(treePath)) {
        TShopTree tree;
        QString error;
        if (tree.load(treePath, &error)) {
            Tree->setShopTree(tree); // 4. the load applied the padding, ids and default settings
            haveTree = true;
            // the file keeps no expansion state: open the shop and its categories one level
            if (TShopTreeItem* root = Tree->nodeAt(0))
                root->setExpanded(true);
            if (TShopTreeItem* categories = Tree->kategorienNode())
                categories->setExpanded(true);
        } else {
            showError(error);
        }
    }
    if (haveTree) {
        if (dm())
            dm()->setDatabaseFolder(shopDbDir());
        setShowSplit(true);
        QString designError;
        // Design problems are reported but do not stop the load; an empty error text means nothing
        // to report.
        if (!loadDesign(&designError) && !designError.isEmpty())
            showError(designError);
        // When offerShopSettingsRestore returns true the design is loaded a second time.
        if (offerShopSettingsRestore() && !loadDesign(&designError) && !designError.isEmpty())
            showError(designError);
        // A fatal error here ends the load with false; the guards still re-enable the grid and
        // panel.
        if (appState().fatalError)
            return false;
        updateDesignStatus();
        if (TShopTreeItem* buffer = Tree->bufferNode())
            buffer->setCaption(QString::fromLatin1(kCaptionBuffer));
        if (TShopTreeItem* first = Tree->nodeAt(0))
            explorerSettings() = ExplorerSettings::fromCell(first->cell(CellVisible));
    } else {
        if (dm())
            dm()->setDatabaseFolder(QString());
        setShowSplit(false);
        // With no shop the design status is cleared.
        StatusPanel1->clear();
    }
    // 5.
    if (!Tree->isTreeEmpty())
        Tree->setCurrentItem(Tree->nodeAt(0));
    // 6.
    ListModel->setDynamicSortFilter(true);
    bool ok = false;
    // Without a tree, or when the product list does not load, the no-shop states apply and false
    // is returned.
    if (!haveTree || !loadProductList()) {
        setNoShopStates();
    } else {
        // Paste starts disabled for a freshly loaded shop.
        action(QStringLiteral("ActionPaste"))->setEnabled(false);
        refreshCommands();
        // Relies on the node that step 5 made current.
        setStatusText(Tree->selectedNode()->caption());
        refreshMembership();
        // True only when no step raised the fatal flag.
        ok = !appState().fatalError;
    }
    // 7.
    if (!current.isEmpty())
        m_shopNumber = isDemoShopName(current) ? 0 : shopRegister().numberOf(current);
    return ok;
}

bool TShopExplorerForm::saveTree()
{
    // Nothing is saved after a fatal error, with the shop view hidden, without a current shop or
    // with an empty tree; these cases return false without a message.
    if (appState().fatalError || !shopOpen() || appState().currentShop.isEmpty() || Tree->isTreeEmpty())
        return false;
    QString error;
    if (!Tree->shopTree().save(treeFile(), &error)) {
        showError(error);
        return false;
    }
    return true;
}

TShopTree TShopExplorerForm::currentTree() const
{
    // Returned by value, built from the widget; Tree.dat is written from this form.
    return Tree->shopTree();
}

int TShopExplorerForm::selectedNodeIndex() const
{
    // The absolute index numbers all nodes, the numbering nodeAt and selectNode use.
    return Tree->absoluteIndex(Tree->currentItem());
}

bool TShopExplorerForm::selectNode(int absolute)
{
    TShopTreeItem* item = Tree->nodeAt(absolute);
    if (!item)
        return false;
    Tree->setCurrentItem(item);
    Tree->scrollToItem(item);
    // True only when the item really became current.
    return Tree->currentItem() == item;
}

QStringList TShopExplorerForm::categoryPreviewPath() const
{
    QStringList path;
    // The path starts with node 1's id, then the category path of the current node.
    if (TShopTreeItem* home = Tree->nodeAt(1))
        path.append(home->cell(CellId));
    path.append(Tree->categoryPath(Tree->currentItem()));
    return path;
}

QSet<int> TShopExplorerForm::expandedNodes() const
{
    QSet<int> expanded;
    const auto& nodes = Tree->allNodes();
    // Indices follow allNodes order, the same absolute numbering.
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes.at(i)->isExpanded())
            expanded.insert(i);
    return expanded;
}

void TShopExplorerForm::updateDesignStatus()
{
    // With no data module or no shop the text is " Design: " with nothing after it.
    StatusPanel1->setText(QStringLiteral(" Design: %1").arg(dm() && dm()->hasShop() ? dm()->designName() : QString()));
}

void TShopExplorerForm::setStatusText(const QString& caption)
{
    StatusPanel0->setText(QLatin1Char(' ') + plainCaption(caption));
}

// --- command states ------------------------------------------------------------------------------

void TShopExplorerForm::setNoShopStates()
{
    // Every window action named "Action..." is switched off except the online and help entries;
    // those needing no shop are switched on again below.
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString n = a->objectName();
        if (n.startsWith(QLatin1String("Action")) && !n.startsWith(QLatin1String("ActionOnline")) &&
            !n.startsWith(QLatin1String("ActionHelp")))
            a->setEnabled(false);
    }
    for (QAction* a : {m_newProductEntry, m_newProductEntryCat, m_deleteEntry})
        a->setEnabled(false);
    action(QStringLiteral("ActionNewShop"))->setEnabled(true);
    action(QStringLiteral("ActionDemoShop"))->setEnabled(true);
    action(QStringLiteral("ActionClose"))->setEnabled(true);
    action(QStringLiteral("ActionInfo"))->setEnabled(true);
    // Open and delete need at least one live shop in the register.
    action(QStringLiteral("ActionOpenShop"))->setEnabled(anyShopExists());
    action(QStringLiteral("ActionDeleteShop"))->setEnabled(anyShopExists());
    m_newProductButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    if (auto* editButton = findChild<QToolButton*>(QStringLiteral("ProductEditButton")))
        editButton->setEnabled(false);
    // Rebuilt so the popup copies take the new states.
    rebuildPopups();
}

void TShopExplorerForm::refreshCommands()
{
    // A hidden shop view or an empty tree counts as no shop.
    if (!shopOpen() || Tree->isTreeEmpty()) {
        setNoShopStates();
        return;
    }
    refreshShopCommands();
    refreshProductCommands();
    rebuildPopups();
}

void TShopExplorerForm::refreshShopCommands()
{
    const bool split = shopOpen();
    const bool demo = isDemoShopName(appState().currentShop);
    // An entry is enabled only when its condition holds and it has a handler: one connected in
    // buildMenus, one added through wireCommand, or for Links and category editing the matching
    // editor hook.
    auto set = [this](const char* name, bool enabled) {
        const QString n = QString::fromLatin1(name);
        // entries whose windows come later stay disabled until they are connected
        static const QSet<QString> ownCommands = {
            QStringLiteral("ActionNewShop"),        QStringLiteral("ActionOpenShop"),
            QStringLiteral("ActionRenameShop"),     QStringLiteral("ActionDeleteShop"),
            QStringLiteral("ActionDemoShop"),       QStringLiteral("ActionNewMainCategory"),
            QStringLiteral("ActionNewSubCategory"), QStringLiteral("ActionRenameCategory"),
            QStringLiteral("ActionDeleteCategory"), QStringLiteral("ActionExpandAll"),
            QStringLiteral("ActionCollapseAll"),    QStringLiteral("ActionClose")};
        bool wired = ownCommands.contains(n) || isWired(n);
        if (n.startsWith(QLatin1String("ActionLinks")) && linkPageEditor)
            wired = true;
        if (n == QLatin1String("ActionEditCategory"))
            wired = categoryEditor || linkPageEditor;
        action(n)->setEnabled(enabled && wired);
    };
    const bool anyShop = anyShopExists();
    set("ActionOpenShop", anyShop);
    set("ActionDeleteShop", anyShop);
    set("ActionNewShop", true);
    set("ActionDemoShop", true);
    set("ActionClose", true);
    // Renaming, FTP settings and publishing are off for the demo shop.
    for (const char* n : {"ActionRenameShop", "ActionFTPSettings", "ActionPublish"})
        set(n, split && !demo);
    for (const char* n :
         {"ActionPreview",    "ActionSetup0",          "ActionSetup1",      "ActionSetup2",      "ActionSetup3",
          "ActionSetup4",     "ActionSetup5",          "ActionSetup6",      "ActionPicturePool", "ActionChangeDesign",
          "ActionEditDesign", "ActionNewMainCategory", "ActionLinks0",      "ActionLinks1",      "ActionLinks2",
          "ActionLinks3",     "ActionLinks4",          "ActionLinks5",      "ActionLinks6",      "ActionSortLinks",
          "ActionExpandAll",  "ActionCollapseAll",     "ActionShopSettings"})
        set(n, split);

    // A subcategory can be added only inside the Kategorien branch: the current node's level-1
    // ancestor must be the Kategorien node.
    QTreeWidgetItem* item = Tree->currentItem();
    set("ActionNewSubCategory",
        split && item && Tree->kategorienNode() && TShopTreeWidget::ancestorAtLevel(item, 1) == Tree->kategorienNode());
    // Level-1 nodes can be edited but not renamed or deleted; the home page cannot be deleted
    // either.
    const bool editable = split && Tree->isEditable(item);
    set("ActionEditCategory", editable);
    set("ActionRenameCategory", editable && TShopTreeWidget::level(item) != 1);
    set("ActionDeleteCategory", editable && TShopTreeWidget::level(item) != 1 && !Tree->isHomePage(item));

    bool preview = false;
    if (item) {
        TShopTreeItem* n = Tree->node(item);
        // A category has content of its own when subtitle, description, picture or heading is set.
        const bool content = !n->cell(CellSubtitle).isEmpty() || !n->cell(CellDescription).isEmpty() ||
                             !n->cell(CellPicture).isEmpty() || !n->cell(CellHeading).isEmpty();
        // Previewable when it is not the home page, is visible ("Y") and not external, and each
        // ancestor from level 2 down is visible: a level-4 node checks its parents at levels 3 and
        // 2, never the level-1 branch.
        bool previewable = !Tree->isHomePage(item) && n->cell(CellVisible) == QLatin1String("Y") &&
                           n->cell(CellExternal) != QLatin1String("Y");
        for (QTreeWidgetItem* p = item->parent(); previewable && p && TShopTreeWidget::level(p) >= 2; p = p->parent())
            previewable = Tree->node(p)->cell(CellVisible) == QLatin1String("Y");
        // It also needs products in the list or content of its own.
        preview = (!productListEmpty() || content) && previewable;
    }
    set("ActionCategoryPreview", split && preview);
}

} // namespace ladora
