#pragma once

// The simulated adapter with its servo and boot loader, as a HID device of the system through
// /dev/uhid: output reports go to the simulator, its replies come back as input reports, the
// control commands act on it. Every event is printed as one line on standard output.

#include "sim/SimAdapter.h"
#include "sim/SimBootLoader.h"
#include "sim/SimServo.h"
#include "sim/uhid/ControlCommand.h"
#include "sim/uhid/Options.h"
#include "sim/uhid/ReplyPump.h"
#include "sim/uhid/UhidDevice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servo::sim::uhid {

// One line of news on standard output, flushed at once.
void Say(const std::string& line);

class VirtualAdapter {
public:
    explicit VirtualAdapter(const AdapterOptions& options);

    // Opens /dev/uhid. Empty on success, else the reason.
    std::string Open() { return device_.Open(options_.uhidPath); }
    int Descriptor() const { return device_.Descriptor(); }

    void Plug();
    void Unplug(const char* why = "");

    // Takes the kernel's events; false when the uhid node failed for good.
    bool OnDeviceReadable();
    // Sends the held-back replies whose time has come.
    void OnTime();
    // How long until a held-back reply is due (0: now), or -1 when none is held back.
    int MillisecondsToNextReply() const;

    void Execute(const ControlCommand& command);
    bool Quitting() const { return quitting_; }

    // Empty on success, else the reason.
    std::string SaveFlash(const std::string& path) const;
    std::string SaveBlock(const std::string& path) const;

    void Summary() const;

private:
    void OnOutputReport(const link::Report& report);
    // Sends the replies; the first cut to `firstLength` bytes.
    void Send(const std::vector<link::Report>& replies, bool late,
              std::size_t firstLength = link::ReportSize);

    const AdapterOptions& options_;
    SimAdapter adapter_;
    std::unique_ptr<SimServo> servo_;
    SimBootLoader bootLoader_;
    ReplyPump pump_;
    std::optional<ShortReplyRule> shortReply_;
    UhidDevice device_;
    bool quitting_ = false;
    std::int64_t heldSince_ = 0;
    int reportsReceived_ = 0;
    int repliesSent_ = 0;
    int lateReplies_ = 0;
};

} // namespace servo::sim::uhid
