// The exit status of servo-programmer-cli for each way the adapter, the servo or the boot
// loader fails, and the message on standard error that says why: the simulated adapter in the
// process, with one fault switched on.

#include "cli/CliFiles.h"
#include "cli/CliRig.h"
#include "link/Protocol.h"
#include "sim/DemoFirmware.h"

#include <functional>
#include <gtest/gtest.h>

namespace servo::testing {
namespace {

using cli::ExitFailed;
using cli::ExitNoAdapter;
using cli::ExitNoServo;
namespace Cmd = link::Cmd;
using sim::FaultKind;
using sim::FaultRule;

// Changes the simulated adapter before the run.
using Arrange = std::function<void(sim::SimAdapter&)>;

// An adapter in mode 0 that takes the mode write but keeps its mode: it never reads 1.
void ModeNeverSet(sim::SimAdapter& adapter) {
    adapter.stateBlock[0] = 0;
    adapter.modeWriteTakes = false;
}

Arrange Fault(FaultKind kind, std::uint8_t command, int occurrence = 0, int count = 1) {
    return
        [=](sim::SimAdapter& adapter) { adapter.InjectFault(FaultRule(kind, command, occurrence, count)); };
}

struct Case {
    const char* what;
    const char* sim; // --sim
    Arrange arrange;
    std::vector<std::string> args;
    int status;
    const char* err; // expected within standard error
    // The command line's own message for a failure that left no log line: where the session
    // has printed why, it does not follow ("" for none).
    const char* notErr;
};

TEST(CliExitStatus, EachFailureHasItsStatusAndItsMessage) {
    TempDir dir;
    const std::string firmware = WriteFirmwareFile(dir, "demo.sfw", sim::DemoFirmwareText());
    const std::string settings = WriteText(dir, "a.json", CliRig("A").Run({"read", "--json"}).out);
    const std::string dump = WriteDump(dir, "a.svc", "SV-A100", std::vector<std::uint8_t>(95, 1));
    const char* const notReady = "The adapter was found but did not get ready (its mode cannot be set).";
    const Case cases[] = {
        {"the mode byte never reads 1", "A", ModeNeverSet, {"info"}, ExitNoAdapter, notReady, ""},
        {"the mode byte never reads 1, default",
         "A",
         ModeNeverSet,
         {"--yes", "default"},
         ExitNoAdapter,
         notReady,
         ""},
        {"the mode byte never reads 1, flash",
         "A",
         ModeNeverSet,
         {"--yes", "flash", firmware},
         ExitNoAdapter,
         notReady,
         ""},
        {"a mode the tool does not know",
         "A",
         [](sim::SimAdapter& adapter) { adapter.stateBlock[0] = 2; },
         {"read"},
         ExitNoAdapter,
         notReady,
         ""},
        {"no answer to the adapter's state",
         "A",
         Fault(FaultKind::NoAnswer, Cmd::ReadAdapterState),
         {"info"},
         ExitNoAdapter,
         notReady,
         ""},
        {"no answer to any status query",
         "A",
         Fault(FaultKind::NoAnswer, Cmd::StatusQuery, 0, 0),
         {"info"},
         ExitNoServo,
         "No servo identified.",
         ""},
        {"the parameters cannot be read",
         "A",
         Fault(FaultKind::ReadFails, Cmd::ReadMemory, 0, 0),
         {"read"},
         ExitFailed,
         "Error 03:Can't read parameter!",
         "could not be read"},
        {"the write of a change fails",
         "A",
         Fault(FaultKind::WriteFails, Cmd::WriteMemory),
         {"--yes", "set", "travel=100"},
         ExitFailed,
         "Error 06:Can't write parameter!",
         "The settings were not written."},
        {"the write of a settings file fails",
         "A",
         Fault(FaultKind::WriteFails, Cmd::WriteMemory),
         {"--yes", "write", settings},
         ExitFailed,
         "Error 06:Can't write parameter!",
         "The settings were not written."},
        {"the write of a service dump fails",
         "A",
         Fault(FaultKind::WriteFails, Cmd::WriteMemory),
         {"--yes", "import", dump},
         ExitFailed,
         "Error 507:Can't write parameter!",
         "The service dump was not written."},
        {"the servo refuses the default",
         "B",
         Fault(FaultKind::Refused, Cmd::RestoreDefaults),
         {"--yes", "default"},
         ExitFailed,
         "Error! Can't set default!",
         "The adapter took no command"},
        {"the boot loader does not answer",
         "A",
         Fault(FaultKind::NoAnswer, Cmd::BootVersion),
         {"--yes", "flash", firmware},
         ExitFailed,
         "Boot Version:ERROR!",
         "The firmware was not updated."},
        {"a data record is not acknowledged",
         "A",
         Fault(FaultKind::NoAnswer, Cmd::FirmwareRecord, 2),
         {"--yes", "flash", firmware},
         ExitFailed,
         "Error Update-02 Write error.",
         "The firmware was not updated."},
    };
    for (const Case& c : cases) {
        CliRig rig(c.sim);
        c.arrange(rig.world->adapter);
        const CliResult result = rig.Run(c.args);
        SCOPED_TRACE(std::string(c.what) + "\nout: " + result.out + "\nerr: " + result.err);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(Contains(result.err, c.err));
        if (*c.notErr) {
            EXPECT_FALSE(Contains(result.err, c.notErr));
        }
    }
}

} // namespace
} // namespace servo::testing
