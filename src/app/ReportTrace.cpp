#include "app/ReportTrace.h"

#include <memory>

Q_LOGGING_CATEGORY(servoReports, "servo.reports", QtInfoMsg)

namespace servo::app {

namespace {

class TracingDevice : public link::HidDevice {
public:
    explicit TracingDevice(std::unique_ptr<link::HidDevice> inner) : inner_(std::move(inner)) {}

    bool WriteFile(const link::Report& report) override {
        bool ok = inner_->WriteFile(report);
        QString line = TraceLine("out", report);
        if (!ok)
            line += " (write failed)";
        qCDebug(servoReports).noquote() << line;
        return ok;
    }
    bool ReadFile(link::Report& report) override {
        bool ok = inner_->ReadFile(report);
        if (ok)
            qCDebug(servoReports).noquote() << TraceLine("in ", report);
        else
            qCDebug(servoReports).noquote() << "in  (no report: read failed or timed out)";
        return ok;
    }
    std::string ProductName() override { return inner_->ProductName(); }
    std::string VendorName() override { return inner_->VendorName(); }
    bool Lost() const override { return inner_->Lost(); }
    int DiscardStaleReports() override {
        int discarded = inner_->DiscardStaleReports();
        if (discarded > 0)
            qCDebug(servoReports).noquote()
                << QStringLiteral("in  (late replies dropped: %1)").arg(discarded);
        return discarded;
    }

private:
    std::unique_ptr<link::HidDevice> inner_;
};

} // namespace

QString TraceLine(const char* direction, const link::Report& report) {
    QString line = QString::fromLatin1(direction);
    for (std::uint8_t byte : report)
        line += QString(" %1").arg(byte, 2, 16, QChar('0')).toUpper();
    return line;
}

link::OpenResult TracingEnumerator::Open(const link::HidDeviceInfo& device) {
    link::OpenResult result = inner_.Open(device);
    if (result.device && servoReports().isDebugEnabled())
        result.device = std::make_unique<TracingDevice>(std::move(result.device));
    return result;
}

} // namespace servo::app
