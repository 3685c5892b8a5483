/*
 * Writes the console platform's message, error and debug text to the message stream, flushed each
 * time, and pauses for real unless told to skip.
 */
#include "cli/ConsolePlatform.h"

#include <filesystem>
#include <system_error>
#include <thread>

namespace servo::cli {

void ConsolePlatform::SleepMs(int ms) {
    if (ms <= 0)
        return;
    // A skipped pause is added to skipped_, which Now adds to the real clock, so timeouts still
    // expire.
    if (skipPauses)
        skipped_ += std::chrono::milliseconds(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ConsolePlatform::MessageBox(std::string_view text, std::string_view caption) {
    messages_ << caption << ": " << text << '\n' << std::flush;
}

void ConsolePlatform::ShowError(std::string_view text) {
    messages_ << "Error: " << text << '\n' << std::flush;
}

void ConsolePlatform::Debug(std::string_view text) {
    if (showDebug)
        messages_ << "debug: " << text << '\n' << std::flush;
}

std::string ConsolePlatform::TempDir() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    // Falls back to /tmp when the system gives no temp folder.
    if (error)
        folder = "/tmp";
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

} // namespace servo::cli
