#pragma once

// The window's two copies of the message log, recorded apart: `log` is the visible memo, which
// a progress display empties and refills, `hidden` the hidden memo cxm1, which keeps every
// line.

#include "support/RecordingLinkView.h"

#include <string>
#include <string_view>
#include <vector>

namespace servo::testing {

class TwoLogView : public RecordingLinkView {
public:
    std::vector<std::string> hidden;
    std::vector<std::vector<std::string>> sceneRepaints; // the visible log at each repaint of vgscn1
    int hiddenRepaints = 0;

    void LogMessage(std::string_view text) override {
        RecordingLinkView::LogMessage(text);
        hidden.emplace_back(text);
    }
    void ClearLog() override {
        RecordingLinkView::ClearLog();
        hidden.clear();
    }
    void ClearVisibleLog() override { log.clear(); }
    void AppendVisibleLogLine(std::string_view text) override { log.emplace_back(text); }
    void AddProgressLine(std::string_view text) override {
        hidden.emplace_back(text);
        log.emplace_back(text);
    }
    void RepaintHiddenLog() override { ++hiddenRepaints; }
    void RepaintLogScene() override { sceneRepaints.push_back(log); }
};

} // namespace servo::testing
