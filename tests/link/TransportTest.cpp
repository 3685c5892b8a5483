/*
 * Runs the link transport against a simulated adapter whose memory peer answers plain reads and
 * writes, and checks both the reports sent and the results returned. Each fixture plugs the
 * adapter, then notes how many reports the adapter has already received, so SentSinceStart yields
 * only the test's own. Memory transfers go out in chunks of at most 59 bytes with a sleep of 25
 * before each; short commands go out through SendCommand and come back through ReceiveReply.
 * Injected faults, some aimed at a later exchange of a command, check how far a transfer gets,
 * which Outcome it reports, and that a late reply never answers a later request.
 */
#include "sim/Faults.h"
#include "support/HexBytes.h"
#include "support/LinkRig.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <ostream>

namespace servo::testing {
namespace {

using link::Cmd::ReadMemory;
using link::Cmd::WriteMemory;

// Servo memory behind the adapter, answering plain reads (0xCD) and writes (0xCB).
class MemoryPeer : public sim::SimPeer {
public:
    // Byte store keyed by 16-bit address; operator[] makes an address never written read as zero.
    std::map<std::uint16_t, std::uint8_t> memory;
    // Returning false for any other command leaves that request to another peer, as VersionPeer
    // shows for BootVersion.
    bool Handle(const link::Report& request, link::Report& reply) override {
        // Request layout: byte 1 the command, bytes 2 and 3 the address high byte first, byte 4
        // the length, data from byte 5; a read's reply carries its bytes from byte 5 as well.
        auto address = static_cast<std::uint16_t>(request[2] << 8 | request[3]);
        int length = request[4];
        if (request[1] == ReadMemory) {
            for (int i = 0; i < length; ++i)
                reply[5 + i] = memory[static_cast<std::uint16_t>(address + i)];
            return true;
        }
        if (request[1] == WriteMemory) {
            for (int i = 0; i < length; ++i)
                memory[static_cast<std::uint16_t>(address + i)] = request[5 + i];
            return true;
        }
        return false;
    }
};

class TransportTest : public ::testing::Test {
protected:
    // Noting the received count and clearing sleeps after plugging keeps the plug sequence's own
    // reports and pauses out of every expectation.
    void SetUp() override {
        rig.adapter.AddPeer(&peer);
        rig.PlugAdapter();
        ASSERT_TRUE(rig.state.AdapterReady);
        start = rig.adapter.received.size();
        rig.platform.sleeps.clear();
    }
    std::vector<link::Report> SentSinceStart() const {
        // Copies the adapter's log from the noted start, so moving start lets a test look at one
        // operation alone.
        return {rig.adapter.received.begin() + static_cast<long>(start), rig.adapter.received.end()};
    }

    LinkRig rig;
    MemoryPeer peer;
    std::size_t start = 0;
};

// One transfer and the chunk lengths it should be split into, in order.
struct ChunkCase {
    std::uint16_t address;
    std::size_t length;
    std::vector<std::size_t> chunks;
};

void PrintTo(const ChunkCase& c, std::ostream* os) {
    *os << c.length << " bytes at address " << HexWord(c.address) << ", chunks [";
    for (std::size_t i = 0; i < c.chunks.size(); ++i)
        *os << (i > 0 ? " " : "") << c.chunks[i];
    *os << ']';
}

class ChunkingTest : public TransportTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(ChunkingTest, ReadAndWriteGoInChunksOfAtMost59WithAPauseBeforeEach) {
    const ChunkCase& c = GetParam();
    std::vector<std::uint8_t> data(c.length);
    // Counting up from 7 gives every byte a distinct nonzero value, so a shifted or missing chunk
    // shows; 95 bytes end at 101, short of wrapping.
    std::iota(data.begin(), data.end(), std::uint8_t{7});

