#pragma once

// The firmware update wired to the link and the simulated adapter, with a servo and its boot
// loader behind it, a window fake that keeps both copies of the message log, and firmware
// files written into a private folder.

#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "firmware/FirmwareUpdate.h"
#include "firmware/UpdateView.h"
#include "link/AdapterLink.h"
#include "link/DeviceWatcher.h"
#include "link/LinkState.h"
#include "link/PresencePoll.h"
#include "link/Transport.h"
#include "sim/DemoFirmware.h"
#include "sim/SimBootLoader.h"
#include "sim/SimDevice.h"
#include "sim/SimServo.h"
#include "support/RecordingLinkView.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace servo::testing {

// A folder of its own under the system's temporary directory, removed with its contents.
class TempFolder {
public:
    TempFolder() : path(NewTempFolder("servo-fw-")) {}
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) {
            std::filesystem::remove_all(path, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

// The window as the update sees it: `log` is the visible memo, `hidden` the hidden memo cxm1.
class TwoLogView : public RecordingLinkView, public firmware::UpdateView {
public:
    std::vector<std::string> hidden;
    std::vector<std::vector<std::string>> sceneRepaints; // the visible log at each repaint of vgscn1
    int hiddenRepaints = 0;

    void LogMessage(std::string_view text) override {
        RecordingLinkView::LogMessage(text);
        hidden.emplace_back(text);
    }
    void ClearLog() override {
        RecordingLinkView::ClearLog();
        hidden.clear();
    }
    void ClearVisibleLog() override { log.clear(); }
    void AddProgressLine(std::string_view text) override {
        hidden.emplace_back(text);
        log.emplace_back(text);
    }
    void RepaintHiddenLog() override { ++hiddenRepaints; }
    void RepaintLogScene() override { sceneRepaints.push_back(log); }
};

// One data record line in upper-case Intel HEX with its right checksum.
inline std::string DataRecordLine(std::uint16_t address, std::span<const std::uint8_t> data) {
    return sim::IntelHexDataLine(address, data);
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

inline constexpr const char* SampleHeader = "@0A1BSV-A100 ";

// A firmware text of `lineCount` lines: the header, one erase record, data records of 16 bytes
// from address 0x2000 on, and the end-of-file record.
inline std::vector<std::string> FirmwareLines(int lineCount) {
    std::vector<std::string> lines = {SampleHeader, "$2004"};
    for (int i = 0; static_cast<int>(lines.size()) < lineCount - 1; ++i) {
        std::vector<std::uint8_t> data(16);
        for (std::size_t k = 0; k < data.size(); ++k) {
            data[k] = static_cast<std::uint8_t>(i * 31 + k * 7 + 3);
        }
        lines.push_back(DataRecordLine(static_cast<std::uint16_t>(0x2000 + 16 * i), data));
    }
    lines.push_back(":00000001FF");
    return lines;
}

struct UpdateRig {
    sim::SimAdapter adapter;
    sim::SimEnumerator enumerator{adapter};
    link::DeviceWatcher watcher{enumerator};
    link::LinkState state;
    ScriptedPlatform platform;
    TwoLogView view;
    FakeTimer tmr1{150};
    FakeTimer tmr2{300};
    link::Transport transport{state, platform};
    link::AdapterLink adapterLink{state, transport, watcher, view, platform, tmr1};
    link::PresencePoll poll{state, transport, view, platform, tmr1, tmr2};
    sim::SimServo servo{ServoFamily::FamilyA};
    sim::SimBootLoader bootLoader;
    cipher::TXAes xs1{platform};
    std::vector<std::size_t> readClicks; // reports received by the adapter when Read ran
    firmware::FirmwareUpdate update{
        state,    transport, adapterLink,
        view,     view,      xs1,
        platform, tmr1,      [this] { readClicks.push_back(adapter.received.size()); }};
    TempFolder files; // the firmware files the user chooses
    TempFolder temp;  // the platform's temporary folder

    UpdateRig() {
        watcher.SetListener(&adapterLink);
        adapter.AddPeer(&servo);
        adapter.AddPeer(&bootLoader);
        platform.tempDir = temp.path.string() + "/";
        adapter.Plug();
        watcher.Poll();
    }

    // One poll tick, 150 ms after the previous one.
    void Tick() {
        state.LastTickTime = platform.Now() - std::chrono::milliseconds(150);
        poll.tmr1Timer();
    }

    // Writes an encrypted firmware file named `name` (UTF-8) and returns its path.
    std::filesystem::path WriteFirmwareFile(const std::string& text,
                                            const cipher::Key128& key = cipher::FirmwareKey(),
                                            const std::string& name = "servo.sfw") {
        const std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                  text.size());
        const std::vector<std::uint8_t> bytes = xs1.EncryptBufferToFileFormat(plain, key);
        const std::filesystem::path path = files.path / PathOfUtf8(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Lets the user choose this firmware text in the open dialog.
    void ChooseFirmware(const std::string& text) {
        platform.openAnswers.push_back(WriteFirmwareFile(text).string());
    }

    // The reports received since `from`, with the given command code.
    std::vector<link::Report> Sent(std::uint8_t command, std::size_t from = 0) const {
        std::vector<link::Report> out;
        for (std::size_t i = from; i < adapter.received.size(); ++i) {
            if (adapter.received[i][1] == command) {
                out.push_back(adapter.received[i]);
            }
        }
        return out;
    }
};

} // namespace servo::testing
