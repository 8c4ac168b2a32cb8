#pragma once
#include "data/shoptree.h"

#include <QHash>
#include <QTreeWidget>
#include <functional>

namespace ladora {

// A node of the shop tree as the view holds it: the raw caption (may contain HTML; the view shows its
// plain text), the icon position and the 20 cells.
class TShopTreeItem : public QTreeWidgetItem
{
public:
    explicit TShopTreeItem(const TShopTreeNode& node);
    TShopTreeNode record(int level) const;

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int iconPosition() const { return m_icon; }
    void setIconPosition(int position);
    QString cell(int i) const { return i >= 0 && i < m_cells.size() ? m_cells.at(i) : QString(); }
    void setCell(int i, const QString& value);
    const QStringList& cells() const { return m_cells; }

private:
    QString m_caption;
    int m_icon = 0;
    QStringList m_cells;
};

// Plain text of a caption for the tree, the status bar and messages.
QString plainCaption(const QString& caption);

// The category name test (the text-name check) with the error box "%s unzulässig!..." for a refused
// character.
bool checkCategoryName(const QString& name);

inline constexpr const char* kCategoryMime = "application/x-ladora-category";
inline constexpr const char* kProductMime = "application/x-ladora-products";

// The tree of the explorer window (object name "Tree"). It owns the nodes while a shop is open; the
// whole tree is taken from and handed back as a TShopTree. Structure changes go through the functions
// below so absolute positions stay right.
class TShopTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TShopTreeWidget(QWidget* parent = nullptr);

    void setShopTree(const TShopTree& tree);
    TShopTree shopTree() const;
    void clearTree();
    bool isTreeEmpty() const { return topLevelItemCount() == 0; }

    // Display order, collapsed nodes included.
    const QList<TShopTreeItem*>& allNodes() const;
    int absoluteIndex(const QTreeWidgetItem* item) const; // -1 for none
    TShopTreeItem* nodeAt(int absolute) const;
    TShopTreeItem* selectedNode() const;
    static TShopTreeItem* node(QTreeWidgetItem* item) { return static_cast<TShopTreeItem*>(item); }
    static int level(const QTreeWidgetItem* item);
    static TShopTreeItem* ancestorAtLevel(QTreeWidgetItem* item, int level);
    static bool isInside(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor); // or equal
    static QTreeWidgetItem* lastChild(const QTreeWidgetItem* item);

    // Node kinds of the explorer.
    bool isCategory(const QTreeWidgetItem* item) const { return item && level(item) > 1; }
    bool isHomePage(const QTreeWidgetItem* item) const { return item && absoluteIndex(item) == 1; }
    bool isBuffer(const QTreeWidgetItem* item) const;
    bool isLinkHolder(const QTreeWidgetItem* item) const { return isCategory(item) || isHomePage(item); }
    bool isEditable(const QTreeWidgetItem* item) const;
    QStringList categoryPath(QTreeWidgetItem* item) const;
    TShopTreeItem* kategorienNode() const { return m_kategorien; }
    TShopTreeItem* bufferNode() const { return m_buffer; }
    // Ids of the node and all its descendants, the node first.
    QStringList subtreeIds(QTreeWidgetItem* item) const;

    TShopTreeItem* appendChild(QTreeWidgetItem* parent, const TShopTreeNode& node);
    void removeSubtree(QTreeWidgetItem* item);

    // Moving categories by drag and drop.
    bool canDropCategory(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const;
    void moveCategory(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool ctrl);
    void setDraggedCategory(QTreeWidgetItem* item); // starts a drag as the mouse would
    QTreeWidgetItem* draggedCategory() const { return m_dragged; }

    // Products dropped from the grid: the explorer decides and links.
    std::function<bool(QTreeWidgetItem* target)> acceptProducts;

    void invalidateOrder() { m_orderValid = false; }

signals:
    void categoryMoved(QTreeWidgetItem* item);
    void productsDropped(QTreeWidgetItem* target);
    void enterPressed();
    void deletePressed();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool acceptsDrop(const class QMimeData* mime, QTreeWidgetItem* target) const;
    void findFixedNodes();

    mutable QList<TShopTreeItem*> m_order;
    mutable QHash<const QTreeWidgetItem*, int> m_index;
    mutable bool m_orderValid = false;
    TShopTreeItem* m_kategorien = nullptr;
    TShopTreeItem* m_buffer = nullptr;
    QTreeWidgetItem* m_dragged = nullptr;
};

} // namespace ladora
