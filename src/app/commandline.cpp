#include "app/commandline.h"
#include "support/appstate.h"
#include "support/shopregister.h"

namespace ladora {

bool readCommandLine(const QStringList& arguments, QString* error)
{
    if (arguments.isEmpty())
        return true;
    AppState& s = appState();
    s.requestedNr = -1;
    bool ok = true;
    for (const QString& arg : arguments) {
        if (arg.startsWith(QLatin1String("-nr="))) {
            bool isNumber = false;
            int nr = arg.mid(4).toInt(&isNumber);
            if (!isNumber || nr < 1)
                continue;
            if (!shopRegister().load(error)) {
                ok = false;
                break;
            }
            const QString name = shopRegister().shopName(nr);
            if (name.isEmpty())
                nr = 0;
            s.currentShop = name;
            s.requestedNr = nr;
            s.shopRequested = nr > 0;
        } else if (arg.startsWith(QLatin1String("-minimize"))) {
            s.minimizedStart = true;
        } else if (arg.startsWith(QLatin1String("-start"))) {
            s.autoStart = true;
        }
    }
    s.autoStart = s.autoStart && s.requestedNr > 0;
    return ok;
}

} // namespace ladora
