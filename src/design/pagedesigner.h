#pragma once
#include "design/mockup.h"

#include <QImage>
#include <QStringList>

namespace ladora {

// The page designer without its window: the mock-up of a generated page (side frames, header,
// footer, navigation tree and the main area as category, product or cart page) built from the
// design variables, and the page designer's commands.
class PageDesigner : public MockupCore
{
public:
    enum class MainView { Category, Product };
    enum class Box { Search, Cart };

    explicit PageDesigner(DesignVars& vars);

    const QList<DesignElement>& elements() const override { return pageElements(); }
    QString resolveName(const DesignElement& element, const QString& key) const override;
    QList<MockItem> layout(const QSize& area) const override;

    MainView mainView() const { return m_view; }
    void setMainView(MainView view) { m_view = view; }
    bool cartView() const { return m_cart; }
    // The cart page; the additional design is not available there.
    void setCartView(bool on);
    bool additionalDesignAvailable() const override { return !m_cart; }

    // The shop's main menu entries ("linktext" of the visible links of the main menu).
    void setMenuEntries(const QStringList& entries) { m_menu = entries; }
    const QStringList& menuEntries() const { return m_menu; }

    // The search box and the cart box: the area they sit in ("header", "tree", "footer") and whether
    // they are shown. Moving a box to another area puts it at left 10, top 5 there.
    QString boxArea(Box box) const;
    bool boxVisible(Box box) const;
    bool setBoxArea(Box box, const QString& area);
    bool toggleBoxVisible(Box box);

    // The page areas for a working area of the given size; a hidden area has an empty rectangle.
    struct Frames
    {
        QRect header, footer, tree, top, left, main, right, bottom;
    };
    Frames frames(const QSize& area) const;
    // A capture of the whole mock-up as a template's preview: of a side frame wider (or taller) than
    // 40 pixels only the 40 pixels next to the centre are kept.
    static QImage narrowCapture(const QImage& capture, const Frames& frames);

private:
    MockItem make(const QString& elementId, const QString& itemId, const QString& parent) const;
    void placed(QList<MockItem>& items, const QString& elementId, const QString& parent, const QSize& parentSize) const;
    void sideContent(QList<MockItem>& items, const QString& side, const QSize& size) const;
    void headerContent(QList<MockItem>& items, const QSize& size) const;
    void footerContent(QList<MockItem>& items, const QSize& size) const;
    void treeContent(QList<MockItem>& items, const QSize& size) const;
    void mainContent(QList<MockItem>& items, const QSize& size) const;
    void boxes(QList<MockItem>& items, const QString& area, const QString& parent) const;
    QString textOf(const DesignElement& e) const;

    MainView m_view = MainView::Category;
    bool m_cart = false;
    QStringList m_menu;
};

} // namespace ladora
