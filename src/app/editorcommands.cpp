#include "app/editorcommands.h"

#include "app/shopexplorer.h"
#include "editors/shopsetupform.h"

#include <QAction>

namespace ladora {

void wireEditorCommands(TShopExplorerForm* explorer)
{
    // The page of the shop setup is the entry's tag.
    for (int page = 0; page < 7; ++page) {
        const QString name = QStringLiteral("ActionSetup%1").arg(page);
        explorer->wireCommand(name, [explorer, page] { editShopSetup(explorer, QStringLiteral("Einrichtung"), page); });
    }
}

} // namespace ladora
