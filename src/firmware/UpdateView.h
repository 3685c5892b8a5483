#pragma once

// What the firmware update asks of the front end: the message log with the update's progress
// display. The window keeps two copies of the log, the visible memo (vghdmHudMemo1, inside the
// scene vgscn1) and the hidden memo cxm1; during the transfer the visible one shows only the
// warning "Update....Don't Remove device!" and the latest percentage while cxm1 keeps every line.

#include "link/LinkView.h"

#include <string_view>

namespace servo::firmware {

class UpdateView : public virtual link::MessageLog {
public:
    // Appends one progress line ("42%") to cxm1 and to the visible log memo.
    virtual void AddProgressLine(std::string_view text) = 0;

    // Repaints the hidden log memo cxm1 now, inside the running handler.
    virtual void RepaintHiddenLog() = 0;

    // Repaints the scene vgscn1 that holds the visible log memo, inside the running handler.
    virtual void RepaintLogScene() = 0;
};

} // namespace servo::firmware
