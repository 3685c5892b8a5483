/*
 * Reads and writes numbers and switch words without any locale, relying on from_chars and
 * to_chars, which always use a point and no grouping. ParseNumber puts a character check on top of
 * from_chars, and FormatNumber removes the sign from results that round to zero.
 */
#include "cli/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace servo::cli {

std::string FormatNumber(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto result = decimals < 0 ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value)
                                     : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                     std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);
    // A negative number that rounds to zero, such as -0.0004 with three decimals, would print as
    // "-0.000"; only minus signs, zeros and points in the text mark that case.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // no "-0.000"
    return text;
}

std::optional<double> ParseNumber(std::string_view text) {
    std::string_view digits = text;
    // from_chars accepts no leading plus, so one plus is removed by hand; "+-5" is refused rather
    // than read as negative.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
        !std::isfinite(value))
        return std::nullopt;
    // from_chars also takes "inf" and "nan" spelt out; only digits are numbers here.
    for (char c : digits)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    return value;
}

// Compares after lower-casing, so "ON" and "Yes" are accepted; any other word, the empty text
// included, gives nothing.
std::optional<bool> ParseSwitchWord(std::string_view text) {
    std::string word(text);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* yes : {"true", "on", "yes", "1"})
        if (word == yes)
            return true;
    for (const char* no : {"false", "off", "no", "0"})
        if (word == no)
            return false;
    return std::nullopt;
}

} // namespace servo::cli
