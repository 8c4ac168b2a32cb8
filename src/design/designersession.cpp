/*
 * DesignerSession links a designer window to the shop's files and database. open() copies
 * globals.dat to globals.old, loads the design into the shared DesignVars, and reads the main menu
 * texts and the special link records into an in-memory table. save() writes design.dat and
 * globals.dat through saveDesign, then writes the link rows back. revert() and resetToTemplate()
 * move design.old and globals.old around. close() deletes both backups, so a revert has to come
 * before close(). saveAsTemplate() copies the current template folder under a name the user picks,
 * then writes its design.dat and preview.jpg.
 */
#include "design/designersession.h"
#include "data/dataset.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/schema.h"
#include "design/designselect.h"
#include "design/designtemplates.h"
#include "design/designvars.h"
#include "support/errors.h"
#include "support/fileio.h"
#include "support/jpegfile.h"
#include "support/messages.h"
#include "support/tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace ladora {

namespace {

const QString kDesignFile = QStringLiteral("design.dat");
const QString kDesignBackup = QStringLiteral("design.old");
const QString kGlobalsFile = QStringLiteral("globals.dat");
const QString kGlobalsBackup = QStringLiteral("globals.old");

// Returns true when there is nothing to delete. It adds owner-write permission first so that
// read-only files can also be removed. The callers in this file ignore the result.
bool removeFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return QFile::remove(path);
}

// A Yes/No/Cancel confirmation with Yes as the default. The callers treat Cancel as stopping the
// whole action and No as asking for another name.
MsgAnswer ask(const QString& text)
{
    return Messages::show({MsgType::Confirmation, MsgButtons::YesNoCancel, MsgAnswer::Yes,
                           QStringLiteral("Bestätigung"), text, 0, false});
}

} // namespace

// m_links starts as an empty table named "DesignLinks"; loadLinks fills it.
DesignerSession::DesignerSession(TDM& dm, DesignVars& vars, const DesignPlaces& places)
    : m_dm(dm), m_vars(vars), m_places(places), m_links(std::make_unique<TMemTable>(QStringLiteral("DesignLinks")))
{
}

DesignerSession::~DesignerSession() = default;

QString DesignerSession::shopFile(const QString& name) const
{
    return fileInFolder(m_places.shopDir, name);
}

QString DesignerSession::templateFolder() const
{
    return designFolder(m_places.designsDir, m_design);
}

bool DesignerSession::hasShopDesignFile() const
{
    return QFileInfo(shopFile(kDesignFile)).isFile();
}

// error must not be null, because it is written without a check. The globals backup is made before
// anything is loaded, so that revert() can restore globals.dat from it later.
bool DesignerSession::open(QString* error)
{
    if (!m_dm.hasShop() || m_places.shopDir.isEmpty()) {
        *error = QStringLiteral("Es ist kein Shop geöffnet.");
        return false;
    }
    const QString globals = shopFile(kGlobalsFile);
    const QString backup = QDir(m_places.shopDir).filePath(kGlobalsBackup);
    if (QFileInfo::exists(globals) && !copyFile(globals, backup, true, error))
        return false;
    // close() deletes the backups again, so a failed open leaves no globals.old behind.
    if (!reloadDesign(error) || !loadLinks(error)) {
        close();
        return false;
    }
    return true;
}

void DesignerSession::close()
{
    m_links->close();
    removeFile(QDir(m_places.shopDir).filePath(kDesignBackup));
    removeFile(QDir(m_places.shopDir).filePath(kGlobalsBackup));
}

// m_stored keeps the name as the shop stores it, and m_design gets the resolved folder name. For
// example, a stored name "Blau" that is missing from the design list gives m_design "!Standard". A
// loadDesign failure with an empty message (no defaults or no design lines) counts as success
// here.
bool DesignerSession::reloadDesign(QString* error)
{
    m_stored = m_dm.designName();
    QString design;
    if (!resolveDesignName(m_places.designsDir, m_stored, &design, error))
        return false;
    m_design = design;
    QString loadError;
    if (!loadDesign(m_vars, m_stored, m_places, &loadError) && !loadError.isEmpty()) {
        *error = loadError;
        return false;
    }
    return true;
}

