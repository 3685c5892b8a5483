#pragma once

// Replacing a file without ever destroying it half-way: the bytes go to a new temporary file in
// the same folder, which then takes the place of the target in one rename.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace servo::files {

// Empty on success; otherwise the system's reason. On failure the target is untouched and no
// temporary file remains. A target that exists and is not a regular file (a folder, a FIFO, a
// device) is refused.
std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

} // namespace servo::files
