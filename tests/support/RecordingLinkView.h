#pragma once

#include "link/LinkView.h"

#include <string>
#include <vector>

namespace servo::testing {

// Records what the link asks of the window.
class RecordingLinkView : public link::LinkView {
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

    void LogMessage(std::string_view text) override { log.emplace_back(text); }
    void ClearLog() override {
        log.clear();
        ++logClears;
    }
    void ShowConnection(bool connected) override { connection.push_back(connected); }
    void ResetIdentityLabels() override {
        ++identityResets;
        mainBox = familyCBox = IdentityLabels{};
    }
    void SetServoNameLabel(link::IdentityBox box, std::string_view text) override { Box(box).name = text; }
    void SetManufactureLabel(link::IdentityBox box, std::string_view text) override { Box(box).manufacture = text; }
    void SetFirmwareLabel(link::IdentityBox box, std::string_view text) override { Box(box).firmware = text; }
    void SelectPage(link::ParamPage page) override { pages.push_back(page); }
    void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) override {
        shown.push_back({family, {block.begin(), block.end()}});
    }
    void SetDefaultEnabled(bool enabled) override { defaultEnabled = enabled; }

    IdentityLabels& Box(link::IdentityBox box) { return box == link::IdentityBox::Main ? mainBox : familyCBox; }
};

} // namespace servo::testing
