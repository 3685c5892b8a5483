/*
 * Takes the adapter when the HID watcher reports it, switches it into its working mode and
 * releases it on unplug, and sends the reset and status LED commands. AdapterArrived checks the
 * device out by its ids, then AdapterAttached runs PrepareAdapter before it logs, records the
 * attachment in LinkState and starts the poll timer. A failed checkout goes through AdapterRemoved
 * and ReportOpenError instead. Connection state lives in the shared LinkState, and every command
 * goes through Transport.
 */
#include "link/AdapterLink.h"

#include <array>
#include <cstdio>

namespace servo::link {

AdapterLink::AdapterLink(LinkState& state, Transport& transport, DeviceWatcher& controller, MessageLog& log,
                         AdapterDisplay& adapterDisplay, IdentityDisplay& identity, Platform& platform,
                         Timer& pollTimer)
    : state_(state), transport_(transport), controller_(controller), log_(log),
      adapterDisplay_(adapterDisplay), identity_(identity), platform_(platform), pollTimer_(pollTimer) {}

// Called for every HID device the watcher reports; only the adapter's ids lead to a checkout, but
// the debug line with the ids is written for each device.
void AdapterLink::AdapterArrived(const HidDeviceInfo& device) {
    if (device.vendorId == AdapterVendorId && device.productId == AdapterProductId) {
        // A checkout happens only while no adapter is held, so a second device with the same ids
        // does not replace the first.
        if (!state_.AdapterDevice)
            state_.AdapterTaken(controller_.CheckOutByID(AdapterVendorId, AdapterProductId));
        if (state_.AdapterDevice) {
            AdapterAttached();
            state_.ServoForgotten();
        } else {
            // Nothing could be checked out: stop polling and tell the user why.
            AdapterRemoved();
            pollTimer_.SetEnabled(false);
            ReportOpenError();
        }
    }
    char line[64];
    std::snprintf(line, sizeof line, "VenderID=0x%.4X ProductID=0x%.4X ", device.vendorId, device.productId);
    platform_.Debug(line);
}

void AdapterLink::ReportOpenError() {
    const std::string& reason = controller_.LastOpenError();
    // Returns without logging when no open failed (CheckOutByID clears the reason first) or when
    // OpenErrorFirstSeen returns false for this reason.
    if (reason.empty() || !state_.OpenErrorFirstSeen(reason))
        return;
    log_.LogMessage("Adapter found but it cannot be opened (" + reason +
                    "). On Linux install the udev rule (see README) and plug the adapter in again.");
}

void AdapterLink::AdapterUnplugged() {
    pollTimer_.SetEnabled(false);
    state_.AdapterReleased();
    AdapterRemoved();
}

void AdapterLink::AdapterAttached() {
    // On failure nothing is logged or shown, and the poll timer keeps its state.
    if (!PrepareAdapter()) {
        state_.AdapterNotPrepared();
        return;
    }
    log_.ClearLog();
    log_.LogMessage("Info:" + state_.AdapterDevice->ProductName());
    log_.LogMessage("Adapter plug-in!");
    // The vendor name stored here is what SetStatusLed tests for "STM32".
    state_.AdapterAttached(state_.AdapterDevice->VendorName(), platform_.Now());
    adapterDisplay_.ShowConnection(true);
    pollTimer_.SetEnabled(true);
}

void AdapterLink::AdapterRemoved() {
    state_.AdapterLost();
    adapterDisplay_.ShowConnection(false);
    if (state_.AdapterAnnounced)
        log_.LogMessage("Adapter remove!");
    identity_.ResetIdentityLabels();
}

bool AdapterLink::PrepareAdapter() {
    std::array<std::uint8_t, AdapterStateSize> block{};
    if (!transport_.ReadServoMemory(Cmd::ReadAdapterState, AdapterStateAddress, block))
        return false;
    // Byte 0 is the mode: 1 is ready, 0 needs switching, and any other value refuses the adapter.
    if (block[0] == 1)
        return true;
    if (block[0] != 0)
        return false;
    // Mode 0: write the block back at 0x0100, which puts the mode byte (report byte 2) at 1.
    transport_.WriteServoMemory(Cmd::SetAdapterMode, AdapterModeWriteAddress, block);
    // Reads the block again to confirm the switch; an adapter still not at 1 is refused.
    if (!transport_.ReadServoMemory(Cmd::ReadAdapterState, AdapterStateAddress, block))
        return false;
    if (block[0] != 1)
        return false;
    log_.LogMessage("Initial read parameter!");
    return true;
}

void AdapterLink::SendResetSequence() {
    if (!state_.AdapterReady)
        return;
    std::array<std::uint8_t, ResetPayloadLength> payload{};
    std::copy(ResetPattern.begin(), ResetPattern.end(), payload.begin());
    transport_.SendCommand(Cmd::Reset, payload, ResetPayloadLength);
    if (state_.AdapterReady) {
        std::array<std::uint8_t, 1> reply{};
        transport_.ReceiveReply(reply);
    }
}

void AdapterLink::SetStatusLed(int colour) {
    if (state_.AdapterVendorName.find("STM32") == std::string::npos)
        return;
    if (colour == 1)
        SendLedCommand(LedGreen);
    else if (colour == 0)
        SendLedCommand(LedRed);
}

void AdapterLink::SendRedLedUnchecked() {
    SendLedCommand(LedRed);
}

void AdapterLink::SendLedCommand(std::uint8_t colourLetter) {
    std::array<std::uint8_t, LedPayloadLength> payload{};
    payload[0] = colourLetter;
    // Payload layout: the colour letter in byte 0, then LedTiming from byte 1.
    std::copy(LedTiming.begin(), LedTiming.end(), payload.begin() + 1);
    transport_.SendCommand(Cmd::StatusLed, payload, LedPayloadLength);
    // The one-byte reply is read, but its content is not used.
    std::array<std::uint8_t, 1> reply{};
    transport_.ReceiveReply(reply);
}

} // namespace servo::link
