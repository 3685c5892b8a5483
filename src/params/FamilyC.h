#pragma once

// FamilyC parameter block (95 bytes): show and apply. The editors own three fields:
//
// Editor          <-> field (FamilyCLayout)
// pwm (rztr3)         byte 18, PWM counts
// inversion (ck1)     byte 37 bit 1, companion bit 0 toggled on every change
// protectionTime      byte 54, tenth counts as the editor holds them (rztr2)

#include "params/BlockLayout.h"
#include "params/EditorValues.h"

#include <cstdint>
#include <span>

namespace servo::params {

// Decodes a block into editor values. The block is not changed.
FamilyCValues ShowValuesFamilyC(std::span<const std::uint8_t, FamilyCBlockSize> block);

// Lays the editor values over the block in place; every other byte keeps its value.
void ApplyValuesFamilyC(const FamilyCValues& values, std::span<std::uint8_t, FamilyCBlockSize> block);

} // namespace servo::params
