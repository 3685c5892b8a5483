#pragma once

// Reading one byte written as two hexadecimal digits inside a firmware text line.

#include <cstdint>
#include <optional>
#include <string>

namespace servo::firmware {

// The byte written at character positions `position` and `position + 1` of `line`, positions
// counted from 1. Upper- and lower-case digits are accepted. A pair that the end of the line
// cuts to one character reads as that single digit ("…A" reads 0x0A). Nothing is returned when
// the pair lies wholly beyond the end, when position is below 1, or when a character of the
// pair is not a hexadecimal digit.
std::optional<std::uint8_t> ReadHexPair(const std::string& line, int position);

} // namespace servo::firmware
