#include "reliability/FaultBench.h"

#include "files/ParameterFiles.h"
#include "firmware/UpdateRig.h"
#include "params/ServoCommands.h"

#include <algorithm>
#include <chrono>
#include <regex>
#include <stdexcept>

namespace servo::testing {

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
        watcher.SetListener(&adapterLink);
        adapter.AddPeer(&servo);
        adapter.AddPeer(&bootLoader);
        platform.tempDir = dir.Path().string() + "/";
    }

    sim::SimAdapter adapter;
    sim::SimEnumerator simEnumerator{adapter};
    RecordingEnumerator enumerator{simEnumerator, attempts};
    link::DeviceWatcher watcher{enumerator};
    link::LinkState state;
    ScriptedPlatform platform;
    TwoLogView view;
    FakeTimer tmr1{150};
    FakeTimer tmr2{300};
    link::Transport transport{state, platform};
    link::AdapterLink adapterLink{state, transport, watcher, view, platform, tmr1};
    link::PresencePoll poll{state, transport, view, platform, tmr1, tmr2};
    cipher::TXAes aes{platform};
    std::array<std::uint8_t, params::ParamBlockSize> paramBlock{};
    params::ServoCommands commands{
        {state, paramBlock, transport, adapterLink, poll, view, platform, tmr1, tmr2, aes}};
    files::ParameterFiles files{state, paramBlock, adapterLink, view, platform, disk};
    firmware::FirmwareUpdate update{
        state, transport, adapterLink, view, view, aes, platform, tmr1, [this] { commands.imgReadClick(); }};

    sim::SimAdapter& Adapter() override { return adapter; }
    link::LinkState& State() override { return state; }
    std::span<std::uint8_t> ParamBlock() override { return paramBlock; }
    ScriptedPlatform& Platform() override { return platform; }

    std::vector<std::string> Log() override { return WithoutProgress(view.hidden); }
    std::vector<std::uint8_t> Editors() override {
        std::vector<std::uint8_t> bytes;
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
            for (std::size_t at : {std::size_t{0}, std::size_t{20}, std::size_t{90}}) {
                if (at < block.size())
                    block[at] = static_cast<std::uint8_t>(~block[at]);
            }
        };
    }
    void NoticeDevices() override { watcher.Poll(); }

    void PlugAdapter() override {
        adapter.Plug();
        watcher.Poll();
    }
    void Tick() override {
        state.LastTickTime = platform.Now() - std::chrono::milliseconds(150);
        poll.tmr1Timer();
    }
    void Read() override { commands.imgReadClick(); }
    void Write() override { commands.img5Click(); }
    void Default() override { commands.vgcrnrbtnCornerButton9Click(); }
    void Update() override { update.imgUPFClick(); }
    void Open() override { files.imgOpenClick(); }
    void Save() override { files.imgSaveClick(); }
};

} // namespace

std::unique_ptr<Bench> MakeBench(BenchKind kind, ServoFamily family) {
    if (kind == BenchKind::App) {
        if constexpr (WindowBenchBuilt)
            return MakeWindowBench(family);
        else
            throw std::logic_error("this build has no window");
    }
    return std::make_unique<LinkBench>(family);
}

} // namespace servo::testing
