// The tree side of the explorer: selecting nodes, the category commands, icons, the membership
// list and the information keys.
#include "app/explorerscope.h"
#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/shopexplorer.h"
#include "data/datamodule.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/ui/editstring.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace ladora {

// --- selection -----------------------------------------------------------------------------------

void TShopExplorerForm::treeSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // A null current item means the selection was cleared. The previous item is restored unless
    // the explorer is busy or closing, or absoluteIndex no longer finds the previous item.
    if (!current) {
        // selecting nothing is refused
        if (previous && !explorerFlags().busy && !m_closing && Tree->absoluteIndex(previous) >= 0)
            Tree->setCurrentItem(previous);
        return;
    }
    // While busy (for example during subtree removal) or after a fatal error, a selection change
    // loads nothing.
    if (explorerFlags().busy || m_closing || appState().fatalError)
        return;
    // The filter is cleared before the list is reloaded, so the new node's products are not
    // filtered by the old text.
    FilterEdit->clear();
    const int index = Tree->absoluteIndex(current);
    // Selecting again the node whose products are already loaded (m_loadedNode) only updates the
    // status text; setting m_loadedNode to -1 forces a reload.
    if (index == m_loadedNode && index >= 0) {
        setStatusText(Tree->node(current)->caption());
        return;
    }
    m_multi = false;
    setStatusText(Tree->node(current)->caption());
    loadProductList();
    refreshCommands();
}

// --- icons and membership ------------------------------------------------------------------------

int TShopExplorerForm::iconFor(QTreeWidgetItem* item, bool hasProducts) const
{
    TShopTreeItem* n = Tree->node(item);
    // Icon positions match the drawings in treePixmap: the buffer uses 14 (empty bin) or 15
    // (filled bin).
    if (Tree->isBuffer(item))
        return hasProducts ? 15 : 14;
    // The home page uses 1 or 12 at level 1 and 2 or 13 deeper, the higher number meaning it holds
    // products.
    if (Tree->isHomePage(item)) {
        if (TShopTreeWidget::level(item) == 1)
            return hasProducts ? 12 : 1;
        return hasProducts ? 13 : 2;
    }
    // Nodes that are not categories keep the icon position they already have.
    if (!Tree->isCategory(item))
        return n->iconPosition();
    // Meta needs both mode "2" and non-blank tags; for example, mode "2" with tags of only spaces
    // counts as no meta.
    const bool meta = n->cell(CellMetaMode) == QLatin1String("2") && !n->cell(CellMetaTags).trimmed().isEmpty();
    // Visible folders use 4, 9, 10 or 11, hidden ones 16 to 19. For example, a visible category
    // with meta tags and products gets 11, and a hidden one with neither gets 16.
    if (n->cell(CellVisible) == QLatin1String("Y"))
        return meta ? (hasProducts ? 11 : 9) : (hasProducts ? 10 : 4);
    return meta ? (hasProducts ? 17 : 19) : (hasProducts ? 18 : 16);
}

void TShopExplorerForm::refreshNodeIcon(QTreeWidgetItem* item)
{
    // Does nothing without an open shop; only link holders and the buffer carry icons that depend
    // on products.
    if (!item || !dm() || !dm()->hasShop())
        return;
    if (!Tree->isLinkHolder(item) && !Tree->isBuffer(item))
        return;
    // Asks the data module about this one node, which suits a single edited node;
    // refreshMembership recomputes the whole tree from one query.
    const bool products = !dm()->categoryHasNoProducts(Tree->node(item)->cell(CellId));
    Tree->node(item)->setIconPosition(iconFor(item, products));
}

