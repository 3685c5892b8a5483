#pragma once

// The message log as seen from outside the window: every line the window's log receives also
// goes to the logging category "servo.log" (off by default; QT_LOGGING_RULES=
// "servo.log.debug=true" writes the lines to standard error), for support requests and for
// the system test, which reads the log of a window it cannot see.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(servoLog)

namespace servo::app {

void MirrorLogLine(const QString& line);

} // namespace servo::app
