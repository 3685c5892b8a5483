/*
 * Small stateless helpers for line-based file formats: splitting text into lines, whole-text
 * decimal and hexadecimal conversion, and a case-blind comparison.
 */
#include "files/TextLines.h"

#include <cctype>

namespace servo::files {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Every ending pushes a line, so "a\n\nb" gives "a", "" and "b".
            lines.push_back(current);
            current.clear();
            // CR followed by LF is one ending, while LF followed by CR is two and yields an empty
            // line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

bool ParseDecimal(std::string_view text, long long& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // A sign alone fails. At most 18 digits keep result below 10^18, which long long holds, so the
    // loop cannot overflow.
    if (i == text.size() || text.size() - i > 18)
        return false;
    long long result = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
    }
    value = negative ? -result : result;
    return true;
}

bool ParseHex(std::string_view text, unsigned long& value) {
    // At most 8 digits means at most 32 bits, which unsigned long always holds.
    if (text.empty() || text.size() > 8)
        return false;
    unsigned long result = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        result = result * 16 + static_cast<unsigned long>(digit);
    }
    value = result;
    return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace servo::files
