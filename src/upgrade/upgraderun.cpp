/*
 * Runs one upgrade pass over an installation, in a fixed order. prepare filters the shop register
 * and the design folders by the command-line request. run then handles the chosen designs, the
 * global templates and the chosen shops, plus the empty and demo shop templates when no single
 * shop was requested. Each private helper plans file changes, applies them and turns any failure
 * into a German message naming the item; the first failure ends run. The observer receives the
 * step count first, then a status, a pause and one step for each item.
 */
#include "upgrade/upgraderun.h"
#include "design/designfiles.h"
#include "support/fileio.h"
#include "support/installation.h"
#include "upgrade/designupgrade.h"
#include "upgrade/filechanges.h"

#include <QDir>

namespace ladora {

namespace {

// Pause between showing a status and starting its work, so the text stays readable.
constexpr int kPauseMs = 100;

const QString kDesignFile = QStringLiteral("design.dat");

} // namespace

UpgradeRun::UpgradeRun(UpgradeSettings settings) : m_settings(std::move(settings)) {}

bool UpgradeRun::prepare(QString* error)
{
    // Cleared so that calling prepare again does not append the same entries twice.
    m_shops.clear();
    m_designs.clear();
    if (!shopRegister().load(error, false))
        return false;
    // With a requested shop, only the register line with that number is kept; when no line
    // matches, m_shops stays empty and isEmpty reports true.
    for (const ShopLine& line : shopRegister().lines())
        if (!m_settings.request.shopGiven || line.number == m_settings.request.shopNumber)
            m_shops.append(line);
    // An empty design request keeps every design; otherwise names match regardless of case.
    for (const QString& design : designList(designsDir()))
        if (m_settings.request.design.isEmpty() || design.compare(m_settings.request.design, Qt::CaseInsensitive) == 0)
            m_designs.append(design);
    return true;
}

int UpgradeRun::stepCount() const
{
    // For example, 3 shops, 2 designs and no requested shop give 3 + 2 + 2 = 7; the global
    // templates add no step.
    return int(m_shops.size()) + (m_settings.request.shopGiven ? 0 : 2) + int(m_designs.size());
}

bool UpgradeRun::run(UpgradeObserver& observer, QString* error)
{
    observer.setMaximum(stepCount());
    for (const QString& design : m_designs) {
        observer.setStatus(QStringLiteral("Design: %1").arg(design));
        observer.pause(kPauseMs);
        if (!upgradeDesign(design, error))
            return false;
        observer.step();
    }
    // The global templates are handled between the designs and the shops.
    if (!upgradeGlobalTemplates(error))
        return false;

    for (const ShopLine& shop : m_shops) {
        observer.setStatus(QStringLiteral("Shop: %1").arg(shop.name));
        observer.pause(kPauseMs);
        // Each shop folder is named by its register number, so shop 4 lives in shopsDir()/4.
        if (!upgradeShop(shop.name, shopsDir() + QLatin1Char('/') + QString::number(shop.number), error))
            return false;
        observer.step();
    }

    if (!m_settings.request.shopGiven) {
        observer.setStatus(QStringLiteral("Shop: Neu"));
        observer.pause(kPauseMs);
        if (!upgradeTemplateDatabase(emptyTemplateDir(), error))
            return false;
        observer.step();
        observer.pause(kPauseMs);
        observer.setStatus(QStringLiteral("Shop: DemoShop"));
        if (!upgradeTemplateDatabase(demoTemplateDir(), error))
            return false;
        observer.step();
    }
    observer.pause(kPauseMs);
    return true;
}

bool UpgradeRun::upgradeDesign(const QString& design, QString* error)
{
    const QString folder = designsDir() + QLatin1Char('/') + design;
    FileChanges changes;
    QString message;
    // Both plans collect into one FileChanges, and apply runs only when both succeed; message
    // holds the text of whichever step failed.
    if (planDesignFileUpgrade(fileInFolder(folder, kDesignFile), m_settings.webAddress, &changes, &message) &&
        planTemplatePatch(folder, &changes, &message) && changes.apply(&message))
        return true;
    if (error)
        *error = QStringLiteral("Das Design '%1' kann nicht angepasst werden; es bleibt unverändert.\r\r%2")
                     .arg(design, message);
    return false;
}

bool UpgradeRun::upgradeGlobalTemplates(QString* error)
{
    FileChanges changes;
    QString message;
    if (planTemplatePatch(globalTemplatesDir(), &changes, &message) && changes.apply(&message))
        return true;
    if (error)
        *error = QStringLiteral("Die Vorlagen in '%1' können nicht angepasst werden; sie bleiben unverändert.\r\r%2")
                     .arg(QDir::toNativeSeparators(globalTemplatesDir()), message);
    return false;
}

bool UpgradeRun::upgradeShop(const QString& name, const QString& shopFolder, QString* error)
{
    FileChanges changes;
    const QString designFile = fileInFolder(shopFolder, kDesignFile);
    // The shop's design file is written inside the database transaction, so both change together.
    auto writeDesign = [&](QString* message) {
        return planDesignFileUpgrade(designFile, m_settings.webAddress, &changes, message) && changes.apply(message);
    };
    QString message;
    const DbUpgradeOutcome outcome =
        upgradeDatabase(shopFolder + QStringLiteral("/db"), m_settings.database, writeDesign, &message);
    bool ok = outcome == DbUpgradeOutcome::Done;
    // Skipped leaves the database untouched, so the design file is written on its own here.
    if (outcome == DbUpgradeOutcome::Skipped)
        ok = writeDesign(&message);
    if (ok)
        return true;
    // Undoes whatever the changes applied, whether the write ran inside the database callback or
    // after it.
    changes.undo();
    if (error)
        *error = QStringLiteral("Der Shop '%1' kann nicht angepasst werden; er bleibt unverändert.\r\r%2")
                     .arg(name, message);
    return false;
}

bool UpgradeRun::upgradeTemplateDatabase(const QString& templateFolder, QString* error)
{
    QString message;
    // No callback is passed, and Skipped counts as success just like Done.
    if (upgradeDatabase(templateFolder + QStringLiteral("/db"), m_settings.database, {}, &message) !=
        DbUpgradeOutcome::Failed)
        return true;
    if (error)
        *error = QStringLiteral("Die Shopvorlage '%1' kann nicht angepasst werden; sie bleibt unverändert.\r\r%2")
                     .arg(QDir::toNativeSeparators(templateFolder), message);
    return false;
}

} // namespace ladora
