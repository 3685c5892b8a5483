#pragma once

// The main window (Form1): the component tree, the message log, the connection picture,
// window dragging and exit. It is the session's view (every role the session asks for) plus
// the parameter editors, and hands its clicks, timer ticks and HID controller events to the
// session, which owns the working state and the subsystems.

#include "app/HidControllerComponent.h"
#include "firmware/UpdateView.h"
#include "link/ForwardingDevice.h"
#include "link/LinkView.h"
#include "params/ui/EditorGate.h"
#include "params/ui/FamilyCPage.h"
#include "params/ui/MainParamPage.h"
#include "params/ui/ParameterEditors.h"
#include "params/ui/TForm3.h"
#include "platform/Platform.h"
#include "session/ButtonCommands.h"
#include "session/Session.h"
#include "widgets/FileDialog.h"
#include "widgets/HudMemo.h"
#include "widgets/PageControl.h"
#include "widgets/Picture.h"
#include "widgets/ProgressStrip.h"
#include "widgets/WindowTimer.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace servo::app {

inline constexpr const char* ProgramVersion = "V3.0.0";
// The entries' order is the one session/ButtonCommands.h counts by; each label is shown with its pattern.
inline constexpr const char* OpenDialogFilter =
    "Servo parameter file|*.svo|Servo firmware file|*.sfw|Service dump|*.svc";
// The update's progress lines reach the logs at most this often while the window answers.
inline constexpr int ProgressBatchMs = 100;
// A close asked for while the session works is tried again this often until it is idle.
inline constexpr int CloseRetryMs = 100;
inline constexpr const char* SaveDialogFilter = "Servo parameter file|*.svo|Service dump|*.svc";

class TForm1 : public QWidget, public link::LinkView, public firmware::UpdateView {
    Q_OBJECT
public:
    // The window talks to HID devices through `enumerator` (hidapi, or the simulator) and to
    // the operating system through `platform`. `form3` is the power settings dialog.
    TForm1(link::HidEnumerator& enumerator, Platform& platform, params::ui::TForm3& form3);
    ~TForm1() override;

