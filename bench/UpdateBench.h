#pragma once

// Figure 1: a firmware update of a 64 KiB image (4096 data records of 16 bytes) through the
// tool's window, shown offscreen, and the simulated adapter and boot loader.

#include "Report.h"

namespace servo::bench {

struct UpdateOptions {
    int zeroLatencyRuns = 5;
    int latencyRuns = 3;
};

// Needs the application object.
void RunUpdateBench(const UpdateOptions& options, Report& report);

} // namespace servo::bench
