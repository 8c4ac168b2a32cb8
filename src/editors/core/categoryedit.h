#pragma once
#include "data/shoptree.h"
#include "design/popupsettings.h"
#include "design/renderplaces.h"
#include "editors/core/shopsetup.h"

#include <QString>

namespace ladora {

// Where a page opens when it is not an info window: "Normal" (the shop's main frame) or "Auf ganzer
// Seite" ("_top").
inline constexpr const char* kTargetNormal = "index_home";
inline constexpr const char* kTargetWholePage = "_top";

// Width and height of a popup window as typed: whole numbers from 10 to 1000.
SetupProblem readPopupSize(const QString& widthText, const QString& heightText, PopupSettings* popup);
// "Popupfenster:" with "Standardwerte": popup on, the design's window size (or 630 by 510), flags off.
PopupSettings defaultPopup();

// The category editor's view of a tree node record.
struct CategoryValues
{
    QString name;            // the caption (may hold HTML)
    bool visible = false;    // cell 0
    QString subtitle;        // 1
    QString description;     // 2
    QString picture;         // 3
    QString metatags;        // 7
    int metaMode = 0;        // 8: 0 from the home page, 1 from the parent, 2 own, 3 none
    QString menuPicture;     // 9
    QString menuStyle;       // 10
    int alignment = -1;      // 11: 0 left, 1 center, 2 right, -1 none
    bool external = false;   // 12
    bool infoWindow = false; // 13
    QString link;            // 14
    QString heading;         // 15
    bool wholePage = false;  // 16 "_top"
    PopupSettings popup;     // 18
    bool noFooter = false;   // 19

    static CategoryValues fromNode(const TShopTreeNode& node);
    // Writes the caption and cells 0 to 3 and 7 to 19 (cell 17, the run's working cell, stays).
    void writeTo(TShopTreeNode* node) const;
    bool operator==(const CategoryValues& o) const;
};

// The checks before the values are written: a name that passes the category name test, a link that
// passes the link test when the page is external, a popup size between 10 and 1000, a picture inside
// the shop's or the design's folders.
SetupProblem checkCategory(const CategoryValues& values, const TemplatePlaces& places);

} // namespace ladora
