/*
 * Finds the real files behind template and picture references in the folders held by
 * TemplatePlaces, and turns picture files the user chose back into the short references editors
 * store. resolveBelow walks a relative name one part at a time, trying the exact spelling first
 * and falling back to a case-insensitive folder listing, which the optional FolderNameCache keeps
 * to one per folder. templateLookup and folderLookup search the design folder before the global
 * templates. Picture lookup tries the installation folder, then global graphic placeholders
 * expanded through design variables, then the design, pool, shop and global image folders, and
 * last the import folders by bare file name. pictureUrl makes the page text for a found picture
 * and copies the picture into the export images folder when one is set.
 */
#include "design/renderplaces.h"

#include "design/designfiles.h"
#include "design/designvars.h"
#include "support/fileio.h"
#include "support/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace ladora {

namespace {

// Every path is built and split with '/'; backslashes in stored names are turned into it before
// splitting.
const QChar kSep = QLatin1Char('/');

// An empty a gives b unchanged, and a separator is added only when a lacks a trailing one: "x" and
// "y" give "x/y", and "x/" and "y" give "x/y" too. b is not looked at, so a leading '/' in b is
// kept.
QString joinPath(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (a.endsWith(kSep))
        return a + b;
    return a + kSep + b;
}

// Parts of a relative name: '\' counts as '/', empty parts (doubled or leading separators) vanish.
// False for a name that climbs out of its folder or names a drive.
bool relativeParts(const QString& relative, QStringList* parts)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), kSep);
    const QStringList raw = rel.split(kSep, Qt::SkipEmptyParts);
    // On refusal the list holds the parts before the refused one, so callers must check the result
    // before using the list.
    parts->clear();
    for (const QString& p : raw) {
        // "." parts are dropped, so "./a/./b" gives ["a", "b"].
        if (p == QLatin1String("."))
            continue;
        // A ':' anywhere in a part refuses it, which catches drive names such as "c:"; "a\..\b" is
        // refused at its second part.
        if (p == QLatin1String("..") || p.contains(QLatin1Char(':')))
            return false;
        parts->append(p);
    }
    return true;
}

// Without a cache the folder is listed again on every call; the first entry equal to name ignoring
// case wins, hidden and system entries included. A missing folder or no match gives the empty
// text.
QString realNameIn(const TemplatePlaces& places, const QString& folder, const QString& name)
{
    if (places.cache)
        return places.cache->find(folder, name);
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return {};
}

// The folder is cleaned and given a trailing separator, so "/i/images" does not match
// "/i/imagesX/a.png". The match ignores case, but path itself is not cleaned, so callers pass
// cleaned paths. Example: path "/i/global/pool/x.png" with folder "/i/global/pool" gives true and
// rest "x.png". An empty folder never matches, so unset places are passed over.
bool startsWithFolder(const QString& path, const QString& folder, QString* rest)
{
    if (folder.isEmpty())
        return false;
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(kSep))
        f += kSep;
    if (!path.startsWith(f, Qt::CaseInsensitive))
        return false;
    *rest = path.mid(f.size());
    return true;
}

bool isGlobalGraphicToken(const QString& ref, const char** variable)
{
    // The brace test rejects most references before the table is scanned; only a whole-text match
    // with a placeholder counts.
    if (!ref.startsWith(QLatin1Char('{')) || !ref.endsWith(QLatin1Char('}')))
        return false;
    for (const GlobalGraphic& g : globalGraphics()) {
        if (ref == QLatin1String(g.placeholder)) {
            *variable = g.variable;
            return true;
        }
    }
    return false;
}

// Not empty, no character a file name may not hold, no leading '/'.
bool isPlausibleFileName(const QString& ref)
{
    // A leading '/' is refused, which also refuses absolute paths of the local system that reach
    // this test.
    if (ref.isEmpty() || ref.startsWith(kSep))
        return false;
    for (const QChar c : ref) {
        // Control characters cannot stand in a file name.
        if (c.unicode() < 32)
            return false;
        switch (c.unicode()) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
        case '?':
        case '*':
            return false;
        default:
            break;
        }
    }
    return true;
}

