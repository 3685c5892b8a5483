#pragma once

// Shared by the fuzz targets: a private folder for the files handed to the code under test,
// and the stop for a broken promise, which libFuzzer reports as a crash with its input.

#include "support/TempDir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace servo::fuzz {

// A folder of this process under the system's temporary directory, removed at exit.
class ScratchFolder {
public:
    static ScratchFolder& Get() {
        static ScratchFolder folder;
        return folder;
    }

    // Writes the bytes to the named file in the folder (replacing it) and returns its path.
    std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    ScratchFolder() = default;

    testing::TempDir folder_{"servo-fuzz-"};
    const std::filesystem::path& path_ = folder_.Path();
};

[[noreturn]] inline void Violated(const char* promise) {
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

inline void Require(bool holds, const char* promise) {
    if (!holds)
        Violated(promise);
}

} // namespace servo::fuzz
