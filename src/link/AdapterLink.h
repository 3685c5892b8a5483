#pragma once

// Taking, preparing and releasing the adapter, and the two small command senders that other
// parts use: the reset sequence and the status LED.

#include "link/DeviceWatcher.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/Transport.h"
#include "platform/Platform.h"
#include "platform/Timer.h"

namespace servo::link {

class AdapterLink : public HidListener {
public:
    AdapterLink(LinkState& state, Transport& transport, DeviceWatcher& controller, MessageLog& log,
                AdapterDisplay& adapterDisplay, IdentityDisplay& identity, Platform& platform,
                Timer& pollTimer);

    // HID controller notifications.
    void AdapterArrived(const HidDeviceInfo& device) override;
    void AdapterUnplugged() override;

    void AdapterAttached();
    void AdapterRemoved();
    bool PrepareAdapter();

    // Sends the reset command (0x83) with the reset pattern. Does nothing without a ready adapter.
    void SendResetSequence();

    // 1 shows green, 0 red, anything else nothing. Only adapters whose vendor name contains
    // "STM32" have the LED.
    void SetStatusLed(int colour);

    // Sends the red LED command without the vendor-name test, and reads its reply.
    void SendRedLedUnchecked();

private:
    // Tells the user, once per reason, that an adapter is present but the system refused to
    // open it (on Linux usually missing access rights to its hidraw node).
    void ReportOpenError();
    void SendLedCommand(std::uint8_t colourLetter);

    LinkState& state_;
    Transport& transport_;
    DeviceWatcher& controller_;
    MessageLog& log_;
    AdapterDisplay& adapterDisplay_;
    IdentityDisplay& identity_;
    Platform& platform_;
    Timer& pollTimer_;
};

} // namespace servo::link
