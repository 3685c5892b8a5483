#pragma once

// The firmware update wired to the link and the simulated adapter, with a servo and its boot
// loader behind it, a window fake that keeps both copies of the message log, and firmware
// files written into a private folder.

#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "firmware/FirmwareUpdate.h"
#include "firmware/UpdateView.h"
#include "sim/DemoFirmware.h"
#include "sim/SimBootLoader.h"
#include "sim/SimDevice.h"
#include "sim/SimServo.h"
#include "support/LinkRig.h"
#include "support/TempDir.h"
#include "support/TwoLogView.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace servo::testing {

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

// The session over the simulated adapter with a FamilyA servo and its boot loader behind it.
// The update under test is built over the session's parts, with a Read step that only records
// when it ran (the number of reports the adapter had received then).
struct UpdateRig : BasicSessionRig<TwoLogView> {
    sim::SimServo servo{ServoFamily::FamilyA};
    sim::SimBootLoader bootLoader;
    cipher::TXAes& xs1 = session.Cipher();
    std::vector<std::size_t> readClicks; // reports received by the adapter when Read ran
    firmware::FirmwareUpdate update{
        state, transport, adapterLink, view,
        xs1,   platform,  tmr1,        [this] { readClicks.push_back(adapter.received.size()); }};
    // The front end's decisions on the summary: yes to both questions unless a test says otherwise.
    firmware::UpdateDecisions decisions = firmware::ApproveAll();
    TempDir files; // the firmware files the user chooses
    TempDir temp;  // the platform's temporary folder

    UpdateRig() {
        adapter.AddPeer(&servo);
        adapter.AddPeer(&bootLoader);
        platform.tempDir = temp.Path().string() + "/";
        PlugAdapter();
    }

    // Writes an encrypted firmware file named `name` (UTF-8) and returns its path.
    std::filesystem::path WriteFirmwareFile(const std::string& text,
                                            const cipher::Key128& key = cipher::FirmwareKey(),
                                            const std::string& name = "servo.sfw") {
        const std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                  text.size());
        const std::vector<std::uint8_t> bytes = xs1.EncryptBufferToFileFormat(plain, key);
        const std::filesystem::path path = files.Path() / PathOfUtf8(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Lets the user choose this firmware text in the open dialog.
    void ChooseFirmware(const std::string& text) {
        platform.openAnswers.push_back(WriteFirmwareFile(text).string());
    }
};

} // namespace servo::testing
