#pragma once

// Figure 5: the same firmware update as figure 1 (a 64 KiB image, 4096 data records of 16
// bytes) through the command line, `servo-programmer-cli --sim A --yes flash`, run in the
// process over the simulated adapter and boot loader and the same simulated 1 ms link.

#include "Report.h"

namespace servo::bench {

struct CliFlashOptions {
    int zeroLatencyRuns = 5;
    int latencyRuns = 3;
};

void RunCliFlashBench(const CliFlashOptions& options, Report& report);

} // namespace servo::bench
