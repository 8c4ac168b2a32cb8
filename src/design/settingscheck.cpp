/*
 * Checks a shop's settings files design.dat, globals.dat and fields.dat for damage and brings
 * sound values back from templates. settingsFileProblem returns a German message for a file that
 * cannot be read, is empty, holds binary bytes or lacks most of its expected keys.
 * shopSettingsProblems applies it to the design template and to each of the shop's three files,
 * each against its own expected keys. restoreShopSettings sets damaged shop files aside under a
 * time-stamped name and copies globals and fields back from the empty template.
 * offerShopSettingsRestore joins these for the open shop and restores only after the user agrees.
 */
#include "design/settingscheck.h"

#include "design/designfiles.h"
#include "design/designvars.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace ladora {

namespace {

const QString kDesign = QStringLiteral("design.dat");
const QString kGlobals = QStringLiteral("globals.dat");
const QString kFields = QStringLiteral("fields.dat");

// An unreadable file gives no keys, which settingsFileProblem then takes as no key check at all.
QStringList keysOf(const QString& path)
{
    QByteArray bytes;
    if (!readFileBytes(path, &bytes))
        return {};
    return parseKeyValues(fromWin1252(bytes)).keys();
}

QStringList designVarNames(bool globals)
{
    QStringList names;
    const DesignVars& vars = designVars();
    // globalsBegin() splits the variables: design names before it, global names from it to the
    // end.
    for (int i = globals ? DesignVars::globalsBegin() : 0; i < (globals ? vars.size() : DesignVars::globalsBegin());
         ++i)
        names << vars.nameAt(i);
    return names;
}

QString existing(const QString& folder, const QString& name)
{
    const QString path = folder.isEmpty() ? QString() : resolveCaseInsensitive(folder, name);
    // An empty folder gives the empty text, and a folder found under the name does not count.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool setAside(const QString& path, QString* error)
{
    // The damaged file keeps its bytes under a name of the form "design.dat.defekt-<date>-<time>";
    // when that name is taken, "-2", "-3" and so on are added until a free one is found.
    const QString stamp =
        path + QStringLiteral(".defekt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(path, aside))
        return true;
    *error = QStringLiteral("Die Datei %1 kann nicht umbenannt werden.").arg(QDir::toNativeSeparators(path));
    return false;
}

} // namespace

QString settingsFileProblem(const QString& path, const QStringList& expectedKeys)
{
    QByteArray bytes;
    QString error;
    const QString name = QDir::toNativeSeparators(path);
    if (!readFileBytes(path, &bytes, &error))
        return QStringLiteral("Die Datei %1 kann nicht gelesen werden. %2").arg(name, error);
    // A file of blanks and line ends only counts as empty.
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("Die Datei %1 ist leer.").arg(name);
    for (const char c : std::as_const(bytes)) {
        const uchar b = uchar(c);
        // tab, line ends and the end-of-file mark of old editors are text
        if (b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != 0x1A)
            return QStringLiteral("Die Datei %1 ist beschädigt: sie enthält keinen Text.").arg(name);
    }
    const QHash<QString, QString> values = parseKeyValues(fromWin1252(bytes));
    if (values.isEmpty())
        return QStringLiteral("Die Datei %1 ist beschädigt: sie enthält keinen gültigen Eintrag.").arg(name);
    // With no expected keys any file holding one valid entry passes.
    if (expectedKeys.isEmpty())
        return {};
    qsizetype present = 0;
    // Expected keys are lowered before the test, so their case does not matter.
    for (const QString& key : expectedKeys)
        present += values.contains(key.toLower()) ? 1 : 0;
    // The file is damaged when fewer than half of the keys are present: of 10 expected, 4 present
    // gives 8 < 10 and a problem, while 5 present gives 10 < 10, false, and passes.
    if (present * 2 < expectedKeys.size())
        return QStringLiteral("Die Datei %1 ist beschädigt: es fehlen %2 von %3 Einträgen.")
            .arg(name)
            .arg(expectedKeys.size() - present)
            .arg(expectedKeys.size());
    return {};
}

QStringList shopSettingsProblems(const DesignPlaces& places, const QString& design, const QString& emptyTemplateDir)
{
    QStringList problems;
    const auto check = [&problems](const QString& path, const QStringList& keys) {
        // A missing file gives an empty path and is not reported.
        if (path.isEmpty())
            return;
        const QString problem = settingsFileProblem(path, keys);
        if (!problem.isEmpty())
            problems << problem;
    };
    const QString templateDesign = existing(designFolder(places.designsDir, design), kDesign);
    check(templateDesign, designVarNames(false));
    // the shop's own design is measured against its template's keys
    const QStringList designKeys = templateDesign.isEmpty() ? designVarNames(false) : keysOf(templateDesign);
    check(existing(places.shopDir, kDesign), designKeys);
    check(existing(places.shopDir, kGlobals), designVarNames(true));
    // When the empty template has no fields.dat, no keys are expected and only the basic checks
    // apply.
    check(existing(places.shopDir, kFields), keysOf(existing(emptyTemplateDir, kFields)));
    return problems;
}

bool restoreShopSettings(const DesignPlaces& places, const QString& design, const QString& emptyTemplateDir,
                         QString* error)
{
    const QString templateDesign = existing(designFolder(places.designsDir, design), kDesign);
    // A damaged design template stops the restore at once, as nothing here can replace it.
    if (!templateDesign.isEmpty()) {
        const QString problem = settingsFileProblem(templateDesign, designVarNames(false));
        if (!problem.isEmpty()) {
            *error = problem + QStringLiteral("\r\rDie Designvorlage kann nur durch eine neue Installation "
                                              "des Programms ersetzt werden.");
            return false;
        }
    }
    const QString shopDesign = existing(places.shopDir, kDesign);
    // The shop's damaged design.dat is only set aside, not replaced by a copy.
    if (!shopDesign.isEmpty() &&
        !settingsFileProblem(shopDesign, templateDesign.isEmpty() ? designVarNames(false) : keysOf(templateDesign))
             .isEmpty() &&
        !setAside(shopDesign, error))
        return false;
    for (const auto& [name, keys] :
         {std::pair{kGlobals, designVarNames(true)}, std::pair{kFields, keysOf(existing(emptyTemplateDir, kFields))}}) {
        const QString path = existing(places.shopDir, name);
        // Files that are missing or sound are left alone.
        if (path.isEmpty() || settingsFileProblem(path, keys).isEmpty())
            continue;
        const QString source = existing(emptyTemplateDir, name);
        QByteArray bytes;
        if (source.isEmpty() || !readFileBytes(source, &bytes, error)) {
            // A failed read may already have set the error; otherwise the message names the
            // missing template. The test relies on error being non-null and empty on entry.
            if (error->isEmpty())
                *error = QStringLiteral("Die Vorlage %1 fehlt.")
                             .arg(QDir::toNativeSeparators(QDir(emptyTemplateDir).filePath(name)));
            return false;
        }
        // The damaged file is set aside before the template's bytes are written in its place; if
        // the second file then fails, the first stays restored.
        if (!setAside(path, error) || !writeFileAtomic(path, bytes, error))
            return false;
    }
    return true;
}

QString damagedSettingsRunText(const QStringList& problems)
{
    // Problems stand one per line, followed by a fixed note that the shop is neither built nor
    // published.
    return problems.join(QStringLiteral("\r")) +
           QStringLiteral("\r\rDer Shop wird weder erstellt noch veröffentlicht. Beim nächsten Öffnen des Shops "
                          "können Sie die Werte der Vorlage wiederherstellen.");
}

bool offerShopSettingsRestore()
{
    // Without an open shop, with an unreadable or unknown design name, or with no problems,
    // nothing is asked and false is returned.
    if (appState().currentShop.isEmpty())
        return false;
    QString stored;
    QString design;
    const DesignPlaces places = currentDesignPlaces();
    if (!readShopDesignName(shopDbDir(), &stored, nullptr) ||
        !resolveDesignName(places.designsDir, stored, &design, nullptr))
        return false;
    const QStringList problems = shopSettingsProblems(places, design, emptyTemplateDir());
    if (problems.isEmpty())
        return false;
    MessageRequest ask;
    ask.type = MsgType::Warning;
    ask.buttons = MsgButtons::YesNo;
    // The default answer is No, so only an explicit Yes restores anything.
    ask.defaultAnswer = MsgAnswer::No;
    ask.text = problems.join(QStringLiteral("\r")) +
               QStringLiteral("\r\rSollen die Werte der Vorlage wiederhergestellt werden? Die beschädigten Dateien "
                              "bleiben mit der Endung \".defekt-...\" erhalten.\r\rSolange die Dateien beschädigt "
                              "sind, wird der Shop weder erstellt noch veröffentlicht.");
    if (Messages::show(ask) != MsgAnswer::Yes)
        return false;
    QString error;
    // A failed restore is shown to the user; true means the files were restored.
    if (!restoreShopSettings(places, design, emptyTemplateDir(), &error)) {
        showError(error);
        return false;
    }
    return true;
}

} // namespace ladora
