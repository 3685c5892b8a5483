#pragma once

// One working session of the tool: the state of the run and every subsystem that acts on it
// (the device watcher, the report transport, the adapter link, the presence poll, the Read,
// Write and Default commands, Open and Save, and the firmware update), wired together once, over
// the HID enumerator, the platform, the two timers and the front end's views. The window, the
// demo, the test rigs, the fuzz targets and the benchmarks all build their world from it.
//
// The front end delivers its events here: a look at the HID devices, the ticks of the two
// timers, and the clicks of the command bar.

#include "cipher/Xaes.h"
#include "files/ParameterFiles.h"
#include "firmware/FirmwareUpdate.h"
#include "firmware/UpdateView.h"
#include "link/AdapterLink.h"
#include "link/DeviceWatcher.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/PresencePoll.h"
#include "link/Transport.h"
#include "params/BlockLayout.h"
#include "params/ServoCommands.h"
#include "platform/Platform.h"
#include "platform/Timer.h"

#include <array>
#include <cstdint>
#include <span>

namespace servo::session {

// What a front end shows, by role. The firmware update's view is the message log with the
// progress display.
struct Views {
    firmware::UpdateView& log;
    link::AdapterDisplay& adapter;
    link::IdentityDisplay& identity;
    link::ParameterDisplay& parameters;
    link::CommandBar& commandBar;
    link::PowerDialog& powerDialog;

    // Every role from one object that shows them all.
    template <class AllRoles> static Views Of(AllRoles& view) { return {view, view, view, view, view, view}; }
};

class Session {
public:
    // `tmr1` is the poll timer (150 ms), `tmr2` the one-shot timer that restarts it (300 ms).
    // Save writes through `disk`.
    Session(link::HidEnumerator& hid, Platform& platform, Timer& tmr1, Timer& tmr2, const Views& views,
            files::Disk& disk = files::SystemDisk());
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The working state of the run.
    link::LinkState& Link() { return link_; }
    const link::LinkState& Link() const { return link_; }
    // The block image that Write, Open and the service dump import fill and Save stores.
    std::span<std::uint8_t, params::ParamBlockSize> ParamBlock() { return paramBlock_; }

    // Events.
    void WatchDevices() { watcher_.Poll(); }  // one look at the HID devices: arrivals, unplugs
    void PollTick() { poll_.tmr1Timer(); }    // tmr1
    void RestartTick() { poll_.tmr2Timer(); } // tmr2

    // The command bar.
    void Read() { commands_.imgReadClick(); }
    void Write() { commands_.img5Click(); }
    void Default() { commands_.vgcrnrbtnCornerButton9Click(); }
    void Open() { files_.imgOpenClick(); }
    void Save() { files_.imgSaveClick(); }
    void UpdateFirmware() { update_.imgUPFClick(); }

    // Ends the run: releases the adapter without sending anything to it.
    void Release() { link_.AdapterReleased(); }

    // The subsystems, for front ends and tests that use one directly.
    link::DeviceWatcher& Watcher() { return watcher_; }
    link::Transport& Transport() { return transport_; }
    link::AdapterLink& Adapter() { return adapter_; }
    link::PresencePoll& Poll() { return poll_; }
    cipher::TXAes& Cipher() { return xs1_; }

private:
    link::LinkState link_;
    std::array<std::uint8_t, params::ParamBlockSize> paramBlock_{};
    cipher::TXAes xs1_; // key length 16
    link::DeviceWatcher watcher_;
    link::Transport transport_;
    link::AdapterLink adapter_;
    link::PresencePoll poll_;
    params::ServoCommands commands_;
    files::ParameterFiles files_;
    firmware::FirmwareUpdate update_;
};

} // namespace servo::session
