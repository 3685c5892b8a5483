#pragma once

// The HID seam, device side: one opened HID device as the link uses it.

#include "link/Protocol.h"

#include <string>

namespace servo::link {

class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Hands one complete 64-byte output report, report id first, to the device.
    virtual bool WriteFile(const Report& report) = 0;

    // Waits for the next 64-byte input report, report id first. False when the read fails,
    // the device is gone, or no report arrives within ReadTimeoutMs.
    virtual bool ReadFile(Report& report) = 0;

    // The HID string descriptors, as text (empty when the device gives none).
    virtual std::string ProductName() = 0;
    virtual std::string VendorName() = 0;

    // True once an operation has shown that the device has left the system.
    virtual bool Lost() const = 0;
};

} // namespace servo::link
