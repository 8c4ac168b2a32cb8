#pragma once
#include <QColor>
#include <QToolButton>

namespace ladora {

// A colour button of the element dialogs: shows its colour (hatched for none) and, when clicked,
// asks the data module's colour chooser with its hint as the title.
class TColorButton : public QToolButton
{
    Q_OBJECT
public:
    TColorButton(const QString& hint, bool allowNone, QWidget* parent = nullptr);

    QColor color() const { return m_color; } // invalid: no colour
    void setColor(const QColor& color);
    bool allowNone() const { return m_allowNone; }

    // Asks for a new colour; true when one was chosen (colorChanged is emitted then).
    bool choose();

signals:
    void colorChanged(const QColor& color);

private:
    void updateIcon();

    QColor m_color;
    bool m_allowNone;
};

} // namespace ladora