// The menu and the table are emptied first, so a failed reload leaves them empty instead of
// holding old data.
bool DesignerSession::loadLinks(QString* error)
{
    m_menu.clear();
    m_links->close();
    if (!m_dm.openConnection()) {
        *error = QStringLiteral("Die Shopdatenbank kann nicht geöffnet werden.");
        return false;
    }
    QSqlQuery menu(m_dm.database());
    if (!menu.exec(
            QStringLiteral("select linktext,sort_menu from link where posi=1 and sichtbar=1 order by sort_menu"))) {
        *error = databaseErrorText(menu.lastError());
        return false;
    }
    while (menu.next())
        m_menu << menu.value(0).toString();
    // The edits made in the designer go into this memory copy and only reach the database through
    // saveLinks.
    TSqlDataSet special(QStringLiteral("DesignLinkQuery"));
    special.setStatement(
        QStringLiteral("select * from link where kennung=0 or kennung=1 or kennung=2 or kennung=3 or kennung=70"));
    if (!special.open(m_dm.database())) {
        *error = special.lastError();
        return false;
    }
    m_links->loadFrom(special);
    special.close();
    return true;
}

// It reports success without writing when the table is not open (for example after a failed
// loadLinks), has no kennung column, or has only one field. Example: fields id,kennung,linktext
// give "update link set kennung=?,linktext=? where kennung=?", with kennung, linktext and then
// kennung bound in that order.
bool DesignerSession::saveLinks(QString* error)
{
    if (!m_links->isActive())
        return true;
    const QStringList fields = m_links->fieldNames();
    const int kennung = m_links->fieldIndex(QStringLiteral("kennung"));
    if (kennung < 0 || fields.size() < 2)
        return true;
    // every field after the first (the id); the names are the table's own
    QStringList assignments;
    for (int c = 1; c < fields.size(); ++c)
        assignments << sqlIdentifier(fields[c]) + QStringLiteral("=?");
    const QString sql =
        QStringLiteral("update link set ") + assignments.join(QLatin1Char(',')) + QStringLiteral(" where kennung=?");
    // All rows are written inside one inTransaction call. The first row that fails stops the loop
    // and passes its database error out through err.
    return m_dm.shopDb().inTransaction(
        [&](QString* err) {
            for (int r = 0; r < m_links->recordCount(); ++r) {
                QSqlQuery q(m_dm.database());
                q.prepare(sql);
                for (int c = 1; c < fields.size(); ++c)
                    q.addBindValue(m_links->value(r, c));
                q.addBindValue(m_links->value(r, kennung));
                if (!q.exec()) {
                    *err = databaseErrorText(q.lastError());
                    return false;
                }
            }
            return true;
        },
        error);
}

// saveDesign shows its own errors, and when it fails the link records are not written. Only link
// errors are shown here.
bool DesignerSession::save()
{
    if (!saveDesign(m_vars, m_stored, m_places))
        return false;
    QString error;
    if (!saveLinks(&error)) {
        showError(error);
        return false;
    }
    return true;
}

void DesignerSession::revert()
{
    QString error;
    loadLinks(&error);
    const QString backup = QDir(m_places.shopDir).filePath(kDesignBackup);
    if (QFileInfo::exists(backup)) {
        removeFile(shopFile(kDesignFile));
        QFile::rename(backup, QDir(m_places.shopDir).filePath(kDesignFile));
    }
    const QString globalsBackup = QDir(m_places.shopDir).filePath(kGlobalsBackup);
    if (QFileInfo::exists(globalsBackup) && !QFileInfo::exists(shopFile(kGlobalsFile)))
        QFile::rename(globalsBackup, QDir(m_places.shopDir).filePath(kGlobalsFile));
}

// The old backup is removed first because QFile::rename does not overwrite an existing target.
// Once the shop's design.dat is gone, reloadDesign falls back to the template's design.dat.
bool DesignerSession::resetToTemplate(QString* error)
{
    const QString backup = QDir(m_places.shopDir).filePath(kDesignBackup);
    removeFile(backup);
    const QString own = shopFile(kDesignFile);
    if (QFileInfo::exists(own) && !QFile::rename(own, backup)) {
        *error = QStringLiteral("Die Datei '%1' kann nicht umbenannt werden.").arg(QDir::toNativeSeparators(own));
        return false;
    }
    const QString globalsBackup = QDir(m_places.shopDir).filePath(kGlobalsBackup);
    if (QFileInfo::exists(globalsBackup) && !QFileInfo::exists(shopFile(kGlobalsFile)))
        QFile::rename(globalsBackup, QDir(m_places.shopDir).filePath(kGlobalsFile));
    return reloadDesign(error);
}

