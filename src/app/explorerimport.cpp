// The explorer's hooks for the CSV import and the picture conversion.
#include "app/explorertree.h"
#include "app/shopexplorer.h"
#include "support/installation.h"
#if __has_include("import/ui/importform.h")
#include "import/ui/imageconvertform.h"
#include "import/ui/importform.h"
// Defined only when the import form header can be included. Without it, wireImport leaves both
// hooks empty, and refreshProductCommands then keeps the import and shrink commands disabled.
#define LADORA_HAVE_IMPORT 1
#endif

namespace ladora {

void TShopExplorerForm::wireImport()
{
#ifdef LADORA_HAVE_IMPORT
    productImport = [this](const QString& title, const QString& shopFolder, int nodeId) {
        return importProducts(this, title, shopFolder, nodeId);
    };
    // A null node gives id -1. Otherwise the id comes from the node's id cell, trimmed, and a
    // non-numeric cell yields 0 through toLongLong.
    shrinkPictures = [this](const QString& caption, QTreeWidgetItem* node) {
        const qint64 id = node ? Tree->node(node)->cell(CellId).trimmed().toLongLong() : -1;
        // The caption handed in is the ActionShrink text, so the conversion dialog names the same
        // category as the menu entry.
        convertProductPictures(this, caption, shopDir(), id);
    };
#endif
}

} // namespace ladora
