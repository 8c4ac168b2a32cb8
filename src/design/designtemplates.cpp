/*
 * Checks a proposed design template name: blank or dot-led names are refused here, all others by
 * shopNameError with the design message.
 */
#include "design/designtemplates.h"
#include "support/namecheck.h"

namespace ladora {

QString designNameRefusal(const QString& name)
{
    const QString invalid = QStringLiteral("Designname unzulässig!");
    if (name.trimmed().isEmpty() || name.startsWith(u'.'))
        return invalid;
    return shopNameError(name, invalid);
}

} // namespace ladora
