#pragma once

// The window's HID device controller (jv1): looks at the HID devices with a timer, since hidapi
// reports no hot-plug events, so that arrivals and the unplug of the taken device are delivered
// between two other events of the window.

#include <QObject>
#include <QTimer>
#include <functional>

namespace servo::app {

class HidControllerComponent : public QObject {
    Q_OBJECT
public:
    static constexpr int WatchIntervalMs = 500;

    // `look` looks at the devices once (the session's device watcher).
    HidControllerComponent(std::function<void()> look, QObject* parent);

    // Looks at the devices once, right after the event loop starts, then every WatchIntervalMs.
    void StartWatching();
    void StopWatching() { timer_.stop(); }

private:
    std::function<void()> look_;
    QTimer timer_;
};

} // namespace servo::app
