#pragma once

// Field encodings that more than one family shares: soft-start levels, sensitivity,
// inversion with its companion bit, and the lost-signal bits.

#include <array>
#include <cstdint>

namespace servo::params {

// Soft-start level byte (FamilyA byte 7, FamilyB byte 10). Show: 0 selects no item, 1..10
// item 0..9, anything above 10 item 10. Store: item + 1 for items up to 9 (no item: 0),
// 255 for item 10.
int SoftStartItemFromLevel(std::uint8_t level);
std::uint8_t SoftStartLevelFromItem(int item);

// FamilyA sensitivity byte: high nibble n. Show: n of 0 or 1 gives position 0, otherwise
// n - 1 limited to 3. Store: (position + 1) * 16, low nibble 0.
int SensitivityFromCode(std::uint8_t byte);
std::uint8_t CodeFromSensitivity(int position);

// FamilyB and FamilyD sensitivity thresholds, one per position. Show: the first position whose
// threshold is not below the byte, else the last. Store: the position's threshold.
using SensitivityThresholds = std::array<std::uint8_t, 4>;
inline constexpr SensitivityThresholds FamilyBThresholds = {25, 50, 100, 150};
inline constexpr SensitivityThresholds FamilyDThresholds = {14, 28, 52, 78};
int SensitivityFromThreshold(std::uint8_t byte, const SensitivityThresholds& thresholds);
// Positions outside 0..3 are taken as the nearer end.
std::uint8_t ThresholdFromSensitivity(int position, const SensitivityThresholds& thresholds);

// FamilyA and FamilyC inversion: bit 1 holds the state and bit 0 toggles whenever bit 1
// changes; when bit 1 already matches, neither changes.
void StoreInversionWithCompanion(bool on, std::uint8_t& flags);

// FamilyA and FamilyB lost-signal bits. Hold clear: release (item 0); hold set: keep position
// (item 1), or go neutral (item 2) with the neutral bit also set. Store: item 1 sets hold and
// clears neutral, item 2 sets both, any other item clears both.
int LostSignalItemFromFlags(std::uint8_t flags, std::uint8_t holdBit, std::uint8_t neutralBit);
void StoreLostSignal(int item, std::uint8_t& flags, std::uint8_t holdBit, std::uint8_t neutralBit);

} // namespace servo::params
