#include "UpdateBench.h"

#include "Measure.h"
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
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <memory>

namespace servo::bench {

namespace {

constexpr int DataRecords = 4096;
constexpr int RecordBytes = 16;
constexpr std::int64_t ReportNs = 1'000'000; // one 64-byte report each way per 1 ms USB frame

// The scripted platform of the tests, but sleeping for real: the 5 ms pause after the boot
// version request (and the pauses of the identification before the update) take their time.
class SleepingPlatform : public testing::ScriptedPlatform {
public:
    void SleepMs(int ms) override {
        ScriptedPlatform::SleepMs(ms);
        if (ms > 0)
            SleepNs(static_cast<std::int64_t>(ms) * 1'000'000);
    }
};

// How the simulated adapter takes its time, one 64-byte report each way per full-speed USB
// frame (1 ms):
//  - Additive: every report takes 1 ms from when it is handed over (output) or asked for
//    (the reply), so whatever the program does between reports adds to the total.
//  - FrameClock: reports move only at frame boundaries, a fixed 1 ms clock as the host
//    controller keeps it; the program's work between a reply and the next report is hidden
//    as long as it ends before the next boundary.
enum class TransferModel { None, Additive, FrameClock };

// The transfers: output reports wait here before they are handed over, replies (through the
// simulator's beforeReply hook) before they are delivered. Counts them and their time.
struct Transfers {
    TransferModel model = TransferModel::None;
    std::int64_t epochNs = 0;
    std::int64_t reports = 0;
    std::int64_t spentNs = 0;    // the time the transfers took
    std::int64_t spentCpuNs = 0; // and the processor time of waiting for them

    void Take() {
        ++reports;
        if (model == TransferModel::None)
            return;
        const std::int64_t start = WallNs();
        const std::int64_t startCpu = ThreadCpuNs();
        if (model == TransferModel::Additive)
            WaitUntilNs(start + ReportNs);
        else
            WaitUntilNs(epochNs + ((start - epochNs) / ReportNs + 1) * ReportNs);
        spentNs += WallNs() - start;
        spentCpuNs += ThreadCpuNs() - startCpu;
    }
};

class LatencyDevice : public link::ForwardingDevice {
public:
    LatencyDevice(std::unique_ptr<link::HidDevice> inner, Transfers& transfers)
        : ForwardingDevice(std::move(inner)), transfers_(transfers) {}
    bool WriteFile(const link::Report& report) override {
        transfers_.Take();
        return Inner().WriteFile(report);
    }

private:
    Transfers& transfers_;
};

class LatencyEnumerator : public link::WrappingEnumerator {
public:
    LatencyEnumerator(link::HidEnumerator& inner, Transfers& transfers)
        : WrappingEnumerator(inner, [&transfers](std::unique_ptr<link::HidDevice> device) {
              return std::make_unique<LatencyDevice>(std::move(device), transfers);
          }) {}
};

// The 64 KiB image and its firmware text: the header, one erase record, 4096 data records
// of 16 bytes from address 0 on, the end-of-file record.
struct FirmwareImage {
    std::vector<std::uint8_t> image;
    std::string text;

    FirmwareImage() {
        image.resize(DataRecords * RecordBytes);
        std::uint32_t seed = 0x2468ACE1u;
        for (std::uint8_t& b : image) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<std::uint8_t>(seed >> 24);
        }
        std::vector<std::string> lines = {testing::SampleHeader, "$2004"};
        for (int i = 0; i < DataRecords; ++i) {
            const std::span<const std::uint8_t> data(image.data() + i * RecordBytes, RecordBytes);
            lines.push_back(testing::DataRecordLine(static_cast<std::uint16_t>(i * RecordBytes), data));
        }
        lines.push_back(":00000001FF");
        text = testing::JoinLines(lines);
    }
};

// The tool's window, shown, over the simulated adapter with a FamilyA servo and its boot
// loader, the servo identified by the poll, and the firmware file chosen in the open dialog.
struct UpdateRun {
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
        adapter.beforeReply = [this] { transfers.Take(); };
        if (shown) {
            form.show();
            QElapsedTimer waited;
            waited.start();
            while ((!form.windowHandle() || !form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
                QApplication::processEvents();
        }
        QApplication::processEvents();

        adapter.AddPeer(&servo);
        adapter.AddPeer(&bootLoader);
        adapter.Plug();
        form.Session().WatchDevices();
        form.Session().Link().LastTickTime = platform.Now() - std::chrono::milliseconds(150);
        form.Session().PollTick();
        QApplication::processEvents();
        platform.openAnswers.push_back(firmwarePath);
    }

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
    std::string failure;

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
    transfers = Transfers{model, WallNs()};
    const std::size_t sleeps = run.platform.sleeps.size();

    const std::int64_t cpu0 = ProcessCpuNs();
    const std::int64_t wall0 = WallNs();
    run.form.vgcrnrbtnCornerButton5->click();
    figures.wallNs = static_cast<double>(WallNs() - wall0);
    figures.cpuNs = static_cast<double>(ProcessCpuNs() - cpu0);

    figures.reports = transfers.reports;
    figures.transferNs = static_cast<double>(transfers.spentNs);
    figures.transferCpuNs = static_cast<double>(transfers.spentCpuNs);
    transfers.model = TransferModel::None;
    for (std::size_t i = sleeps; i < run.platform.sleeps.size(); ++i)
        figures.pauseMs += run.platform.sleeps[i];

    const QStringList visible = run.form.vghdmHudMemo1->toPlainText().split('\n');
    const bool flashed =
        std::equal(firmware.image.begin(), firmware.image.end(), run.bootLoader.flash.begin());
    if (visible.isEmpty() || visible.back() != "Success Update!")
        figures.failure = "the update did not succeed: " + visible.join(" | ").toStdString();
    else if (run.bootLoader.dataRecords != DataRecords || !flashed)
        figures.failure = "the boot loader's flash does not hold the image";
    else
        figures.ok = true;
    return figures;
}

// The additive model alone: as many 1 ms transfers and the same pauses, with nothing else.
double FloorNs(std::int64_t reports, int pauseMs) {
    const std::int64_t start = WallNs();
    for (std::int64_t i = 0; i < reports; ++i)
        WaitNs(ReportNs);
    SleepNs(static_cast<std::int64_t>(pauseMs) * 1'000'000);
    return static_cast<double>(WallNs() - start);
}

} // namespace

void RunUpdateBench(const UpdateOptions& options, Report& report) {
    const FirmwareImage firmware;
    testing::TempFolder folder;
    SleepingPlatform platform;
    cipher::TXAes xs1(platform);
    const std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(firmware.text.data()),
                                              firmware.text.size());
    const std::vector<std::uint8_t> file = xs1.EncryptBufferToFileFormat(plain, cipher::FirmwareKey());
    const std::string path = (folder.path / "image64k.sfw").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::printf("update: firmware text %zu bytes, file %zu bytes, %d data records\n", firmware.text.size(),
                file.size(), DataRecords);

