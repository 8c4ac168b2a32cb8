#pragma once
#include <QWidget>

class QToolButton;

namespace ladora {

// "Positionierung": the small window at the top right of the screen in which the link page editor's
// row gets its place: the menu (1), above the categories (2) or below them (4). The user cannot
// close it; the editor does.
class TLinkPositionForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLinkPositionForm(QWidget* owner);

    // The sum of the pressed buttons (one at most).
    int value() const;
    // Presses the button of 1, 2 or 4; any other value leaves the buttons as they are.
    void setValue(int posi);
    // No button pressed: a new link has no place until one is clicked.
    void clear();
    // Places the window at the top right corner of the screen of the owner.
    void placeAtScreenCorner();
    void closeByOwner();

    QToolButton* MenuBtn = nullptr;
    QToolButton* AboveBtn = nullptr;
    QToolButton* BelowBtn = nullptr;

signals:
    void positionClicked(int value);

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    bool m_closing = false;
};

} // namespace ladora
