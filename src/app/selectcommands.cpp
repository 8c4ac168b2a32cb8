#include "app/selectcommands.h"

#include "app/shopexplorer.h"
#include "data/datamodule.h"
#include "design/designselect.h"
#include "design/ui/designselector.h"
#include "design/ui/poolselector.h"
#include "support/errors.h"
#include "support/messages.h"

namespace ladora {

bool changeDesign(TShopExplorerForm* explorer)
{
    TDM* dm = TDM::instance();
    if (!dm || !dm->hasShop())
        return false;
    QString design = dm->designName();
    if (!selectDesign(explorer, QStringLiteral("Design wechseln"), &design))
        return false;
    QString error;
    switch (changeShopDesign(*dm, design, &error)) {
    case DesignChange::Unchanged:
        return false;
    case DesignChange::Failed:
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
    if (!explorer)
        return;
    explorer->wireCommand(QStringLiteral("ActionChangeDesign"), [explorer] { changeDesign(explorer); });
    explorer->wireCommand(QStringLiteral("ActionPicturePool"),
                          [explorer] { editPicturePool(explorer, QStringLiteral("Grafikpool bearbeiten")); });
}

} // namespace ladora
