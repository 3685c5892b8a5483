#pragma once

// The HID device controller: turns successive enumerations into arrival and unplug
// notifications and hands out device objects by ids. hidapi has no hot-plug callback, so the
// owner calls Poll() on a timer (and once right after start); tests call it directly.

#include "link/HidController.h"

#include <memory>
#include <string>
#include <vector>

namespace servo::link {

class DeviceWatcher {
public:
    explicit DeviceWatcher(HidEnumerator& enumerator);

    void SetListener(HidListener* listener) { listener_ = listener; }

    // Enumerates once. Delivers the unplug of the checked-out device when it has left the
    // enumeration or an operation on it found it gone, then one arrival per new device.
    void Poll();

    // Opens a reported device with these ids that is not checked out. Null when there is
    // none or it cannot be opened (LastOpenError() then says why). The device object is
    // the caller's; destroying it gives the device back.
    std::unique_ptr<HidDevice> CheckOutByID(std::uint16_t vendorId, std::uint16_t productId);

    const std::string& LastOpenError() const { return lastOpenError_; }

private:
    struct Taken;
    class TakenDevice;

    HidEnumerator& enumerator_;
    HidListener* listener_ = nullptr;
    std::vector<HidDeviceInfo> known_;
    std::string takenPath_;
    std::weak_ptr<Taken> taken_;
    std::string lastOpenError_;
};

} // namespace servo::link
