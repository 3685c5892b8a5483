#pragma once

// The window's HID device controller (jv1): looks at the HID devices with a timer, since hidapi
// reports no hot-plug events, so that arrivals and the unplug of the taken device are delivered
// between two other events of the window. It also notes whether the adapter was among the
// devices of the latest look, for the status line.

#include "link/HidController.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace servo::app {

class HidControllerComponent : public QObject {
    Q_OBJECT
public:
    static constexpr int WatchIntervalMs = 500;

    // `look` looks at the devices once (the session's device watcher), through Enumerator().
    HidControllerComponent(link::HidEnumerator& enumerator, std::function<void()> look, QObject* parent);

    // The enumerator to look through: `enumerator`, noting whether the adapter is listed.
    link::HidEnumerator& Enumerator() { return listing_; }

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
    std::function<void()> look_;
    QTimer timer_;
};

} // namespace servo::app