    ASSERT_TRUE(rig.transport.WriteServoMemory(WriteMemory, c.address, data));
    std::vector<link::Report> writes = SentSinceStart();
    ASSERT_EQ(writes.size(), c.chunks.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        auto chunkAddress = static_cast<std::uint16_t>(c.address + offset);
        // Each report leads with 0x04 and carries its own chunk's address, high byte first: for 60
        // bytes at 0x0010 the second chunk goes to 0x004B with length 1.
        EXPECT_EQ(writes[i][0], 0x04);
        EXPECT_EQ(writes[i][1], WriteMemory);
        EXPECT_EQ(writes[i][2], chunkAddress >> 8);
        EXPECT_EQ(writes[i][3], chunkAddress & 0xFF);
        EXPECT_EQ(writes[i][4], c.chunks[i]);
        for (std::size_t k = 0; k < c.chunks[i]; ++k)
            EXPECT_EQ(writes[i][5 + k], data[offset + k]);
        offset += c.chunks[i];
    }
    // One sleep of 25 per chunk and no other, so a single-chunk write pauses once and a
    // zero-length one never.
    EXPECT_EQ(rig.platform.sleeps, std::vector<int>(c.chunks.size(), 25));

    // Moves the log start past the writes so only the read's reports are counted below.
    start = rig.adapter.received.size();
    // Prefilling with 0xEE makes any byte the read fails to copy stand out against the written
    // data.
    std::vector<std::uint8_t> back(c.length, 0xEE);
    ASSERT_TRUE(rig.transport.ReadServoMemory(ReadMemory, c.address, back));
    EXPECT_EQ(back, data);
    EXPECT_EQ(SentSinceStart().size(), c.chunks.size());
}

// 60 and 95 bytes split as 59 plus the rest; zero bytes sends no report at all.
INSTANTIATE_TEST_SUITE_P(Lengths, ChunkingTest,
                         ::testing::Values(ChunkCase{0x0000, 0, {}}, ChunkCase{0x0000, 1, {1}},
                                           ChunkCase{0x0000, 59, {59}}, ChunkCase{0x0010, 60, {59, 1}},
                                           ChunkCase{0x0000, 95, {59, 36}}, ChunkCase{0x0000, 43, {43}},
                                           ChunkCase{0x55A7, 22, {22}}, ChunkCase{0x55AA, 13, {13}}),
                         [](const auto& info) {
                             return "At" + HexWord(info.param.address, "") + "_" +
                                    std::to_string(info.param.length) + "Bytes";
                         });

// The short framing puts the data length in byte 2 and the data from byte 3: with count 5 the
// length still reads 4 and the first data byte is dropped, while count 4 sends the first four.
TEST_F(TransportTest, SendCommandWithCountFiveSkipsDataByteZero) {
    const std::array<std::uint8_t, 5> data = {0xEE, 1, 2, 3, 4};
    rig.transport.SendCommand(link::Cmd::BootVersion, data, 5);
    rig.transport.SendCommand(link::Cmd::BootVersion, data, 4);
    std::vector<link::Report> sent = SentSinceStart();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][2], 4);
    EXPECT_EQ((std::array{sent[0][3], sent[0][4], sent[0][5], sent[0][6]}),
              (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(sent[1][2], 4);
    EXPECT_EQ((std::array{sent[1][3], sent[1][4], sent[1][5], sent[1][6]}),
              (std::array<std::uint8_t, 4>{0xEE, 1, 2, 3}));
}

TEST_F(TransportTest, ErrorFlagFailsAReadButNotAWrite) {
    std::array<std::uint8_t, 4> buffer{};
    // Without an index a fault hits the command's first exchange, here the only chunk of a 4-byte
    // read.
    rig.adapter.InjectFault({sim::FaultKind::ErrorFlag, ReadMemory});
    EXPECT_FALSE(rig.transport.ReadServoMemory(ReadMemory, 0, buffer));

    rig.adapter.InjectFault({sim::FaultKind::ErrorFlag, WriteMemory});
    EXPECT_TRUE(rig.transport.WriteServoMemory(WriteMemory, 0, buffer));

    rig.adapter.InjectFault({sim::FaultKind::ErrorFlag, link::Cmd::StatusLed});
    rig.transport.SendCommand(link::Cmd::StatusLed, buffer, 4);
    EXPECT_EQ(rig.transport.ReceiveReply(buffer).length, 0);
}

// What a fault on the second chunk of a 95-byte transfer does to a read and to a write.
struct FailureCase {
    sim::FaultKind kind;
    bool readSucceeds;
    bool writeSucceeds;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << sim::FaultName(c.kind) << ": a read " << (c.readSucceeds ? "succeeds" : "fails") << ", a write "
        << (c.writeSucceeds ? "succeeds" : "fails");
}

class TransportFailureTest : public TransportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TransportFailureTest, AFaultOnTheSecondChunkEndsTheTransferKeepingTheFirst) {
    const FailureCase& c = GetParam();
    // Memory holds i + 1 so the kept first chunk differs from the zeroed buffer.
    for (int i = 0; i < 95; ++i)
        peer.memory[static_cast<std::uint16_t>(i)] = static_cast<std::uint8_t>(i + 1);

