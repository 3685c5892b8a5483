// Hexadecimal text conversions.

#include "cipher/Xaes.h"

#include <optional>

namespace servo::cipher {
namespace {

// Indexed by a half-byte, 0..15, so each byte value picks two entries.
constexpr char UpperDigits[] = "0123456789ABCDEF";

std::optional<std::uint8_t> DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

} // namespace

// Needs two characters per byte plus the terminator. For example, bytes AB 01 in hex give "AB01",
// which takes 5 characters.
char* TXAes::HexToStr(Bytes data, std::span<char> out) {
    if (out.size() < 2 * data.size() + 1) {
        return nullptr;
    }
    std::size_t at = 0;
    for (const std::uint8_t byte : data) {
        out[at++] = UpperDigits[byte >> 4];
        out[at++] = UpperDigits[byte & 0x0F];
    }
    out[at] = '\0';
    return out.data();
}

bool TXAes::StrToHex(std::string_view text, std::span<std::uint8_t> out) {
    const std::size_t digitCount = 2 * out.size();
    if (text.size() > digitCount) {
        return false;
    }
    // Left padding with "0" is the same as starting the digit string `padding` places in.
    const std::size_t padding = digitCount - text.size();
    // Example: text "ABC" into 2 bytes gives 4 digits and a padding of 1, so the digits are
    // 0,A,B,C and the result is 0A BC in hex.
    const auto digitAt = [&](std::size_t index) -> std::optional<std::uint8_t> {
        return index < padding ? std::optional<std::uint8_t>{0} : DigitValue(text[index - padding]);
    };
    // Each character is checked before anything is written. A failure therefore leaves out as it
    // was, and the dereferences below always hold a value.
    for (const char c : text) {
        if (!DigitValue(c)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(16 * *digitAt(2 * i) + *digitAt(2 * i + 1));
    }
    return true;
}

} // namespace servo::cipher