QString fileNameOf(const QString& ref)
{
    QString r = ref;
    r.replace(QLatin1Char('\\'), kSep);
    // "a\b/c.png" gives "c.png"; with no separator lastIndexOf returns -1, so the whole text comes
    // back.
    return r.mid(r.lastIndexOf(kSep) + 1);
}

QString existingFile(const TemplatePlaces& places, const QString& base, const QString& relative)
{
    if (base.isEmpty())
        return {};
    const QString p = resolveBelow(places, base, relative);
    // Only files count: a folder of the same name gives the empty text.
    return !p.isEmpty() && QFileInfo(p).isFile() ? p : QString();
}

// expandGraphics is false on the recursive call, so a variable whose value is itself a placeholder
// is not expanded again and recursion stops after one step.
QString lookupPicture(const TemplatePlaces& places, const QString& reference, bool expandGraphics)
{
    QString ref = reference.trimmed();
    if (ref.isEmpty())
        return {};
    // A name beginning with '\' goes the relative way, where relativeParts drops its empty leading
    // part. An absolute path that names no file does not return here but falls through to the
    // later tests.
    if (QDir::isAbsolutePath(ref) && !ref.startsWith(QLatin1Char('\\'))) {
        if (QFileInfo(ref).isFile())
            return QDir::cleanPath(ref);
    } else {
        QStringList parts;
        // A name that climbs out or names a drive is refused before any folder is searched.
        if (!relativeParts(ref, &parts))
            return {};
        // The installation folder is searched first, so a name that exists there beats every
        // picture folder.
        const QString atInstall = existingFile(places, places.installDir, ref);
        if (!atInstall.isEmpty())
            return atInstall;
    }

    const char* variable = nullptr;
    // The cheap brace test spares the table scan for ordinary names.
    if (expandGraphics && ref.contains(QLatin1Char('{')) && ref.contains(QLatin1Char('}')) &&
        isGlobalGraphicToken(ref, &variable)) {
        // The variable's value is resolved like a reference of its own, but without further
        // placeholder expansion.
        const QString value = designVars().get(QLatin1String(variable));
        return lookupPicture(places, value, false);
    }

    if (!isPlausibleFileName(ref))
        return {};
    // Unset places give empty bases, which existingFile skips, so the order design images,
    // images.design, design, pool, shop images, global images holds for whatever is set.
    const QString candidates[] = {
        places.designDir.isEmpty() ? QString() : joinPath(places.designDir, QStringLiteral("images")),
        places.designDir.isEmpty() ? QString() : joinPath(places.designDir, QStringLiteral("images.design")),
        places.designDir,
        places.poolDir,
        places.shopImagesDir,
        places.globalImagesDir,
    };
    for (const QString& base : candidates) {
        const QString p = existingFile(places, base, ref);
        if (!p.isEmpty())
            return p;
    }
    // Import folders are searched by the bare file name only: "shop/a/pic.jpg" is looked for there
    // as "pic.jpg".
    const QString name = fileNameOf(ref);
    for (const QString& dir : places.importDirs) {
        const QString p = existingFile(places, dir, name);
        if (!p.isEmpty())
            return p;
    }
    return {};
}

} // namespace

// The first request for a folder lists it once and stores lower-case name to real name; later
// requests never list it again, so entries added afterwards are found only through an exact
// spelling. A missing folder is stored as an empty map. Two entries that differ only in case share
// one key, and the later one in the listing wins. Folders are keyed by their exact text, so two
// spellings of one folder are listed separately.
QString FolderNameCache::find(const QString& folder, const QString& name)
{
    auto it = m_folders.find(folder);
    if (it == m_folders.end()) {
        QHash<QString, QString> names;
        const QStringList entries =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : entries)
            names.insert(e.toLower(), e);
        it = m_folders.insert(folder, names);
    }
    return it->value(name.toLower());
}

