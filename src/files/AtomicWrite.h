#pragma once

// Replacing a file without ever destroying it half-way: the bytes go to a new temporary file in
// the same folder, which then takes the place of the target in one rename.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace servo::files {

// The steps of a save that put bytes on the disk: the system's through the C library, or in a
// test one that runs out of space as a full disk does.
class Disk {
public:
    virtual ~Disk() = default;
    // Writes all bytes to the file; false, with errno set, when the system took fewer.
    virtual bool Write(std::FILE* file, std::span<const std::uint8_t> bytes);
    // Hands the C library's buffer to the system and has the system put the file on the disk
    // itself; false, with errno set, when either fails.
    virtual bool Sync(std::FILE* file);
};

// The system's disk.
Disk& SystemDisk();

// Opens a new file at path for writing bytes. When anything is there already, nothing is opened
// and nothing is changed: nullptr with errno EEXIST. Other failures give nullptr with errno set.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// Empty on success; otherwise the system's reason. On failure the target is untouched and no
// temporary file remains. A target that exists and is not a regular file (a folder, a FIFO, a
// device) is refused.
std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                Disk& disk = SystemDisk());

} // namespace servo::files
