#pragma once
#include <QString>
#include <QStringView>
#include <vector>

#include "design/render.h"
#include "design/renderfill.h"
#include "design/rendertext.h"

namespace ladora {

struct RunState;

// The text operations the page builders share, bound to the run's folders and design. Thin
// wrappers over the template engine and the design filler, so the builders read as the page rules.
namespace gen {

inline void removeFirst(QString& text, QStringView placeholder)
{
    fillFirst(text, placeholder, QString());
}
inline void removeAll(QString& text, QStringView placeholder)
{
    fillAll(text, placeholder, QString());
}
// Cuts a block and removes its end marker.
void dropBlock(QString& text, QStringView start, QStringView end);
// Inserts value in front of the first occurrence of the marker (nothing without the marker).
void insertBefore(QString& text, QStringView marker, const QString& value);

// Several fills in one scan of the text, with the result of doing them one after the other in the
// order added: a value is searched only by the fills added after it, a "first" fill replaces once.
// Tokens are kept as views: pass literals or texts that outlive the batch.
class FillBatch
{
public:
    FillBatch& first(QStringView token, const QString& value);
    FillBatch& all(QStringView token, const QString& value);
    void apply(QString& text) const;

private:
    struct Fill
    {
        QStringView token;
        QString value;
        bool all;
    };
    // The fills by token: chains in fill order, one per small key of the token, so a brace token of
    // the page is compared with the few fills that can match instead of all of them.
    struct Index
    {
        static constexpr int kSlots = 128;
        static int key(QStringView token);
        int head[kSlots];
        std::vector<int> next;
    };
    void process(QStringView src, qsizetype after, QString& out, bool* used, const Index& index) const;
    std::vector<Fill> m_fills;
};

// Keep-HTML-or-break-lines without the work for texts that hold no markup at all.
QString keepHtml(const QString& text);

// Templates of the design (then of the global templates); missing ones read as empty text.
QString templatePath(const RunState& st, const QString& name, const QString& subFolder = QString());
QString readTemplate(const RunState& st, const QString& name, const QString& subFolder = QString());

// The meta-tag block for a page: when the page declares its character set itself, a declaration in
// the block (shops carry "iso-8859-1" from old templates) is left out, so the page states one, the
// one its bytes are written in.
QString metaTagsForPage(const QString& page, const QString& block);

// Caption form of the plain-text conversion: title/alt when the text is only markup.
QString captionToText(const QString& text);

// Pictures: size lookup (found when width and height could be read) and the URL written into a page.
struct PictureInfo
{
    QString path;
    int width = 0;
    int height = 0;
    bool found() const { return !path.isEmpty(); }
};
PictureInfo pictureSize(RunState& st, const QString& reference);
QString pictureUrl(RunState& st, const QString& reference, bool copy = true);
bool pictureExists(RunState& st, const QString& reference);

QString pageElement(RunState& st, const QString& id, const QString& pictureVar, const QString& hyperlinkVar);
QString submitButton(RunState& st, const QString& picture, const QString& caption, const QString& cssClass, int kind);
void placeSearchAndCart(RunState& st, QString& text, const QString& area);

// Design values and the design filler.
QString var(QStringView name);
QString var(const QString& name);
// A design value read as a number; text that is no number counts as fallback.
int varInt(QStringView name, int fallback = 0);
QString backgroundAttribute(RunState& st, const QString& value);
// The design placeholder filler of the run; style sheets reach pictures with "../".
void fillDesign(RunState& st, QString& text, bool styleSheet = false);
void fillFonts(RunState& st, QString& text);
// The fonts of the tree entries ({FONT_TREE} ... {FONTUNDERLINE_TREELINK}), for every style sheet that
// draws the tree.
void fillTreeFonts(QString& text);
void fillCartBox(RunState& st, QString& text);
void fillGeneratorLine(RunState& st, QString& text);
void removeEinblenden(QString& text);
void stripComments(QString& text);
// CSS class rules of a presentation style text for a tree element ("Tree" or "TreeFirst").
QString treeStyleRules(const QString& styleText, const QString& element);

// Numbers as pages and scripts write them.
QString money(double value);       // "0.00" with a decimal comma
QString moneyScript(double value); // "0.00" with a decimal point
QString count(int value);          // "0"
QString today();                   // YYYY-MM-DD

} // namespace gen
} // namespace ladora
