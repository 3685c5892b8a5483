// Golden transcripts of whole sessions with the window: for a servo of each family (plug the
// adapter in, poll, Read, change a value, Write, Save, Open, Default) and for one firmware
// update, every report that crossed the HID seam (out and in, with the call's result), both
// copies of the message log, the bytes of the saved file and the servo's memory at the end.
// Each is compared with a transcript checked in beside this test (golden/). A restructuring
// of the program must leave them exactly as they are; on a difference the transcript of the
// run is written next to the test executable for a diff.

#include "cipher/FormatConstants.h"
#include "link/ForwardingDevice.h"
#include "sim/DemoFirmware.h"
#include "sim/SimBootLoader.h"
#include "support/AppRig.h"
#include "support/TempDir.h"

#include <QAbstractSlider>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace servo::testing {
namespace {

// Hexadecimal bytes, `perLine` to a line.
std::string Hex(std::span<const std::uint8_t> bytes, std::size_t perLine = 64) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0)
            text += (i % perLine == 0) ? '\n' : ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// Writes every report handed to the device and every report read from it into the transcript,
// with the result of the call.
class TranscriptDevice : public link::ForwardingDevice {
public:
    TranscriptDevice(std::unique_ptr<link::HidDevice> inner, std::ostringstream& out)
        : ForwardingDevice(std::move(inner)), out_(out) {}

    bool WriteFile(const link::Report& report) override {
        const bool ok = Inner().WriteFile(report);
        out_ << "out " << (ok ? "ok   " : "fail ") << Hex(report) << '\n';
        return ok;
    }
    bool ReadFile(link::Report& report) override {
        const bool ok = Inner().ReadFile(report);
        out_ << "in  " << (ok ? "ok   " : "fail ");
        out_ << (ok ? Hex(report) : std::string()) << '\n';
        return ok;
    }

private:
    std::ostringstream& out_;
};

class GoldenTranscriptTest : public ::testing::Test {
protected:
    GoldenTranscriptTest() {
        rig.wrapDevice = [this](std::unique_ptr<link::HidDevice> device) -> std::unique_ptr<link::HidDevice> {
            return std::make_unique<TranscriptDevice>(std::move(device), transcript);
        };
    }

    void Step(const std::string& name) { transcript << "== " << name << '\n'; }

    // A click as a person makes it: on a disabled button it does nothing.
    void Click(QPushButton* button, const std::string& name) {
        Step(name + (button->isEnabled() ? "" : " (disabled)"));
        button->click();
    }

    // The logs, as the person sees them and as the hidden copy keeps them.
    void Logs() {
        transcript << "== visible log\n";
        for (const QString& line : rig.VisibleLog())
            transcript << line.toStdString() << '\n';
        transcript << "== hidden log\n";
        for (const QString& line : rig.HiddenLog())
            transcript << line.toStdString() << '\n';
    }

    void Bytes(const std::string& name, std::span<const std::uint8_t> bytes) {
        transcript << "== " << name << " (" << bytes.size() << " bytes)\n" << Hex(bytes, 32) << '\n';
    }

    void ExpectTranscript(const std::string& name) {
        const std::filesystem::path expectedFile = std::filesystem::path(SERVO_GOLDEN_DIR) / (name + ".txt");
        std::ifstream in(expectedFile, std::ios::binary);
        EXPECT_TRUE(in) << "missing " << expectedFile;
        const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string actual = transcript.str();
        if (actual != expected) {
            const std::string actualFile = name + ".actual.txt";
            std::ofstream(actualFile, std::ios::binary) << actual;
            ADD_FAILURE() << "The transcript differs from " << expectedFile << "; this run's is in "
                          << std::filesystem::absolute(actualFile) << " (diff the two)";
        }
    }

    // The family's whole session; `control` is the editor changed before Write.
    void RunSession(ServoFamily family, QAbstractSlider* control, int value) {
        Step("plug the adapter in");
        rig.PlugAdapter();
        Step("plug the servo in");
        sim::SimServo& servo = rig.PlugServo(family);
        Click(rig.form.vgcrnrbtnCornerButton9, "Default");
        Step("poll");
        rig.Tick();
        Step("poll");
        rig.Tick();
        Click(rig.form.vgcrnrbtnCornerButton1, "Read");
        rig.RestartPoll();
        if (control != nullptr) {
            Step("change a value");
            control->setValue(value);
        }
        Click(rig.form.vgcrnrbtnCornerButton2, "Write");
        rig.RestartPoll();

        const std::string file = dir.File("session.svo");
        rig.platform.saveAnswers.push_back(file);
        Click(rig.form.vgcrnrbtnCornerButton4, "Save");
        const std::vector<std::uint8_t> saved = TempDir::Read(file);
        if (control != nullptr)
            control->setValue(control->minimum());
        if (!saved.empty()) {
            rig.platform.openAnswers.push_back(file);
            Click(rig.form.vgcrnrbtnCornerButton3, "Open");
            if (control != nullptr)
                transcript << "shown after Open: " << control->value() << '\n';
        }
        Click(rig.form.vgcrnrbtnCornerButton9, "Default");
        Step("poll");
        rig.Tick();

        Logs();
        Bytes("saved file", saved);
        Bytes("servo block", servo.block);
    }

    AppRig rig;
    TempDir dir;
    std::ostringstream transcript;
};

TEST_F(GoldenTranscriptTest, FamilyA) {
    RunSession(ServoFamily::FamilyA, rig.form.cxtbsht1->vgtrckbrPWM, 200);
    ExpectTranscript("FamilyA");
}

TEST_F(GoldenTranscriptTest, FamilyB) {
    RunSession(ServoFamily::FamilyB, rig.form.cxtbsht1->vgtrckbrTrackBar2, 150);
    ExpectTranscript("FamilyB");
}

TEST_F(GoldenTranscriptTest, FamilyC) {
    RunSession(ServoFamily::FamilyC, rig.form.cxtbsht4->rztr2, 100);
    ExpectTranscript("FamilyC");
}

TEST_F(GoldenTranscriptTest, FamilyD) {
    RunSession(ServoFamily::FamilyD, rig.form.cxtbsht1->vgtrckbrNeutral, 5);
    ExpectTranscript("FamilyD");
}

TEST_F(GoldenTranscriptTest, FamilyE) {
    RunSession(ServoFamily::FamilyE, nullptr, 0);
    ExpectTranscript("FamilyE");
}

TEST_F(GoldenTranscriptTest, FirmwareUpdate) {
    Step("plug the adapter in");
    rig.PlugAdapter();
    Step("plug the servo in");
    rig.PlugServo(ServoFamily::FamilyA);
    sim::SimBootLoader boot;
    rig.adapter.AddPeer(&boot);
    Step("poll");
    rig.Tick();
    const std::string text = sim::DemoFirmwareText(8);
    cipher::TXAes aes(rig.platform);
    const std::vector<std::uint8_t> file = aes.EncryptBufferToFileFormat(
        std::vector<std::uint8_t>(text.begin(), text.end()), cipher::FirmwareKey());
    rig.platform.openAnswers.push_back(dir.Write("update.sfw", file));
    rig.platform.confirmAnswers.push_back(true); // go ahead after the summary
    Click(rig.form.vgcrnrbtnCornerButton5, "UPF");
    Step("poll");
    rig.Tick();
    Logs();
    Bytes("flash from 0x1000", std::span(boot.flash).subspan(0x1000, 8 * 16 + 16));
    rig.adapter.RemovePeer(&boot);
    ExpectTranscript("FirmwareUpdate");
}

} // namespace
} // namespace servo::testing