    std::vector<std::uint8_t> buffer(95, 0);
    // Index 1 aims the fault at the second read report, the 36-byte chunk after the first 59.
    rig.adapter.InjectFault({c.kind, ReadMemory, 1});
    EXPECT_EQ(static_cast<bool>(rig.transport.ReadServoMemory(ReadMemory, 0, buffer)), c.readSucceeds);
    for (int i = 0; i < 59; ++i)
        ASSERT_EQ(buffer[i], i + 1) << "first chunk kept";

    // Where the fault left the adapter unplugged, there is nothing to write through, so the write
    // half is skipped.
    if (rig.adapter.Plugged()) {
        std::vector<std::uint8_t> data(95, 0xAB);
        rig.adapter.InjectFault({c.kind, WriteMemory, 1});
        EXPECT_EQ(static_cast<bool>(rig.transport.WriteServoMemory(WriteMemory, 0, data)), c.writeSucceeds);
        // The first chunk went out before the fault and stays in memory after the failure.
        EXPECT_EQ(peer.memory[0], 0xAB) << "first chunk stays written";
    }
}

// Only the error flag lets a write through, matching the read-only effect checked above.
INSTANTIATE_TEST_SUITE_P(Faults, TransportFailureTest,
                         ::testing::Values(FailureCase{sim::FaultKind::WriteFails, false, false},
                                           FailureCase{sim::FaultKind::ReadFails, false, false},
                                           FailureCase{sim::FaultKind::NoAnswer, false, false},
                                           FailureCase{sim::FaultKind::Refused, false, false},
                                           FailureCase{sim::FaultKind::ErrorFlag, false, true},
                                           FailureCase{sim::FaultKind::UnplugBeforeReply, false, false},
                                           FailureCase{sim::FaultKind::LateReply, false, false}),
                         [](const auto& info) { return CaseName(sim::FaultName(info.param.kind)); });

// A reply that comes after its read gave up stays queued in the system. Were it read as the
// reply to the next report, every later exchange would get the answer to the one before: a read
// would show another address's bytes, and a refused write would count as accepted.
TEST_F(TransportTest, AReplyThatComesLateIsNeverTakenForTheNextOne) {
    // Distinct bytes at 0 and 0x100 let a stale reply for address 0 be told apart from a fresh one
    // for 0x100.
    for (int i = 0; i < 4; ++i) {
        peer.memory[static_cast<std::uint16_t>(i)] = static_cast<std::uint8_t>(0x10 + i);
        peer.memory[static_cast<std::uint16_t>(0x100 + i)] = static_cast<std::uint8_t>(0x20 + i);
    }
    std::array<std::uint8_t, 4> buffer{};
    rig.adapter.InjectFault({sim::FaultKind::LateReply, ReadMemory});
    EXPECT_FALSE(rig.transport.ReadServoMemory(ReadMemory, 0, buffer));
    // The late reply is now queued at the adapter, where the next exchange could pick it up.
    ASSERT_EQ(rig.adapter.WaitingReplies(), 1u) << "the late reply has arrived";

    // This read gets 0x20 to 0x23 only if the queued reply for address 0 is not taken as its
    // answer.
    ASSERT_TRUE(rig.transport.ReadServoMemory(ReadMemory, 0x100, buffer));
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0x20, 0x21, 0x22, 0x23})) << "its own address's bytes";

    rig.adapter.InjectFault({sim::FaultKind::LateReply, ReadMemory});
    EXPECT_FALSE(rig.transport.ReadServoMemory(ReadMemory, 0, buffer));
    // Another late reply is queued before this refused write; taking it would make the refusal
    // look like acceptance.
    rig.adapter.InjectFault({sim::FaultKind::Refused, WriteMemory});
    EXPECT_FALSE(rig.transport.WriteServoMemory(WriteMemory, 0, buffer)) << "the refusal is its own reply";

    // The short command path gets the same check: its reply stays empty whether the answer came
    // late or was refused.
    rig.adapter.InjectFault({sim::FaultKind::LateReply, link::Cmd::StatusLed});
    rig.transport.SendCommand(link::Cmd::StatusLed, buffer, 4);
    EXPECT_EQ(rig.transport.ReceiveReply(buffer).length, 0);
    rig.adapter.InjectFault({sim::FaultKind::Refused, link::Cmd::StatusLed});
    rig.transport.SendCommand(link::Cmd::StatusLed, buffer, 4);
    EXPECT_EQ(rig.transport.ReceiveReply(buffer).length, 0) << "the short framing drops late replies too";
    EXPECT_EQ(rig.adapter.WaitingReplies(), 0u);
}

