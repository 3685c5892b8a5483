/*
 * Drives the adapter side of the link through a LinkRig, which bundles a simulated adapter, fake
 * timers, a recording view, a platform with a clock and the shared state flags. Each test shapes
 * the simulated adapter before PlugAdapter by setting its state block, vendor name, open error or
 * injected faults. It then checks the reports the link sent, filtered by command through Sent,
 * along with the log lines, the connection indicator, whether the poll timer tmr1 runs and which
 * flags were set. Two parameterised suites cover adapters that are taken but never become ready,
 * and the vendor and colour pairs that do or do not produce a status LED command. Unplugging and
 * opening failures are checked through the same log, including how the watcher's last open error
 * limits repeated hints.
 */
#include "sim/Faults.h"
#include "support/HexBytes.h"
#include "support/LinkRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace servo::testing {
namespace {

using link::Cmd::ReadAdapterState;
using link::Cmd::SetAdapterMode;
using ::testing::ElementsAre;

// A fresh rig per test, so no adapter, log or timer state carries over between tests.
class AdapterLinkTest : public ::testing::Test {
protected:
    LinkRig rig;
};

// Builds the exact log line for an adapter that is enumerated but fails to open; the reason is
// placed inside the parentheses, e.g. "Permission denied" gives "...opened (Permission denied). On
// Linux...".
std::string OpenHint(const std::string& reason) {
    return "Adapter found but it cannot be opened (" + reason +
           "). On Linux install the udev rule (see README) and plug the adapter in again.";
}

TEST_F(AdapterLinkTest, AReadyAdapterIsAnnouncedOnAnEmptiedLogAndStartsThePoll) {
    rig.adapter.productName = "Servo Link V1.2";
    rig.adapter.vendorName = "ACME STM32";
    // The pre-filled line must be gone afterwards: announcing empties the log before adding the
    // "Info:" line with the product name and then the plug-in line.
    rig.view.log = {"V3.0.0"};
    rig.PlugAdapter();

    EXPECT_TRUE(rig.state.AdapterReady);
    EXPECT_TRUE(rig.state.AdapterAnnounced);
    EXPECT_EQ(rig.state.AdapterVendorName, "ACME STM32");
    EXPECT_THAT(rig.view.log, ElementsAre("Info:Servo Link V1.2", "Adapter plug-in!"));
    EXPECT_THAT(rig.view.connection, ElementsAre(true));
    EXPECT_TRUE(rig.tmr1.Enabled());
    // The tick time is set at plug-in, so the first poll tick measures its interval from the
    // moment the adapter became ready.
    EXPECT_EQ(rig.state.LastTickTime, rig.platform.Now());
    // With the rig's default state block no mode write is needed. Exactly one state read goes out,
    // and it carries 32 in byte 4.
    EXPECT_TRUE(rig.Sent(SetAdapterMode).empty());
    ASSERT_EQ(rig.Sent(ReadAdapterState).size(), 1u);
    EXPECT_EQ(rig.Sent(ReadAdapterState)[0][4], 32);
}

// Byte 0 of the state block is 0, so one SetAdapterMode is sent with 0x01, 0x00 in bytes 2 and 3.
// The rig's default lets the write take, and a second state read then sees the new mode, which is
// why two reads are counted and the adapter is announced.
TEST_F(AdapterLinkTest, ModeZeroIsWrittenOnceAt0x0100AndAnnouncedWhenItReadsOne) {
    rig.adapter.stateBlock[0] = 0;
    rig.adapter.stateBlock[7] = 0x5C;
    rig.PlugAdapter();

    std::vector<link::Report> writes = rig.Sent(SetAdapterMode);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0][2], 0x01);
    EXPECT_EQ(writes[0][3], 0x00);
    EXPECT_EQ(writes[0][4], 32);
    // The state block starts at report byte 5, so block byte 7 lands at report byte 12.
    EXPECT_EQ(writes[0][5 + 7], 0x5C) << "the state block is carried along";
    EXPECT_EQ(rig.Sent(ReadAdapterState).size(), 2u);
    EXPECT_TRUE(rig.state.AdapterAnnounced);
    // "Initial read parameter!" is logged, then cleared away by the announcement.
    EXPECT_THAT(rig.view.log, ElementsAre("Info:Servo Programmer 1.2", "Adapter plug-in!"));
}

// One silent-adapter scenario. mode is state block byte 0. modeWriteTakes says whether the
// simulated adapter applies a mode write. modeWrites is the expected number of SetAdapterMode
// reports, and fault is an optional rule injected before plug-in.
struct SilentCase {
    const char* name;
    std::uint8_t mode;
    bool modeWriteTakes;
    std::size_t modeWrites;
    std::optional<sim::FaultRule> fault;
};

