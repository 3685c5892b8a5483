/*
 * Tests the presence poll, which sends a StatusQuery on each tick while the adapter is ready. From
 * the answers it announces or removes a servo, picks its family, reads its identity block once and
 * fills the view. The fixture plugs the adapter in its constructor, can attach a simulated servo
 * as a peer of the simulated adapter, and lists the probe byte (byte 4) of every StatusQuery sent.
 * Injected faults drive the failure paths, and some tests set state flags directly to reach a
 * branch.
 */
#include "link/PresencePoll.h"

#include "sim/SimServo.h"
#include "support/HexBytes.h"
#include "support/LinkRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace servo::testing {
namespace {

using link::ParamPage;
using link::Cmd::StatusQuery;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

class PresencePollTest : public ::testing::Test {
protected:
    // Every test starts with a ready, announced adapter and two log lines.
    PresencePollTest() { rig.PlugAdapter(); }

    // Plugs a servo of the family into the adapter.
    sim::SimServo& Servo(ServoFamily family) {
        // The fixture owns the servo and the adapter keeps only a pointer to it.
        servo = std::make_unique<sim::SimServo>(family);
        rig.adapter.AddPeer(servo.get());
        return *servo;
    }

    void Tick() { rig.Tick(); }

    std::vector<std::uint8_t> Probes() const {
        std::vector<std::uint8_t> values;
        for (const link::Report& r : rig.Sent(StatusQuery))
            values.push_back(r[4]);
        return values;
    }

    // Assumes plug-in left exactly two lines and returns everything written after them.
    std::vector<std::string> LogAfterAttach() const {
        return {rig.view.log.begin() + 2, rig.view.log.end()}; // after "Info:..." and "Adapter plug-in!"
    }

    LinkRig rig;
    FakeTimer& tmr2 = rig.tmr2;
    link::PresencePoll& poll = rig.session.Poll();
    std::unique_ptr<sim::SimServo> servo;
};

// With no servo the probe byte alternates 4, 0xFE, 4, ... Apart from bytes 0 and 1 (0x04, 0x8A)
// and the probe in byte 4, every byte must be zero.
TEST_F(PresencePollTest, WithoutAServoTheProbeAlternatesStartingWith4) {
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_THAT(Probes(), ElementsAre(4, 0xFE, 4, 0xFE, 4));
    for (const link::Report& probe : rig.Sent(StatusQuery)) {
        link::Report expected{};
        expected[0] = 0x04, expected[1] = 0x8A, expected[4] = probe[4];
        EXPECT_EQ(probe, expected) << "every other byte zero";
    }
    EXPECT_TRUE(LogAfterAttach().empty());
    EXPECT_FALSE(rig.state.PollInProgress);
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyNone);
}

// The first probe (4) gets no answer that counts. The second (0xFE) identifies FamilyD, and from
// then on every probe stays 0xFE.
TEST_F(PresencePollTest, AFamilyDAnswerCountsOnlyToThe0xFEProbe) {
    Servo(ServoFamily::FamilyD);
    Tick(); // probe 4: ignored
    EXPECT_FALSE(rig.state.ServoPresent);
    EXPECT_TRUE(rig.view.shown.empty());
    Tick(); // probe 0xFE: identified
    EXPECT_TRUE(rig.state.ServoPresent);
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyD);
    Tick();
    Tick();
    EXPECT_THAT(Probes(), ElementsAre(4, 0xFE, 0xFE, 0xFE));
    EXPECT_THAT(LogAfterAttach(), ElementsAre("Servo plug-in!"));
}

struct FamilyCase {
    ServoFamily family;
    ParamPage page;
    link::IdentityBox box;
    std::string name;
    std::string manufacture;
    std::string firmware;
    std::size_t blockSize;
};

void PrintTo(const FamilyCase& c, std::ostream* os) {
    *os << FamilyName(c.family) << ": name " << QuotedText(c.name) << ", manufacture "
        << QuotedText(c.manufacture) << ", firmware " << QuotedText(c.firmware) << ", a block of "
        << c.blockSize << " bytes";
}

