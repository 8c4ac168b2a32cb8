#include "design/designtemplates.h"

namespace ladora {

QString designNameRefusal(const QString& name)
{
    const QString invalid = QStringLiteral("Designname unzulässig!");
    if (name.trimmed().isEmpty() || name.startsWith(u'.'))
        return invalid;
    static const QString kAllowed = QStringLiteral(" &()+-.[]_ßäöü");
    for (const QChar c : name.toLower()) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || kAllowed.contains(c);
        if (!ok)
            return invalid + QStringLiteral("\r\rZeichnen %1 ist unzulässig").arg(c);
    }
    return QString();
}

} // namespace ladora
