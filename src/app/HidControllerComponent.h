#pragma once

// The window's HID device controller (jv1): watches the HID devices with a timer, since hidapi
// reports no hot-plug events, and delivers arrivals and the unplug of the taken device between
// two other events of the window. It also notes whether the adapter was among the devices of
// the latest look, for the status line.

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

    // Whether the adapter's ids were among the HID devices of the latest look.
    bool AdapterListed() const { return listing_.adapterListed; }

signals:
    // After each look at the devices (and the notifications it gave).
    void Watched();

private:
    // Passes everything through and notes whether the adapter is listed.
    class Listing : public link::HidEnumerator {
    public:
        explicit Listing(link::HidEnumerator& inner) : inner_(inner) {}
        std::vector<link::HidDeviceInfo> Enumerate() override;
        link::OpenResult Open(const link::HidDeviceInfo& device) override { return inner_.Open(device); }
        bool adapterListed = false;

    private:
        link::HidEnumerator& inner_;
    };

    void Look();

    Listing listing_;
    link::DeviceWatcher watcher_;
    QTimer timer_;
};

} // namespace servo::app
