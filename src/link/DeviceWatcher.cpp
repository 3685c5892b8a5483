#include "link/DeviceWatcher.h"

#include "link/ForwardingDevice.h"

#include <algorithm>

namespace servo::link {

// Shared between the watcher and the device object it handed out: the device object owns
// it, so the watcher sees when the device has been released.
struct DeviceWatcher::Taken {
    bool lost = false;
};

// The device object handed out by CheckOutByID: forwards to the opened device and keeps the
// watcher informed.
class DeviceWatcher::TakenDevice : public ForwardingDevice {
public:
    TakenDevice(std::unique_ptr<HidDevice> inner, std::shared_ptr<Taken> taken)
        : ForwardingDevice(std::move(inner)), taken_(std::move(taken)) {}

    bool WriteFile(const Report& report) override { return Note(Inner().WriteFile(report)); }
    bool ReadFile(Report& report) override { return Note(Inner().ReadFile(report)); }
    int DiscardStaleReports() override {
        int discarded = Inner().DiscardStaleReports();
        if (Inner().Lost())
            taken_->lost = true;
        return discarded;
    }

private:
    bool Note(bool ok) {
        if (!ok && Inner().Lost())
            taken_->lost = true;
        return ok;
    }

    std::shared_ptr<Taken> taken_;
};

DeviceWatcher::DeviceWatcher(HidEnumerator& enumerator) : enumerator_(enumerator) {}

void DeviceWatcher::Poll() {
    std::vector<HidDeviceInfo> present = enumerator_.Enumerate();
    auto isPresent = [&present](const std::string& path) {
        return std::any_of(present.begin(), present.end(),
                           [&path](const HidDeviceInfo& d) { return d.path == path; });
    };

    // A device that an operation found gone but that is still listed is forgotten after this
    // pass: if it really is still there, the next pass reports it as arrived again.
    std::string forget;
    if (!takenPath_.empty()) {
        std::shared_ptr<Taken> taken = taken_.lock();
        if (!taken) {
            takenPath_.clear(); // released by its holder
        } else if (taken->lost || !isPresent(takenPath_)) {
            forget = takenPath_;
            takenPath_.clear();
            taken_.reset();
            if (listener_)
                listener_->AdapterUnplugged();
        }
    }

    std::vector<HidDeviceInfo> arrived;
    for (const HidDeviceInfo& device : present) {
        bool seen = std::any_of(known_.begin(), known_.end(),
                                [&device](const HidDeviceInfo& k) { return k.path == device.path; });
        if (!seen)
            arrived.push_back(device);
    }
    known_ = std::move(present);
    std::erase_if(known_, [&forget](const HidDeviceInfo& d) { return d.path == forget; });
    for (const HidDeviceInfo& device : arrived) {
        if (listener_)
            listener_->AdapterArrived(device);
    }
}

std::unique_ptr<HidDevice> DeviceWatcher::CheckOutByID(std::uint16_t vendorId, std::uint16_t productId) {
    lastOpenError_.clear();
    for (const HidDeviceInfo& device : known_) {
        if (device.vendorId != vendorId || device.productId != productId)
            continue;
        if (!takenPath_.empty() && device.path == takenPath_ && !taken_.expired())
            continue;
        OpenResult opened = enumerator_.Open(device);
        if (!opened.device) {
            lastOpenError_ = opened.error;
            continue;
        }
        auto taken = std::make_shared<Taken>();
        takenPath_ = device.path;
        taken_ = taken;
        return std::make_unique<TakenDevice>(std::move(opened.device), std::move(taken));
    }
    return nullptr;
}

} // namespace servo::link
