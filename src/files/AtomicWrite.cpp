/*
 * Replaces a file by creating a fresh temporary beside it, writing and syncing the bytes through a
 * Disk, then renaming the temporary over the target. CreateNewFile never opens an existing file,
 * which lets the naming loop retry on collisions. Every failure removes the temporary and returns
 * text taken from errno or std::error_code.
 */
#include "files/AtomicWrite.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace servo::files {

namespace {

// Callers clear errno before the step, so zero means the failing step set none and the fallback
// text is used.
std::string LastError(const char* fallback) {
    return errno != 0 ? std::string(std::strerror(errno)) : std::string(fallback);
}

} // namespace

std::FILE* CreateNewFile(const std::filesystem::path& path) {
#ifdef _WIN32
    // Not fopen's "x": older C runtimes (msvcrt, Wine's) ignore it and open what is there.
    const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::_fdopen(fd, "wb");
    if (!file) {
        // _close may change errno, so the _fdopen failure's value is put back for the caller.
        const int error = errno;
        ::_close(fd);
        errno = error;
    }
    return file;
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

bool Disk::Write(std::FILE* file, std::span<const std::uint8_t> bytes) {
    // An empty span counts as written without calling fwrite.
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool Disk::Sync(std::FILE* file) {
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return ::_commit(::_fileno(file)) == 0; // FlushFileBuffers
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

Disk& SystemDisk() {
    // One instance shared by the whole program, created on first use.
    static Disk system;
    return system;
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                Disk& disk) {
    std::error_code ec;
    // If status fails (for example, because the target does not exist yet), the status is
    // not-found, which passes both checks below.
    const std::filesystem::file_status status = std::filesystem::status(target, ec);
    if (std::filesystem::is_directory(status))
        return "It is a folder.";
    // A FIFO, a device or a socket is not replaced by a file.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "It is not a regular file.";

    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The clock seed only varies the names between runs; collisions are handled by the retry loop.
    std::minstd_rand random(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    // Up to 16 names are tried. Only EEXIST moves on to the next name; any other failure ends the
    // save at once.
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        // Put together as a path, so that the name is never converted to narrow text and back.
        std::filesystem::path name = ".";
        name += target.filename();
        // A target "data.bin" gives a hidden name such as ".data.bin.482913.tmp", with a number
        // from 0 to 999999.
        name += "." + std::to_string(random() % 1000000) + ".tmp";
        temporary = folder / name;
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
    // The file is closed even after a failed write. A close error replaces the reason only when
    // everything before it succeeded, so the first failure is the one reported.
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
