/*
 * Creates, recreates, renames and deletes shops by working on shop folders under shopsDir() and on
 * the shop register. createShop is the main path: it checks the name, resolves the source folder,
 * closes the open database through the installed hook, copies the source files into a fresh
 * numbered folder, and only then writes the name file and the register line. If a later step
 * fails, the new folder is removed again. renameShop and deleteShop change only the register. The
 * folder of a deleted shop is removed when the register next loads.
 */
#include "support/shopmanager.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/namecheck.h"
#include "support/shopregister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ladora {

namespace {

// A function-local static holds the hook, so setCloseDatabaseHook and closeShopDatabase share one
// slot; setting it again replaces the previous hook.
std::function<void()>& closeHook()
{
    static std::function<void()> hook;
    return hook;
}

// Folder entries can only be removed when the owner may write to and enter the folder, so owner
// read, write and execute are added to the existing bits.
void makeWritable(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// Permissions are rewritten only when the owner write bit is missing; files that are already
// writable are left untouched.
void makeFileWritable(const QString& path)
{
    const QFile::Permissions p = QFile::permissions(path);
    if (!(p & QFile::WriteOwner))
        QFile::setPermissions(path, p | QFile::WriteOwner | QFile::WriteUser);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Copies the plain files of one folder; subfolders are left out.
bool copyFiles(const QString& from, const QString& to, QString* error)
{
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : files) {
        // Links are skipped so a link in a template cannot pull an outside file into the shop.
        if (fi.isSymLink() || !fi.isFile())
            continue;
        const QString target = to + QLatin1Char('/') + fi.fileName();
        // QFile::copy does not overwrite an existing file, so a stale target is made writable and
        // removed first.
        if (QFileInfo::exists(target)) {
            makeFileWritable(target);
            QFile::remove(target);
        }
        QFile source(fi.absoluteFilePath());
        // The first failing copy stops the loop; files already copied stay, and the caller removes
        // the whole target.
        if (!source.copy(target)) {
            *error = QStringLiteral("Datei %1 kann nicht nach %2 kopiert werden: %3")
                         .arg(native(fi.absoluteFilePath()), native(target), source.errorString());
            return false;
        }
        // Templates may be installed read-only; the shop's copy must be editable.
        makeFileWritable(target);
    }
    return true;
}

} // namespace

void setCloseDatabaseHook(std::function<void()> hook)
{
    closeHook() = std::move(hook);
}

void closeShopDatabase()
{
    if (closeHook())
        closeHook()();
}

bool deleteFolderTree(const QString& path)
{
    const QFileInfo root(path);
    // An empty path or the file system root is refused outright, so a missing installation folder
    // can never turn into deleting everything.
    if (path.isEmpty() || QDir(path).isRoot())
        return false;
    // The link test comes before exists(), because exists() follows the link and would report a
    // dangling one as missing.
    if (root.isSymLink())
        return QFile::remove(path);
    if (!root.exists())
        return true;
    if (!root.isDir()) {
        makeFileWritable(path);
        return QFile::remove(path);
    }
    // The folder itself is made writable first, otherwise its entries could not be removed.
    makeWritable(path);
    bool ok = true;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries) {
        const QString p = fi.absoluteFilePath();
        if (fi.isDir() && !fi.isSymLink()) {
            // The recursive call sits left of && so it runs even after an earlier failure: as much
            // as possible is deleted while the failure is still reported.
            ok = deleteFolderTree(p) && ok;
        } else {
            // setPermissions on a link would change its target, so only real files get the write
            // bit.
            if (!fi.isSymLink())
                makeFileWritable(p);
            ok = QFile::remove(p) && ok;
        }
    }
    // rmdir fails while anything is left inside, so true means every entry went.
    return QDir().rmdir(path) && ok;
}