// Lets gtest print a failing case as readable text; a fault rule without a command prints
// HexByte(0) in its place.
void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name << ": state block byte 0 " << HexByte(c.mode) << ", the mode write "
        << (c.modeWriteTakes ? "takes" : "does not take") << ", " << c.modeWrites << " mode writes";
    if (c.fault)
        *os << ", " << sim::FaultName(c.fault->kind) << " on command "
            << HexByte(c.fault->command.value_or(0)) << " occurrence " << c.fault->occurrence;
}

class AdapterNotPreparedTest : public AdapterLinkTest, public ::testing::WithParamInterface<SilentCase> {};

// Every case must leave the device taken but unannounced, with an empty log, no connection change
// and the timer off. Only the number of mode writes tells the cases apart.
TEST_P(AdapterNotPreparedTest, IsTakenButStaysSilentAndUnusable) {
    const SilentCase& c = GetParam();
    rig.adapter.stateBlock[0] = c.mode;
    rig.adapter.modeWriteTakes = c.modeWriteTakes;
    if (c.fault)
        rig.adapter.InjectFault(*c.fault);
    rig.PlugAdapter();

    EXPECT_TRUE(rig.state.AdapterDevice) << "taken";
    EXPECT_FALSE(rig.state.AdapterReady);
    EXPECT_FALSE(rig.state.AdapterAnnounced);
    EXPECT_TRUE(rig.view.log.empty());
    EXPECT_TRUE(rig.view.connection.empty());
    EXPECT_FALSE(rig.tmr1.Enabled());
    EXPECT_EQ(rig.Sent(SetAdapterMode).size(), c.modeWrites);

    // Unplugging a never-announced adapter logs nothing.
    rig.UnplugAdapter();
    // The earlier check that the log is empty makes this one meaningful: no removal line is
    // written because nothing was announced.
    EXPECT_TRUE(rig.view.log.empty());
    EXPECT_FALSE(rig.state.AdapterDevice);
}

