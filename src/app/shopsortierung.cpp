/*
 * Edits the order of the link entries in three places (menu, above categories, below categories),
 * held in the LinkSortLists model m_lists that is loaded from and saved to the shop database. Each
 * TSortList shows one place. The up and down buttons and drags inside one list change the model
 * first, then showPlace() rebuilds that list from it and reselects the moved entry. The discard
 * button serves as the unsaved-changes flag: changed() enables it, load() disables it, and
 * OkBtnClick asks whether to keep changes only while it is enabled. sortLinks() runs the dialog
 * modally and then reopens the link query however the dialog ended.
 */
#include "app/shopsortierung.h"

#include "app/appsettings.h"
#include "app/explorerscope.h"
#include "app/shopexplorer.h"
#include "data/datamodule.h"
#include "support/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

namespace {
// Shared by every sort dialog for restoring and saving its placement.
const QString kPlacementKey = QStringLiteral("TSortierungForm");
}

// --- one list ------------------------------------------------------------------------------------------

TSortList::TSortList(QWidget* parent, LinkSortLists::Place place) : QListWidget(parent), m_place(place)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFixedWidth(169);
}

void TSortList::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags from another list or from outside are refused, so an entry never moves between places.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSortList::dragMoveEvent(QDragMoveEvent* event)
{
    // only onto an entry of the same list
    if (event->source() == this && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSortList::dropEvent(QDropEvent* event)
{
    QListWidgetItem* target = itemAt(event->position().toPoint());
    // Without an entry under the drop point or a current entry there is no pair of rows to report.
    if (event->source() != this || !target || !currentItem()) {
        event->ignore();
        return;
    }
    // the list reorders itself from the lists' model; the drag must not remove the source
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The current entry is taken as the dragged one; for example, dragging row 3 onto row 0 emits
    // dropped(3, 0).
    emit dropped(row(currentItem()), row(target));
}

// --- the dialog ----------------------------------------------------------------------------------------

void sortLinks(QWidget* parent, const QString& caption)
{
    {
        // The inner block destroys the form, which saves its placement, before the link query is
        // reopened.
        TSortierungForm form(parent, caption);
        form.exec();
    }
    // Runs after every close, whether saved, discarded or cancelled.
    if (TDM* dm = TDM::instance())
        dm->openLinkQuery(false);
    QApplication::processEvents();
}

TSortierungForm::TSortierungForm(QWidget* parent, const QString& caption) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSortierungForm"));
    setWindowTitle(caption);
    setProperty("helpContext", 11380);
    auto* group = new QGroupBox(QStringLiteral("Sortierung"), this);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    // only the group's caption is bold; a font with the weight set keeps the lists from inheriting it
    QFont normal = bold;
    normal.setBold(false);
    auto* grid = new QGridLayout(group);
    const char* labels[] = {"Menü:", "Oberhalb Kategorien:", "Unterhalb Kategorien:"};
    const char* names[] = {"MenuList", "AboveList", "BelowList"};
    for (int p = 0; p < 3; ++p) {
        // p is cast straight to a Place, and Lists, UpButtons and DownButtons are indexed by the
        // same value, so the labels and names arrays must follow the enum's order.
        const auto place = LinkSortLists::Place(p);
        auto* list = new TSortList(group, place);
        list->setObjectName(QString::fromLatin1(names[p]));
        list->setFont(normal);
        Lists[p] = list;
        auto* label = new QLabel(QString::fromUtf8(labels[p]), group);
        label->setFont(normal);
        label->setBuddy(list);
        auto* up = new QToolButton(group);
        up->setObjectName(QString::fromLatin1(names[p]) + QStringLiteral("Up"));
        up->setArrowType(Qt::UpArrow);
        up->setToolTip(QStringLiteral("Nach oben"));
        auto* down = new QToolButton(group);
        down->setObjectName(QString::fromLatin1(names[p]) + QStringLiteral("Down"));
        down->setArrowType(Qt::DownArrow);
        down->setToolTip(QStringLiteral("Nach unten"));
        UpButtons[p] = up;
        DownButtons[p] = down;
        auto* spin = new QVBoxLayout;
        spin->setSpacing(0);
        spin->addWidget(up);
        spin->addWidget(down);
        spin->addStretch();
        // Each place takes two grid columns: the list in column 2p and its arrows in 2p+1, with
        // the label spanning both; p = 2 puts the list in column 4 and the arrows in column 5.
        grid->addWidget(label, 0, p * 2, 1, 2);
        grid->addWidget(list, 1, p * 2);
        grid->addLayout(spin, 1, p * 2 + 1);
        connect(up, &QToolButton::clicked, this, [this, place] { MoveClick(place, true); });
        connect(down, &QToolButton::clicked, this, [this, place] { MoveClick(place, false); });
        connect(list, &TSortList::dropped, this, [this, place](int from, int target) {
            // drop() returns the row to select afterwards, which showPlace clamps into range.
            showPlace(place, m_lists.drop(place, from, target));
            changed();
        });
        // a list never loses its selection
        connect(list, &QListWidget::itemSelectionChanged, this, [list] {
            // This puts the selection back when it is cleared, for example by a click on empty
            // space, so the arrow buttons always have a row to move.
            if (list->selectedItems().isEmpty() && list->currentItem())
                list->currentItem()->setSelected(true);
        });
    }
    DiscardBtn = new QToolButton(this);
    DiscardBtn->setObjectName(QStringLiteral("DiscardBtn"));
    DiscardBtn->setAutoRaise(true);
    DiscardBtn->setToolTip(QStringLiteral("Änderungen verwerfen"));
    DiscardBtn->setAccessibleName(QStringLiteral("Änderungen verwerfen"));
    DiscardBtn->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    OkBtn = new QPushButton(QStringLiteral("&Nehmen"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DiscardBtn);
    bottom->addStretch();
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(bottom);
    connect(DiscardBtn, &QToolButton::clicked, this, &TSortierungForm::DiscardBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TSortierungForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    restorePlacement(this, kPlacementKey);
    // Called last, because showPlace and DiscardBtn must already exist.
    load();
}

TSortierungForm::~TSortierungForm()
{
    savePlacement(this, kPlacementKey);
}

void TSortierungForm::load()
{
    // Nothing loads while the explorer's busy flag is set.
    if (explorerFlags().busy)
        return;
    FlagScope busy(explorerFlags().busy);
    WaitCursor cursor;
    TDM* dm = TDM::instance();
    QString error;
    // Because of short-circuiting, a missing data module or a failed connection leaves error empty
    // and gives the generic "no shop" text; a failed load shows its own error. The lists are shown
    // from m_lists either way.
    if (!dm || !dm->openConnection() || !m_lists.load(dm->database(), &error))
        message(error.isEmpty() ? QStringLiteral("Kein Shop geöffnet.") : error, MsgType::Error);
    // Each place is rebuilt with its first entry selected.
    for (int p = 0; p < 3; ++p)
        showPlace(LinkSortLists::Place(p), 0);
    // A fresh load counts as unchanged, so the discard button marks no edits.
    DiscardBtn->setEnabled(false);
}

void TSortierungForm::showPlace(LinkSortLists::Place place, int selected)
{
    TSortList* list = Lists[place];
    // Blocking signals keeps clear() and the rebuild from firing itemSelectionChanged, and with it
    // the reselect handler, on every step.
    const QSignalBlocker block(list);
    list->setUpdatesEnabled(false);
    list->clear();
    for (const LinkSortEntry& e : m_lists.lists[place]) {
        auto* item = new QListWidgetItem(e.caption, list);
        item->setData(Qt::UserRole, e.id);
    }
    if (list->count() > 0) {
        // Clamps the requested row; for example, 5 with three entries selects row 2.
        list->setCurrentRow(qBound(0, selected, list->count() - 1));
        list->currentItem()->setSelected(true);
    }
    list->setUpdatesEnabled(true);
}

void TSortierungForm::changed()
{
    DiscardBtn->setEnabled(true);
}

void TSortierungForm::MoveClick(LinkSortLists::Place place, bool up)
{
    // currentRow is -1 in an empty list; moveUp and moveDown decide whether a move happens.
    const int row = Lists[place]->currentRow();
    const bool moved = up ? m_lists.moveUp(place, row) : m_lists.moveDown(place, row);
    if (!moved)
        return;
    // The selection follows the entry; moving row 2 up selects row 1.
    showPlace(place, up ? row - 1 : row + 1);
    changed();
}

void TSortierungForm::DiscardBtnClick()
{
    // Rereads the database, dropping the changes held in m_lists, and disables the discard button
    // again.
    load();
}

bool TSortierungForm::save()
{
    WaitCursor cursor;
    TDM* dm = TDM::instance();
    QString error;
    // Same short-circuit as load(): the generic text appears only when no specific error was
    // filled in.
    if (!dm || !dm->openConnection() || !m_lists.save(dm->database(), &error)) {
        message(error.isEmpty() ? QStringLiteral("Kein Shop geöffnet.") : error, MsgType::Error);
        return false;
    }
    return true;
}

void TSortierungForm::OkBtnClick()
{
    if (explorerFlags().busy)
        return;
    // With changes pending, Yes saves, No closes without saving, and Cancel keeps the dialog open.
    if (DiscardBtn->isEnabled()) {
        const MsgAnswer answer = confirmOrCancel(QStringLiteral("Aktuelle Änderungen übernehmen?"));
        if (answer == MsgAnswer::Cancel)
            return;
        if (answer == MsgAnswer::No) {
            reject();
            return;
        }
    }
    // even an unchanged order is numbered anew from 0
    if (save())
        accept();
}

void TSortierungForm::closeEvent(QCloseEvent* event)
{
    // Closing the window is refused while the busy flag is set.
    if (explorerFlags().busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace ladora
