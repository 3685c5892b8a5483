#pragma once

// Printing the cases of parameterised tests: raw bytes as hexadecimal ("04 8A 00"), texts with
// their control characters made visible, and names GoogleTest accepts as case names.

#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace servo::testing {

// Bytes in upper-case hexadecimal, two digits each, joined by `separator`.
inline std::string HexBytes(std::span<const std::uint8_t> bytes, std::string_view separator = " ") {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += separator;
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0x0F];
    }
    return text;
}

inline std::string HexByte(std::uint8_t byte) {
    return HexBytes(std::span(&byte, 1));
}

// A 16-bit value as its two bytes, high byte first, as the reports carry addresses.
inline std::string HexWord(std::uint16_t word, std::string_view separator = " ") {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(word >> 8),
                                   static_cast<std::uint8_t>(word & 0xFF)};
    return HexBytes(bytes, separator);
}

// A text in double quotes with \r, \n and every other byte outside printable ASCII escaped.
inline std::string QuotedText(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == '\r')
            quoted += "\\r";
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else if (byte < 0x20 || byte >= 0x7F)
            quoted += "\\x" + HexByte(byte);
        else
            quoted += c;
    }
    return quoted + "\"";
}

// A case name of the letters, digits and underscores of `text`, each word begun in upper case:
// "error flag set" becomes "ErrorFlagSet".
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        if (std::isalnum(ch) || c == '_') {
            name += wordStart ? static_cast<char>(std::toupper(ch)) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

} // namespace servo::testing