// Without a ready adapter nothing goes out and the reply buffer keeps its 0x99.
TEST_F(TransportTest, ShortFramingNeedsAReadyAdapterAndReadsNothingWithout) {
    rig.state.AdapterReady = false;
    std::array<std::uint8_t, 1> reply{0x99};
    EXPECT_FALSE(rig.transport.SendCommand(link::Cmd::StatusLed, reply, 1));
    EXPECT_EQ(rig.transport.ReceiveReply(reply).length, 0);
    EXPECT_TRUE(SentSinceStart().empty());
    EXPECT_EQ(reply[0], 0x99);
}

TEST_F(TransportTest, ReceiveReplyCopiesTheAskedPayloadFromByteFive) {
    // Answers only BootVersion, with seven payload bytes from byte 5; MemoryPeer declines that
    // command, so this peer's reply is the one returned.
    struct VersionPeer : sim::SimPeer {
        bool Handle(const link::Report& request, link::Report& reply) override {
            if (request[1] != link::Cmd::BootVersion)
                return false;
            const std::array<std::uint8_t, 7> payload = {'V', '1', '.', '3', 0x12, 0x34, 0x77};
            std::copy(payload.begin(), payload.end(), reply.begin() + 5);
            return true;
        }
    } version;
    rig.adapter.AddPeer(&version);

    std::array<std::uint8_t, 5> entry{};
    rig.transport.SendCommand(link::Cmd::BootVersion, entry, 5);
    std::array<std::uint8_t, 7> reply{};
    // Asking for six bytes copies exactly six: the seventh payload byte, 0x77, stays out of the
    // zeroed reply.
    EXPECT_EQ(rig.transport.ReceiveReply(std::span(reply).first(6)).length, 6);
    EXPECT_EQ(reply, (std::array<std::uint8_t, 7>{'V', '1', '.', '3', 0x12, 0x34, 0}));
    // The peer is a local of this test, so it leaves the adapter before it goes out of scope.
    rig.adapter.RemovePeer(&version);
}

// Names let EXPECT_EQ print readable outcomes on a mismatch; a value outside the enumerators gives
// "?".
const char* OutcomeName(link::Outcome outcome) {
    switch (outcome) {
    case link::Outcome::Done:
        return "done";
    case link::Outcome::NotReady:
        return "not ready";
    case link::Outcome::WriteFailed:
        return "write failed";
    case link::Outcome::NoAnswer:
        return "no answer";
    case link::Outcome::DeviceLost:
        return "device lost";
    case link::Outcome::Refused:
        return "refused";
    case link::Outcome::ErrorFlag:
        return "error flag";
    }
    return "?";
}

// Which case an exchange came to, under each kind of link fault: a memory read, a memory write
// and a short command with its reply each tell a refusal from a lost adapter or a reply that
// never came, though their callers only ask whether it was done.
struct OutcomeCase {
    // The Outcome each of the three exchanges should report under this fault kind.
    sim::FaultKind kind;
    link::Outcome read;
    link::Outcome write;
    link::Outcome shortCommand;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << sim::FaultName(c.kind) << ": read " << OutcomeName(c.read) << ", write " << OutcomeName(c.write)
        << ", short command " << OutcomeName(c.shortCommand);
}

