/*
 * Parses the start options into the shared app state and keeps the number given by "-nr=" in a
 * function-local static, so the shop can be looked up again once the register can be read.
 * readCommandLine runs first. resolveRequestedShop repeats the lookup later, but only while no
 * shop has been found. requestedShopProblem then explains in German why the requested shop is
 * unavailable, checking the shop folder before the register entry.
 */
#include "app/commandline.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/shopregister.h"

#include <QDir>
#include <QFileInfo>

namespace ladora {

namespace {

// Holds the last valid "-nr=" value across calls, where 0 means none was given or it was unusable.
// It is returned by reference so readCommandLine can reset and set it.
int& askedNumber()
{
    static int nr = 0;
    return nr;
}

void lookUp(int nr)
{
    AppState& s = appState();
    const QString name = shopRegister().shopName(nr);
    s.currentShop = name;
    // An unknown number leaves currentShop empty, requestedNr at 0 and shopRequested false, so the
    // autoStart check in readCommandLine fails.
    s.requestedNr = name.isEmpty() ? 0 : nr;
    s.shopRequested = !name.isEmpty();
}

} // namespace

bool readCommandLine(const QStringList& arguments, QString* error)
{
    // Reset before the empty check so that a previous parse never leaves a stale number for
    // resolveRequestedShop.
    askedNumber() = 0;
    if (arguments.isEmpty())
        return true;
    AppState& s = appState();
    // -1 marks that options were read; it stays -1 when no usable "-nr=" follows, which keeps
    // autoStart off below.
    s.requestedNr = -1;
    bool ok = true;
    bool nrGiven = false;
    for (const QString& arg : arguments) {
        if (arg.startsWith(QLatin1String("-nr="))) {
            nrGiven = true;
            bool isNumber = false;
            const int nr = arg.mid(4).toInt(&isNumber);
            // A non-number or a value below 1, such as "-nr=0" or "-nr=x", is skipped but still
            // counts as given for startRequested.
            if (!isNumber || nr < 1)
                continue;
            askedNumber() = nr;
            // The register is loaded for each usable "-nr=" argument; with several, the last one
            // found decides the state.
            if (!shopRegister().load(error)) {
                // A damaged register clears the request and parsing goes on; the number stays in
                // askedNumber so resolveRequestedShop can retry later.
                if (shopRegister().damaged()) {
                    s.currentShop.clear();
                    s.requestedNr = 0;
                    s.shopRequested = false;
                    continue;
                }
                ok = false;
                break;
            }
            lookUp(nr);
        } else if (arg.startsWith(QLatin1String("-minimize"))) {
            s.minimizedStart = true;
        } else if (arg.startsWith(QLatin1String("-start"))) {
            s.autoStart = true;
        }
    }
    // a scheduled run must end even when its shop is not there: no dialog may wait for it
    s.startRequested = s.autoStart && nrGiven;
    // autoStart survives only when a shop was found (requestedNr > 0). For example, "-start -nr=7"
    // with no shop 7 sets startRequested but clears autoStart.
    s.autoStart = s.autoStart && s.requestedNr > 0;
    return ok;
}

void resolveRequestedShop()
{
    // Skipped when the shop was already found or when no usable number was given.
    if (askedNumber() > 0 && !appState().shopRequested)
        lookUp(askedNumber());
}

QString requestedShopProblem()
{
    const AppState& s = appState();
    if (s.shopRequested)
        return {};
    const QString prefix = QStringLiteral("Automatischer Lauf abgebrochen: ");
    const int nr = askedNumber();
    if (nr < 1)
        return prefix + QStringLiteral("\"-nr=\" nennt keine gültige Shopnummer.");
    // The folder check comes first, so a missing directory is reported before a missing register
    // entry.
    const QString folder = shopsDir() + QLatin1Char('/') + QString::number(nr);
    if (!QFileInfo(folder).isDir())
        return prefix + QStringLiteral("Das Verzeichnis %1 des Shops Nr. %2 fehlt.")
                            .arg(QDir::toNativeSeparators(folder))
                            .arg(nr);
    return prefix + QStringLiteral("Der Shop Nr. %1 ist im Shopregister %2 nicht eingetragen.")
                        .arg(nr)
                        .arg(QDir::toNativeSeparators(registerFile()));
}

} // namespace ladora