void TShopExplorerForm::refreshMembership()
{
    // In any unusable state, the list and its id mirror are emptied so a double-click cannot jump
    // to a stale category.
    if (!dm() || !dm()->hasShop() || Tree->isTreeEmpty() || appState().fatalError || !dm()->openConnection()) {
        InCatList->clear();
        m_membershipIds.clear();
        return;
    }
    // The categories holding products, as the database counts them: a few thousand ids rather than
    // every assignment of a large shop.
    QSet<qlonglong> withProducts;
    {
        QSqlQuery q(dm()->database());
        q.setForwardOnly(true);
        // A failed query is reported as fatal and returns before any icon or the list is touched.
        if (!q.exec(QStringLiteral("select distinct kategorie_id from zuordnung"))) {
            dm()->fatalError(q.lastError().text());
            return;
        }
        while (q.next())
            withProducts.insert(q.value(0).toLongLong());
    }
    for (TShopTreeItem* n : Tree->allNodes()) {
        if (!Tree->isLinkHolder(n) && !Tree->isBuffer(n))
            continue;
        bool ok = false;
        // Ids are trimmed and parsed; a node whose id cell is not a number is drawn as having no
        // products.
        const qlonglong id = n->cell(CellId).trimmed().toLongLong(&ok);
        n->setIconPosition(iconFor(n, ok && withProducts.contains(id)));
    }
    // The list is rebuilt after the icons, so both reflect the same database state.
    refreshMembershipList();
}

// Moving through the list changes no assignment: only the current product's categories are read.
void TShopExplorerForm::refreshMembershipList()
{
    // Cleared first, so every early return below leaves both the list and m_membershipIds empty.
    InCatList->clear();
    m_membershipIds.clear();
    if (!dm() || !dm()->hasShop() || Tree->isTreeEmpty() || appState().fatalError || !dm()->openConnection())
        return;
    // A missing or non-numeric product id parses to 0, which skips the query and leaves the list
    // empty.
    const qlonglong product = currentProductId().toLongLong();
    QSet<qlonglong> ofProduct;
    if (product > 0) {
        QSqlQuery q(dm()->database());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select kategorie_id from zuordnung where produkt_id=?"));
        q.addBindValue(product);
        if (!q.exec()) {
            dm()->fatalError(q.lastError().text());
            return;
        }
        while (q.next())
            ofProduct.insert(q.value(0).toLongLong());
    }
    QStringList entries;
    if (!ofProduct.isEmpty()) {
        // Entries follow tree order, not query order. m_membershipIds stays index-aligned with the
        // list rows, which membershipDoubleClicked relies on.
        for (TShopTreeItem* n : Tree->allNodes()) {
            bool ok = false;
            const qlonglong id = n->cell(CellId).trimmed().toLongLong(&ok);
            if (ok && ofProduct.contains(id)) {
                entries.append(QStringLiteral("  ") + plainCaption(n->caption()));
                m_membershipIds.append(int(id));
            }
        }
    }
    InCatList->addItems(entries);
    layoutMembershipList();
}

// Two columns, filled row by row. The column width follows the list's outer width with room for a
// vertical scroll bar always kept: taken from the viewport, a scroll bar coming or going changed the
// columns, which changed the need for the bar, and the two chased each other for good. An entry wider
// than a column gets a row of its own rather than being cut.
void TShopExplorerForm::layoutMembershipList()
{
    QStyle* style = InCatList->style();
    const int bar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, InCatList);
    // The scroll bar width is always subtracted. For example, a 300 px list with 1 px frames and a
    // 16 px bar leaves 282 px, which gives columns of 141 px.
    const int room = qMax(0, InCatList->width() - 2 * InCatList->frameWidth() - bar);
    const QFontMetrics metrics = InCatList->fontMetrics();
    // the item view draws its text inside a focus-frame margin on either side
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, InCatList) + 1) + 2;
    int widest = 0;
    for (int i = 0; i < InCatList->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(InCatList->item(i)->text()) + margin);
    // A column is at least 60 px and half the room, widened to the widest entry. For example, room
    // 282 and a widest entry of 200 give 200, so each row holds one entry.
    const QSize grid(qMax(qMax(60, room / 2), widest), metrics.height() + 2);
    // The grid is set only when it differs, which avoids a relayout on every refresh.
    if (InCatList->gridSize() != grid)
        InCatList->setGridSize(grid);
}

