/*
 * Measures the command line's firmware update in this process. RunOnce runs the flash command
 * against a simulated adapter and boot loader. Every output report passes through MarkingDevice
 * and every reply through the simulator's beforeReply hook, and both charge a transfer to one
 * Transfers object. MarkingDevice snapshots the clocks and counters at the first boot version
 * request, which separates the update from the file check and identification before it.
 * RunCliFlashBench writes the encrypted image once, times runs without latency for processor time
 * per record, then reports runs under both models against 4096 records at 2 ms each.
 */
#include "CliFlashBench.h"

#include "Measure.h"
#include "SimulatedLink.h"
#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "cli/Cli.h"
#include "link/Protocol.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace servo::bench {

namespace {

// The moment the update begins: its first report, the boot loader's version request.
struct UpdateStart {
    // Zero means no version request has been seen yet; MarkingDevice records only while it is
    // zero.
    std::int64_t wallNs = 0;
    std::int64_t cpuNs = 0;
    // Snapshots of the Transfers counters at that moment, subtracted from their final values to
    // leave the update's share.
    std::int64_t reports = 0; // transfers before it
    std::int64_t transferNs = 0;
    std::int64_t transferCpuNs = 0;
};

// The latency device of figure 1 that also notes when the update begins.
class MarkingDevice : public LatencyDevice {
public:
    MarkingDevice(std::unique_ptr<link::HidDevice> inner, Transfers& transfers, UpdateStart& start)
        : LatencyDevice(std::move(inner), transfers), transfers_(transfers), start_(start) {}
    bool WriteFile(const link::Report& report) override {
        // Recorded before LatencyDevice::WriteFile takes the transfer, so the version request's
        // own 1 ms counts as part of the update.
        if (start_.wallNs == 0 && report[1] == link::Cmd::BootVersion)
            start_ = {WallNs(), ProcessCpuNs(), transfers_.reports, transfers_.spentNs,
                      transfers_.spentCpuNs};
        return LatencyDevice::WriteFile(report);
    }

private:
    Transfers& transfers_;
    UpdateStart& start_;
};

struct CliRunFigures {
    bool ok = false;
    double commandNs = 0;   // the whole command: file check, adapter, servo, update
    double updateNs = 0;    // from the version request to the end
    double updateCpuNs = 0; // processor time of the process during the update
    std::int64_t updateReports = 0;
    double updateTransferNs = 0;
    double updateTransferCpuNs = 0;
    std::string failure;

    // The program besides the transfers, per record: its time and its processor time.
    double ProgramUsPerRecord() const { return (updateNs - updateTransferNs) / DataRecords / 1000.0; }
    double ProgramCpuUsPerRecord() const {
        return (updateCpuNs - updateTransferCpuNs) / DataRecords / 1000.0;
    }
};

CliRunFigures RunOnce(const std::string& path, const FirmwareImage& firmware, TransferModel model) {
    CliRunFigures figures;
    cli::SimWorld world("A");
    Transfers transfers;
    UpdateStart start;
    // Replies are charged a transfer here and output reports in MarkingDevice. The lambdas hold
    // references, so world, transfers and start must outlive RunCli, which they do within this
    // function.
    world.adapter.beforeReply = [&transfers] { transfers.Take(); };

    std::istringstream in;
    std::ostringstream out, err;
    cli::Environment env(in, out, err);
    env.sim = &world;
    env.wrapDevice = [&](std::unique_ptr<link::HidDevice> device) -> std::unique_ptr<link::HidDevice> {
        return std::make_unique<MarkingDevice>(std::move(device), transfers, start);
    };

    // Reset just before the command, so the counts start at zero and the frame clock's boundaries
    // fall every 1 ms from this moment.
    transfers = Transfers{model, WallNs()};
    const std::int64_t wall0 = WallNs();
    const int status = cli::RunCli({"--sim", "A", "--yes", "flash", path}, env);
    const std::int64_t end = WallNs();
    // Process processor time includes the busy wait in Transfers::Take, which is why
    // ProgramCpuUsPerRecord subtracts the transfers' processor time.
    const std::int64_t endCpu = ProcessCpuNs();

    figures.commandNs = static_cast<double>(end - wall0);
    figures.updateNs = static_cast<double>(end - start.wallNs);
    figures.updateCpuNs = static_cast<double>(endCpu - start.cpuNs);
    figures.updateReports = transfers.reports - start.reports;
    figures.updateTransferNs = static_cast<double>(transfers.spentNs - start.transferNs);
    figures.updateTransferCpuNs = static_cast<double>(transfers.spentCpuNs - start.transferCpuNs);

    const bool flashed =
        std::equal(firmware.image.begin(), firmware.image.end(), world.bootLoader.flash.begin());
    // Checks in order: first the command's status and success message, then the version request,
    // then that the boot loader received 4096 data records holding the image. Without the version
    // request, start holds zeros and the update figures mean nothing.
    if (status != 0 || err.str().find("Success Update!") == std::string::npos)
        figures.failure =
            "the flash command failed (" + std::to_string(status) + "): " + err.str().substr(0, 400);
    else if (start.wallNs == 0)
        figures.failure = "no version request was seen";
    else if (world.bootLoader.dataRecords != DataRecords || !flashed)
        figures.failure = "the boot loader's flash does not hold the image";
    else
        figures.ok = true;
    return figures;
}

} // namespace

