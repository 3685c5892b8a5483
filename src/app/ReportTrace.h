#pragma once

// The report trace for bug reports: every report out and in, as hex, under the logging
// category "servo.reports" (off by default; QT_LOGGING_RULES="servo.reports.debug=true").
// It wraps the HID enumerator, so every device it opens is traced.

#include "link/ForwardingDevice.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(servoReports)

namespace servo::app {

class TracingEnumerator : public link::WrappingEnumerator {
public:
    explicit TracingEnumerator(link::HidEnumerator& inner);
};

// "out 04 8A 00 00 04 ..." / "in 04 01 00 ...": one report as it would appear in the trace.
QString TraceLine(const char* direction, const link::Report& report);

} // namespace servo::app
