/*
 * Decodes and stores the FamilyB block, where each editor value has its own byte. Signal modes are
 * split between a flag bit and a code byte. Show tests the FUTABA SR bit first and reads the code
 * only while bit 7 puts it in force. Apply edits a copy of the flag byte, writes the code byte
 * directly and stores the flags before the levels and single-byte fields. The overload levels are
 * always read and always written.
 */
#include "params/FamilyB.h"

#include "params/BlockBytes.h"
#include "params/Conversions.h"
#include "params/FieldCodecs.h"

namespace servo::params {

namespace {

using L = FamilyBLayout;

// FUTABA SR is bit 4 alone. SANWA SR and FUTABA UR are a code in byte 18 put in force by
// bit 7; either of them clears bit 4, and FUTABA UR wins over SANWA SR. Without either, bit 7
// is cleared and the code byte keeps its value.
void StoreSignalModes(const EditorValues& values, std::uint8_t& flags, std::uint8_t& code) {
    // Examples: sanwaSR and futabaUR both on writes FutabaUrCode; futabaSR with sanwaSR clears bit
    // 4 and writes SanwaSrCode.
    bool codeMode = values.sanwaSR || values.futabaUR;
    SetBit(flags, L::FutabaSrBit, values.futabaSR && !codeMode);
    SetBit(flags, L::SignalModeCodeBit, codeMode);
    if (codeMode)
        code = values.futabaUR ? L::FutabaUrCode : L::SanwaSrCode;
}

} // namespace

EditorValues ShowValuesFamilyB(std::span<const std::uint8_t, FamilyBBlockSize> block) {
    EditorValues values;
    const std::uint8_t flags = block[L::ModeFlags];
    const std::uint8_t code = block[L::SignalModeCode];

    values.softStartItem = SoftStartItemFromLevel(block[L::SoftStart]);
    values.softStartOn = true;

    // A code byte with bit 7 clear, or a code matching neither constant, shows no signal mode.
    bool codeInForce = HasBit(flags, L::SignalModeCodeBit);
    if (HasBit(flags, L::FutabaSrBit))
        values.futabaSR = true;
    else if (codeInForce && code == L::SanwaSrCode)
        values.sanwaSR = true;
    else if (codeInForce && code == L::FutabaUrCode)
        values.futabaUR = true;

    values.inversion = HasBit(flags, L::InversionBit);

    // FamilyB has no protection bit here, so protection is always reported on.
    values.overloadOn = true;
    for (int level = 0; level < OverloadLevelCount; ++level) {
        std::size_t index = static_cast<std::size_t>(level);
        values.levels[level].percent = PowerPercentFromCount(block[L::FirstLevelPower + index]);
        values.levels[level].seconds =
            SecondsFromTimeCount(block[L::FirstLevelTime + index], TimeUnit::Short);
    }
    values.levelsShown = true;

    values.lostSignalItem = LostSignalItemFromFlags(flags, L::LostSignalHoldBit, L::LostSignalNeutralBit);

    values.travelLeft = block[L::TravelLeft];
    values.travelRight = block[L::TravelRight];
    // The low byte comes first and the pair is read as signed. Bytes 0xF6, 0xFF give 0xFFF6, which
    // shows as -10.
    values.neutral = static_cast<std::int16_t>(block[L::Neutral] | (block[L::Neutral + 1] << 8));
    values.sensitivity = SensitivityFromThreshold(block[L::Sensitivity], FamilyBThresholds);
    values.pwm = block[L::Pwm];
    values.damping = block[L::Damping];
    values.minPower = block[L::MinPower];
    values.sysAmp = block[L::Amplitude];
    return values;
}

void ApplyValuesFamilyB(const EditorValues& values, std::span<std::uint8_t, FamilyBBlockSize> block) {
    std::uint8_t flags = block[L::ModeFlags];

    block[L::SoftStart] = SoftStartLevelFromItem(values.softStartItem);
    // The code byte is passed by reference into the block, so it is written at once; only the
    // flags wait for the write below.
    StoreSignalModes(values, flags, block[L::SignalModeCode]);
    SetBit(flags, L::InversionBit, values.inversion);
    StoreLostSignal(values.lostSignalItem, flags, L::LostSignalHoldBit, L::LostSignalNeutralBit);
    block[L::ModeFlags] = flags;

    for (int level = 0; level < OverloadLevelCount; ++level) {
        std::size_t index = static_cast<std::size_t>(level);
        block[L::FirstLevelPower + index] =
            static_cast<std::uint8_t>(PowerCountFromPercent(values.levels[level].percent));
        block[L::FirstLevelTime + index] =
            static_cast<std::uint8_t>(TimeCountFromSeconds(values.levels[level].seconds, TimeUnit::Short));
    }

    block[L::TravelLeft] = static_cast<std::uint8_t>(values.travelLeft);
    block[L::TravelRight] = static_cast<std::uint8_t>(values.travelRight);

    // int to int16 to uint16: -10 becomes 0xFFF6, stored as 0xF6 then 0xFF, which the show reads
    // back as -10.
    auto neutral = static_cast<std::uint16_t>(static_cast<std::int16_t>(values.neutral));
    block[L::Neutral] = static_cast<std::uint8_t>(neutral & 0xFF);
    block[L::Neutral + 1] = static_cast<std::uint8_t>(neutral >> 8);

    block[L::Sensitivity] = ThresholdFromSensitivity(values.sensitivity, FamilyBThresholds);
    block[L::Pwm] = static_cast<std::uint8_t>(values.pwm);
    block[L::Damping] = static_cast<std::uint8_t>(values.damping);
    block[L::MinPower] = static_cast<std::uint8_t>(values.minPower);
    block[L::Amplitude] = static_cast<std::uint8_t>(values.sysAmp);
}

} // namespace servo::params
