/*
 * Finds the single-copy lock file and holds an exclusive lock on it for as long as an InstanceLock
 * lives. The path prefers a non-empty runtime folder; otherwise it puts the user id into the file
 * name in the temporary folder, so users sharing that folder lock different files. The constructor
 * records Taken, HeldElsewhere or Unavailable together with the system's message. The destructor
 * closes the handle or descriptor, and that close is what releases the lock.
 */
#include "files/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace servo::files {

std::filesystem::path InstanceLockPath(std::string_view name, const char* runtimeDir,
                                       const std::filesystem::path& tempDir, std::string_view userId) {
    // An empty value counts as none: XDG_RUNTIME_DIR set to "" falls back to the temporary folder.
    if (runtimeDir && *runtimeDir)
        return std::filesystem::path(runtimeDir) / (std::string(name) + ".lock");
    return tempDir / (std::string(name) + "-" + std::string(userId) + ".lock");
}

std::filesystem::path InstanceLockPath(std::string_view name) {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    // Without a temporary folder, the lock file goes in the working directory.
    if (error)
        temp = ".";
#ifdef _WIN32
    const char* user = std::getenv("USERNAME");
    // Without USERNAME, the fixed name "user" goes into the file name.
    return InstanceLockPath(name, nullptr, temp, user ? user : "user");
#else
    return InstanceLockPath(name, std::getenv("XDG_RUNTIME_DIR"), temp, std::to_string(::getuid()));
#endif
}

#ifdef _WIN32

InstanceLock::InstanceLock(const std::filesystem::path& path) : path_(path) {
    // No sharing: a second open fails until the holder's handle is closed, at the latest when
    // its process ends.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // Only a sharing violation means another copy holds the lock; any other open failure is
        // Unavailable.
        outcome_ = code == ERROR_SHARING_VIOLATION ? Outcome::HeldElsewhere : Outcome::Unavailable;
        error_ = std::system_category().message(static_cast<int>(code));
        return;
    }
    handle_ = file;
    outcome_ = Outcome::Taken;
}

InstanceLock::~InstanceLock() {
    if (handle_)
        ::CloseHandle(static_cast<HANDLE>(handle_));
}

#else

InstanceLock::InstanceLock(const std::filesystem::path& path) : path_(path) {
    // Not through a symbolic link: in a shared temporary folder another user could have put one
    // there.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // outcome_ keeps its default, Unavailable.
        error_ = std::strerror(errno);
        return;
    }
    // Non-blocking: a lock held by another process fails at once with EWOULDBLOCK instead of
    // waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        outcome_ = code == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
        error_ = std::strerror(code);
        ::close(fd);
        return;
    }
    fd_ = fd;
    outcome_ = Outcome::Taken;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

#endif

} // namespace servo::files
