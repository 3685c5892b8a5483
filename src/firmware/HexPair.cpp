/*
 * Converts the hexadecimal digit pair at a 1-based position of a line into a byte, reading a pair
 * the line end cuts short as its one digit.
 */
#include "firmware/HexPair.h"

#include <cstddef>

namespace servo::firmware {

namespace {

std::optional<std::uint8_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint8_t> ReadHexPair(const std::string& line, int position) {
    // A position equal to the line's length is still accepted; it reads the last character alone.
    if (position < 1 || static_cast<std::size_t>(position) > line.size()) {
        return std::nullopt;
    }
    const std::size_t first = static_cast<std::size_t>(position) - 1;
    const auto high = HexDigit(line[first]);
    if (!high) {
        return std::nullopt;
    }
    // For "12A" at position 3 only 'A' is left, giving 0x0A.
    if (first + 1 == line.size()) {
        return high;
    }
    const auto low = HexDigit(line[first + 1]);
    if (!low) {
        return std::nullopt;
    }
    // "3F" gives 3 << 4 | 15 = 0x3F.
    return static_cast<std::uint8_t>(*high << 4 | *low);
}

} // namespace servo::firmware
