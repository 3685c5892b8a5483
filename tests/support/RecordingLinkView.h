#pragma once

#include "firmware/UpdateView.h"
#include "link/LinkView.h"

#include <functional>
#include <string>
#include <vector>

namespace servo::testing {

// Records what the session asks of the window: every role, and the update's progress display
// (progress lines go into the log, as the window's do).
class RecordingLinkView : public link::LinkView, public firmware::UpdateView {
public:
    struct IdentityLabels {
        std::string name = "Servo Name: ";
        std::string manufacture = "Manufacture: ";
        std::string firmware = "Firmware: ";
    };
    struct ShownBlock {
        ServoFamily family;
        std::vector<std::uint8_t> bytes;
    };

    std::vector<std::string> log; // the log as the user would see it
    int logClears = 0;
    std::vector<bool> connection; // every ShowConnection call
    int identityResets = 0;
    IdentityLabels mainBox, familyCBox;
    std::vector<link::ParamPage> pages; // every page selection
    std::vector<ShownBlock> shown;      // every block handed to a show operation
    bool defaultEnabled = true;
    std::vector<ServoFamily> applied; // every apply operation, by family
    std::function<void(ServoFamily, std::span<std::uint8_t>)> applyEditors; // what an apply does
    std::string typed;                // text the user typed into the visible log
    std::vector<std::string> visible; // the lines of the visible log (progress displays clear it alone)
    int repaints = 0;
    int powerDialogShown = 0;
    int progressRepaints = 0; // of either log during an update

    void LogMessage(std::string_view text) override {
        log.emplace_back(text);
        visible.emplace_back(text);
    }
    void ClearLog() override {
        log.clear();
        visible.clear();
        ++logClears;
    }
    void ShowConnection(bool connected) override { connection.push_back(connected); }
    void ResetIdentityLabels() override {
        ++identityResets;
        mainBox = familyCBox = IdentityLabels{};
    }
    void SetServoNameLabel(link::IdentityBox box, std::string_view text) override { Box(box).name = text; }
    void SetManufactureLabel(link::IdentityBox box, std::string_view text) override {
        Box(box).manufacture = text;
    }
    void SetFirmwareLabel(link::IdentityBox box, std::string_view text) override { Box(box).firmware = text; }
    void SelectPage(link::ParamPage page) override { pages.push_back(page); }
    void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) override {
        shown.push_back({family, {block.begin(), block.end()}});
    }
    void SetDefaultEnabled(bool enabled) override { defaultEnabled = enabled; }
    void ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) override {
        applied.push_back(family);
        if (applyEditors)
            applyEditors(family, block);
    }
    std::string VisibleLogText() {
        std::string text = typed;
        for (const std::string& line : visible)
            text += (text.empty() ? "" : "\n") + line;
        return text;
    }
    void ClearVisibleLog() override {
        visible.clear();
        typed.clear();
    }
    void AppendVisibleLogLine(std::string_view text) override { visible.emplace_back(text); }
    void RepaintVisibleLog() override { ++repaints; }
    void ShowPowerDialog() override { ++powerDialogShown; }
    void AddProgressLine(std::string_view text) override { LogMessage(text); }
    void RepaintHiddenLog() override { ++progressRepaints; }
    void RepaintLogScene() override { ++progressRepaints; }

    IdentityLabels& Box(link::IdentityBox box) {
        return box == link::IdentityBox::Main ? mainBox : familyCBox;
    }
};

} // namespace servo::testing
