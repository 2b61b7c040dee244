/*
 * Paints one antialiased rounded rectangle in a given colour at a fixed size.
 */
#include "rounded_shape.h"

#include <QPainter>

namespace quorimet {

RoundedShape::RoundedShape(const QColor &colour, QWidget *parent)
    : QWidget(parent), m_colour(colour)
{
    setFixedSize(sizeHint());
}

void RoundedShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_colour.darker(140), 1));
    p.setBrush(m_colour);
    // The inset turns 16 x 16 into 13 x 13, so the outline is not cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
}

} // namespace quorimet
