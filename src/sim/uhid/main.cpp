// The simulated adapter as a real HID device of this Linux system, made through /dev/uhid: the
// system test runs the real tool against it in a virtual machine. Every output report the host
// writes to the device's hidraw node goes to the simulated adapter, and its reply comes back as
// an input report. Needs write access to /dev/uhid (root).
//
//   servo-uhid-adapter [--family A|B|C|D|E|none] [--ids VVVV:PPPP] [--name TEXT]
//                      [--mode N] [--control FIFO] [--unplugged] [--late-ms MS] [--verbose]
//                      [--save-flash FILE] [--save-block FILE] [--uhid PATH]
//
// --family    the servo in the adapter (default A; none: no servo); the boot loader is always there
// --ids       vendor and product id in hexadecimal (default 0471:13AA, the adapter's)
// --name      the product string (default the simulated adapter's, "Servo Programmer 1.2")
// --mode      the adapter's mode byte at power-up (default 1; 0 makes the tool set it)
// --control   a FIFO (made when missing) that takes the commands of sim/uhid/ControlCommand.h
// --unplugged start unplugged; "plug" on the FIFO plugs the adapter in
// --late-ms   how long a reply hit by a late-reply fault is held back (default 1100)
// --verbose   print every report and reply
// --save-flash, --save-block  write the boot loader's flash / the servo's block when ending
//
// It prints one line per event on standard output ("plugged", "unplugged", "opened",
// "closed", "late reply sent", ...) and ends on "quit", SIGINT or SIGTERM with a summary.

#include "link/Protocol.h"
#include "sim/SimAdapter.h"
#include "sim/SimBootLoader.h"
#include "sim/SimServo.h"
#include "sim/uhid/ControlCommand.h"
#include "sim/uhid/ReplyPump.h"
#include "sim/uhid/UhidDevice.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace servo;
using namespace servo::sim;
using namespace servo::sim::uhid;

struct Options {
    std::optional<ServoFamily> family = ServoFamily::FamilyA; // nullopt: no servo
    DeviceIdentity identity{SimAdapter().productName, link::AdapterVendorId, link::AdapterProductId};
    std::string control;
    bool startUnplugged = false;
    int lateMs = 1100;
    int mode = 1;
    bool verbose = false;
    std::string saveFlash;
    std::string saveBlock;
    std::string uhidPath = "/dev/uhid";
};

void Say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Hex(const link::Report& report) {
    std::string text;
    char byte[4];
    for (std::uint8_t b : report) {
        std::snprintf(byte, sizeof byte, "%.2X ", b);
        text += byte;
    }
    text.pop_back();
    return text;
}

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<std::uint16_t> HexWord(const std::string& text) {
    if (text.size() != 4)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return static_cast<std::uint16_t>(value);
}

// Options, or the reason they cannot be used.
std::string ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool takesValue = option == "--family" || option == "--ids" || option == "--name" ||
                                option == "--control" || option == "--late-ms" || option == "--save-flash" ||
                                option == "--save-block" || option == "--uhid" || option == "--mode";
        std::string value;
        if (takesValue) {
            if (i + 1 >= argc)
                return option + " needs a value";
            value = argv[++i];
        }
        if (option == "--family") {
            const std::string letters = "ABCDE";
            if (value == "none" || value == "NONE") {
                options.family.reset();
            } else if (value.size() == 1 &&
                       letters.find(static_cast<char>(std::toupper(value[0]))) != std::string::npos) {
                options.family =
                    static_cast<ServoFamily>(1 + letters.find(static_cast<char>(std::toupper(value[0]))));
            } else {
                return "unknown family '" + value + "': use A, B, C, D, E or none";
            }
        } else if (option == "--ids") {
            std::optional<std::uint16_t> vendor = HexWord(value.substr(0, value.find(':')));
            std::optional<std::uint16_t> product = value.find(':') == std::string::npos
                                                       ? std::nullopt
                                                       : HexWord(value.substr(value.find(':') + 1));
            if (!vendor || !product)
                return "--ids takes VVVV:PPPP in hexadecimal, not '" + value + "'";
            options.identity.vendorId = *vendor;
            options.identity.productId = *product;
        } else if (option == "--name") {
            options.identity.name = value;
        } else if (option == "--control") {
            options.control = value;
        } else if (option == "--late-ms") {
            ParsedControlLine parsed = ParseControlLine("late-ms " + value);
            if (!parsed.command)
                return "--late-ms takes a number of milliseconds, not '" + value + "'";
            options.lateMs = parsed.command->milliseconds;
        } else if (option == "--mode") {
            if (value.size() != 1 || value[0] < '0' || value[0] > '9')
                return "--mode takes a digit, not '" + value + "'";
            options.mode = value[0] - '0';
        } else if (option == "--save-flash") {
            options.saveFlash = value;
        } else if (option == "--save-block") {
            options.saveBlock = value;
        } else if (option == "--uhid") {
            options.uhidPath = value;
        } else if (option == "--unplugged") {
            options.startUnplugged = true;
        } else if (option == "--verbose") {
            options.verbose = true;
        } else {
            return "unknown option '" + option + "'";
        }
    }
    return {};
}

