#pragma once

// A HID device object that records what the host attempts, whether or not it succeeds: every
// output report handed to WriteFile and every call of ReadFile. The simulated adapter records
// only what reaches it; the fault matrix also needs what was tried (the LED command that a
// failed write or a lost adapter swallowed, the number of reads that could each have waited
// for ReadTimeoutMs on hardware).

#include "link/HidController.h"

#include <memory>
#include <vector>

namespace servo::testing {

struct Attempts {
    std::vector<link::Report> writes;
    int reads = 0;
};

class RecordingDevice : public link::HidDevice {
public:
    RecordingDevice(std::unique_ptr<link::HidDevice> inner, Attempts& attempts)
        : inner_(std::move(inner)), attempts_(attempts) {}

    bool WriteFile(const link::Report& report) override {
        attempts_.writes.push_back(report);
        return inner_->WriteFile(report);
    }
    bool ReadFile(link::Report& report) override {
        ++attempts_.reads;
        return inner_->ReadFile(report);
    }
    std::string ProductName() override { return inner_->ProductName(); }
    std::string VendorName() override { return inner_->VendorName(); }
    bool Lost() const override { return inner_->Lost(); }
    int DiscardStaleReports() override { return inner_->DiscardStaleReports(); }

private:
    std::unique_ptr<link::HidDevice> inner_;
    Attempts& attempts_;
};

// Hands out every opened device wrapped in a RecordingDevice.
class RecordingEnumerator : public link::HidEnumerator {
public:
    RecordingEnumerator(link::HidEnumerator& inner, Attempts& attempts)
        : inner_(inner), attempts_(attempts) {}

    std::vector<link::HidDeviceInfo> Enumerate() override { return inner_.Enumerate(); }
    link::OpenResult Open(const link::HidDeviceInfo& device) override {
        link::OpenResult result = inner_.Open(device);
        if (result.device)
            result.device = std::make_unique<RecordingDevice>(std::move(result.device), attempts_);
        return result;
    }

private:
    link::HidEnumerator& inner_;
    Attempts& attempts_;
};

} // namespace servo::testing
