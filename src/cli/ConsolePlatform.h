#pragma once

// The platform seam for the command line: real time and sleeping, no keyboard and no dialogs
// (the commands hand the session the files they were given). Message boxes and the standard
// error display print to the message stream.

#include "platform/Platform.h"
#include "platform/Timer.h"

#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace servo::cli {

class ConsolePlatform : public Platform {
public:
    explicit ConsolePlatform(std::ostream& messages) : messages_(messages) {}

    void SleepMs(int ms) override;
    DateTime Now() override { return std::chrono::system_clock::now() + skipped_; }
    bool ShiftHeld() override { return false; }
    std::optional<std::string> OpenFileDialog(int) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(int) override { return std::nullopt; }
    void MessageBox(std::string_view text, std::string_view caption) override;
    // The command line asks its own questions (--yes, --force): the platform answers No.
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    void ShowError(std::string_view text) override;
    std::uint32_t Random() override { return static_cast<std::uint32_t>(random_()); }
    void Debug(std::string_view text) override;
    std::string TempDir() override;

    // Debug lines go to the message stream only when set (--trace).
    bool showDebug = false;

    // Pauses pass at once, and the clock moves on by them as if they had been waited for (tests).
    bool skipPauses = false;

private:
    std::ostream& messages_;
    std::minstd_rand random_; // not seeded, as the platform's generator
    std::chrono::milliseconds skipped_{0};
};

// The command line runs the ticks itself.
using ConsoleTimer = StateTimer;

} // namespace servo::cli
