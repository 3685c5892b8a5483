#pragma once

// Figures 2 and 3, each from programs run as processes of their own: the tool's window
// (bench-tool-window) next to a bare Qt Widgets window of the same size (bench-bare-window).
//   2. Idle: the CPU share of one core while the presence poll runs against a plugged
//      simulated servo, both programs running over the same period.
//   3. Start-up: from starting the process to the first painted window, and peak memory,
//      several runs each, alternating, medians.

#include "Report.h"

namespace servo::bench {

struct SystemOptions {
    double idleSeconds = 30;
    int startupRuns = 9;
};

void RunIdleBench(const SystemOptions& options, Report& report);
void RunStartupBench(const SystemOptions& options, Report& report);

} // namespace servo::bench
