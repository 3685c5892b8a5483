#pragma once

// A session over the simulated adapter without a window: a scripted platform, fake timers and a
// recording view. The fixture of link, command, file and update tests. `View` is the recording
// view (RecordingLinkView, or TwoLogView where the two copies of the log matter).

#include "link/ForwardingDevice.h"
#include "session/ButtonCommands.h"
#include "session/Session.h"
#include "sim/SimDevice.h"
#include "support/LimitedDisk.h"
#include "support/PollTick.h"
#include "support/RecordingLinkView.h"
#include "support/ScriptedPlatform.h"

#include <functional>
#include <memory>
#include <vector>

namespace servo::testing {

template <class View> struct BasicSessionRig {
    sim::SimAdapter adapter;
    sim::SimEnumerator enumerator{adapter};
    // Set to wrap every device the session opens (a recorder, say); unset: the device as it is.
    std::function<std::unique_ptr<link::HidDevice>(std::unique_ptr<link::HidDevice>)> wrapDevice;
    link::WrappingEnumerator hid{enumerator, [this](std::unique_ptr<link::HidDevice> device) {
                                     return wrapDevice ? wrapDevice(std::move(device)) : std::move(device);
                                 }};
    ScriptedPlatform platform;
    View view;
    FakeTimer tmr1{link::PollIntervalMs};
    FakeTimer tmr2{300};
    // The disk Save writes to: the system's, until a test lets it run full.
    LimitedDisk disk;
    files::Disk* saveDisk = &disk;
    session::Session session{hid, platform, tmr1, tmr2, session::Views::Of(view), *saveDisk};

    BasicSessionRig() = default;
    // Save writes to `saveTo` instead of the rig's own disk.
    explicit BasicSessionRig(files::Disk& saveTo) : saveDisk(&saveTo) {}

    // The command buttons as the window maps its input to the commands: the scripted platform's
    // Shift and dialog answers, the view's typed text.
    session::ButtonCommands buttons{session,
                                    {platform,
                                     view,
                                     [this] { return view.VisibleLogText(); },
                                     [this] { view.ShowPowerDialog(); },
                                     {}, // no edits tracked
                                     {}}};

    // The session's parts that tests look at.
    link::LinkState& state = session.Link();
    link::Transport& transport = session.Transport();
    link::AdapterLink& adapterLink = session.Adapter();

    // Plugs the adapter in and lets the watcher notice it.
    void PlugAdapter() {
        adapter.Plug();
        session.WatchDevices();
    }
    void UnplugAdapter() {
        adapter.Unplug();
        session.WatchDevices();
    }

    // One poll tick, 150 ms after the previous one.
    void Tick() { PollTick(session, platform); }

    // The reports received since `from`, with the given command code.
    std::vector<link::Report> Sent(std::uint8_t command, std::size_t from = 0) const {
        std::vector<link::Report> out;
        for (std::size_t i = from; i < adapter.received.size(); ++i)
            if (adapter.received[i][1] == command)
                out.push_back(adapter.received[i]);
        return out;
    }
};

using LinkRig = BasicSessionRig<RecordingLinkView>;

} // namespace servo::testing
