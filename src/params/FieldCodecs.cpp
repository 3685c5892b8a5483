/*
 * Converts between raw block bytes or flag bits and editor item positions for fields that several
 * families share, each as a show and store pair. The functions keep no state. Bits are read and
 * written through HasBit and SetBit, and the flag functions change only the bits they are given or
 * name.
 */
#include "params/FieldCodecs.h"

#include "params/BlockBytes.h"
#include "params/BlockLayout.h"
#include "params/EditorValues.h"

#include <algorithm>

namespace servo::params {

namespace {
constexpr std::uint8_t LevelElevenByte = 255;
}

int SoftStartItemFromLevel(std::uint8_t level) {
    if (level == 0)
        return NoSoftStartItem;
    if (level > LastSoftStartItem)
        return LastSoftStartItem;
    return level - 1;
}

std::uint8_t SoftStartLevelFromItem(int item) {
    if (item == LastSoftStartItem)
        return LevelElevenByte;
    return static_cast<std::uint8_t>(item + 1);
}

int SensitivityFromCode(std::uint8_t byte) {
    int code = byte >> 4;
    if (code <= 1)
        return SensitivityUltraHigh;
    // Example: byte 0x30 has code 3 and gives position 2, and CodeFromSensitivity(2) stores 0x30
    // again. The low nibble is dropped on show, so 0x3F also shows as position 2.
    return std::min(code - 1, SensitivityLow);
}

std::uint8_t CodeFromSensitivity(int position) {
    return static_cast<std::uint8_t>((position + 1) * 16);
}

int SensitivityFromThreshold(std::uint8_t byte, const SensitivityThresholds& thresholds) {
    // With FamilyBThresholds, byte 60 is above 25 and 50 and stops at 100, giving position 2. Byte
    // 200 is above every threshold checked and falls through to SensitivityLow.
    for (int position = SensitivityUltraHigh; position < SensitivityLow; ++position) {
        if (byte <= thresholds[position])
            return position;
    }
    return SensitivityLow;
}

std::uint8_t ThresholdFromSensitivity(int position, const SensitivityThresholds& thresholds) {
    return thresholds[std::clamp(position, SensitivityUltraHigh, SensitivityLow)];
}

void StoreInversionWithCompanion(bool on, std::uint8_t& flags) {
    // The early return is needed because the XOR below toggles the companion bit. Without it,
    // storing the same state twice would flip the companion while the state bit stayed the same.
    if (HasBit(flags, FamilyALayout::InversionBit) == on)
        return;
    SetBit(flags, FamilyALayout::InversionBit, on);
    flags ^= FamilyALayout::InversionCompanionBit;
}

int LostSignalItemFromFlags(std::uint8_t flags, std::uint8_t holdBit, std::uint8_t neutralBit) {
    if (!HasBit(flags, holdBit))
        return LostSignalRelease;
    return HasBit(flags, neutralBit) ? LostSignalGoNeutral : LostSignalKeepPosition;
}

void StoreLostSignal(int item, std::uint8_t& flags, std::uint8_t holdBit, std::uint8_t neutralBit) {
    SetBit(flags, holdBit, item == LostSignalKeepPosition || item == LostSignalGoNeutral);
    SetBit(flags, neutralBit, item == LostSignalGoNeutral);
}

} // namespace servo::params
