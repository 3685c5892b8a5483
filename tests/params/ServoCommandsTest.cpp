/*
 * Drives servo Read, Write, high-level Write and RestoreDefaults through a LinkRig with simulated
 * servos, checking the log, LED colours, timers, sleeps and frames sent. Each test plugs in a
 * SimServo as an adapter peer, optionally identifies it the way the poll would, and then calls the
 * session or button handlers. A Read or Write leaves a restart pending, and further clicks are
 * ignored until it ends, so tests call RestartDone between operations. Faults injected on the
 * adapter pick which command fails and, where given, which chunk of it.
 */
#include "params/ServoCommands.h"

#include "link/ServoIdentity.h"
#include "sim/SimServo.h"
#include "support/LinkRig.h"
#include "support/ServiceDumps.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numeric>

namespace servo::testing {
namespace {

using ::testing::ElementsAre;

class ServoCommandsTest : public ::testing::Test {
protected:
    // The constructor body runs after every member is built, and rig is declared first, so tmr2
    // and paramBlock already point into it. Filling ParamBlock with 0xEE gives a marker: Read must
    // leave it intact, and Write must overwrite it with the block sent. Sleeps are cleared so that
    // indexes count only the test's own calls.
    ServoCommandsTest() {
        std::ranges::fill(paramBlock, 0xEE);
        rig.PlugAdapter();
        rig.platform.sleeps.clear();
        // The editors own byte 1 of every family here.
        rig.view.applyEditors = [](ServoFamily, std::span<std::uint8_t> block) { block[1] = 0x77; };
    }

    // Replacing servo destroys the previous SimServo while the adapter still holds its raw
    // pointer, so a test that switches servos removes the old peer first, as the presence-byte
    // test does.
    sim::SimServo& Servo(ServoFamily family) {
        servo = std::make_unique<sim::SimServo>(family);
        rig.adapter.AddPeer(servo.get());
        return *servo;
    }
    // Identifies the servo as the poll would, then lets the restart timer run out.
    void Identify(ServoFamily family) {
        // This sets the family and name directly, with no traffic, so that Write and the FamilyD
        // Read have an identified servo; with no servo the name is empty.
        rig.state.CurrentFamily = family;
        rig.state.ServoName = servo ? link::TakeServoName(NameBytes()) : "";
    }
    // The name is read from the simulated servo's memory: the first 8 identity bytes for FamilyD,
    // otherwise 8 block bytes starting at offset 34 for FamilyB and 64 for the other families.
    std::vector<std::uint8_t> NameBytes() const {
        if (servo->Family() == ServoFamily::FamilyD)
            return {servo->familyDIdentity.begin(), servo->familyDIdentity.begin() + 8};
        std::size_t at = servo->Family() == ServoFamily::FamilyB ? 34 : 64;
        return {servo->block.begin() + static_cast<long>(at),
                servo->block.begin() + static_cast<long>(at) + 8};
    }
    // This ends the pending restart. Without it the next Read or Write is ignored, as
    // ASecondClickWhileTheRestartIsPendingIsIgnored shows.
    void RestartDone() { rig.session.RestartTick(); }
    // The first two log entries are dropped, so ElementsAre sees only what later steps add.
    std::vector<std::string> Log() const { return {rig.view.log.begin() + 2, rig.view.log.end()}; }
    // Comparing the count of received frames before and after a call shows whether the call sent
    // anything.
    std::size_t Mark() const { return rig.adapter.received.size(); }

