#pragma once

// The status text of the bottom banner: where the user stands with adapter and servo, in one
// sentence that says what to do next. Plain text from plain facts; the window shows it. The
// message log keeps its own lines; the status line adds none.

#include "link/ServoFamily.h"

#include <optional>
#include <string>
#include <string_view>

namespace servo::app {

struct LinkStatusFacts {
    bool adapterListed = false; // the adapter's ids are among the HID devices present
    bool adapterTaken = false;  // its device object is held
    bool adapterReady = false;  // taken and prepared
    bool pollStopped = false;   // neither the poll nor its restart is on (an update ended on its abort path)
    std::string openError{};    // why the listed adapter could not be opened; empty if it could
    bool servoPresent = false;
    ServoFamily family = ServoFamily::FamilyNone;
    std::string servoName{};
    // A servo that Read recognised and the poll does not identify (FamilyE); FamilyNone: none.
    ServoFamily recognisedByRead = ServoFamily::FamilyNone;
    bool simulated = false; // the demo's simulated adapter, not hardware
    std::string fileName{}; // the parameter file just opened or saved (its name, no folder); empty: none
    bool fileSaved = false; // saved rather than opened
};

std::string StatusText(const LinkStatusFacts& facts);

// The percentage of a progress line of the log ("42%"); nothing for any other line.
std::optional<int> ProgressPercent(std::string_view line);

} // namespace servo::app
