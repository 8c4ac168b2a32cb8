#pragma once
#include <QString>

namespace ladora {

// Folders of the installation and of the current shop. Every path comes back without a trailing
// separator. The installation paths derive from appState().installDir, the shop paths from
// appState().currentShop and the shop register; with no shop open the shop paths are empty.

QString installDir();
QString shopsDir();           // shops
QString emptyTemplateDir();   // global/db/empty
QString demoTemplateDir();    // global/db/demoshop
QString miniPicturesDir();    // global/minibilder
QString listsDir();           // global/listen
QString poolDir();            // global/pool
QString globalTemplatesDir(); // global/vorlagen
QString globalImagesDir();    // global/images
QString designsDir();         // shopvorlagen
QString dllDir();             // dll
QString textsDir();           // Texte (the field text editor's files)
QString registerFile();       // dll/metafilter.dll
QString registerBackupFile(); // dll/metafilter.dll.bak, the register's last good copy

// The name of the demo shop and of its folder.
inline constexpr const char* kDemoShopName = "DemoShop";
bool isDemoShopName(const QString& name); // any case

// Folder name of a shop: "DemoShop" for the demo shop, else the number of its live register line;
// empty when the register holds no live shop of that name.
QString shopFolderName(const QString& name);
// Folder of the named shop below shopsDir(); empty when the name has no folder name.
QString shopDirOf(const QString& name);

QString shopDir();       // folder of the current shop
QString shopDbDir();     // its db folder: the database of every query
QString shopImagesDir(); // images
QString exportDir();     // export, created with missing parents when asked for
QString exportExtDir();  // export-ext
QString ftpExportDir();  // ftpexport, created when asked for
QString treeFile();      // Tree.dat
QString fieldsFile();    // fields.dat

} // namespace ladora