    std::vector<double> cpuPerRecordUs;
    for (int i = 0; i < options.zeroLatencyRuns; ++i) {
        const RunFigures run = RunOnce(path, firmware, TransferModel::None);
        if (!run.ok) {
            std::printf("update (no latency): FAILED: %s\n", run.failure.c_str());
            return;
        }
        cpuPerRecordUs.push_back(run.cpuNs / DataRecords / 1000.0);
        std::printf("update (no latency) run %d: %.0f ms wall, %.0f ms CPU, %.1f us CPU per record\n", i + 1,
                    run.wallNs / 1e6, run.cpuNs / 1e6, cpuPerRecordUs.back());
        std::fflush(stdout);
    }
    // The same with the window hidden: the log is still edited, but nothing is painted.
    std::vector<double> hiddenCpuPerRecordUs;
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
    report.Add({"Update, no latency, window hidden (log edits, no painting): CPU per record",
                Format("%.1f us", hiddenUs),
                Format("painting: %.1f us of the %.1f us", cpuUs - hiddenUs, cpuUs),
                Format("%.1f us", hiddenUs), "(breakdown)", true});

    const double limitNs = static_cast<double>(DataRecords) * 2 * ReportNs;
    for (const TransferModel model : {TransferModel::Additive, TransferModel::FrameClock}) {
        const bool additive = model == TransferModel::Additive;
        const char* name = additive ? "1 ms per report" : "1 ms USB frame clock";
        std::vector<double> ratios;
        std::vector<double> floorRatios;
        std::vector<double> programUs;
        for (int i = 0; i < options.latencyRuns; ++i) {
            const RunFigures run = RunOnce(path, firmware, model);
            if (!run.ok) {
                std::printf("update (%s): FAILED: %s\n", name, run.failure.c_str());
                return;
            }
            ratios.push_back(run.wallNs / limitNs);
            programUs.push_back(run.ProgramUsPerRecord());
            std::printf("update (%s) run %d: %.0f ms for %lld reports and %d ms of pauses (limit %.0f ms); "
                        "the program besides the transfers: %.1f us per record (%.1f us of processor time)",
                        name, i + 1, run.wallNs / 1e6, static_cast<long long>(run.reports), run.pauseMs,
                        limitNs / 1e6, run.ProgramUsPerRecord(), run.ProgramCpuUsPerRecord());
            if (additive) {
                const double floorNs = FloorNs(run.reports, run.pauseMs);
                floorRatios.push_back(floorNs / limitNs);
                std::printf("; the model alone %.0f ms", floorNs / 1e6);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        const double ratio = Median(ratios);
        if (additive)
            report.Add({"Update, 1 ms per report: total time / (4096 records x 2 ms)", Format("%.3f", ratio),
                        Format("the transfers alone (same reports and pauses): %.3f; the program %.0f us per "
                               "record besides",
                               Median(floorRatios), Median(programUs)),
                        Format("%.3f", ratio), "<= 1.03", ratio <= 1.03});
        else
            report.Add({"Update, reports on a 1 ms USB frame clock: total time / (4096 records x 2 ms)",
                        Format("%.3f", ratio),
                        Format("the program %.0f us per record between a reply and the next report",
                               Median(programUs)),
                        Format("%.3f", ratio), "(context)", true});
    }
}

} // namespace servo::bench
