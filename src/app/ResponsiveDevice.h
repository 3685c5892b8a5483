#pragma once

// The window's wrapper around every adapter device it opens: the window's events are processed
// (app::pump) before each report goes out, after each reply, and while a read waits, so that no
// exchange, however long, keeps the window from answering.

#include "app/EventPump.h"
#include "link/ForwardingDevice.h"

#include <memory>

namespace servo::app {

class ResponsiveDevice : public link::ForwardingDevice {
public:
    explicit ResponsiveDevice(std::unique_ptr<link::HidDevice> inner) : ForwardingDevice(std::move(inner)) {
        Inner().SetWaitHook([] { pump::KeepAnswering(); });
    }
    bool WriteFile(const link::Report& report) override {
        pump::KeepAnswering();
        return Inner().WriteFile(report);
    }
    bool ReadFile(link::Report& report) override {
        const bool read = Inner().ReadFile(report);
        pump::KeepAnswering();
        return read;
    }
};

} // namespace servo::app
