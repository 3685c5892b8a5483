#pragma once

// Numbers and switch words as the command line reads and prints them, independent of the
// locale: a point as the decimal separator, no grouping.

#include <optional>
#include <string>
#include <string_view>

namespace servo::cli {

// The number with exactly `decimals` decimals (rounded to the nearest), or, for decimals < 0, in
// the shortest form that reads back as the same number.
std::string FormatNumber(double value, int decimals);

// A decimal number: an optional sign, digits, an optional fraction and exponent, nothing else.
// Nothing for any other text, and for infinities and NaN.
std::optional<double> ParseNumber(std::string_view text);

// true, on, yes, 1 / false, off, no, 0 (any letter case).
std::optional<bool> ParseSwitchWord(std::string_view text);

} // namespace servo::cli
