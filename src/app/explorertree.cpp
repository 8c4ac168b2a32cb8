/*
 * The view side of the shop tree. TShopTreeItem keeps a node's raw caption, icon position and
 * cells, and TShopTreeWidget builds items from a flat list of nodes with their levels and writes
 * them back in the same form. A cached pre-order list and index map give absolute positions; the
 * structural changes here call invalidateOrder so the next allNodes rebuilds them. The categories
 * and buffer nodes are found by caption after loading. Category drags carry the dragged node's
 * absolute index under a private MIME type and are carried out by moveCategory, while product
 * drops are judged by the acceptProducts callback and reported by signal.
 */
#include "app/explorertree.h"
#include "app/explorericons.h"
#include "design/rendertext.h"
#include "support/messages.h"
#include "support/namecheck.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace ladora {

// --- node ----------------------------------------------------------------------------------------

TShopTreeItem::TShopTreeItem(const TShopTreeNode& node) : m_icon(node.icon), m_cells(node.cells)
{
    // Short cell lists are padded with empty strings up to TreeCellCount, so setCell can write to
    // any valid cell; longer lists are kept as they are.
    while (m_cells.size() < TreeCellCount)
        m_cells.append(QString());
    // The raw caption is stored, and its plain form is shown in column 0.
    setCaption(node.caption);
    setIcon(0, treeIcon(m_icon));
    // Every node is draggable and a drop target; which drops are really allowed is decided in
    // acceptsDrop.
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

// The level is passed in because the item does not store it; shopTree works it out from the
// parents.
TShopTreeNode TShopTreeItem::record(int level) const
{
    TShopTreeNode n;
    n.caption = m_caption;
    n.level = level;
    n.icon = m_icon;
    n.cells = m_cells;
    return n;
}

void TShopTreeItem::setCaption(const QString& caption)
{
    m_caption = caption;
    setText(0, plainCaption(caption));
}

void TShopTreeItem::setIconPosition(int position)
{
    // Skips the icon lookup when the position is unchanged.
    if (position == m_icon)
        return;
    m_icon = position;
    setIcon(0, treeIcon(position));
}

void TShopTreeItem::setCell(int i, const QString& value)
{
    // Indices outside the cell range are ignored.
    if (i < 0 || i >= TreeCellCount)
        return;
    m_cells[i] = value;
}

QString plainCaption(const QString& caption)
{
    // Captions without '<', '&' or '{' are returned as they are; the others are converted from
    // HTML and trimmed.
    if (!caption.contains(QLatin1Char('<')) && !caption.contains(QLatin1Char('&')) &&
        !caption.contains(QLatin1Char('{')))
        return caption;
    return htmlToTextCaption(caption).trimmed();
}

bool checkCategoryName(const QString& name)
{
    // An empty error text means the name is acceptable; any other text is shown as an error box
    // before returning false.
    const QString error = textNameError(name, QStringLiteral("Kategoriename"));
    if (error.isEmpty())
        return true;
    message(error, MsgType::Error);
    return false;
}

// --- tree ----------------------------------------------------------------------------------------

TShopTreeWidget::TShopTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("Tree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
}

void TShopTreeWidget::setShopTree(const TShopTree& tree)
{
    // Clearing first removes the old items and resets the categories, buffer and dragged pointers.
    clearTree();
    // parents holds the chain from the top down to the last added node; its size is the deepest
    // level the next node may take.
    QList<QTreeWidgetItem*> parents; // by level
    QList<QTreeWidgetItem*> top;
    for (const TShopTreeNode& n : tree.nodes) {
        auto* item = new TShopTreeItem(n);
        // A level is clamped to at most one deeper than the previous node, so a gap cannot leave a
        // node without a parent. Example: levels 0 then 3 make the second node a child of the
        // first, at level 1. Negative levels become 0.
        const int lvl = qBound(0, n.level, int(parents.size()));
        // Cutting the chain to lvl entries makes parents.at(lvl - 1) the nearest earlier node one
        // level up.
        parents.resize(lvl);
        if (lvl == 0)
            top.append(item);
        else
            parents.at(lvl - 1)->addChild(item);
        parents.append(item);
    }
    addTopLevelItems(top);
    invalidateOrder();
    // Runs after the items exist; allNodes rebuilds the order because it was just invalidated.
    findFixedNodes();
}

void TShopTreeWidget::findFixedNodes()
{
    m_kategorien = nullptr;
    m_buffer = nullptr;
    for (TShopTreeItem* item : allNodes()) {
        // The first node in display order with the matching caption wins; later ones with the same
        // caption are ignored.
        if (!m_kategorien && item->caption() == QLatin1String(kCaptionKategorien))
            m_kategorien = item;
        if (!m_buffer && item->caption() == QLatin1String(kCaptionBuffer))
            m_buffer = item;
    }
}

TShopTree TShopTreeWidget::shopTree() const
{
    TShopTree tree;
    const auto& order = allNodes();
    // Nodes are written in pre-order with their depth, the form setShopTree reads, so a round trip
    // rebuilds the same structure.
    tree.nodes.reserve(order.size());
    for (TShopTreeItem* item : order)
        tree.nodes.append(item->record(level(item)));
    return tree;
}

void TShopTreeWidget::clearTree()
{
    // The pointers are reset before clear() deletes the items, so no field keeps pointing at a
    // freed item.
    m_dragged = nullptr;
    m_kategorien = nullptr;
    m_buffer = nullptr;
    clear();
    invalidateOrder();
}

const QList<TShopTreeItem*>& TShopTreeWidget::allNodes() const
{
    // The cache is reused until invalidateOrder is called; code that changes the structure
    // directly through QTreeWidget must call it too, or the positions go stale.
    if (m_orderValid)
        return m_order;
    m_order.clear();
    m_index.clear();
    // Pre-order walk, collapsed children included. Example: A with children B and C, then D, gives
    // A=0, B=1, C=2, D=3.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        m_index.insert(item, int(m_order.size()));
        m_order.append(node(item));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    m_orderValid = true;
    return m_order;
}

int TShopTreeWidget::absoluteIndex(const QTreeWidgetItem* item) const
{
    if (!item)
        return -1;
    // Called only to rebuild m_index when it is stale.
    allNodes();
    return m_index.value(item, -1);
}

TShopTreeItem* TShopTreeWidget::nodeAt(int absolute) const
{
    const auto& order = allNodes();
    return absolute >= 0 && absolute < order.size() ? order.at(absolute) : nullptr;
}

TShopTreeItem* TShopTreeWidget::selectedNode() const
{
    return currentItem() ? node(currentItem()) : nullptr;
}

int TShopTreeWidget::level(const QTreeWidgetItem* item)
{
    int lvl = 0;
    // Counts the parents: top-level items are level 0 and their children level 1; a null item
    // counts as level 0.
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        ++lvl;
    return lvl;
}

TShopTreeItem* TShopTreeWidget::ancestorAtLevel(QTreeWidgetItem* item, int wanted)
{
    int lvl = level(item);
    // Null for a null item or for one above the wanted level; otherwise it climbs lvl - wanted
    // parents. Example: a level-3 item with wanted 1 climbs two parents.
    if (!item || lvl < wanted)
        return nullptr;
    while (item && lvl > wanted) {
        item = item->parent();
        --lvl;
    }
    return item ? node(item) : nullptr;
}

bool TShopTreeWidget::isInside(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* p = item; p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

QTreeWidgetItem* TShopTreeWidget::lastChild(const QTreeWidgetItem* item)
{
    return item && item->childCount() > 0 ? item->child(item->childCount() - 1) : nullptr;
}

bool TShopTreeWidget::isBuffer(const QTreeWidgetItem* item) const
{
    // Compares the caption, so any node with the buffer caption counts, not only bufferNode().
    return item && node(const_cast<QTreeWidgetItem*>(item))->caption() == QLatin1String(kCaptionBuffer);
}

bool TShopTreeWidget::isEditable(const QTreeWidgetItem* item) const
{
    // The home page (absolute index 1) is always editable; any other node must be at least at
    // level 2 and lie under a level-1 node that is the home page or has the categories caption.
    if (isTreeEmpty() || !item)
        return false;
    if (isHomePage(item))
        return true;
    if (level(item) <= 1)
        return false;
    QTreeWidgetItem* top = ancestorAtLevel(const_cast<QTreeWidgetItem*>(item), 1);
    return top && (isHomePage(top) || node(top)->caption() == QLatin1String(kCaptionKategorien));
}

QStringList TShopTreeWidget::categoryPath(QTreeWidgetItem* item) const
{
    QStringList ids;
    // Collects ids from the item upward and stops before level 1, so a level-4 item gives three
    // ids, its own first.
    for (QTreeWidgetItem* p = item; p && level(p) >= 2; p = p->parent())
        ids.append(node(p)->cell(CellId));
    return ids;
}

QStringList TShopTreeWidget::subtreeIds(QTreeWidgetItem* item) const
{
    QStringList ids;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* i) {
        ids.append(node(i)->cell(CellId));
        for (int c = 0; c < i->childCount(); ++c)
            walk(i->child(c));
    };
    if (item)
        walk(item);
    return ids;
}

TShopTreeItem* TShopTreeWidget::appendChild(QTreeWidgetItem* parent, const TShopTreeNode& n)
{
    auto* item = new TShopTreeItem(n);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    // The new item comes last among its siblings, and the order cache is invalidated.
    invalidateOrder();
    return item;
}

void TShopTreeWidget::removeSubtree(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Each stored pointer inside the subtree is cleared before the delete, because deleting a
    // QTreeWidgetItem also deletes its children.
    if (m_dragged && isInside(m_dragged, item))
        m_dragged = nullptr;
    if (m_kategorien && isInside(m_kategorien, item))
        m_kategorien = nullptr;
    if (m_buffer && isInside(m_buffer, item))
        m_buffer = nullptr;
    delete item;
    invalidateOrder();
}

// The rules of the original drag, plus one more: a node is never dropped into its own subtree, which
// would cut it off the tree.
bool TShopTreeWidget::canDropCategory(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const
{
    if (!dragged || !target || target == dragged)
        return false;
    // Only categories (level above 1) can be dragged, and never onto a level-1 node.
    if (level(dragged) <= 1 || level(target) == 1)
        return false;
    if (isInside(target, dragged))
        return false;
    // Dropping onto the parent whose last child is already the dragged node would change nothing.
    if (lastChild(target) == dragged)
        return false;
    const TShopTreeItem* a = ancestorAtLevel(target, 1);
    const TShopTreeItem* b = ancestorAtLevel(dragged, 1);
    // Both ends must lie under level-1 nodes with the same caption, so a category stays within its
    // own section.
    return a && b && a->caption() == b->caption();
}

void TShopTreeWidget::moveCategory(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool ctrl)
{
    // Same rules as the drop test; the target must also be below level 1, so it has a parent to
    // insert into.
    if (!canDropCategory(dragged, target) || level(target) <= 1)
        return;
    QTreeWidgetItem* parent = target->parent();
    const bool wasExpanded = dragged->isExpanded();
    // Detaches the item from its parent or from the top level without deleting it; its children
    // come along.
    auto take = [this](QTreeWidgetItem* item) {
        QTreeWidgetItem* p = item->parent();
        return p ? p->takeChild(p->indexOfChild(item)) : takeTopLevelItem(indexOfTopLevelItem(item));
    };
    // A Ctrl drop makes the dragged node the first child of the target and expands the target.
    if (ctrl) {
        take(dragged);
        target->insertChild(0, dragged);
        target->setExpanded(true);
    } else if (parent && parent->indexOfChild(target) == parent->childCount() - 1) {
        take(dragged);
        parent->addChild(dragged);
    } else if (parent && dragged->parent() == parent &&
               parent->indexOfChild(dragged) + 1 == parent->indexOfChild(target)) {
        take(target);
        parent->insertChild(parent->indexOfChild(dragged), target);
    } else if (parent) {
        take(dragged);
        parent->insertChild(parent->indexOfChild(target), dragged);
    }
    // The expanded state read before the move is set again on the moved node.
    dragged->setExpanded(wasExpanded);
    invalidateOrder();
    setCurrentItem(dragged);
    emit categoryMoved(dragged);
}

void TShopTreeWidget::setDraggedCategory(QTreeWidgetItem* item)
{
    // Only categories are remembered; any other item leaves no dragged node, and canDropCategory
    // then refuses every category drop.
    m_dragged = item && level(item) > 1 ? item : nullptr;
}

void TShopTreeWidget::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    setDraggedCategory(item);
    auto* mime = new QMimeData;
    // The payload carries the absolute index, but drops use m_dragged, so a category drag from
    // another widget is refused.
    mime->setData(QString::fromLatin1(kCategoryMime), QByteArray::number(absoluteIndex(item)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(item->icon(0).pixmap(16, 16));
    // exec blocks until the drag ends; the dragged pointer is cleared afterwards, whatever the
    // result.
    drag->exec(Qt::MoveAction);
    m_dragged = nullptr;
}

bool TShopTreeWidget::acceptsDrop(const QMimeData* mime, QTreeWidgetItem* target) const
{
    if (!mime || !target)
        return false;
    // Category drops are judged with the node remembered by startDrag; product drops ask the
    // callback and are refused when none is set.
    if (mime->hasFormat(QString::fromLatin1(kCategoryMime)))
        return canDropCategory(m_dragged, target);
    if (mime->hasFormat(QString::fromLatin1(kProductMime)))
        return acceptProducts && acceptProducts(target);
    return false;
}

void TShopTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    // Either MIME type lets the drag enter; the node under the cursor is judged in dragMoveEvent.
    if (mime->hasFormat(QString::fromLatin1(kCategoryMime)) || mime->hasFormat(QString::fromLatin1(kProductMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TShopTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (acceptsDrop(event->mimeData(), target)) {
        // Products are linked as a copy, and categories are moved.
        event->setDropAction(event->mimeData()->hasFormat(QString::fromLatin1(kProductMime)) ? Qt::CopyAction
                                                                                             : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TShopTreeWidget::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    const QMimeData* mime = event->mimeData();
    if (!acceptsDrop(mime, target)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::IgnoreAction); // the view must not move items on its own
    event->accept();
    // The actual change is made here, by moveCategory or by whatever slot handles productsDropped.
    if (mime->hasFormat(QString::fromLatin1(kCategoryMime)))
        moveCategory(m_dragged, target, event->modifiers().testFlag(Qt::ControlModifier));
    else
        emit productsDropped(target);
}

void TShopTreeWidget::keyPressEvent(QKeyEvent* event)
{
    // Return, Enter and Delete become signals and never reach QTreeWidget; all other keys keep the
    // default handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace ladora
