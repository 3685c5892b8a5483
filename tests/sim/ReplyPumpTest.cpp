/*
 * Drives a ReplyPump over a SimAdapter holding one SimServo, injects faults into the adapter, and
 * checks which replies the pump hands back and when. OnOutputReport takes a report and the current
 * time in milliseconds and returns the replies to send now. Due(time) returns held replies whose
 * time has come. HeldUntil gives the due time of a held reply, and is empty when none is held.
 * Forget drops whatever is held. The tests pass every time value in themselves, so no clock is
 * read.
 */
#include "sim/uhid/ReplyPump.h"

#include "sim/SimServo.h"

#include <gtest/gtest.h>

namespace servo::sim::uhid {
namespace {

using link::Report;

// A memory read of `length` bytes at `address` (command 0xCD).
Report ReadAt(std::uint16_t address, std::uint8_t length = 4) {
    // Zero-initialised, so every byte the read does not set is 0.
    Report report{};
    report[0] = link::ReportId;
    report[1] = link::Cmd::ReadMemory;
    // The address goes high byte first, then low byte.
    report[link::AddressHighByte] = static_cast<std::uint8_t>(address >> 8);
    report[link::AddressLowByte] = static_cast<std::uint8_t>(address & 0xFF);
    report[link::ChunkLengthByte] = length;
    return report;
}

class ReplyPumpTest : public ::testing::Test {
protected:
    // Byte i of the block holds i mod 256, so a reply's first payload byte names the address it
    // answers; every address used here is below 256.
    ReplyPumpTest() {
        for (std::size_t i = 0; i < servo.block.size(); ++i)
            servo.block[i] = static_cast<std::uint8_t>(i);
        adapter.AddPeer(&servo);
        adapter.Plug();
        // The delay a LateReply fault adds: a report at 1000 is held until 2100.
        pump.lateReplyMs = 1100;
    }

    // The first payload byte of a reply to ReadAt: the address's low byte, as the block holds it.
    static int FirstByte(const Report& reply) { return reply[link::ReplyPayloadByte]; }

    SimServo servo{ServoFamily::FamilyA};
    SimAdapter adapter;
    ReplyPump pump{adapter};
};

// Without a fault, each report gets exactly one accepted reply straight away, and nothing is left
// held.
TEST_F(ReplyPumpTest, EveryReportIsAnsweredAtOnceWithItsOwnReply) {
    for (std::uint16_t address : {0, 10, 59, 90}) {
        std::vector<Report> replies = pump.OnOutputReport(ReadAt(address), 0);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0][link::ReplyAcceptedByte], 1);
        EXPECT_EQ(FirstByte(replies[0]), address);
    }
    EXPECT_FALSE(pump.HeldUntil());
}

// A late reply comes after its delay, and the replies to the reports sent meanwhile come after
// it, in order: the order a slow adapter keeps.
TEST_F(ReplyPumpTest, ALateReplyIsHeldBackAndLaterRepliesWaitBehindIt) {
    // The fault is tied to the ReadMemory command; the next matching exchange takes it.
    adapter.InjectFault({FaultKind::LateReply, link::Cmd::ReadMemory});
    EXPECT_TRUE(pump.OnOutputReport(ReadAt(10), 1000).empty());
    ASSERT_EQ(pump.HeldUntil(), 2100);
    // This report carries no fault of its own, yet its reply is kept back so replies leave in the
    // order their reports arrived.
    EXPECT_TRUE(pump.OnOutputReport(ReadAt(20), 1500).empty()) << "waits behind the late one";
    EXPECT_TRUE(pump.Due(2099).empty());

    // At 2100 both held replies leave in send order, 10 then 20; one millisecond earlier, neither
    // does.
    std::vector<Report> replies = pump.Due(2100);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(FirstByte(replies[0]), 10);
    EXPECT_EQ(FirstByte(replies[1]), 20);
    EXPECT_FALSE(pump.HeldUntil());
    EXPECT_TRUE(pump.Due(5000).empty()) << "each reply is sent once";

    // The injected fault used its default count of one exchange, so this read is answered at once.
    std::vector<Report> next = pump.OnOutputReport(ReadAt(30), 5000);
    ASSERT_EQ(next.size(), 1u) << "the fault hit one exchange";
    EXPECT_EQ(FirstByte(next[0]), 30);
}

