/*
 * Traces the HID reports of every opened device to servo.reports while its debug level is on.
 * TracingEnumerator wraps each device the inner enumerator opens in a TracingDevice. That device
 * forwards writes, reads and stale-report discards to the real device and logs one hex line after
 * each call.
 */
#include "app/ReportTrace.h"

#include <memory>

Q_LOGGING_CATEGORY(servoReports, "servo.reports", QtInfoMsg)

namespace servo::app {

namespace {

class TracingDevice : public link::ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;

    bool WriteFile(const link::Report& report) override {
        // The write runs first so that the trace can say whether it failed; the line is logged
        // either way.
        bool ok = Inner().WriteFile(report);
        QString line = TraceLine("out", report);
        if (!ok)
            line += " (write failed)";
        qCDebug(servoReports).noquote() << line;
        return ok;
    }
    bool ReadFile(link::Report& report) override {
        bool ok = Inner().ReadFile(report);
        if (ok)
            qCDebug(servoReports).noquote() << TraceLine("in ", report);
        else
            qCDebug(servoReports).noquote() << "in  (no report: read failed or timed out)";
        return ok;
    }
    int DiscardStaleReports() override {
        // A count is logged only when it is above zero, so flushes that drop nothing leave no
        // trace.
        int discarded = Inner().DiscardStaleReports();
        if (discarded > 0)
            qCDebug(servoReports).noquote()
                << QStringLiteral("in  (late replies dropped: %1)").arg(discarded);
        return discarded;
    }
};

} // namespace

QString TraceLine(const char* direction, const link::Report& report) {
    QString line = QString::fromLatin1(direction);
    // Each byte becomes a space and two uppercase hex digits: 0x8A gives " 8A" and 4 gives " 04".
    for (std::uint8_t byte : report)
        line += QString(" %1").arg(byte, 2, 16, QChar('0')).toUpper();
    return line;
}

TracingEnumerator::TracingEnumerator(link::HidEnumerator& inner)
    : WrappingEnumerator(inner,
                         [](std::unique_ptr<link::HidDevice> device) -> std::unique_ptr<link::HidDevice> {
                             // The category is checked once, when the device opens. Enabling it
                             // later does not trace a device that is already open, and with
                             // tracing off the device comes back unwrapped.
                             if (!servoReports().isDebugEnabled())
                                 return device;
                             return std::make_unique<TracingDevice>(std::move(device));
                         }) {}

} // namespace servo::app
