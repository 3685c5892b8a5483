/*
 * Measures a firmware update driven through the tool's window over the simulated adapter, FamilyA
 * servo and boot loader. Each run builds a fresh UpdateRun, has the poll identify the servo,
 * clicks the update button and measures wall time, process CPU time, the time the latency model
 * spent on transfers, the platform's pauses and the longest stretch without processed events.
 * RunUpdateBench writes the firmware file once, then runs it with no latency (shown and hidden)
 * and under two transfer models, adding medians to the report. A run counts only when the window's
 * log ends with "Success Update!" and the boot loader's flash holds the image.
 */
#include "UpdateBench.h"

#include "Measure.h"
#include "SimulatedLink.h"
#include "app/ProgramWindows.h"
#include "app/ReportTrace.h"
#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "firmware/UpdateRig.h" // DataRecordLine, JoinLines, TempFolder, SampleHeader
#include "link/ForwardingDevice.h"
#include "sim/SimBootLoader.h"
#include "sim/SimDevice.h"
#include "sim/SimServo.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QTimer>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <memory>

namespace servo::bench {

namespace {

// The tool's window, shown, over the simulated adapter with a FamilyA servo and its boot
// loader, the servo identified by the poll, and the firmware file chosen in the open dialog.
struct UpdateRun {
    // Members are built in declaration order and each wrapper takes the one above it, so moving a
    // line would hand a constructor an object not yet built; the servo and boot loader, declared
    // after the windows, are destroyed before them.
    sim::SimAdapter adapter;
    sim::SimEnumerator simEnumerator{adapter};
    Transfers transfers;
    LatencyEnumerator latencyEnumerator{simEnumerator, transfers};
    app::TracingEnumerator traced{latencyEnumerator}; // as the tool wraps its enumerator
    SleepingPlatform platform;
    app::ProgramWindows windows{traced, platform};
    app::TForm1& form = windows.form1;
    sim::SimServo servo{ServoFamily::FamilyA};
    sim::SimBootLoader bootLoader;

    UpdateRun(const std::string& firmwarePath, bool shown) : shown_(shown) {
        // Every reply the adapter gives first passes through the transfers model, which is how
        // latency reaches the update.
        adapter.beforeReply = [this] { transfers.Take(); };
        form.KeepAnsweringDuringCommands(); // as the program does
        if (shown) {
            form.show();
            QElapsedTimer waited;
            waited.start();
            // Waits at most 5000 ms for the window to be exposed; if it never is, Ready fails and
            // the run is reported as not shown.
            while ((!form.windowHandle() || !form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
                QApplication::processEvents();
        }
        QApplication::processEvents();

        // The devices are plugged only after the window is up, and the device watch is started
        // explicitly since nothing here calls StartDeviceWatch.
        adapter.AddPeer(&servo);
        adapter.AddPeer(&bootLoader);
        adapter.Plug();
        form.Session().WatchDevices();
        // The last tick is set 150 ms before the platform's now before one tick is forced, so the
        // poll treats that interval as elapsed and can identify the servo during construction.
        form.Session().Link().LastTickTime = platform.Now() - std::chrono::milliseconds(150);
        form.Session().PollTick();
        QApplication::processEvents();
        // Queued answers for the dialogs the update asks: the open dialog gets the firmware file,
        // the confirmation gets yes.
        platform.openAnswers.push_back(firmwarePath);
        platform.confirmAnswers.push_back(true); // go ahead after the summary
    }

    // A hidden run must stay unexposed and a shown run must be exposed; either way the poll must
    // have found a FamilyA servo.
    bool Ready() const {
        const bool exposed = form.windowHandle() && form.windowHandle()->isExposed();
        return exposed == shown_ && form.Session().Link().ServoPresent &&
               form.Session().Link().CurrentFamily == ServoFamily::FamilyA;
    }

private:
    bool shown_;
};

struct RunFigures {
    bool ok = false;
    double wallNs = 0;
    double cpuNs = 0;
    std::int64_t reports = 0; // reports out and in during the update
    double transferNs = 0;    // the time the simulated transfers took
    double transferCpuNs = 0; // the processor time of waiting for them
    int pauseMs = 0;          // the platform's pauses during the update
    double longestGapMs = 0;  // the longest time the window's thread processed no events
    std::string failure;

    // Subtracts the simulated transfer time, e.g. 9,000 ms wall with 8,600 ms of transfers over
    // 4096 records gives 400e6 / 4096 / 1000 = 97.7 us per record.
    double ProgramUsPerRecord() const { return (wallNs - transferNs) / DataRecords / 1000.0; }
    double ProgramCpuUsPerRecord() const { return (cpuNs - transferCpuNs) / DataRecords / 1000.0; }
};

// One update in a fresh window; `shown` false leaves the window hidden, so nothing is painted.
RunFigures RunOnce(const std::string& firmwarePath, const FirmwareImage& firmware, TransferModel model,
                   bool shown = true) {
    RunFigures figures;
    UpdateRun run(firmwarePath, shown);
    if (!run.Ready()) {
        figures.failure = "the window was not shown or the servo not identified";
        return figures;
    }
    Transfers& transfers = run.transfers;
    // A fresh Transfers with the run's model and start time, so exchanges made while the window
    // was set up are not counted; the sleep count marks where the update's own pauses begin.
    transfers = Transfers{model, WallNs()};
    const std::size_t sleeps = run.platform.sleeps.size();

    // A timer of the window's thread that fires whenever its events are processed: the longest
    // time between two of its ticks (and the update's start and end) is the window's longest
    // time without answering.
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    std::int64_t lastTickNs = 0;
    std::int64_t longestGapNs = 0;
    // Each tick keeps the largest time since the previous tick.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const std::int64_t now = WallNs();
        longestGapNs = std::max(longestGapNs, now - lastTickNs);
        lastTickNs = now;
    });
    probe.start();