class OutcomeTest : public ::testing::TestWithParam<OutcomeCase> {
protected:
    // The outcome of `exchange` over a fresh session whose adapter fails the first exchange
    // with `command` as the case says.
    link::Outcome Under(std::uint8_t command,
                        const std::function<link::ExchangeResult(link::Transport&)>& exchange) {
        // A fresh rig per exchange keeps one operation's fault, unplug or queued late reply from
        // reaching the next.
        LinkRig rig;
        MemoryPeer peer;
        rig.adapter.AddPeer(&peer);
        rig.PlugAdapter();
        EXPECT_TRUE(rig.state.AdapterReady);
        rig.adapter.InjectFault({GetParam().kind, command});
        const link::ExchangeResult result = exchange(rig.transport);
        // The result's bool form must agree with Done, so callers that only test it see the same
        // split.
        EXPECT_EQ(static_cast<bool>(result), result.outcome == link::Outcome::Done);
        return result.outcome;
    }
};

TEST_P(OutcomeTest, EveryOperationSaysWhichCaseHappened) {
    const OutcomeCase& c = GetParam();
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(OutcomeName(Under(
                  ReadMemory, [&](link::Transport& t) { return t.ReadServoMemory(ReadMemory, 0, buffer); })),
              OutcomeName(c.read));
    EXPECT_EQ(
        OutcomeName(Under(WriteMemory,
                          [&](link::Transport& t) { return t.WriteServoMemory(WriteMemory, 0, buffer); })),
        OutcomeName(c.write));
    EXPECT_EQ(OutcomeName(Under(link::Cmd::StatusLed,
                                [&](link::Transport& t) {
                                    const link::ExchangeResult sent =
                                        t.SendCommand(link::Cmd::StatusLed, buffer, 4);
                                    // A failed send is returned as it is; only a command that went
                                    // out waits for its reply.
                                    return sent ? t.ReceiveReply(buffer) : sent;
                                })),
              OutcomeName(c.shortCommand));
}

// ReadFails and LateReply both come out as NoAnswer, and the error flag spares only the write.
INSTANTIATE_TEST_SUITE_P(
    Faults, OutcomeTest,
    ::testing::Values(OutcomeCase{sim::FaultKind::WriteFails, link::Outcome::WriteFailed,
                                  link::Outcome::WriteFailed, link::Outcome::WriteFailed},
                      OutcomeCase{sim::FaultKind::ReadFails, link::Outcome::NoAnswer, link::Outcome::NoAnswer,
                                  link::Outcome::NoAnswer},
                      OutcomeCase{sim::FaultKind::NoAnswer, link::Outcome::NoAnswer, link::Outcome::NoAnswer,
                                  link::Outcome::NoAnswer},
                      OutcomeCase{sim::FaultKind::Refused, link::Outcome::Refused, link::Outcome::Refused,
                                  link::Outcome::Refused},
                      OutcomeCase{sim::FaultKind::ErrorFlag, link::Outcome::ErrorFlag, link::Outcome::Done,
                                  link::Outcome::ErrorFlag},
                      OutcomeCase{sim::FaultKind::UnplugBeforeReply, link::Outcome::DeviceLost,
                                  link::Outcome::DeviceLost, link::Outcome::DeviceLost},
                      OutcomeCase{sim::FaultKind::LateReply, link::Outcome::NoAnswer, link::Outcome::NoAnswer,
                                  link::Outcome::NoAnswer}),
    [](const auto& info) { return CaseName(sim::FaultName(info.param.kind)); });

