/*
 * Turns decrypted firmware bytes into text lines: SplitFirmwareLines cuts at CR, LF or CR LF up to
 * the first NUL, and SplitFirmwareText adds where that NUL stands when bytes other than NUL follow
 * it.
 */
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
        // CR is consumed before LF so CR LF is one line end; after an LF, a following CR is left
        // for the next pass, which closes an empty line ("a\n\rb" gives "a", "", "b").
        if (position != textEnd && *position == '\r') {
            ++position;
        }
        if (position != textEnd && *position == '\n') {
            ++position;
        }
    }
    return lines;
}

SplitText SplitFirmwareText(std::span<const std::uint8_t> plain) {
    SplitText text;
    text.lines = SplitFirmwareLines(plain);
    const auto nul = std::find(plain.begin(), plain.end(), std::uint8_t{0});
    // Trailing NUL padding alone is no cut, so nulBeforeMoreText stays empty.
    if (nul == plain.end() || std::all_of(nul, plain.end(), [](std::uint8_t c) { return c == 0; })) {
        return text;
    }
    // The NUL continues the last line unless a line end (or nothing) comes right before it.
    const bool atLineStart = nul == plain.begin() || *(nul - 1) == '\r' || *(nul - 1) == '\n';
    text.nulBeforeMoreText = atLineStart ? text.lines.size() : text.lines.size() - 1;
    return text;
}

} // namespace servo::firmware
