#pragma once

// The real HID layer, over hidapi. hidapi must be initialised once per process: construct one
// HidapiEnumerator for the whole run (it calls hid_init and hid_exit).

#include "link/HidController.h"

#include <string>

namespace servo::link {

class HidapiEnumerator : public HidEnumerator {
public:
    HidapiEnumerator();
    ~HidapiEnumerator() override;
    HidapiEnumerator(const HidapiEnumerator&) = delete;
    HidapiEnumerator& operator=(const HidapiEnumerator&) = delete;

    // False when hid_init failed; Enumerate() then lists nothing. InitError() says why.
    bool Initialised() const { return initialised_; }
    const std::string& InitError() const { return initError_; }

    std::vector<HidDeviceInfo> Enumerate() override;
    OpenResult Open(const HidDeviceInfo& device) override;

private:
    bool initialised_ = false;
    std::string initError_;
};

// Converts a hidapi wide string (UTF-32 or, where wchar_t has 16 bits, UTF-16) to UTF-8.
std::string WideToUtf8(const wchar_t* text);

} // namespace servo::link
