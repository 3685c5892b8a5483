#pragma once

// Building service dumps for tests: a text, zero-filled to 512 bytes and encrypted with the
// service dump key, as the import expects them.

#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "support/ScriptedPlatform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace servo::testing {

inline std::vector<std::uint8_t> EncryptDumpText(const std::string& text) {
    ScriptedPlatform platform;
    cipher::TXAes aes(platform);
    std::array<std::uint8_t, 512> plain{};
    std::copy_n(text.begin(), std::min(text.size(), plain.size()), plain.begin());
    std::vector<std::uint8_t> encrypted(512);
    const std::array<std::uint8_t, 16> iv{};
    aes.AESEncBuf(plain, encrypted, cipher::ServiceDumpKey, iv);
    return encrypted;
}

// The text of a good dump for `name` carrying `bytes`, one hexadecimal byte per line.
inline std::string DumpText(const std::string& name, const std::vector<std::uint8_t>& bytes,
                            const std::string& marker = std::string(cipher::DumpMarker)) {
    std::string text = marker + "\r\n1\r\n" + name + "\r\n" + std::to_string(bytes.size()) + "\r\n";
    for (std::uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        text += std::string(hex) + "\r\n";
    }
    return text;
}

} // namespace servo::testing
