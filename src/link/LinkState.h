#pragma once

// The adapter and servo state shared by the link, the commands, the files and the firmware
// update. One instance lives in the session for the whole run.
//
// Everyone reads the fields. They change through the transitions below, each named after the
// event it records and holding the rule that goes with it; code outside the link layer changes
// the state only through them.

#include "link/HidDevice.h"
#include "link/ServoFamily.h"
#include "link/ServoIdentity.h"
#include "platform/Platform.h"

#include <chrono>
#include <cstdint>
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
    std::string ServoFirmware; // the firmware version text ("V010203"), as the identity shows it

    // The adapter.

    // The adapter's device object has been checked out.
    void AdapterTaken(std::unique_ptr<HidDevice> device);
    // The held adapter has been prepared (its mode byte reads 1) and announced: it is ready, its
    // vendor name decides whether it has the LED, and the poll counts its ticks from `now`.
    void AdapterAttached(std::string vendorName, DateTime now);
    // The held adapter could not be prepared: its removal will not be announced.
    void AdapterNotPrepared();
    // The adapter has gone, or was found but not taken: not ready, no vendor name, and no servo
    // (without a "Servo remove!").
    void AdapterLost();
    // The device object is given back; nothing more is sent to it.
    void AdapterReleased();
    // An adapter was found but could not be opened, for `reason`. True when that reason has
    // not been told before in this run.
    bool OpenErrorFirstSeen(const std::string& reason);

    // The presence poll.

    // Start-up: the first probe without a servo carries 4.
    void ProbeToggleReset();
    // A tick at `now`: returns the time since the previous one, which is `now` from then on.
    std::chrono::milliseconds TickAt(DateTime now);
    // A tick found no adapter ready: no exchange is under way.
    void PollSkipped();
    // A tick starts its exchange.
    void PollStarted();
    // The probe value of this tick's status query. Without a servo it alternates 4 and 0xFE
    // (PollToggle tells which comes next); with one it is the family's and PollToggle stays.
    std::uint8_t NextProbe();
    // A valid status answer named `family` (FamilyNone: no servo of a known family).
    void StatusAnswered(ServoFamily family);
    // A refused or erroneous status answer: no servo; the family stays.
    void StatusInvalid();
    // The tick has completed: this tick's presence is the previous one for the next tick.
    void PollCompleted();

    // The servo.

    // Read's identity record named a family.
    void FamilyRecognised(ServoFamily family);
    // Read's identity record named none: no family, no name, no firmware version.
    void ServoNotRecognised();
    // The servo's name has been read from it.
    void ServoIdentified(std::string name);
    // The servo's firmware version has been read from it.
    void FirmwareVersionRead(std::string version);
    // The servo's manufacture date has been read: the firmware update may be offered for a servo
    // made on or after 2020/5/1.
    void ManufactureDateRead(const ManufactureDate& made);
    // The firmware update is not offered for this servo.
    void UpdateWithheld();
    // The next valid status answer naming a family announces a servo afresh.
    void ServoForgotten();
    // A Save keyword chose the family, so that Open and Save work for it without a servo.
    void FamilyChosenByKeyword(ServoFamily family);
    // A firmware update has finished: the servo comes back with new firmware and the next poll
    // identifies it afresh.
    void UpdateFinished();
};

} // namespace servo::link
