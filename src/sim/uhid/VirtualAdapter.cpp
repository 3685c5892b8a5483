/*
 * Runs the simulated adapter behind a kernel uhid device. Each output report read from the device
 * goes through the ReplyPump, which returns the adapter's replies at once or holds a late one
 * back, and the replies are written back as input reports. The main loop calls OnDeviceReadable
 * when the descriptor is readable, OnTime on each wake-up, and MillisecondsToNextReply for its
 * poll timeout, while Execute applies control commands. Plug and Unplug keep the simulator's
 * plugged state and the uhid device's existence in step, and every event is reported through Say
 * as one line.
 */
#include "sim/uhid/VirtualAdapter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace servo::sim::uhid {

namespace {

// Formats each byte as two upper-case hex digits and a space, then drops the last space, so the
// bytes 04 and 1F become "04 1F".
std::string Hex(const link::Report& report) {
    std::string text;
    char byte[4];
    for (std::uint8_t b : report) {
        std::snprintf(byte, sizeof byte, "%.2X ", b);
        text += byte;
    }
    text.pop_back();
    return text;
}

// Monotonic milliseconds: only differences between calls mean anything, so wall-clock changes do
// not move a held-back reply.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Empty on success, else the reason.
std::string WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Truncates an existing file, so a shorter save leaves no old bytes behind it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return "cannot create " + path + ": " + std::strerror(errno);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffered data, so a failed write may only show in the stream state after
    // close; checking after it catches both cases.
    file.close();
    if (!file)
        return "cannot write " + path;
    return {};
}

} // namespace

// Flushes after every line so that a reader on a pipe sees each event as soon as it happens.
void Say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Keeps a reference to options, so the caller's options must outlive the adapter. pump_ is built
// from adapter_, which is declared earlier and so is already constructed. The servo becomes a peer
// only when a family is given; the boot loader always does.
VirtualAdapter::VirtualAdapter(const AdapterOptions& options) : options_(options), pump_(adapter_) {
    if (options.name)
        adapter_.productName = *options.name;
    if (options.family) {
        servo_ = std::make_unique<SimServo>(*options.family);
        adapter_.AddPeer(servo_.get());
    }
    adapter_.AddPeer(&bootLoader_);
    pump_.lateReplyMs = options.lateMs;
}

void VirtualAdapter::Plug() {
    if (adapter_.Plugged())
        return;
    // Unplugging took the adapter's power: it comes back in its power-up mode.
    adapter_.stateBlock[0] = static_cast<std::uint8_t>(options_.mode);
    adapter_.Plug();
    // Drops any reply held from before the plug, so it is not sent to the new device.
    pump_.Forget();
    // The uhid device is made only after the simulator is plugged; if creation fails, the
    // simulator is unplugged again so the two agree.
    std::string error = device_.Create({adapter_.productName, options_.vendorId, options_.productId});
    if (!error.empty()) {
        adapter_.Unplug();
        Say("cannot plug in: " + error);
        return;
    }
    char line[32];
    // With the ids 0471 and 13AA this prints "plugged 0471:13AA"; four hex digits each fit the
    // 32-byte buffer.
    std::snprintf(line, sizeof line, "plugged %.4X:%.4X", options_.vendorId, options_.productId);
    Say(line);
}

void VirtualAdapter::Unplug(const char* why) {
    // The simulator is unplugged and its held replies are dropped even when no device exists; only
    // a created device is destroyed and reported.
    adapter_.Unplug();
    pump_.Forget();
    if (!device_.Created())
        return;
    std::string error = device_.Destroy();
    // why is appended as given, so " (before the reply)" prints "unplugged (before the reply)".
    Say(error.empty() ? std::string("unplugged") + why : "cannot unplug: " + error);
}

bool VirtualAdapter::OnDeviceReadable() {
    // Drains every queued event before returning, so one readable wake-up of poll handles all of
    // them; None means there is nothing more to read.
    for (;;) {
        UhidEvent event = device_.ReadEvent();
        switch (event.kind) {
        case UhidEvent::Kind::None:
            return true;
        // Failed returns false, which makes the caller leave its loop.
        case UhidEvent::Kind::Failed:
            Say(event.error);
            return false;
        case UhidEvent::Kind::Output:
            OnOutputReport(event.report);
            break;
        case UhidEvent::Kind::Opened:
            Say("opened");
            break;
        case UhidEvent::Kind::Closed:
            Say("closed");
            break;
        case UhidEvent::Kind::Started:
        case UhidEvent::Kind::Stopped:
            break;
        case UhidEvent::Kind::Other:
            if (!event.error.empty())
                Say(event.error);
            break;
        }
    }
}

void VirtualAdapter::OnTime() {
    Send(pump_.Due(NowMs()), true);
}

int VirtualAdapter::MillisecondsToNextReply() const {
    std::optional<std::int64_t> due = pump_.HeldUntil();
    if (!due)
        return -1;
    // Clamped at 0 so that an overdue reply makes poll return at once: due at 5000 with now at
    // 4200 gives 800, and with now at 5100 gives 0. -1 lets poll wait without a timeout.
    return static_cast<int>(std::max<std::int64_t>(0, *due - NowMs()));
}

