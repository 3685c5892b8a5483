#pragma once

// A small filled triangle pointing up or down, drawn over the step buttons of the spin editors
// and the drop-down button of the list boxes: the style sheet gives those buttons no glyph.

#include <QColor>
#include <QRect>

class QPainter;

namespace servo::widgets {

enum class ArrowDirection { Up, Down };

// Draws the arrow centred in `area`, at most 8 x 5 pixels.
void PaintArrowGlyph(QPainter& painter, const QRect& area, ArrowDirection direction, const QColor& colour);

} // namespace servo::widgets
