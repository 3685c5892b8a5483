#include "link/HidapiBackend.h"

#include "link/HidRead.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <hidapi.h>
#include <memory>

namespace servo::link {

namespace {

std::string ErrorText(hid_device* device, const char* fallback) {
    const wchar_t* text = hid_error(device);
    std::string message = text ? WideToUtf8(text) : std::string();
    return message.empty() ? std::string(fallback) : message;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One opened hidapi device. Reads wait at most ReadTimeoutMs, so a silent adapter cannot
// hold the window for good.
class HidapiDevice : public HidDevice {
public:
    explicit HidapiDevice(hid_device* handle) : handle_(handle) {}
    ~HidapiDevice() override { hid_close(handle_); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    bool WriteFile(const Report& report) override {
        int written = hid_write(handle_, report.data(), report.size());
        if (written < 0) {
            lost_ = true; // hidraw reports a write error only when the device has gone
            return false;
        }
        return written > 0;
    }

    bool ReadFile(Report& report) override {
        Report buffer{};
        const int read = ReadWithinTimeLimit(buffer);
        switch (JudgeHidRead(read, buffer.size())) {
        case HidReadResult::WholeReport:
            report = buffer;
            return true;
        case HidReadResult::DeviceLost:
            lost_ = true;
            return false;
        case HidReadResult::ShortReport:
        case HidReadResult::TimedOut:
            break;
        }
        return false;
    }

    void SetWaitHook(std::function<void()> hook) override { waitHook_ = std::move(hook); }

    int DiscardStaleReports() override {
        // hidapi queues the input reports that nobody has read yet; read them without waiting.
        // The bound keeps a device that never stops sending from holding the caller.
        constexpr int MostStaleReports = 64;
        Report buffer{};
        int discarded = 0;
        while (discarded < MostStaleReports) {
            int read = hid_read_timeout(handle_, buffer.data(), buffer.size(), 0);
            if (read < 0) {
                lost_ = true;
                break;
            }
            if (read == 0)
                break;
            ++discarded;
        }
        return discarded;
    }

    std::string ProductName() override { return ReadString(hid_get_product_string); }
    std::string VendorName() override { return ReadString(hid_get_manufacturer_string); }
    bool Lost() const override { return lost_; }

private:
    using StringGetter = int (*)(hid_device*, wchar_t*, size_t);

    std::string ReadString(StringGetter getter) {
        std::array<wchar_t, 256> text{};
        if (getter(handle_, text.data(), text.size()) != 0)
            return {};
        text.back() = L'\0';
        return WideToUtf8(text.data());
    }

    // hid_read_timeout over ReadTimeoutMs; with a wait hook, in slices of WaitSliceMs with the
    // hook run between them, so that the caller's window goes on answering while it waits.
    int ReadWithinTimeLimit(Report& buffer) {
        if (!waitHook_)
            return hid_read_timeout(handle_, buffer.data(), buffer.size(), ReadTimeoutMs);
        constexpr int WaitSliceMs = 10;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadTimeoutMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count();
            const int slice = static_cast<int>(std::clamp<long long>(left, 0, WaitSliceMs));
            const int read = hid_read_timeout(handle_, buffer.data(), buffer.size(), slice);
            if (read != 0 || left <= WaitSliceMs)
                return read;
            waitHook_();
        }
    }

    hid_device* handle_;
    std::function<void()> waitHook_;
    bool lost_ = false;
};

} // namespace

std::string WideToUtf8(const wchar_t* text) {
    std::string out;
    if (!text)
        return out;
    for (const wchar_t* p = text; *p; ++p) {
        char32_t c = static_cast<char32_t>(*p);
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
                ++p;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

HidapiEnumerator::HidapiEnumerator() {
    if (hid_init() != 0) {
        initError_ = ErrorText(nullptr, "hid_init failed");
        return;
    }
    initialised_ = true;
}

HidapiEnumerator::~HidapiEnumerator() {
    // At the end of the run there is nobody left to tell if hidapi fails to clean up.
    if (initialised_ && hid_exit() != 0)
        return;
}

std::vector<HidDeviceInfo> HidapiEnumerator::Enumerate() {
    std::vector<HidDeviceInfo> devices;
    if (!initialised_)
        return devices;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        if (d->path)
            devices.push_back({d->path, d->vendor_id, d->product_id});
    }
    hid_free_enumeration(list); // accepts null
    return devices;
}

OpenResult HidapiEnumerator::Open(const HidDeviceInfo& device) {
    OpenResult result;
    if (!initialised_) {
        result.error = initError_;
        return result;
    }
    hid_device* handle = hid_open_path(device.path.c_str());
    if (!handle) {
        result.error = ErrorText(nullptr, "the device could not be opened");
        return result;
    }
    // Blocking mode: reads wait for their report (up to the time limit).
    if (hid_set_nonblocking(handle, 0) != 0) {
        result.error = ErrorText(handle, "the device could not be set to blocking reads");
        hid_close(handle);
        return result;
    }
    result.device = std::make_unique<HidapiDevice>(handle);
    return result;
}

} // namespace servo::link