// Empty on success, else the reason.
std::string WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return std::string("cannot create ") + path + ": " + std::strerror(errno);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    if (!file)
        return std::string("cannot write ") + path;
    return {};
}

class VirtualAdapter {
public:
    explicit VirtualAdapter(const Options& options) : options_(options), pump_(adapter_) {
        adapter_.productName = options.identity.name;
        if (options.family) {
            servo_ = std::make_unique<SimServo>(*options.family);
            adapter_.AddPeer(servo_.get());
        }
        adapter_.AddPeer(&bootLoader_);
        pump_.lateReplyMs = options.lateMs;
    }

    std::string Open() { return device_.Open(options_.uhidPath); }
    int Descriptor() const { return device_.Descriptor(); }
    bool Quitting() const { return quitting_; }
    std::optional<std::int64_t> HeldUntil() const { return pump_.HeldUntil(); }

    void Plug() {
        if (adapter_.Plugged())
            return;
        // Unplugging took the adapter's power: it comes back in its power-up mode.
        adapter_.stateBlock[0] = static_cast<std::uint8_t>(options_.mode);
        adapter_.Plug();
        pump_.Forget();
        std::string error = device_.Create(options_.identity);
        if (!error.empty()) {
            adapter_.Unplug();
            Say("cannot plug in: " + error);
            return;
        }
        char line[128];
        std::snprintf(line, sizeof line, "plugged %.4X:%.4X", options_.identity.vendorId,
                      options_.identity.productId);
        Say(line);
    }

    void Unplug(const char* why = "") {
        adapter_.Unplug();
        pump_.Forget();
        if (!device_.Created())
            return;
        std::string error = device_.Destroy();
        Say(error.empty() ? std::string("unplugged") + why : "cannot unplug: " + error);
    }

    // Returns false when the uhid node failed for good.
    bool OnDeviceReadable() {
        for (;;) {
            UhidEvent event = device_.ReadEvent();
            switch (event.kind) {
            case UhidEvent::Kind::None:
                return true;
            case UhidEvent::Kind::Failed:
                Say(event.error);
                return false;
            case UhidEvent::Kind::Output:
                OnOutputReport(event.report);
                break;
            case UhidEvent::Kind::Opened:
                Say("opened");
                break;
            case UhidEvent::Kind::Closed:
                Say("closed");
                break;
            case UhidEvent::Kind::Started:
            case UhidEvent::Kind::Stopped:
                break;
            case UhidEvent::Kind::Other:
                if (!event.error.empty())
                    Say(event.error);
                break;
            }
        }
    }

    void OnTime() { Send(pump_.Due(NowMs()), true); }

    void Execute(const std::string& line) {
        ParsedControlLine parsed = ParseControlLine(line);
        if (!parsed.command) {
            if (!parsed.error.empty())
                Say("control: " + parsed.error);
            return;
        }
        const ControlCommand& command = *parsed.command;
        switch (command.kind) {
        case ControlCommand::Kind::Plug:
            Plug();
            break;
        case ControlCommand::Kind::Unplug:
            Unplug();
            break;
        case ControlCommand::Kind::ServoIn:
        case ControlCommand::Kind::ServoOut:
            if (!servo_) {
                Say("control: there is no servo");
                break;
            }
            servo_->plugged = command.kind == ControlCommand::Kind::ServoIn;
            Say(servo_->plugged ? "servo in" : "servo out");
            break;
        case ControlCommand::Kind::Fault: {
            const FaultRule& rule = *command.fault;
            adapter_.InjectFault(rule);
            char where[32] = "any command";
            if (rule.command)
                std::snprintf(where, sizeof where, "command %.2X", *rule.command);
            char text[128];
            std::snprintf(text, sizeof text, "fault %s on %s: skips %d, then hits %d (0: all)",
                          FaultKindWord(rule.kind), where, rule.occurrence, rule.count);
            Say(text);
            break;
        }
        case ControlCommand::Kind::ClearFaults:
            adapter_.ClearFaults();
            Say("faults cleared");
            break;
        case ControlCommand::Kind::LateMs:
            pump_.lateReplyMs = command.milliseconds;
            Say("late replies held back " + std::to_string(command.milliseconds) + " ms");
            break;
        case ControlCommand::Kind::SaveFlash:
            Report(SaveFlash(command.path), "saved flash " + command.path);
            break;
        case ControlCommand::Kind::SaveBlock:
            Report(SaveBlock(command.path), "saved block " + command.path);
            break;
        case ControlCommand::Kind::Quit:
            quitting_ = true;
            break;
        }
    }

    std::string SaveFlash(const std::string& path) const {
        return WriteBytes(path, bootLoader_.flash.data(), bootLoader_.flash.size());
    }
    std::string SaveBlock(const std::string& path) const {
        if (!servo_)
            return "there is no servo";
        return WriteBytes(path, servo_->block.data(), servo_->block.size());
    }

