#pragma once

// The window's HID device controller (jv1): watches the HID devices with a timer, since hidapi
// reports no hot-plug events, and delivers arrivals and the unplug of the taken device between
// two other events of the window.

#include "link/DeviceWatcher.h"

#include <QObject>
#include <QTimer>

namespace servo::app {

class HidControllerComponent : public QObject {
    Q_OBJECT
public:
    static constexpr int WatchIntervalMs = 500;

    HidControllerComponent(link::HidEnumerator& enumerator, QObject* parent);

    link::DeviceWatcher& Watcher() { return watcher_; }

    // Looks at the devices once, right after the event loop starts, then every WatchIntervalMs.
    void StartWatching();
    void StopWatching() { timer_.stop(); }

private:
    link::DeviceWatcher watcher_;
    QTimer timer_;
};

} // namespace servo::app
