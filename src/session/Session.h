#pragma once

// One working session of the tool: the state of the run and every subsystem that acts on it
// (the device watcher, the report transport, the adapter link, the presence poll, the Read,
// Write and RestoreDefaults commands, Open and Save, and the firmware update), wired together
// once, over the HID enumerator, the platform, the two timers and the front end's views. The
// window, the demo, the command line, the test rigs, the fuzz targets and the benchmarks all
// build their world from it.
//
// The front end delivers its events here (a look at the HID devices, the ticks of the two
// timers) and asks for commands, handing each what it needs (the editors' values, the chosen
// file) and rendering the result it returns.
//
// One thing at a time: a front end whose waits let its event loop run may deliver an event or
// ask for a command while another is under way. An event that comes then waits: it is
// delivered once what runs has ended (a timer's tick only if that timer is still on). A command
// that comes then is refused with its Busy outcome, and nothing is done.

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
#include "results/Results.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace servo::session {

// What a front end shows, by role. The firmware update's view is the message log with the
// progress display.
struct Views {
    firmware::UpdateView& log;
    link::AdapterDisplay& adapter;
    link::IdentityDisplay& identity;
    link::ParameterDisplay& parameters;
    link::CommandBar& commandBar;

    // Every role from one object that shows them all.
    template <class AllRoles> static Views Of(AllRoles& view) { return {view, view, view, view, view}; }
};

class Session {
public:
    // `pollTimer` runs the presence poll (150 ms), `restartTimer` is the one-shot timer that
    // restarts it after a command (300 ms). Save writes through `disk`.
    Session(link::HidEnumerator& hid, Platform& platform, Timer& pollTimer, Timer& restartTimer,
            const Views& views, files::Disk& disk = files::SystemDisk());
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The working state of the run.
    link::LinkState& Link() { return link_; }
    const link::LinkState& Link() const { return link_; }
    // The block image that Write, Open and the service dump import fill and Save stores.
    std::span<std::uint8_t, params::ParamBlockSize> ParamBlock() { return paramBlock_; }
    // Puts a block of `family` into the working block (the rest zero), as a Save's basis.
    void PutWorkingBlock(ServoFamily family, std::span<const std::uint8_t> block);

    // Events; each waits while something runs.
    void WatchDevices(); // one look at the HID devices: arrivals, unplugs
    void PollTick();     // the poll timer
    void RestartTick();  // the restart timer

    // Commands; each is refused (Busy) while something runs.
    results::ReadResult Read();
    results::WriteResult Write(link::EditorInput& editors);
    results::DumpWriteResult WriteServiceDump(const std::optional<std::string>& path);
    results::DefaultResult RestoreDefaults();
    results::OpenResult Open(const std::string& path,
                             files::OtherServoFile otherServo = files::OtherServoFile::Refused);
    results::SaveResult Save(const std::string& path, link::EditorInput& editors);
    // Does what a service keyword asks; false when refused because something runs.
    bool RunServiceKeyword(files::SaveKeyword keyword);
    // The update from the chosen file, with the front end's decisions on its summary.
    results::UpdateResult UpdateFirmware(const std::optional<std::string>& path,
                                         const firmware::UpdateDecisions& decisions);

    // Whether a command (not an event) is under way, and whether anything is.
    bool CommandRunning() const { return running_ == Running::Command; }
    bool Idle() const { return running_ == Running::Nothing; }
    // Told when a command starts (true) and when it has ended (false).
    void OnCommandRunning(std::function<void(bool)> listener) { commandListener_ = std::move(listener); }

    // Ends the run: releases the adapter without sending anything to it.
    void Release() { link_.AdapterReleased(); }

    // The subsystems, for front ends and tests that use one directly.
    link::DeviceWatcher& Watcher() { return watcher_; }
    link::Transport& Transport() { return transport_; }
    link::AdapterLink& Adapter() { return adapter_; }
    link::PresencePoll& Poll() { return poll_; }
    cipher::TXAes& Cipher() { return xs1_; }

private:
    enum class Running { Nothing, Event, Command };
    enum class Pending : unsigned { Watch = 1, Poll = 2, Restart = 4 };

    template <class Work> void RunEvent(Pending event, Work work);
    // Runs a command's work unless something runs; refused ones return `busy`.
    template <class Result, class Work> Result RunCommand(Result busy, Work work);
    // Delivers the events that came while something ran.
    void DeliverPending();

    Timer& pollTimer_;
    Timer& restartTimer_;
    Running running_ = Running::Nothing;
    unsigned pending_ = 0;
    std::function<void(bool)> commandListener_;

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
