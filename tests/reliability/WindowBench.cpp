// The whole window offscreen as a bench of the fault matrix (builds with Qt).

#include "app/ProgramWindows.h"
#include "reliability/FaultBench.h"
#include "support/AppRig.h"

#include <QLabel>

namespace servo::testing {

namespace {

// The whole window offscreen. The adapter's device object is wrapped once the window has taken
// it, so the attempts are recorded from then on.
class AppBench : public Bench {
public:
    // Registers the servo and the boot loader that Bench provides as peers of the simulated
    // adapter, so the window's reports reach both; the temporary directory's path is given a
    // trailing slash.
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

    // The window's hidden log, converted from QString line by line and passed through
    // WithoutProgress before the matrix compares it.
    std::vector<std::string> Log() override {
        std::vector<std::string> lines;
        for (const QString& line : rig.HiddenLog())
            lines.push_back(line.toStdString());
        return WithoutProgress(lines);
    }
    // Applies the editors to a zero-filled block for each of the four families in turn, each sized
    // by its BlockTransferFor entry, and concatenates the four blocks in that order, so one
    // comparison covers every family's editors.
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
    // Each slider flips between two values, so every call really changes the editors: a PWM of 200
    // becomes 180 and any other value becomes 200; rztr3 at 150 becomes 120 and any other value
    // becomes 150.
    void ChangeEditors() override {
        form.cxtbsht1->vgtrckbrPWM->setValue(form.cxtbsht1->vgtrckbrPWM->value() == 200 ? 180 : 200);
        form.cxtbsht4->rztr3->setValue(form.cxtbsht4->rztr3->value() == 150 ? 120 : 150);
    }
    void NoticeDevices() override { form.Session().WatchDevices(); }

    // The wrap comes after rig.PlugAdapter, once the session holds the device. It replaces the
    // session's own pointer, so every later write and read passes through RecordingDevice into
    // attempts. A null device, meaning none was taken, is left alone.
    void PlugAdapter() override {
        rig.PlugAdapter();
        auto& device = form.Session().Link().AdapterDevice;
        if (device)
            device = std::make_unique<RecordingDevice>(std::move(device), attempts);
    }
    void Tick() override { rig.Tick(); }
    void Read() override { form.Buttons().Read(); }
    void Write() override { form.Buttons().Write(); }
    void Default() override { form.Buttons().RestoreDefaults(); }
    void Update() override {
        rig.platform.confirmAnswers = {true}; // go ahead after the summary
        form.Buttons().UpdateFirmware();
    }
    void Open() override { form.Buttons().Open(); }
    void Save() override { form.Buttons().Save(); }
};

} // namespace

std::unique_ptr<Bench> MakeWindowBench(ServoFamily family) {
    return std::make_unique<AppBench>(family);
}

} // namespace servo::testing
