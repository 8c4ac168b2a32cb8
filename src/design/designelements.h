#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace ladora {

// What an element of a designer's mock-up shows and which commands apply to it: key=value lines and
// bare flags, the line format of the design files. Keys and flags are compared without case.
class ElementDescription
{
public:
    ElementDescription() = default;
    explicit ElementDescription(const QString& text);

    QString value(const QString& key) const { return m_values.value(key.toLower()); }
    bool has(const QString& key) const { return m_values.contains(key.toLower()) || m_flags.contains(key.toLower()); }
    bool flag(const QString& flag) const { return m_flags.contains(flag.toLower()); }
    int number(const QString& key, int fallback) const;
    // Takes a key or flag out (the window designer's samples lose their texts).
    void remove(const QString& key);
    void set(const QString& key, const QString& value) { m_values.insert(key.toLower(), value); }

private:
    QHash<QString, QString> m_values;
    QSet<QString> m_flags;
};

// How an element takes the mouse.
enum class ElementDrag {
    None,       // selected by a click, not moved
    Move,       // moved by dragging; stored in its position variables
    MoveParent, // selected itself, dragging moves the box it belongs to
};

// The shape the mock-up gives an element.
enum class ElementShape { Area, Panel, Picture, Text, Input, Button, Menu, SearchBox, CartBox, CartRow, TreeEntry };

// Which main-area views show an element (areas outside the main area show in every view).
enum ElementView { ViewCategory = 1, ViewProduct = 2, ViewCart = 4, ViewAll = 7 };

struct DesignElement
{
    QString id;      // unique within the designer
    QString section; // Top, Left, Bottom, Right, Header, Footer, Tree, Main, Cart
    QString caption;
    ElementDescription description;
    ElementShape shape = ElementShape::Text;
    ElementDrag drag = ElementDrag::None;
    int views = ViewAll;
};

// The elements of the page designer in the order they are drawn (areas first).
const QList<DesignElement>& pageElements();
// Index of the element with that id, -1 when there is none.
int pageElementIndex(const QString& id);

} // namespace ladora
