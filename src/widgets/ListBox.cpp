/*
 * A combo box kept non-editable that lets the style paint it first, then draws its own down-arrow
 * glyph into the rectangle the style reserves for the arrow: accent-coloured when enabled, dimmed
 * when not.
 */
#include "widgets/ListBox.h"

#include "widgets/ArrowGlyph.h"
#include "widgets/Theme.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace servo::widgets {

ListBox::ListBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setEditable(false);
}

void ListBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    QPainter painter(this);
    PaintArrowGlyph(painter, arrow, ArrowDirection::Down, isEnabled() ? theme::Accent : theme::TextDim);
}

} // namespace servo::widgets
