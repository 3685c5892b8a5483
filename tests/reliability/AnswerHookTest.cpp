// The simulated adapter's answer hook, through which the device-side fuzz target answers every
// report: it replaces the adapter's own answers and its peers', a report it leaves unanswered
// fails its read, and the fault rules still apply.

#include "sim/SimDevice.h"
#include "sim/SimServo.h"

#include <gtest/gtest.h>

namespace servo::testing {
namespace {

link::Report Request(std::uint8_t command) {
    link::Report report{};
    report[0] = link::ReportId;
    report[1] = command;
    report[link::ChunkLengthByte] = 32;
    return report;
}

TEST(AnswerHookTest, AnswersEveryReportInsteadOfTheAdapterAndItsPeers) {
    sim::SimAdapter adapter;
    sim::SimServo servo(ServoFamily::FamilyA);
    adapter.AddPeer(&servo);
    adapter.Plug();
    sim::SimDevice device(adapter, adapter.Attachment());
    std::vector<std::uint8_t> seen;
    adapter.answerHook = [&seen](const link::Report& request, link::Report& reply) {
        seen.push_back(request[1]);
        EXPECT_EQ(reply, link::Report{}) << "the reply arrives zeroed";
        reply[link::ReplyPayloadByte] = 0x77;
        return request[1] != link::Cmd::ReadMemory;
    };

    link::Report reply{};
    ASSERT_TRUE(device.WriteFile(Request(link::Cmd::ReadAdapterState)));
    ASSERT_TRUE(device.ReadFile(reply));
    EXPECT_EQ(reply[link::ReplyPayloadByte], 0x77) << "not the adapter's mode byte";

    ASSERT_TRUE(device.WriteFile(Request(link::Cmd::ReadMemory)));
    EXPECT_FALSE(device.ReadFile(reply)) << "no answer: the read fails";

    adapter.InjectFault(sim::FaultRule(sim::FaultKind::WriteFails));
    EXPECT_FALSE(device.WriteFile(Request(link::Cmd::StatusQuery)));
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{link::Cmd::ReadAdapterState, link::Cmd::ReadMemory}));
    EXPECT_EQ(adapter.received.size(), 2u);
}

} // namespace
} // namespace servo::testing