TEST_F(TransportTest, WithoutAnAdapterNothingIsSentAndTheOutcomeSaysSo) {
    std::array<std::uint8_t, 4> buffer{};
    // Clearing AdapterReady alone stops the short framing.
    rig.state.AdapterReady = false;
    EXPECT_EQ(rig.transport.SendCommand(link::Cmd::StatusLed, buffer, 4).outcome, link::Outcome::NotReady);
    EXPECT_EQ(rig.transport.ReceiveReply(buffer).outcome, link::Outcome::NotReady);

    rig.state.AdapterReleased();
    EXPECT_EQ(rig.transport.ReadServoMemory(ReadMemory, 0, buffer).outcome, link::Outcome::NotReady);
    EXPECT_EQ(rig.transport.WriteServoMemory(WriteMemory, 0, buffer).outcome, link::Outcome::NotReady);
    link::Report answer{};
    EXPECT_EQ(rig.transport.QueryStatus(link::ProbeStandard, answer).outcome, link::Outcome::NotReady);
    EXPECT_EQ(rig.transport.SwitchAdapterMode(0).outcome, link::Outcome::NotReady);
    // Zero bytes means zero chunks, so this read succeeds without touching the released adapter.
    EXPECT_TRUE(rig.transport.ReadServoMemory(ReadMemory, 0, std::span(buffer).first(0)))
        << "nothing to read is done at once";
    EXPECT_TRUE(SentSinceStart().empty());
}

TEST_F(TransportTest, AChunkedOperationThatStopsSaysHowFarItGot) {
    std::vector<std::uint8_t> buffer(95, 0);
    rig.adapter.InjectFault({sim::FaultKind::Refused, ReadMemory, 1});
    const link::ExchangeResult read = rig.transport.ReadServoMemory(ReadMemory, 0, buffer);
    EXPECT_EQ(read.outcome, link::Outcome::Refused);
    // Length counts the bytes moved before the stop: the first 59-byte chunk of 95.
    EXPECT_EQ(read.length, 59);

    rig.adapter.InjectFault({sim::FaultKind::NoAnswer, WriteMemory, 1});
    const link::ExchangeResult written = rig.transport.WriteServoMemory(WriteMemory, 0, buffer);
    EXPECT_EQ(written.outcome, link::Outcome::NoAnswer);
    EXPECT_EQ(written.length, 59);

    // The injected faults are spent once they fire, so an unfaulted read moves all 95 bytes.
    const link::ExchangeResult whole = rig.transport.ReadServoMemory(ReadMemory, 0, buffer);
    EXPECT_TRUE(whole);
    EXPECT_EQ(whole.length, 95);
}

// The poll's status query and the update's mode exchange send reports of their own: the bytes
// that the shared command buffer keeps from one report to the next (and that the next short
// command carries where it sets none) stay as the previous memory report left them.
TEST_F(TransportTest, StatusQueryAndModeExchangeLeaveTheSharedBuffersAlone) {
    // 59 bytes fit one chunk, so the write leaves one report in the log and its address and data
    // in the shared buffers.
    std::vector<std::uint8_t> data(59, 0xAB);
    ASSERT_TRUE(rig.transport.WriteServoMemory(WriteMemory, 0x0102, data));
    const link::Report command = rig.transport.CommandReport;
    const link::Report reply = rig.transport.ReplyReport;

    link::Report answer{};
    // Filling with 0x77 shows which answer bytes the status reply replaced.
    answer.fill(0x77);
    ASSERT_TRUE(rig.transport.QueryStatus(link::ProbeFamilyD, answer));
    ASSERT_TRUE(rig.transport.SwitchAdapterMode(0));
    EXPECT_EQ(rig.transport.CommandReport, command);
    EXPECT_EQ(rig.transport.ReplyReport, reply);

    const std::vector<link::Report> sent = SentSinceStart();
    // The write, the status query and the mode switch, in that order.
    ASSERT_EQ(sent.size(), 3u);
    link::Report query{};
    // The expected reports carry none of the write's address or 0xAB data, only their own command
    // bytes over zeros.
    query[0] = 0x04, query[1] = link::Cmd::StatusQuery, query[4] = 0xFE;
    link::Report mode{};
    mode[0] = 0x04, mode[1] = link::Cmd::SetAdapterMode, mode[2] = 0x00;
    // Comparing hex texts prints the whole report on a mismatch.
    EXPECT_EQ(HexBytes(sent[1]), HexBytes(query));
    EXPECT_EQ(HexBytes(sent[2]), HexBytes(mode));
    EXPECT_EQ(answer[0], 0x04) << "the status answer is in the caller's buffer";
    EXPECT_EQ(answer[1], 1);
}

} // namespace
} // namespace servo::testing
