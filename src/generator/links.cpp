/*
 * Builds the HTML and JavaScript fragments that link the generated shop pages together. These are
 * popup calls, frame names numbered by shop, pictures with hyperlinks, submit buttons, and the
 * search and cart boxes, which are either cut into a page template or cut out of it. Most
 * functions read design settings through designVars() and find pictures and templates through the
 * TemplatePlaces they are given. Each function returns a new string and keeps no state of its own,
 * apart from the frame name list, which is built once on first use.
 */
#include "generator/links.h"

#include "design/designvars.h"
#include "design/render.h"
#include "design/renderfill.h"
#include "design/rendertext.h"

namespace ladora {

// Returns the address unchanged unless it is to open in a window and its popup settings ask for a
// popup. The window name is the prefix followed by the id, so prefix "s" and id 12 give the window
// "s12".
QString popupLink(const QString& address, const QString& popupSettings, const QString& windowPrefix, bool inWindow,
                  int id)
{
    if (!inWindow)
        return address;
    const PopupSettings p = PopupSettings::parse(popupSettings);
    if (!p.popup)
        return address;
    // Backslashes become forward slashes so that a Windows-style path works as a URL inside the
    // script call.
    QString a = address;
    a.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass: a second arg() would take URL escapes in the address ("%3D") for markers.
    return QStringLiteral("javascript:popupwin('%1','%2%3',%4,%5,'%6','%7','%8','%9','%10')")
        .arg(a, windowPrefix, QString::number(id), QString::number(p.width), QString::number(p.height),
             yesNo(p.resizable), yesNo(p.navigation), yesNo(p.scrollbars), yesNo(p.navigation), yesNo(p.navigation));
}

const QStringList& frameBaseNames()
{
    // Function-local static: it is built on the first call and shared by every later call, so
    // callers may keep the reference.
    static const QStringList names = {
        QStringLiteral("index_home"),     QStringLiteral("index_left"),        QStringLiteral("index_header"),
        QStringLiteral("index_footer"),   QStringLiteral("index_frameleft"),   QStringLiteral("index_frameright"),
        QStringLiteral("index_frametop"), QStringLiteral("index_framebottom"),
    };
    return names;
}

QString frameName(const QString& base, int shopNr)
{
    // Plain concatenation: "index_home" with shop 3 gives "index_home3", so each shop's frames
    // have their own names.
    return base + QString::number(shopNr);
}

QString frameTarget(const QString& target, int shopNr)
{
    // The match is exact and case-sensitive, so "_blank", "_top" or an unknown name is returned as
    // it came.
    return frameBaseNames().contains(target) ? frameName(target, shopNr) : target;
}

QString pageElementMarkup(const TemplatePlaces& places, const QString& elementId, const QString& pictureVar,
                          const QString& hyperlinkVar, int shopNr)
{
    const QString picture = designVars().get(pictureVar);
    // The setting holds up to four tab-separated fields. value() yields an empty string for any
    // missing field, so a bare address with no tabs still works.
    const QStringList link = designVars().get(hyperlinkVar).split(QLatin1Char('\t'));
    const QString address = link.value(0);
    QString tooltip = link.value(1);
    tooltip.replace(QLatin1Char('"'), QLatin1String("&#34;"));
    bool ok = false;
    // An empty or non-numeric mode reads as 0, which falls through to the shop's home frame below.
    const int mode = link.value(2).trimmed().toInt(&ok);
    QString popup = link.value(3);
    // The stored popup settings use '|' where PopupSettings::parse expects CR.
    popup.replace(QLatin1Char('|'), QLatin1Char('\r'));

    QString target;
    // With no address there is no link, so target stays empty. Mode 1 leaves all frames, mode 2
    // opens a new window, and any other mode loads into this shop's home frame, e.g.
    // "index_home3".
    if (!address.isEmpty()) {
        if (mode == 1)
            target = QStringLiteral("_top");
        else if (mode == 2)
            target = QStringLiteral("_blank");
        else
            target = frameName(QStringLiteral("index_home"), shopNr);
    }
    // A missing picture drops the whole element, even when a hyperlink is set.
    if (pictureLookup(places, picture).isEmpty())
        return {};
    const QString url = pictureUrl(places, picture, true);
    if (address.isEmpty())
        return QStringLiteral("<div id=%1><img src=\"%2\" border=0 alt=\"\"></div>").arg(elementId, url);
    // a linked picture is the link's only text: without a tooltip it is named by the address
    const QString alt =
        tooltip.trimmed().isEmpty() ? QString(address).replace(QLatin1Char('"'), QLatin1String("&#34;")) : tooltip;
    // A popup is used only when the mode asks for a new window; a popup setting under any other
    // mode gives an ordinary link.
    if (mode == 2 && PopupSettings::parse(popup).popup) {
        // The picture variable's name serves as the window prefix with id 0, e.g. "TreeImage1"
        // opens the window "TreeImage10". href="#" together with return false keeps the page
        // itself from following the link.
        const QString click = popupLink(address, popup, pictureVar, true, 0);
        return QStringLiteral("<div id=%1><a href=\"#\" onClick=\"%2;return false;\" target=\"%3\" title=\"%5\">"
                              "<img src=\"%6\" border=0 alt=\"%4\"></a></div>")
            .arg(elementId, click, target, alt, tooltip, url);
    }
    return QStringLiteral("<div id=%1><a href=\"%2\" target=\"%3\" title=\"%5\"><img src=\"%6\" border=0 "
                          "alt=\"%4\"></a></div>")
        .arg(elementId, address, target, alt, tooltip, url);
}

QString submitButtonMarkup(const TemplatePlaces& places, const QString& pictureReference, const QString& caption,
                           const QString& cssClass, int kind)
{
    QString c = caption;
    // The caption goes into single-quoted attributes, so its apostrophes are written as entities.
    c.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    const QString ref = pictureReference.trimmed();
    // Only a non-empty reference that resolves to a picture gives a picture button; otherwise the
    // text button below is used. Kinds 1 and 2 add their onClick handlers, and any other kind
    // gives the plain form.
    if (!ref.isEmpty() && !pictureLookup(places, ref).isEmpty()) {
        const QString url = pictureUrl(places, ref, true);
        switch (kind) {
        case 1:
            return QStringLiteral("<input type=\"image\" src=\"%1\" border=0 alt='%2' title='%3' onClick=\"return "
                                  "CheckKontakt(kform)\">")
                .arg(url, c, c);
        case 2:
            return QStringLiteral("<input type=\"image\" src=\"%1\" border=0 alt='%2' title='%3' "
                                  "onClick=\"javascript:self.close()\">")
                .arg(url, c, c);
        default:
            return QStringLiteral("<input type=\"image\" src=\"%1\" border=0 alt='%2' title='%3'>").arg(url, c, c);
        }
    }
    switch (kind) {
    case 1:
        return QStringLiteral("<input class=%1 type=\"submit\" value='%2' onClick=\"return CheckKontakt(kform)\">")
            .arg(cssClass, c);
    // type=button rather than submit, so closing the window does not also send the form.
    case 2:
        return QStringLiteral("<input class=%1 type=button value='%2' onClick=\"javascript:self.close()\">")
            .arg(cssClass, c);
    default:
        return QStringLiteral("<input class=%1 type=\"submit\" value='%2'>").arg(cssClass, c);
    }
}

QString placeSearchAndCart(const TemplatePlaces& places, const QString& text, const QString& area, bool cartBoxShown,
                           const QString& currency)
{
    QString t = text;
    DesignVars& v = designVars();
    // The box is placed only when search is switched on and its position names this area. In that
    // case the start marker is blanked and the block between the markers is kept.
    if (v.get(u"VisibleSearch") == QLatin1String("1") && v.get(u"PosSearch") == area) {
        fillAll(t, u"{SEARCH_START}", QString());
        QString caption = v.get(u"TextStartSuche");
        if (caption.isEmpty())
            caption = QStringLiteral("Start");
        fillFirst(t, u"{BUTTON_SEARCH}",
                  submitButtonMarkup(places, v.get(u"gSearch"), caption, QStringLiteral("buttonsearch"), 0));
    } else {
        // cutBlock needs both markers in place, so the end markers are blanked only after both
        // decisions, further down.
        cutBlock(t, u"{SEARCH_START}", u"{SEARCH_ENDE}");
    }
    // The cart box needs both the caller's flag and a design position that names this area.
    if (cartBoxShown && v.get(u"PosCart") == area) {
        fillAll(t, u"{STYLE_CART_START}", QString());
        fillAll(t, u"{CART_START}", QString());
        fillFirst(t, u"{WAEHRUNG}", currency);
        t = fillCartBox(t);
    } else {
        cutBlock(t, u"{STYLE_CART_START}", u"{STYLE_CART_ENDE}");
        cutBlock(t, u"{CART_START}", u"{CART_ENDE}");
    }
    // These fills run in every case, so a kept block has no markers left and the position values
    // are set even where the search block was cut.
    fillAll(t, u"{EINBLENDEN}", QString());
    fillAll(t, u"{POS_SEARCH_LEFT}", v.get(u"PosSearchLeft"));
    fillAll(t, u"{POS_SEARCH_TOP}", v.get(u"PosSearchTop"));
    t = removeEinblendenRules(t);
    fillAll(t, u"{SEARCH_ENDE}", QString());
    fillAll(t, u"{STYLE_CART_ENDE}", QString());
    fillAll(t, u"{CART_ENDE}", QString());
    return t;
}

// A valid web address is returned exactly as given, untrimmed. Anything else is trimmed and looked
// up as a template name, and the result may be empty.
QString linkAddress(const TemplatePlaces& places, const QString& text)
{
    if (isValidWebAddress(text))
        return text;
    return templateLookup(places, text.trimmed());
}

bool isLocalPageOrWebAddress(const TemplatePlaces& places, const QString& text)
{
    const QString t = text.trimmed();
    // A name that resolves to a template counts only when it has no backslash and no leading '/'.
    // Text that finds no template is judged as a web address instead.
    if (!t.isEmpty() && !templateLookup(places, t).isEmpty())
        return !t.contains(QLatin1Char('\\')) && !t.startsWith(QLatin1Char('/'));
    return isValidWebAddress(t);
}

} // namespace ladora
