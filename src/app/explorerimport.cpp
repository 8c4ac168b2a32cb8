// The explorer's hooks for the CSV import and the picture conversion.
#include "app/explorertree.h"
#include "app/shopexplorer.h"
#if __has_include("import/ui/importform.h")
#include "import/ui/importform.h"
#define LADORA_HAVE_IMPORT 1
#endif

namespace ladora {

void TShopExplorerForm::wireImport()
{
#ifdef LADORA_HAVE_IMPORT
    productImport = [this](const QString& title, const QString& shopFolder, int nodeId) {
        return importProducts(this, title, shopFolder, nodeId);
    };
#endif
}

} // namespace ladora
