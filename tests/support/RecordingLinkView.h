#pragma once

#include "link/LinkView.h"

#include <string>
#include <vector>

namespace servo::testing {

// Records what the link asks of the window.
class RecordingLinkView : public link::LinkView {
public:
    std::vector<std::string> log;  // the log as the user would see it
    int logClears = 0;
    std::vector<bool> connection;  // every ShowConnection call
    int identityResets = 0;

    void LogMessage(std::string_view text) override { log.emplace_back(text); }
    void ClearLog() override {
        log.clear();
        ++logClears;
    }
    void ShowConnection(bool connected) override { connection.push_back(connected); }
    void ResetIdentityLabels() override { ++identityResets; }
};

} // namespace servo::testing
