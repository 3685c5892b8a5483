#include "reliability/FaultBench.h"

#include "app/ProgramWindows.h"
#include "files/ParameterFiles.h"
#include "firmware/UpdateRig.h"
#include "params/ServoCommands.h"
#include "support/AppRig.h"

#include <QLabel>
#include <algorithm>
#include <chrono>
#include <regex>

namespace servo::testing {

namespace {

bool IsProgressLine(const std::string& line) {
    static const std::regex progress("[0-9]+%");
    return std::regex_match(line, progress);
}

std::vector<std::string> WithoutProgress(std::vector<std::string> lines) {
    std::erase_if(lines, IsProgressLine);
    return lines;
}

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
    files::ParameterFiles files{state, paramBlock, adapterLink, view, platform};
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

// The whole window offscreen. The adapter's device object is wrapped once the window has taken
// it, so the attempts are recorded from then on.
class AppBench : public Bench {
public:
    explicit AppBench(ServoFamily family) : Bench(family) {
        rig.adapter.AddPeer(&servo);
        rig.adapter.AddPeer(&bootLoader);
        rig.platform.tempDir = dir.Path().string() + "/";
    }

    AppRig rig;
    app::TForm1& form = rig.form;

    sim::SimAdapter& Adapter() override { return rig.adapter; }
    link::LinkState& State() override { return form.state.link; }
    std::span<std::uint8_t> ParamBlock() override { return form.state.ParamBlock; }
    ScriptedPlatform& Platform() override { return rig.platform; }

    std::vector<std::string> Log() override {
        std::vector<std::string> lines;
        for (const QString& line : rig.HiddenLog())
            lines.push_back(line.toStdString());
        return WithoutProgress(lines);
    }
    std::vector<std::uint8_t> Editors() override {
        std::vector<std::uint8_t> bytes;
        for (ServoFamily family :
             {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC, ServoFamily::FamilyD}) {
            std::vector<std::uint8_t> block(params::BlockTransferFor(family)->blockSize, 0);
            form.ApplyEditors(family, block);
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
        return bytes;
    }
    IdentityTexts Identity(link::IdentityBox box) override {
        const bool main = box == link::IdentityBox::Main;
        auto text = [](const QLabel* label) { return label->text().toStdString(); };
        return {text(main ? form.cxtbsht1->cxlblServoName : form.cxtbsht4->cxlbl5),
                text(main ? form.cxtbsht1->cxlblManuf : form.cxtbsht4->cxlbl6),
                text(main ? form.cxtbsht1->cxlblFirm : form.cxtbsht4->cxlbl7)};
    }
    bool PollRunning() override { return form.tmr1->Enabled(); }
    void TypeIntoLog(const std::string& text) override {
        form.vghdmHudMemo1->AppendLine(QString::fromStdString(text));
    }
    void ChangeEditors() override {
        form.cxtbsht1->vgtrckbrPWM->setValue(form.cxtbsht1->vgtrckbrPWM->value() == 200 ? 180 : 200);
        form.cxtbsht4->rztr3->setValue(form.cxtbsht4->rztr3->value() == 150 ? 120 : 150);
    }
    void NoticeDevices() override { form.jv1->Watcher().Poll(); }

    void PlugAdapter() override {
        rig.PlugAdapter();
        auto& device = form.state.link.AdapterDevice;
        if (device)
            device = std::make_unique<RecordingDevice>(std::move(device), attempts);
    }
    void Tick() override { rig.Tick(); }
    void Read() override { form.commands->imgReadClick(); }
    void Write() override { form.commands->img5Click(); }
    void Default() override { form.commands->vgcrnrbtnCornerButton9Click(); }
    void Update() override { form.update->imgUPFClick(); }
    void Open() override { form.parameterFiles->imgOpenClick(); }
    void Save() override { form.parameterFiles->imgSaveClick(); }
};

} // namespace

std::unique_ptr<Bench> MakeBench(BenchKind kind, ServoFamily family) {
    if (kind == BenchKind::App)
        return std::make_unique<AppBench>(family);
    return std::make_unique<LinkBench>(family);
}

} // namespace servo::testing
