// The product side of the explorer: the list of the selected node, its sorting, the navigator, the
// product commands and products dropped on the tree.
#include "app/explorerscope.h"
#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/shopexplorer.h"
#include "data/datamodule.h"
#if __has_include("editors/producteditor.h")
#include "editors/producteditor.h"
// Defined only when the editor header exists. Otherwise productEditor and prepareDuplicate stay
// empty, and the new, edit and duplicate commands remain disabled.
#define LADORA_HAVE_PRODUCT_EDITOR 1
#endif
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace ladora {

namespace {

// Gives the code stored in a node's sort cells: "1" for ascending, "2" for descending. sortChanged
// writes "0" for a column that is not sorted, and applySortMarkers reads all three codes back.
QString sortCell(Qt::SortOrder order)
{
    return order == Qt::AscendingOrder ? QStringLiteral("1") : QStringLiteral("2");
}
} // namespace

void TShopExplorerForm::connectProductList()
{
    // The list model reads from the data module's product query. Without a data module the model
    // gets no query, and the later connection to reload requests is skipped too.
    if (dm())
        ListModel->setListQuery(dm()->ProductQuery);
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TShopExplorerForm::gridSelectionChanged);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TShopExplorerForm::gridCurrentChanged);
    connect(Grid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &TShopExplorerForm::sortChanged);
    // When the user types a filter, the current row jumps to the first match. While synchronizing
    // or loading, the filter is cleared by code, so the selection the caller set is kept.
    connect(FilterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        ListModel->setFilterText(text);
        if (!text.isEmpty() && !m_synchronizing && !explorerFlags().busy) {
            Grid->clearSelection();
            focusFirstRow();
        }
        updateRecordLabel();
    });
    // Enter edits only when refreshProductCommands has left the edit action enabled, for example
    // not on an empty list.
    connect(Grid, &TProductGrid::enterPressed, this, [this] {
        if (QAction* a = action(QStringLiteral("ActionEditProduct")); a->isEnabled())
            a->trigger();
    });
    connect(Grid, &TProductGrid::deletePressed, m_deleteEntry, &QAction::trigger);
    // A double click only starts EditProductTimer. The edit itself follows from
    // editProductTimerFired, which applies the same enabled check as the Enter key.
    connect(Grid, &TProductGrid::cellDoubleClicked, EditProductTimer, qOverload<>(&QTimer::start));
    connect(m_newProductButton, &QToolButton::clicked, m_newProductEntry, &QAction::trigger);
    connect(m_deleteButton, &QToolButton::clicked, m_deleteEntry, &QAction::trigger);
    // A reload requested by the data module keeps the current row and scroll offset through
    // keepGridPosition.
    if (dm())
        connect(dm(), &TDM::productListReloadRequested, this,
                [this] { keepGridPosition([this] { loadProductList(); }); });
}

bool TShopExplorerForm::productListEmpty() const
{
    return ListModel->rowCount() == 0;
}

QString TShopExplorerForm::currentProductId() const
{
    const QModelIndex current = Grid->currentIndex();
    // Gives an empty id when the grid has no current row.
    return current.isValid() ? ListModel->productId(current.row()) : QString();
}

QString TShopExplorerForm::currentArtikelNr() const
{
    const QModelIndex current = Grid->currentIndex();
    const int col = ListModel->artikelNrColumn();
    if (!current.isValid() || col < 0)
        return QString();
    // Reads the ArtikelNr column of the current row through the edit role. The result is empty
    // when there is no current row or the model has no such column (index below 0).
    return ListModel->index(current.row(), col).data(Qt::EditRole).toString();
}