    LinkRig rig;
    FakeTimer& tmr2 = rig.tmr2;
    std::span<std::uint8_t, 95> paramBlock = rig.session.ParamBlock();
    std::unique_ptr<sim::SimServo> servo;
    TempDir dir;
};

struct ReadCase {
    ServoFamily family;
    std::string firmware;
    std::string name;        // label text after "Servo Name: " (FamilyC leaves the label)
    std::string manufacture; // label text after "Manufacture: "
};

class ReadTest : public ServoCommandsTest, public ::testing::WithParamInterface<ReadCase> {};

// A successful Read pauses the poll (tmr1 off) and arms tmr2. The block is shown exactly as the
// servo holds it. The second recorded sleep, 70, falls between the identity record and the block
// read.
TEST_P(ReadTest, IdentifiesShowsAndTurnsTheLedGreen) {
    const ReadCase& c = GetParam();
    sim::SimServo& s = Servo(c.family);
    rig.session.Read();

    EXPECT_EQ(rig.state.CurrentFamily, c.family);
    EXPECT_THAT(Log(), ElementsAre("Success read parameter!"));
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre('g'));
    EXPECT_EQ(rig.view.mainBox.firmware, "Firmware: " + c.firmware);
    EXPECT_EQ(rig.view.mainBox.name, "Servo Name: " + c.name);
    EXPECT_EQ(rig.view.mainBox.manufacture, "Manufacture: " + c.manufacture);
    ASSERT_EQ(rig.view.shown.size(), 1u);
    EXPECT_EQ(rig.view.shown[0].bytes, s.block);
    EXPECT_TRUE(tmr2.Enabled());
    EXPECT_FALSE(rig.tmr1.Enabled());
    EXPECT_TRUE(std::all_of(paramBlock.begin(), paramBlock.end(), [](auto b) { return b == 0xEE; }))
        << "Read leaves ParamBlock alone";
    ASSERT_GE(rig.platform.sleeps.size(), 2u);
    EXPECT_EQ(rig.platform.sleeps[1], 70) << "after the identity record, before the block";
}

INSTANTIATE_TEST_SUITE_P(Families, ReadTest,
                         ::testing::Values(ReadCase{ServoFamily::FamilyA, "V0A0123", "SV-A100", "2021/3/15"},
                                           ReadCase{ServoFamily::FamilyB, "V020110", "SV-B200", "2022/6/10"},
                                           ReadCase{ServoFamily::FamilyC, "V010105", "", ""}),
                         [](const auto& info) { return std::string(FamilyName(info.param.family)); });

// The manufacture date is set, yet the FamilyC Read still takes the name from the block and clears
// both UpdateAllowed and the Default button.
TEST_F(ServoCommandsTest, ReadOfFamilyCTakesTheNameAndTurnsUpdateAndDefaultOff) {
    Servo(ServoFamily::FamilyC).SetManufactureDate(2025, 1, 1);
    rig.state.UpdateAllowed = true;
    rig.session.Read();
    EXPECT_EQ(rig.state.ServoName, "SV-C300");
    EXPECT_FALSE(rig.state.UpdateAllowed);
    EXPECT_FALSE(rig.view.defaultEnabled);
}

// FamilyE is identified and gets its firmware caption, but nothing is logged or shown.
TEST_F(ServoCommandsTest, ReadRecognisesFamilyEWithoutShowingOrLogging) {
    Servo(ServoFamily::FamilyE);
    rig.session.Read();
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyE);
    EXPECT_EQ(rig.view.mainBox.firmware, "Firmware: V030100");
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(rig.view.shown.empty());
}

// With version[1] cleared, FamilyC still reads. FamilyA fails with Error 02, resets the family to
// FamilyNone, and blanks the name in both state and caption; the OLD values are preset to prove
// that.
TEST_F(ServoCommandsTest, ReadOfFamilyCIgnoresThePresenceByteButFamilyADoesNot) {
    Servo(ServoFamily::FamilyC).version[1] = 0;
    rig.session.Read();
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyC);

    RestartDone();
    rig.adapter.RemovePeer(servo.get());
    Servo(ServoFamily::FamilyA).version[1] = 0;
    rig.state.ServoName = "OLD";
    rig.view.mainBox.name = "Servo Name: OLD";
    rig.session.Read();
    EXPECT_EQ(Log().back(), "Error 02:Please check connect of module!");
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyNone);
    EXPECT_EQ(rig.state.ServoName, "");
    EXPECT_EQ(rig.view.mainBox.name, "Servo Name: ");
    EXPECT_EQ(rig.adapter.ledColours.back(), 'r');
}

// FamilyD never touches the LED, whether its Read succeeds or fails.
TEST_F(ServoCommandsTest, ReadOfFamilyDReadsItsBlockWithoutTheLed) {
    sim::SimServo& s = Servo(ServoFamily::FamilyD);
    Identify(ServoFamily::FamilyD);
    rig.session.Read();
    EXPECT_THAT(Log(), ElementsAre("Success read parameter!"));
    EXPECT_EQ(rig.view.shown.at(0).bytes, s.block);
    EXPECT_TRUE(rig.adapter.ledColours.empty());

    RestartDone();
    rig.adapter.InjectFault({sim::FaultKind::ReadFails, link::Cmd::ReadMemory});
    rig.session.Read();
    EXPECT_EQ(Log().back(), "Error 03:Can't read parameter!");
    EXPECT_TRUE(rig.adapter.ledColours.empty());
}

