#pragma once
#include "design/popupsettings.h"
#include "design/renderplaces.h"

#include <QString>
#include <QStringList>

namespace ladora {

// The address, or with inWindow set and a popup asked for, the popupwin() call that opens it.
QString popupLink(const QString& address, const QString& popupSettings, const QString& windowPrefix, bool inWindow,
                  int id);

// The frame pages' base names ("index_home", "index_left", …) and their frame names: base name and
// shop number ("index_home3").
const QStringList& frameBaseNames();
QString frameName(const QString& base, int shopNr);
// A link target naming a frame page becomes that frame's name; other targets stay.
QString frameTarget(const QString& target, int shopNr);

// Markup of a picture placed on the header, footer, tree or a side frame, with its hyperlink setting
// (address TAB tooltip TAB target mode TAB popup settings with '|' for CR). Empty when the picture is
// not found.
QString pageElementMarkup(const TemplatePlaces& places, const QString& elementId, const QString& pictureVar,
                          const QString& hyperlinkVar, int shopNr);

// Submit button: kind 0 plain, 1 contact form (checks the form first), 2 closes the window. A picture
// that is found makes it a picture button.
QString submitButtonMarkup(const TemplatePlaces& places, const QString& pictureReference, const QString& caption,
                           const QString& cssClass, int kind);

// Puts the search box and the cart box into the header, footer or tree page ("header", "footer",
// "tree") or cuts them, as the design says.
QString placeSearchAndCart(const TemplatePlaces& places, const QString& text, const QString& area, bool cartBoxShown,
                           const QString& currency);

// The plain text or the template file a link opens: a web address as it is, else its template.
QString linkAddress(const TemplatePlaces& places, const QString& text);
// A template of that name without backslash and not beginning with '/', or a valid web address.
bool isLocalPageOrWebAddress(const TemplatePlaces& places, const QString& text);

} // namespace ladora
