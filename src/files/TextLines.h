#pragma once

// Splitting text into lines: a line ends with CR LF, a lone CR or a lone LF; a final line
// without an ending counts, an ending at the very end adds no empty line.

#include <string>
#include <string_view>
#include <vector>

namespace servo::files {

std::vector<std::string> SplitLines(std::string_view text);

// Whole-text integer conversions. Decimal: an optional sign and digits. Hexadecimal: 1 to 8
// hexadecimal digits without prefix. Nothing else is accepted (no blanks).
bool ParseDecimal(std::string_view text, long long& value);
bool ParseHex(std::string_view text, unsigned long& value);

// Equal when letter case is ignored (ASCII letters only).
bool EqualIgnoringCase(std::string_view a, std::string_view b);

} // namespace servo::files
