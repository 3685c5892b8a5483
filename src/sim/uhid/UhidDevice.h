#pragma once

// A HID device made by this process through the kernel's /dev/uhid: created with a name, ids
// and a report descriptor, it appears to the system as a real HID device with its hidraw node;
// the host's output reports arrive here and input reports go back from here. Linux only.

#include "link/Protocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace servo::sim::uhid {

// The adapter's report descriptor: vendor page 0xFF00, report id 4, one 63-byte input report
// and one 63-byte output report (64 bytes each with the report id). For the tests it also
// declares report id 5, a 19-byte input report (20 with the id) that the adapter sends only
// when told (small-report on the control FIFO): a whole report that is shorter than a reply.
const std::vector<std::uint8_t>& AdapterReportDescriptor();
inline constexpr std::uint8_t SmallReportId = 5;
inline constexpr std::size_t SmallReportSize = 20;

struct DeviceIdentity {
    std::string name; // what the host reads as the product string
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// One event from the kernel, as far as the adapter cares.
struct UhidEvent {
    enum class Kind { None, Output, Opened, Closed, Started, Stopped, Other, Failed };
    Kind kind = Kind::None;
    link::Report report{}; // Output: the report, report id first (shorter ones padded with 0)
    std::string error;     // Failed: the system's reason
};

class UhidDevice {
public:
    UhidDevice() = default;
    ~UhidDevice();
    UhidDevice(const UhidDevice&) = delete;
    UhidDevice& operator=(const UhidDevice&) = delete;

    // Opens the uhid node. Empty on success, else the system's reason.
    std::string Open(const std::string& path = "/dev/uhid");
    int Descriptor() const { return fd_; }

    // Makes the device appear / disappear. Empty on success, else the reason.
    std::string Create(const DeviceIdentity& identity);
    std::string Destroy();
    bool Created() const { return created_; }

    // Sends one input report (report id first), or only its first `length` bytes. Empty on
    // success, else the reason.
    std::string SendInput(const link::Report& report, std::size_t length = link::ReportSize);

    // Reads the next event; call when the descriptor is readable. Requests for feature reports
    // are answered here with an error: the adapter has none.
    UhidEvent ReadEvent();

private:
    std::string Write(const void* event, std::size_t size);

    int fd_ = -1;
    bool created_ = false;
};

} // namespace servo::sim::uhid
