#pragma once

// The command line as the session's front end: every role the window plays, without a window.
// Log lines go to the message stream as they come (the window's texts, one per line); the
// identity labels and the editors are kept as values; the firmware update's progress goes to a
// progress display instead of the log.

#include "cli/FlashProgress.h"
#include "cli/SettingsDocument.h"
#include "firmware/UpdateView.h"
#include "link/LinkView.h"
#include "params/EditorModel.h"

#include <ostream>
#include <string>
#include <vector>

namespace servo::cli {

class ConsoleView : public link::LinkView, public firmware::UpdateView {
public:
    explicit ConsoleView(std::ostream& messages) : messages_(messages) {}

    // The message log.
    void LogMessage(std::string_view text) override;
    void ClearLog() override {} // what has been printed stays printed
    void ClearVisibleLog() override {}
    void AppendVisibleLogLine(std::string_view) override {}
    void RepaintVisibleLog() override {}

    // The update's progress: one call per line of the firmware text.
    void AddProgressLine(std::string_view) override;
    void RepaintHiddenLog() override {}
    void RepaintLogScene() override {}
    // Shows the update's progress on `progress`; a log line goes below it.
    void ShowProgressOn(FlashProgress* progress) { progress_ = progress; }

    void ShowConnection(bool) override {}

    // The identity labels (both boxes feed one identity).
    void ResetIdentityLabels() override { identity_ = {}; }
    void SetServoNameLabel(link::IdentityBox, std::string_view text) override;
    void SetManufactureLabel(link::IdentityBox, std::string_view text) override;
    void SetFirmwareLabel(link::IdentityBox, std::string_view text) override;
    const Identity& ShownIdentity() const { return identity_; }

    // The editors.
    void SelectPage(link::ParamPage page) override { editors_.SelectPage(page); }
    void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) override;
    void ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) override;
    params::EditorModel& Editors() { return editors_; }

    void SetDefaultEnabled(bool) override {}
    void ShowPowerDialog() override {}

private:
    std::ostream& messages_;
    Identity identity_;
    params::EditorModel editors_;
    FlashProgress* progress_ = nullptr;
};

} // namespace servo::cli
