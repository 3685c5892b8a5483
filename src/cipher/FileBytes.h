#pragma once

// Whole-file reads and writes behind the encrypted-file operations.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace servo::cipher {

// All bytes of the file at path, opened for reading only; nothing when it cannot be opened or
// a read fails (a directory, say).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// The outcome of reading a file that must be a regular file of bounded size.
struct FileRead {
    std::vector<std::uint8_t> bytes; // the file's bytes (up to maxBytes)
    std::uintmax_t size = 0;         // the file's size
    bool tooLarge = false;           // larger than maxBytes: nothing was read
    std::string error;               // empty on success; otherwise the system's reason
};

// Reads a regular file of at most maxBytes. Folders, FIFOs and devices are refused before they
// are opened (a FIFO would block the window), and a file larger than maxBytes is not read.
FileRead ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

// A path from UTF-8 text, whatever the platform's native encoding.
std::filesystem::path PathFromUtf8(const std::string& utf8);

// Writes bytes to an open output file and closes it; false when a write failed.
bool WriteAndClose(std::ofstream& out, std::span<const std::uint8_t> bytes);

} // namespace servo::cipher
