/*
 * Draws a firmware transfer's progress on a stream. LineDone maps each firmware text line to a
 * running record count and draws. On a terminal, redraws in place are limited by time and change;
 * otherwise a plain line is printed at each new tenth of the records. EndLine lets other output
 * interleave, and Finish ends the display.
 */
#include "cli/FlashProgress.h"

#include <cstdio>

namespace servo::cli {

namespace {

constexpr int BarWidth = 30;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);

std::string Duration(double seconds) {
    // Rounds to the nearest second: 125.6 s gives 126, printed "2:06".
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

int Percent(int done, int total) {
    // The product is taken in long so that large counts do not overflow; 2048 of 4097 gives 49,
    // and a total of 0 counts as done.
    return total > 0 ? static_cast<int>(static_cast<long>(done) * 100 / total) : 100;
}

} // namespace

FlashProgress::FlashProgress(std::ostream& out, bool terminal, std::vector<int> recordsThroughLine,
                             std::function<Clock::time_point()> now)
    : out_(out), terminal_(terminal), records_(std::move(recordsThroughLine)), now_(std::move(now)),
      start_(now_()) {}

std::string FlashProgress::StatusText(int done, int total, double elapsedSeconds) {
    std::string text = std::to_string(done) + "/" + std::to_string(total) + " records  " +
                       std::to_string(Percent(done, total)) + "%  ";
    if (done >= total)
        return text + Duration(elapsedSeconds) + " taken";
    if (done == 0)
        return text + "-:-- left";
    // Time left assumes the same rate as so far: 4 s for 2048 of 4097 gives 4 × 2049 / 2048 ≈ 4.0,
    // "0:04 left".
    return text + Duration(elapsedSeconds * (total - done) / done) + " left";
}

void FlashProgress::LineDone() {
    // Lines past the table keep the last count instead of reading out of range.
    if (line_ < records_.size())
        done_ = records_[line_];
    ++line_;
    Draw(false);
}

void FlashProgress::Draw(bool force) {
    const int total = records_.empty() ? 0 : records_.back();
    const Clock::time_point now = now_();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (terminal_) {
        // A redraw is skipped when the count is unchanged or the last draw was under 100 ms ago,
        // unless the transfer is complete or forced; the first draw is never skipped.
        const bool recent = now - lastDrawn_ < RedrawInterval && done_ < total;
        if (!force && drawn_ && (done_ == lastDrawnDone_ || recent))
            return;
        const int filled =
            total > 0 ? static_cast<int>(static_cast<long>(done_) * BarWidth / total) : BarWidth;
        out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(BarWidth - filled), '.') << "]  "
             << StatusText(done_, total, elapsed) << "\x1b[K" << std::flush;
        lastDrawn_ = now;
        lastDrawnDone_ = done_;
        drawn_ = true;
        return;
    }
    // A plain line is printed only when the tenth changes: 49% and 41% share tenth 4.
    const int tenth = Percent(done_, total) / 10;
    if (tenth == lastTenth_ && !force)
        return;
    lastTenth_ = tenth;
    out_ << StatusText(done_, total, elapsed) << '\n' << std::flush;
}

void FlashProgress::EndLine() {
    // Only an open bar line needs ending; the next Draw starts a fresh line.
    if (terminal_ && drawn_) {
        out_ << '\n' << std::flush;
        drawn_ = false;
    }
}

void FlashProgress::Finish() {
    // Forces the latest count onto the bar, since throttling may have skipped it.
    if (terminal_ && drawn_)
        Draw(true);
    EndLine();
}

} // namespace servo::cli
