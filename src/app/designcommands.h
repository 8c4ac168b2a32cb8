#pragma once

namespace ladora {

class TShopExplorerForm;

// Connects the explorer's design commands and makes every colour button of the program use the
// colour picker dialog.
void wireDesignCommands(TShopExplorerForm* explorer);

} // namespace ladora