class PollIdentifiesTest : public PresencePollTest, public ::testing::WithParamInterface<FamilyCase> {};

// After four ticks: one plug-in line, the family's page and identity box filled with prefixed
// labels, and exactly one identity read whose bytes equal the servo's block.
TEST_P(PollIdentifiesTest, AServoPluggedInIsAnnouncedIdentifiedAndShownOnce) {
    const FamilyCase& c = GetParam();
    sim::SimServo& s = Servo(c.family);
    for (int i = 0; i < 4; ++i)
        Tick();

    EXPECT_THAT(LogAfterAttach(), ElementsAre("Servo plug-in!"));
    EXPECT_EQ(rig.state.CurrentFamily, c.family);
    EXPECT_EQ(rig.view.pages.back(), c.page);
    auto& labels = rig.view.Box(c.box);
    EXPECT_EQ(labels.name, "Servo Name: " + c.name);
    EXPECT_EQ(labels.manufacture, "Manufacture: " + c.manufacture);
    EXPECT_EQ(labels.firmware, "Firmware: " + c.firmware);
    EXPECT_EQ(rig.state.ServoName, c.name);
    ASSERT_EQ(rig.view.shown.size(), 1u) << "identity read once";
    EXPECT_EQ(rig.view.shown[0].family, c.family);
    EXPECT_EQ(rig.view.shown[0].bytes.size(), c.blockSize);
    EXPECT_EQ(rig.view.shown[0].bytes, s.block);
    EXPECT_FALSE(rig.state.PollInProgress);
}

// Only FamilyC uses its own page and box. The expected block sizes differ per family: 95, 43, 95
// and 22 bytes.
INSTANTIATE_TEST_SUITE_P(
    Families, PollIdentifiesTest,
    ::testing::Values(FamilyCase{ServoFamily::FamilyA, ParamPage::Main, link::IdentityBox::Main, "SV-A100",
                                 "2021/3/15", "V0A0123", 95},
                      FamilyCase{ServoFamily::FamilyB, ParamPage::Main, link::IdentityBox::Main, "SV-B200",
                                 "2022/6/10", "V020110", 43},
                      FamilyCase{ServoFamily::FamilyC, ParamPage::FamilyC, link::IdentityBox::FamilyC,
                                 "SV-C300", "2019/9/1", "V010105", 95},
                      FamilyCase{ServoFamily::FamilyD, ParamPage::Main, link::IdentityBox::Main, "SV-D400",
                                 "2021/3/15", "V0105", 22}),
    [](const auto& info) { return std::string(FamilyName(info.param.family)); });

// The name starts at block offset 64. '*' becomes a space and the zero byte ends it, so
// {'A','*','B',0,'X',...} gives "A B".
TEST_F(PresencePollTest, NamesShowStarsAsBlanksAndEndAtAZeroByte) {
    sim::SimServo& s = Servo(ServoFamily::FamilyA);
    const std::uint8_t name[8] = {'A', '*', 'B', 0, 'X', 'Y', 'Z', 'W'};
    std::copy(name, name + 8, s.block.begin() + 64);
    Tick();
    EXPECT_EQ(rig.state.ServoName, "A B");
    EXPECT_EQ(rig.view.mainBox.name, "Servo Name: A B");
}

struct DateCase {
    int year, month, day;
    bool allowed;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.year << '/' << c.month << '/' << c.day << ": update " << (c.allowed ? "allowed" : "not allowed");
}

