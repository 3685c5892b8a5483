#pragma once

// FamilyA parameter block (95 bytes): show and apply.
//
// Editor      <-> field (FamilyALayout)
// travelLeft      byte 4 (show); bytes 4 and 5 (store)
// neutral         byte 6 = offset + 128
// softStartItem   byte 7 (SoftStartLevelFromItem); flag bit 4 set unless item 10
// sensitivity     byte 12, high nibble (CodeFromSensitivity)
// futabaSR,       flag bits 3 and 2 and the pulse limits, bytes 0-3 (FUTABA SR wins);
//   sanwaSR       standard mode shows ppmClass from the upper limit
// inversion       flag bit 1, companion bit 0 toggled on every change
// lostSignalItem  flag bits 6 (hold) and 5 (neutral)
// overloadOn      flag bit 7; levels at bytes 53-58 (power, time pairs) only while on
// sysAmp          amplitude of all four power sets; shown from set 1
// damping         damping of all four power sets; shown from the set byte 38 selects
// pwm             PWM of sets 0-2, set 3 gets pwm - 20; shown from the set byte 38 selects
// minPower        minimum power of the four sets (SpreadPowerSets); shown from set 1
// The flag byte is 37. FUTABA UR, softStartOn and travelRight are not stored for FamilyA.

#include "params/BlockLayout.h"
#include "params/EditorValues.h"

#include <array>
#include <cstdint>
#include <span>

namespace servo::params {

// One FamilyA power set, as whole numbers.
struct PowerSet {
    int amplitude = 0;
    int damping = 0;
    int pwm = 0;
    int minPower = 0;
    bool operator==(const PowerSet&) const = default;
};

// Power set 0..3 of a block.
PowerSet ReadPowerSet(std::span<const std::uint8_t, FamilyABlockSize> block, std::size_t set);

// The four power sets stored for one set of editor values: amplitude and damping in all
// four; PWM in sets 0-2 and pwm - 20 in set 3; minimum power M + 8, M, M - 4 (1 when M is 4
// or less), M - 8 (1 when M is 8 or less). Set 0's M + 8 is limited to 255, since it is
// stored in one byte and a MinPower above 247 would otherwise wrap around to a tiny value.
// Expects pwm of at least 20 (the PWM editor's FamilyA minimum is 25).
std::array<PowerSet, PowerSetCount> SpreadPowerSets(int sysAmp, int damping, int pwm, int minPower);

// Pulse limits (pulse counts, 8/49 us) written for each signal mode.
struct PulseLimits {
    std::uint16_t upper;
    std::uint16_t lower;
};
inline constexpr PulseLimits FutabaSrLimits = {0x191F, 0x0AC4}; // 1049.96 us, 449.96 us
inline constexpr PulseLimits SanwaSrLimits = {0x0B3E, 0x031C};  // 469.88 us, 129.96 us
inline constexpr PulseLimits StandardLimits = {0x3BD0, 0x0BF6}; // 2499.92 us, 499.92 us
// Standard mode restores StandardLimits only when the lower limit is below this (490 us).
inline constexpr std::uint16_t StandardLowerLimitFloor = 3002;

// The pulse range class of an upper pulse limit: above 2450 us class 0, above 2005 us
// class 1, otherwise class 2.
int PulseRangeClass(std::uint16_t upperLimit);

// Decodes a block into editor values. The block is not changed.
EditorValues ShowValuesFamilyA(std::span<const std::uint8_t, FamilyABlockSize> block);

// Lays the editor values over the block in place; bytes the editors do not own keep their
// values. Values are expected within the FamilyA editor ranges (ViewSettingsFor).
void ApplyValuesFamilyA(const EditorValues& values, std::span<std::uint8_t, FamilyABlockSize> block);

} // namespace servo::params