    const std::int64_t cpu0 = ProcessCpuNs();
    const std::int64_t wall0 = WallNs();
    // The first gap is measured from the click, not from when the timer started.
    lastTickNs = wall0;
    // The click returns only after the whole update, so the probe ticks only where the update lets
    // the window's events be processed.
    run.form.vgcrnrbtnCornerButton5->click();
    figures.wallNs = static_cast<double>(WallNs() - wall0);
    figures.cpuNs = static_cast<double>(ProcessCpuNs() - cpu0);
    // The stretch from the last tick to the update's end counts as a gap too.
    longestGapNs = std::max(longestGapNs, WallNs() - lastTickNs);
    probe.stop();
    figures.longestGapMs = static_cast<double>(longestGapNs) / 1e6;

    figures.reports = transfers.reports;
    figures.transferNs = static_cast<double>(transfers.spentNs);
    figures.transferCpuNs = static_cast<double>(transfers.spentCpuNs);
    // With the model back to None, whatever exchanges follow the measurement add no latency.
    transfers.model = TransferModel::None;
    for (std::size_t i = sleeps; i < run.platform.sleeps.size(); ++i)
        figures.pauseMs += run.platform.sleeps[i];

    const QStringList visible = run.form.vghdmHudMemo1->toPlainText().split('\n');
    // Compares the image with the first bytes of the boot loader's flash.
    const bool flashed =
        std::equal(firmware.image.begin(), firmware.image.end(), run.bootLoader.flash.begin());
    // The log's last line is checked first, so a run that did not report success is described by
    // its log rather than by the flash.
    if (visible.isEmpty() || visible.back() != "Success Update!")
        figures.failure = "the update did not succeed: " + visible.join(" | ").toStdString();
    else if (run.bootLoader.dataRecords != DataRecords || !flashed)
        figures.failure = "the boot loader's flash does not hold the image";
    else
        figures.ok = true;
    return figures;
}

} // namespace

void RunUpdateBench(const UpdateOptions& options, Report& report) {
    // One image and one file serve every run; the file's size is printed next to the plain text's.
    const FirmwareImage firmware;
    testing::TempDir folder;
    SleepingPlatform platform;
    const auto [path, fileSize] = firmware.WriteFile(folder.Path(), platform);
    std::printf("update: firmware text %zu bytes, file %zu bytes, %d data records\n", firmware.text.size(),
                fileSize, DataRecords);

    std::vector<double> cpuPerRecordUs;
    for (int i = 0; i < options.zeroLatencyRuns; ++i) {
        const RunFigures run = RunOnce(path, firmware, TransferModel::None);
        if (!run.ok) {
            std::printf("update (no latency): FAILED: %s\n", run.failure.c_str());
            return;
        }
        // Example: 120 ms of CPU over 4096 records gives 120e6 / 4096 / 1000 = 29.3 us per record.
        cpuPerRecordUs.push_back(run.cpuNs / DataRecords / 1000.0);
        std::printf("update (no latency) run %d: %.0f ms wall, %.0f ms CPU, %.1f us CPU per record\n", i + 1,
                    run.wallNs / 1e6, run.cpuNs / 1e6, cpuPerRecordUs.back());
        std::fflush(stdout);
    }
    // The same with the window hidden: the log is still edited, but nothing is painted.
    std::vector<double> hiddenCpuPerRecordUs;
    // The same number of runs as shown, so the two medians compare like with like.
    for (int i = 0; i < options.zeroLatencyRuns; ++i) {
        const RunFigures run = RunOnce(path, firmware, TransferModel::None, false);
        if (!run.ok) {
            std::printf("update (no latency, hidden): FAILED: %s\n", run.failure.c_str());
            return;
        }
        hiddenCpuPerRecordUs.push_back(run.cpuNs / DataRecords / 1000.0);
    }
    const double cpuUs = Median(cpuPerRecordUs);
    report.Add({"Update, no latency: CPU per record (progress repaint included)", Format("%.1f us", cpuUs),
                Format("min %.1f, max %.1f us over %d runs", Min(cpuPerRecordUs), Max(cpuPerRecordUs),
                       options.zeroLatencyRuns),
                Format("%.1f us", cpuUs), "<= 40 us", cpuUs <= 40.0});
    const double hiddenUs = Median(hiddenCpuPerRecordUs);
    // The difference of the two medians is read as the cost of painting; this row always passes.
    report.Add({"Update, no latency, window hidden (log edits, no painting): CPU per record",
                Format("%.1f us", hiddenUs),
                Format("painting: %.1f us of the %.1f us", cpuUs - hiddenUs, cpuUs),
                Format("%.1f us", hiddenUs), "(breakdown)", true});

    // The limit the row labels call 4096 records x 2 ms: two reports per record at ReportNs each.
    const double limitNs = static_cast<double>(DataRecords) * 2 * ReportNs;
    // Each model is run latencyRuns times; any failed run ends the whole bench.
    for (const TransferModel model : {TransferModel::Additive, TransferModel::FrameClock}) {
        const bool additive = model == TransferModel::Additive;
        const char* name = additive ? "1 ms per report" : "1 ms USB frame clock";
        std::vector<double> ratios;
        std::vector<double> floorRatios;
        std::vector<double> programUs;
        std::vector<double> gapsMs;
        for (int i = 0; i < options.latencyRuns; ++i) {
            const RunFigures run = RunOnce(path, firmware, model);
            if (!run.ok) {
                std::printf("update (%s): FAILED: %s\n", name, run.failure.c_str());
                return;
            }
            ratios.push_back(run.wallNs / limitNs);
            programUs.push_back(run.ProgramUsPerRecord());
            gapsMs.push_back(run.longestGapMs);
            std::printf("update (%s) run %d: %.0f ms for %lld reports and %d ms of pauses (limit %.0f ms); "
                        "the program besides the transfers: %.1f us per record (%.1f us of processor time)",
                        name, i + 1, run.wallNs / 1e6, static_cast<long long>(run.reports), run.pauseMs,
                        limitNs / 1e6, run.ProgramUsPerRecord(), run.ProgramCpuUsPerRecord());
            std::printf("; the window answered within %.1f ms throughout", run.longestGapMs);
            if (additive) {
                // The time the model alone would need for the same reports and pauses, so its
                // ratio shows how much of the total the program itself adds.
                const double floorNs = FloorNs(run.reports, run.pauseMs);
                floorRatios.push_back(floorNs / limitNs);
                std::printf("; the model alone %.0f ms", floorNs / 1e6);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        const double ratio = Median(ratios);
        // The additive model decides the 1.03 ratio and the 50 ms gap; the frame-clock model's row
        // is context and always passes.
        if (additive)
            report.Add({"Update, 1 ms per report: total time / (4096 records x 2 ms)", Format("%.3f", ratio),
                        Format("the transfers alone (same reports and pauses): %.3f; the program %.0f us per "
                               "record besides",
                               Median(floorRatios), Median(programUs)),
                        Format("%.3f", ratio), "<= 1.03", ratio <= 1.03});
        if (additive)
            report.Add({"Update, 1 ms per report: longest time the window processed no events",
                        Format("%.1f ms", Max(gapsMs)),
                        Format("median over the runs %.1f ms", Median(gapsMs)), Format("%.1f ms", Max(gapsMs)),
                        "<= 50 ms", Max(gapsMs) <= 50.0});
        else
            report.Add({"Update, reports on a 1 ms USB frame clock: total time / (4096 records x 2 ms)",
                        Format("%.3f", ratio),
                        Format("the program %.0f us per record between a reply and the next report",
                               Median(programUs)),
                        Format("%.3f", ratio), "(context)", true});
    }
}

} // namespace servo::bench
