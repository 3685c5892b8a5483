#pragma once

// What the window's command buttons do with the window's own input (Shift, the keywords typed
// into the visible log, the file dialogs): that input mapped to the session's commands. It is
// plain C++ over the platform seam, so the window and the test benches drive one mapping.
//
// A file dialog is shown only while the session is idle, and before the command starts: the
// command gets the chosen file (or nothing, when the choice was cancelled and the command still
// has something to do without it).

#include "link/LinkView.h"
#include "platform/Platform.h"
#include "results/Results.h"
#include "session/Session.h"

#include <functional>
#include <optional>
#include <string>

namespace servo::session {

// The open dialog's entries, counted from 1, and the save dialog's parameter file entry (the
// window's filters, app/TForm1.h, list them in this order).
inline constexpr int ParameterFileFilter = 1;
inline constexpr int FirmwareFileFilter = 2;
inline constexpr int ServiceDumpFilter = 3;
// What Save adds to a name chosen without an extension, so that Open's filter shows the file.
inline constexpr const char* ParameterFileExtension = ".svo";
// The caption of the question whether to open a file of another servo.
inline constexpr const char* OtherServoCaption = "Parameter file of another servo";
// Read with Shift held and this keyword in the visible log opens the power settings dialog.
inline constexpr const char* PowerDialogKeyword = "wemba";
// The update's questions (Platform::Confirm): after the summary, and where the file's model code
// is not the boot loader's.
inline constexpr const char* UpdateCaption = "Firmware update";
inline constexpr const char* UpdateQuestion = "Erase the servo's firmware and flash this file?";
inline constexpr const char* MismatchCaption = "Firmware update: model mismatch";
inline constexpr const char* MismatchQuestion = "Flash this file anyway?";

// The window's decisions on the update: each question asked through Platform::Confirm.
firmware::UpdateDecisions AskingDecisions(Platform& platform);

// The path with ".svo" added when its file name has no extension; any other path as it is.
std::string WithParameterFileExtension(const std::string& path);

// The file the window last opened or saved, for the status line.
struct FileEvent {
    enum Kind { Opened, Saved };
    std::string path;
    Kind kind = Opened;
};

struct ButtonInput {
    Platform& platform;                          // Shift and the file dialogs
    link::EditorInput& editors;                  // what Write and Save store
    std::function<std::string()> visibleLogText; // where the keywords are typed
    std::function<void()> showPowerDialog;
    // Unwritten edits (params::EditBaseline): whether the editors hold any, and the word that a
    // Write stored them. Unset: none are tracked.
    std::function<bool()> unwrittenEdits;
    std::function<void()> editsWritten;
};

// The questions asked before a command discards unwritten edits, and their caption.
inline constexpr const char* UnwrittenEditsCaption = "Unwritten changes";
inline constexpr const char* DiscardForRead =
    "Discard the changes not written to the servo and read it again?";
inline constexpr const char* DiscardForOpen = "Discard the changes not written to the servo and open a file?";
inline constexpr const char* DiscardForDefault =
    "Discard the changes not written to the servo and restore its defaults?";
inline constexpr const char* DiscardForExit = "Discard the changes not written to the servo and exit?";

class ButtonCommands {
public:
    ButtonCommands(Session& session, ButtonInput input) : session_(session), input_(std::move(input)) {}

    // Nothing when Shift and the keyword opened the power dialog instead.
    std::optional<results::ReadResult> Read();
    void Write(); // with Shift held: the block of a service dump
    void Open(); // a file of another servo only after the user said yes
    // With Shift held: a keyword in the log first. With nothing to save, says so before the
    // dialog; a name without an extension gets ".svo".
    void Save();
    // The file dialog first; the summary and the model mismatch are asked through the platform.
    results::UpdateResult UpdateFirmware();
    void RestoreDefaults();
    // Whether the window may close: no unwritten edits, or the user lets them go.
    bool MayExit();

    // The file last opened or saved; nothing before the first.
    const std::optional<FileEvent>& LastFile() const { return lastFile_; }

private:
    // No unwritten edits, or the user answered yes to the question (asked only while idle).
    bool MayDiscardEdits(const char* question);

    Session& session_;
    ButtonInput input_;
    std::optional<FileEvent> lastFile_;
};

} // namespace servo::session
