#pragma once

// The decrypted firmware file as a list of text lines.

#include <cstdint>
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

} // namespace servo::firmware
