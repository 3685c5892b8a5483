/*
 * Runs the presence poll. Each tick sends one status query through the transport and turns the
 * answer into LinkState transitions, selecting the family's parameter page on a valid answer. A
 * tick runs only when an adapter is ready and held and the tick passes the millisecond gate. When
 * presence turns on, ReadIdentity fills the identity labels and state and hands the block to the
 * editors. When presence turns off, a removal is logged.
 */
#include "link/PresencePoll.h"

#include "link/ServoIdentity.h"
#include "link/ServoMemoryMap.h"

#include <array>
#include <cstdlib>

namespace servo::link {

PresencePoll::PresencePoll(LinkState& state, Transport& transport, MessageLog& log, IdentityDisplay& identity,
                           ParameterDisplay& parameters, CommandBar& commandBar, Platform& platform,
                           Timer& pollTimer, Timer& restartTimer)
    : state_(state), transport_(transport), log_(log), identity_(identity), parameters_(parameters),
      commandBar_(commandBar), platform_(platform), pollTimer_(pollTimer), restartTimer_(restartTimer) {}

void PresencePoll::RestartTick() {
    restartTimer_.SetEnabled(false);
    pollTimer_.SetEnabled(true);
}

void PresencePoll::Tick() {
    if (!state_.AdapterReady || !state_.AdapterDevice) {
        state_.PollSkipped();
        return;
    }

    // Gate: only the millisecond part of the time since the previous tick counts.
    const auto elapsed = state_.TickAt(platform_.Now()).count();
    // Example: 1030 ms since the last tick leaves 30, below PollGateMs, so the tick is dropped;
    // 150 ms leaves 150 and the tick goes on. TickAt has already recorded the time, so a dropped
    // tick still moves the reference point.
    if (std::llabs(elapsed) % 1000 < PollGateMs)
        return;

    state_.PollStarted();
    Report answer{};
    // NextProbe may flip PollToggle, so ClassifyStatusAnswer below sees the toggle as it stands
    // after this probe.
    if (!ReplyCame(transport_.QueryStatus(state_.NextProbe(), answer).outcome))
        return; // PollInProgress stays set

    if (!IsValidStatusAnswer(answer)) {
        state_.StatusInvalid();
    } else {
        const ServoFamily family = ClassifyStatusAnswer(answer, state_.PollToggle);
        state_.StatusAnswered(family);
        parameters_.SelectPage(Describe(family).page);
    }

    // ServoWasPresent still holds the previous tick's presence until PollCompleted, so the
    // identity is read only on the tick where presence turns on.
    if (!state_.ServoWasPresent && state_.ServoPresent)
        ReadIdentity(answer);

    if (state_.ServoWasPresent && !state_.ServoPresent)
        log_.LogMessage("Servo remove!");
    state_.PollCompleted();
}

void PresencePoll::ReadIdentity(const Report& answer) {
    // Payload byte 0 is the type code and the next three bytes are the version; version[1] is the
    // byte ClassifyStatusAnswer reads as the present flag.
    const std::uint8_t* version = answer.data() + ReplyPayloadByte + 1;
    if (version[1] == 1) {
        platform_.SleepMs(IdentityPauseMs);
        log_.LogMessage("Servo plug-in!");
        ReadFamilyABC(answer);
    } else if (answer[ReplyPayloadByte] == TypeFamilyD && version[0] == 1) {
        platform_.SleepMs(FamilyDIdentityPauseMs);
        log_.LogMessage("Servo plug-in!");
        ReadFamilyD();
    }
}

// The firmware text comes from the status answer, so it and its label are set even when the block
// read below fails; ReadIdentity ignores the false result.
bool PresencePoll::ReadFamilyABC(const Report& answer) {
    const FamilyDescription& d = Describe(state_.CurrentFamily);
    if (!d.identityInBlock)
        return false;
    const IdentityOffsets& layout = *d.identityInBlock;
    const IdentityBox box = d.identityBox;
    const std::uint8_t* version = answer.data() + ReplyPayloadByte + 1;
    state_.FirmwareVersionRead(HexVersionText(version[0], version[1], version[2]));
    identity_.SetFirmwareLabel(box, "Firmware: " + state_.ServoFirmware);

    std::array<std::uint8_t, ParamBlockSize> buffer{};
    // The buffer holds the largest block, and the span limits the read to this family's size.
    std::span<std::uint8_t> block(buffer.data(), d.blockSize);
    if (!transport_.ReadServoMemory(Cmd::ReadMemory, d.readAddress, block))
        return false;

    state_.ServoIdentified(TakeServoName(block.subspan(layout.name, 8)));
    identity_.SetServoNameLabel(box, "Servo Name: " + state_.ServoName);
    identity_.SetManufactureLabel(box, "Manufacture: " + DateText(DateInBlock(block, layout.day)));
    DecideUpdate(d.family, block);
    if (!d.defaultOffered)
        commandBar_.SetDefaultEnabled(false);
    parameters_.ShowBlock(d.family, block);
    if (d.pollIntervalMs != 0)
        pollTimer_.SetInterval(d.pollIntervalMs); // for the rest of the run
    return true;
}

void PresencePoll::ReadFamilyD() {
    std::array<std::uint8_t, FamilyDIdentitySize> identity{};
    // If the 13-byte identity record cannot be read, no label changes and the parameter block is
    // not read.
    if (!transport_.ReadServoMemory(Cmd::ReadMemory, FamilyDIdentityAddress, identity))
        return;
    state_.ServoIdentified(TakeServoName(std::span(identity).first(8)));
    const std::uint8_t* date = identity.data() + FamilyDRecordDate;
    const std::uint8_t* version = identity.data() + FamilyDRecordVersion;
    identity_.SetServoNameLabel(IdentityBox::Main, "Servo Name: " + state_.ServoName);
    state_.FirmwareVersionRead(DecimalVersionText(version[0], version[1]));
    identity_.SetFirmwareLabel(IdentityBox::Main, "Firmware: " + state_.ServoFirmware);
    identity_.SetManufactureLabel(IdentityBox::Main,
                                  "Manufacture: " + DateText(UnpackFamilyDDate(date[0], date[1])));

    const FamilyDescription& d = Describe(ServoFamily::FamilyD);
    std::array<std::uint8_t, FamilyDBlockSize> block{};
    if (transport_.ReadServoMemory(Cmd::ReadMemory, d.readAddress, block))
        parameters_.ShowBlock(d.family, block);
}

void PresencePoll::DecideUpdate(ServoFamily family, std::span<const std::uint8_t> block) {
    const UpdateOffer offer = Describe(family).updateOffer;
    switch (offer) {
    case UpdateOffer::Untouched:
        break;
    case UpdateOffer::ByManufactureDate:
        CheckManufactureDate(block);
        break;
    case UpdateOffer::Withheld:
        state_.UpdateWithheld();
        break;
    }
}

void PresencePoll::CheckManufactureDate(std::span<const std::uint8_t> block) {
    // A family without its date in the block: where FamilyA keeps it.
    const std::size_t day = Describe(state_.CurrentFamily).identityInBlock.value_or(FamilyACIdentity).day;
    // The date takes three bytes from day. With FamilyACIdentity's day of 48, a block needs at
    // least 51 bytes, so a 22-byte block withholds the update.
    if (block.size() < day + 3) {
        state_.UpdateWithheld();
        return;
    }
    state_.ManufactureDateRead(DateInBlock(block, day));
}

} // namespace servo::link
