#include "support/platform.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ladora {

QString currentUserKey()
{
#ifdef Q_OS_UNIX
    return QStringLiteral("uid:") + QString::number(::getuid());
#else
    // Without a numeric user id the profile folder names the account.
    return QStringLiteral("home:") + QDir::homePath();
#endif
}

} // namespace ladora