class UpdateGateTest : public PresencePollTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(UpdateGateTest, TheManufactureDateDecidesWhetherAnUpdateIsOffered) {
    const DateCase& c = GetParam();
    Servo(ServoFamily::FamilyA).SetManufactureDate(c.year, c.month, c.day);
    // The flag starts at the opposite of the expected value, so every case must set it. The
    // boundary lies between 2020/4/30 (no) and 2020/5/1 (yes). Month 13, month 0 and February 30
    // are rejected as invalid dates.
    rig.state.UpdateAllowed = !c.allowed;
    Tick();
    EXPECT_EQ(rig.state.UpdateAllowed, c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Dates, UpdateGateTest,
                         ::testing::Values(DateCase{2020, 4, 30, false}, DateCase{2020, 5, 1, true},
                                           DateCase{2031, 1, 1, true}, DateCase{2021, 13, 1, false},
                                           DateCase{2021, 0, 5, false}, DateCase{2021, 2, 30, false}),
                         [](const auto& info) {
                             const DateCase& c = info.param;
                             return std::to_string(c.year) + "_" + std::to_string(c.month) + "_" +
                                    std::to_string(c.day);
                         });

TEST_F(PresencePollTest, FamilyBDatesComeFromTheirOwnBytesAndSlowThePollForGood) {
    Servo(ServoFamily::FamilyB).SetManufactureDate(2020, 4, 30);
    Tick();
    EXPECT_FALSE(rig.state.UpdateAllowed);
    // FamilyB takes its date from its own bytes, and 2020/4/30 is denied. Identifying it also sets
    // the poll interval to 1200.
    EXPECT_EQ(rig.tmr1.Interval(), 1200);

    rig.adapter.RemovePeer(servo.get());
    Servo(ServoFamily::FamilyA);
    // Clearing both flags makes the next ticks identify the new FamilyA servo afresh. The interval
    // stays at 1200 anyway.
    rig.state.ServoPresent = rig.state.ServoWasPresent = false;
    Tick();
    Tick();
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA);
    EXPECT_EQ(rig.tmr1.Interval(), 1200);
}

// FamilyC switches the update and the default control off, even with a recent date and the flag
// set beforehand.
TEST_F(PresencePollTest, FamilyCTurnsTheUpdateAndDefaultOff) {
    Servo(ServoFamily::FamilyC).SetManufactureDate(2024, 1, 1);
    rig.state.UpdateAllowed = true;
    Tick();
    EXPECT_FALSE(rig.state.UpdateAllowed);
    EXPECT_FALSE(rig.view.defaultEnabled);
}

// After the refusals, two ticks log the removal only once. The family and the shown name are kept.
TEST_F(PresencePollTest, RemovalIsLoggedOnceAndAnInvalidAnswerKeepsTheFamily) {
    Servo(ServoFamily::FamilyA);
    Tick();
    rig.adapter.InjectFault({sim::FaultKind::Refused, StatusQuery, 0, 0}); // every later answer refused
    Tick();
    Tick();
    EXPECT_THAT(LogAfterAttach(), ElementsAre("Servo plug-in!", "Servo remove!"));
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA);
    EXPECT_EQ(rig.view.mainBox.name, "Servo Name: SV-A100");
}

// A valid answer without a family logs a removal, clears the family and returns to the main page.
// Unplugging the servo afterwards adds no second removal line.
TEST_F(PresencePollTest, AValidAnswerNamingNoFamilyClearsTheFamilyAndShowsTheMainPage) {
    sim::SimServo& s = Servo(ServoFamily::FamilyC);
    Tick();
    EXPECT_EQ(rig.view.pages.back(), ParamPage::FamilyC);
    s.version[1] = 0; // type 0x04 without the presence byte
    Tick();
    EXPECT_THAT(LogAfterAttach(), ElementsAre("Servo plug-in!", "Servo remove!"));
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyNone);
    EXPECT_EQ(rig.view.pages.back(), ParamPage::Main);

    s.plugged = false;
    Tick();
    EXPECT_EQ(LogAfterAttach().size(), 2u);
}

