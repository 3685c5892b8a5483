#pragma once

// The platform seam: everything the system asks of the operating system and of modal UI
// that is not a control of the main window. The real implementation uses Qt; tests use a
// scripted one that never sleeps and never shows a dialog.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace servo {

// Local date and time as a point on the system clock.
using DateTime = std::chrono::system_clock::time_point;

class Platform {
public:
    virtual ~Platform() = default;

    // Blocks the calling (user-interface) thread for the given number of milliseconds.
    virtual void SleepMs(int ms) = 0;

    // The current local date and time.
    virtual DateTime Now() = 0;

    // Whether a Shift key is held right now.
    virtual bool ShiftHeld() = 0;

    // The main window's open dialog (dlgOpen1) with its filter list, the given entry
    // preselected (counted from 1). Returns the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> OpenFileDialog(int filterIndex) = 0;

    // The main window's save dialog (dlgSave1), as above.
    virtual std::optional<std::string> SaveFileDialog(int filterIndex) = 0;

    // A message box without an owner window, with one OK button.
    virtual void MessageBox(std::string_view text, std::string_view caption) = 0;

    // A question with Yes and No buttons (No preselected), without an owner window: true for Yes.
    virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;

    // The standard error display: reports an error that ended an operation.
    virtual void ShowError(std::string_view text) = 0;

    // A pseudo-random number from 0 to 2^31 - 1. The generator is not seeded by callers.
    virtual std::uint32_t Random() = 0;

    // The developers' debug channel. Nothing here reaches the user's log.
    virtual void Debug(std::string_view text) = 0;

    // The platform's temporary directory.
    virtual std::string TempDir() = 0;
};

} // namespace servo
