#pragma once

// The HID seam, device side: one opened HID device as the link uses it.

#include "link/Protocol.h"

#include <functional>
#include <string>

namespace servo::link {

class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Hands one complete 64-byte output report, report id first, to the device. Send reports
    // through SendReport below, so that a stale reply is never taken for this report's reply.
    virtual bool WriteFile(const Report& report) = 0;

    // Waits for the next 64-byte input report, report id first. False when the read fails,
    // the device is gone, or no report arrives within ReadTimeoutMs.
    virtual bool ReadFile(Report& report) = 0;

    // The HID string descriptors, as text (empty when the device gives none).
    virtual std::string ProductName() = 0;
    virtual std::string VendorName() = 0;

    // True once an operation has shown that the device has left the system.
    virtual bool Lost() const = 0;

    // Drops the input reports that have already arrived, without waiting, and returns how many
    // it dropped. Such a report is a reply that came after its read's time limit.
    virtual int DiscardStaleReports() = 0;

    // Something to run now and then while ReadFile waits for a report (a window's event
    // processing). Devices whose reads never wait ignore it.
    virtual void SetWaitHook(std::function<void()> hook) { (void)hook; }
};

// Every exchange is one output report and the one reply that answers it. A reply that came
// too late for its own read would otherwise be read as the reply to the next report, so every
// report is sent through here: stale replies are dropped first.
inline bool SendReport(HidDevice& device, const Report& report) {
    device.DiscardStaleReports();
    return device.WriteFile(report);
}

} // namespace servo::link
