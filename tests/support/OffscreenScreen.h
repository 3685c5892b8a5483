#pragma once

// One screen of a chosen size for Qt's offscreen platform, which reads its screens from a
// JSON file named in QT_QPA_PLATFORM ("offscreen:configfile=..."). Made before the application
// object; the file goes when the object does.

#include <QtGlobal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace servo::testing {

class OffscreenScreen {
public:
    // Takes effect where the tests run offscreen anyway (QT_QPA_PLATFORM unset or "offscreen"),
    // or always with `force`.
    OffscreenScreen(int width, int height, bool force = false) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (!force && !platform.isEmpty() && platform != "offscreen")
            return;
        const std::string name = "servo-offscreen-" + std::to_string(std::random_device{}()) + ".json";
        std::error_code error;
        path_ = std::filesystem::temp_directory_path(error) / name;
        // The platform option list is split at colons, so a path with a drive letter cannot be
        // given; the current folder can.
        if (error || path_.string().find(':') != std::string::npos)
            path_ = name;
        std::ofstream file(path_);
        file << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [)"
             << R"({"name": "test", "x": 0, "y": 0, "width": )" << width << R"(, "height": )" << height
             << R"(, "logicalDpi": 96, "dpr": 1}]})";
        file.close();
        if (!file) {
            path_.clear();
            return;
        }
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path_.string().c_str());
    }
    ~OffscreenScreen() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove(path_, ignored);
    }
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

private:
    std::filesystem::path path_;
};

} // namespace servo::testing
