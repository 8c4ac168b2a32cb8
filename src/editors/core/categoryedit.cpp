/*
 * Converts a tree node's cells to and from the flat CategoryValues record the category editor
 * works on, compares two such records field by field, and validates them before writing. fromNode
 * reads each cell and normalizes flags and numbers, and writeTo stores them back in the same
 * cells. checkCategory runs its tests in a fixed order and returns the first SetupProblem, a
 * message plus the key of the field to point at, or an empty one. readPopupSize parses typed popup
 * dimensions with the same 10 to 1000 range that checkCategory applies to stored ones.
 */
#include "editors/core/categoryedit.h"

#include "design/designvars.h"
#include "editors/core/editorplaces.h"
#include "editors/core/linkrecords.h"
#include "support/namecheck.h"

namespace ladora {

namespace {

// Flags are stored as "Y" for on and an empty string for off; fromNode treats any cell other than
// exactly "Y" as off.
QString yes(bool on)
{
    return on ? QStringLiteral("Y") : QString();
}

// Inclusive range for popup width and height: 10 and 1000 pass, 9 and 1001 fail.
bool sizeOk(int v)
{
    return v >= 10 && v <= 1000;
}

// Field-by-field equality of the popup settings, used by CategoryValues::operator==.
bool samePopup(const PopupSettings& a, const PopupSettings& b)
{
    return a.popup == b.popup && a.width == b.width && a.height == b.height && a.navigation == b.navigation &&
           a.resizable == b.resizable && a.scrollbars == b.scrollbars;
}

} // namespace

// Width is checked before height, so when both are invalid only the width problem is reported.
// Text that does not parse, such as "abc" or an empty field, fails like an out-of-range number,
// while " 200 " passes because it is trimmed first. popup is written only when both pass, so on
// failure it keeps its old size.
SetupProblem readPopupSize(const QString& widthText, const QString& heightText, PopupSettings* popup)
{
    bool ok = false;
    const int w = widthText.trimmed().toInt(&ok);
    if (!ok || !sizeOk(w))
        return {QStringLiteral("Breite:\r\rGeben Sie für das Popupfenster eine Breite von 10 bis 1000 an!"),
                QStringLiteral("PopupWidth")};
    const int h = heightText.trimmed().toInt(&ok);
    if (!ok || !sizeOk(h))
        return {QStringLiteral("Höhe:\r\rGeben Sie für das Popupfenster eine Höhe von 10 bis 1000 an!"),
                QStringLiteral("PopupHeight")};
    popup->width = w;
    popup->height = h;
    return {};
}

PopupSettings defaultPopup()
{
    // The defaults are whatever PopupSettings::parse produces for "1", not values set here.
    return PopupSettings::parse(QStringLiteral("1"));
}

CategoryValues CategoryValues::fromNode(const TShopTreeNode& node)
{
    CategoryValues v;
    v.name = node.caption;
    v.visible = node.cell(CellVisible) == QLatin1String("Y");
    v.subtitle = node.cell(CellSubtitle);
    v.description = node.cell(CellDescription);
    v.picture = node.cell(CellPicture);
    v.metatags = node.cell(CellMetaTags);
    bool ok = false;
    // A cell that is not a number or lies outside 0 to 3 falls back to 0; for example "7" and "x"
    // both give 0.
    v.metaMode = node.cell(CellMetaMode).trimmed().toInt(&ok);
    if (!ok || v.metaMode < 0 || v.metaMode > 3)
        v.metaMode = 0;
    v.menuPicture = node.cell(CellMenuPicture);
    v.menuStyle = node.cell(CellMenuStyle);
    // alignmentIndex maps the text to an index, so "links" and "left" both read as 0 and unknown
    // text reads as -1.
    v.alignment = alignmentIndex(node.cell(CellAlignment));
    v.external = node.cell(CellExternal) == QLatin1String("Y");
    v.infoWindow = node.cell(CellInfoWindow) == QLatin1String("Y");
    v.link = node.cell(CellUrl);
    v.heading = node.cell(CellHeading);
    // Any target other than the whole-page value reads as normal, and writeTo then stores the
    // normal target, so an unrecognized target is replaced on the next write.
    v.wholePage = node.cell(CellTarget) == QLatin1String(kTargetWholePage);
    v.popup = PopupSettings::parse(node.cell(CellPopup));
    v.noFooter = node.cell(CellNoFooter) == QLatin1String("Y");
    return v;
}

void CategoryValues::writeTo(TShopTreeNode* node) const
{
    node->caption = name;
    node->setCell(CellVisible, yes(visible));
    node->setCell(CellSubtitle, subtitle);
    node->setCell(CellDescription, description);
    node->setCell(CellPicture, picture);
    node->setCell(CellMetaTags, metatags);
    node->setCell(CellMetaMode, QString::number(metaMode));
    node->setCell(CellMenuPicture, menuPicture);
    node->setCell(CellMenuStyle, menuStyle);
    // Index -1 writes an empty cell, which reads back as -1, so an unset alignment survives a
    // round trip.
    node->setCell(CellAlignment, alignmentValue(alignment));
    node->setCell(CellExternal, yes(external));
    node->setCell(CellInfoWindow, yes(infoWindow));
    node->setCell(CellUrl, link);
    node->setCell(CellHeading, heading);
    node->setCell(CellTarget, QString::fromLatin1(wholePage ? kTargetWholePage : kTargetNormal));
    node->setCell(CellPopup, popup.text());
    node->setCell(CellNoFooter, yes(noFooter));
}

bool CategoryValues::operator==(const CategoryValues& o) const
{
    return name == o.name && visible == o.visible && subtitle == o.subtitle && description == o.description &&
           picture == o.picture && metatags == o.metatags && metaMode == o.metaMode && menuPicture == o.menuPicture &&
           menuStyle == o.menuStyle && alignment == o.alignment && external == o.external &&
           infoWindow == o.infoWindow && link == o.link && heading == o.heading && wholePage == o.wholePage &&
           samePopup(popup, o.popup) && noFooter == o.noFooter;
}

SetupProblem checkCategory(const CategoryValues& v, const TemplatePlaces& places)
{
    // The checks run in order and stop at the first failure; the second value of each result names
    // the field the dialog should point to.
    if (v.name.trimmed().isEmpty())
        return {QStringLiteral("Geben Sie einen Kategorienamen an!"), QStringLiteral("Name")};
    if (const QString error = textNameError(v.name, QStringLiteral("Name")); !error.isEmpty())
        return {error, QStringLiteral("Name")};
    // The link is tested only for external pages; for internal pages any link text passes.
    if (v.external && !isLinkTarget(places, v.link))
        return {QStringLiteral("Geben Sie einen Link in Form: http://... bzw. https://... an!"),
                QStringLiteral("Link")};
    // Popup size matters only when an external page opens in an info window with the popup
    // switched on.
    if (v.external && v.infoWindow && v.popup.popup) {
        if (!sizeOk(v.popup.width))
            return {QStringLiteral("Breite:\r\rGeben Sie für das Popupfenster eine Breite von 10 bis 1000 an!"),
                    QStringLiteral("PopupWidth")};
        if (!sizeOk(v.popup.height))
            return {QStringLiteral("Höhe:\r\rGeben Sie für das Popupfenster eine Höhe von 10 bis 1000 an!"),
                    QStringLiteral("PopupHeight")};
    }
    // Pictures are checked only for internal pages; an external page skips the location test.
    if (!v.external && pictureOutsideShop(places, v.picture))
        return {pictureOutsideMessage(QStringLiteral("Abbildung:"), v.picture), QStringLiteral("Picture")};
    return {};
}

} // namespace ladora