QString TShopExplorerForm::nodeCaptionForMenu(QTreeWidgetItem* item) const
{
    if (!item)
        return QString();
    QString caption = plainCaption(Tree->node(item)->caption());
    // Doubles every & so the caption shows literally in menu texts instead of marking a shortcut;
    // "A&B" becomes "A&&B".
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

// --- list ----------------------------------------------------------------------------------------

bool TShopExplorerForm::loadProductList()
{
    QTreeWidgetItem* item = Tree->currentItem();
    // Loading is refused without a shop, without a current node, or after a fatal error. In each
    // of these cases the grid keeps its old contents.
    if (!dm() || !dm()->hasShop() || !item || appState().fatalError)
        return false;
    // The busy flag makes sortChanged, gridSelectionChanged and the filter handler ignore the
    // changes this reload causes.
    FlagScope busy(explorerFlags().busy);
    const int index = Tree->absoluteIndex(item);
    {
        // While m_synchronizing is set, gridCurrentChanged only moves the query and the label.
        // Membership and commands are refreshed once, after the block, instead of at every
        // intermediate current row.
        FlagScope sync(m_synchronizing);
        if (!dm()->openProductList(currentTree(), index))
            return false;
        // m_loadedNode remembers whose products are shown, so acceptsProductDrop refuses a drop
        // back onto that node.
        m_loadedNode = index;
        // Hides the id and cut columns. An index below 0 means the model has no such column.
        for (const int col : {ListModel->idColumn(), ListModel->cutColumn()})
            if (col >= 0)
                Grid->setColumnHidden(col, true);
        applySortMarkers();
        focusFirstRow();
    }
    Grid->fitColumns();
    updateRecordLabel();
    refreshMembership();
    // Returns false when a fatal error arose during the refreshes, even though the list itself
    // opened.
    return !appState().fatalError;
}

void TShopExplorerForm::applySortMarkers()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item)
        return;
    // m_applyingSort makes sortChanged ignore the indicator changes made here, so the node's
    // stored cells are not rewritten while they are being read.
    FlagScope applying(m_applyingSort);
    const QString byNumber = Tree->node(item)->cell(CellSortArtikelNr).trimmed();
    const QString byName = Tree->node(item)->cell(CellSortName).trimmed();
    // Returns 1 and sets the order for "1" or "2". Returns 0 for "0", and -1 for anything else,
    // such as an empty cell.
    auto marker = [](const QString& cell, Qt::SortOrder* order) {
        if (cell == QLatin1String("1"))
            *order = Qt::AscendingOrder;
        else if (cell == QLatin1String("2"))
            *order = Qt::DescendingOrder;
        else
            return cell == QLatin1String("0") ? 0 : -1;
        return 1;
    };
    Qt::SortOrder numberOrder = Qt::AscendingOrder;
    Qt::SortOrder nameOrder = Qt::AscendingOrder;
    const int number = marker(byNumber, &numberOrder);
    const int name = marker(byName, &nameOrder);
    QHeaderView* header = Grid->horizontalHeader();
    // A direction on ArtikelNr wins over one on the name. Example: number "2" and name "1" sort
    // descending by ArtikelNr. If neither cell holds a direction and they are not both "0", the
    // header is left as it was.
    if (number == 1)
        header->setSortIndicator(ListModel->artikelNrColumn(), numberOrder);
    else if (name == 1)
        header->setSortIndicator(ListModel->nameColumn(), nameOrder);
    else if (number == 0 && name == 0) {
        // Column -1 removes the indicator, and sort(-1) returns the rows to the source order.
        header->setSortIndicator(-1, Qt::AscendingOrder);
        ListModel->sort(-1); // the statement's order
    }
}

void TShopExplorerForm::sortChanged(int column, Qt::SortOrder order)
{
    if (m_applyingSort || explorerFlags().busy)
        return;
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item || !shopOpen())
        return;
    TShopTreeItem* n = Tree->node(item);
    // Only the ArtikelNr and name columns are remembered. Sorting by any other column stores "0"
    // in both cells, so the next applySortMarkers shows the statement's order again.
    const bool number = column >= 0 && column == ListModel->artikelNrColumn();
    const bool name = column >= 0 && column == ListModel->nameColumn();
    n->setCell(CellSortArtikelNr, number ? sortCell(order) : QStringLiteral("0"));
    n->setCell(CellSortName, name ? sortCell(order) : QStringLiteral("0"));
}

