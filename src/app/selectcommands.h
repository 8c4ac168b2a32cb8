#pragma once

namespace ladora {

class TShopExplorerForm;

// Connects the explorer's selection commands: "Design wechseln...", "Grafikpool...", "Suchen..." (in the
// product list and in the product editor) and "Shop Einstellungen...".
void wireSelectionCommands(TShopExplorerForm* explorer);

// "Design wechseln...": the design selection on the shop's design; a different choice switches the
// shop to it. True when the design was changed.
bool changeDesign(TShopExplorerForm* explorer);

// "Shop Einstellungen...": the explorer settings of the open shop; a post stores them in the tree and
// Tree.dat. True when the dialog was closed with "&Nehmen".
bool editShopSettings(TShopExplorerForm* explorer);

} // namespace ladora
