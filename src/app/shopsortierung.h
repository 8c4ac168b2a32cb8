#pragma once
#include "editors/core/linksort.h"

#include <QDialog>
#include <QListWidget>

class QToolButton;

namespace ladora {

// A flat list of one place whose entries are reordered by dragging within the list only.
class TSortList : public QListWidget
{
    Q_OBJECT
public:
    TSortList(QWidget* parent, LinkSortLists::Place place);
    LinkSortLists::Place place() const { return m_place; }

signals:
    // An entry was dropped onto the entry at target.
    void dropped(int from, int target);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    LinkSortLists::Place m_place;
};

// "Linkeinträge sortieren...": the menu, the links above and below the categories side by side.
// On "&Nehmen" every place is numbered anew in the order shown.
void sortLinks(QWidget* parent, const QString& caption);

class TSortierungForm : public QDialog
{
    Q_OBJECT
public:
    TSortierungForm(QWidget* parent, const QString& caption);
    ~TSortierungForm() override;

    const LinkSortLists& lists() const { return m_lists; }
    // Loads the three places from the database (the discard button does it again).
    void load();
    // Writes the order; errors are shown.
    bool save();

    void OkBtnClick();
    void DiscardBtnClick();
    void MoveClick(LinkSortLists::Place place, bool up);

    TSortList* Lists[3] = {};
    QToolButton* UpButtons[3] = {};
    QToolButton* DownButtons[3] = {};
    QToolButton* DiscardBtn = nullptr;
    class QPushButton* OkBtn = nullptr;
    class QPushButton* CancelBtn = nullptr;

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    void showPlace(LinkSortLists::Place place, int selected);
    void changed();

    LinkSortLists m_lists;
};

} // namespace ladora
