#pragma once

// Reading a firmware file (*.sfw): the encrypted-file format around the firmware text. The
// file is decrypted in memory with the firmware key and split into lines; no plain copy of the
// firmware is ever written to disk.

#include "cipher/Xaes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace servo::firmware {

// No firmware file comes near this size; a larger file is refused before it is read.
inline constexpr std::uintmax_t MaxFirmwareFileSize = 16 * 1024 * 1024;

enum class FirmwareLoadError {
    None,          // the text was loaded
    CannotOpen,    // the file could not be read: missing, unreadable, or not a regular file
    TooLarge,      // larger than MaxFirmwareFileSize
    CannotDecrypt, // not a firmware file, a wrong key, or a cut or padded file
    Empty,         // it decrypts to a text without a single line
};

struct FirmwareText {
    FirmwareLoadError error = FirmwareLoadError::CannotOpen;
    // What the file decryption gave (cipher::DecResult: 1 done, 0, -1, -2, -3).
    int decryptResult = cipher::DecResult::CannotOpen;
    // The lines of the text, numbered from 0 by their index. Empty unless error is None.
    std::vector<std::string> lines;
    // The line in which a NUL ends the text with more than NULs behind it (SplitText).
    std::optional<std::size_t> nulBeforeMoreText;

    bool Loaded() const { return error == FirmwareLoadError::None; }
};

// Sets xs1's key length to 16, decrypts the file at path with the firmware key and splits the
// plain text into lines (SplitFirmwareText). Only a regular file is opened, so a folder, a
// FIFO or a device is refused without waiting on it. A file that does not decrypt whole gives
// CannotDecrypt, even where the decryption got some blocks out of it.
FirmwareText LoadFirmwareText(cipher::TXAes& xs1, const std::filesystem::path& path);

// The one log line that names why a load failed, for example
// "Firmware file cannot be decrypted (code -1)."; empty for a loaded text.
std::string FirmwareLoadMessage(const FirmwareText& text);

} // namespace servo::firmware
