#pragma once

// The commands that the virtual adapter on /dev/uhid takes from outside, one per line of its
// control FIFO:
//
//   unplug | plug                       the adapter leaves the bus / comes back (a new device)
//   servo out | servo in                the servo is pulled out of the adapter / put back
//   fault KIND [CODE|any] [NTH] [COUNT] switch a fault on (sim::FaultRule; NTH counts from 0
//                                       among the exchanges after this line, COUNT 0 = all)
//   clear-faults                        switch every fault off
//   late-ms MS                          how long a late reply is held back (default 1100)
//   save-flash FILE | save-block FILE   write the boot loader's flash / the servo's block
//   quit                                unplug and end
//
// KIND is one of write-fails, read-fails, no-answer, refused, error-flag,
// unplug-before-reply, late-reply; CODE is a command code in hexadecimal (8A or 0x8A).

#include "sim/Faults.h"

#include <optional>
#include <string>
#include <string_view>

namespace servo::sim::uhid {

struct ControlCommand {
    enum class Kind {
        Plug,
        Unplug,
        ServoIn,
        ServoOut,
        Fault,
        ClearFaults,
        LateMs,
        SaveFlash,
        SaveBlock,
        Quit
    };
    Kind kind = Kind::Quit;
    std::optional<FaultRule> fault; // Fault
    int milliseconds = 0;           // LateMs
    std::string path;               // SaveFlash, SaveBlock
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
