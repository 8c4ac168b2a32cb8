#pragma once
#include "design/renderplaces.h"

#include <QString>

namespace ladora {

// The places the editors look up templates and pictures in: the installation, the open shop and its
// design; nothing is exported.
TemplatePlaces editorPlaces();

// The link test of the editors: after trimming, a template of the design (no backslash, not
// beginning with "/") or a valid web address.
bool isLinkTarget(const TemplatePlaces& places, const QString& text);
bool isLinkTarget(const QString& text);

// A picture reference that names a file outside the installation (its designs, pool and shops), the
// shop folder and the picture import folders. Such a picture is lost with a copy of the shop and
// cannot be published reliably; the editors refuse it unless it is copied into the shop first.
bool pictureOutsideShop(const TemplatePlaces& places, const QString& reference);
// The refusal, naming the field.
QString pictureOutsideMessage(const QString& field, const QString& reference);

} // namespace ladora
