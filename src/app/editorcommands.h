#pragma once

namespace ladora {

class TShopExplorerForm;

// Connects the explorer's content editors: the seven "Einrichtung" entries (shop setup), the category
// editor, the link page editor of the "Links" entries and the home page node, and the link sorting.
void wireEditorCommands(TShopExplorerForm* explorer);

} // namespace ladora
