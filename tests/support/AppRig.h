#pragma once

// The whole program, offscreen, against the simulated adapter and a scripted platform: the
// fixture of window and end-to-end tests.

#include "app/ProgramWindows.h"
#include "link/ForwardingDevice.h"
#include "sim/SimDevice.h"
#include "sim/SimServo.h"
#include "support/PollTick.h"
#include "support/ScriptedPlatform.h"

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>

namespace servo::testing {

struct AppRig {
    sim::SimAdapter adapter;
    sim::SimEnumerator enumerator{adapter};
    // Set to wrap every device the window opens (a recorder, say); unset: the device as it is.
    std::function<std::unique_ptr<link::HidDevice>(std::unique_ptr<link::HidDevice>)> wrapDevice;
    link::WrappingEnumerator hid{enumerator, [this](std::unique_ptr<link::HidDevice> device) {
                                     return wrapDevice ? wrapDevice(std::move(device)) : std::move(device);
                                 }};
    ScriptedPlatform platform;
    app::ProgramWindows windows{hid, platform};
    app::TForm1& form = windows.form1;

    void PlugAdapter() {
        adapter.Plug();
        form.Session().WatchDevices();
    }
    void UnplugAdapter() {
        adapter.Unplug();
        form.Session().WatchDevices();
    }

    // Puts a servo of the family into the adapter (replacing the one there).
    sim::SimServo& PlugServo(ServoFamily family) {
        if (servo)
            adapter.RemovePeer(servo.get());
        servo = std::make_unique<sim::SimServo>(family);
        adapter.AddPeer(servo.get());
        return *servo;
    }

    // One poll tick, 150 ms after the previous one.
    void Tick() { PollTick(form.Session(), platform); }

    // Lets the one-shot restart of the poll run out, as 300 ms after Read or Write.
    void RestartPoll() { form.Session().RestartTick(); }

    std::unique_ptr<sim::SimServo> servo;

    QStringList VisibleLog() const { return Lines(form.vghdmHudMemo1->toPlainText()); }
    QStringList HiddenLog() const { return Lines(form.cxm1->toPlainText()); }

    static QStringList Lines(const QString& text) {
        return text.isEmpty() ? QStringList{} : text.split('\n');
    }
};

} // namespace servo::testing
