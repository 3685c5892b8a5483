/*
 * Runs the command-line program as a function over the streams and hooks of an Environment. RunCli
 * parses the arguments, answers help and version, refuses a servo-changing command that cannot be
 * confirmed, and runs check without any adapter. Every other command goes through RunWith, over
 * either a simulated world's enumerator or the hardware one; the hardware one is used only after
 * the instance lock is taken, for any command but list. RunWith stacks the enumerators: the base,
 * then one that passes each opened device through env.wrapDevice, then the tracer when asked for,
 * and hands the top one to List or to a CommandRunner.
 */
#include "cli/Cli.h"

#include "cli/CommandLine.h"
#include "cli/CommandRunner.h"
#include "cli/ConsolePlatform.h"
#include "firmware/FirmwareSummary.h"
#include "cli/ReportTrace.h"
#include "link/Protocol.h"

namespace servo::cli {

namespace {

// The hint of the window's log for an adapter the system does not let us open.
constexpr const char* OpenHint = "On Linux install the udev rule (see README) and plug the adapter in again.";
// Printed bare, without the program-name prefix that Message adds.
constexpr const char* LockHeld = "Servo Programmer is already running.";

std::string Message(const std::string& text) {
    return std::string(ProgramName) + ": " + text + "\n";
}

// This command needs no adapter. The parser guarantees it exactly one argument, the firmware file
// path.
int Check(const Options& options, Environment& env) {
    ConsolePlatform platform(env.err);
    cipher::TXAes xs1(platform);
    const std::string& path = options.arguments.front();
    const firmware::FirmwareSummary summary = firmware::SummariseFirmwareFile(xs1, path);
    if (summary.problem) {
        env.err << Message(path + ": " + *summary.problem);
        return ExitFailed;
    }
    env.out << firmware::SummaryText(summary) << std::flush;
    return ExitDone;
}

// Every adapter present: path, product and vendor name; for one that cannot be opened, the
// system's reason and the hint.
int List(link::HidEnumerator& hid, Environment& env) {
    int opened = 0, found = 0;
    for (const link::HidDeviceInfo& device : hid.Enumerate()) {
        if (device.vendorId != link::AdapterVendorId || device.productId != link::AdapterProductId)
            continue;
        ++found;
        link::OpenResult result = hid.Open(device);
        if (!result.device) {
            env.out << device.path << "\t(cannot be opened)\n";
            env.err << Message(device.path + " cannot be opened (" + result.error + "). " + OpenHint);
            continue;
        }
        ++opened;
        env.out << device.path << '\t' << result.device->ProductName() << '\t' << result.device->VendorName()
                << '\n';
    }
    env.out << std::flush;
    if (found == 0)
        env.err << Message("No adapter found.");
    // Adapters that are found but cannot be opened still count as no adapter.
    return opened > 0 ? ExitDone : ExitNoAdapter;
}

int RunWith(const Options& options, Environment& env, link::HidEnumerator& base) {
    // With no wrapDevice hook set, each device passes through unchanged.
    link::WrappingEnumerator wrapped(base, [&env](std::unique_ptr<link::HidDevice> device) {
        return env.wrapDevice ? env.wrapDevice(std::move(device)) : std::move(device);
    });
    // Always built, but only used with --trace; it sits above the wrapping enumerator.
    TracingEnumerator traced(wrapped, env.err);
    link::HidEnumerator& hid = options.trace ? static_cast<link::HidEnumerator&>(traced) : wrapped;
    if (options.command == Command::List)
        return List(hid, env);
    CommandRunner runner(options, env, hid);
    return runner.Run();
}

} // namespace

int RunCli(const std::vector<std::string>& args, Environment& env) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.options) {
        env.err << parsed.error << '\n' << std::flush;
        return ExitUsage;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        env.out << HelpText() << std::flush;
        return ExitDone;
    }
    if (options.version) {
        env.out << VersionText() << std::flush;
        return ExitDone;
    }
    // Never wait for an answer that cannot come.
    if (ChangesServo(options.command) && !options.yes && !env.inIsTerminal) {
        env.err << Message(
                       "standard input is not a terminal, so there is no one to confirm: add --yes to change "
                       "the servo without asking.")
                << std::flush;
        return ExitUsage;
    }
    // Handled before the simulator, the lock and the HID library, none of which it needs.
    if (options.command == Command::Check)
        return Check(options, env);

    if (options.sim) {
        std::unique_ptr<SimWorld> own;
        SimWorld* world = env.sim;
        // A world from the environment outlives the run; otherwise one is built from the --sim
        // family and lasts only for this call.
        if (!world) {
            own = std::make_unique<SimWorld>(*options.sim);
            world = own.get();
        }
        int status = RunWith(options, env, world->enumerator);
        if (options.simSave) {
            const std::string error = world->Save(*options.simSave);
            if (!error.empty()) {
                env.err << Message(error);
                // A failed save turns only a successful run into a failure; an earlier error
                // status stays as it was.
                if (status == ExitDone)
                    status = ExitFailed;
            }
        }
        env.err << std::flush;
        return status;
    }

    // list and --sim runs skip the lock, and an unset hook means no lock.
    if (options.command != Command::List && env.takeInstanceLock && !env.takeInstanceLock()) {
        env.err << LockHeld << '\n' << std::flush;
        return ExitBusy;
    }
    std::string error;
    // An unset hook gives no enumerator and the same message, without a reason.
    std::unique_ptr<link::HidEnumerator> hardware = env.openHardware ? env.openHardware(error) : nullptr;
    if (!hardware) {
        env.err << Message("the HID library could not start" + (error.empty() ? "" : ": " + error))
                << std::flush;
        return ExitNoAdapter;
    }
    const int status = RunWith(options, env, *hardware);
    env.err << std::flush;
    return status;
}

} // namespace servo::cli
