#include "widgets/StyledTrackBar.h"

#include <algorithm>
#include <cmath>

namespace servo::widgets {

StyledTrackBar::StyledTrackBar(const QString& name, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(name);
    setSingleStep(1);
    setPageStep(1);
    setTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("styled", true);
}

void StyledTrackBar::SetValue(double value) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    double whole = std::nearbyint(value);
    whole = std::clamp(whole, static_cast<double>(minimum()), static_cast<double>(maximum()));
    setValue(static_cast<int>(whole));
}

} // namespace servo::widgets
