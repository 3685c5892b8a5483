/*
 * Adds the --trace output by wrapping each device the enumerator opens in a TracingDevice. The
 * TracingDevice passes every call on to the inner device first and then writes one line describing
 * the result. Each line is flushed at once, so the trace keeps pace with the traffic.
 */
#include "cli/ReportTrace.h"

#include <cstdio>
#include <memory>

namespace servo::cli {

namespace {

class TracingDevice : public link::ForwardingDevice {
public:
    TracingDevice(std::unique_ptr<link::HidDevice> inner, std::ostream& trace)
        : ForwardingDevice(std::move(inner)), trace_(trace) {}

    // The write happens before the line is written so that the line can say whether it failed.
    bool WriteFile(const link::Report& report) override {
        const bool ok = Inner().WriteFile(report);
        trace_ << TraceLine("out", report) << (ok ? "" : " (write failed)") << '\n' << std::flush;
        return ok;
    }
    bool ReadFile(link::Report& report) override {
        const bool ok = Inner().ReadFile(report);
        if (ok)
            trace_ << TraceLine("in ", report) << '\n' << std::flush;
        else
            trace_ << "in  (no report: read failed or timed out)\n" << std::flush;
        return ok;
    }
    // Prints a line only when replies were actually dropped, so a normal exchange adds nothing.
    int DiscardStaleReports() override {
        const int discarded = Inner().DiscardStaleReports();
        if (discarded > 0)
            trace_ << "in  (late replies dropped: " << discarded << ")\n" << std::flush;
        return discarded;
    }

private:
    std::ostream& trace_;
};

} // namespace

std::string TraceLine(const char* direction, const link::Report& report) {
    std::string line = direction;
    // Room for a space, two hex digits and the terminator; byte 0x8A adds " 8A".
    char hex[4];
    for (const std::uint8_t byte : report) {
        std::snprintf(hex, sizeof hex, " %02X", byte);
        line += hex;
    }
    return line;
}

// The wrapper captures the stream by reference, so the stream must outlive the enumerator and
// every device it opens.
TracingEnumerator::TracingEnumerator(link::HidEnumerator& inner, std::ostream& trace)
    : WrappingEnumerator(
          inner, [&trace](std::unique_ptr<link::HidDevice> device) -> std::unique_ptr<link::HidDevice> {
              return std::make_unique<TracingDevice>(std::move(device), trace);
          }) {}

} // namespace servo::cli