void TShopExplorerForm::focusFirstRow()
{
    if (ListModel->rowCount() == 0) {
        // An empty list clears both the selection and the current index, which leaves
        // updateRecordLabel without a row.
        Grid->selectionModel()->clear();
        return;
    }
    // Falls back to column 0 when the model has no ArtikelNr column (-1).
    const int col = qMax(0, ListModel->artikelNrColumn());
    Grid->selectionModel()->setCurrentIndex(ListModel->index(0, col),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollToTop();
}

void TShopExplorerForm::gridCurrentChanged()
{
    const QModelIndex current = Grid->currentIndex();
    if (current.isValid() && dm())
        dm()->ProductQuery->moveTo(ListModel->mapToSource(current).row());
    updateRecordLabel();
    if (m_synchronizing)
        return;
    refreshMembershipList();
    refreshCommands();
}

void TShopExplorerForm::gridSelectionChanged()
{
    if (explorerFlags().busy || explorerFlags().commandGuard || m_synchronizing)
        return;
    // m_multi selects the plural menu texts in refreshProductCommands.
    m_multi = Grid->selectionModel()->selectedRows().size() > 1;
    refreshCommands();
}

QStringList TShopExplorerForm::collectSelection() const
{
    QStringList ids;
    QList<int> rows;
    for (const QModelIndex& i : Grid->selectionModel()->selectedRows())
        rows.append(i.row());
    // Rows are sorted so the ids follow the grid order, not the order in which the rows were
    // clicked.
    std::sort(rows.begin(), rows.end());
    for (const int r : rows)
        ids.append(ListModel->productId(r));
    // With nothing selected, the current row alone is used. Rows without an id are dropped
    // afterwards, so the result can still be empty.
    if (ids.isEmpty() && Grid->currentIndex().isValid())
        ids.append(ListModel->productId(Grid->currentIndex().row()));
    ids.removeAll(QString());
    return ids;
}

void TShopExplorerForm::synchronizeSelection(bool clearFilter)
{
    {
        FlagScope sync(m_synchronizing);
        // Clearing the filter runs under m_synchronizing, so the filter handler does not jump to
        // the first row.
        if (clearFilter)
            FilterEdit->clear();
        const QModelIndex current = Grid->currentIndex();
        if (current.isValid()) {
            // Selects the current row alone, which drops any multi-selection, and moves the
            // product query to that row.
            Grid->selectionModel()->setCurrentIndex(current,
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (dm())
                dm()->ProductQuery->moveTo(ListModel->mapToSource(current).row());
        }
    }
    m_multi = false;
    refreshMembership();
    refreshCommands();
}

void TShopExplorerForm::keepGridPosition(const std::function<void()>& work)
{
    // Saves the scroll offset and current row before work and restores them afterwards, clamping
    // to the new row count. Example: current row 7 with 5 rows after reload selects row 4. Nothing
    // is restored if the list became empty or had no current row.
    const int top = Grid->verticalScrollBar()->value();
    const int row = Grid->currentIndex().row();
    work();
    const int rows = ListModel->rowCount();
    if (rows > 0 && row >= 0) {
        // Suppresses the per-row refreshes during the restore. The caller does any needed refresh.
        FlagScope sync(m_synchronizing);
        const int col = qMax(0, ListModel->artikelNrColumn());
        Grid->selectionModel()->setCurrentIndex(ListModel->index(qMin(row, rows - 1), col),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Grid->verticalScrollBar()->setValue(top);
    }
}

// where 0 goes to the first row, 1 to the previous, 2 to the next, and any other value to the
// last. Without a current row (-1), both previous and next land on row 0.
void TShopExplorerForm::navigate(int where)
{
    const int rows = ListModel->rowCount();
    if (rows == 0)
        return;
    const int row = Grid->currentIndex().row();
    int target = 0;
    switch (where) {
    case 0:
        target = 0;
        break;
    case 1:
        target = qMax(0, row - 1);
        break;
    case 2:
        target = qMin(rows - 1, row + 1);
        break;
    default:
        target = rows - 1;
    }
    const int col = qMax(0, ListModel->artikelNrColumn());
    Grid->selectionModel()->setCurrentIndex(ListModel->index(target, col),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(ListModel->index(target, col));
}

void TShopExplorerForm::updateRecordLabel()
{
    QTreeWidgetItem* item = Tree->currentItem();
    // Shows a bare "Datensatz" when there is no node, when the node's caption equals the current
    // shop name, or when there is no active product query.
    const bool detached =
        !item || Tree->node(item)->caption() == appState().currentShop || !dm() || !dm()->ProductQuery->isActive();
    if (detached) {
        RecordLabel->setText(QStringLiteral("Datensatz"));
        return;
    }
    const int rows = ListModel->rowCount();
    const int row = Grid->currentIndex().row();
    // Counts from one. Current row 0 of 12 shows "Datensatz 1/12", and no current row shows
    // "Datensatz 0/12".
    RecordLabel->setText(rows == 0 ? QStringLiteral("Datensatz")
                                   : QStringLiteral("Datensatz %1/%2").arg(row + 1).arg(rows));
}

// --- command states ------------------------------------------------------------------------------

void TShopExplorerForm::refreshProductCommands()
{
    QTreeWidgetItem* item = Tree->currentItem();
    const int index = Tree->absoluteIndex(item);
    const bool open = shopOpen() && dm() && dm()->hasShop();
    const bool buffer = Tree->isBuffer(item);
    // A link holder counts as a holder only when it is not the buffer. The buffer gets its own
    // texts.
    const bool holder = Tree->isLinkHolder(item) && !buffer;
    const bool empty = productListEmpty();
    const bool multi = m_multi;
    const QString nodeCaption = nodeCaptionForMenu(item);
    const QString art = currentArtikelNr();
    auto a = [this](const char* name) { return action(QString::fromLatin1(name)); };

    a("ActionCut")
        ->setText(multi ? QStringLiteral("Selektierte Produkte ausschneiden") : QStringLiteral("Ausschneiden"));
    a("ActionCopy")->setText(multi ? QStringLiteral("Selektierte Produkte kopieren") : QStringLiteral("Kopieren"));
    a("ActionDeleteProduct")
        ->setText(multi ? QStringLiteral("Selektierte Produkte löschen") : QStringLiteral("Löschen"));
    QString removeLink = QStringLiteral("Löschen");
    QString toBuffer = QStringLiteral("Kopie im Datenpuffer anlegen");
    QString duplicate = QStringLiteral("Duplizieren...");
    // The detailed texts name the current ArtikelNr, so they are used only when the list has rows.
    if (!empty) {
        if (buffer)
            removeLink = multi ? QStringLiteral("Selektierte Produkte aus Datenpuffer löschen")
                               : QStringLiteral("Produkt mit ArtikelNr.: '%1' aus Datenpuffer löschen").arg(art);
        else if (holder)
            removeLink = multi
                             ? QStringLiteral("Verknüpfungen der selektierten Produkte aus Kategorie '%1' löschen")
                                   .arg(nodeCaption)
                             : QStringLiteral("Verknüpfung für Produkt mit ArtikelNr.: '%1' aus Kategorie '%2' löschen")
                                   .arg(art, nodeCaption);
        if (holder && multi)
            toBuffer = QStringLiteral("Kopien der selektierten Produkte im Datenpuffer anlegen");
        duplicate = holder || buffer
                        ? QStringLiteral("Duplikat für Produkt mit ArtikelNr.: '%1' in Kategorie '%2' anlegen...")
                              .arg(art, nodeCaption)
                        : QStringLiteral("Duplikat für Produkt mit ArtikelNr.: '%1' anlegen...").arg(art);
    }
    a("ActionRemoveLink")->setText(removeLink);
    a("ActionCopyToBuffer")->setText(toBuffer);
    a("ActionDuplicate")->setText(duplicate);
    a("ActionDuplicate")->setToolTip(duplicate);
    a("ActionNewProductInCategory")
        ->setText(holder ? QStringLiteral("Neues Produkt und Verknüpfung in Kategorie '%1' anlegen...").arg(nodeCaption)
                         : QStringLiteral("Neues Produkt in Kategorie anlegen..."));
    a("ActionShrink")
        ->setText(holder || buffer ? QStringLiteral("Produktbilder in Kategorie '%1' verkleinern...").arg(nodeCaption)
                                   : QStringLiteral("Produktbilder verkleinern..."));
    // Import targets a node only when it is neither the Kategorien node nor at tree index 0.
    const bool importInto = item && item != Tree->kategorienNode() && index != 0;
    a("ActionImport")
        ->setText(importInto ? QStringLiteral("Import nach Kategorie '%1' ...").arg(nodeCaption)
                             : QStringLiteral("Import ..."));

    // The editor commands depend on the hook being set, which happens only when the editor is
    // built in.
    const bool editor = bool(productEditor);
    a("ActionNewProduct")->setEnabled(open && editor);
    a("ActionNewProductInCategory")->setEnabled(open && editor);
    a("ActionEditProduct")->setEnabled(open && editor && !empty);
    a("ActionDuplicate")->setEnabled(open && editor && prepareDuplicate && !empty);
    for (const char* n : {"ActionCut", "ActionCopy", "ActionRemoveLink", "ActionDeleteProduct"})
        a(n)->setEnabled(open && !empty);
    // Paste needs a filled copy buffer and a node other than the one at tree index 0.
    a("ActionPaste")->setEnabled(open && item && index != 0 && dm()->copyBufferFilled());
    a("ActionPurgeCut")->setEnabled(open && dm()->cutBufferFilled());
    a("ActionCopyToBuffer")->setEnabled(open && !empty && !buffer && Tree->bufferNode());
    bool bufferFilled = false;
    // The buffer counts as filled when its category has products. This state also switches the
    // buffer node's icon between positions 15 and 14.
    if (open && Tree->bufferNode())
        bufferFilled = !dm()->categoryHasNoProducts(Tree->bufferNode()->cell(CellId));
    a("ActionEmptyBuffer")->setEnabled(bufferFilled);
    if (Tree->bufferNode())
        Tree->bufferNode()->setIconPosition(bufferFilled ? 15 : 14);
    a("ActionSearch")->setEnabled(open && !empty && index != 0 && productSearch);
    a("ActionShrink")->setEnabled(open && !empty && item != Tree->kategorienNode() && shrinkPictures);
    a("ActionImport")->setEnabled(open && item && item != Tree->kategorienNode() && productImport);

    // The shared entries and their buttons take over the action that fits the node.
    QAction* newTarget = holder ? a("ActionNewProductInCategory") : a("ActionNewProduct");
    QAction* deleteTarget = holder || buffer ? a("ActionRemoveLink") : a("ActionDeleteProduct");
    for (QAction* entry : {m_newProductEntry, m_newProductEntryCat}) {
        // The "target" property records which action each shared entry currently stands for. Its
        // text and enabled state are copied so the entries always match that action.
        entry->setProperty("target", QVariant::fromValue(newTarget));
        entry->setText(newTarget->text());
        entry->setEnabled(newTarget->isEnabled());
    }
    m_deleteEntry->setProperty("target", QVariant::fromValue(deleteTarget));
    m_deleteEntry->setText(deleteTarget->text());
    m_deleteEntry->setEnabled(deleteTarget->isEnabled());
    m_newProductButton->setEnabled(newTarget->isEnabled());
    // The doubled & from nodeCaptionForMenu is turned back into a single & for the tooltip.
    m_newProductButton->setToolTip(QString(newTarget->text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
    m_deleteButton->setEnabled(deleteTarget->isEnabled());
    if (auto* editButton = findChild<QToolButton*>(QStringLiteral("ProductEditButton")))
        editButton->setEnabled(a("ActionEditProduct")->isEnabled());
    m_deleteButton->setToolTip(QString(deleteTarget->text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

// --- product commands ----------------------------------------------------------------------------

void TShopExplorerForm::ActionNewProductExecute()
{
    if (!productEditor || !dm() || !dm()->hasShop())
        return;
    // If another command already holds commandGuard, the command returns. The flag stays with that
    // owner, and selection changes are ignored meanwhile.
    FlagScope guard(explorerFlags().commandGuard);
    if (guard.wasSet())
        return;
    {
        WaitCursor cursor;
        // Appends a new record to the action query for the editor to fill. If opening or appending
        // fails, nothing else runs and the list is not reloaded.
        if (!dm()->openActionQuery(true) || !dm()->ActionQuery->append())
            return;
    }
    const QTreeWidgetItem* node = nullptr;
    // Without a node, the edit request carries no node id or caption.
    productEditor(const_cast<QTreeWidgetItem*>(node), 11510);
    // A record the editor left modified is cancelled before openActionQuery(false), so unsaved
    // input is discarded.
    if (dm()->ActionQuery->isModified())
        dm()->ActionQuery->cancel();
    dm()->openActionQuery(false);
    keepGridPosition([this] { loadProductList(); });
    // Jumps to the product the editor reported as saved, if there is one. refreshCommands then
    // matches the commands to that row.
    focusSavedProduct();
    refreshCommands();
}

void TShopExplorerForm::ActionNewProductInCategoryExecute()
{
    QTreeWidgetItem* node = Tree->currentItem();
    if (!productEditor || !dm() || !dm()->hasShop() || !Tree->isLinkHolder(node))
        return;
    FlagScope guard(explorerFlags().commandGuard);
    if (guard.wasSet())
        return;
    {
        WaitCursor cursor;
        if (!dm()->openActionQuery(true) || !dm()->ActionQuery->append())
            return;
    }
    // Passes the holder node, so the request carries its id and caption.
    productEditor(node, 11510);
    if (dm()->ActionQuery->isModified())
        dm()->ActionQuery->cancel();
    dm()->openActionQuery(false);
    keepGridPosition([this] { loadProductList(); });
    focusSavedProduct();
    refreshCommands();
}

void TShopExplorerForm::wireProductEditor()
{
#ifdef LADORA_HAVE_PRODUCT_EDITOR
    productEditor = [this](QTreeWidgetItem* node, int helpContext) {
        ProductEditRequest request;
        request.helpContext = helpContext;
        if (node) {
            request.nodeId = Tree->node(node)->cell(CellId);
            request.nodeCaption = plainCaption(Tree->node(node)->caption());
        }
        // Cleared before each edit, so focusSavedProduct only reacts to an id set by this call.
        lastSavedProduct.clear();
        return editProduct(this, request, &lastSavedProduct);
    };
    prepareDuplicate = [] { return prepareProductDuplicate(); };
#endif
}

void TShopExplorerForm::focusSavedProduct()
{
    const QString id = lastSavedProduct;
    lastSavedProduct.clear();
    if (id.isEmpty())
        return;
    // The filter is cleared so the saved product is not hidden. A product missing from this list,
    // giving row -1, leaves the selection untouched.
    FilterEdit->clear();
    const int row = ListModel->proxyRowOfId(id);
    if (row < 0)
        return;
    Grid->selectionModel()->setCurrentIndex(ListModel->index(row, qMax(0, ListModel->artikelNrColumn())),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    synchronizeSelection(true);
}

void TShopExplorerForm::editProductTimerFired()
{
    if (QAction* a = action(QStringLiteral("ActionEditProduct")); a->isEnabled())
        a->trigger();
}

void TShopExplorerForm::ActionEditProductExecute()
{
    if (!productEditor || productListEmpty() || !dm())
        return;
    FlagScope guard(explorerFlags().commandGuard);
    if (guard.wasSet())
        return;
    QTreeWidgetItem* item = Tree->currentItem();
    // The node is passed to the editor only when the tree reports it as editable.
    QTreeWidgetItem* node = Tree->isEditable(item) ? item : nullptr;
    const QString id = currentProductId();
    // The editor opens only if the product id is located. The cancel and reload below run either
    // way.
    if (dm()->openActionQuery(true) && dm()->ActionQuery->locate(QStringLiteral("id"), id))
        productEditor(node, 11521);
    if (dm()->ActionQuery->isModified())
        dm()->ActionQuery->cancel();
    dm()->openActionQuery(false);
    keepGridPosition([this] { loadProductList(); });
    focusSavedProduct();
    refreshCommands();
}

void TShopExplorerForm::ActionDuplicateExecute()
{
    if (!productEditor || !prepareDuplicate || productListEmpty() || !dm())
        return;
    FlagScope guard(explorerFlags().commandGuard);
    if (guard.wasSet())
        return;
    QTreeWidgetItem* item = Tree->currentItem();
    // The node is passed for levels deeper than 1 or for the home page; otherwise the editor gets
    // null.
    QTreeWidgetItem* node = TShopTreeWidget::level(item) > 1 || Tree->isHomePage(item) ? item : nullptr;
    const QString id = currentProductId();
    if (dm()->openActionQuery(true) && dm()->ActionQuery->locate(QStringLiteral("id"), id) && prepareDuplicate()) {
        // Copies the located record before appending. applyRecordCopy then fills the new record,
        // so the editor opens on a duplicate.
        dm()->takeRecordCopy();
        if (dm()->ActionQuery->append()) {
            dm()->applyRecordCopy();
            productEditor(node, 11520);
        }
    }
    if (dm()->ActionQuery->isModified())
        dm()->ActionQuery->cancel();
    dm()->openActionQuery(false);
    keepGridPosition([this] { loadProductList(); });
    focusSavedProduct();
    refreshCommands();
}

void TShopExplorerForm::ActionCutExecute()
{
    const QStringList ids = collectSelection();
    if (ids.isEmpty() || !dm())
        return;
    const QString text =
        ids.size() == 1
            ? QStringLiteral(
                  "Produkt ausschneiden\r\rProdukt mit ArtikelNr.: '%1' soll ausgeschnitten werden!\r\r"
                  "Alle vorhandenen Verknüpfungen dieses Produktes gehen dadurch verloren!\r\rSind Sie sicher?")
                  .arg(currentArtikelNr())
            : QStringLiteral("Selektierte Produkte ausschneiden\r\rAlle selektierten Produkte sollen ausgeschnitten "
                             "werden!\r\rAlle vorhandenen Verknüpfungen dieser Produkte gehen dadurch verloren!\r\r"
                             "Sind Sie sicher?");
    if (!warningQuestion(QStringLiteral("Produkt ausschneiden"), text))
        return;
    {
        WaitCursor cursor;
        keepGridPosition([&] {
            // The cut buffer is emptied first. If that fails, nothing is cut, and the list is
            // reloaded only when both steps succeed.
            if (dm()->emptyCutBuffer() && dm()->cutProducts(ids))
                loadProductList();
        });
    }
    if (appState().fatalError)
        return;
    // Clears the filter and collapses the selection to the current row.
    synchronizeSelection(true);
}

void TShopExplorerForm::ActionCopyExecute()
{
    const QStringList ids = collectSelection();
    if (ids.isEmpty() || !dm())
        return;
    // Copying also empties the cut buffer first, and copies only if that succeeded.
    if (dm()->emptyCutBuffer())
        dm()->copyProducts(ids);
    refreshCommands();
}

void TShopExplorerForm::ActionPasteExecute()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item || !dm() || !dm()->hasShop())
        return;
    QStringList pasted;
    {
        // Busy covers the paste and reload, so the grid handlers ignore the intermediate changes.
        FlagScope busy(explorerFlags().busy);
        pasted = dm()->pasteProducts(currentTree(), Tree->absoluteIndex(item));
        if (appState().fatalError)
            return;
        loadProductList();
        if (!productListEmpty() && !pasted.isEmpty()) {
            FlagScope sync(m_synchronizing);
            FilterEdit->clear();
            QItemSelection selection;
            int first = -1;
            for (const QString& id : std::as_const(pasted)) {
                const int row = ListModel->proxyRowOfId(id);
                if (row < 0)
                    continue;
                // Each pasted product still found in the list is selected across all columns. The
                // topmost of them becomes current.
                selection.select(ListModel->index(row, 0), ListModel->index(row, ListModel->columnCount() - 1));
                if (first < 0 || row < first)
                    first = row;
            }
            if (first >= 0) {
                // NoUpdate moves the current index without touching the selection, which the next
                // line sets to exactly the pasted rows.
                Grid->selectionModel()->setCurrentIndex(ListModel->index(first, qMax(0, ListModel->artikelNrColumn())),
                                                        QItemSelectionModel::NoUpdate);
                Grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
                dm()->ProductQuery->moveTo(ListModel->mapToSource(ListModel->index(first, 0)).row());
            }
        }
        // m_multi follows the number of pasted ids, not the number of rows found.
        m_multi = pasted.size() > 1;
    }
    refreshMembership();
    refreshCommands();
}

void TShopExplorerForm::ActionPurgeCutExecute()
{
    if (!dm() || !dm()->hasShop())
        return;
    if (!warningQuestion(QStringLiteral("Produkt löschen"),
                         QStringLiteral("Ausgeschnittene Produkte löschen\r\rAlle ausgeschnittenen Produkte sollen "
                                        "gelöscht werden!\r\rA C H T U N G\rNach diesem Vorgang können diese Produkte "
                                        "nicht wiederhergestellt werden!\r\rSind Sie sicher?")))
        return;
    // Purging is the emptying of the cut buffer. The list is reloaded only if it succeeded.
    if (!dm()->emptyCutBuffer())
        return;
    keepGridPosition([this] { loadProductList(); });
    refreshCommands();
}

void TShopExplorerForm::ActionRemoveLinkExecute()
{
    QTreeWidgetItem* item = Tree->currentItem();
    const QStringList ids = collectSelection();
    if (ids.isEmpty() || !dm() || !(Tree->isLinkHolder(item) || Tree->isBuffer(item)))
        return;
    // Removing from the buffer asks no question. Only links in a category are confirmed.
    if (!Tree->isBuffer(item)) {
        const QString caption = plainCaption(Tree->node(item)->caption());
        const QString text =
            ids.size() > 1
                ? QStringLiteral("Verknüpfungen der selektierten Produkte löschen!\r\rAlle Verknüpfungen der "
                                 "selektierten Produkte in Kategorie '%1' sollen gelöscht werden!\r\rSind Sie sicher?")
                      .arg(caption)
                : QStringLiteral("Verknüpfung löschen\r\rVerknüpfung für Produkt mit ArtikelNr.: '%1' in Kategorie "
                                 "'%2' soll gelöscht werden!\r\rSind Sie sicher?")
                      .arg(currentArtikelNr(), caption);
        if (!warningQuestion(QStringLiteral("Verknüpfung löschen"), text))
            return;
    }
    keepGridPosition([&] {
        // With the node's index, only the links of that node are deleted, and the products remain.
        if (dm()->deleteSelection(currentTree(), Tree->absoluteIndex(item), ids))
            loadProductList();
    });
    if (appState().fatalError)
        return;
    // The filter is kept here, unlike after a cut.
    synchronizeSelection(false);
}

void TShopExplorerForm::ActionDeleteProductExecute()
{
    const QStringList ids = collectSelection();
    if (ids.isEmpty() || !dm())
        return;
    const QString text =
        ids.size() == 1
            ? QStringLiteral(
                  "Produkt löschen\r\rProdukt mit ArtikelNr.: '%1' soll gelöscht werden!\r\rA C H T U N G\r"
                  "Nach diesem Vorgang kann dieses Produkt nicht wiederhergestellt werden!\r\rSind Sie sicher?")
                  .arg(currentArtikelNr())
            : QStringLiteral("Selektierte Produkte löschen\r\rAlle selektierten Produkte sollen gelöscht werden!\r\r"
                             "A C H T U N G\rNach diesem Vorgang können diese Produkte nicht wiederhergestellt werden!"
                             "\r\rSind Sie sicher?");
    if (!warningQuestion(QStringLiteral("Produkt löschen"), text))
        return;
    // without a node the products go completely, with their links, prices and properties
    keepGridPosition([&] {
        if (dm()->deleteSelection(currentTree(), -1, ids))
            loadProductList();
    });
    refreshCommands();
}

bool TShopExplorerForm::linkProducts(const QStringList& ids, QTreeWidgetItem* node)
{
    if (!node || !dm())
        return false;
    const QString target = Tree->node(node)->cell(CellId);
    // Stops at the first failing assignment. Links made before it remain.
    for (const QString& id : ids)
        if (!dm()->assign(target, id))
            return false;
    return true;
}

void TShopExplorerForm::ActionCopyToBufferExecute()
{
    const QStringList ids = collectSelection();
    if (ids.isEmpty() || !Tree->bufferNode())
        return;
    linkProducts(ids, Tree->bufferNode());
    refreshMembership();
    refreshCommands();
}

void TShopExplorerForm::ActionEmptyBufferExecute()
{
    if (!Tree->bufferNode() || !dm())
        return;
    dm()->removeAssignment(Tree->bufferNode()->cell(CellId), QString());
    // The list is reloaded only while the buffer is shown.
    if (Tree->isBuffer(Tree->currentItem()))
        loadProductList();
    refreshMembership();
    refreshCommands();
}

bool TShopExplorerForm::acceptsProductDrop(QTreeWidgetItem* target) const
{
    if (!target || Grid->selectionModel()->selectedRows().isEmpty())
        return false;
    // A drop onto the node whose list is shown is refused.
    if (Tree->absoluteIndex(target) == m_loadedNode)
        return false;
    // Any node under the buffer's top-level item accepts drops. So do the home page and nodes
    // below level 1 under Kategorien.
    QTreeWidgetItem* top = target;
    while (top->parent())
        top = top->parent();
    if (Tree->isBuffer(top))
        return true;
    if (Tree->isHomePage(target))
        return true;
    return TShopTreeWidget::level(target) > 1 && TShopTreeWidget::ancestorAtLevel(target, 1) == Tree->kategorienNode();
}

void TShopExplorerForm::productsDropped(QTreeWidgetItem* target)
{
    if (!acceptsProductDrop(target))
        return;
    linkProducts(collectSelection(), target);
    if (appState().fatalError)
        return;
    refreshCommands();
    // Updates the target's icon, since it may have gained its first products.
    refreshNodeIcon(target);
    refreshMembership();
}

void TShopExplorerForm::ActionSearchExecute()
{
    if (!productSearch || productListEmpty())
        return;
    Grid->setFocus();
    // The selection is synchronized only when the search reports success, and that also clears the
    // filter.
    if (productSearch())
        synchronizeSelection(true);
}

void TShopExplorerForm::ActionShrinkExecute()
{
    if (!shrinkPictures)
        return;
    QTreeWidgetItem* item = Tree->currentItem();
    // Only categories, the home page and the buffer are passed as nodes. For any other node the
    // hook gets null and converts with id -1.
    QTreeWidgetItem* node = Tree->isCategory(item) || Tree->isHomePage(item) || Tree->isBuffer(item) ? item : nullptr;
    shrinkPictures(action(QStringLiteral("ActionShrink"))->text(), node);
    keepGridPosition([this] { loadProductList(); });
}

void TShopExplorerForm::ActionImportExecute()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!productImport || !item)
        return;
    // Builds the title from the action text. "Import nach Kategorie 'X' ..." loses its trailing
    // dots and becomes "Produkt-Import nach Kategorie 'X' ", keeping the trailing space.
    QString title = action(QStringLiteral("ActionImport"))->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    while (title.endsWith(QLatin1Char('.')))
        title.chop(1);
    title.prepend(QStringLiteral("Produkt-"));
    // A non-numeric id cell gives 0 through toInt.
    const int id = Tree->node(item)->cell(CellId).trimmed().toInt();
    if (productImport(title, shopDir(), id))
        keepGridPosition([this] { loadProductList(); });
    refreshCommands();
}

// The Insert key anywhere in the window while the grid has the focus.
bool TShopExplorerForm::eventFilter(QObject* watched, QEvent* event)
{
    // Lays out the membership list again whenever InCatList is resized.
    if (event->type() == QEvent::Resize && watched == InCatList)
        layoutMembershipList();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert &&
        isActiveWindow() && Grid->hasFocus()) {
        if (m_newProductEntry->isEnabled())
            m_newProductEntry->trigger();
        // Insert is consumed even when the entry is disabled, so it never reaches the watched
        // widget.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace ladora
