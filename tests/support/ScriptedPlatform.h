#pragma once

// A platform for tests: no real sleeping (the time asked for is added to a virtual clock),
// dialogs answered from a script, message boxes and errors recorded.

#include "platform/Platform.h"
#include "platform/Timer.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace servo::testing {

class ScriptedPlatform : public Platform {
public:
    // The virtual clock: starts at a fixed date, moves only by SleepMs and Advance.
    DateTime clock = DateTime{} + std::chrono::hours(24 * 365 * 50);
    std::vector<int> sleeps;
    bool shift = false;
    std::deque<std::optional<std::string>> openAnswers; // empty: cancelled
    std::deque<std::optional<std::string>> saveAnswers;
    std::vector<int> openFilterIndexes;
    std::vector<int> saveFilterIndexes;
    std::vector<std::pair<std::string, std::string>> messageBoxes; // text, caption
    std::deque<bool> yesNoAnswers;                                 // empty: No
    std::vector<std::string> questions;                            // the yes/no questions asked
    std::vector<std::string> errors;
    std::vector<std::string> debugLines;
    std::deque<std::uint32_t> randoms; // scripted values; then a fixed sequence
    std::uint32_t nextRandom = 12345;
    std::string tempDir = "/tmp";

    void Advance(std::chrono::milliseconds ms) { clock += ms; }
    int TotalSleepMs() const {
        int total = 0;
        for (int s : sleeps)
            total += s;
        return total;
    }

    void SleepMs(int ms) override {
        sleeps.push_back(ms);
        clock += std::chrono::milliseconds(ms);
    }
    DateTime Now() override { return clock; }
    bool ShiftHeld() override { return shift; }
    std::optional<std::string> OpenFileDialog(int filterIndex) override {
        openFilterIndexes.push_back(filterIndex);
        return Pop(openAnswers);
    }
    std::optional<std::string> SaveFileDialog(int filterIndex) override {
        saveFilterIndexes.push_back(filterIndex);
        return Pop(saveAnswers);
    }
    void MessageBox(std::string_view text, std::string_view caption) override {
        messageBoxes.emplace_back(std::string(text), std::string(caption));
    }
    bool AskYesNo(std::string_view text, std::string_view) override {
        questions.emplace_back(text);
        if (yesNoAnswers.empty())
            return false;
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    std::uint32_t Random() override {
        if (!randoms.empty()) {
            std::uint32_t r = randoms.front();
            randoms.pop_front();
            return r;
        }
        nextRandom = nextRandom * 1103515245u + 12345u;
        return (nextRandom >> 1) & 0x7FFFFFFF;
    }
    void Debug(std::string_view text) override { debugLines.emplace_back(text); }
    std::string TempDir() override { return tempDir; }

private:
    static std::optional<std::string> Pop(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A timer that only remembers its settings; tests call the tick handlers themselves.
using FakeTimer = StateTimer;

} // namespace servo::testing
