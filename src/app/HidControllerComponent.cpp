#include "app/HidControllerComponent.h"

#include <utility>

namespace servo::app {

HidControllerComponent::HidControllerComponent(std::function<void()> look, QObject* parent)
    : QObject(parent), look_(std::move(look)) {
    setObjectName("jv1");
    timer_.setInterval(WatchIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { look_(); });
}

void HidControllerComponent::StartWatching() {
    QTimer::singleShot(0, this, [this] { look_(); });
    timer_.start();
}

} // namespace servo::app
