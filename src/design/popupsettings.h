#pragma once
#include <QString>

namespace ladora {

// Popup window settings: six CR separated fields (popup on, width, height, navigation, resizable,
// scroll bars). A width or height that is not a number falls back to WidthWindow / HeightWindow,
// then to 630 / 510.
struct PopupSettings
{
    bool popup = false;
    int width = 630;
    int height = 510;
    bool navigation = false;
    bool resizable = false;
    bool scrollbars = false;

    static PopupSettings parse(const QString& text);
    // The stored form: "1" or empty for the popup, the sizes, "1" or "0" for each flag.
    QString text() const;
};

// A picture's hyperlink setting: address TAB tooltip TAB target mode (0 normal, 1 whole page, 2 new
// window) TAB the popup settings with '|' for each CR.
struct HyperlinkValue
{
    QString address;
    QString hint;
    int mode = 0;
    PopupSettings popup;

    static HyperlinkValue parse(const QString& text);
    QString text() const;
};

} // namespace ladora
