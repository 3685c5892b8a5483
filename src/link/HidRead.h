#pragma once

// What one read of an input report came to, from what the HID library's read returned: the
// number of bytes read, 0 when its time limit passed, or a negative value on an error. Plain
// arithmetic, so that it is tested without a HID library.

#include <cstddef>

namespace servo::link {

enum class HidReadResult {
    WholeReport, // as many bytes as the report has: the answer
    ShortReport, // fewer bytes: the report's missing bytes would read as zeros, so no answer
    TimedOut,    // nothing came before the time limit
    DeviceLost,  // the read failed: the device has gone
};

// `returned`: the read's return value; `reportSize`: the size of the buffer it was given.
HidReadResult JudgeHidRead(int returned, std::size_t reportSize);

} // namespace servo::link
