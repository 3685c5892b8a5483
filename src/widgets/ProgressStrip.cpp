/*
 * Paints the whole strip in one pass: the backdrop (or the window colour when none is set), a
 * rounded track, the filled share and the percentage text to the right. SetPercent only stores a
 * clamped value and reports whether it changed; nothing is repainted until the caller asks.
 */
#include "widgets/ProgressStrip.h"

#include "widgets/Theme.h"

#include <QPainter>
#include <algorithm>

namespace servo::widgets {

namespace {
constexpr int TextWidth = 44; // right of the strip: "100%"
constexpr int StripHeight = 10;
} // namespace

ProgressStrip::ProgressStrip(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    if (backdrop_.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(0, 0, backdrop_);
    // The strip is centred vertically and leaves TextWidth pixels on its right for the label.
    const QRect strip(0, (height() - StripHeight) / 2, width() - TextWidth, StripHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::LogBack);
    painter.drawRoundedRect(strip, StripHeight / 2.0, StripHeight / 2.0);
    // Integer share of the strip: a 300-pixel strip at 33% fills 300*33/100 = 99 pixels.
    const int filled = strip.width() * percent_ / 100;
    if (filled > 0) {
        painter.setBrush(theme::Accent);
        // The fill is never narrower than the strip's height, so even 1% draws a whole rounded cap
        // rather than a squashed sliver.
        painter.drawRoundedRect(QRect(strip.left(), strip.top(), std::max(filled, StripHeight), StripHeight),
                                StripHeight / 2.0, StripHeight / 2.0);
    }
    painter.setPen(theme::Text);
    painter.drawText(QRect(strip.right() + 1, 0, TextWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(percent_) + "%");
}

} // namespace servo::widgets
