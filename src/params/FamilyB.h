#pragma once

// FamilyB parameter block (43 bytes; a write sends bytes 0-23): show and apply.
//
// Editor      <-> field (FamilyBLayout)
// sysAmp          byte 0
// damping         byte 1
// sensitivity     byte 2, thresholds 25 / 50 / 100 / 150
// pwm             byte 6
// minPower        byte 7
// travelRight     byte 8
// travelLeft      byte 9
// softStartItem   byte 10 (SoftStartLevelFromItem); no flag bit
// levels          powers at 12, 13, 14 and times (0.077 s counts) at 15, 16, 17; always stored
// futabaSR,       flag bit 4; flag bit 7 with the code in byte 18 (0xDC SANWA SR,
//   sanwaSR,      0x8F FUTABA UR; FUTABA UR wins). With neither SANWA SR nor FUTABA UR on,
//   futabaUR      bit 7 is cleared and byte 18 keeps its value
// inversion       flag bit 0
// lostSignalItem  flag bits 6 (hold) and 3 (neutral)
// neutral         bytes 22-23, signed 16-bit little-endian
// The flag byte is 20. The show always reports overload protection on with levels shown.

#include "params/BlockLayout.h"
#include "params/EditorValues.h"

#include <cstdint>
#include <span>

namespace servo::params {

// Decodes a block into editor values. The block is not changed.
EditorValues ShowValuesFamilyB(std::span<const std::uint8_t, FamilyBBlockSize> block);

// Lays the editor values over the block in place; bytes the editors do not own keep their
// values. Values are expected within the FamilyB editor ranges (ViewSettingsFor).
void ApplyValuesFamilyB(const EditorValues& values, std::span<std::uint8_t, FamilyBBlockSize> block);

} // namespace servo::params
