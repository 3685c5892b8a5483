#pragma once

// One session of the host against whatever answers on the far side of the link: attach and
// preparation, poll ticks with their identity reads, Read, Write, the high-level write, Default
// and the firmware update, in the order a user meets them. The fuzz target answers every
// report from its input; the corpus maker answers from the simulator and records the replies.

#include "link/Protocol.h"
#include "support/LinkRig.h"
#include "support/RecordingLinkView.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace servo::fuzz {

// The window: the log and labels recorded, the progress display ignored.
class SessionView : public testing::RecordingLinkView {
public:
    void AddProgressLine(std::string_view) override {}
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

struct Session : testing::BasicSessionRig<SessionView> {
    int exchanges = 0;

    // Runs the whole session. `writeFamily` is the family Write works for when neither the
    // poll nor Read has found one.
    void Run(ServoFamily writeFamily, const SessionFiles& files);
};

} // namespace servo::fuzz
