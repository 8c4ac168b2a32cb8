var defcolor = {"border":"{COLOR_MENU_BORDER}", "shadow":"{COLOR_MENU_SHADOW}", "bgON":"{COLOR_MENU_BUTTON}", "bgOVER":"{COLOR_MENU_BUTTON_OVER}"};
var defcss = {"ON":"clsMenuItemOn", "OVER":"clsMenuItemOver"};
var M_FIRST = {"border":{WIDTH_MENU_BORDER}, "borders":[{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER}], "shadow":{WIDTH_MENU_SHADOW}, "color":defcolor, "css":defcss};
var M_NEXT = {"border":{WIDTH_MENU_BORDER}, "borders":[{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER},{WIDTH_MENU_BORDER},0], "shadow":{WIDTH_MENU_SHADOW}, "color":defcolor, "css":defcss};
var MENU_SIZE = {"width":{WIDTH_MENU_ITEM}, "height":{HEIGHT_MENU}};
{MENU_DEFS}
var MENU_ITEMS = [
{MENU_ITEMS}
];
