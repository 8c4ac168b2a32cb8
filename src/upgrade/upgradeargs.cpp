/*
 * Scans the arguments in order, so a later "-nr=" or "-design=" overrides an earlier one.
 */
#include "upgrade/upgradeargs.h"
#include "support/tools.h"

namespace ladora {

UpgradeRequest parseUpgradeArguments(const QStringList& arguments)
{
    UpgradeRequest request;
    for (const QString& raw : arguments) {
        const QString arg = unescapeArgument(raw);
        if (arg.startsWith(QLatin1String("-nr="))) {
            bool ok = false;
            const int nr = arg.mid(4).trimmed().toInt(&ok);
            request.shopGiven = true;
            // "-nr=abc" still counts as a shop given, with number -1; "-nr= 12 " gives 12 after
            // trimming.
            request.shopNumber = ok ? nr : -1;
        } else if (arg.startsWith(QLatin1String("-design="))) {
            request.design = arg.mid(8);
        }
    }
    return request;
}

} // namespace ladora