void TShopExplorerForm::membershipDoubleClicked()
{
    const int row = InCatList->currentRow();
    // The row indexes m_membershipIds, which refreshMembershipList keeps aligned with the list
    // entries.
    if (row < 0 || row >= m_membershipIds.size())
        return;
    const QString id = QString::number(m_membershipIds.at(row));
    // The first node whose trimmed id matches is chosen, and its ancestors are expanded first so
    // the selected node is visible.
    for (TShopTreeItem* n : Tree->allNodes()) {
        if (n->cell(CellId).trimmed() != id)
            continue;
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
            p->setExpanded(true);
        Tree->setCurrentItem(n);
        Tree->setFocus();
        Tree->scrollToItem(n);
        return;
    }
}

// --- category commands ---------------------------------------------------------------------------

bool TShopExplorerForm::askCategoryName(const QString& caption, int helpContext, QString* name)
{
    // Repeats until the name passes checkCategoryName or the dialog is cancelled; a rejected name
    // is offered again as the proposal because it stays in *name.
    for (;;) {
        if (!TShopEditStringForm::ask(this, caption, QStringLiteral("Kategoriename:"), helpContext, name,
                                      QStringLiteral("Geben Sie einen Kategorienamen an!"), 100))
            return false;
        if (checkCategoryName(*name))
            return true;
    }
}

void TShopExplorerForm::newCategory(QTreeWidgetItem* parent, const QString& caption, int helpContext)
{
    if (!parent || !shopOpen() || !dm())
        return;
    QString name = QStringLiteral("Neue Kategorie");
    if (!askCategoryName(caption, helpContext, &name))
        return;
    // A negative id, or a fatal error while the id is allocated, stops before anything is added to
    // the tree.
    const int id = dm()->newCategoryId();
    if (id < 0 || appState().fatalError)
        return;
    // The new category is appended under the parent, which is expanded so the new node can be
    // selected and scrolled into view.
    TShopTreeItem* item = Tree->appendChild(parent, TShopTree::newCategory(name, id));
    parent->setExpanded(true);
    Tree->setCurrentItem(item);
    Tree->scrollToItem(item);
    refreshCommands();
}

void TShopExplorerForm::ActionNewMainCategoryExecute()
{
    // The enabled state is checked here as well, so a call that does not come from the action
    // still respects a disabled command.
    if (!action(QStringLiteral("ActionNewMainCategory"))->isEnabled())
        return;
    // 11410 here and 11420 below are the help contexts handed to the name dialog.
    newCategory(Tree->kategorienNode(), action(QStringLiteral("ActionNewMainCategory"))->text(), 11410);
}

void TShopExplorerForm::ActionNewSubCategoryExecute()
{
    if (!action(QStringLiteral("ActionNewSubCategory"))->isEnabled())
        return;
    newCategory(Tree->currentItem(), action(QStringLiteral("ActionNewSubCategory"))->text(), 11420);
}

void TShopExplorerForm::ActionEditCategoryExecute()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!shopOpen() || !Tree->isEditable(item))
        return;
    // FlagScope on commandGuard refuses re-entry: if the guard was already set, another command is
    // running and this one returns.
    FlagScope guard(explorerFlags().commandGuard);
    if (guard.wasSet())
        return;
    // The home page node opens the link page editor on page 4 instead of the category editor.
    if (Tree->isHomePage(item)) {
        if (!linkPageEditor)
            return;
        linkPageEditor(QStringLiteral("Links bearbeiten"), 4);
        setStatusText(Tree->node(item)->caption());
        refreshMembership();
        return;
    }
    if (!categoryEditor)
        return;
    // The second argument shows meta tags only for real categories, not for other editable nodes.
    if (categoryEditor(item, Tree->isCategory(item))) {
        // After a saved edit, the icon is recomputed because visibility and meta tags feed
        // iconFor.
        refreshNodeIcon(item);
        setStatusText(Tree->node(item)->caption());
        refreshMembership();
        refreshCommands();
    }
}

