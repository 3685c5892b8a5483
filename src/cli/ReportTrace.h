#pragma once

// The report trace of the command line (--trace): every report out and in, as hex, one line
// each on the message stream, in the form of the window's trace ("out 04 8A 00 ...",
// "in  04 01 00 ...").

#include "link/ForwardingDevice.h"

#include <ostream>
#include <string>

namespace servo::cli {

class TracingEnumerator : public link::WrappingEnumerator {
public:
    TracingEnumerator(link::HidEnumerator& inner, std::ostream& trace);
};

// One report as a trace line.
std::string TraceLine(const char* direction, const link::Report& report);

} // namespace servo::cli