// ModeStaysZero writes once, but the write does not take, so the re-read still sees 0. ModeTwo
// holds a mode that is neither 0 nor 1, so nothing is written. FirstReadFails makes the first
// state read fail, so the mode is never seen. SecondReadFails sends the write, but the read after
// it (occurrence 1) gets no answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterNotPreparedTest,
    ::testing::Values(SilentCase{"ModeStaysZero", 0, false, 1, {}}, SilentCase{"ModeTwo", 2, true, 0, {}},
                      SilentCase{"FirstReadFails", 1, true, 0,
                                 sim::FaultRule{sim::FaultKind::ReadFails, ReadAdapterState}},
                      SilentCase{"SecondReadFails", 0, true, 1,
                                 sim::FaultRule{sim::FaultKind::NoAnswer, ReadAdapterState, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unplugging adds one removal line, and the later WatchDevices call must not add a second. The
// identity labels reset once, and the adapter and servo flags and the vendor name are cleared.
// CurrentFamily keeps FamilyB.
TEST_F(AdapterLinkTest, UnplugLogsRemovalOnceRestoresLabelsAndKeepsTheFamily) {
    rig.PlugAdapter();
    rig.state.CurrentFamily = ServoFamily::FamilyB;
    rig.state.ServoPresent = rig.state.ServoWasPresent = true;
    rig.UnplugAdapter();
    rig.session.WatchDevices();

    EXPECT_THAT(rig.view.log,
                ElementsAre("Info:Servo Programmer 1.2", "Adapter plug-in!", "Adapter remove!"));
    EXPECT_EQ(rig.view.identityResets, 1);
    EXPECT_EQ(rig.view.connection.back(), false);
    EXPECT_FALSE(rig.state.AdapterDevice);
    EXPECT_FALSE(rig.state.AdapterReady);
    EXPECT_FALSE(rig.state.ServoPresent);
    EXPECT_FALSE(rig.state.ServoWasPresent);
    EXPECT_TRUE(rig.state.AdapterVendorName.empty());
    EXPECT_FALSE(rig.tmr1.Enabled());
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyB);
}

TEST_F(AdapterLinkTest, AdapterLostInTheMiddleOfAnExchangeIsReportedAsUnplugged) {
    rig.PlugAdapter();
    // The fault removes the adapter before it replies, so the next exchange fails with the device
    // lost.
    rig.adapter.InjectFault({sim::FaultKind::UnplugBeforeReply});
    std::array<std::uint8_t, 4> buffer{};
    // A 4-byte read from address 0 fails, and the following WatchDevices turns that loss into the
    // usual removal line.
    EXPECT_FALSE(rig.transport.ReadServoMemory(link::Cmd::ReadMemory, 0, buffer));
    rig.session.WatchDevices();
    EXPECT_EQ(rig.view.log.back(), "Adapter remove!");
    EXPECT_FALSE(rig.state.AdapterDevice);
}

// Devices whose ids are not the adapter's are only written to the debug output, one line each,
// spelled exactly as the code produces them, including the trailing space. They never reach the
// log or the connection indicator.
TEST_F(AdapterLinkTest, OtherDevicesOnlyLeaveADebugLine) {
    rig.enumerator.otherDevices = {{"kbd", 0x046D, 0xC31C}, {"near", 0x0471, 0x13AB}};
    rig.session.WatchDevices();
    EXPECT_THAT(rig.platform.debugLines,
                ElementsAre("VenderID=0x046D ProductID=0xC31C ", "VenderID=0x0471 ProductID=0x13AB "));
    EXPECT_FALSE(rig.state.AdapterDevice);
    EXPECT_TRUE(rig.view.log.empty());
    EXPECT_TRUE(rig.view.connection.empty());
}

// A second arrival with the adapter's ids while one is held keeps the same device object and
// prepares it again. Re-announcing wipes the user's line, and the servo flags are cleared.
TEST_F(AdapterLinkTest, ASecondArrivalWhileOneIsHeldPreparesTheHeldAdapterAgain) {
    rig.PlugAdapter();
    link::HidDevice* held = rig.state.AdapterDevice.get();
    rig.view.log.push_back("typed by the user");
    rig.state.ServoPresent = rig.state.ServoWasPresent = true;

    rig.adapterLink.AdapterArrived({"another", link::AdapterVendorId, link::AdapterProductId});

    EXPECT_EQ(rig.state.AdapterDevice.get(), held);
    EXPECT_THAT(rig.view.log, ElementsAre("Info:Servo Programmer 1.2", "Adapter plug-in!"));
    EXPECT_FALSE(rig.state.ServoPresent) << "the next poll identifies the servo afresh";
    EXPECT_FALSE(rig.state.ServoWasPresent);
}

// Re-preparing with mode 2 fails, so AdapterAnnounced drops while AdapterReady keeps its old true.
// The later unplug is then silent, because the removal line depends on the announcement and not on
// readiness.
TEST_F(AdapterLinkTest, AFailedPreparationOfTheHeldAdapterSilencesItsLaterRemoval) {
    rig.PlugAdapter();
    rig.adapter.stateBlock[0] = 2;
    rig.adapterLink.AdapterArrived({"again", link::AdapterVendorId, link::AdapterProductId});
    EXPECT_FALSE(rig.state.AdapterAnnounced);
    EXPECT_TRUE(rig.state.AdapterReady) << "keeps its value";
    rig.UnplugAdapter();
    EXPECT_EQ(rig.view.log.back(), "Adapter plug-in!") << "no removal line";
}

TEST_F(AdapterLinkTest, AnAdapterThatCannotBeOpenedIsHandledAsARemoval) {
    rig.PlugAdapter();
    rig.UnplugAdapter();
    // Clearing the log leaves only the lines produced by the failing plug-in to check.
    rig.view.log.clear();

    rig.adapter.openError = "Permission denied";
    rig.PlugAdapter();
    EXPECT_FALSE(rig.state.AdapterDevice);
    EXPECT_FALSE(rig.tmr1.Enabled());
    EXPECT_EQ(rig.view.connection.back(), false);
    EXPECT_EQ(rig.session.Watcher().LastOpenError(), "Permission denied");
    // AdapterAnnounced is still set from the earlier adapter, so the removal is logged again,
    // followed by the reason the adapter could not be taken.
    EXPECT_THAT(rig.view.log, ElementsAre("Adapter remove!", OpenHint("Permission denied")));
}

// The open hint is logged only when the reason differs from the watcher's last open error.
// Replugging with the same reason adds nothing, a new reason adds a second hint, and a successful
// open empties the log and announces as usual.
TEST_F(AdapterLinkTest, AnAdapterThatCannotBeOpenedIsToldOncePerReason) {
    rig.adapter.openError = "Permission denied";
    rig.PlugAdapter();
    EXPECT_THAT(rig.view.log, ElementsAre(OpenHint("Permission denied")))
        << "nothing announced, no removal line";

    // Plugging it in again without fixing anything adds nothing.
    rig.UnplugAdapter();
    rig.PlugAdapter();
    EXPECT_THAT(rig.view.log, ElementsAre(OpenHint("Permission denied")));

    // A new reason is told.
    rig.UnplugAdapter();
    rig.adapter.openError = "Device or resource busy";
    rig.PlugAdapter();
    EXPECT_THAT(rig.view.log,
                ElementsAre(OpenHint("Permission denied"), OpenHint("Device or resource busy")));

    // Once it can be opened it is announced as usual, on an emptied log.
    rig.UnplugAdapter();
    rig.adapter.openError.clear();
    rig.PlugAdapter();
    EXPECT_TRUE(rig.state.AdapterReady);
    EXPECT_THAT(rig.view.log, ElementsAre("Info:Servo Programmer 1.2", "Adapter plug-in!"));
}

TEST_F(AdapterLinkTest, AnArrivalWithNothingToTakeAddsNoOpenHint) {
    // The adapter's ids arrive but no such device is in the enumeration: nothing failed to open.
    rig.adapterLink.AdapterArrived({"gone", link::AdapterVendorId, link::AdapterProductId});
    EXPECT_FALSE(rig.state.AdapterDevice);
    EXPECT_TRUE(rig.session.Watcher().LastOpenError().empty());
    EXPECT_TRUE(rig.view.log.empty());
}

// A vendor name and colour, plus the letter expected in the LED command; an empty letter means no
// command may be sent.
struct LedCase {
    const char* vendor;
    int colour;
    std::optional<std::uint8_t> letter;
};

// Prints the case for gtest, showing the letter both as a hex byte and as a character.
void PrintTo(const LedCase& c, std::ostream* os) {
    *os << "vendor " << QuotedText(c.vendor) << ", colour " << c.colour << ": ";
    if (c.letter)
        *os << "LED command with letter " << HexByte(*c.letter) << " ('" << static_cast<char>(*c.letter)
            << "')";
    else
        *os << "no LED command";
}

class StatusLedTest : public AdapterLinkTest, public ::testing::WithParamInterface<LedCase> {};

TEST_P(StatusLedTest, IsSentOnlyToSTM32AdaptersAndOnlyForGreenOrRed) {
    const LedCase& c = GetParam();
    rig.adapter.vendorName = c.vendor;
    rig.PlugAdapter();
    // The count of received reports taken after plug-in lets Sent skip the reports sent during
    // preparation.
    std::size_t before = rig.adapter.received.size();
    rig.adapterLink.SetStatusLed(c.colour);

    std::vector<link::Report> sent = rig.Sent(link::Cmd::StatusLed, before);
    if (!c.letter) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    // The expected LED report has 22 in byte 2, the colour letter in byte 3 and then 0x14, 0x14,
    // 0x03. The simulated adapter also records the letter it received.
    EXPECT_EQ(sent[0][2], 22);
    EXPECT_EQ(sent[0][3], *c.letter);
    EXPECT_EQ(sent[0][4], 0x14);
    EXPECT_EQ(sent[0][5], 0x14);
    EXPECT_EQ(sent[0][6], 0x03);
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre(*c.letter));
}

// Colour 1 gives 'g' and 0 gives 'r', while 2 gives nothing. The vendor text may appear anywhere
// in the name ("my ... link"), but the match is case sensitive, so the lower-case name gets no
// command, and neither does "Generic".
INSTANTIATE_TEST_SUITE_P(Vendors, StatusLedTest,
                         ::testing::Values(LedCase{"STM32", 1, 'g'}, LedCase{"my STM32 link", 0, 'r'},
                                           LedCase{"STM32", 2, std::nullopt},
                                           LedCase{"stm32", 1, std::nullopt},
                                           LedCase{"Generic", 0, std::nullopt}),
                         [](const auto& info) {
                             // Case names join CaseName of the vendor with "_Colour" and the
                             // colour number.
                             return CaseName(info.param.vendor) + "_Colour" +
                                    std::to_string(info.param.colour);
                         });

// SendRedLedUnchecked skips the vendor check that SetStatusLed applies, so even "Generic" gets an
// 'r'.
TEST_F(AdapterLinkTest, TheUncheckedRedLedIgnoresTheVendorName) {
    rig.adapter.vendorName = "Generic";
    rig.PlugAdapter();
    rig.adapterLink.SendRedLedUnchecked();
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre('r'));
}

TEST_F(AdapterLinkTest, ResetSendsThePatternOnlyToAReadyAdapter) {
    // Mode 2 leaves the adapter taken but not ready, so SendResetSequence must send nothing at
    // all.
    rig.adapter.stateBlock[0] = 2; // taken, not ready
    rig.PlugAdapter();
    std::size_t before = rig.adapter.received.size();
    rig.adapterLink.SendResetSequence();
    EXPECT_EQ(rig.adapter.received.size(), before);

    rig.UnplugAdapter();
    rig.adapter.stateBlock[0] = 1;
    rig.PlugAdapter();
    rig.adapterLink.SendResetSequence();
    std::vector<link::Report> resets = rig.Sent(link::Cmd::Reset);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0][2], 22);
    // The whole ResetPattern must follow byte 3 of the single Reset report, right after the 22 in
    // byte 2.
    EXPECT_TRUE(std::equal(link::ResetPattern.begin(), link::ResetPattern.end(), resets[0].begin() + 3));
    EXPECT_EQ(rig.adapter.resetCommands, 1);
}

} // namespace
} // namespace servo::testing
