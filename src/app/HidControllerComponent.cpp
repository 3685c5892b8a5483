/*
 * Drives the device watch: a timer calls the session's look callback every WatchIntervalMs and
 * emits Watched after each look. The look enumerates through Listing, which forwards to the real
 * enumerator and notes whether any device has the adapter's vendor and product ids.
 */
#include "app/HidControllerComponent.h"

#include "link/Protocol.h"

#include <algorithm>
#include <utility>

namespace servo::app {

std::vector<link::HidDeviceInfo> HidControllerComponent::Listing::Enumerate() {
    std::vector<link::HidDeviceInfo> devices = inner_.Enumerate();
    adapterListed = std::any_of(devices.begin(), devices.end(), [](const link::HidDeviceInfo& device) {
        return device.vendorId == link::AdapterVendorId && device.productId == link::AdapterProductId;
    });
    return devices;
}

HidControllerComponent::HidControllerComponent(link::HidEnumerator& enumerator, std::function<void()> look,
                                               QObject* parent)
    : QObject(parent), listing_(enumerator), look_(std::move(look)) {
    setObjectName("jv1");
    timer_.setInterval(WatchIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &HidControllerComponent::Look);
}

void HidControllerComponent::StartWatching() {
    // A zero-delay shot makes the first look run as soon as the event loop starts, rather than one
    // interval later.
    QTimer::singleShot(0, this, &HidControllerComponent::Look);
    timer_.start();
}

void HidControllerComponent::Look() {
    look_();
    emit Watched();
}

} // namespace servo::app
