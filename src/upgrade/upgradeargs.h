#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

// What the command line of ladoraupgrade asks for. Without "-nr=" every shop of the register and both
// shop templates are upgraded, without "-design=" every design.
struct UpgradeRequest
{
    bool shopGiven = false;
    int shopNumber = -1; // -1 also for a value that is no number: it matches no register line
    QString design;      // empty: all designs; compared with the folder names without regard to case
};

// Reads the arguments (without the program name): each is unescaped first, then "-nr=" and
// "-design=" are taken from its first character on, with regard to case; anything else is ignored.
UpgradeRequest parseUpgradeArguments(const QStringList& arguments);

} // namespace ladora
