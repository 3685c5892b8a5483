#pragma once

// The report transport: the four operations through which the rest of the system talks to
// the adapter. It keeps no state besides the two report buffers, never retries and never
// sends a report unless asked to. Failures are results; nothing is logged here.

#include "link/LinkState.h"
#include "link/Protocol.h"
#include "platform/Platform.h"

#include <cstdint>
#include <span>

namespace servo::link {

class Transport {
public:
    Transport(LinkState& state, Platform& platform) : state_(state), platform_(platform) {}

    // Short framing: builds [id, command, count, data...] in CommandReport and writes it.
    // A count of exactly 5 sends length 4 and data bytes 1..4 (the boot-version query leaves
    // data byte 0 unset). Nothing is sent while the adapter is not ready.
    bool SendCommand(std::uint8_t command, std::span<const std::uint8_t> data, int count);

    // Reads one reply into ReplyReport and copies `buffer.size()` payload bytes (1..59) into
    // buffer. Returns that count, or 0 when not ready, the read failed, the reply was refused
    // or carried the error flag.
    int ReceiveReply(std::span<std::uint8_t> buffer);

    // Reads buffer.size() bytes from servo memory at address in chunks of at most 59, each
    // after a 25 ms pause. Chunks already read stay in buffer when a later one fails.
    bool ReadServoMemory(std::uint8_t command, std::uint16_t address, std::span<std::uint8_t> buffer);

    // Writes data to servo memory at address in chunks of at most 59. A reply with the error
    // flag set still counts as accepted; only a refusal (accepted flag 0) fails a chunk.
    bool WriteServoMemory(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data);

    // The shared report buffers. Bytes a framing does not set keep what the previous report
    // left there.
    Report CommandReport{};
    Report ReplyReport{};

private:
    // One chunked exchange: a write when `source` is given, a read into `destination` else.
    bool TransferChunks(std::uint8_t command, std::uint16_t address, std::size_t length,
                        const std::uint8_t* source, std::uint8_t* destination);

    LinkState& state_;
    Platform& platform_;
};

} // namespace servo::link
