#include "link/HidRead.h"

namespace servo::link {

HidReadResult JudgeHidRead(int returned, std::size_t reportSize) {
    if (returned < 0)
        return HidReadResult::DeviceLost;
    if (returned == 0)
        return HidReadResult::TimedOut;
    // The adapter's input reports are whole reports. A system may pass a shorter one on as the
    // device sent it.
    if (static_cast<std::size_t>(returned) < reportSize)
        return HidReadResult::ShortReport;
    return HidReadResult::WholeReport;
}

} // namespace servo::link
