#pragma once

// A HID device object that records what the host attempts, whether or not it succeeds: every
// output report handed to WriteFile and every call of ReadFile. The simulated adapter records
// only what reaches it; the fault matrix also needs what was tried (the LED command that a
// failed write or a lost adapter swallowed, the number of reads that could each have waited
// for ReadTimeoutMs on hardware).

#include "link/ForwardingDevice.h"

#include <memory>
#include <vector>

namespace servo::testing {

struct Attempts {
    std::vector<link::Report> writes;
    int reads = 0;
};

class RecordingDevice : public link::ForwardingDevice {
public:
    RecordingDevice(std::unique_ptr<link::HidDevice> inner, Attempts& attempts)
        : ForwardingDevice(std::move(inner)), attempts_(attempts) {}

    bool WriteFile(const link::Report& report) override {
        attempts_.writes.push_back(report);
        return Inner().WriteFile(report);
    }
    bool ReadFile(link::Report& report) override {
        ++attempts_.reads;
        return Inner().ReadFile(report);
    }

private:
    Attempts& attempts_;
};

// Hands out every opened device wrapped in a RecordingDevice.
class RecordingEnumerator : public link::WrappingEnumerator {
public:
    RecordingEnumerator(link::HidEnumerator& inner, Attempts& attempts)
        : WrappingEnumerator(inner, [&attempts](std::unique_ptr<link::HidDevice> device) {
              return std::make_unique<RecordingDevice>(std::move(device), attempts);
          }) {}
};

} // namespace servo::testing
