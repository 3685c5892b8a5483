/*
 * Builds the input files that command-line tests pass by path, and reads output files back.
 * Firmware text is encrypted into the file format with the firmware key, through a TXAes on its
 * own scripted platform. Dumps go through DumpText and EncryptDumpText, and plain text is written
 * as its bytes. Each writer returns the string from TempDir::Write.
 */
#pragma once

// Files for command-line tests: firmware files from a firmware text, service dumps, parameter
// files, all in a private folder.

#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "support/ScriptedPlatform.h"
#include "support/ServiceDumps.h"
#include "support/TempDir.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace servo::testing {

inline std::string WriteFirmwareFile(const TempDir& dir, const std::string& name, const std::string& text) {
    ScriptedPlatform platform;
    cipher::TXAes aes(platform);
    const std::vector<std::uint8_t> plain(text.begin(), text.end());
    return dir.Write(name, aes.EncryptBufferToFileFormat(plain, cipher::FirmwareKey()));
}

inline std::string WriteDump(const TempDir& dir, const std::string& name, const std::string& servoName,
                             const std::vector<std::uint8_t>& bytes) {
    return dir.Write(name, EncryptDumpText(DumpText(servoName, bytes)));
}

inline std::string WriteText(const TempDir& dir, const std::string& name, const std::string& text) {
    return dir.Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened reads as empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadString(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

} // namespace servo::testing
