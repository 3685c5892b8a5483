#pragma once

// The frame a FamilyD write sends: 0xA9, block bytes 0 to 20, then their sum modulo 256.
// Block byte 21 is not sent. The frame is a buffer of its own; the block stays as it is.

#include "params/BlockLayout.h"

#include <array>
#include <cstdint>
#include <span>

namespace servo::params {

inline constexpr std::uint8_t FamilyDFrameLead = 0xA9;

std::array<std::uint8_t, FamilyDFrameSize>
WriteFrameFamilyD(std::span<const std::uint8_t, FamilyDBlockSize> block);

} // namespace servo::params
