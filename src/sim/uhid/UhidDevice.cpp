/*
 * Drives a virtual HID device through the Linux uhid character device. Open gets a non-blocking
 * descriptor, and Create registers the adapter with the fixed report descriptor. SendInput pushes
 * input reports, ReadEvent turns the kernel's events into UhidEvent values, and Destroy removes
 * the device. The flag created_ makes a repeated Create or Destroy a no-op and stops SendInput
 * before Create. Every event goes out as one whole uhid_event through Write, and errors come back
 * as text, empty on success.
 */
#include "sim/uhid/UhidDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/uhid.h>
#include <unistd.h>

namespace servo::sim::uhid {

namespace {

// This reads errno, so it must be called right after the failing system call, before anything else
// can change it.
std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

// Report 4 carries 63 data bytes each way, and report 5 is input-only with 19 bytes, the small
// report. With the report ID byte these make 64- and 20-byte reports. The vector is built once, on
// the first call.
const std::vector<std::uint8_t>& AdapterReportDescriptor() {
    static const std::vector<std::uint8_t> descriptor = {
        0x06, 0x00, 0xFF, // Usage Page (vendor 0xFF00)
        0x09, 0x01,       // Usage (1)
        0xA1, 0x01,       // Collection (Application)
        0x85, 0x04,       //   Report ID (4)
        0x15, 0x00,       //   Logical Minimum (0)
        0x26, 0xFF, 0x00, //   Logical Maximum (255)
        0x75, 0x08,       //   Report Size (8 bits)
        0x95, 0x3F,       //   Report Count (63)
        0x09, 0x02,       //   Usage (2)
        0x81, 0x02,       //   Input (Data, Variable, Absolute)
        0x95, 0x3F,       //   Report Count (63)
        0x09, 0x03,       //   Usage (3)
        0x91, 0x02,       //   Output (Data, Variable, Absolute)
        0x85, 0x05,       //   Report ID (5)
        0x95, 0x13,       //   Report Count (19)
        0x09, 0x04,       //   Usage (4)
        0x81, 0x02,       //   Input (Data, Variable, Absolute)
        0xC0,             // End Collection
    };
    return descriptor;
}

UhidDevice::~UhidDevice() {
    // A negative descriptor means Open never succeeded, so there is nothing to destroy or close.
    if (fd_ < 0)
        return;
    // Closing the node removes a device that is still there, so a failed destroy changes nothing.
    Destroy();
    close(fd_);
}

std::string UhidDevice::Open(const std::string& path) {
    // The descriptor is non-blocking so that ReadEvent returns with nothing when no event is
    // waiting, instead of stalling the caller.
    fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        return SystemError(path.c_str());
    return {};
}

std::string UhidDevice::Write(const void* event, std::size_t size) {
    ssize_t written = write(fd_, event, size);
    if (written < 0)
        return SystemError("write to uhid");
    // A uhid event is taken only whole, so a partial write counts as a failure.
    if (static_cast<std::size_t>(written) != size)
        return "write to uhid: short write";
    return {};
}

std::string UhidDevice::Create(const DeviceIdentity& identity) {
    if (created_)
        return {};
    uhid_event event{};
    event.type = UHID_CREATE2;
    auto& create = event.u.create2;
    // The event is zeroed and at most one byte less than the field is copied, so a long name is
    // cut short and still ends in a zero.
    std::strncpy(reinterpret_cast<char*>(create.name), identity.name.c_str(), sizeof create.name - 1);
    const std::vector<std::uint8_t>& descriptor = AdapterReportDescriptor();
    std::copy(descriptor.begin(), descriptor.end(), create.rd_data);
    create.rd_size = static_cast<__u16>(descriptor.size());
    create.bus = 0x03; // BUS_USB, as the real adapter
    create.vendor = identity.vendorId;
    create.product = identity.productId;
    std::string error = Write(&event, sizeof event);
    // created_ changes only on success, so a failed Create can be tried again.
    if (error.empty())
        created_ = true;
    return error;
}

std::string UhidDevice::Destroy() {
    if (!created_)
        return {};
    uhid_event event{};
    event.type = UHID_DESTROY;
    std::string error = Write(&event, sizeof event);
    if (error.empty())
        created_ = false;
    return error;
}

std::string UhidDevice::SendInput(const link::Report& report, std::size_t length) {
    if (!created_)
        return "the device is not there";
    // A length below the report size sends a truncated input report, which the short-reply rules
    // depend on. A larger length is capped at the report's size.
    length = std::min(length, report.size());
    uhid_event event{};
    event.type = UHID_INPUT2;
    event.u.input2.size = static_cast<__u16>(length);
    std::copy_n(report.begin(), length, event.u.input2.data);
    return Write(&event, sizeof event);
}

UhidEvent UhidDevice::ReadEvent() {
    UhidEvent result;
    uhid_event event{};
    ssize_t got = read(fd_, &event, sizeof event);
    if (got < 0) {
        // An empty queue or an interrupted read is not an error: the default UhidEvent comes back.
        if (errno == EAGAIN || errno == EINTR)
            return result;
        result.kind = UhidEvent::Kind::Failed;
        result.error = SystemError("read from uhid");
        return result;
    }
    switch (event.type) {
    case UHID_OUTPUT: {
        result.kind = UhidEvent::Kind::Output;
        // An output longer than a Report is cut to fit.
        const std::size_t size = std::min<std::size_t>(event.u.output.size, result.report.size());
        std::copy_n(event.u.output.data, size, result.report.begin());
        break;
    }
    case UHID_OPEN:
        result.kind = UhidEvent::Kind::Opened;
        break;
    case UHID_CLOSE:
        result.kind = UhidEvent::Kind::Closed;
        break;
    case UHID_START:
        result.kind = UhidEvent::Kind::Started;
        break;
    case UHID_STOP:
        result.kind = UhidEvent::Kind::Stopped;
        break;
    // Get-report and set-report requests are answered at once with EIO, so the kernel does not
    // wait on a reply that would never come. A failed answer is passed back through error.
    case UHID_GET_REPORT: {
        uhid_event reply{};
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply.id = event.u.get_report.id;
        reply.u.get_report_reply.err = EIO;
        result.kind = UhidEvent::Kind::Other;
        result.error = Write(&reply, sizeof reply);
        break;
    }
    case UHID_SET_REPORT: {
        uhid_event reply{};
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = event.u.set_report.id;
        reply.u.set_report_reply.err = EIO;
        result.kind = UhidEvent::Kind::Other;
        result.error = Write(&reply, sizeof reply);
        break;
    }
    default:
        result.kind = UhidEvent::Kind::Other;
        break;
    }
    return result;
}

} // namespace servo::sim::uhid
