#pragma once
#include "design/valuecodecs.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace ladora {

class DesignVars;

// The values the element property dialogs show and write, read from and written into the design
// variables the caller names. Each dialog is a view on one of these.

// Font of element E: FontE, FontSizeE, FontWeightE, FontStyleE, FontUnderlineE, FontColorE.
struct FontValues
{
    QString family; // as stored; shown as the list entry it equals (none when it is not in the list)
    QString size;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color; // invalid: no colour, written as a lone '#'

    static FontValues read(const DesignVars& vars, const QString& element);
    void write(DesignVars& vars, const QString& element) const;
    // Positions in the dialog's lists (the choice lists without "<Vorlage>"); -1 when not there.
    static int familyIndex(const QString& family);
    static int sizeIndex(const QString& size);
    static QStringList familyChoices();
    static QStringList sizeChoices();
};

// Height and width of the size dialog; an empty name leaves that row out.
struct SizeValues
{
    QString heightName;
    QString widthName;
    int height = 0;
    int width = 0;
    bool heightPercent = false;
    bool widthPercent = false;

    static SizeValues read(const DesignVars& vars, const QString& heightName, const QString& widthName);
    void write(DesignVars& vars) const;
};

// Left and top of the position dialog; a disabled coordinate is neither read nor written.
struct PositionValues
{
    QString leftName;
    QString topName;
    bool leftEnabled = true;
    bool topEnabled = true;
    int left = 0;
    int top = 0;

    static PositionValues read(const DesignVars& vars, const QString& leftName, const QString& topName,
                               bool leftEnabled, bool topEnabled);
    void write(DesignVars& vars) const;
};

// The menu colours and widths; only the out-of-entry font colour cannot be "no colour".
struct MenuValues
{
    QColor fontColor;
    QColor buttonColor;
    QColor fontColorOver;
    QColor buttonColorOver;
    QColor borderColor;
    int borderWidth = 0;
    QColor shadowColor;
    int shadowWidth = 0;

    static MenuValues read(const DesignVars& vars);
    void write(DesignVars& vars) const;
};

// Page width layout (VisibleFrameCenter, WidthFrameCenter and their Left/Right variants) or page
// height layout (VisibleFrameMiddle, HeightFrameMiddle with Top/Bottom).
struct FrameLayoutValues
{
    enum Choice { Full, Centred, First, Second }; // First: left or top, Second: right or bottom
    bool horizontal = true;
    Choice choice = Full;
    int middle = 500;
    int first = 50;
    int second = 50;

    static FrameLayoutValues read(const DesignVars& vars, bool horizontal);
    void write(DesignVars& vars) const;
    // Which fields may be edited for the current choice.
    bool middleEnabled() const;
    bool firstEnabled() const { return choice == First; }
    bool secondEnabled() const { return choice == Second; }
    int minimumFirstSecond() const { return horizontal ? 0 : 5; }
};

// What the size dialog edits: either name may be empty (that row is left out).
struct SizeRequest
{
    QString heightName;
    QString widthName;
    int minHeight = 0;
    int minWidth = 0;
    bool heightPercent = false; // the "%" check is offered
    bool widthPercent = false;
};

// What the position dialog edits: posName followed by each suffix.
struct PositionRequest
{
    QString posName;
    QString leftSuffix = QStringLiteral("Left");
    QString topSuffix = QStringLiteral("Top");
    QString leftLabel = QStringLiteral("Von links:");
    QString topLabel = QStringLiteral("Von oben:");
    int leftMin = -1000;
    int leftMax = 1000;
    int topMin = -1000;
    int topMax = 1000;
    bool disableLeft = false;
    bool disableTop = false;
};

// The alignment words: "left", "center", "right" or, vertically, "top", "middle", "bottom".
QStringList alignmentWords(bool vertical);

} // namespace ladora
