#pragma once

// Constants of the system's stored formats: the encrypted-file header filler, the service
// dump's key and marker word, and the firmware key. Their values are build settings
// (FormatSettings.h); this header is the one place the rest of the system takes them from.

#include "FormatSettings.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace servo::cipher {

using Key128 = std::array<std::uint8_t, 16>;

// Bytes 4..15 of the plain header block of an encrypted file.
inline constexpr std::uint8_t FileFillerByte = settings::FileFillerByte;

// Key of service dumps (key length 16, chain starting at sixteen zero bytes).
inline constexpr Key128 ServiceDumpKey = settings::ServiceDumpKey;

// The word on the first line of a service dump's text.
inline constexpr std::string_view DumpMarker = settings::DumpMarker;

// Key of firmware files (key length 16): FirmwareKeyByte sixteen times.
constexpr Key128 FirmwareKey() {
    Key128 key{};
    key.fill(settings::FirmwareKeyByte);
    return key;
}

} // namespace servo::cipher