// The design folder is whatever designFolder gives for the name below "shopvorlagen"; shop and
// export image folders stay empty when their folder is empty. importDirs always gets exactly one
// entry, and cache and copyFailed are left unset.
TemplatePlaces TemplatePlaces::forFolders(const QString& installDir, const QString& designName, const QString& shopDir,
                                          const QString& exportDir)
{
    TemplatePlaces p;
    p.installDir = installDir;
    p.designDir = designFolder(joinPath(installDir, QStringLiteral("shopvorlagen")), designName);
    p.globalTemplatesDir = joinPath(installDir, QStringLiteral("global/vorlagen"));
    p.poolDir = joinPath(installDir, QStringLiteral("global/pool"));
    p.globalImagesDir = joinPath(installDir, QStringLiteral("global/images"));
    if (!shopDir.isEmpty())
        p.shopImagesDir = joinPath(shopDir, QStringLiteral("images"));
    p.importDirs << joinPath(QDir::homePath(), QStringLiteral("image-import"));
    if (!exportDir.isEmpty())
        p.exportImagesDir = joinPath(exportDir, QStringLiteral("images"));
    return p;
}

TemplatePlaces TemplatePlaces::current(const QString& designName, bool withExport)
{
    const QString shop = shopDir();
    // An export folder, "export" below the shop folder, is set only when withExport is true and a
    // shop is open; otherwise pictureUrl gives local file URLs.
    return forFolders(ladora::installDir(), designName, shop,
                      withExport && !shop.isEmpty() ? joinPath(shop, QStringLiteral("export")) : QString());
}

// Each part is first tried with its given spelling, an existence check that needs no listing, and
// only on a miss is it looked up ignoring case. Example: base "/i" and "Images\Logo.PNG" where the
// files are really "images/logo.png": "/i/Images" does not exist on a case-sensitive system,
// realNameIn gives "images", then "logo.png", and the result is "/i/images/logo.png". The result
// may be a file or a folder.
QString resolveBelow(const TemplatePlaces& places, const QString& base, const QString& relative)
{
    if (base.isEmpty())
        return {};
    QStringList parts;
    if (!relativeParts(relative, &parts))
        return {};
    QString current = base;
    for (const QString& part : parts) {
        const QString direct = joinPath(current, part);
        if (QFileInfo::exists(direct)) {
            current = direct;
            continue;
        }
        const QString real = realNameIn(places, current, part);
        if (real.isEmpty())
            return {};
        current = joinPath(current, real);
    }
    // With no parts, for "" or ".", base itself comes back when it exists.
    return QFileInfo::exists(current) ? current : QString();
}

// The design folder is searched before the global templates, so a design's own template overrides
// the global one. The name must have at least one part; the sub-folder may be empty.
QString templateLookup(const TemplatePlaces& places, const QString& fileName, const QString& subFolder)
{
    QStringList nameParts;
    QStringList subParts;
    // A name that climbs out of the template folders is refused rather than followed.
    if (fileName.trimmed().isEmpty() || !relativeParts(fileName, &nameParts) || nameParts.isEmpty() ||
        !relativeParts(subFolder, &subParts))
        return {};
    // Joining by parts leaves exactly one separator between folder and name, which is what the
    // old retry with one more backslash in front was for.
    const QString relative = (subParts + nameParts).join(kSep);
    for (const QString& base : {places.designDir, places.globalTemplatesDir}) {
        const QString p = existingFile(places, base, relative);
        if (!p.isEmpty())
            return p;
    }
    return {};
}

// Same order as templateLookup, but the match must be a folder, and at least one part is required,
// so an empty sub-folder gives the empty text.
QString folderLookup(const TemplatePlaces& places, const QString& subFolder)
{
    QStringList parts;
    if (!relativeParts(subFolder, &parts) || parts.isEmpty())
        return {};
    const QString relative = parts.join(kSep);
    for (const QString& base : {places.designDir, places.globalTemplatesDir}) {
        if (base.isEmpty())
            continue;
        const QString p = resolveBelow(places, base, relative);
        if (!p.isEmpty() && QFileInfo(p).isDir())
            return p;
    }
    return {};
}

