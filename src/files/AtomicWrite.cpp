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

std::FILE* CreateExclusive(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

std::string LastError(const char* fallback) {
    return errno != 0 ? std::string(std::strerror(errno)) : std::string(fallback);
}

} // namespace

std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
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
        file = CreateExclusive(temporary);
        if (!file && errno != EEXIST)
            return LastError("The file cannot be created.");
    }
    if (!file)
        return "No temporary file could be created beside it.";

    errno = 0;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = ok && std::fflush(file) == 0;
#ifndef _WIN32
    ok = ok && ::fsync(::fileno(file)) == 0;
#endif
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
