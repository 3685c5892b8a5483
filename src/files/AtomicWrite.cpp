#include "files/AtomicWrite.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace servo::files {

namespace {

std::string LastError(const char* fallback) {
    return errno != 0 ? std::string(std::strerror(errno)) : std::string(fallback);
}

} // namespace

std::FILE* CreateNewFile(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

bool Disk::Write(std::FILE* file, std::span<const std::uint8_t> bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool Disk::Sync(std::FILE* file) {
    if (std::fflush(file) != 0)
        return false;
#ifndef _WIN32
    return ::fsync(::fileno(file)) == 0;
#else
    return true;
#endif
}

Disk& SystemDisk() {
    static Disk system;
    return system;
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                Disk& disk) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(target, ec);
    if (std::filesystem::is_directory(status))
        return "It is a folder.";
    // A FIFO, a device or a socket is not replaced by a file.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "It is not a regular file.";

    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::minstd_rand random(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temporary =
            folder / ("." + target.filename().string() + "." + std::to_string(random() % 1000000) + ".tmp");
        errno = 0;
        file = CreateNewFile(temporary);
        if (!file && errno != EEXIST)
            return LastError("The file cannot be created.");
    }
    if (!file)
        return "No temporary file could be created beside it.";

    errno = 0;
    bool ok = disk.Write(file, bytes) && disk.Sync(file);
    std::string reason = ok ? std::string() : LastError("The file cannot be written.");
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        reason = LastError("The file cannot be written.");
    }
    if (ok) {
        std::filesystem::rename(temporary, target, ec);
        if (ec) {
            ok = false;
            reason = ec.message();
        }
    }
    if (!ok)
        std::filesystem::remove(temporary, ec);
    return reason;
}

} // namespace servo::files
