/*
 * Builds the Link bench, a Bench whose host side is a BasicSessionRig driving a TwoLogView instead
 * of a real window, and picks it or the window bench per case. The servo and its boot loader sit
 * behind the simulated adapter as peers. Every device the rig opens is wrapped in a
 * RecordingDevice that fills the shared `attempts`. Observations come from the view: the hidden
 * log without progress lines, and the shown editors flattened to bytes.
 */
#include "reliability/FaultBench.h"

#include "files/ParameterFiles.h"
#include "firmware/UpdateRig.h"
#include "params/ServoCommands.h"
#include "support/LinkRig.h"
#include "support/TwoLogView.h"

#include <algorithm>
#include <chrono>
#include <regex>
#include <stdexcept>

namespace servo::testing {

// regex_match needs the whole line to match, so "42%" is dropped while "Update 42% done" stays.
std::vector<std::string> WithoutProgress(std::vector<std::string> lines) {
    static const std::regex progress("[0-9]+%");
    std::erase_if(lines, [](const std::string& line) { return std::regex_match(line, progress); });
    return lines;
}

namespace {

// The pure layers over a window fake whose apply operations change bytes in both chunks of a
// 95-byte block, within FamilyB's 24 written bytes and within FamilyD's 21.
class LinkBench : public Bench {
public:
    explicit LinkBench(ServoFamily family) : Bench(family) {
        // The Bench base, and with it `attempts`, is built before this body runs, so the wrapper
        // can hold on to it.
        rig.wrapDevice = [this](std::unique_ptr<link::HidDevice> device) {
            return std::make_unique<RecordingDevice>(std::move(device), attempts);
        };
        rig.adapter.AddPeer(&servo);
        rig.adapter.AddPeer(&bootLoader);
        rig.platform.tempDir = dir.Path().string() + "/";
    }

    // `disk` belongs to the Bench base and already exists here. The references below are declared
    // after `rig`, so they bind to its parts only once it is built.
    BasicSessionRig<TwoLogView> rig{disk};
    sim::SimAdapter& adapter = rig.adapter;
    link::LinkState& state = rig.state;
    ScriptedPlatform& platform = rig.platform;
    TwoLogView& view = rig.view;
    FakeTimer& tmr1 = rig.tmr1;
    session::Session& session = rig.session;

    sim::SimAdapter& Adapter() override { return adapter; }
    link::LinkState& State() override { return state; }
    std::span<std::uint8_t> ParamBlock() override { return session.ParamBlock(); }
    ScriptedPlatform& Platform() override { return platform; }

    std::vector<std::string> Log() override { return WithoutProgress(view.hidden); }
    std::vector<std::uint8_t> Editors() override {
        std::vector<std::uint8_t> bytes;
        // Each shown editor adds its family byte and then its bytes. Two 3-byte editors give 8
        // bytes, so equal bytes under another family still compare unequal.
        for (const auto& shown : view.shown) {
            bytes.push_back(static_cast<std::uint8_t>(shown.family));
            bytes.insert(bytes.end(), shown.bytes.begin(), shown.bytes.end());
        }
        return bytes;
    }
    IdentityTexts Identity(link::IdentityBox box) override {
        const auto& labels = view.Box(box);
        return {labels.name, labels.manufacture, labels.firmware};
    }
    bool PollRunning() override { return tmr1.Enabled(); }
    void TypeIntoLog(const std::string& text) override { view.typed += text; }
    void ChangeEditors() override {
        view.applyEditors = [](ServoFamily, std::span<std::uint8_t> block) {
            // Offsets past the block are skipped. A 24-byte FamilyB block gets 0 and 20 inverted,
            // but not 90.
            for (std::size_t at : {std::size_t{0}, std::size_t{20}, std::size_t{90}}) {
                if (at < block.size())
                    block[at] = static_cast<std::uint8_t>(~block[at]);
            }
        };
    }
    void NoticeDevices() override { session.WatchDevices(); }

    void PlugAdapter() override { rig.PlugAdapter(); }
    void Tick() override { rig.Tick(); }
    void Read() override { rig.buttons.Read(); }
    void Write() override { rig.buttons.Write(); }
    void Default() override { rig.buttons.RestoreDefaults(); }
    void Update() override {
        // Only one answer is queued, so any later confirmation finds none left.
        platform.confirmAnswers = {true}; // go ahead after the summary
        rig.buttons.UpdateFirmware();
    }
    void Open() override { rig.buttons.Open(); }
    void Save() override { rig.buttons.Save(); }
};

} // namespace

std::unique_ptr<Bench> MakeBench(BenchKind kind, ServoFamily family) {
    // A build without the window throws here instead of running App cases.
    if (kind == BenchKind::App) {
        if constexpr (WindowBenchBuilt)
            return MakeWindowBench(family);
        else
            throw std::logic_error("this build has no window");
    }
    return std::make_unique<LinkBench>(family);
}

} // namespace servo::testing