// Three failure paths, each with one red LED. A poll in progress gives Error 01 and no restart, so
// the next Read needs no RestartDone. A failed status query gives Error 02. An error flag on
// ReadMemory chunk 1 gives Error 03.
TEST_F(ServoCommandsTest, ReadFailuresAreReportedWithTheRedLed) {
    Servo(ServoFamily::FamilyA);
    rig.state.PollInProgress = true;
    rig.session.Read();
    EXPECT_EQ(Log().back(), "Error 01:Please check connect of module!");
    EXPECT_FALSE(tmr2.Enabled()) << "a refused Read does not pause the poll";
    rig.state.PollInProgress = false;

    rig.adapter.InjectFault({sim::FaultKind::ReadFails, link::Cmd::StatusQuery});
    rig.session.Read();
    EXPECT_EQ(Log().back(), "Error 02:Please check connect of module!");
    RestartDone();

    rig.adapter.InjectFault(
        {sim::FaultKind::ErrorFlag, link::Cmd::ReadMemory, 1}); // the block's second chunk
    rig.session.Read();
    EXPECT_EQ(Log().back(), "Error 03:Can't read parameter!");
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre('r', 'r', 'r'));
}

// While the restart is pending, both Read and Write send nothing and log nothing. After
// RestartDone the poll timer is running again and Write sends.
TEST_F(ServoCommandsTest, ASecondClickWhileTheRestartIsPendingIsIgnored) {
    Servo(ServoFamily::FamilyA);
    Identify(ServoFamily::FamilyA);
    rig.session.Read();
    std::size_t mark = Mark();
    std::size_t lines = rig.view.log.size();
    rig.session.Read();
    rig.session.Write(rig.view);
    EXPECT_EQ(Mark(), mark);
    EXPECT_EQ(rig.view.log.size(), lines);
    RestartDone();
    EXPECT_TRUE(rig.tmr1.Enabled());
    rig.session.Write(rig.view);
    EXPECT_GT(Mark(), mark);
}

// Frame bytes 2 and 3 carry the FamilyD address 0x55A9, and byte 4 the length 23. Bytes 5 through
// 27 are those 23 bytes, starting with the lead 0xA9. The last of them must equal the 8-bit
// wrapping sum of the servo's first 21 block bytes after the write.
TEST_F(ServoCommandsTest, FamilyDWritesAFrameWithLeadByteAndSum) {
    sim::SimServo& s = Servo(ServoFamily::FamilyD);
    Identify(ServoFamily::FamilyD);
    rig.session.Write(rig.view);
    const link::Report frame = rig.Sent(link::Cmd::WriteMemory).at(0);
    EXPECT_EQ(frame[2], 0x55);
    EXPECT_EQ(frame[3], 0xA9);
    EXPECT_EQ(frame[4], 23);
    EXPECT_EQ(frame[5], 0xA9);
    std::uint8_t sum = 0;
    for (int i = 0; i < 21; ++i)
        sum = static_cast<std::uint8_t>(sum + s.block[static_cast<std::size_t>(i)]);
    EXPECT_EQ(frame[5 + 22], sum);
}

// No family gives Error 05. Write reads the block first, so a ReadMemory with no answer on chunk 1
// gives Error 04 and sends no write. A WriteMemory refused on chunk 1 gives Error 06, and the
// first chunk is not undone. Each of the three failures turns the LED red.
TEST_F(ServoCommandsTest, WriteFailuresAreReportedAndAFailedReadSendsNothing) {
    rig.state.CurrentFamily = ServoFamily::FamilyNone;
    rig.session.Write(rig.view);
    EXPECT_EQ(Log().back(), "Error 05:Please check connect or module");

    sim::SimServo& s = Servo(ServoFamily::FamilyA);
    Identify(ServoFamily::FamilyA);
    rig.adapter.InjectFault({sim::FaultKind::NoAnswer, link::Cmd::ReadMemory, 1});
    rig.session.Write(rig.view);
    EXPECT_EQ(Log().back(), "Error 04:Can't read parameter!");
    EXPECT_TRUE(rig.Sent(link::Cmd::WriteMemory).empty());
    RestartDone();

    rig.adapter.InjectFault({sim::FaultKind::Refused, link::Cmd::WriteMemory, 1});
    rig.session.Write(rig.view);
    EXPECT_EQ(Log().back(), "Error 06:Can't write parameter!");
    EXPECT_EQ(s.writes.size(), 1u) << "the first chunk stays written";
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre('r', 'r', 'r'));
}

