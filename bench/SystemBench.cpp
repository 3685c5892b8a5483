/*
 * Compares the tool's window with a bare window by starting both as child programs from this
 * program's own folder, reading the "key value" figures each prints, and adding rows to the
 * report. The idle bench runs the two children at the same time, with the tool's simulated adapter
 * plugged, and compares their CPU share of one core. The start-up bench alternates tool and bare
 * runs after one uncounted round, takes times relative to the spawn the harness recorded, and
 * compares medians of time and peak memory against a 1.3 x limit. A failed child prints its output
 * and ends that bench with no row added.
 */
#include "SystemBench.h"

#include "ChildProcess.h"
#include "Measure.h"

#include <cstdio>
#include <string>

namespace servo::bench {

namespace {

// The children are looked up next to this program, in the folder OwnFolder returns, not on the
// search path.
std::string Program(const char* name) {
    return OwnFolder() + "/" + name;
}

// Example: 60 ms of CPU over 30 s of wall time gives 100 * 6e7 / 3e10 = 0.2 %; a wall time not
// above zero gives 0 instead of dividing by it.
double CpuSharePercent(const ChildResult& child) {
    const double wall = child.Value("idle-wall-ns");
    return wall > 0 ? 100.0 * child.Value("idle-cpu-ns") / wall : 0.0;
}

} // namespace

void RunIdleBench(const SystemOptions& options, Report& report) {
    const std::string seconds = Format("%g", options.idleSeconds);
    std::printf("idle: %s s of both windows at once...\n", seconds.c_str());
    std::fflush(stdout);
    // Both children are started before either is waited for, so they idle over the same period;
    // only the tool gets --adapter, so only its presence poll has a servo to probe.
    const RunningChild tool = StartChild(Program("bench-tool-window"), {"--adapter", "--idle", seconds});
    const RunningChild bare = StartChild(Program("bench-bare-window"), {"--idle", seconds});
    const ChildResult toolResult = FinishChild(tool);
    const ChildResult bareResult = FinishChild(bare);
    // Without servo-present 1 the poll did not find the plugged servo, and the figure would not
    // describe the plugged case.
    if (!toolResult.Ok() || !bareResult.Ok() || toolResult.Value("servo-present") != 1) {
        std::printf("idle: FAILED\ntool: %s\nbare: %s\n", toolResult.output.c_str(),
                    bareResult.output.c_str());
        return;
    }
    const double toolShare = CpuSharePercent(toolResult);
    const double bareShare = CpuSharePercent(bareResult);
    std::printf("idle: tool %.0f ms CPU in %.1f s (%g poll probes), bare window %.0f ms CPU\n",
                toolResult.Value("idle-cpu-ns") / 1e6, toolResult.Value("idle-wall-ns") / 1e9,
                toolResult.Value("poll-probes"), bareResult.Value("idle-cpu-ns") / 1e6);
    // Only the tool's share decides the row; the bare window's share is shown for comparison.
    report.Add(
        {"Idle, poll running against a plugged servo: CPU share of one core",
         Format("%.3f %% (%g probes in %s s)", toolShare, toolResult.Value("poll-probes"), seconds.c_str()),
         Format("bare window %.3f %%", bareShare), Format("%.3f %%", toolShare), "<= 0.5 %",
         toolShare <= 0.5});
}

void RunStartupBench(const SystemOptions& options, Report& report) {
    std::vector<double> toolMs;
    std::vector<double> bareMs;
    std::vector<double> toolLoadMs;
    std::vector<double> bareLoadMs;
    std::vector<double> toolKiB;
    std::vector<double> bareKiB;
    std::vector<double> toolAnonKiB;
    std::vector<double> bareAnonKiB;
    // The tool's start-up after main(), in steps: application object and theme, the windows,
    // show(), the first paint.
    std::vector<double> phaseMs[4];
    // One run of each first, not counted: it brings the programs and libraries into the page cache.
    for (int i = -1; i < options.startupRuns; ++i) {
        // Tool and bare alternate inside each round, so slow drift in the machine's load falls on
        // both alike.
        for (const bool isTool : {true, false}) {
            const ChildResult child =
                RunChild(Program(isTool ? "bench-tool-window" : "bench-bare-window"), {"--first-paint"});
            // A zero first-paint-ns counts as a failure like a failed child; one failure, even in
            // the warm-up round, ends the bench with no row added.
            if (!child.Ok() || child.Value("first-paint-ns") == 0) {
                std::printf("startup: FAILED (%s): %s\n", isTool ? "tool" : "bare", child.output.c_str());
                return;
            }
            // The warm-up round is checked for failure but its figures are not kept.
            if (i < 0)
                continue;
            // Both marks are taken against the spawn time, e.g. spawn at 1,000,000,000 ns and
            // first paint at 1,250,000,000 ns give 250.0 ms; loadMs stops at main() instead, the
            // part spent loading.
            const double ms = (child.Value("first-paint-ns") - static_cast<double>(child.spawnNs)) / 1e6;
            const double loadMs = (child.Value("main-ns") - static_cast<double>(child.spawnNs)) / 1e6;
            (isTool ? toolMs : bareMs).push_back(ms);
            (isTool ? toolLoadMs : bareLoadMs).push_back(loadMs);
            (isTool ? toolKiB : bareKiB).push_back(static_cast<double>(child.maxRssKiB));
            (isTool ? toolAnonKiB : bareAnonKiB).push_back(child.Value("rss-anon-kib"));
            if (isTool) {
                // Phase p is the difference of marks p and p+1, so phase 0 is main() to the
                // application set-up and phase 3 is show() to the first paint; only the tool
                // prints app-ns, windows-ns and shown-ns.
                const char* marks[] = {"main-ns", "app-ns", "windows-ns", "shown-ns", "first-paint-ns"};
                for (int p = 0; p < 4; ++p)
                    phaseMs[p].push_back((child.Value(marks[p + 1]) - child.Value(marks[p])) / 1e6);
            }
        }
    }
    // Ratios of medians, e.g. 260 ms over 200 ms gives 1.30, which still passes the 1.3 x limit.
    const double timeRatio = Median(toolMs) / Median(bareMs);
    const double memoryRatio = Median(toolKiB) / Median(bareKiB);
    std::printf(
        "startup: tool %.1f ms (to main %.1f, application %.1f, windows %.1f, show %.1f, first paint "
        "%.1f), bare %.1f ms (to main %.1f); peak memory tool %.1f MiB (%.1f MiB not file-backed at the "
        "first paint), bare %.1f MiB (%.1f MiB)\n",
        Median(toolMs), Median(toolLoadMs), Median(phaseMs[0]), Median(phaseMs[1]), Median(phaseMs[2]),
        Median(phaseMs[3]), Median(bareMs), Median(bareLoadMs), Median(toolKiB) / 1024,
        Median(toolAnonKiB) / 1024, Median(bareKiB) / 1024, Median(bareAnonKiB) / 1024);
    report.Add({"Start-up: process start to first painted window",
                Format("%.1f ms (range %.1f-%.1f)", Median(toolMs), Min(toolMs), Max(toolMs)),
                Format("bare window %.1f ms (range %.1f-%.1f)", Median(bareMs), Min(bareMs), Max(bareMs)),
                Format("%.2f x", timeRatio), "<= 1.3 x", timeRatio <= 1.3});
    report.Add({"Start-up: peak memory (max RSS)", Format("%.1f MiB", Median(toolKiB) / 1024),
                Format("bare window %.1f MiB", Median(bareKiB) / 1024), Format("%.2f x", memoryRatio),
                "<= 1.3 x", memoryRatio <= 1.3});
}

} // namespace servo::bench
