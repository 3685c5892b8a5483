/*
 * Decodes a FamilyA block into editor values and lays editor values back over it. Show reads the
 * flag byte once and takes the signal mode from it: FUTABA SR first, then SANWA SR, otherwise a
 * pulse range class from the upper pulse limit. It also picks the power set that feeds the main
 * page from the set selector byte. Apply edits a local copy of the flag byte and writes it back
 * once, while pulse limits, single-byte fields and all four power sets go straight into the block.
 */
#include "params/FamilyA.h"

#include "params/BlockBytes.h"
#include "params/Conversions.h"
#include "params/FieldCodecs.h"

#include <algorithm>

namespace servo::params {

namespace {

using L = FamilyALayout;

// Stored neutral = offset + 128. Offset -10 is stored as 118 and shown back as 118 - 128 = -10.
constexpr int NeutralBias = 128;
// With pwm 60, set 3 stores 40.
constexpr int SetThreePwmDrop = 20;
// The selector bit picks set 1 for the main page's pwm and damping, otherwise set 0. The dialog
// always reads set 1.
constexpr int ShownSetWhenSelected = 1;
constexpr int ShownSetOtherwise = 0;
constexpr std::size_t DialogSet = 1; // MinPower and SysAmp are shown from set 1

// The byte casts keep only the low 8 bits of pwm and minPower, which is why SpreadPowerSets caps
// set 0's minimum power at 255.
void WritePowerSet(std::span<std::uint8_t> block, const PowerSetLayout& at, const PowerSet& set) {
    WriteU16BE(block, at.amplitude, static_cast<std::uint16_t>(set.amplitude));
    WriteU16BE(block, at.damping, static_cast<std::uint16_t>(set.damping));
    block[at.pwm] = static_cast<std::uint8_t>(set.pwm);
    block[at.minPower] = static_cast<std::uint8_t>(set.minPower);
}

void WritePulseLimits(std::span<std::uint8_t> block, const PulseLimits& limits) {
    WriteU16BE(block, L::UpperPulseLimit, limits.upper);
    WriteU16BE(block, L::LowerPulseLimit, limits.lower);
}

// Signal mode bits and the pulse limits that go with them.
void StoreSignalMode(const EditorValues& values, std::uint8_t& flags, std::span<std::uint8_t> block) {
    // FUTABA SR is tested first, so with both modes on it wins and its limits are written. Every
    // branch sets both bits, so the two bits never remain set together.
    if (values.futabaSR) {
        SetBit(flags, L::FutabaSrBit, true);
        SetBit(flags, L::SanwaSrBit, false);
        WritePulseLimits(block, FutabaSrLimits);
    } else if (values.sanwaSR) {
        SetBit(flags, L::SanwaSrBit, true);
        SetBit(flags, L::FutabaSrBit, false);
        WritePulseLimits(block, SanwaSrLimits);
    } else {
        SetBit(flags, L::FutabaSrBit, false);
        SetBit(flags, L::SanwaSrBit, false);
        // Limits already in the block are kept unless their lower limit is below 3002. That is the
        // case after either SR mode: FUTABA SR's lower limit 0x0AC4 is 2756 and SANWA SR's 0x031C
        // is 796. StandardLimits' own lower limit, 0x0BF6 = 3062, is at or above the floor.
        if (ReadU16BE(block, L::LowerPulseLimit) < StandardLowerLimitFloor)
            WritePulseLimits(block, StandardLimits);
    }
}

} // namespace

// Expects set below PowerSetCount; FamilyAPowerSets is indexed without a check.
PowerSet ReadPowerSet(std::span<const std::uint8_t, FamilyABlockSize> block, std::size_t set) {
    const PowerSetLayout& at = FamilyAPowerSets[set];
    return PowerSet{ReadU16BE(block, at.amplitude), ReadU16BE(block, at.damping), block[at.pwm],
                    block[at.minPower]};
}

// Example with minPower 6 and pwm 25: the minimum powers are 14, 6, 2, 1, and set 3's PWM is 5.
std::array<PowerSet, PowerSetCount> SpreadPowerSets(int sysAmp, int damping, int pwm, int minPower) {
    return {{
        {sysAmp, damping, pwm, std::min(minPower + 8, 255)},
        {sysAmp, damping, pwm, minPower},
        {sysAmp, damping, pwm, minPower > 4 ? minPower - 4 : 1},
        {sysAmp, damping, pwm - SetThreePwmDrop, minPower > 8 ? minPower - 8 : 1},
    }};
}

// StandardLimits' upper limit 0x3BD0 = 15312 reaches 15007, so it shows class 0.
int PulseRangeClass(std::uint16_t upperLimit) {
    if (upperLimit >= 15007)
        return PulseRange500To2500;
    if (upperLimit >= 12281)
        return PulseRange900To2100;
    return PulseRange1100To1900;
}

EditorValues ShowValuesFamilyA(std::span<const std::uint8_t, FamilyABlockSize> block) {
    EditorValues values;
    const std::uint8_t flags = block[L::ModeFlags];

    values.softStartItem = SoftStartItemFromLevel(block[L::SoftStart]);
    // FamilyA stores no soft-start switch, so it is always shown on.
    values.softStartOn = true;

    // ppmClass keeps NoPulseRangeClass whenever an SR bit is set.
    if (HasBit(flags, L::FutabaSrBit))
        values.futabaSR = true;
    else if (HasBit(flags, L::SanwaSrBit))
        values.sanwaSR = true;
    else
        values.ppmClass = PulseRangeClass(ReadU16BE(block, L::UpperPulseLimit));

    values.inversion = HasBit(flags, L::InversionBit);

    values.overloadOn = HasBit(flags, L::OverloadOnBit);
    // With protection off, levels stay zero and levelsShown stays false. ShowFamilyA in
    // FamilyEditors reads them again with the bit forced on.
    if (values.overloadOn) {
        for (int level = 0; level < OverloadLevelCount; ++level) {
            std::size_t at = L::FirstOverloadLevel + 2 * static_cast<std::size_t>(level);
            values.levels[level].percent = PowerPercentFromCount(block[at]);
            values.levels[level].seconds = SecondsFromTimeCount(block[at + 1], TimeUnit::FamilyA);
        }
        values.levelsShown = true;
    }

    values.lostSignalItem = LostSignalItemFromFlags(flags, L::LostSignalHoldBit, L::LostSignalNeutralBit);

    values.travelLeft = block[L::Travel];
    values.travelRight = values.travelLeft;
    // Byte 0 shows -128, and byte 255 shows 127.
    values.neutral = block[L::Neutral] - NeutralBias;
    values.sensitivity = SensitivityFromCode(block[L::Sensitivity]);

    bool setOneSelected = HasBit(block[L::SetSelector], L::SetSelectorBit);
    PowerSet shown = ReadPowerSet(block, setOneSelected ? ShownSetWhenSelected : ShownSetOtherwise);
    values.pwm = shown.pwm;
    values.damping = shown.damping;

    PowerSet dialog = ReadPowerSet(block, DialogSet);
    values.minPower = dialog.minPower;
    values.sysAmp = dialog.amplitude;
    return values;
}

void ApplyValuesFamilyA(const EditorValues& values, std::span<std::uint8_t, FamilyABlockSize> block) {
    // All bit edits land on this copy and reach the block together at the end.
    std::uint8_t flags = block[L::ModeFlags];

    StoreSignalMode(values, flags, block);
    StoreInversionWithCompanion(values.inversion, flags);

    block[L::SoftStart] = SoftStartLevelFromItem(values.softStartItem);
    // Item 10 clears the soft-start bit; every other item, including NoSoftStartItem, sets it.
    SetBit(flags, L::SoftStartOnBit, values.softStartItem != LastSoftStartItem);

    StoreLostSignal(values.lostSignalItem, flags, L::LostSignalHoldBit, L::LostSignalNeutralBit);

    SetBit(flags, L::OverloadOnBit, values.overloadOn);
    // With protection off, the level bytes keep what the block held.
    if (values.overloadOn) {
        for (int level = 0; level < OverloadLevelCount; ++level) {
            std::size_t at = L::FirstOverloadLevel + 2 * static_cast<std::size_t>(level);
            block[at] = static_cast<std::uint8_t>(PowerCountFromPercent(values.levels[level].percent));
            block[at + 1] = static_cast<std::uint8_t>(
                TimeCountFromSeconds(values.levels[level].seconds, TimeUnit::FamilyA));
        }
    }
    block[L::ModeFlags] = flags;

    block[L::Travel] = static_cast<std::uint8_t>(values.travelLeft);
    block[L::TravelCopy] = block[L::Travel];
    block[L::Neutral] = static_cast<std::uint8_t>(values.neutral + NeutralBias);
    block[L::Sensitivity] = CodeFromSensitivity(values.sensitivity);

    // All four sets are rewritten from one set of values, so sets that differed in the block come
    // out in the fixed spread.
    auto sets = SpreadPowerSets(values.sysAmp, values.damping, values.pwm, values.minPower);
    for (std::size_t set = 0; set < PowerSetCount; ++set)
        WritePowerSet(block, FamilyAPowerSets[set], sets[set]);
}

} // namespace servo::params
