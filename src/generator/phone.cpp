#include "generator/frames.h"

#include "generator/runstate.h"
#include "generator/runtext.h"
#include "support/jsstring.h"

namespace ladora {

using namespace gen;

namespace {

// A colour of the design as a CSS value; the design stores most with "#", some without.
QString cssColour(const QString& value, const char* fallback)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return QLatin1String(fallback);
    return v.contains(QLatin1Char('#')) ? v : QLatin1Char('#') + v;
}

QString plainForScript(const QString& text)
{
    return jsString(captionToText(text).simplified(), JsQuote::Single);
}

void keepOrDrop(QString& text, QStringView start, QStringView end, bool keep)
{
    if (keep)
        keepBlock(text, start, end);
    else
        dropBlock(text, start, end);
}

} // namespace

// The narrow-screen presentation's style sheet and script, from the design like the frames' files:
// the head takes the header's colour and the title font, the drawer the tree's colours and fonts, the
// cart button the button colours; the script loads only what the shop has (cart, menu, search).
void buildPhoneFiles(RunState& st)
{
    if (!templatePath(st, QStringLiteral("css_mobil.css"), QStringLiteral("css")).isEmpty()) {
        QString css = readTemplate(st, QStringLiteral("css_mobil.css"), QStringLiteral("css"));
        fillAll(css, u"{COL_HEADER}", cssColour(var(u"ColorHeader"), "#FFFFFF"));
        fillAll(css, u"{COL_TREE}", cssColour(var(u"ColorTree"), "#FFFFFF"));
        fillAll(css, u"{COL_TREE_SELECTED}", cssColour(var(u"ColorTreeSelected"), "transparent"));
        fillTreeFonts(css);
        fillFonts(st, css);
        fillDesign(st, css, true);
        st.writeExport(QStringLiteral("css/css_mobil.css"), css);
    }

    if (templatePath(st, QStringLiteral("js_mobil.js"), QStringLiteral("js")).isEmpty())
        return;
    QString js = readTemplate(st, QStringLiteral("js_mobil.js"), QStringLiteral("js"));
    keepOrDrop(js, u"{MOBIL_KORB_START}", u"{MOBIL_KORB_ENDE}", st.cartPresent);
    keepOrDrop(js, u"{MOBIL_MENU_START}", u"{MOBIL_MENU_ENDE}", st.menuPresent);
    keepOrDrop(js, u"{MOBIL_SUCHE_START}", u"{MOBIL_SUCHE_ENDE}", var(u"VisibleSearch") == QLatin1String("1"));
    QString title = captionToText(var(u"ShopTitel")).simplified();
    if (title.isEmpty())
        title = captionToText(st.browserTitle).simplified();
    fillAll(js, u"{MOBIL_TITEL}", jsString(title, JsQuote::Single));
    const QString logo = var(u"Logo");
    fillAll(js, u"{MOBIL_LOGO}", pictureExists(st, logo) ? jsString(pictureUrl(st, logo), JsQuote::Single) : QString());
    const QString back = var(u"HGHeader");
    fillAll(js, u"{MOBIL_KOPFBILD}",
            pictureExists(st, back) ? jsString(pictureUrl(st, back), JsQuote::Single) : QString());
    QString search = plainForScript(var(u"TextSuchen"));
    fillAll(js, u"{MOBIL_TEXT_SUCHEN}", search.isEmpty() ? QStringLiteral("Suchen") : search);
    QString start = plainForScript(var(u"TextStartSuche"));
    fillAll(js, u"{MOBIL_TEXT_STARTSUCHE}", start.isEmpty() ? QStringLiteral("Start") : start);
    fillDesign(st, js);
    st.writeExport(QStringLiteral("js/js_mobil.js"), js);
}

} // namespace ladora