bool createShop(const QString& newName, const QString& sourceName)
{
    if (shopsDir().isEmpty())
        return false; // no installation folder: nothing to create shops in
    // The demo target skips the name check and the register: it gets number 0 and a folder named
    // after kDemoShopName.
    const bool demoTarget = isDemoShopName(newName);
    if (!demoTarget && !checkShopName(newName, QStringLiteral("Shopname unzulässig!")))
        return false;

    // A damaged register is never extended; its next number could reuse a number that belongs to a
    // lost shop.
    if (!demoTarget && shopRegister().damaged()) {
        showError(QStringLiteral("Fataler Fehler beim Shop anlegen!\r\rDas Shopregister %1 ist beschädigt.")
                      .arg(native(registerFile())));
        return false;
    }
    const int number = demoTarget ? 0 : shopRegister().nextNumber();
    const QString target =
        shopsDir() + QLatin1Char('/') + (demoTarget ? QString::fromLatin1(kDemoShopName) : QString::number(number));
    QString source;
    if (isDemoShopName(sourceName))
        source = demoTemplateDir();
    else if (sourceName.isEmpty())
        source = emptyTemplateDir();
    else {
        const QString folder = shopFolderName(sourceName);
        // A name without a folder must not become a path; it is reported as missing as it stands.
        source = shopsDir() + QLatin1Char('/') + (folder.isEmpty() ? sourceName : folder);
        if (folder.isEmpty()) {
            showError(QStringLiteral("Fataler Fehler beim Shop anlegen!\r\rVerzeichnis %1 nicht gefunden!")
                          .arg(native(source)));
            return false;
        }
    }

    // The database is closed before any folder is checked or replaced, so no open dataset holds
    // files in a folder that is about to be deleted.
    closeShopDatabase();

    for (const QString& needed : {source, QString(source + QLatin1String("/db"))}) {
        if (!QFileInfo(needed).isDir()) {
            showError(QStringLiteral("Fataler Fehler beim Shop anlegen!\r\rVerzeichnis %1 nicht gefunden!")
                          .arg(native(needed)));
            return false;
        }
    }

    // nextNumber skips numbers whose folder exists, so this deletion mainly clears an old demo
    // folder.
    if (QFileInfo::exists(target) && !deleteFolderTree(target)) {
        showError(QStringLiteral("Verzeichnis %1 kann nicht gelöscht werden!").arg(native(target)));
        return false;
    }
    QString error;
    // mkpath on target/db creates the target folder as well. The && chain below stops at the first
    // failure, so error keeps that failure's text.
    bool ok = QDir().mkpath(target + QLatin1String("/db"));
    if (!ok)
        error = QStringLiteral("Verzeichnis %1 kann nicht angelegt werden!").arg(native(target + QLatin1String("/db")));
    ok = ok && copyFiles(source, target, &error) &&
         copyFiles(source + QLatin1String("/db"), target + QLatin1String("/db"), &error);
    // An images folder is optional in the source; if it is missing, none is created.
    if (ok && QFileInfo(source + QLatin1String("/images")).isDir()) {
        ok = QDir().mkpath(target + QLatin1String("/images"));
        if (!ok)
            error = QStringLiteral("Verzeichnis %1 kann nicht angelegt werden!")
                        .arg(native(target + QLatin1String("/images")));
        ok = ok && copyFiles(source + QLatin1String("/images"), target + QLatin1String("/images"), &error);
    }
    if (!ok) {
        deleteFolderTree(target);
        showError(error);
        return false;
    }

    // The name file is written before the register line so that linesFromFolders can recover the
    // name later.
    if (!demoTarget && !writeShopNameFile(number, newName)) {
        deleteFolderTree(target);
        showError(QStringLiteral("Datei %1 kann nicht geschrieben werden!").arg(native(shopNameFile(number))));
        return false;
    }
    if (!demoTarget && !shopRegister().add(newName, number, &error)) {
        // No folder may outlive this run without its register line.
        deleteFolderTree(target);
        showError(QStringLiteral("Fataler Fehler beim Shop anlegen!\r\r%1").arg(error));
        return false;
    }
    // The current shop switches only after every step has succeeded.
    appState().currentShop = demoTarget ? QString::fromLatin1(kDemoShopName) : newName;
    return true;
}

bool openDemoShop()
{
    if (shopsDir().isEmpty())
        return false;
    // Closing the database first releases the demo files. The result of the deletion is not
    // checked here; createShop removes any leftover folder again and reports if that fails.
    closeShopDatabase();
    deleteFolderTree(shopsDir() + QLatin1Char('/') + QLatin1String(kDemoShopName));
    return createShop(QString::fromLatin1(kDemoShopName), QString::fromLatin1(kDemoShopName));
}

bool renameShop(const QString& oldName, const QString& newName)
{
    QString error;
    if (!shopRegister().rename(oldName, newName, &error)) {
        showError(error);
        return false;
    }
    // The comparison ignores case, as indexOfLive does, so the current shop follows its rename
    // whatever case the caller used.
    if (appState().currentShop.compare(oldName, Qt::CaseInsensitive) == 0)
        appState().currentShop = newName;
    return true;
}

bool deleteShop(const QString& name)
{
    QString error;
    if (!shopRegister().remove(name, &error)) {
        showError(error);
        return false;
    }
    return true;
}

bool designFolders(QStringList* names)
{
    names->clear();
    const QString base = designsDir();
    // Sorting ignores case, so "Blau" and "blau2" sort together regardless of case.
    const QStringList dirs = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& d : dirs) {
        if (d.startsWith(QLatin1Char('.')))
            continue;
        // design.dat is looked up in any case; an empty result means the folder holds no design
        // and is left out.
        if (!resolveCaseInsensitive(base + QLatin1Char('/') + d, QStringLiteral("design.dat")).isEmpty())
            names->append(d);
    }
    return !names->isEmpty();
}

} // namespace ladora
