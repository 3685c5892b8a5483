/*
 * Lists and opens the simulated adapter. Its path carries the attachment number, so after a replug
 * an older path no longer matches and cannot be opened.
 */
#include "sim/SimDevice.h"

#include <memory>

namespace servo::sim {

namespace {
const std::string AdapterPathPrefix = "sim:adapter:";
}

std::vector<link::HidDeviceInfo> SimEnumerator::Enumerate() {
    std::vector<link::HidDeviceInfo> devices = otherDevices;
    if (adapter_.Plugged()) {
        devices.push_back({AdapterPathPrefix + std::to_string(adapter_.Attachment()), link::AdapterVendorId,
                           link::AdapterProductId});
    }
    return devices;
}

link::OpenResult SimEnumerator::Open(const link::HidDeviceInfo& device) {
    link::OpenResult result;
    std::string current = AdapterPathPrefix + std::to_string(adapter_.Attachment());
    // The other devices, and paths from an earlier attachment, fail here.
    if (!adapter_.Plugged() || device.path != current) {
        result.error = "No such device";
        return result;
    }
    if (!adapter_.openError.empty()) {
        result.error = adapter_.openError;
        return result;
    }
    // The device is tied to this attachment and reports itself lost once the adapter is unplugged
    // or plugged in again.
    result.device = std::make_unique<SimDevice>(adapter_, adapter_.Attachment());
    return result;
}

} // namespace servo::sim
