#include "link/PresencePoll.h"

#include "link/ServoIdentity.h"

#include <array>
#include <chrono>
#include <cstdlib>

namespace servo::link {

namespace {

// Where the identity lies in the blocks of FamilyA/FamilyC (95 bytes) and FamilyB (43 bytes).
struct IdentityLayout {
    std::size_t blockSize;
    std::size_t name;
    std::size_t day;
};
constexpr IdentityLayout LayoutAC{95, 64, 48};
constexpr IdentityLayout LayoutB{43, 34, 31};

constexpr std::uint16_t BlockAddress = 0x0000;
constexpr std::uint16_t FamilyDIdentityAddress = 0x55AA;
constexpr std::size_t FamilyDIdentitySize = 13;
constexpr std::uint16_t FamilyDBlockAddress = 0x55A7;
constexpr std::size_t FamilyDBlockSize = 22;

ManufactureDate DateAt(std::span<const std::uint8_t> block, std::size_t dayOffset) {
    return {2000 + block[dayOffset + 2], block[dayOffset + 1], block[dayOffset]};
}

} // namespace

PresencePoll::PresencePoll(LinkState& state, Transport& transport, LinkView& view, Platform& platform, Timer& tmr1,
                           Timer& tmr2)
    : state_(state), transport_(transport), view_(view), platform_(platform), tmr1_(tmr1), tmr2_(tmr2) {}

void PresencePoll::tmr2Timer() {
    tmr2_.SetEnabled(false);
    tmr1_.SetEnabled(true);
}

std::uint8_t PresencePoll::ChooseProbe() {
    if (!state_.ServoPresent) {
        if (state_.PollToggle == 0) {
            state_.PollToggle = 1;
            return ProbeStandard;
        }
        state_.PollToggle = 0;
        return ProbeFamilyD;
    }
    switch (state_.CurrentFamily) {
    case ServoFamily::FamilyA:
    case ServoFamily::FamilyB:
    case ServoFamily::FamilyC: return ProbeStandard;
    default: return ProbeFamilyD;
    }
}

void PresencePoll::tmr1Timer() {
    if (!state_.AdapterReady || !state_.AdapterDevice) {
        state_.PollInProgress = false;
        return;
    }

    // Gate: only the millisecond part of the time since the previous tick counts.
    const DateTime now = platform_.Now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - state_.LastTickTime).count();
    state_.LastTickTime = now;
    if (std::llabs(elapsed) % 1000 < PollGateMs)
        return;

    state_.PollInProgress = true;
    Report probe{};
    probe[0] = ReportId;
    probe[1] = Cmd::StatusQuery;
    probe[ChunkLengthByte] = ChooseProbe();
    if (!state_.AdapterDevice->WriteFile(probe))
        return; // PollInProgress stays set
    Report answer{};
    if (!state_.AdapterDevice->ReadFile(answer))
        return;

    if (!IsValidStatusAnswer(answer)) {
        state_.ServoPresent = false;
    } else {
        ServoFamily family = ClassifyStatusAnswer(answer, state_.PollToggle);
        state_.ServoPresent = family != ServoFamily::FamilyNone;
        state_.CurrentFamily = family;
        view_.SelectPage(family == ServoFamily::FamilyC ? ParamPage::FamilyC : ParamPage::Main);
    }

    if (!state_.ServoWasPresent && state_.ServoPresent)
        ReadIdentity(answer);

    if (state_.ServoWasPresent && !state_.ServoPresent)
        view_.LogMessage("Servo remove!");
    state_.ServoWasPresent = state_.ServoPresent;
    state_.PollInProgress = false;
}

void PresencePoll::ReadIdentity(const Report& answer) {
    const std::uint8_t* version = answer.data() + ReplyPayloadByte + 1;
    if (version[1] == 1) {
        platform_.SleepMs(IdentityPauseMs);
        view_.LogMessage("Servo plug-in!");
        ReadFamilyABC(answer);
    } else if (answer[ReplyPayloadByte] == TypeFamilyD && version[0] == 1) {
        platform_.SleepMs(FamilyDIdentityPauseMs);
        view_.LogMessage("Servo plug-in!");
        ReadFamilyD();
    }
}

bool PresencePoll::ReadFamilyABC(const Report& answer) {
    const ServoFamily family = state_.CurrentFamily;
    if (family != ServoFamily::FamilyA && family != ServoFamily::FamilyB && family != ServoFamily::FamilyC)
        return false;
    const IdentityLayout& layout = family == ServoFamily::FamilyB ? LayoutB : LayoutAC;
    const IdentityBox box = family == ServoFamily::FamilyC ? IdentityBox::FamilyC : IdentityBox::Main;
    const std::uint8_t* version = answer.data() + ReplyPayloadByte + 1;
    view_.SetFirmwareLabel(box, "Firmware: " + HexVersionText(version[0], version[1], version[2]));

    std::array<std::uint8_t, 95> buffer{};
    std::span<std::uint8_t> block(buffer.data(), layout.blockSize);
    if (!transport_.ReadServoMemory(Cmd::ReadMemory, BlockAddress, block))
        return false;

    state_.ServoName = TakeServoName(block.subspan(layout.name, 8));
    view_.SetServoNameLabel(box, "Servo Name: " + state_.ServoName);
    view_.SetManufactureLabel(box, "Manufacture: " + DateText(DateAt(block, layout.day)));
    if (family == ServoFamily::FamilyC) {
        state_.UpdateAllowed = false;
        view_.SetDefaultEnabled(false);
    } else {
        CheckManufactureDate(block);
    }
    view_.ShowBlock(family, block);
    if (family == ServoFamily::FamilyB)
        tmr1_.SetInterval(FamilyBPollIntervalMs); // for the rest of the run
    return true;
}

void PresencePoll::ReadFamilyD() {
    std::array<std::uint8_t, FamilyDIdentitySize> identity{};
    if (!transport_.ReadServoMemory(Cmd::ReadMemory, FamilyDIdentityAddress, identity))
        return;
    state_.ServoName = TakeServoName(std::span(identity).first(8));
    view_.SetServoNameLabel(IdentityBox::Main, "Servo Name: " + state_.ServoName);
    view_.SetFirmwareLabel(IdentityBox::Main, "Firmware: " + DecimalVersionText(identity[10], identity[11]));
    view_.SetManufactureLabel(IdentityBox::Main, "Manufacture: " + DateText(UnpackFamilyDDate(identity[8], identity[9])));

    std::array<std::uint8_t, FamilyDBlockSize> block{};
    if (transport_.ReadServoMemory(Cmd::ReadMemory, FamilyDBlockAddress, block))
        view_.ShowBlock(ServoFamily::FamilyD, block);
}

void PresencePoll::CheckManufactureDate(std::span<const std::uint8_t> block) {
    const std::size_t day = state_.CurrentFamily == ServoFamily::FamilyB ? LayoutB.day : LayoutAC.day;
    if (block.size() < day + 3) {
        state_.UpdateAllowed = false;
        return;
    }
    state_.UpdateAllowed = MadeOnOrAfterUpdateCutoff(DateAt(block, day));
}

} // namespace servo::link
