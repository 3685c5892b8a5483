#pragma once

// The report transport: the operations through which the rest of the system talks to the
// adapter. Every report goes through here. It keeps no state besides the two report buffers,
// never retries and never sends a report unless asked to. Failures are results that say what
// happened; nothing is logged here.

#include "link/LinkState.h"
#include "link/Protocol.h"
#include "platform/Platform.h"

#include <cstdint>
#include <span>

namespace servo::link {

// What an exchange came to. A chunked operation ends at the first exchange that was not done
// and tells what happened to that one.
enum class Outcome : std::uint8_t {
    Done,        // every report went out and every reply was accepted
    NotReady,    // nothing was sent: no adapter held (the short framing: or not ready)
    WriteFailed, // the system did not take the output report
    NoAnswer,    // no reply could be read: the read failed, or its time limit passed
    DeviceLost,  // the adapter left the system during the exchange
    Refused,     // the reply's accepted flag was 0
    ErrorFlag,   // the reply's error flag was set, where it counts (reads and short replies)
};

// True when a reply came, whatever its flags said.
constexpr bool ReplyCame(Outcome outcome) {
    return outcome == Outcome::Done || outcome == Outcome::Refused || outcome == Outcome::ErrorFlag;
}

// The result of a transport operation: its outcome, and how many payload bytes it moved before
// it ended (sent by SendCommand, copied by ReceiveReply, read or written by the memory
// operations). True when done.
struct ExchangeResult {
    Outcome outcome = Outcome::Done;
    int length = 0;

    constexpr explicit operator bool() const { return outcome == Outcome::Done; }
};

class Transport {
public:
    Transport(LinkState& state, Platform& platform) : state_(state), platform_(platform) {}

    // Short framing: builds [id, command, count, data...] in CommandReport and writes it.
    // A count of exactly 5 sends length 4 and data bytes 1..4 (the boot-version query leaves
    // data byte 0 unset). Nothing is sent while the adapter is not ready.
    ExchangeResult SendCommand(std::uint8_t command, std::span<const std::uint8_t> data, int count);

    // Reads one reply into ReplyReport and copies `buffer.size()` payload bytes (1..59) into
    // buffer. Not done, and nothing copied, when not ready, the read failed, the reply was
    // refused or carried the error flag.
    ExchangeResult ReceiveReply(std::span<std::uint8_t> buffer);

    // Reads buffer.size() bytes from servo memory at address in chunks of at most 59, each
    // after a 25 ms pause. Chunks already read stay in buffer when a later one fails.
    ExchangeResult ReadServoMemory(std::uint8_t command, std::uint16_t address,
                                   std::span<std::uint8_t> buffer);

    // Writes data to servo memory at address in chunks of at most 59. A reply with the error
    // flag set still counts as accepted; only a refusal (accepted flag 0) fails a chunk.
    ExchangeResult WriteServoMemory(std::uint8_t command, std::uint16_t address,
                                    std::span<const std::uint8_t> data);

    // The presence poll's status query (0x8A): a report of its own, all zero but the id, the
    // command and the probe value in byte 4; the answer goes into `answer`, not ReplyReport.
    // The outcome judges the answer's flags as a read does; the poll applies its own stricter
    // test to the answer whenever one came (ReplyCame).
    ExchangeResult QueryStatus(std::uint8_t probe, Report& answer);

    // The firmware update's adapter-mode exchange (0x90): a report of its own, all zero but the
    // id, the command and the mode in byte 2. The answer is read and dropped; only a refusal
    // makes the outcome other than done once it came.
    ExchangeResult SwitchAdapterMode(std::uint8_t mode);

    // The shared report buffers of the short and the memory framing. Bytes a framing does not
    // set keep what the previous report left there.
    Report CommandReport{};
    Report ReplyReport{};

private:
    // One chunked exchange: a write when `source` is given, a read into `destination` else.
    ExchangeResult TransferChunks(std::uint8_t command, std::uint16_t address, std::size_t length,
                                  const std::uint8_t* source, std::uint8_t* destination);

    LinkState& state_;
    Platform& platform_;
};

} // namespace servo::link