// The delay is read from lateReplyMs when the reply is held: 100 + 250 = 350. The fault names no
// command, so any exchange takes it.
TEST_F(ReplyPumpTest, TheDelayIsTheOneSetWhenTheReplyIsHeld) {
    pump.lateReplyMs = 250;
    adapter.InjectFault({FaultKind::LateReply});
    EXPECT_TRUE(pump.OnOutputReport(ReadAt(5), 100).empty());
    EXPECT_EQ(pump.HeldUntil(), 350);
    EXPECT_EQ(pump.Due(350).size(), 1u);
}

// A fault that swallows the reply, and whether the adapter is still plugged in after it.
struct LostReply {
    FaultKind kind;
    bool staysPlugged;
};

class LostReplyTest : public ReplyPumpTest, public ::testing::WithParamInterface<LostReply> {};

// A reply the fault takes away is never sent, late or otherwise, and the next report gets its
// own reply at once.
TEST_P(LostReplyTest, IsNeverSentAndTheNextReportGetsItsOwn) {
    adapter.InjectFault({GetParam().kind, link::Cmd::ReadMemory});
    EXPECT_TRUE(pump.OnOutputReport(ReadAt(10), 0).empty());
    EXPECT_FALSE(pump.HeldUntil());
    EXPECT_TRUE(pump.Due(10000).empty());
    ASSERT_EQ(adapter.Plugged(), GetParam().staysPlugged);
    // UnplugBeforeReply leaves the adapter unplugged, so it is plugged back in before the next
    // report.
    if (!adapter.Plugged())
        adapter.Plug();
    std::vector<Report> replies = pump.OnOutputReport(ReadAt(20), 10000);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(FirstByte(replies[0]), 20);
}

INSTANTIATE_TEST_SUITE_P(Faults, LostReplyTest,
                         ::testing::Values(LostReply{FaultKind::WriteFails, true},
                                           LostReply{FaultKind::ReadFails, true},
                                           LostReply{FaultKind::NoAnswer, true},
                                           LostReply{FaultKind::UnplugBeforeReply, false}));

// The second fault is injected after the first was spent, on the same address. Refused clears the
// accepted byte, while ErrorFlag keeps it and sets the error byte.
TEST_F(ReplyPumpTest, RepliesThatReachTheHostCarryTheFlagsOfTheirFault) {
    adapter.InjectFault({FaultKind::Refused, link::Cmd::ReadMemory});
    std::vector<Report> refused = pump.OnOutputReport(ReadAt(10), 0);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0][link::ReplyAcceptedByte], 0);

    adapter.InjectFault({FaultKind::ErrorFlag, link::Cmd::ReadMemory});
    std::vector<Report> error = pump.OnOutputReport(ReadAt(10), 0);
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(error[0][link::ReplyAcceptedByte], 1);
    EXPECT_EQ(error[0][link::ReplyErrorByte], 1);
}

TEST_F(ReplyPumpTest, AHeldReplyIsGoneWithTheAttachment) {
    adapter.InjectFault({FaultKind::LateReply});
    EXPECT_TRUE(pump.OnOutputReport(ReadAt(10), 0).empty());
    adapter.Unplug();
    // Forget runs between unplug and plug, so a reply held for the old attachment never reaches
    // the new one.
    pump.Forget();
    adapter.Plug();
    EXPECT_FALSE(pump.HeldUntil());
    EXPECT_TRUE(pump.Due(5000).empty());
    std::vector<Report> replies = pump.OnOutputReport(ReadAt(20), 5000);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(FirstByte(replies[0]), 20);
}

} // namespace
} // namespace servo::sim::uhid
