#pragma once

// The HID seam, controller side: where devices come from.

#include "link/HidDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace servo::link {

struct HidDeviceInfo {
    std::string path; // identifies one attachment of one device
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

struct OpenResult {
    std::unique_ptr<HidDevice> device; // null when the device could not be opened
    std::string error;                 // the system's reason when it could not
};

// Lists the HID devices present and opens one of them. Implemented over hidapi and by the
// simulator.
class HidEnumerator {
public:
    virtual ~HidEnumerator() = default;
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    virtual OpenResult Open(const HidDeviceInfo& device) = 0;
};

// Receives the controller's notifications. Arrivals come for every HID device present when
// watching starts and for every device plugged in later; the unplug comes only for the
// device that was checked out, once, and only while its device object is still held.
class HidListener {
public:
    virtual ~HidListener() = default;
    virtual void AdapterArrived(const HidDeviceInfo& device) = 0;
    virtual void AdapterUnplugged() = 0;
};

} // namespace servo::link
