#pragma once

// What the link asks of the main window: the message log, the connection picture, the
// identity labels, the parameter pages and the editors. The window implements it; component
// tests use a recording fake.

#include "link/ServoFamily.h"

#include <cstdint>
#include <span>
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

    // The "Default" command button.
    virtual void SetDefaultEnabled(bool enabled) = 0;
};

} // namespace servo::link
