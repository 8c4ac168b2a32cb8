#pragma once
#include "support/shopregister.h"
#include "upgrade/dbupgrade.h"
#include "upgrade/upgradeargs.h"

#include <QString>
#include <QStringList>

namespace ladora {

// How a run reports to its window (or to nobody, unattended and in tests).
class UpgradeObserver
{
public:
    virtual ~UpgradeObserver() = default;
    virtual void setMaximum(int steps) { Q_UNUSED(steps); }
    virtual void setStatus(const QString& text) { Q_UNUSED(text); }
    virtual void step() {}
    // A short pause so the status can be read; the window keeps serving events meanwhile.
    virtual void pause(int ms) { Q_UNUSED(ms); }
};

struct UpgradeSettings
{
    UpgradeRequest request;
    QString webAddress; // the address in the footer link of designs that have none yet
    DbUpgradeOptions database;
};

// One run of the upgrade program over the installation of appState().installDir: the designs, the
// global templates, the shops of the register and the two shop templates. Each design and each shop
// is changed completely or not at all; the first error ends the run.
class UpgradeRun
{
public:
    explicit UpgradeRun(UpgradeSettings settings);

    // Loads the shop register with its clean-up and applies the command line. False with the message
    // when the register can not be read; nothing has been changed then.
    bool prepare(QString* error);
    // No shop left to upgrade: the program ends without showing anything and changes nothing more.
    bool isEmpty() const { return m_shops.isEmpty(); }
    const QList<ShopLine>& shops() const { return m_shops; }
    const QStringList& designs() const { return m_designs; }
    int stepCount() const;

    bool run(UpgradeObserver& observer, QString* error);

private:
    bool upgradeDesign(const QString& design, QString* error);
    bool upgradeGlobalTemplates(QString* error);
    bool upgradeShop(const QString& name, const QString& shopFolder, QString* error);
    bool upgradeTemplateDatabase(const QString& templateFolder, QString* error);

    UpgradeSettings m_settings;
    QList<ShopLine> m_shops;
    QStringList m_designs;
};

} // namespace ladora
