#include "reliability/FaultBench.h"

#include "app/ProgramWindows.h"
#include "files/ParameterFiles.h"
#include "firmware/UpdateRig.h"
#include "params/ServoCommands.h"
#include "support/AppRig.h"
#include "support/LinkRig.h"
#include "support/TwoLogView.h"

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
        rig.wrapDevice = [this](std::unique_ptr<link::HidDevice> device) {
            return std::make_unique<RecordingDevice>(std::move(device), attempts);
        };
        rig.adapter.AddPeer(&servo);
        rig.adapter.AddPeer(&bootLoader);
        rig.platform.tempDir = dir.Path().string() + "/";
    }

    BasicSessionRig<TwoLogView> rig;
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
    void NoticeDevices() override { session.WatchDevices(); }

    void PlugAdapter() override { rig.PlugAdapter(); }
    void Tick() override { rig.Tick(); }
    void Read() override { session.Read(); }
    void Write() override { session.Write(); }
    void Default() override { session.Default(); }
    void Update() override { session.UpdateFirmware(); }
    void Open() override { session.Open(); }
    void Save() override { session.Save(); }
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
    link::LinkState& State() override { return form.Session().Link(); }
    std::span<std::uint8_t> ParamBlock() override { return form.Session().ParamBlock(); }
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
    void NoticeDevices() override { form.Session().WatchDevices(); }

    void PlugAdapter() override {
        rig.PlugAdapter();
        auto& device = form.Session().Link().AdapterDevice;
        if (device)
            device = std::make_unique<RecordingDevice>(std::move(device), attempts);
    }
    void Tick() override { rig.Tick(); }
    void Read() override { form.Session().Read(); }
    void Write() override { form.Session().Write(); }
    void Default() override { form.Session().Default(); }
    void Update() override { form.Session().UpdateFirmware(); }
    void Open() override { form.Session().Open(); }
    void Save() override { form.Session().Save(); }
};

} // namespace

std::unique_ptr<Bench> MakeBench(BenchKind kind, ServoFamily family) {
    if (kind == BenchKind::App)
        return std::make_unique<AppBench>(family);
    return std::make_unique<LinkBench>(family);
}

} // namespace servo::testing