QString readTemplate(const TemplatePlaces& places, const QString& fileName, const QString& subFolder)
{
    const QString path = templateLookup(places, fileName, subFolder);
    // A template that is not found is never read, so it reads as the empty text.
    return path.isEmpty() ? QString() : readTextFile(path);
}

const std::array<GlobalGraphic, 27>& globalGraphics()
{
    // Built once on first call; pictureLookup matches placeholders against it and
    // pictureReferenceFromFile compares file references with its variables, both in table order.
    static const std::array<GlobalGraphic, 27> table = {{
        {"{G_ERROR}", "gError"},
        {"{G_WARNING}", "gWarning"},
        {"{G_INFO}", "gInfo"},
        {"{G_EMAIL}", "gEmail"},
        {"{G_EMAIL_BIG}", "gEmailBig"},
        {"{G_BACK}", "gBack"},
        {"{G_HOME}", "gHome"},
        {"{G_PAPERBASKET}", "gPaperbasket"},
        {"{G_LINK}", "gLink"},
        {"{G_NULL}", "gNull"},
        {"{G_PAGE}", "gPage"},
        {"{G_EXTERN}", "gExtern"},
        {"{G_BASKET}", "gBasket"},
        {"{G_TOWARENKORB}", "gBasketTo"},
        {"{G_SEARCH}", "gSearch"},
        {"{G_NEW}", "gNew"},
        {"{G_FOLDER}", "gFolder"},
        {"{G_FOLDEROPEN}", "gFolderOpen"},
        {"{G_MINUS}", "gMinus"},
        {"{G_MINUSBOTTOM}", "gMinusBottom"},
        {"{G_PLUS}", "gPlus"},
        {"{G_PLUSBOTTOM}", "gPlusBottom"},
        {"{G_LINE}", "gLine"},
        {"{G_JOIN}", "gJoin"},
        {"{G_JOINBOTTOM}", "gJoinBottom"},
        {"{G_C}", "gC"},
        {"{G_E}", "gE"},
    }};
    return table;
}

QString pictureLookup(const TemplatePlaces& places, const QString& reference)
{
    // The public lookup always expands placeholders; only the internal recursive call turns that
    // off.
    return lookupPicture(places, reference, true);
}

QString pictureReferenceFromFile(const TemplatePlaces& places, const QString& path, bool graphics)
{
    if (path.trimmed().isEmpty())
        return {};
    QString file = path.trimmed();
    // A relative path is taken as lying below the installation folder.
    if (!QDir::isAbsolutePath(file))
        file = joinPath(places.installDir, file);
    const QFileInfo fi(file);
    // A path that names no file comes back as given, untrimmed.
    if (!fi.isFile())
        return path;
    const QString clean = QDir::cleanPath(fi.absoluteFilePath());

    QString rest;
    // Files below the design's extern folder are recognised before every other place, so they keep
    // their "extern/" prefix.
    if (!places.designDir.isEmpty() &&
        startsWithFolder(clean, joinPath(places.designDir, QStringLiteral("extern")), &rest))
        return QStringLiteral("extern/") + rest;

    QStringList prefixes;
    if (!places.designDir.isEmpty())
        prefixes << joinPath(places.designDir, QStringLiteral("images"))
                 << joinPath(places.designDir, QStringLiteral("images.design"));
    // The first matching prefix wins; the installation folder comes last because the other places
    // built by forFolders lie below it and would otherwise never be reached.
    prefixes << places.poolDir << places.shopImagesDir << places.globalImagesDir << places.importDirs
             << places.installDir;
    bool matched = false;
    for (const QString& prefix : std::as_const(prefixes)) {
        if (startsWithFolder(clean, prefix, &rest)) {
            matched = true;
            break;
        }
    }
    // A path outside every picture place stays absolute: taking its leading '/' away would make it
    // a name below the installation.
    if (!matched)
        return clean;
    // The reference is compared with each variable's value ignoring case; the first equal value
    // gives its placeholder, so a file matching the value of "gHome" is stored as "{G_HOME}".
    if (graphics) {
        for (const GlobalGraphic& g : globalGraphics()) {
            const QString value = designVars().get(QLatin1String(g.variable));
            if (!value.isEmpty() && value.compare(rest, Qt::CaseInsensitive) == 0)
                return QLatin1String(g.placeholder);
        }
    }
    return rest;
}

