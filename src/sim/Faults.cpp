/*
 * Gives each fault kind a short readable label for test output.
 */
#include "sim/Faults.h"

namespace servo::sim {

const char* FaultName(FaultKind kind) {
    switch (kind) {
    case FaultKind::WriteFails:
        return "write fails";
    case FaultKind::ReadFails:
        return "read fails";
    case FaultKind::NoAnswer:
        return "no answer";
    case FaultKind::Refused:
        return "accepted flag 0";
    case FaultKind::ErrorFlag:
        return "error flag set";
    case FaultKind::UnplugBeforeReply:
        return "unplug before reply";
    case FaultKind::LateReply:
        return "late reply";
    }
    // Reached only for a value that is none of the listed kinds.
    return "?";
}

} // namespace servo::sim
