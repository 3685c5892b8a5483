/*
 * Paints a small filled triangle, pointing up or down, centred in a rectangle with a one-pixel
 * margin on each side.
 */
#include "widgets/ArrowGlyph.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace servo::widgets {

void PaintArrowGlyph(QPainter& painter, const QRect& area, ArrowDirection direction, const QColor& colour) {
    // Nothing is drawn below 4 x 3 pixels.
    if (area.width() < 4 || area.height() < 3)
        return;
    // Keeps one pixel of margin: a 6 x 4 area gives a triangle 4 wide and 2 high, and from 10 x 7
    // on it stays 8 x 5.
    const qreal halfWidth = std::min(4.0, (area.width() - 2) / 2.0);
    const qreal height = std::min(5.0, area.height() - 2.0);
    const QPointF centre = QRectF(area).center();
    const qreal top = centre.y() - height / 2;
    const qreal bottom = centre.y() + height / 2;
    QPolygonF triangle;
    if (direction == ArrowDirection::Up)
        triangle << QPointF(centre.x() - halfWidth, bottom) << QPointF(centre.x() + halfWidth, bottom)
                 << QPointF(centre.x(), top);
    else
        triangle << QPointF(centre.x() - halfWidth, top) << QPointF(centre.x() + halfWidth, top)
                 << QPointF(centre.x(), bottom);
    // save and restore leave the caller's pen, brush and hints as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(triangle);
    painter.restore();
}

} // namespace servo::widgets
