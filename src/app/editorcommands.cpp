/*
 * Wires the explorer's content editors by registering lambdas on it: seven shop setup commands, a
 * category editor, a link page editor that updates the home page node, and link sorting. Every
 * lambda captures the explorer pointer, so the explorer has to outlive the commands it holds.
 */
#include "app/editorcommands.h"

#include "app/explorertree.h"
#include "app/shopexplorer.h"
#include "app/shopsortierung.h"
#include "editors/categoryform.h"
#include "editors/infolinksform.h"
#include "editors/shopsetupform.h"

#include <QAction>

namespace ladora {

void wireEditorCommands(TShopExplorerForm* explorer)
{
    // The page of the shop setup is the entry's tag.
    for (int page = 0; page < 7; ++page) {
        // Action names run from ActionSetup0 to ActionSetup6, and the loop index is both the name
        // suffix and the page passed to editShopSetup.
        const QString name = QStringLiteral("ActionSetup%1").arg(page);
        explorer->wireCommand(name, [explorer, page] { editShopSetup(explorer, QStringLiteral("Einrichtung"), page); });
    }

    explorer->categoryEditor = [explorer](QTreeWidgetItem* item, bool showMetaTags) {
        TShopTreeItem* node = TShopTreeWidget::node(item);
        // The editor works on a copy of the record; the node is updated only after editCategory
        // returns true.
        TShopTreeNode record = node->record(TShopTreeWidget::level(item));
        if (!editCategory(explorer, &record, showMetaTags))
            return false;
        node->setCaption(record.caption);
        // Writes back only the cells that differ, so unchanged cells see no setCell call.
        for (int cell = 0; cell < TreeCellCount; ++cell)
            if (node->cell(cell) != record.cell(cell))
                node->setCell(cell, record.cell(cell));
        return true;
    };

    explorer->linkPageEditor = [explorer](const QString& caption, int page) {
        editInfoLinks(explorer, caption, page, [explorer](const LinkRecord& link) {
            // The home page node is taken as the tree node at index 1; if it is missing, the link
            // change is dropped.
            TShopTreeItem* home = explorer->tree()->nodeAt(1);
            if (!home)
                return;
            TShopTreeNode record = home->record(TShopTreeWidget::level(home));
            applyHomeLinkToNode(link, &record);
            home->setCaption(record.caption);
            for (int cell = 0; cell < TreeCellCount; ++cell)
                if (cell != CellId && home->cell(cell) != record.cell(cell))
                    home->setCell(cell, record.cell(cell));
            // The status text is refreshed only while the home node is the selected item.
            if (explorer->tree()->currentItem() == home)
                explorer->setStatusText(home->caption());
        });
    };

    explorer->wireCommand(QStringLiteral("ActionSortLinks"), [explorer] {
        sortLinks(explorer, explorer->action(QStringLiteral("ActionSortLinks"))->text());
    });
}

} // namespace ladora
