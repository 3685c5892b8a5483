#pragma once

// The link layer wired to the simulated adapter, without a window: the fixture of link and
// command tests.

#include "link/AdapterLink.h"
#include "link/DeviceWatcher.h"
#include "link/LinkState.h"
#include "link/Transport.h"
#include "sim/SimDevice.h"
#include "support/RecordingLinkView.h"
#include "support/ScriptedPlatform.h"

namespace servo::testing {

struct LinkRig {
    sim::SimAdapter adapter;
    sim::SimEnumerator enumerator{adapter};
    link::DeviceWatcher watcher{enumerator};
    link::LinkState state;
    ScriptedPlatform platform;
    RecordingLinkView view;
    FakeTimer tmr1{150};
    link::Transport transport{state, platform};
    link::AdapterLink adapterLink{state, transport, watcher, view, platform, tmr1};

    LinkRig() { watcher.SetListener(&adapterLink); }

    // Plugs the adapter in and lets the watcher notice it.
    void PlugAdapter() {
        adapter.Plug();
        watcher.Poll();
    }
    void UnplugAdapter() {
        adapter.Unplug();
        watcher.Poll();
    }

    // The reports received since `from`, with the given command code.
    std::vector<link::Report> Sent(std::uint8_t command, std::size_t from = 0) const {
        std::vector<link::Report> out;
        for (std::size_t i = from; i < adapter.received.size(); ++i)
            if (adapter.received[i][1] == command)
                out.push_back(adapter.received[i]);
        return out;
    }
};

} // namespace servo::testing
