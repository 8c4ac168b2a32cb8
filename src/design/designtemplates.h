#pragma once
#include <QString>

namespace ladora {

// The check of a new design template name: empty, blank, beginning with '.' (such a folder is never
// listed) or holding a character outside letters, digits, blank and "&()+-.[]_ßäöü" is refused with
// "Designname unzulässig!" (and the character). Empty when the name is fine.
QString designNameRefusal(const QString& name);

} // namespace ladora