void RunCliFlashBench(const CliFlashOptions& options, Report& report) {
    const FirmwareImage firmware;
    testing::TempDir folder;
    SleepingPlatform platform;
    // The file is written once and flashed by every run.
    const auto [path, fileSize] = firmware.WriteFile(folder.Path(), platform);

    std::vector<double> cpuPerRecordUs;
    for (int i = 0; i < options.zeroLatencyRuns; ++i) {
        const CliRunFigures run = RunOnce(path, firmware, TransferModel::None);
        // One failed run ends the whole figure, and no rows are added.
        if (!run.ok) {
            std::printf("cli flash (no latency): FAILED: %s\n", run.failure.c_str());
            return;
        }
        // With TransferModel::None, Take only counts, so all of the processor time is the
        // program's.
        cpuPerRecordUs.push_back(run.updateCpuNs / DataRecords / 1000.0);
        std::printf(
            "cli flash (no latency) run %d: update %.0f ms wall, %.0f ms CPU, %.1f us CPU per record; "
            "whole command %.0f ms\n",
            i + 1, run.updateNs / 1e6, run.updateCpuNs / 1e6, cpuPerRecordUs.back(), run.commandNs / 1e6);
        std::fflush(stdout);
    }
    const double cpuUs = Median(cpuPerRecordUs);
    report.Add({"CLI flash, no latency: CPU per record", Format("%.1f us", cpuUs),
                Format("min %.1f, max %.1f us over %d runs", Min(cpuPerRecordUs), Max(cpuPerRecordUs),
                       options.zeroLatencyRuns),
                Format("%.1f us", cpuUs), "(context)", true});

    // Each record takes one report out and one reply back, 1 ms each: 4096 x 2 x 1 ms = 8.192 s.
    const double limitNs = static_cast<double>(DataRecords) * 2 * ReportNs;
    for (const TransferModel model : {TransferModel::Additive, TransferModel::FrameClock}) {
        const bool additive = model == TransferModel::Additive;
        const char* name = additive ? "1 ms per report" : "1 ms USB frame clock";
        std::vector<double> ratios, commandRatios, floorRatios, programUs;
        for (int i = 0; i < options.latencyRuns; ++i) {
            const CliRunFigures run = RunOnce(path, firmware, model);
            if (!run.ok) {
                std::printf("cli flash (%s): FAILED: %s\n", name, run.failure.c_str());
                return;
            }
            // For example, an update of 8.30 s gives 8.30 / 8.192 = 1.013, within the 1.02 aim.
            ratios.push_back(run.updateNs / limitNs);
            commandRatios.push_back(run.commandNs / limitNs);
            programUs.push_back(run.ProgramUsPerRecord());
            std::printf("cli flash (%s) run %d: update %.0f ms for %lld reports (limit %.0f ms), the program "
                        "besides the transfers %.1f us per record (%.1f us of processor time); whole command "
                        "%.0f ms",
                        name, i + 1, run.updateNs / 1e6, static_cast<long long>(run.updateReports),
                        limitNs / 1e6, programUs.back(), run.ProgramCpuUsPerRecord(), run.commandNs / 1e6);
            if (additive) {
                // The same number of 1 ms waits plus the 5 ms pause, with no program work. It
                // shows how far the model alone sits above the limit.
                const double floorNs = FloorNs(run.updateReports, 5);
                floorRatios.push_back(floorNs / limitNs);
                std::printf("; the model alone %.0f ms", floorNs / 1e6);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        const double ratio = Median(ratios);
        if (additive) {
            report.Add({"CLI flash, 1 ms per report: update time / (4096 records x 2 ms)",
                        Format("%.3f", ratio),
                        Format("the transfers alone (same reports and pause): %.3f; the program %.0f us per "
                               "record besides",
                               Median(floorRatios), Median(programUs)),
                        Format("%.3f", ratio), "<= 1.02", ratio <= 1.02});
            report.Add(
                {"CLI flash, 1 ms per report: whole command (file check, adapter, servo identified, update) "
                 "/ (4096 records x 2 ms)",
                 Format("%.3f", Median(commandRatios)), "", Format("%.3f", Median(commandRatios)),
                 "(context)", true});
        } else {
            // On the frame clock, the program's work between reports is hidden while it fits
            // before the next boundary, so this row is context with no aim.
            report.Add({"CLI flash, reports on a 1 ms USB frame clock: update time / (4096 records x 2 ms)",
                        Format("%.3f", ratio),
                        Format("the program %.0f us per record between a reply and the next report",
                               Median(programUs)),
                        Format("%.3f", ratio), "(context)", true});
        }
    }
}

} // namespace servo::bench
