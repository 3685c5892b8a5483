#pragma once

// Whole-file reads and writes behind the encrypted-file operations.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <vector>

namespace servo::cipher {

// All bytes of the file at path, opened for reading only; nothing when it cannot be opened or
// a read fails (a directory, say).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// Writes bytes to an open output file and closes it; false when a write failed.
bool WriteAndClose(std::ofstream& out, std::span<const std::uint8_t> bytes);

} // namespace servo::cipher
