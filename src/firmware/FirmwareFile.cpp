/*
 * Loads a firmware file into lines held in memory. The file is read under the size limit,
 * decrypted with the firmware key and split by SplitFirmwareText. Each failure stops the load at
 * its step and leaves an error, which FirmwareLoadMessage turns into a log line.
 */
#include "firmware/FirmwareFile.h"

#include "cipher/FileBytes.h"
#include "cipher/FormatConstants.h"
#include "firmware/FirmwareLines.h"

#include <utility>

namespace servo::firmware {

FirmwareText LoadFirmwareText(cipher::TXAes& xs1, const std::filesystem::path& path) {
    // Set on every call, before the file is read, so this key length is in force when the file is
    // decrypted.
    xs1.SetKeyLen(16);
    FirmwareText text;
    const cipher::FileRead read = cipher::ReadRegularFile(path, MaxFirmwareFileSize);
    if (read.tooLarge) {
        text.error = FirmwareLoadError::TooLarge;
        return text;
    }
    if (!read.error.empty()) {
        text.error = FirmwareLoadError::CannotOpen;
        return text;
    }
    const cipher::Key128 key = cipher::FirmwareKey();
    const cipher::DecryptedFile file = xs1.DecryptBufferFromFileFormat(read.bytes, key);
    // Kept even when decryption fails, so FirmwareLoadMessage can print its code.
    text.decryptResult = file.result;
    if (file.result == cipher::DecResult::CannotOpen) {
        text.error = FirmwareLoadError::CannotOpen;
        return text;
    }
    if (file.result != cipher::DecResult::Done) {
        text.error = FirmwareLoadError::CannotDecrypt;
        return text;
    }
    SplitText split = SplitFirmwareText(file.plain);
    text.lines = std::move(split.lines);
    text.nulBeforeMoreText = split.nulBeforeMoreText;
    text.error = text.lines.empty() ? FirmwareLoadError::Empty : FirmwareLoadError::None;
    return text;
}

std::string FirmwareLoadMessage(const FirmwareText& text) {
    switch (text.error) {
    case FirmwareLoadError::None:
        return {};
    case FirmwareLoadError::CannotOpen:
        return "Firmware file cannot be opened.";
    case FirmwareLoadError::TooLarge:
        return "Firmware file is too large (over 16 MiB).";
    case FirmwareLoadError::CannotDecrypt:
        // The code is the raw DecResult number that LoadFirmwareText stored, e.g. -1.
        return "Firmware file cannot be decrypted (code " + std::to_string(text.decryptResult) + ").";
    case FirmwareLoadError::Empty:
        return "Firmware file is empty.";
    }
    return {};
}

} // namespace servo::firmware