void TShopExplorerForm::ActionRenameCategoryExecute()
{
    QTreeWidgetItem* item = Tree->currentItem();
    // Level 1 nodes cannot be renamed, only nodes below them.
    if (!shopOpen() || !Tree->isEditable(item) || TShopTreeWidget::level(item) == 1)
        return;
    FlagScope guard(explorerFlags().commandGuard);
    if (guard.wasSet())
        return;
    QString name = Tree->node(item)->caption();
    if (!askCategoryName(QStringLiteral("Kategorienamen ändern"), 11440, &name))
        return;
    Tree->node(item)->setCaption(name);
    setStatusText(name);
    refreshMembership();
    refreshCommands();
}

void TShopExplorerForm::ActionDeleteCategoryExecute()
{
    QTreeWidgetItem* item = Tree->currentItem();
    // The home page and level 1 nodes are never deleted.
    if (!shopOpen() || !Tree->isEditable(item) || Tree->isHomePage(item) || TShopTreeWidget::level(item) == 1 || !dm())
        return;
    const QString caption = plainCaption(Tree->node(item)->caption());
    if (!warningQuestion(QStringLiteral("Kategorie löschen"),
                         QStringLiteral("Kategorie löschen\r\rKategorie '%1' und alle Unterkategorien sollen gelöscht "
                                        "werden!\r\rAlle Verknüpfungen dieser Kategorie und aller Unterkategorien "
                                        "gehen dadurch verloren!\r\rSind Sie sicher?")
                             .arg(caption)))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Grid->setEnabled(false);
    NavigatePanel->setEnabled(false);
    const QStringList ids = Tree->subtreeIds(item);
    QVariantList binds;
    QStringList conditions;
    for (const QString& id : ids) {
        bool ok = false;
        const qlonglong value = id.trimmed().toLongLong(&ok);
        if (!ok)
            continue; // a node without a number has no links
        binds.append(value);
        // Builds one statement with a placeholder per id. For example, ids 5 and 8 give "delete
        // from zuordnung where kategorie_id=? or kategorie_id=?" with binds 5 and 8.
        conditions.append(conditions.isEmpty() ? QStringLiteral("where kategorie_id=?")
                                               : QStringLiteral(" or kategorie_id=?"));
    }
    bool ok = true;
    // When no id is numeric, no statement runs and ok stays true, so the tree nodes are still
    // removed.
    if (!conditions.isEmpty())
        ok = dm()->runStatement(QStringLiteral("delete from zuordnung ") + conditions.join(QString()), true, binds);
    if (ok && !appState().fatalError) {
        // the tree changes only once the links are gone
        QTreeWidgetItem* next = Tree->itemAbove(item);
        // busy stays set during removal, so treeSelectionChanged ignores the selection changes it
        // causes.
        FlagScope busy(explorerFlags().busy);
        Tree->removeSubtree(item);
        if (next)
            Tree->setCurrentItem(next);
    }
    // Controls and cursor are restored on both success and failure, before the fatal error check
    // can return.
    Grid->setEnabled(true);
    NavigatePanel->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (appState().fatalError)
        return;
    // Resetting m_loadedNode keeps a later selection that lands on the same index from being
    // treated as already loaded.
    m_loadedNode = -1;
    if (QTreeWidgetItem* current = Tree->currentItem())
        setStatusText(Tree->node(current)->caption());
    loadProductList();
    refreshCommands();
    refreshMembership();
}

