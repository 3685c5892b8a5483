#pragma once

// What the link, the commands, the files and the update ask of a front end, split by role: the
// message log, the adapter display (the connection picture), the identity display, the
// parameter display (pages and editors), the command bar and the power dialog. A front end
// implements the roles it shows; the window implements all of them (LinkView), component tests
// use a recording fake.

#include "link/ServoFamily.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace servo::link {

// The two parameter pages: the main one and the FamilyC one.
enum class ParamPage { Main, FamilyC };

// The two identity boxes: on the main page (cxgrpbx2) and on the FamilyC page (cxgrpbx4).
enum class IdentityBox { Main, FamilyC };

// The message log. The window keeps two copies of it: the visible memo, which the user can
// type into, and a hidden one that keeps every line.
class MessageLog {
public:
    virtual ~MessageLog() = default;

    // Appends one line to both copies of the message log.
    virtual void LogMessage(std::string_view text) = 0;

    // Empties both copies of the message log.
    virtual void ClearLog() = 0;

    // The visible log alone, for progress displays: empty it, add one line, repaint it now.
    virtual void ClearVisibleLog() = 0;
    virtual void AppendVisibleLogLine(std::string_view text) = 0;
    virtual void RepaintVisibleLog() = 0;
};

// The connection picture.
class AdapterDisplay {
public:
    virtual ~AdapterDisplay() = default;

    // Shows the connected picture (true) or the not-connected one (false).
    virtual void ShowConnection(bool connected) = 0;
};

// The identity labels of both identity boxes.
class IdentityDisplay {
public:
    virtual ~IdentityDisplay() = default;

    // Gives the identity labels of both identity boxes their bare texts.
    virtual void ResetIdentityLabels() = 0;

    // Sets the whole text of one identity label.
    virtual void SetServoNameLabel(IdentityBox box, std::string_view text) = 0;
    virtual void SetManufactureLabel(IdentityBox box, std::string_view text) = 0;
    virtual void SetFirmwareLabel(IdentityBox box, std::string_view text) = 0;
};

// The editor values that Write and Save lay over a block: the input a front end hands to them.
class EditorInput {
public:
    virtual ~EditorInput() = default;

    // Lays the editor values over a block image of the family's size, in place: the bytes the
    // family's editors own change, every other byte keeps its value.
    virtual void ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) = 0;
};

// The parameter pages and the editors on them.
class ParameterDisplay : public EditorInput {
public:

    // Makes a parameter page the active one.
    virtual void SelectPage(ParamPage page) = 0;

    // Hands a block just read from the servo to the family's show operation. The block has the
    // family's size.
    virtual void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) = 0;
};

// The command bar.
class CommandBar {
public:
    virtual ~CommandBar() = default;

    // The "Default" command button.
    virtual void SetDefaultEnabled(bool enabled) = 0;
};

// The power settings dialog.
class PowerDialog {
public:
    virtual ~PowerDialog() = default;

    // Shows the power settings dialog beside the main window, without making it modal.
    virtual void ShowPowerDialog() = 0;
};

// Every role at once, as the window shows them. The message log is a virtual base, so that a
// front end can also be the firmware update's view, which extends the log.
class LinkView : public virtual MessageLog,
                 public AdapterDisplay,
                 public IdentityDisplay,
                 public ParameterDisplay,
                 public CommandBar,
                 public PowerDialog {};

} // namespace servo::link
