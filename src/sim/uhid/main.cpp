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

#include "sim/uhid/ControlCommand.h"
#include "sim/uhid/Options.h"
#include "sim/uhid/VirtualAdapter.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace servo::sim::uhid;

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

int Run(const AdapterOptions& options) {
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
        const int timeout = adapter.MillisecondsToNextReply();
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
                ParsedControlLine parsed = ParseControlLine(line);
                if (parsed.command)
                    adapter.Execute(*parsed.command);
                else if (!parsed.error.empty())
                    Say("control: " + parsed.error);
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
    AdapterOptions options;
    std::string error = ParseAdapterOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty()) {
        std::fprintf(stderr, "servo-uhid-adapter: %s\n", error.c_str());
        return 2;
    }
    return Run(options);
}
