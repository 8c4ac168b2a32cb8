#pragma once
#include "design/valuecodecs.h"

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace ladora {

// Colour, brush style and optional pattern of one part for the states cold, hot (mouse over) and down.
struct TStateStyleProperty
{
    enum State { Cold, Hot, Down };
    QColor ColorCold = Qt::lightGray;
    QColor ColorHot = Qt::lightGray;
    QColor ColorDown = Qt::gray;
    Qt::BrushStyle StyleCold = Qt::SolidPattern;
    Qt::BrushStyle StyleHot = Qt::SolidPattern;
    Qt::BrushStyle StyleDown = Qt::SolidPattern;
    QPixmap PatternCold;
    QPixmap PatternHot;
    QPixmap PatternDown;

    void setColor(const QColor& color) { ColorCold = ColorHot = ColorDown = color; }
    QBrush brush(State state) const;
};

// Fill and border of one part of the scrollbar.
struct TStyleProperty
{
    TStateStyleProperty Fill;
    TStateStyleProperty Border;
};

// A scrollbar drawn entirely from its four part styles; the sample in the scrollbar dialog and the
// scrollbars of the designer's mock-up.
class TFatScrollBar : public QWidget
{
    Q_OBJECT
public:
    explicit TFatScrollBar(Qt::Orientation kind = Qt::Vertical, QWidget* parent = nullptr);

    TStyleProperty StyleArrow;
    TStyleProperty StyleArrowButton;
    TStyleProperty StyleTrack;
    TStyleProperty StyleScroller;

    Qt::Orientation Kind;
    int Min = 0;
    int Max = 100;
    int SmallChange = 1;
    int LargeChange = 5;
    int ScrollInterval = 50; // ms between steps while a button is held
    int ArrowWidth = 18;
    int ScrollerWidth = 18;
    int ArrowStretch = 35; // size of the arrow glyph in per cent of its button

    int position() const { return m_position; }
    void setPosition(int position);
    // Foreground: scroller and arrow buttons; background: the track; arrow: the arrows; border: the
    // borders of scroller and arrow buttons; each in all three states.
    void setColors(const ScrollbarColors& colors);

    QSize sizeHint() const override;

signals:
    void positionChanged(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum Part { None, ArrowLow, ArrowHigh, TrackLow, TrackHigh, Scroller };
    QRect partRect(Part part) const;
    Part partAt(const QPoint& pos) const;
    int length() const;
    void step();
    TStateStyleProperty::State stateOf(Part part) const;

    int m_position = 0;
    Part m_hot = None;
    Part m_down = None;
    int m_dragOffset = 0;
    QTimer m_repeat;
};

} // namespace ladora
