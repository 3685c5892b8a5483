// One thing at a time: events that come while a command runs wait for its end, commands that
// come then are refused. The front end's waits let its event loop run, so a timer tick, a look
// at the devices or another click can arrive in the middle of a command; here they arrive from
// the device, just before one of the command's reports goes out.

#include "session/Session.h"
#include "sim/SimServo.h"
#include "support/OutcomeNames.h"
#include "support/ServiceDumps.h"
#include "support/StepRig.h"
#include "support/TempDir.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace servo::testing {
namespace {

using namespace results;
using link::Cmd::ReadMemory;
using link::Cmd::StatusQuery;
using ::testing::ElementsAre;

// An identified FamilyA servo, the poll running, and a record of the command's start and end.
class OneAtATimeTest : public ::testing::Test {
public:
    OneAtATimeTest() {
        rig.adapter.AddPeer(&servo);
        rig.PlugAdapter();
        rig.Tick();
        rig.session.OnCommandRunning([this](bool running) {
            told.push_back(running);
            (running ? commandStart : commandEnd) = rig.adapter.received.size();
            // A tick delivered after the command comes a poll interval after the previous one.
            if (!running)
                rig.state.LastTickTime = rig.platform.Now() - std::chrono::milliseconds(link::PollIntervalMs);
        });
    }
    void SetUp() override {
        ASSERT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA);
        ASSERT_TRUE(rig.tmr1.Enabled());
    }

    // Runs `action` once, just before the first report with this command code goes out.
    void AtFirst(std::uint8_t command, std::function<void()> action) {
        rig.beforeWrite = [this, command, action, done = false](const link::Report& report) mutable {
            if (done || report[1] != command)
                return;
            done = true;
            action();
        };
    }
    std::size_t StatusQueries(std::size_t from, std::size_t to) const {
        std::size_t n = 0;
        for (std::size_t i = from; i < to; ++i)
            n += rig.adapter.received[i][1] == StatusQuery;
        return n;
    }

    StepRig rig;
    sim::SimServo servo{ServoFamily::FamilyA};
    TempDir dir;
    std::vector<bool> told;                       // what OnCommandRunning was told
    std::size_t commandStart = 0, commandEnd = 0; // reports received when the command started, ended
};

// --- A poll tick in the middle of a command ----------------------------------------------------

struct TickCase {
    const char* name;
    std::uint8_t firstReport; // the first report of this code the command sends: the ticks arrive there
    std::function<std::string(StepRig&, const std::string& dumpPath)> command;
    std::string result;
    std::size_t queriesAfter; // 1: the poll timer is on at the command's end; 0: it is off
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class TickDuringCommandTest : public OneAtATimeTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickDuringCommandTest, WaitsForTheCommandAndRunsOnceIfThePollTimerIsStillOn) {
    const TickCase& c = GetParam();
    const std::string dump = dir.Write("a.svc", EncryptDumpText(DumpText("SV-A100", {1, 2, 3})));
    AtFirst(c.firstReport, [this] {
        rig.Tick();
        rig.Tick();
        EXPECT_FALSE(rig.state.PollInProgress);
    });

    EXPECT_EQ(c.command(rig, dump), c.result);

    EXPECT_THAT(told, ElementsAre(true, false));
    EXPECT_EQ(StatusQueries(commandStart, commandEnd), 0u) << "no poll inside the command";
    EXPECT_EQ(StatusQueries(commandEnd, rig.adapter.received.size()), c.queriesAfter);
    EXPECT_TRUE(rig.session.Idle());
}

