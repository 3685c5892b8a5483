#include "app/HidControllerComponent.h"

namespace servo::app {

HidControllerComponent::HidControllerComponent(link::HidEnumerator& enumerator, QObject* parent)
    : QObject(parent), watcher_(enumerator) {
    setObjectName("jv1");
    timer_.setInterval(WatchIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { watcher_.Poll(); });
}

void HidControllerComponent::StartWatching() {
    QTimer::singleShot(0, this, [this] { watcher_.Poll(); });
    timer_.start();
}

} // namespace servo::app
