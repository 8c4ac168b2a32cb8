#pragma once
#include "design/designelements.h"
#include "design/elementvalues.h"
#include "design/renderplaces.h"
#include "design/valuecodecs.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

namespace ladora {

class DesignVars;

// One control of a designer's mock-up, with its look worked out from the design variables.
struct MockItem
{
    QString id;       // unique: the element's id, with "#n" for repeated samples
    int element = -1; // index into the designer's element list; -1: a part that cannot be selected
    QString parent;   // id of the containing item; empty for the page itself
    QRect rect;       // in the parent's coordinates
    ElementShape shape = ElementShape::Text;
    ElementDrag drag = ElementDrag::None;
    bool substitute = false; // stands in for an element that is empty or hidden ("Details")
    QString text;
    bool hasFont = false;
    DisplayFont font;
    int padLeft = 0; // room between the item's edge and its text
    int padTop = 0;
    int align = 0;     // Qt::Alignment bits: 0x1 left, 0x2 right, 0x4 centre, 0x20 top, 0x40 bottom, 0x80 middle
    QColor background; // invalid: transparent
    QString picture;   // full path of the picture shown in the item (or as its background)
    bool pictureIsBackground = false;
    BackgroundRepeat repeat;
    bool hasBorder = false;
    BorderValue border;
    bool hasScrollbar = false;
    ScrollbarColors scrollbar;
    bool handCursor = false;
    QColor hoverColor; // menu and tree entries under the mouse
    QColor hoverBackground;
    int hoverUnderline = -1; // -1 unchanged, else 0/1
};

// The commands of a designer and whether each applies to the selected element.
struct DesignerCommands
{
    bool font = false;
    bool fill = false;
    bool pictureChoose = false;
    bool pictureDelete = false;
    bool repeat = false;
    bool hyperlinkEdit = false;
    bool hyperlinkDelete = false;
    bool size = false;
    bool position = false;
    bool positionIsSpacing = false; // the command is called "Abstand"
    bool align = false;
    bool border = false;
    bool lineBreak = false;
    bool lineBreakChecked = false;
    bool menu = false;
    bool scrollbar = false;
    bool text = false;
};

// The state a designer window is a view of, without widgets: the elements, the view switches, the
// selection, the mock-up built from the design variables, moving and sizing, and whether the design
// was changed. The page designer and the info window designer differ in their elements, in how an
// element's variable names are resolved and in the mock-up's layout.
class MockupCore
{
public:
    explicit MockupCore(DesignVars& vars);
    virtual ~MockupCore() = default;

    DesignVars& vars() const { return m_vars; }
    void setPlaces(const TemplatePlaces& places) { m_places = places; }
    const TemplatePlaces& places() const { return m_places; }
    // Measures a text in a font; without one the size is estimated from the font's pixel size.
    using Measure = std::function<QSize(const QString& text, const QFont& font)>;
    void setMeasure(Measure measure) { m_measure = std::move(measure); }

    virtual const QList<DesignElement>& elements() const = 0;
    const DesignElement* element(int index) const;
    const DesignElement* elementById(const QString& id) const;

    // --- views -----------------------------------------------------------------------------------
    bool additionalDesign() const { return m_additional; }
    virtual bool additionalDesignAvailable() const { return true; }
    void setAdditionalDesign(bool on);
    bool details() const { return m_details; }
    virtual bool detailsAvailable() const { return true; }
    void setDetails(bool on);

    // --- mock-up -----------------------------------------------------------------------------------
    // The whole mock-up for a working area of the given size, parents before their children.
    virtual QList<MockItem> layout(const QSize& area) const = 0;

    // --- selection and commands -----------------------------------------------------------------------
    // The selected element's id, empty for none. Selecting an unknown id selects nothing.
    QString selection() const { return m_selection; }
    void select(const QString& elementId);
    const DesignElement* selected() const { return elementById(m_selection); }
    // The variable a key of the selected element names for the current view; empty when the element
    // has no such key.
    QString resolve(const QString& key) const;
    virtual QString resolveName(const DesignElement& element, const QString& key) const = 0;
    DesignerCommands commands() const;
    SizeRequest sizeRequest() const;
    PositionRequest positionRequest() const;

    // --- changes -----------------------------------------------------------------------------------
    // An element was released after the mouse or the keys moved or sized it from before to rect, both
    // in its parent (parentSize). Stores what differs from the variables; true when something was stored.
    virtual bool release(const QString& elementId, const QRect& before, const QRect& rect, const QSize& parentSize);
    // The edges the mouse may drag to size an element: none without a size variable, for NoResize
    // and for the menu (its size is the size dialog's); a footer grows upwards.
    Qt::Edges resizeEdges(const QString& elementId) const;
    // The width a percentage counts from: the parent's width left of the margin and the scroll bar.
    static int percentBase(int parentWidth, int left);
    // Commands that need no dialog; each marks the design modified when it changed something.
    bool deletePicture();
    bool deleteHyperlink();
    bool toggleLineBreak();
    bool setPicture(const QString& reference);
    bool setFillColor(const QColor& color); // invalid: no colour (only where allowed)
    bool setText(const QString& value);     // the text or string variable of the selection
    // The value behind a resolved name, and whether that name is a design variable (the window
    // designer keeps some values in link records instead).
    QString value(const QString& name) const { return get(name); }
    virtual bool isVariable(const QString& name) const;
    // The text or string variable of the selection: its name (empty when it has none), whether it is
    // the multi-line kind, and its value.
    QString textName(bool* multiLine = nullptr) const;
    bool setAlignment(const QString& value); // the alignment of the selection, where it is no variable

    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    void markModified() { m_modified = true; }

protected:
    // Value of a variable; "not a number" falls back.
    int number(const QString& name, int fallback) const;
    // Where the values behind the element names live (the window designer keeps some in link records).
    virtual QString get(const QString& name) const;
    // Stores a value that differs; false when it was the same.
    virtual bool store(const QString& name, const QString& value);
    // The look of an element for the current view: font, background colour and picture, border.
    void applyLook(MockItem& item, const DesignElement& e) const;
    QSize measure(const QString& text, const DisplayFont& font) const;
    QString picturePath(const QString& reference) const;
    QSize pictureSize(const QString& path) const;

    DesignVars& m_vars;
    TemplatePlaces m_places;
    Measure m_measure;
    QString m_selection;
    bool m_additional = false;
    bool m_details = false;
    bool m_modified = false;
};

// The item of a mock-up with that id, nullptr when there is none.
const MockItem* findItem(const QList<MockItem>& items, const QString& id);

// How a design text shows in the mock-up: HTML (strict form or a whole document) as "<<<HTML>>>",
// plain text with the simple tags turned into line breaks and the others removed.
QString mockupText(const QString& text);
bool mockupTextIsHtml(const QString& text);

} // namespace ladora