QString pictureReferenceCopied(const TemplatePlaces& places, const QString& path, const QString& folder, bool graphics,
                               QString* error)
{
    const QFileInfo source(path.trimmed());
    // An empty path or one that names no file is not copied and goes straight to
    // pictureReferenceFromFile.
    if (path.trimmed().isEmpty() || !source.isFile())
        return pictureReferenceFromFile(places, path, graphics);
    const QString target = joinPath(folder, source.fileName());
    // A missing target has an empty canonical path and so always differs from the source; a file
    // chosen from the target folder itself is not copied onto itself.
    if (QFileInfo(target).canonicalFilePath() != source.canonicalFilePath()) {
        QDir().mkpath(folder);
        // QFile::copy does not overwrite, so an older file of the same name is removed first.
        QFile::remove(target);
        // The error text is optional; the empty return alone tells the caller that the copy
        // failed.
        if (!QFile::copy(source.absoluteFilePath(), target)) {
            if (error)
                *error =
                    QStringLiteral("Die Datei '%1' konnte nicht nach '%2' kopiert werden.")
                        .arg(QDir::toNativeSeparators(source.absoluteFilePath()), QDir::toNativeSeparators(folder));
            return {};
        }
    }
    return pictureReferenceFromFile(places, target, graphics);
}

QString pictureUrl(const TemplatePlaces& places, const QString& reference, bool copy, const QString& pagePrefix)
{
    if (reference.trimmed().isEmpty())
        return {};
    const QString path = pictureLookup(places, reference);
    if (path.isEmpty())
        return reference;

    // The extern folder is found like a template folder, the design's before the global one.
    const QString externDir = folderLookup(places, QStringLiteral("extern"));
    QString rest;
    if (!externDir.isEmpty() && startsWithFolder(QDir::cleanPath(path), externDir, &rest))
        return pagePrefix + QStringLiteral("extern/") + rest;

    // Without an export folder the page is a preview and refers to the picture where it lies.
    if (places.exportImagesDir.isEmpty())
        return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();

    // Generated files get lower-case names; the page refers to the copy beside it.
    const QString name = QFileInfo(path).fileName().toLower();
    const QString target = joinPath(places.exportImagesDir, name);
    // An existing target is never overwritten, so of two pictures with the same lower-case name in
    // different folders the first one copied stays. With copy false only the name is returned.
    if (copy && !QFileInfo::exists(target)) {
        QDir().mkpath(places.exportImagesDir);
        // A failed copy is reported only when copyFailed is set, and the page text is returned all
        // the same.
        if (!QFile::copy(path, target) && places.copyFailed)
            places.copyFailed(QStringLiteral("Das Bild '%1' konnte nicht nach '%2' kopiert werden.")
                                  .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target)));
    }
    return pagePrefix + QStringLiteral("images/") + name;
}

PictureSize pictureSize(const TemplatePlaces& places, const QString& reference)
{
    PictureSize result;
    const QString path = pictureLookup(places, reference);
    if (path.isEmpty())
        return result;
    QImageReader reader(path);
    // size() reads only what the format states in its header; when that gives no valid size the
    // whole image is decoded.
    QSize size = reader.size();
    if (!size.isValid()) {
        const QImage image = reader.read();
        size = image.size();
    }
    // A zero width or height counts as unreadable.
    if (size.isValid() && !size.isEmpty()) {
        result.path = path;
        result.width = size.width();
        result.height = size.height();
        return result;
    }
    // Icons and metafiles count as found without a size.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ico") || suffix == QLatin1String("wmf"))
        result.path = path;
    return result;
}

} // namespace ladora
