#pragma once

// The presence poll: on every tick of the poll timer one status query asks the adapter whether a servo
// is plugged in and of which family. A servo that appears is announced, its identity read and
// shown, and its parameter block handed to the editors; a servo that goes is announced too.
// The restart timer is the one-shot timer with which Read and Write restart the poll.

#include "link/FamilyTable.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/Transport.h"
#include "platform/Platform.h"
#include "platform/Timer.h"

#include <span>

namespace servo::link {

inline constexpr int PollIntervalMs = 150;
inline constexpr int PollGateMs = 50;      // ticks whose millisecond part is below this are dropped
inline constexpr int IdentityPauseMs = 70; // before the identity of FamilyA, B, C
inline constexpr int FamilyDIdentityPauseMs = 25;

class PresencePoll {
public:
    PresencePoll(LinkState& state, Transport& transport, MessageLog& log, IdentityDisplay& identity,
                 ParameterDisplay& parameters, CommandBar& commandBar, Platform& platform, Timer& pollTimer,
                 Timer& restartTimer);

    void Tick();
    void RestartTick();

    // Sets UpdateAllowed from the manufacture date in a FamilyA, FamilyB or FamilyC block.
    void CheckManufactureDate(std::span<const std::uint8_t> block);

    // Sets UpdateAllowed as identifying a servo of the family from its block decides it (the
    // family's updateOffer). Also used by Read.
    void DecideUpdate(ServoFamily family, std::span<const std::uint8_t> block);

private:
    void ReadIdentity(const Report& answer);
    bool ReadFamilyABC(const Report& answer);
    void ReadFamilyD();

    LinkState& state_;
    Transport& transport_;
    MessageLog& log_;
    IdentityDisplay& identity_;
    ParameterDisplay& parameters_;
    CommandBar& commandBar_;
    Platform& platform_;
    Timer& pollTimer_;
    Timer& restartTimer_;
};

} // namespace servo::link
