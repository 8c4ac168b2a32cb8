/*
 * A tool button that shows its colour as a small framed icon and, on a click, asks the data module
 * for a new colour. It stores only opaque colours, or an invalid colour for none.
 */
#include "design/ui/colorbutton.h"

#include "data/datamodule.h"

#include <QPainter>
#include <QPixmap>

namespace ladora {

TColorButton::TColorButton(const QString& hint, bool allowNone, QWidget* parent)
    : QToolButton(parent), m_allowNone(allowNone)
{
    setToolTip(hint);
    setIconSize(QSize(40, 14));
    setAccessibleName(hint);
    connect(this, &QToolButton::clicked, this, &TColorButton::choose);
    updateIcon();
}

void TColorButton::setColor(const QColor& color)
{
    // Alpha is dropped because rgb() is opaque. An invalid colour stays invalid and means none.
    m_color = color.isValid() ? QColor(color.rgb()) : QColor();
    updateIcon();
}

bool TColorButton::choose()
{
    TDM* dm = TDM::instance();
    if (!dm)
        return false;
    QColor chosen;
    if (!dm->chooseColor(m_color, &chosen, {this, toolTip(), m_allowNone}))
        return false;
    // A chooser that answers none where none is not allowed leaves the colour as it was.
    if (!chosen.isValid() && !m_allowNone)
        return false;
    setColor(chosen);
    emit colorChanged(m_color);
    return true;
}

void TColorButton::updateIcon()
{
    QPixmap pm(iconSize());
    QPainter p(&pm);
    if (m_color.isValid()) {
        p.fillRect(pm.rect(), m_color);
    } else {
        p.fillRect(pm.rect(), palette().color(QPalette::Button));
        p.fillRect(pm.rect(), QBrush(palette().color(QPalette::ButtonText), Qt::DiagCrossPattern));
    }
    p.setPen(palette().color(QPalette::Dark));
    // The rectangle is shrunk by one pixel so the right and bottom lines of the border stay inside
    // the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIcon(QIcon(pm));
}

} // namespace ladora
