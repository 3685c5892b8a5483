/*
 * Paints the window's artwork in code: top and bottom banners, a page background, the connected
 * and not-connected plug icons and the application icon. Each function makes a new pixmap of the
 * requested size and paints it with one painter, and the banners and background return a null
 * pixmap for an empty size. Two helpers are shared: DrawGrid lays faint lines over a background,
 * and DrawServo draws a servo seen from above into any box, scaled to its width and height.
 * Colours come from the theme.
 */
#include "widgets/Artwork.h"

#include "widgets/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace servo::widgets::artwork {

namespace {

// A servo seen from above: the case, the mounting ears, the output spline and a two-arm horn.
void DrawServo(QPainter& p, QRectF box, const QColor& body, const QColor& accent) {
    // Every size is a fraction of the box: the ears span the full width from 38 to 62 percent of
    // the height, and the case takes 76 percent of the width.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width();
    const qreal h = box.height();
    QRectF ears(box.left(), box.top() + h * 0.38, w, h * 0.24);
    QRectF bodyRect(box.left() + w * 0.12, box.top() + h * 0.18, w * 0.76, h * 0.64);
    p.setPen(QPen(body.darker(150), 1.2));
    p.setBrush(body.darker(120));
    p.drawRoundedRect(ears, h * 0.05, h * 0.05);
    QLinearGradient g(bodyRect.topLeft(), bodyRect.bottomLeft());
    g.setColorAt(0, body.lighter(130));
    g.setColorAt(1, body.darker(130));
    p.setBrush(g);
    p.drawRoundedRect(bodyRect, h * 0.08, h * 0.08);
    // Mounting holes, one near each end of the ears.
    p.setBrush(body.darker(170));
    for (qreal x : {box.left() + w * 0.05, box.right() - w * 0.05})
        p.drawEllipse(QPointF(x, ears.center().y()), h * 0.04, h * 0.04);
    // The hub sits about a third of the way across the case. The horn around it is 1.04 box
    // heights long and starts 0.02 above the top, so it overhangs the box slightly at both ends.
    QPointF hub(bodyRect.left() + bodyRect.width() * 0.32, bodyRect.center().y());
    QPainterPath horn;
    horn.addRoundedRect(QRectF(hub.x() - h * 0.07, box.top() - h * 0.02, h * 0.14, h * 1.04), h * 0.07,
                        h * 0.07);
    p.setBrush(accent);
    p.setPen(QPen(accent.darker(140), 1.2));
    p.drawPath(horn);
    p.setBrush(QColor(30, 30, 32));
    // A dark hub with a small lighter dot at its centre.
    p.drawEllipse(hub, h * 0.09, h * 0.09);
    p.setBrush(accent.lighter(140));
    p.drawEllipse(hub, h * 0.035, h * 0.035);
    p.restore();
}

void DrawGrid(QPainter& p, QRect area, int step, QColor colour) {
    p.save();
    p.setPen(QPen(colour, 1));
    // Lines fall every step pixels from the left and top edges; the loops stop before the right
    // and bottom edges, so no line lies on them.
    for (int x = area.left(); x < area.right(); x += step)
        p.drawLine(x, area.top(), x, area.bottom());
    for (int y = area.top(); y < area.bottom(); y += step)
        p.drawLine(area.left(), y, area.right(), y);
    p.restore();
}

} // namespace

QPixmap TopBanner(QSize size) {
    // An empty size gives a null pixmap.
    if (size.isEmpty())
        return {};
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x1A, 0x1A, 0x1C));
    g.setColorAt(1, QColor(0x2B, 0x21, 0x1D));
    // The opaque gradient covers the whole unfilled pixmap before anything else is drawn.
    p.fillRect(pixmap.rect(), g);
    DrawGrid(p, pixmap.rect(), 24, QColor(255, 255, 255, 8));
    // A glow of the accent colour at alpha 60, fading to transparent, centred at 12 percent of the
    // width with a radius of 0.9 heights.
    QRadialGradient glow(QPointF(size.width() * 0.12, size.height() * 0.45), size.height() * 0.9);
    glow.setColorAt(0, QColor(theme::Accent.red(), theme::Accent.green(), theme::Accent.blue(), 60));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(pixmap.rect(), glow);
    // The servo box scales with the height: at 100 pixels it starts at (28, 22) and is 78 x 42.
    DrawServo(p, QRectF(28, size.height() * 0.22, size.height() * 0.78, size.height() * 0.42),
              QColor(0x4A, 0x4A, 0x50), theme::Accent);
    p.setPen(theme::Text);
    QFont title("Sans", 15, QFont::Bold);
    title.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(title);
    // The two words stack from 70 percent of the height, the second 24 pixels under the first.
    p.drawText(QRectF(20, size.height() * 0.70, 210, 26), Qt::AlignLeft | Qt::AlignVCenter, "SERVO");
    p.setPen(theme::Accent);
    p.setFont(QFont("Sans", 10, QFont::DemiBold));
    p.drawText(QRectF(20, size.height() * 0.70 + 24, 210, 20), Qt::AlignLeft | Qt::AlignVCenter,
               "PROGRAMMER");
    p.setPen(QPen(theme::Accent, 2));
    // A two-pixel accent rule along the bottom row.
    p.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return pixmap;
}

