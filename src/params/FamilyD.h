#pragma once

// FamilyD parameter block (22 bytes; a write sends WriteFrameFamilyD): show and apply.
//
// Editor      <-> field (FamilyDLayout)
// sysAmp          byte 0
// damping         byte 1
// sensitivity     byte 2, thresholds 14 / 28 / 52 / 78
// neutral         byte 4 = 240 + offset; store also writes byte 5 = 47 + offset
// pwm             byte 6
// minPower        byte 7
// travelLeft      byte 9 (show); bytes 8 and 9 (store)
// softStartOn     byte 10: 10 on, 255 off; shown on up to 10
// levels          (power, time) pairs at 12-13, 14-15, 16-17, time in 0.077 s counts; always
// inversion       flag bit 0
// futabaSR        flag bit 4
// lostSignalItem  flag bit 5: item 1 sets it, any other clears it
// The flag byte is 20. Soft-start level, SANWA SR and FUTABA UR are not stored; the show
// reports overload protection on with levels shown.

#include "params/BlockLayout.h"
#include "params/EditorValues.h"

#include <cstdint>
#include <span>

namespace servo::params {

// Decodes a block into editor values. The block is not changed.
EditorValues ShowValuesFamilyD(std::span<const std::uint8_t, FamilyDBlockSize> block);

// Lays the editor values over the block in place; bytes the editors do not own keep their
// values. Values are expected within the FamilyD editor ranges (ViewSettingsFor).
void ApplyValuesFamilyD(const EditorValues& values, std::span<std::uint8_t, FamilyDBlockSize> block);

} // namespace servo::params