// The answer has 2 in byte 1, 0x03 in byte 5 and 1 in byte 7. The poll must treat it as no servo.
// The peer is removed before the local object goes away.
TEST_F(PresencePollTest, AnAnswerWithAcceptedFlag2IsNoServo) {
    struct Answer2 : sim::SimPeer {
        bool Handle(const link::Report& request, link::Report& reply) override {
            if (request[1] != StatusQuery)
                return false;
            reply[1] = 2;
            reply[5] = 0x03;
            reply[7] = 1;
            return true;
        }
    } peer;
    rig.adapter.AddPeer(&peer);
    Tick();
    EXPECT_FALSE(rig.state.ServoPresent);
    EXPECT_TRUE(LogAfterAttach().empty());
    rig.adapter.RemovePeer(&peer);
}

// A failed write and then a missing answer each leave PollInProgress set. Only the third tick,
// which completes, clears it and finds the servo.
TEST_F(PresencePollTest, AFailedProbeLeavesThePollMarkedBusyUntilATickCompletes) {
    Servo(ServoFamily::FamilyA);
    rig.adapter.InjectFault({sim::FaultKind::WriteFails, StatusQuery});
    Tick();
    EXPECT_TRUE(rig.state.PollInProgress);
    EXPECT_FALSE(rig.state.ServoPresent);
    rig.adapter.InjectFault({sim::FaultKind::NoAnswer, StatusQuery});
    Tick();
    EXPECT_TRUE(rig.state.PollInProgress);
    Tick();
    EXPECT_FALSE(rig.state.PollInProgress);
    EXPECT_TRUE(rig.state.ServoPresent);
}

// The identity read fails once and is not tried again on the next tick. The firmware label still
// comes from the status answer, but the name stays empty and nothing is shown.
TEST_F(PresencePollTest, AFailedIdentityReadIsNotRetriedWhileTheServoStays) {
    Servo(ServoFamily::FamilyA);
    rig.adapter.InjectFault({sim::FaultKind::ReadFails, link::Cmd::ReadMemory});
    Tick();
    Tick();
    EXPECT_THAT(LogAfterAttach(), ElementsAre("Servo plug-in!"));
    EXPECT_EQ(rig.view.mainBox.firmware, "Firmware: V0A0123");
    EXPECT_EQ(rig.view.mainBox.name, "Servo Name: ");
    EXPECT_TRUE(rig.view.shown.empty());
    EXPECT_FALSE(rig.state.PollInProgress);
}

// Only the milliseconds within the second count, and a tick runs when that part is at least 50. So
// 1200 ms gives 200 and runs, 1030 gives 30 and does not, and 49 and 50 sit on either side of the
// limit. LastTickTime is updated whether or not the tick runs.
TEST_F(PresencePollTest, OnlyTheMillisecondPartOfTheTimeSinceTheLastTickCounts) {
    struct GateCase {
        std::chrono::milliseconds since;
        bool runs;
    };
    for (GateCase c : {GateCase{150ms, true}, GateCase{1200ms, true}, GateCase{1030ms, false},
                       GateCase{49ms, false}, GateCase{50ms, true}}) {
        std::size_t before = rig.adapter.received.size();
        rig.state.LastTickTime = rig.platform.Now() - c.since;
        poll.Tick();
        EXPECT_EQ(rig.adapter.received.size() > before, c.runs) << c.since.count();
        EXPECT_EQ(rig.state.LastTickTime, rig.platform.Now());
    }
}

// Without a ready adapter, a tick only clears the busy mark and sends nothing.
TEST_F(PresencePollTest, WithoutAReadyAdapterATickOnlyClearsTheBusyMark) {
    rig.state.AdapterReady = false;
    rig.state.PollInProgress = true;
    std::size_t before = rig.adapter.received.size();
    Tick();
    EXPECT_FALSE(rig.state.PollInProgress);
    EXPECT_EQ(rig.adapter.received.size(), before);
}

// RestartTick stops tmr2 and starts the poll timer tmr1.
TEST_F(PresencePollTest, TheRestartTimerHandsOverToThePoll) {
    rig.tmr1.SetEnabled(false);
    tmr2.SetEnabled(true);
    poll.RestartTick();
    EXPECT_FALSE(tmr2.Enabled());
    EXPECT_TRUE(rig.tmr1.Enabled());
}

} // namespace
} // namespace servo::testing
