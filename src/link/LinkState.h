#pragma once

// The adapter and servo state shared by the link, the commands and the firmware update.
// One instance lives in the main window's state object for the whole run.

#include "link/HidDevice.h"
#include "link/ServoFamily.h"
#include "platform/Platform.h"

#include <memory>
#include <set>
#include <string>

namespace servo::link {

struct LinkState {
    // Adapter (attach and detach).
    std::unique_ptr<HidDevice> AdapterDevice; // the taken adapter, or none
    bool AdapterReady = false;                // prepared: mode byte reads 1
    bool AdapterAnnounced = false;            // "Adapter plug-in!" logged, no failed preparation since
    std::string AdapterVendorName;            // HID vendor string while ready
    // The reasons already logged for an adapter that was found but could not be opened, so
    // that each is told only once per run.
    std::set<std::string> OpenErrorsReported;

    // Servo (presence poll).
    bool ServoPresent = false;
    bool ServoWasPresent = false;
    bool PollInProgress = false;
    int PollToggle = 0;
    DateTime LastTickTime{};
    ServoFamily CurrentFamily = ServoFamily::FamilyNone;
    bool UpdateAllowed = false;
    std::string ServoName;
};

} // namespace servo::link
