#pragma once

// Building blocks for wrappers around the HID seam (the report trace, the device watcher's
// bookkeeping, test recorders): a device that passes every call on to the device it wraps, so a
// wrapper overrides only what it adds, and an enumerator that wraps every device it opens.

#include "link/HidController.h"

#include <functional>
#include <memory>
#include <utility>

namespace servo::link {

class ForwardingDevice : public HidDevice {
public:
    explicit ForwardingDevice(std::unique_ptr<HidDevice> inner) : inner_(std::move(inner)) {}

    bool WriteFile(const Report& report) override { return inner_->WriteFile(report); }
    bool ReadFile(Report& report) override { return inner_->ReadFile(report); }
    std::string ProductName() override { return inner_->ProductName(); }
    std::string VendorName() override { return inner_->VendorName(); }
    bool Lost() const override { return inner_->Lost(); }
    int DiscardStaleReports() override { return inner_->DiscardStaleReports(); }
    void SetWaitHook(std::function<void()> hook) override { inner_->SetWaitHook(std::move(hook)); }

protected:
    HidDevice& Inner() { return *inner_; }
    const HidDevice& Inner() const { return *inner_; }

private:
    std::unique_ptr<HidDevice> inner_;
};

// Lists what `inner` lists and hands every device `inner` opens to `wrap`, which returns the
// device object to hand out in its place (or the same one).
class WrappingEnumerator : public HidEnumerator {
public:
    using Wrap = std::function<std::unique_ptr<HidDevice>(std::unique_ptr<HidDevice>)>;

    WrappingEnumerator(HidEnumerator& inner, Wrap wrap) : inner_(inner), wrap_(std::move(wrap)) {}

    std::vector<HidDeviceInfo> Enumerate() override { return inner_.Enumerate(); }
    OpenResult Open(const HidDeviceInfo& device) override {
        OpenResult result = inner_.Open(device);
        if (result.device)
            result.device = wrap_(std::move(result.device));
        return result;
    }

private:
    HidEnumerator& inner_;
    Wrap wrap_;
};

} // namespace servo::link
