/*
 * Decodes and stores the FamilyD block: one byte per value, a single travel, a soft-start switch
 * without a level, and only the lost-signal keep bit. Apply writes the flags first through a local
 * copy, then the levels, then the byte fields. Neutral is written to two bytes with different
 * biases, but show reads only the first.
 */
#include "params/FamilyD.h"

#include "params/BlockBytes.h"
#include "params/Conversions.h"
#include "params/FieldCodecs.h"

namespace servo::params {

namespace {

using L = FamilyDLayout;

// Offset 0 stores 240 and 47; offset -5 stores 235 and 42.
constexpr int NeutralBias = 240;
constexpr int NeutralSecondBias = 47;

} // namespace

EditorValues ShowValuesFamilyD(std::span<const std::uint8_t, FamilyDBlockSize> block) {
    EditorValues values;
    const std::uint8_t flags = block[L::ModeFlags];

    values.neutral = block[L::Neutral] - NeutralBias;
    values.travelLeft = block[L::Travel];
    values.travelRight = values.travelLeft;
    values.damping = block[L::Damping];
    values.pwm = block[L::Pwm];
    values.sensitivity = SensitivityFromThreshold(block[L::Sensitivity], FamilyDThresholds);

    // Any byte up to SoftStartOnValue shows on and any larger byte shows off. Apply writes only
    // the two fixed values.
    values.softStartOn = block[L::SoftStart] <= L::SoftStartOnValue;
    values.inversion = HasBit(flags, L::InversionBit);
    values.futabaSR = HasBit(flags, L::FutabaSrBit);
    // Only the keep bit is stored, so item 2 applies as a cleared bit and shows back as item 0.
    values.lostSignalItem = HasBit(flags, L::LostSignalKeepBit) ? LostSignalKeepPosition : LostSignalRelease;

    values.overloadOn = true;
    for (int level = 0; level < OverloadLevelCount; ++level) {
        std::size_t at = L::FirstOverloadLevel + 2 * static_cast<std::size_t>(level);
        values.levels[level].percent = PowerPercentFromCount(block[at]);
        values.levels[level].seconds = SecondsFromTimeCount(block[at + 1], TimeUnit::Short);
    }
    values.levelsShown = true;

    values.minPower = block[L::MinPower];
    values.sysAmp = block[L::Amplitude];
    return values;
}

void ApplyValuesFamilyD(const EditorValues& values, std::span<std::uint8_t, FamilyDBlockSize> block) {
    std::uint8_t flags = block[L::ModeFlags];
    SetBit(flags, L::InversionBit, values.inversion);
    SetBit(flags, L::FutabaSrBit, values.futabaSR);
    SetBit(flags, L::LostSignalKeepBit, values.lostSignalItem == LostSignalKeepPosition);
    block[L::ModeFlags] = flags;

    block[L::SoftStart] = values.softStartOn ? L::SoftStartOnValue : L::SoftStartOffValue;

    for (int level = 0; level < OverloadLevelCount; ++level) {
        std::size_t at = L::FirstOverloadLevel + 2 * static_cast<std::size_t>(level);
        block[at] = static_cast<std::uint8_t>(PowerCountFromPercent(values.levels[level].percent));
        block[at + 1] =
            static_cast<std::uint8_t>(TimeCountFromSeconds(values.levels[level].seconds, TimeUnit::Short));
    }

    block[L::Travel] = static_cast<std::uint8_t>(values.travelLeft);
    // Both travel bytes take the one travel; show reads only Travel.
    block[L::TravelCopy] = block[L::Travel];
    block[L::Neutral] = static_cast<std::uint8_t>(NeutralBias + values.neutral);
    block[L::NeutralSecond] = static_cast<std::uint8_t>(NeutralSecondBias + values.neutral);
    block[L::Sensitivity] = ThresholdFromSensitivity(values.sensitivity, FamilyDThresholds);
    block[L::Damping] = static_cast<std::uint8_t>(values.damping);
    block[L::Pwm] = static_cast<std::uint8_t>(values.pwm);
    block[L::MinPower] = static_cast<std::uint8_t>(values.minPower);
    block[L::Amplitude] = static_cast<std::uint8_t>(values.sysAmp);
}

} // namespace servo::params
