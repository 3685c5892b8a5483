#pragma once

// The platform seam on Qt: pauses that keep the window answering (app::pump), the clock, the keyboard, the
// window's file dialogs, message boxes and the debug logging category.

#include "platform/Platform.h"

#include <QLoggingCategory>
#include <random>

Q_DECLARE_LOGGING_CATEGORY(servoDebug)

namespace servo::widgets {
class FileDialog;
}

namespace servo::app {

class QtPlatform : public Platform {
public:
    QtPlatform();

    // The main window's dialogs, used by OpenFileDialog and SaveFileDialog.
    void SetDialogs(widgets::FileDialog* open, widgets::FileDialog* save) {
        open_ = open;
        save_ = save;
    }

    void SleepMs(int ms) override;
    DateTime Now() override;
    bool ShiftHeld() override;
    std::optional<std::string> OpenFileDialog(int filterIndex) override;
    std::optional<std::string> SaveFileDialog(int filterIndex) override;
    void MessageBox(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    void ShowError(std::string_view text) override;
    std::uint32_t Random() override;
    void Debug(std::string_view text) override;
    std::string TempDir() override;

private:
    static std::optional<std::string> Run(widgets::FileDialog* dialog, int filterIndex);

    widgets::FileDialog* open_ = nullptr;
    widgets::FileDialog* save_ = nullptr;
    std::minstd_rand random_;
};

} // namespace servo::app