void VirtualAdapter::OnOutputReport(const link::Report& report) {
    ++reportsReceived_;
    if (options_.verbose)
        Say("out " + Hex(report));
    // Records whether a reply was already held, so the held-back message below is printed only
    // when this report started the holding.
    const bool heldBefore = pump_.HeldUntil().has_value();
    const std::int64_t now = NowMs();
    std::vector<link::Report> replies = pump_.OnOutputReport(report, now);
    std::size_t length = link::ReportSize;
    // Applies only when there is a reply, and only to the first one; report[1] is the byte after
    // the report id, printed as the command.
    if (shortReply_ && shortReply_->Hits(report[1]) && !replies.empty()) {
        char line[80];
        if (shortReply_->AsSmallReport()) {
            // As the small report, the first reply takes SmallReportId as its id and is cut to
            // SmallReportSize bytes.
            replies.front()[0] = SmallReportId;
            length = SmallReportSize;
            std::snprintf(line, sizeof line, "reply to command %.2X sent as the small report", report[1]);
        } else {
            length = static_cast<std::size_t>(shortReply_->length);
            std::snprintf(line, sizeof line, "reply to command %.2X cut to %zu bytes", report[1], length);
        }
        Say(line);
    }
    // Replies go out before any unplug below, while the device still exists.
    Send(replies, false, length);
    if (!heldBefore && pump_.HeldUntil()) {
        // Start of the hold, which Send uses to print how long the late reply waited.
        heldSince_ = now;
        char line[64];
        std::snprintf(line, sizeof line, "late reply to command %.2X held back %d ms", report[1],
                      pump_.lateReplyMs);
        Say(line);
    }
    // Handling the report may have unplugged the simulator; the uhid device then follows it.
    if (!adapter_.Plugged())
        Unplug(" (before the reply)");
}

void VirtualAdapter::Send(const std::vector<link::Report>& replies, bool late, std::size_t firstLength) {
    // A failed write is reported and skipped; the remaining replies are still sent, and only
    // successful ones are counted.
    for (std::size_t i = 0; i < replies.size(); ++i) {
        std::string error = device_.SendInput(replies[i], i == 0 ? firstLength : link::ReportSize);
        if (!error.empty()) {
            Say("cannot send a reply: " + error);
            continue;
        }
        ++repliesSent_;
        // In a late batch only the first reply counts as late, and it is timed from heldSince_.
        if (late && i == 0) {
            ++lateReplies_;
            Say("late reply sent after " + std::to_string(NowMs() - heldSince_) + " ms");
        }
        if (options_.verbose)
            Say("in  " + Hex(replies[i]));
    }
}

void VirtualAdapter::Execute(const ControlCommand& command) {
    switch (command.kind) {
    case ControlCommand::Kind::Plug:
        Plug();
        break;
    case ControlCommand::Kind::Unplug:
        Unplug();
        break;
    case ControlCommand::Kind::ServoIn:
    case ControlCommand::Kind::ServoOut:
        if (!servo_) {
            Say("control: there is no servo");
            break;
        }
        // ServoIn plugs the servo into the adapter and ServoOut takes it out; both are refused
        // when there is no servo.
        servo_->plugged = command.kind == ControlCommand::Kind::ServoIn;
        Say(servo_->plugged ? "servo in" : "servo out");
        break;
    case ControlCommand::Kind::Fault: {
        const FaultRule& rule = *command.fault;
        adapter_.InjectFault(rule);
        // The fault goes to the simulator first and is then described: occurrence is how many
        // matches are skipped and count how many are then hit, with 0 meaning every one after.
        char where[32] = "any command";
        if (rule.command)
            std::snprintf(where, sizeof where, "command %.2X", *rule.command);
        char text[128];
        std::snprintf(text, sizeof text, "fault %s on %s: skips %d, then hits %d (0: all)",
                      FaultKindWord(rule.kind), where, rule.occurrence, rule.count);
        Say(text);
        break;
    }
    case ControlCommand::Kind::ShortReply: {
        // Replaces any earlier rule, so only one short-reply rule is kept at a time.
        shortReply_ = *command.shortReply;
        char where[32] = "any command";
        if (shortReply_->command)
            std::snprintf(where, sizeof where, "command %.2X", *shortReply_->command);
        char shape[48] = "small reports";
        if (!shortReply_->AsSmallReport())
            std::snprintf(shape, sizeof shape, "short replies of %d bytes", shortReply_->length);
        char text[160];
        std::snprintf(text, sizeof text, "%s on %s: skips %d, then hits %d (0: all)", shape, where,
                      shortReply_->occurrence, shortReply_->count);
        Say(text);
        break;
    }
    case ControlCommand::Kind::ClearFaults:
        // Clears both the simulator's faults and the short-reply rule.
        adapter_.ClearFaults();
        shortReply_.reset();
        Say("faults cleared");
        break;
    case ControlCommand::Kind::LateMs:
        // Applies to replies held from now on.
        pump_.lateReplyMs = command.milliseconds;
        Say("late replies held back " + std::to_string(command.milliseconds) + " ms");
        break;
    case ControlCommand::Kind::SaveFlash: {
        std::string error = SaveFlash(command.path);
        Say(error.empty() ? "saved flash " + command.path : error);
        break;
    }
    case ControlCommand::Kind::SaveBlock: {
        std::string error = SaveBlock(command.path);
        Say(error.empty() ? "saved block " + command.path : error);
        break;
    }
    case ControlCommand::Kind::Quit:
        // Only sets the flag; the main loop sees it and ends.
        quitting_ = true;
        break;
    }
}

std::string VirtualAdapter::SaveFlash(const std::string& path) const {
    // Writes the boot loader's whole flash buffer.
    return WriteBytes(path, bootLoader_.flash.data(), bootLoader_.flash.size());
}

std::string VirtualAdapter::SaveBlock(const std::string& path) const {
    // Without a servo there is no block to write.
    if (!servo_)
        return "there is no servo";
    return WriteBytes(path, servo_->block.data(), servo_->block.size());
}

void VirtualAdapter::Summary() const {
    Say("reports received " + std::to_string(reportsReceived_) + ", replies sent " +
        std::to_string(repliesSent_) + ", late replies " + std::to_string(lateReplies_));
}

} // namespace servo::sim::uhid