    // Window services.
    void LogMessage(std::string_view text) override;
    void ClearLog() override;
    void ShowConnection(bool connected) override;
    void ResetIdentityLabels() override;
    void SetServoNameLabel(link::IdentityBox box, std::string_view text) override;
    void SetManufactureLabel(link::IdentityBox box, std::string_view text) override;
    void SetFirmwareLabel(link::IdentityBox box, std::string_view text) override;
    void SelectPage(link::ParamPage page) override;
    void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) override;
    void ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) override;
    void SetDefaultEnabled(bool enabled) override;
    // The whole text of the visible log, including what the user typed into it.
    std::string VisibleLogText();
    void ClearVisibleLog() override;
    void AppendVisibleLogLine(std::string_view text) override;
    void RepaintVisibleLog() override;
    void ShowPowerDialog() override;

    // Progress display of the firmware update. A progress line also moves the progress bar of
    // the bottom banner.
    void AddProgressLine(std::string_view text) override;
    void RepaintHiddenLog() override;
    void RepaintLogScene() override { RepaintVisibleLog(); }

    // Event handlers.
    void FormCreate();
    void FormDestroy();
    void img1MouseDown(widgets::Picture* sender, Qt::MouseButton button);
    void img2Click() {}
    void img2DblClick() {}
    void imgExitClick();

    // Starts looking for HID devices (once the event loop runs).
    void StartDeviceWatch() { jv1->StartWatching(); }

    // From now on the window goes on processing its events while the session waits or works
    // (app::pump): the program does this; tests that drive the session step by step do not.
    void KeepAnsweringDuringCommands();

    // The session behind the window: its state, its subsystems, its commands.
    session::Session& Session() { return *session_; }
    const session::Session& Session() const { return *session_; }

    // The command buttons' input mapped to the session's commands (what a click does).
    session::ButtonCommands& Buttons() { return *buttons_; }

    // The status line of the bottom banner from the working state, and the editors closed when
    // the servo or the adapter has gone; run after every event handler (timer ticks, device
    // looks, commands).
    void UpdateStatus();

    // The adapter is the demo's simulated one: the status line says so.
    void MarkSimulated() {
        simulated_ = true;
        UpdateStatus();
    }

    // Which editors take input (none until a block is shown).
    const params::ui::EditorGate& Gate() const { return *gate_; }

    // Components, named as on the form.
    widgets::PageControl* cxpgcntrl2;
    QWidget* cxtbsht5;
    widgets::Picture* img1;
    QWidget* vgscn1;
    QPushButton* vgcrnrbtnCornerButton1; // Read
    QPushButton* vgcrnrbtnCornerButton2; // Write
    QPushButton* vgcrnrbtnCornerButton3; // Open
    QPushButton* vgcrnrbtnCornerButton4; // Save
    QPushButton* vgcrnrbtnCornerButton5; // UPF
    QPushButton* vgcrnrbtnCornerButton9; // Default
    QPushButton* vgcrnrbtnCornerButton6; // Exit
    widgets::HudMemo* vghdmHudMemo1;
    QFrame* rzpnl1;
    widgets::PageControl* cxpgcntrl1;
    params::ui::MainParamPage* cxtbsht1;
    params::ui::FamilyCPage* cxtbsht4;
    widgets::Picture* img2;
    widgets::Picture* imgConn;
    widgets::Picture* imgNoConn;
    QLabel* lblStatus;                // status line, right of the connection picture
    widgets::ProgressStrip* pbUpdate; // in its place while a firmware update runs
    widgets::HudMemo* cxm1;
    widgets::WindowTimer* tmr1;
    widgets::WindowTimer* tmr2;
    HidControllerComponent* jv1;
    widgets::FileDialog* dlgOpen1;
    widgets::FileDialog* dlgSave1;
    params::ui::TForm3& Form3;

    QWidget* commandBar; // holds the command buttons but Exit: disabled while a command runs

    // The command bar, left to right.
    std::array<QPushButton*, 7> CommandButtons() const {
        return {vgcrnrbtnCornerButton1, vgcrnrbtnCornerButton2, vgcrnrbtnCornerButton3,
                vgcrnrbtnCornerButton4, vgcrnrbtnCornerButton5, vgcrnrbtnCornerButton9,
                vgcrnrbtnCornerButton6};
    }

    // The show and apply operations and the change handlers of the editors.
    params::ui::ParameterEditors& Editors() { return *editors_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Start-up: the window at its position where it fits the screen's available area, else
    // moved just enough to fit.
    void PlaceOnScreen();
    // After a drag (the moves have stopped and no button is held): a window that neither banner
    // can be grabbed by any more is pulled back until the top banner is in reach.
    void KeepBannersInReach();
    // The firmware update has returned: the status line takes the progress bar's place again.
    void EndProgress();
    // The update's progress lines are put into the logs in batches, when the window processes
    // its events (at most every ProgressBatchMs) and when anything else is logged: the logs end
    // up with every line in order, while the reports are not held up by each line's layout and
    // painting.
    void FlushProgress(bool now);
    // The update's button: the progress display around the command.
    void UpdateClicked();
    void CommandRunning(bool running);

    void BuildBanner();
    void BuildParameterPanel();
    void BuildBottomBanner();
    void BuildComponents(link::HidEnumerator& enumerator);
    void WireEvents();

    Platform& platform_;
    std::unique_ptr<link::WrappingEnumerator> responsive_; // every device through app::ResponsiveDevice
    std::unique_ptr<session::Session> session_;
    std::unique_ptr<session::ButtonCommands> buttons_; // the buttons' input mapped to the commands
    struct PendingProgress {
        bool batching = false; // an update runs while the window processes its events
        QStringList hidden;    // lines not yet in the logs
        QStringList visible;   // of those, the ones after the visible log's latest clear
        bool visibleCleared = false;
        qint64 lastFlushMs = 0;
    } progress_;
    bool answeringDuringCommands_ = false;
    // The command button that had the focus when the running command started (the strip is
    // disabled meanwhile, and Qt moves the focus off it).
    QWidget* focusBeforeCommand_ = nullptr;
    std::unique_ptr<params::ui::ParameterEditors> editors_;
    std::unique_ptr<params::ui::EditorGate> gate_;
    // The family of a servo that Read recognised and the poll does not (FamilyE), until the
    // adapter goes, the poll identifies a servo or Read finds another.
    ServoFamily recognisedByRead_ = ServoFamily::FamilyNone;
    bool simulated_ = false;
    bool destroyed_ = false;
    QTimer* reachCheck_ = nullptr; // runs KeepBannersInReach once the window stops moving
};

} // namespace servo::app