// A null capture succeeds without writing anything. Example: 1200x600 is scaled to 600x300 and
// 500x300 stays as it is. A preview.jpg whose name differs only in case is removed first, so the
// folder holds a single preview.
bool DesignerSession::writePreview(const QString& folder, const QImage& capture, QString* error)
{
    if (capture.isNull())
        return true;
    const QImage scaled = capture.width() > 600 || capture.height() > 400
                              ? capture.scaled(600, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : capture;
    const QString existing = resolveCaseInsensitive(folder, QStringLiteral("preview.jpg"));
    if (!existing.isEmpty() && existing != QDir(folder).filePath(QStringLiteral("preview.jpg")))
        removeFile(existing);
    return writeJpeg(scaled, QDir(folder).filePath(QStringLiteral("preview.jpg")), 80, error);
}

// With a target path, saveDesign writes the complete design.dat there and then saves the shop's
// globals as well. The preview is only written when the hook is set.
bool DesignerSession::writeTemplate(const QString& folder, const TemplateHooks& hooks)
{
    if (!saveDesign(m_vars, m_stored, m_places, QDir(folder).filePath(kDesignFile)))
        return false;
    QString error;
    if (hooks.preview && !writePreview(folder, hooks.preview(), &error)) {
        showError(error);
        return false;
    }
    return true;
}

// For an unprotected current design, Yes overwrites it in place, No goes on to asking for a name,
// and Cancel stops. Protected designs go straight to asking for a name. The loop repeats until a
// name is accepted or askName gives false.
bool DesignerSession::saveAsTemplate(const TemplateHooks& hooks)
{
    const QString currentFolder = designFolder(m_places.designsDir, m_design);
    if (!isProtectedDesign(m_design)) {
        const MsgAnswer a = ask(QStringLiteral("Design '%1' soll UNWIDERRUFLICH überschrieben werden!\r\rSind Sie "
                                               "sicher?\r\rHinweis:\rDrücken Sie Nein um einen neuen Namen zu vergeben")
                                    .arg(m_design));
        if (a == MsgAnswer::Cancel)
            return false;
        if (a == MsgAnswer::Yes) {
            if (!writeTemplate(currentFolder, hooks))
                return false;
            message(QStringLiteral("Design '%1' erfolgreich gespeichert.").arg(m_design), MsgType::Information);
            return true;
        }
    }
    QString name;
    for (;;) {
        if (!hooks.askName || !hooks.askName(&name))
            return false;
        const QString invalid = designNameRefusal(name);
        if (!invalid.isEmpty()) {
            message(invalid, MsgType::Warning);
            continue;
        }
        if (isProtectedDesign(name)) {
            message(QStringLiteral("Design '%1' existiert bereits!\r\rDieses Design darf nicht überschrieben werden.")
                        .arg(name),
                    MsgType::Warning);
            continue;
        }
        // The shop's own template would be deleted before it is copied.
        const QString refusal = designDeletionRefusal(name, m_design);
        // The refusal only applies when the new name is the current design, because its folder is
        // the copy source.
        if (!refusal.isEmpty() && name.compare(m_design, Qt::CaseInsensitive) == 0) {
            message(refusal, MsgType::Warning);
            continue;
        }
        // designFolder returns an empty string for an unsafe name or a missing folder, so only an
        // existing design is asked about and deleted.
        const QString existing = designFolder(m_places.designsDir, name);
        if (!existing.isEmpty()) {
            const MsgAnswer a =
                ask(QStringLiteral(
                        "Design '%1' existiert bereits!\r\rSoll dieses Design UNWIDERRUFLICH überschrieben werden?")
                        .arg(name));
            if (a == MsgAnswer::Cancel)
                return false;
            if (a == MsgAnswer::No)
                continue;
            if (!deleteTree(existing, true)) {
                showError(QStringLiteral("Design '%1' konnte nicht vollständig gelöscht werden.").arg(name));
                return false;
            }
        }
        break;
    }
    // The whole current template folder is copied first, then design.dat and preview.jpg in the
    // target are overwritten.
    const QString target = QDir(m_places.designsDir).filePath(name);
    QString error;
    if (!copyTree(currentFolder, target, &error)) {
        showError(error);
        return false;
    }
    if (!writeTemplate(target, hooks))
        return false;
    message(QStringLiteral("Design '%1' erfolgreich gespeichert.").arg(name), MsgType::Information);
    return true;
}

} // namespace ladora