// With shift held and this text typed, the Read button opens the power dialog even with the
// adapter unplugged. Without shift, the same click is an ordinary Read and fails with Error 01.
TEST_F(ServoCommandsTest, TheReadKeywordWithShiftOpensThePowerDialogEvenWithoutAnAdapter) {
    rig.UnplugAdapter();
    rig.view.typed = "open wemba please";
    rig.platform.shift = true;
    rig.buttons.Read();
    EXPECT_EQ(rig.view.powerDialogShown, 1);
    EXPECT_EQ(rig.view.log.back(), "Adapter remove!");

    rig.platform.shift = false;
    rig.buttons.Read();
    EXPECT_EQ(rig.view.powerDialogShown, 1);
    EXPECT_EQ(rig.view.log.back(), "Error 01:Please check connect of module!");
}

struct WriteCase {
    ServoFamily family;
    std::uint16_t address;
    std::vector<std::size_t> chunks;
};

class WriteTest : public ServoCommandsTest, public ::testing::WithParamInterface<WriteCase> {};

// Chunk addresses must follow one another: for {59, 36}, the first chunk goes to address + 0 and
// the second to address + 59. Only byte 1 changes, through applyEditors, and FamilyE is written
// without editor changes.
TEST_P(WriteTest, SendsTheServosBlockWithTheEditorsOwnedBytesOnly) {
    const WriteCase& c = GetParam();
    sim::SimServo& s = Servo(c.family);
    Identify(c.family);
    std::vector<std::uint8_t> before = s.block;
    rig.session.Write(rig.view);

    EXPECT_THAT(Log(), ElementsAre("Success write parameter!"));
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre('g'));
    std::vector<std::size_t> chunks;
    for (const auto& w : s.writes) {
        EXPECT_EQ(w.address, c.address + std::accumulate(chunks.begin(), chunks.end(), std::size_t{0}));
        chunks.push_back(w.bytes.size());
    }
    EXPECT_EQ(chunks, c.chunks);
    std::vector<std::uint8_t> expected = before;
    if (c.family != ServoFamily::FamilyE)
        expected[1] = 0x77;
    EXPECT_EQ(s.block, expected) << "the servo's memory changes only where the editors own bytes";
    EXPECT_EQ(s.rejectedFrames, 0);
    EXPECT_TRUE(std::equal(s.block.begin(), s.block.end(), paramBlock.begin()))
        << "ParamBlock keeps the block sent";
}

INSTANTIATE_TEST_SUITE_P(Families, WriteTest,
                         ::testing::Values(WriteCase{ServoFamily::FamilyA, 0x0000, {59, 36}},
                                           WriteCase{ServoFamily::FamilyB, 0x0000, {24}},
                                           WriteCase{ServoFamily::FamilyC, 0x0000, {59, 36}},
                                           WriteCase{ServoFamily::FamilyD, 0x55A9, {23}},
                                           WriteCase{ServoFamily::FamilyE, 0x0000, {59, 36}}),
                         [](const auto& info) { return std::string(FamilyName(info.param.family)); });

// With shift held, Write loads the encrypted dump chosen in the open dialog; the lower-case name
// in it is still accepted. Only its first 24 of 43 bytes are written, the editors are skipped, the
// poll resumes at once, and the last sleep is 100.
TEST_F(ServoCommandsTest, TheHighLevelWriteSendsTheDumpInsteadOfTheEditors) {
    sim::SimServo& s = Servo(ServoFamily::FamilyB);
    Identify(ServoFamily::FamilyB);
    std::vector<std::uint8_t> dump(43);
    std::iota(dump.begin(), dump.end(), std::uint8_t{100});
    rig.platform.openAnswers.push_back(dir.Write("b.svc", EncryptDumpText(DumpText("sv-b200", dump))));
    rig.platform.shift = true;
    rig.buttons.Write();

    EXPECT_THAT(Log(), ElementsAre("High Level Write Mode!", "Success write parameter!"));
    ASSERT_EQ(s.writes.size(), 1u);
    EXPECT_EQ(s.writes[0].bytes, std::vector<std::uint8_t>(dump.begin(), dump.begin() + 24))
        << "24 bytes, as a write";
    EXPECT_TRUE(rig.view.applied.empty()) << "the editors are not read";
    EXPECT_TRUE(rig.tmr1.Enabled()) << "the poll is back at once";
    EXPECT_EQ(rig.platform.sleeps.back(), 100);
}

