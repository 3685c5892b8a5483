#pragma once

// The simulated 1 ms link of the firmware update figures, shared by the window's and the
// command line's: the 64 KiB firmware image and its text, the transfer models and the device
// wrapper that makes every report take its time.

#include "Measure.h"
#include "firmware/UpdateRig.h" // DataRecordLine, JoinLines, SampleHeader
#include "link/ForwardingDevice.h"
#include "support/ScriptedPlatform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace servo::bench {

inline constexpr int DataRecords = 4096;
inline constexpr int RecordBytes = 16;
inline constexpr std::int64_t ReportNs = 1'000'000; // one 64-byte report each way per 1 ms USB frame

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

    // Encrypts the text into a firmware file in `folder` and returns the file's path and size.
    std::pair<std::string, std::size_t> WriteFile(const std::filesystem::path& folder,
                                                  Platform& platform) const {
        cipher::TXAes xs1(platform);
        const std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                  text.size());
        const std::vector<std::uint8_t> file = xs1.EncryptBufferToFileFormat(plain, cipher::FirmwareKey());
        const std::string path = (folder / "image64k.sfw").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        return {path, file.size()};
    }
};

// The additive model alone: as many 1 ms transfers and the same pauses, with nothing else.
inline double FloorNs(std::int64_t reports, int pauseMs) {
    const std::int64_t start = WallNs();
    for (std::int64_t i = 0; i < reports; ++i)
        WaitNs(ReportNs);
    SleepNs(static_cast<std::int64_t>(pauseMs) * 1'000'000);
    return static_cast<double>(WallNs() - start);
}

} // namespace servo::bench