void TShopExplorerForm::ActionExpandAllExecute()
{
    // Node 0 is expanded itself and then recursively with everything below it.
    if (TShopTreeItem* first = Tree->nodeAt(0)) {
        first->setExpanded(true);
        Tree->expandRecursively(Tree->indexFromItem(first));
    }
}

void TShopExplorerForm::ActionCollapseAllExecute()
{
    // Collapses every descendant of tree node 2 depth first, then expands node 2 again so its
    // direct children stay visible.
    TShopTreeItem* node = Tree->nodeAt(2);
    if (!node)
        return;
    // A std::function is needed so the lambda can call itself through the captured reference.
    std::function<void(QTreeWidgetItem*)> collapse = [&](QTreeWidgetItem* i) {
        for (int c = 0; c < i->childCount(); ++c)
            collapse(i->child(c));
        i->setExpanded(false);
    };
    collapse(node);
    node->setExpanded(true);
}

// --- keys ----------------------------------------------------------------------------------------

QString TShopExplorerForm::shopInformation() const
{
    QTreeWidgetItem* item = Tree->currentItem();
    const TShopTreeItem* n = item ? Tree->node(item) : nullptr;
    const bool category = Tree->isCategory(item);
    const bool home = Tree->isHomePage(item);
    const qlonglong product = currentProductId().toLongLong();
    QStringList lines;
    // Tabs and trailing spaces align the columns in the message box; lines are joined with '\r' at
    // the end.
    lines << QStringLiteral("Shop-Name:       \t%1      ").arg(appState().currentShop);
    lines << QStringLiteral("Shop-Index:      \t\t%1      ").arg(m_shopNumber);
    if (category)
        lines << QStringLiteral("Kategorie-Index: \t%1      ").arg(n->cell(CellId));
    else if (home)
        lines << QStringLiteral("Kategorie-Index: \tindex_home      ");
    if (product > 0)
        lines << QStringLiteral("Artikel-Index:   \t\t%1      ").arg(product);
    if (n && (category || home)) {
        const bool content = !n->cell(CellSubtitle).isEmpty() || !n->cell(CellDescription).isEmpty() ||
                             !n->cell(CellPicture).isEmpty() || !n->cell(CellHeading).isEmpty();
        // Call names are shown only for visible, non-external nodes that have a product, some
        // content, or are the home page.
        if ((product > 0 || content || home) && n->cell(CellVisible) == QLatin1String("Y") &&
            n->cell(CellExternal) != QLatin1String("Y")) {
            lines << QString();
            if (category) {
                // For example, category 42 with product 7 gives s42.html and s42.html#i7.
                lines << QStringLiteral("Kategorie-Aufruf:\ts%1.html      ").arg(n->cell(CellId));
                if (product > 0)
                    lines
                        << QStringLiteral("Artikel-Aufruf:  \t\ts%1.html#i%2      ").arg(n->cell(CellId)).arg(product);
            } else {
                lines << QStringLiteral("Kategorie-Aufruf:\tindex_home.html      ");
                if (product > 0)
                    lines << QStringLiteral("Artikel-Aufruf:  \t\tindex_home.html#i%1      ").arg(product);
            }
        }
    }
    return QStringLiteral("S H O P I N F O R M A T I O N E N\r\r") + lines.join(QLatin1Char('\r'));
}

void TShopExplorerForm::keyF11()
{
    // F11 is ignored while a guarded command is running.
    if (!shopOpen() || explorerFlags().commandGuard)
        return;
    message(shopInformation(), MsgType::Information);
}

void TShopExplorerForm::keyF12()
{
    if (!shopOpen())
        return;
    const QString index = exportDir() + QStringLiteral("/index.html");
    // Nothing happens until index.html exists in the export folder.
    if (!QFileInfo::exists(index) || explorerFlags().commandGuard)
        return;
    // openExportFile, when set, is used in place of the system's default handler for the file.
    if (openExportFile)
        openExportFile(index);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(index));
}

} // namespace ladora
