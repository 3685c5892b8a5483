#pragma once

// One session of the host against whatever answers on the far side of the link: attach and
// preparation, poll ticks with their identity reads, Read, Write, the high-level write, Default
// and the firmware update, in the order a user meets them. The fuzz target answers every
// report from its input; the corpus maker answers from the simulator and records the replies.

#include "cipher/Xaes.h"
#include "firmware/FirmwareUpdate.h"
#include "firmware/UpdateView.h"
#include "link/AdapterLink.h"
#include "link/DeviceWatcher.h"
#include "link/LinkState.h"
#include "link/PresencePoll.h"
#include "link/Transport.h"
#include "params/ServoCommands.h"
#include "sim/SimDevice.h"
#include "support/RecordingLinkView.h"
#include "support/ScriptedPlatform.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace servo::fuzz {

// The window: the log and labels recorded, the progress display ignored.
class SessionView : public testing::RecordingLinkView, public firmware::UpdateView {
public:
    void ClearVisibleLog() override { RecordingLinkView::ClearVisibleLog(); }
    void AddProgressLine(std::string_view) override {}
    void RepaintHiddenLog() override {}
    void RepaintLogScene() override {}
};

// The files the session's user chooses.
struct SessionFiles {
    std::string firmware; // an encrypted firmware file
    std::string dump;     // an encrypted service dump for "SV-A100"
};

// Writes the session's files into `folder`.
SessionFiles WriteSessionFiles(const std::string& folder);

// Replies read from a byte sequence. Each reply is one length byte n, then n bytes (at most
// 63) that fill reply bytes 1 to n after the report id; n = 0, or the end of the sequence,
// is a report without reply.
class ReplyFeed {
public:
    explicit ReplyFeed(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Next(link::Report& reply);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Appends one reply (or none) to a byte sequence in the form ReplyFeed reads.
void AppendReply(std::vector<std::uint8_t>& bytes, const link::Report* reply);

struct Session {
    sim::SimAdapter adapter;
    sim::SimEnumerator enumerator{adapter};
    link::DeviceWatcher watcher{enumerator};
    link::LinkState state;
    testing::ScriptedPlatform platform;
    SessionView view;
    testing::FakeTimer tmr1{150};
    testing::FakeTimer tmr2{300};
    link::Transport transport{state, platform};
    link::AdapterLink adapterLink{state, transport, watcher, view, platform, tmr1};
    link::PresencePoll poll{state, transport, view, platform, tmr1, tmr2};
    cipher::TXAes aes{platform};
    std::array<std::uint8_t, params::ParamBlockSize> paramBlock{};
    params::ServoCommands commands{
        {state, paramBlock, transport, adapterLink, poll, view, platform, tmr1, tmr2, aes}};
    firmware::FirmwareUpdate update{
        state, transport, adapterLink, view, view, aes, platform, tmr1, [this] { commands.imgReadClick(); }};
    int exchanges = 0;

    Session() { watcher.SetListener(&adapterLink); }

    // Runs the whole session. `writeFamily` is the family Write works for when neither the
    // poll nor Read has found one.
    void Run(ServoFamily writeFamily, const SessionFiles& files);

private:
    void Tick();
};

} // namespace servo::fuzz
