/*
 * Lists the design templates below a designs folder, decides whether one may be deleted, deletes
 * it, and switches the open shop to another template. designTemplates and deleteDesignTemplate
 * both go through designList, so a folder outside that list can be neither shown nor deleted.
 * deleteDesignTemplate calls designDeletionRefusal before it touches the disk. changeShopDesign
 * works in a fixed order: it writes the settings row, removes the shop's own design.dat, then
 * loads the design.
 */
#include "design/designselect.h"

#include "data/datamodule.h"
#include "design/designfiles.h"
#include "support/fileio.h"
#include "support/tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ladora {

QString DesignTemplate::previewFile() const
{
    const QString file = resolveCaseInsensitive(folder, QStringLiteral("preview.jpg"));
    // A directory named preview.jpg and a missing file both give the empty text.
    return QFileInfo(file).isFile() ? file : QString();
}

QList<DesignTemplate> designTemplates(const QString& designsDir)
{
    QList<DesignTemplate> list;
    for (const QString& name : designList(designsDir))
        list.append({name, QDir(designsDir).filePath(name), isProtectedDesign(name)});
    return list;
}

QString designDeletionRefusal(const QString& name, const QString& currentDesign)
{
    // Protection is checked first, so a protected template that the open shop also uses gets the
    // protection message.
    if (isProtectedDesign(name))
        return QStringLiteral("Design '%1' ist geschützt und kann nicht gelöscht werden!").arg(name);
    // An empty currentDesign means no shop is open, so only protection can refuse.
    if (!currentDesign.isEmpty() && name.compare(currentDesign, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Design '%1' wird vom geöffneten Shop verwendet und kann nicht gelöscht werden!")
            .arg(name);
    return QString();
}

bool deleteDesignTemplate(const QString& designsDir, const QString& name, const QString& currentDesign, QString* error)
{
    const QString refusal = designDeletionRefusal(name, currentDesign);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    // only a folder of the design list, never a path made from the name
    const QString folder = designFolder(designsDir, name);
    // The folder's last path component must be one of the listed names, and QStringList::contains
    // compares them with case here.
    if (folder.isEmpty() || !designList(designsDir).contains(QFileInfo(folder).fileName())) {
        *error = QStringLiteral("Design '%1' nicht gefunden!").arg(name);
        return false;
    }
    if (!deleteTree(folder, true)) {
        *error = QStringLiteral("Design '%1' konnte nicht vollständig gelöscht werden.").arg(name);
        return false;
    }
    return true;
}

DesignChange changeShopDesign(TDM& dm, const QString& design, QString* error)
{
    if (!dm.hasShop() || design.isEmpty())
        return DesignChange::Failed;
    if (design.compare(dm.designName(), Qt::CaseInsensitive) == 0)
        return DesignChange::Unchanged;
    if (!dm.writeDesignName(design))
        return DesignChange::Failed;
    const QString shopDesign = resolveCaseInsensitive(dm.shopFolder(), QStringLiteral("design.dat"));
    if (!shopDesign.isEmpty() && QFileInfo(shopDesign).isFile()) {
        QFile file(shopDesign);
        // The owner write bit is added first so that a file marked read-only can still be removed.
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (!file.remove()) {
            *error =
                QStringLiteral("Die Datei '%1' kann nicht gelöscht werden.").arg(QDir::toNativeSeparators(shopDesign));
            return DesignChange::Failed;
        }
    }
    QString loadError;
    // Only a load failure that comes with a message counts as Failed; a failure with an empty
    // message still ends as Changed.
    if (!loadDesign(&loadError) && !loadError.isEmpty()) {
        *error = loadError;
        return DesignChange::Failed;
    }
    return DesignChange::Changed;
}

} // namespace ladora
