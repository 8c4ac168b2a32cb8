#pragma once
#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;

namespace ladora {

class DesignCommands;
class MockupCore;
class TDesignCanvas;

// What both designer windows share: the canvas showing the core's mock-up, the selection, moving
// and sizing with the mouse and the keys, and the element commands with their enabled states.
class TDesignerBase : public QDialog
{
    Q_OBJECT
public:
    // core belongs to the derived window, which calls attachCore() once it is constructed.
    TDesignerBase(QWidget* parent, const QString& caption, MockupCore& core);
    ~TDesignerBase() override;

    DesignCommands& commands() { return *m_commands; }
    // Selects the first item of an element as a click would; false when the mock-up does not show it.
    bool selectElement(const QString& elementId);
    // Lays the mock-up out again from the variables, keeping the selection.
    void rebuild();

    TDesignCanvas* Canvas = nullptr;
    QLabel* StatusLabel = nullptr;

    QAction* ActionFont = nullptr;
    QAction* ActionFill = nullptr;
    QAction* ActionPictureChoose = nullptr;
    QAction* ActionPictureDelete = nullptr;
    QAction* ActionRepeat = nullptr;
    QAction* ActionHyperlinkEdit = nullptr;
    QAction* ActionHyperlinkDelete = nullptr;
    QAction* ActionSize = nullptr;
    QAction* ActionPosition = nullptr;
    QAction* ActionAlign = nullptr;
    QAction* ActionBorder = nullptr;
    QAction* ActionBreak = nullptr;
    QAction* ActionMenu = nullptr;
    QAction* ActionScrollbar = nullptr;
    QAction* ActionText = nullptr;
    QAction* ActionAdditional = nullptr;
    QAction* ActionDetails = nullptr;

protected:
    void attachCore();
    // The "Element" menu and the view switches ("Zusatzdesign", "Details") in the given menu bar.
    void buildElementMenu(QMenuBar* bar);
    // The element commands' states; windows add their own.
    virtual void refreshCommands();
    // After a change (or a dialog closed with "&Nehmen") the mock-up is built again.
    void changed(bool didChange);
    // The size the mock-up is laid out for.
    virtual QSize area() const;

    QString m_caption;
    MockupCore& m_core;
    std::unique_ptr<DesignCommands> m_commands;

private:
    void itemPressed(const QString& itemId);
    void itemReleased(const QString& itemId, const QRect& before, const QRect& rect, const QSize& parentSize);
    void showDrag(const QRect& frame);
    void run(bool (DesignCommands::*command)());

    QString m_selectedItem;
};

} // namespace ladora
