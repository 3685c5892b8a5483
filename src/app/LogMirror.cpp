/*
 * Writes each log line unquoted at debug level, below the category's info default.
 */
#include "app/LogMirror.h"

Q_LOGGING_CATEGORY(servoLog, "servo.log", QtInfoMsg)

namespace servo::app {

void MirrorLogLine(const QString& line) {
    qCDebug(servoLog).noquote() << line;
}

} // namespace servo::app
