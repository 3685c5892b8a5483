/*
 * Builds the FamilyD write frame in a fresh array: the lead byte, the first FamilyDFrameSize − 2
 * block bytes after it, and in the last slot their sum, which wraps at each addition through the
 * uint8_t cast.
 */
#include "params/WriteFrame.h"

#include <algorithm>

namespace servo::params {

std::array<std::uint8_t, FamilyDFrameSize>
WriteFrameFamilyD(std::span<const std::uint8_t, FamilyDBlockSize> block) {
    constexpr std::size_t sent = FamilyDFrameSize - 2; // block bytes 0 to 20
    std::array<std::uint8_t, FamilyDFrameSize> frame{};
    frame[0] = FamilyDFrameLead;
    std::copy_n(block.begin(), sent, frame.begin() + 1);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < sent; ++i)
        sum = static_cast<std::uint8_t>(sum + block[i]);
    frame[FamilyDFrameSize - 1] = sum;
    return frame;
}

} // namespace servo::params
