#pragma once
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace ladora {

// Full path of the picture a stored reference names (the picture lookup of the open shop and its
// design); empty when there is none.
QString resolvePictureReference(const QString& reference);

// True while the Ctrl key is held.
bool ctrlHeld();

// The "Abbildung wählen" chooser: opens "Bild wählen" at the current picture, in icon mode only
// GIF pictures of at most 18 x 18 pixels; a file that is no picture is refused. When copyToShop
// says so as the result is taken over (by default: Ctrl held) the file is copied into copyFolder
// first (empty: the shop's images folder). Returns whether a file was chosen; reference then holds
// the stored form.
bool choosePictureReference(QWidget* parent, QString* reference, bool iconMode,
                            const std::function<bool()>& copyToShop = ctrlHeld, const QString& copyFolder = {});

// The chooser behind a picture field of the page editors: the chosen picture goes into target, which
// gets the focus. A picture outside the shop and the design folders is refused with a message that
// names the field (it would be lost with a copy of the shop). True when target took a picture.
bool choosePictureInto(QWidget* parent, QLineEdit* target, bool iconMode);

} // namespace ladora
