#pragma once
#include <QString>

namespace ladora {

// The installation folder of a run. The program's own folder when it is writable (the portable tree,
// a copy the user owns); otherwise, as after a system-wide install, a folder of the user's own below
// the XDG data folder, seeded from the program's folder on first use.
struct InstallationFolder
{
    QString path; // empty when no folder could be made
    bool perUser = false;
    QString error; // German, naming the folder, when path is empty
};

InstallationFolder chooseInstallationFolder(const QString& programDir, const QString& userDir);

// ~/.local/share/ladora (XDG_DATA_HOME/ladora).
QString userInstallationDir();

// The per-user folder, seeded from programDir when it does not exist yet: the templates, designs and
// lists are copied into a temporary folder beside it, which is then renamed into place, so the folder
// is either complete or absent. Leftovers of a seeding that was cut short are removed first.
InstallationFolder seedUserFolder(const QString& programDir, const QString& userDir);

} // namespace ladora
