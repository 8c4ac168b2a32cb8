/*
 * Wires the explorer's design, picture-pool, settings and search commands through wireCommand and
 * implements two of them here. changeDesign runs the design selection and applies a changed choice
 * to the open shop. editShopSettings opens the settings dialog with a callback that stores into
 * the tree's first node and Tree.dat. Search is hooked up twice: in the explorer a hit moves the
 * grid to the product, in the product editor it positions the data module's action query.
 */
#include "app/selectcommands.h"

#include "app/explorertree.h"
#include "app/productlist.h"
#include "app/shopexplorer.h"
#include "app/suchauswahl.h"
#include "data/datamodule.h"
#include "design/designselect.h"
#include "design/ui/designform.h"
#include "design/ui/designselector.h"
#include "design/ui/poolselector.h"
#include "editors/explorersettingsform.h"
#include "editors/producteditor.h"
#include "support/errors.h"
#include "support/installation.h"
#include "support/messages.h"

#include <QHeaderView>
#include <QLineEdit>

namespace ladora {

namespace {

// Moves the explorer's list to the product; false, moving nothing, when the list does not hold it.
bool focusListedProduct(TShopExplorerForm* explorer, const QString& id)
{
    TProductListModel* list = explorer->productList();
    // Checked before the filter is cleared, so a product outside the list leaves the user's filter
    // untouched.
    if (!list->listsProduct(id))
        return false;
    // Clearing the filter brings the product's row back into the proxy before its row is looked
    // up.
    explorer->FilterEdit->clear();
    const int row = list->proxyRowOfId(id);
    // A negative row means the proxy has no row for the id; nothing is selected then.
    if (row < 0)
        return false;
    // The ArtikelNr column, or column 0 when that field is unknown (-1).
    const QModelIndex index = list->index(row, qMax(0, list->artikelNrColumn()));
    // Makes the row current and selects it whole, replacing any earlier multi-row selection.
    explorer->grid()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    explorer->grid()->scrollTo(index);
    return true;
}

// The settings go into the first node and Tree.dat at once; the program-wide copy follows only when
// the file was written.
bool storeExplorerSettings(TShopExplorerForm* explorer, const ExplorerSettings& settings, QString* error)
{
    // Node 0 is the shop node whose visible cell carries the settings.
    TShopTreeItem* first = explorer->tree()->nodeAt(0);
    if (!first) {
        *error = QStringLiteral("Kein Shop geöffnet.");
        return false;
    }
    const QString before = first->cell(CellVisible);
    // The node is changed first because the tree is saved from the widget; on a failed save the
    // old cell goes back, so node, file and program-wide copy stay in step.
    first->setCell(CellVisible, settings.toCell());
    if (!explorer->currentTree().save(treeFile(), error)) {
        first->setCell(CellVisible, before);
        return false;
    }
    explorerSettings() = settings;
    return true;
}

} // namespace

bool editShopSettings(TShopExplorerForm* explorer)
{
    if (!explorer->shopOpen())
        return false;
    // The menu entry's caption is the dialog title; the store callback runs only when the user
    // posts.
    return editExplorerSettings(explorer, explorer->action(QStringLiteral("ActionShopSettings"))->text(),
                                explorerSettings(), [explorer](const ExplorerSettings& settings, QString* error) {
                                    return storeExplorerSettings(explorer, settings, error);
                                });
}

bool changeDesign(TShopExplorerForm* explorer)
{
    TDM* dm = TDM::instance();
    // Without a data module or an open shop there is nothing to switch.
    if (!dm || !dm->hasShop())
        return false;
    QString design = dm->designName();
    // design starts as the current design and comes back as the choice; false means the selection
    // was cancelled.
    if (!selectDesign(explorer, QStringLiteral("Design wechseln"), &design))
        return false;
    QString error;
    switch (changeShopDesign(*dm, design, &error)) {
    // Choosing the current design again is no change and shows nothing.
    case DesignChange::Unchanged:
        return false;
    case DesignChange::Failed:
        // The status is refreshed on failure too; an empty error text means there is nothing to
        // show.
        explorer->updateDesignStatus();
        if (!error.isEmpty())
            showError(error);
        return false;
    case DesignChange::Changed:
        break;
    }
    explorer->updateDesignStatus();
    message(QStringLiteral("Erfolgreich nach Design '%1' gewechselt.").arg(design), MsgType::Information);
    return true;
}

void wireSelectionCommands(TShopExplorerForm* explorer)
{
    // A null explorer wires nothing.
    if (!explorer)
        return;
    explorer->wireCommand(QStringLiteral("ActionChangeDesign"), [explorer] { changeDesign(explorer); });
    // The designer may change the design, so the status line is updated after it closes.
    explorer->wireCommand(QStringLiteral("ActionEditDesign"), [explorer] {
        openDesigner(explorer, QStringLiteral("Design bearbeiten"));
        explorer->updateDesignStatus();
    });
    explorer->wireCommand(QStringLiteral("ActionPicturePool"),
                          [explorer] { editPicturePool(explorer, QStringLiteral("Grafikpool bearbeiten")); });
    explorer->wireCommand(QStringLiteral("ActionShopSettings"), [explorer] { editShopSettings(explorer); });
    // A hit in the explorer counts only when focusListedProduct can show it in the list.
    explorer->productSearch = [explorer] {
        return searchProduct(explorer, [explorer](const QString& id) { return focusListedProduct(explorer, id); });
    };
    // the product editor searches on its own data set
    setProductSearch([](QWidget* parent) {
        // A hit counts when the action query is open and locate finds the id in it.
        return searchProduct(parent, [](const QString& id) {
            TDM* dm = TDM::instance();
            return dm && dm->ActionQuery->isActive() && dm->ActionQuery->locate(QStringLiteral("id"), id);
        });
    });
    // States are refreshed once more after all hooks, including the search ones, are set.
    explorer->refreshCommands();
}

} // namespace ladora
