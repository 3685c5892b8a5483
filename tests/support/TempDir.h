#pragma once

// A fresh, empty folder for one test, removed with everything in it afterwards.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace servo::testing {

// Makes a new folder `prefix` + random digits under the system's temporary folder and returns
// its path; a folder that is there already is never taken. Works alike on every system.
inline std::filesystem::path NewTempFolder(const std::string& prefix) {
    std::random_device random;
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    for (;;) {
        std::filesystem::path path = parent / (prefix + std::to_string(random()) + std::to_string(random()));
        if (std::filesystem::create_directory(path)) // throws when the parent cannot take a folder
            return path;
    }
}

// Removes the folder with everything in it and says whether it is gone. Entries that a test
// left without write permission get it back first: on Windows a read-only file cannot be
// deleted, and on POSIX a folder without permissions cannot be emptied. Links are not followed.
inline bool RemoveFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->is_symlink(ignored))
            continue;
        const fs::perms wanted = it->is_directory(ignored) ? fs::perms::owner_all : fs::perms::owner_write;
        fs::permissions(it->path(), wanted, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ec);
    return !fs::exists(fs::symlink_status(folder, ec));
}

// File names as dialogs hand them over: UTF-8 text, whatever the system's own encoding.
inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
inline std::filesystem::path PathOfUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "servo-test-") : path_(NewTempFolder(prefix)) {}
    ~TempDir() { RemoveFolder(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The file `name` (UTF-8) in the folder, as UTF-8 text.
    std::string File(const std::string& name) const { return Utf8(path_ / PathOfUtf8(name)); }

    std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
        std::ofstream out(path_ / PathOfUtf8(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return File(name);
    }

    static std::vector<std::uint8_t> Read(const std::string& file) {
        std::ifstream in(PathOfUtf8(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

} // namespace servo::testing
