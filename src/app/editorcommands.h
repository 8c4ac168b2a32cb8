#pragma once

namespace ladora {

class TShopExplorerForm;

// Connects the explorer's content editors: the seven "Einrichtung" entries (shop setup).
void wireEditorCommands(TShopExplorerForm* explorer);

} // namespace ladora