// A 22-byte FamilyD dump of 0x21 fills the servo's first 21 block bytes with 0x21.
TEST_F(ServoCommandsTest, TheHighLevelWriteOfFamilyDSendsTheFrame) {
    sim::SimServo& s = Servo(ServoFamily::FamilyD);
    Identify(ServoFamily::FamilyD);
    std::vector<std::uint8_t> dump(22, 0x21);
    rig.platform.openAnswers.push_back(dir.Write("d.svc", EncryptDumpText(DumpText("SV-D400", dump))));
    rig.platform.shift = true;
    rig.buttons.Write();
    EXPECT_EQ(Log().back(), "Success write parameter!");
    EXPECT_EQ(std::vector<std::uint8_t>(s.block.begin(), s.block.begin() + 21),
              std::vector<std::uint8_t>(21, 0x21));
}

// With no file queued the dialog counts as cancelled, giving Error 506. Malformed dump text logs
// nothing more and raises one platform error. A failing WriteMemory gives Error 507 with no write
// stored. Only the two numbered errors turn the LED red.
TEST_F(ServoCommandsTest, HighLevelWriteFailures) {
    sim::SimServo& s = Servo(ServoFamily::FamilyA);
    Identify(ServoFamily::FamilyA);
    rig.platform.shift = true;
    rig.buttons.Write(); // dialog cancelled
    EXPECT_THAT(Log(), ElementsAre("High Level Write Mode!", "Error 506:Can't write parameter!"));
    RestartDone();

    rig.platform.openAnswers.push_back(
        dir.Write("bad.svc", EncryptDumpText(std::string(cipher::DumpMarker) + "\n1\nSV-A100\n2\n01\nQQ\n")));
    rig.buttons.Write();
    EXPECT_EQ(Log().back(), "High Level Write Mode!") << "a malformed dump ends Write silently";
    EXPECT_EQ(rig.platform.errors.size(), 1u);
    RestartDone();

    rig.platform.openAnswers.push_back(dir.Write("a.svc", EncryptDumpText(DumpText("SV-A100", {1, 2}))));
    rig.adapter.InjectFault({sim::FaultKind::WriteFails, link::Cmd::WriteMemory});
    rig.buttons.Write();
    EXPECT_EQ(Log().back(), "Error 507:Can't write parameter!");
    EXPECT_TRUE(s.writes.empty());
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre('r', 'r'));
}

// RestoreDefaults restores byte 4 from 1 to 200. A wrong answer (0x55) and a failed command log
// the same error. None of the three calls touches the LED or tmr2, and with the adapter unplugged
// nothing is logged at all.
TEST_F(ServoCommandsTest, DefaultReportsTheServosAnswer) {
    sim::SimServo& s = Servo(ServoFamily::FamilyA);
    s.block[4] = 1;
    rig.session.RestoreDefaults();
    EXPECT_THAT(Log(), ElementsAre("Success to default!"));
    EXPECT_EQ(s.block[4], 200) << "restored";
    s.defaultsAnswer = 0x55;
    rig.session.RestoreDefaults();
    rig.adapter.InjectFault({sim::FaultKind::ReadFails, link::Cmd::RestoreDefaults});
    rig.session.RestoreDefaults();
    EXPECT_THAT(Log(),
                ElementsAre("Success to default!", "Error! Can't set default!", "Error! Can't set default!"));
    EXPECT_TRUE(rig.adapter.ledColours.empty());
    EXPECT_FALSE(tmr2.Enabled());

    rig.UnplugAdapter();
    std::size_t lines = rig.view.log.size();
    rig.session.RestoreDefaults();
    EXPECT_EQ(rig.view.log.size(), lines);
}

} // namespace
} // namespace servo::testing