    void Summary() const {
        Say("reports received " + std::to_string(reportsReceived_) + ", replies sent " +
            std::to_string(repliesSent_) + ", late replies " + std::to_string(lateReplies_));
    }

private:
    static void Report(const std::string& error, const std::string& done) {
        Say(error.empty() ? done : error);
    }

    void OnOutputReport(const link::Report& report) {
        ++reportsReceived_;
        if (options_.verbose)
            Say("out " + Hex(report));
        const bool heldBefore = pump_.HeldUntil().has_value();
        const std::int64_t now = NowMs();
        Send(pump_.OnOutputReport(report, now), false);
        if (!heldBefore && pump_.HeldUntil()) {
            heldSince_ = now;
            char line[64];
            std::snprintf(line, sizeof line, "late reply to command %.2X held back %d ms", report[1],
                          pump_.lateReplyMs);
            Say(line);
        }
        if (!adapter_.Plugged())
            Unplug(" (before the reply)");
    }

    void Send(const std::vector<link::Report>& replies, bool late) {
        for (std::size_t i = 0; i < replies.size(); ++i) {
            std::string error = device_.SendInput(replies[i]);
            if (!error.empty()) {
                Say("cannot send a reply: " + error);
                continue;
            }
            ++repliesSent_;
            if (late && i == 0) {
                ++lateReplies_;
                Say("late reply sent after " + std::to_string(NowMs() - heldSince_) + " ms");
            }
            if (options_.verbose)
                Say("in  " + Hex(replies[i]));
        }
    }

    const Options& options_;
    SimAdapter adapter_;
    std::unique_ptr<SimServo> servo_;
    SimBootLoader bootLoader_;
    ReplyPump pump_;
    UhidDevice device_;
    bool quitting_ = false;
    std::int64_t heldSince_ = 0;
    int reportsReceived_ = 0;
    int repliesSent_ = 0;
    int lateReplies_ = 0;
};

// Opens the control FIFO, making it when missing. Read and write, so it never reports the end
// of input when a writer closes it.
int OpenControl(const std::string& path, std::string& error) {
    if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
        error = "cannot make " + path + ": " + std::strerror(errno);
        return -1;
    }
    int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        error = "cannot open " + path + ": " + std::strerror(errno);
    return fd;
}

int SignalDescriptor() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0)
        return -1;
    return signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

int Run(const Options& options) {
    VirtualAdapter adapter(options);
    std::string error = adapter.Open();
    if (!error.empty()) {
        Say(error);
        return 1;
    }
    int control = -1;
    if (!options.control.empty()) {
        control = OpenControl(options.control, error);
        if (control < 0) {
            Say(error);
            return 1;
        }
    }
    const int signals = SignalDescriptor();
    if (signals < 0) {
        Say(std::string("cannot take signals: ") + std::strerror(errno));
        return 1;
    }
    if (!options.startUnplugged)
        adapter.Plug();

    std::string pending; // control text up to the next line end
    int result = 0;
    while (!adapter.Quitting()) {
        int timeout = -1;
        if (std::optional<std::int64_t> due = adapter.HeldUntil())
            timeout = static_cast<int>(std::max<std::int64_t>(0, *due - NowMs()));
        pollfd fds[3] = {{adapter.Descriptor(), POLLIN, 0}, {signals, POLLIN, 0}, {control, POLLIN, 0}};
        int ready = poll(fds, control >= 0 ? 3 : 2, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            Say(std::string("poll: ") + std::strerror(errno));
            result = 1;
            break;
        }
        adapter.OnTime();
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            if (!adapter.OnDeviceReadable()) {
                result = 1;
                break;
            }
        }
        if (fds[1].revents & POLLIN) {
            Say("ending on a signal");
            break;
        }
        if (control >= 0 && (fds[2].revents & POLLIN)) {
            char buffer[512];
            ssize_t got = read(control, buffer, sizeof buffer);
            if (got < 0 && errno != EAGAIN && errno != EINTR) {
                Say(std::string("control: ") + std::strerror(errno));
                result = 1;
                break;
            }
            if (got > 0)
                pending.append(buffer, static_cast<std::size_t>(got));
            std::size_t end;
            while (!adapter.Quitting() && (end = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                adapter.Execute(line);
            }
        }
    }
    adapter.Unplug();
    if (!options.saveFlash.empty()) {
        error = adapter.SaveFlash(options.saveFlash);
        Say(error.empty() ? "saved flash " + options.saveFlash : error);
        result = error.empty() ? result : 1;
    }
    if (!options.saveBlock.empty()) {
        error = adapter.SaveBlock(options.saveBlock);
        Say(error.empty() ? "saved block " + options.saveBlock : error);
        result = error.empty() ? result : 1;
    }
    adapter.Summary();
    if (control >= 0)
        close(control);
    close(signals);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error = ParseOptions(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "servo-uhid-adapter: %s\n", error.c_str());
        return 2;
    }
    return Run(options);
}
