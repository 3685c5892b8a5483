#pragma once

// What the link asks of the main window: the message log, the connection picture and the
// identity labels. The window implements it; component tests use a recording fake.

#include <string_view>

namespace servo::link {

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
};

} // namespace servo::link