QPixmap BottomBanner(QSize size) {
    if (size.isEmpty())
        return {};
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x2B, 0x21, 0x1D));
    g.setColorAt(1, QColor(0x17, 0x17, 0x19));
    p.fillRect(pixmap.rect(), g);
    p.setPen(QPen(theme::Accent.darker(130), 1));
    p.drawLine(0, 0, size.width(), 0);
    p.setPen(theme::TextDim);
    p.setFont(QFont("Sans", 8));
    // Right-aligned, with a 16-pixel inset from the right edge.
    p.drawText(pixmap.rect().adjusted(0, 0, -16, 0), Qt::AlignRight | Qt::AlignVCenter,
               "Drag the banners to move the window");
    return pixmap;
}

QPixmap PageBackground(QSize size) {
    if (size.isEmpty())
        return {};
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.fillRect(pixmap.rect(), theme::Panel);
    // A soft white highlight spreads from the top edge at 30 percent of the width, over the panel
    // colour, with a radius of 0.8 widths.
    QRadialGradient g(QPointF(size.width() * 0.3, 0), size.width() * 0.8);
    g.setColorAt(0, QColor(255, 255, 255, 14));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(pixmap.rect(), g);
    DrawGrid(p, pixmap.rect(), 32, QColor(255, 255, 255, 5));
    return pixmap;
}

namespace {

// The ring and plug use the Good colour when connected and the Bad colour when not.
QPixmap PlugIcon(int side, bool connected) {
    QPixmap pixmap(side, side);
    // Transparent fill, so the corners outside the circle show whatever is behind the icon.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = connected ? theme::Good : theme::Bad;
    p.setPen(QPen(colour, side * 0.07));
    p.setBrush(colour.darker(280));
    p.drawEllipse(QRectF(side * 0.06, side * 0.06, side * 0.88, side * 0.88));
    // A USB plug: its body, and the cable.
    QRectF plug(side * 0.36, side * 0.22, side * 0.28, side * 0.30);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(plug, side * 0.04, side * 0.04);
    p.setBrush(colour.darker(280));
    // Two dark slots in the face of the plug.
    p.drawRect(QRectF(plug.left() + side * 0.06, plug.top() + side * 0.06, side * 0.05, side * 0.06));
    p.drawRect(QRectF(plug.right() - side * 0.11, plug.top() + side * 0.06, side * 0.05, side * 0.06));
    p.setPen(QPen(colour, side * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(side * 0.5, plug.bottom()), QPointF(side * 0.5, side * 0.78));
    if (!connected) {
        // A slash from lower left to upper right marks the missing connection.
        p.setPen(QPen(theme::Bad, side * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(side * 0.25, side * 0.75), QPointF(side * 0.75, side * 0.25));
    }
    return pixmap;
}

} // namespace

QPixmap ConnectedIcon(int side) {
    return PlugIcon(side, true);
}
QPixmap NotConnectedIcon(int side) {
    return PlugIcon(side, false);
}

// The application icon, as packaging/servo-programmer.svg draws it on 128 x 128: few, large
// shapes with strong contrast, legible at 32 px.
QIcon AppIcon() {
    QIcon icon;
    // The same drawing at five sizes; QIcon chooses among them when it needs a given size.
    for (int side : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales the 128 x 128 drawing to the pixmap: at 32 the factor is 0.25, so the 120-unit
        // frame becomes 30 pixels and its 6-unit pen becomes 1.5.
        p.scale(side / 128.0, side / 128.0);
        const QColor outline(0x14, 0x14, 0x16);
        p.setBrush(QColor(0x23, 0x18, 0x15));
        p.setPen(QPen(theme::Accent, 6));
        p.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);
        p.setPen(QPen(outline, 2));
        p.setBrush(QColor(0x8E, 0x8E, 0x96));
        p.drawRoundedRect(QRectF(14, 55, 100, 18), 4, 4); // mounting ears
        QLinearGradient caseShade(0, 40, 0, 88);
        caseShade.setColorAt(0, QColor(0xC4, 0xC4, 0xCA));
        caseShade.setColorAt(1, QColor(0x84, 0x84, 0x8C));
        p.setPen(QPen(outline, 2.5));
        p.setBrush(caseShade);
        p.drawRoundedRect(QRectF(26, 40, 76, 48), 7, 7);
        p.setPen(QPen(QColor(0x7A, 0x43, 0x0F), 2.5));
        p.setBrush(QColor(0xF0, 0xA0, 0x40));
        p.drawRoundedRect(QRectF(38, 18, 18, 92), 9, 9); // two-arm horn
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1E, 0x1E, 0x20));
        p.drawEllipse(QPointF(47, 64), 8, 8); // output spline
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace servo::widgets::artwork
