#pragma once

// One running copy per user of a front end that opens real adapters: two copies would exchange
// reports with the same adapter and interleave them. The lock is an advisory lock on a file
// (flock; on Windows a file opened without sharing), held for the life of the process. The
// system frees it when the process ends in any way, a crash included, so a stale lock file
// never keeps the program from starting. The file itself stays where it is.

#include <filesystem>
#include <string>
#include <string_view>

namespace servo::files {

// The lock file of `name`: "<runtimeDir>/<name>.lock" in the user's runtime folder
// ($XDG_RUNTIME_DIR, private to the user), or, without one (null or empty),
// "<tempDir>/<name>-<userId>.lock" in the shared temporary folder.
std::filesystem::path InstanceLockPath(std::string_view name, const char* runtimeDir,
                                       const std::filesystem::path& tempDir, std::string_view userId);

// The same from this process's environment, temporary folder and user id.
std::filesystem::path InstanceLockPath(std::string_view name);

class InstanceLock {
public:
    enum class Outcome {
        Taken,         // this process holds the lock until the object goes
        HeldElsewhere, // another process holds it
        Unavailable,   // the lock file cannot be opened or locked (Error() says why)
    };

    explicit InstanceLock(const std::filesystem::path& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome Result() const { return outcome_; }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    Outcome outcome_ = Outcome::Unavailable;
    std::string error_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

} // namespace servo::files
