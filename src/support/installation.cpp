/*
 * Builds every folder and file path of the installation and of the current shop by appending fixed
 * relative names. below returns empty for an empty base. So a missing installDir empties every
 * path, and a missing or unknown current shop empties every shop path. Only exportDir and
 * ftpExportDir touch the disk, creating their folder on each call.
 */
#include "support/installation.h"
#include "support/appstate.h"
#include "support/shopregister.h"

#include <QDir>

namespace ladora {

namespace {

QString below(const QString& base, const char* relative)
{
    if (base.isEmpty())
        return {};
    return base + QLatin1Char('/') + QLatin1String(relative);
}

QString created(const QString& path)
{
    // mkpath also creates missing parents; its result is ignored, and the path is returned either
    // way.
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}

} // namespace

QString installDir()
{
    return appState().installDir;
}

QString shopsDir()
{
    return below(installDir(), "shops");
}

QString emptyTemplateDir()
{
    return below(installDir(), "global/db/empty");
}

QString demoTemplateDir()
{
    return below(installDir(), "global/db/demoshop");
}

QString miniPicturesDir()
{
    return below(installDir(), "global/minibilder");
}

QString listsDir()
{
    return below(installDir(), "global/listen");
}

QString textsDir()
{
    return below(installDir(), "Texte");
}

QString poolDir()
{
    return below(installDir(), "global/pool");
}

QString globalTemplatesDir()
{
    return below(installDir(), "global/vorlagen");
}

QString globalImagesDir()
{
    return below(installDir(), "global/images");
}

QString designsDir()
{
    return below(installDir(), "shopvorlagen");
}

QString dllDir()
{
    return below(installDir(), "dll");
}

QString registerFile()
{
    return below(dllDir(), "metafilter.dll");
}

QString registerBackupFile()
{
    return below(dllDir(), "metafilter.dll.bak");
}

bool isDemoShopName(const QString& name)
{
    return name.compare(QLatin1String(kDemoShopName), Qt::CaseInsensitive) == 0;
}

QString shopFolderName(const QString& name)
{
    // The demo shop is answered without the register, with the fixed spelling whatever case the
    // name had.
    if (isDemoShopName(name))
        return QString::fromLatin1(kDemoShopName);
    return shopRegister().folderName(name);
}

QString shopDirOf(const QString& name)
{
    const QString folder = shopFolderName(name);
    // Example: installDir "/opt/l" and folder name "3" give "/opt/l/shops/3".
    if (folder.isEmpty() || shopsDir().isEmpty())
        return {};
    return shopsDir() + QLatin1Char('/') + folder;
}

QString shopDir()
{
    return shopDirOf(appState().currentShop);
}

QString shopDbDir()
{
    return below(shopDir(), "db");
}

QString shopImagesDir()
{
    return below(shopDir(), "images");
}

QString exportDir()
{
    // Example: shopDir "/opt/l/shops/3" gives "/opt/l/shops/3/export", created if missing.
    return created(below(shopDir(), "export"));
}

QString exportExtDir()
{
    return below(shopDir(), "export-ext");
}

QString ftpExportDir()
{
    return created(below(shopDir(), "ftpexport"));
}

QString treeFile()
{
    return below(shopDir(), "Tree.dat");
}

QString fieldsFile()
{
    return below(shopDir(), "fields.dat");
}

} // namespace ladora
