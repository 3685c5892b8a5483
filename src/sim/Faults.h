#pragma once

// Ways a real link fails, to be switched on for a chosen exchange of the simulated adapter.

#include <cstdint>
#include <optional>

namespace servo::sim {

enum class FaultKind {
    WriteFails,        // the output report is refused by the system
    ReadFails,         // the input report cannot be read
    NoAnswer,          // nothing comes back before the read's time limit
    Refused,           // the reply's accepted flag is 0
    ErrorFlag,         // the reply's error flag is set
    UnplugBeforeReply, // the adapter leaves between the report and its reply
    LateReply,         // the reply comes after the read's time limit and waits to be read
};

const char* FaultName(FaultKind kind);

// Selects the exchange a fault hits: the `occurrence`-th exchange (from 0) whose command
// code is `command`, or among all exchanges when no command is given. `count` exchanges in a
// row are hit from there (0 means every later matching exchange).
struct FaultRule {
    FaultRule(FaultKind kind_, std::optional<std::uint8_t> command_ = std::nullopt, int occurrence_ = 0,
              int count_ = 1)
        : kind(kind_), command(command_), occurrence(occurrence_), count(count_) {}

    FaultKind kind;
    std::optional<std::uint8_t> command;
    int occurrence;
    int count;
};

} // namespace servo::sim
