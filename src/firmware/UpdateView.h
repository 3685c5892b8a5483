#pragma once

// What the firmware update asks of the main window besides LogMessage: the progress display.
// The window keeps two copies of the message log, the visible memo (vghdmHudMemo1, inside the
// scene vgscn1) and the hidden memo cxm1; during the transfer the visible one shows only the
// latest percentage while cxm1 keeps every line.

#include <string_view>

namespace servo::firmware {

class UpdateView {
public:
    virtual ~UpdateView() = default;

    // Empties the visible log memo only; cxm1 keeps its lines.
    virtual void ClearVisibleLog() = 0;

    // Appends one progress line ("42%") to cxm1 and to the visible log memo.
    virtual void AddProgressLine(std::string_view text) = 0;

    // Repaints the hidden log memo cxm1 now, inside the running handler.
    virtual void RepaintHiddenLog() = 0;

    // Repaints the scene vgscn1 that holds the visible log memo, inside the running handler.
    virtual void RepaintLogScene() = 0;
};

} // namespace servo::firmware
