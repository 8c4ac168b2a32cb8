#pragma once
#include "design/mockup.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

namespace ladora {

// Draws a designer's mock-up and lets the mouse and the keys pick, move and size its items. It knows
// nothing of design variables: the window hands it the items and is told what the user did.
class TDesignCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit TDesignCanvas(QWidget* parent = nullptr);

    void setItems(const QList<MockItem>& items);
    const QList<MockItem>& items() const { return m_items; }
    // The rectangle of an item in the canvas; empty when there is no such item.
    QRect absoluteRect(const QString& itemId) const;

    // The item that takes a click at pos: parts that cannot be selected and items that select their
    // parent hand the click on. Empty when the click hits nothing selectable.
    QString itemAt(const QPoint& pos) const;

    // The item shown with the selection frame, whether it may be dragged and which edges size it.
    void setSelection(const QString& itemId, bool movable, Qt::Edges edges);
    QString selectedItem() const { return m_selected; }
    // Hides the selection frame (for a screenshot).
    void setSelectionShown(bool on);

    QSize sizeHint() const override { return {1000, 720}; }

signals:
    // A press on an item: the window selects its element and calls setSelection() before a drag.
    void itemPressed(const QString& itemId);
    void itemDoubleClicked(const QString& itemId);
    // The frame while the user drags or sizes, in the item's parent.
    void dragging(const QRect& frame);
    // The item was released at rect (both in its parent).
    void itemReleased(const QString& itemId, const QRect& before, const QRect& rect, const QSize& parentSize);
    // The canvas got another size: the mock-up is laid out again.
    void areaChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int indexOf(const QString& itemId) const;
    QPoint origin(int index) const; // the canvas position of the item's parent
    QSize parentSize(int index) const;
    Qt::Edges edgeAt(const QPoint& pos) const;
    void paintItem(QPainter& p, const MockItem& item, const QRect& r, bool hover);
    const QPixmap& pixmap(const QString& path);
    void finishDrag();

    QList<MockItem> m_items;
    QHash<QString, int> m_index;
    QHash<QString, QPixmap> m_pixmaps;
    QString m_selected;
    bool m_movable = false;
    Qt::Edges m_edges;
    bool m_selectionShown = true;
    QString m_hover;

    // a drag in progress
    bool m_pressed = false;
    Qt::Edges m_dragEdges;
    QPoint m_pressPos;
    QRect m_before;
    QRect m_current;
};

} // namespace ladora
