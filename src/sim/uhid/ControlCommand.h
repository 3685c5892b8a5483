#pragma once

// The commands that the virtual adapter on /dev/uhid takes from outside, one per line of its
// control FIFO:
//
//   unplug | plug                       the adapter leaves the bus / comes back (a new device)
//   servo out | servo in                the servo is pulled out of the adapter / put back
//   fault KIND [CODE|any] [NTH] [COUNT] switch a fault on (sim::FaultRule; NTH counts from 0
//                                       among the exchanges after this line, COUNT 0 = all)
//   clear-faults                        switch every fault and short reply off
//   short-reply LENGTH [CODE|any] [NTH] [COUNT]
//                                       the replies to these exchanges go out as input reports
//                                       of only LENGTH bytes (report id included, 1 to 63)
//   small-report [CODE|any] [NTH] [COUNT]
//                                       the replies to these exchanges go out as the small
//                                       report: id 5 and the reply's bytes 1 to 19
//   late-ms MS                          how long a late reply is held back (default 1100)
//   save-flash FILE | save-block FILE   write the boot loader's flash / the servo's block
//   quit                                unplug and end
//
// KIND is one of write-fails, read-fails, no-answer, refused, error-flag,
// unplug-before-reply, late-reply; CODE is a command code in hexadecimal (8A or 0x8A).

#include "link/Protocol.h"
#include "sim/Faults.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace servo::sim::uhid {

// Replies cut short: the `occurrence`-th exchange (from 0) with command code `command` (any
// when none) and `count` in a row from there (0: every later one) are answered with input
// reports of `length` bytes (Debian 12's kernel drops such a report; older ones passed it on),
// or as the small report of id 5, which is whole for its own id and reaches the host.
struct ShortReplyRule {
    int length = 0; // 0: as the small report
    bool AsSmallReport() const { return length == 0; }
    std::optional<std::uint8_t> command;
    int occurrence = 0;
    int count = 1;

    int seen = 0; // matching exchanges so far

    // Whether an exchange with this command code is hit; counts it.
    bool Hits(std::uint8_t code) {
        if (command && *command != code)
            return false;
        const int index = seen++;
        return index >= occurrence && (count == 0 || index < occurrence + count);
    }
};

struct ControlCommand {
    enum class Kind {
        Plug,
        Unplug,
        ServoIn,
        ServoOut,
        Fault,
        ShortReply,
        ClearFaults,
        LateMs,
        SaveFlash,
        SaveBlock,
        Quit
    };
    Kind kind = Kind::Quit;
    std::optional<FaultRule> fault;           // Fault
    std::optional<ShortReplyRule> shortReply; // ShortReply
    int milliseconds = 0;                     // LateMs
    std::string path;                         // SaveFlash, SaveBlock
};

// Either a command or the reason the line is not one. A blank line is neither: both empty.
struct ParsedControlLine {
    std::optional<ControlCommand> command;
    std::string error;
};

ParsedControlLine ParseControlLine(std::string_view line);

// The name a fault kind has on a control line ("late-reply").
const char* FaultKindWord(FaultKind kind);

} // namespace servo::sim::uhid
