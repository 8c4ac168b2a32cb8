/*
 * Installs the colour picker on the data module when an explorer is given; a null explorer does
 * nothing.
 */
#include "app/designcommands.h"

#include "app/shopexplorer.h"
#include "data/datamodule.h"
#include "design/ui/colorpicker.h"

namespace ladora {

void wireDesignCommands(TShopExplorerForm* explorer)
{
    if (!explorer)
        return;
    TColorPicker::install(TDM::instance());
}

} // namespace ladora
