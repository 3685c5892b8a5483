#pragma once

// The progress of a firmware transfer on the message stream: on a terminal one line redrawn in
// place (a bar, records sent of all, percent, time left), otherwise a plain line at every tenth
// of the records.

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace servo::cli {

class FlashProgress {
public:
    using Clock = std::chrono::steady_clock;

    // recordsThroughLine[j]: the records sent once line j of the firmware text has been walked.
    FlashProgress(std::ostream& out, bool terminal, std::vector<int> recordsThroughLine,
                  std::function<Clock::time_point()> now = Clock::now);

    // The update has walked the next line of the text.
    void LineDone();
    // Ends the line drawn on the terminal, so that other text can follow (the next line drawn
    // starts a new one).
    void EndLine();
    // Ends the display: the last state drawn, its line ended.
    void Finish();

    // "2048/4097 records  49%  0:04 left", the bar's text.
    static std::string StatusText(int done, int total, double elapsedSeconds);

private:
    void Draw(bool force);

    std::ostream& out_;
    bool terminal_;
    std::vector<int> records_;
    std::function<Clock::time_point()> now_;
    Clock::time_point start_;
    Clock::time_point lastDrawn_{};
    std::size_t line_ = 0;
    int done_ = 0;
    int lastDrawnDone_ = -1;
    int lastTenth_ = -1;
    bool drawn_ = false;
};

} // namespace servo::cli
