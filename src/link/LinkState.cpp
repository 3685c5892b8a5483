/*
 * Records each adapter and servo event as a small change to the shared LinkState fields. The
 * adapter transitions bracket the device object: AdapterTaken hands it in, AdapterAttached marks
 * it ready, and AdapterLost and AdapterReleased remove readiness and the object separately. A poll
 * tick calls TickAt, PollStarted, NextProbe, then StatusAnswered or StatusInvalid, and finally
 * PollCompleted, which copies ServoPresent into ServoWasPresent so the next tick can see a change.
 */
#include "link/LinkState.h"

#include "link/FamilyTable.h"

namespace servo::link {

void LinkState::AdapterTaken(std::unique_ptr<HidDevice> device) {
    AdapterDevice = std::move(device);
}

void LinkState::AdapterAttached(std::string vendorName, DateTime now) {
    AdapterAnnounced = true;
    AdapterReady = true;
    AdapterVendorName = std::move(vendorName);
    LastTickTime = now;
}

void LinkState::AdapterNotPrepared() {
    AdapterAnnounced = false;
}

// ServoForgotten also clears ServoWasPresent, so when the adapter returns the next poll sees no
// drop, logs no removal, and announces any servo afresh.
void LinkState::AdapterLost() {
    AdapterReady = false;
    AdapterVendorName.clear();
    ServoForgotten();
}

void LinkState::AdapterReleased() {
    AdapterDevice.reset();
}

bool LinkState::OpenErrorFirstSeen(const std::string& reason) {
    // The set's insert reports false for a reason already stored, so each distinct reason is told
    // once.
    return OpenErrorsReported.insert(reason).second;
}

void LinkState::ProbeToggleReset() {
    PollToggle = 0;
}

// The gap is measured before LastTickTime moves: a tick 1030 ms after the previous one returns
// 1030, and the next tick measures from this one.
std::chrono::milliseconds LinkState::TickAt(DateTime now) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - LastTickTime);
    LastTickTime = now;
    return elapsed;
}

void LinkState::PollSkipped() {
    PollInProgress = false;
}

void LinkState::PollStarted() {
    PollInProgress = true;
}

// Without a servo the toggle flips before returning: with 0 it returns ProbeStandard and leaves 1,
// and with 1 it returns ProbeFamilyD and leaves 0.
std::uint8_t LinkState::NextProbe() {
    if (ServoPresent)
        return Describe(CurrentFamily).presentProbe;
    if (PollToggle == 0) {
        PollToggle = 1;
        return ProbeStandard;
    }
    PollToggle = 0;
    return ProbeFamilyD;
}

void LinkState::StatusAnswered(ServoFamily family) {
    ServoPresent = family != ServoFamily::FamilyNone;
    CurrentFamily = family;
}

void LinkState::StatusInvalid() {
    ServoPresent = false;
}

void LinkState::PollCompleted() {
    ServoWasPresent = ServoPresent;
    PollInProgress = false;
}

void LinkState::FamilyRecognised(ServoFamily family) {
    CurrentFamily = family;
}

void LinkState::ServoNotRecognised() {
    CurrentFamily = ServoFamily::FamilyNone;
    ServoName.clear();
    ServoFirmware.clear();
}

void LinkState::ServoIdentified(std::string name) {
    ServoName = std::move(name);
}

void LinkState::FirmwareVersionRead(std::string version) {
    ServoFirmware = std::move(version);
}

void LinkState::ManufactureDateRead(const ManufactureDate& made) {
    UpdateAllowed = MadeOnOrAfterUpdateCutoff(made);
}

void LinkState::UpdateWithheld() {
    UpdateAllowed = false;
}

void LinkState::ServoForgotten() {
    ServoPresent = false;
    ServoWasPresent = false;
}

void LinkState::FamilyChosenByKeyword(ServoFamily family) {
    CurrentFamily = family;
}

void LinkState::UpdateFinished() {
    PollInProgress = false;
    ServoForgotten();
    CurrentFamily = ServoFamily::FamilyNone;
    ServoFirmware.clear();
}

} // namespace servo::link
