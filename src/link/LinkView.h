#pragma once

// What the link asks of the main window: the message log, the connection picture, the
// identity labels, the parameter pages and the editors. The window implements it; component
// tests use a recording fake.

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

class LinkView {
public:
    virtual ~LinkView() = default;

    // Appends one line to both copies of the message log.
    virtual void LogMessage(std::string_view text) = 0;

    // Empties both copies of the message log.
    virtual void ClearLog() = 0;

    // Shows the connected picture (true) or the not-connected one (false).
    virtual void ShowConnection(bool connected) = 0;

    // Gives the identity labels of both identity boxes their bare texts.
    virtual void ResetIdentityLabels() = 0;

    // Sets the whole text of one identity label.
    virtual void SetServoNameLabel(IdentityBox box, std::string_view text) = 0;
    virtual void SetManufactureLabel(IdentityBox box, std::string_view text) = 0;
    virtual void SetFirmwareLabel(IdentityBox box, std::string_view text) = 0;

    // Makes a parameter page the active one.
    virtual void SelectPage(ParamPage page) = 0;

    // Hands a block just read from the servo to the family's show operation. The block has the
    // family's size.
    virtual void ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) = 0;

    // Lays the editor values over a block image of the family's size, in place: the bytes the
    // family's editors own change, every other byte keeps its value.
    virtual void ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) = 0;

    // The "Default" command button.
    virtual void SetDefaultEnabled(bool enabled) = 0;

    // The whole text of the visible log, including what the user typed into it.
    virtual std::string VisibleLogText() = 0;

    // The visible log alone, for progress displays: empty it, add one line, repaint it now.
    virtual void ClearVisibleLog() = 0;
    virtual void AppendVisibleLogLine(std::string_view text) = 0;
    virtual void RepaintVisibleLog() = 0;

    // Shows the power settings dialog beside the main window, without making it modal.
    virtual void ShowPowerDialog() = 0;
};

} // namespace servo::link
