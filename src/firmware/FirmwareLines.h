#pragma once

// The decrypted firmware file as a list of text lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace servo::firmware {

// Splits the plain text of a firmware file into lines, numbered from 0 by their index.
// A line ends at CR LF, at a lone LF or at a lone CR; LF CR is two line ends. The first NUL
// byte ends the text. Lines are not trimmed and bytes are kept as they are.
// A terminator at the very end does not open another line ("a\r\nb\r\n" is two lines), a
// final line without one still counts, and an empty text has no lines.
std::vector<std::string> SplitFirmwareLines(std::span<const std::uint8_t> plain);

struct SplitText {
    std::vector<std::string> lines; // as SplitFirmwareLines gives them
    // The number of the line in which the first NUL stands, when a byte other than NUL follows
    // it: the text ends there although more text came behind it. A NUL right after a line end
    // stands in the line that would come next (lines.size()). Nothing when the text has no NUL
    // or only NULs from its first one on.
    std::optional<std::size_t> nulBeforeMoreText;
};

// The lines of the plain text and where a NUL cut it.
SplitText SplitFirmwareText(std::span<const std::uint8_t> plain);

} // namespace servo::firmware
