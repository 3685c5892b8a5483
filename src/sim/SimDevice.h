#pragma once

// The simulated adapter as the link sees it: a HID device object and an enumerator that lists
// the adapter while it is plugged in, next to any other HID devices a test wants present.

#include "link/HidController.h"
#include "sim/SimAdapter.h"

#include <vector>

namespace servo::sim {

class SimDevice : public link::HidDevice {
public:
    SimDevice(SimAdapter& adapter, unsigned attachment) : adapter_(adapter), attachment_(attachment) {}

    bool WriteFile(const link::Report& report) override { return adapter_.OnWrite(attachment_, report); }
    bool ReadFile(link::Report& report) override { return adapter_.OnRead(attachment_, report); }
    std::string ProductName() override { return adapter_.productName; }
    std::string VendorName() override { return adapter_.vendorName; }
    bool Lost() const override { return !adapter_.Plugged() || adapter_.Attachment() != attachment_; }
    int DiscardStaleReports() override { return adapter_.OnDiscard(attachment_); }

private:
    SimAdapter& adapter_;
    unsigned attachment_;
};

class SimEnumerator : public link::HidEnumerator {
public:
    explicit SimEnumerator(SimAdapter& adapter) : adapter_(adapter) {}

    // HID devices other than the adapter that are present (they cannot be opened).
    std::vector<link::HidDeviceInfo> otherDevices;

    std::vector<link::HidDeviceInfo> Enumerate() override;
    link::OpenResult Open(const link::HidDeviceInfo& device) override;

private:
    SimAdapter& adapter_;
};

} // namespace servo::sim
