/*
 * Builds the editors' lookup places from the open shop and tests link texts and picture references
 * against them. editorPlaces fills in the shop's images folder when the design places leave it
 * empty. pictureOutsideShop resolves a reference through pictureLookup, then compares the
 * resulting path with the installation, shop and import folders.
 */
#include "editors/core/editorplaces.h"

#include "data/datamodule.h"
#include "generator/links.h"

#include <QDir>
#include <QFileInfo>

namespace ladora {

namespace {

// Case-insensitive containment after both paths are made absolute and cleaned; appending "/" keeps
// "C:/shop2" from counting as inside "C:/shop". An empty folder contains nothing.
bool inside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return p.compare(base, Qt::CaseInsensitive) == 0 || p.startsWith(base + QLatin1Char('/'), Qt::CaseInsensitive);
}

} // namespace

TemplatePlaces editorPlaces()
{
    TDM* dm = TDM::instance();
    const QString design = dm && dm->hasShop() ? dm->designName() : QString();
    TemplatePlaces places = TemplatePlaces::current(design, false);
    // Without an open shop no design name is passed and no images folder is added.
    if (dm && dm->hasShop() && places.shopImagesDir.isEmpty())
        places.shopImagesDir = QDir(dm->shopFolder()).filePath(QStringLiteral("images"));
    return places;
}

bool isLinkTarget(const TemplatePlaces& places, const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && isLocalPageOrWebAddress(places, t);
}

bool isLinkTarget(const QString& text)
{
    return isLinkTarget(editorPlaces(), text);
}

bool pictureOutsideShop(const TemplatePlaces& places, const QString& reference)
{
    const QString ref = reference.trimmed();
    if (ref.isEmpty())
        return false;
    QString path = pictureLookup(places, ref);
    if (path.isEmpty()) {
        // a file that is gone: only an absolute name can point outside
        if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(ref)) && !ref.contains(QLatin1Char(':')))
            return false;
        path = QDir::fromNativeSeparators(ref);
    }
    // The shop folder is taken as the parent of the images folder, so any file anywhere under the
    // shop counts as inside.
    if (inside(path, places.installDir) || inside(path, QFileInfo(places.shopImagesDir).path()))
        return false;
    for (const QString& d : places.importDirs)
        if (inside(path, d))
            return false;
    return true;
}

QString pictureOutsideMessage(const QString& field, const QString& reference)
{
    return QStringLiteral("%1\r\rDie Abbildung '%2' liegt außerhalb des Shops und der Design-Ordner.\r\r"
                          "Halten Sie beim Wählen der Abbildung die Strg-Taste gedrückt, damit sie in den "
                          "Bilderordner des Shops kopiert wird.")
        .arg(field, reference.trimmed());
}

} // namespace ladora