INSTANTIATE_TEST_SUITE_P(Commands, TickDuringCommandTest,
                         ::testing::Values(
                             // Write stops the poll until its restart.
                             TickCase{"Write", ReadMemory,
                                      [](StepRig& r, const std::string&) {
                                          return std::string(Name(r.session.Write(r.view).outcome));
                                      },
                                      "Done", 0},
                             // The dump's write turns the poll back on at its end.
                             TickCase{"WriteServiceDump", link::Cmd::WriteMemory,
                                      [](StepRig& r, const std::string& dump) {
                                          return std::string(Name(r.session.WriteServiceDump(dump).outcome));
                                      },
                                      "Done", 1},
                             // RestoreDefaults leaves the poll running.
                             TickCase{"RestoreDefaults", link::Cmd::RestoreDefaults,
                                      [](StepRig& r, const std::string&) {
                                          return std::string(Name(r.session.RestoreDefaults().outcome));
                                      },
                                      "Done", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OneAtATimeTest, ARestartTickDuringWriteWaitsAndThenStartsThePollAgain) {
    AtFirst(link::Cmd::WriteMemory, [this] { rig.session.RestartTick(); });
    rig.session.Write(rig.view);
    EXPECT_TRUE(rig.tmr1.Enabled());
    EXPECT_FALSE(rig.tmr2.Enabled()) << "the restart tick ran after the Write armed it";
}

// --- Another command in the middle of a command ------------------------------------------------

struct SecondCase {
    const char* name;
    // Asks for the command (directly, or through the window's buttons) and returns its outcome's
    // name ("" for a button that returns nothing).
    std::function<std::string(OneAtATimeTest&, StepRig&, const std::string& file)> ask;
    std::string result;
};

void PrintTo(const SecondCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandDuringCommandTest : public OneAtATimeTest, public ::testing::WithParamInterface<SecondCase> {};

TEST_P(CommandDuringCommandTest, IsRefusedAndTheFirstCompletes) {
    const SecondCase& c = GetParam();
    // Any file the second command or its dialog would take.
    const std::string file = dir.Write("in.svo", std::vector<std::uint8_t>(95, 0x42));
    rig.platform.openAnswers = {file};
    rig.platform.saveAnswers = {dir.File("out.svo")};
    // Shift held and a keyword typed: the buttons' dialogs and keywords are on offer.
    rig.platform.shift = true;
    rig.view.typed = "kvhumb";
    const std::vector<std::uint8_t> blockBefore(rig.session.ParamBlock().begin(),
                                                rig.session.ParamBlock().end());

    AtFirst(ReadMemory, [&] {
        EXPECT_TRUE(rig.session.CommandRunning());
        EXPECT_FALSE(rig.session.Idle());
        const std::size_t reports = rig.adapter.received.size();
        const std::size_t mark = rig.Mark();
        EXPECT_EQ(c.ask(*this, rig, file), c.result);
        EXPECT_EQ(rig.adapter.received.size(), reports) << "nothing sent";
        EXPECT_TRUE(rig.StepsSince(mark).empty()) << "nothing told";
        EXPECT_TRUE(rig.platform.openFilterIndexes.empty()) << "no dialog";
        EXPECT_TRUE(rig.platform.saveFilterIndexes.empty()) << "no dialog";
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.svo"));
        EXPECT_TRUE(std::equal(blockBefore.begin(), blockBefore.end(), rig.session.ParamBlock().begin()));
    });

    const WriteResult first = rig.session.Write(rig.view);

    EXPECT_EQ(first.outcome, WriteOutcome::Done);
    ASSERT_EQ(servo.writes.size(), 2u);
    EXPECT_THAT(told, ElementsAre(true, false)) << "a refused command is not a command that ran";
}

std::string Outcome(const auto& result) {
    return Name(result.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandDuringCommandTest,
    ::testing::Values(
        SecondCase{"Read", [](auto&, StepRig& r, auto&) { return Outcome(r.session.Read()); }, "Busy"},
        SecondCase{"Write", [](auto&, StepRig& r, auto&) { return Outcome(r.session.Write(r.view)); },
                   "Busy"},
        SecondCase{
            "WriteServiceDump",
            [](auto&, StepRig& r, const std::string& f) { return Outcome(r.session.WriteServiceDump(f)); },
            "Busy"},
        SecondCase{"RestoreDefaults",
                   [](auto&, StepRig& r, auto&) { return Outcome(r.session.RestoreDefaults()); }, "Busy"},
        SecondCase{"Open", [](auto&, StepRig& r, const std::string& f) { return Outcome(r.session.Open(f)); },
                   "Busy"},
        SecondCase{"Save",
                   [](OneAtATimeTest& t, StepRig& r, auto&) {
                       return Outcome(r.session.Save(t.dir.File("out.svo"), r.view));
                   },
                   "Busy"},
        SecondCase{"ServiceKeyword",
                   [](auto&, StepRig& r, auto&) {
                       return std::string(
                           r.session.RunServiceKeyword(files::SaveKeyword::RedLed) ? "ran" : "refused");
                   },
                   "refused"},
        SecondCase{
            "UpdateFirmware",
            [](auto&, StepRig& r, const std::string& f) { return Outcome(r.session.UpdateFirmware(f, firmware::ApproveAll())); },
            "Busy"},
        // The buttons show no dialog while a command runs.
        SecondCase{"WriteButtonWithShift",
                   [](auto&, StepRig& r, auto&) {
                       r.buttons.Write();
                       return std::string();
                   },
                   ""},
        SecondCase{"OpenButton",
                   [](auto&, StepRig& r, auto&) {
                       r.buttons.Open();
                       return std::string();
                   },
                   ""},
        SecondCase{"SaveButtonWithAKeyword",
                   [](auto&, StepRig& r, auto&) {
                       r.buttons.Save();
                       return std::string();
                   },
                   ""},
        SecondCase{"UpdateButton",
                   [](auto&, StepRig& r, auto&) { return Outcome(r.buttons.UpdateFirmware()); }, "Busy"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A command in the middle of an event -------------------------------------------------------

TEST_F(OneAtATimeTest, ACommandAskedForDuringAPollTickIsRefused) {
    std::string outcome;
    std::size_t reports = 0, after = 0;
    AtFirst(StatusQuery, [&] {
        EXPECT_FALSE(rig.session.CommandRunning());
        EXPECT_FALSE(rig.session.Idle());
        reports = rig.adapter.received.size();
        outcome = Name(rig.session.Write(rig.view).outcome);
        after = rig.adapter.received.size();
    });
    rig.Tick();

    EXPECT_EQ(outcome, "Busy");
    EXPECT_EQ(after, reports) << "nothing sent";
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(servo.writes.empty());
    EXPECT_EQ(rig.session.Write(rig.view).outcome, WriteOutcome::Done) << "once the tick has ended";
}

// --- The adapter unplugged in the middle of a command ------------------------------------------

TEST_F(OneAtATimeTest, ADeviceWatchDuringACommandIsDeliveredAfterIt) {
    std::vector<bool> readyDuring;
    AtFirst(ReadMemory, [this] {
        rig.adapter.Unplug();
        rig.session.WatchDevices();
    });
    rig.beforeWrite = [this, first = rig.beforeWrite, &readyDuring](const link::Report& report) {
        first(report);
        readyDuring.push_back(rig.state.AdapterReady);
    };
    const std::size_t mark = rig.Mark();

    const WriteResult result = rig.session.Write(rig.view);

    EXPECT_EQ(result.outcome, WriteOutcome::ReadFailed) << "the adapter left before the read";
    EXPECT_THAT(readyDuring, ::testing::Each(true)) << "the unplug is not seen inside the command";
    EXPECT_FALSE(rig.state.AdapterReady) << "and is seen after it";
    Announcement expected = Messages(result);
    expected.push_back(Step::LogLine("Adapter remove!"));
    EXPECT_THAT(rig.StepsSince(mark), ::testing::ElementsAreArray(expected));
}

// --- Start and end of a command ----------------------------------------------------------------

TEST_F(OneAtATimeTest, TheListenerIsToldOfTheEndAlsoWhenTheCommandsWorkThrows) {
    AtFirst(ReadMemory, [this] {
        EXPECT_THAT(told, ElementsAre(true));
        throw std::runtime_error("device fault");
    });
    EXPECT_THROW(rig.session.Write(rig.view), std::runtime_error);
    EXPECT_THAT(told, ElementsAre(true, false));
    EXPECT_FALSE(rig.session.CommandRunning());
    EXPECT_TRUE(rig.session.Idle());

    rig.session.RestartTick();
    EXPECT_EQ(rig.session.Write(rig.view).outcome, WriteOutcome::Done) << "the next command runs";
    EXPECT_THAT(told, ElementsAre(true, false, true, false));
}

} // namespace
} // namespace servo::testing
