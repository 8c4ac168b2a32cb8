#pragma once
#include "design/renderfill.h"
#include "design/renderplaces.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace ladora {

// What the design placeholder filler needs besides the design variables: the places to find
// pictures in and the values the generation run prepares.
struct RenderContext
{
    TemplatePlaces places;
    bool preview = true;
    int shopNr = 0;
    QString shopName;
    QString browserTitle;                               // {SHOP_NAME}
    QString cartLinkText = QStringLiteral("Warenkorb"); // {LINKTEXT_WARENKORB}
    QString webAddress;                                 // the shop's web address, for the order form targets
    QString contactSentPage;                            // page names without ".html"
    QString contactFailedPage;
    QString orderSentPage;
    QString orderFailedPage;
    QString orderAction; // order script address
    QString orderEmail;  // order e-mail address
};

// The design placeholder filler. One filler serves a whole generation run: the table of
// placeholders is built once, and a value (a picture URL, with its copy) is worked out the first time
// a page needs it and kept. Build a new one when the design changes.
class DesignFiller
{
public:
    explicit DesignFiller(RenderContext context);
    ~DesignFiller();
    DesignFiller(const DesignFiller&) = delete;
    DesignFiller& operator=(const DesignFiller&) = delete;

    // Fills every design placeholder and strips the comment lines. Style sheets live in "css/" and
    // reach the pictures with "../".
    QString fill(const QString& text, bool styleSheet = false) const;
    // The same without the comment-line cleanup, for a caller that does it elsewhere: fill() equals
    // stripCommentLines(fillPlaceholders()).
    QString fillPlaceholders(const QString& text, bool styleSheet = false) const;
    // The table fillPlaceholders() applies, for a text filled in pieces (PlaceholderStep).
    const PlaceholderTable& placeholderTable(bool styleSheet = false) const;
    // Only the picture placeholders (global graphics, background pictures, {G_KREUZ}).
    QString fillPictures(const QString& text, bool styleSheet = false) const;
    // Reads source, fills it and writes target (Windows-1252, byte for byte). A missing source writes
    // nothing and is no error; false with a German message when the target cannot be written.
    bool fillFile(const QString& source, const QString& target, QString* error = nullptr) const;

    const RenderContext& context() const { return m_context; }

private:
    struct Tables;
    RenderContext m_context;
    std::unique_ptr<Tables> m_tables;
};

// One-off forms for single texts; a run keeps one DesignFiller instead.
QString fillDesignPlaceholders(const QString& text, const RenderContext& context);
QString fillPicturePlaceholders(const QString& text, const TemplatePlaces& places, const QString& pagePrefix = {});

// The 650 font and input/button colour placeholders.
QString fillFontPlaceholders(const QString& text);
// The cart box style sheet's placeholders and its heading block.
QString fillCartBox(const QString& text);
// The generator line ({TEXT_WERBUNG} and its font and position).
QString fillGeneratorLine(const QString& text);
// Removes the show-on-hover rules (".einblenden," group and "#einblenden{" rule).
QString removeEinblendenRules(const QString& text);
// Trims every line, drops empty lines and "// " / "///" comment lines (not "// -->"), joins with LF.
QString stripCommentLines(const QString& text);
// stripCommentLines() and toWin1252() in one pass: the bytes of a page for its file.
QByteArray stripCommentLinesToWin1252(QStringView text);

// Attribute makers; each result starts with one blank unless empty.
QString bgColorAttribute(const QString& value);
QString styleAttribute(const QString& value);
QString backgroundAttribute(const TemplatePlaces& places, const QString& value, const QString& pagePrefix = {});
QString tableBorderRule(const QString& value, int table, bool additionalDesign);

// CSS class rules of a presentation style text (key, underline, bold, size index, family index,
// italic, colour; CR separated). With an element name ("Tree", "TreeFirst") missing fields take the
// element's design values and the rule gets the link states and a hover part.
QString cssRulesFromStyleText(const QString& styleText, const QString& element = QString());
// The same for a menu entry in state "TopOn" or "TopOver".
QString cssRulesForMenu(const QString& styleText, const QString& state);
// The rule itself (see above for where the values come from).
QString cssClassRule(const QString& name, const QString& colour, const QString& extra, bool underline, bool bold,
                     bool italic, int sizeIndex, int familyIndex, bool tree);
// "0" followed by ",n" for 1 to 10 times the step.
QString indentList(const QString& step);

} // namespace ladora
