#include "firmware/FirmwareLines.h"

#include <algorithm>

namespace servo::firmware {

std::vector<std::string> SplitFirmwareLines(std::span<const std::uint8_t> plain) {
    const auto textEnd = std::find(plain.begin(), plain.end(), std::uint8_t{0});
    std::vector<std::string> lines;
    auto position = plain.begin();
    while (position != textEnd) {
        const auto lineEnd =
            std::find_if(position, textEnd, [](std::uint8_t c) { return c == '\r' || c == '\n'; });
        lines.emplace_back(position, lineEnd);
        position = lineEnd;
        if (position != textEnd && *position == '\r') {
            ++position;
        }
        if (position != textEnd && *position == '\n') {
            ++position;
        }
    }
    return lines;
}

} // namespace servo::firmware
