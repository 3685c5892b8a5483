#include "widgets/ProgressStrip.h"

#include "widgets/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace servo::widgets {

ProgressStrip::ProgressStrip(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents); // the banner under it stays a drag handle
}

bool ProgressStrip::SetPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_)
        return false;
    percent_ = percent;
    return true;
}

void ProgressStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF strip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = strip.height() / 2;
    painter.setPen(QPen(theme::TextDim, 1));
    painter.setBrush(theme::LogBack);
    painter.drawRoundedRect(strip, radius, radius);
    const QString text = QString::number(percent_) + "%";
    const int filled = static_cast<int>(width() * percent_ / 100.0);
    if (filled > 0) {
        QPainterPath outline;
        outline.addRoundedRect(strip, radius, radius);
        painter.setClipPath(outline);
        painter.fillRect(QRect(0, 0, filled, height()), theme::Accent);
        // The percentage dark on the filled part, light on the rest.
        painter.setClipRect(QRect(0, 0, filled, height()));
        painter.setPen(QColor(0x14, 0x14, 0x14));
        painter.drawText(rect(), Qt::AlignCenter, text);
        painter.setClipRect(QRect(filled, 0, width() - filled, height()));
    }
    painter.setPen(theme::Text);
    painter.drawText(rect(), Qt::AlignCenter, text);
}

} // namespace servo::widgets
