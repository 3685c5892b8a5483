#include "sim/Faults.h"
#include "support/HexBytes.h"
#include "support/LinkRig.h"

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
    std::map<std::uint16_t, std::uint8_t> memory;
    bool Handle(const link::Report& request, link::Report& reply) override {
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
    void SetUp() override {
        rig.adapter.AddPeer(&peer);
        rig.PlugAdapter();
        ASSERT_TRUE(rig.state.AdapterReady);
        start = rig.adapter.received.size();
        rig.platform.sleeps.clear();
    }
    std::vector<link::Report> SentSinceStart() const {
        return {rig.adapter.received.begin() + static_cast<long>(start), rig.adapter.received.end()};
    }

    LinkRig rig;
    MemoryPeer peer;
    std::size_t start = 0;
};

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
    std::iota(data.begin(), data.end(), std::uint8_t{7});

    ASSERT_TRUE(rig.transport.WriteServoMemory(WriteMemory, c.address, data));
    std::vector<link::Report> writes = SentSinceStart();
    ASSERT_EQ(writes.size(), c.chunks.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        auto chunkAddress = static_cast<std::uint16_t>(c.address + offset);
        EXPECT_EQ(writes[i][0], 0x04);
        EXPECT_EQ(writes[i][1], WriteMemory);
        EXPECT_EQ(writes[i][2], chunkAddress >> 8);
        EXPECT_EQ(writes[i][3], chunkAddress & 0xFF);
        EXPECT_EQ(writes[i][4], c.chunks[i]);
        for (std::size_t k = 0; k < c.chunks[i]; ++k)
            EXPECT_EQ(writes[i][5 + k], data[offset + k]);
        offset += c.chunks[i];
    }
    EXPECT_EQ(rig.platform.sleeps, std::vector<int>(c.chunks.size(), 25));

    start = rig.adapter.received.size();
    std::vector<std::uint8_t> back(c.length, 0xEE);
    ASSERT_TRUE(rig.transport.ReadServoMemory(ReadMemory, c.address, back));
    EXPECT_EQ(back, data);
    EXPECT_EQ(SentSinceStart().size(), c.chunks.size());
}

INSTANTIATE_TEST_SUITE_P(Lengths, ChunkingTest,
                         ::testing::Values(ChunkCase{0x0000, 0, {}}, ChunkCase{0x0000, 1, {1}},
                                           ChunkCase{0x0000, 59, {59}}, ChunkCase{0x0010, 60, {59, 1}},
                                           ChunkCase{0x0000, 95, {59, 36}}, ChunkCase{0x0000, 43, {43}},
                                           ChunkCase{0x55A7, 22, {22}}, ChunkCase{0x55AA, 13, {13}}),
                         [](const auto& info) {
                             return "At" + HexWord(info.param.address, "") + "_" +
                                    std::to_string(info.param.length) + "Bytes";
                         });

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
    rig.adapter.InjectFault({sim::FaultKind::ErrorFlag, ReadMemory});
    EXPECT_FALSE(rig.transport.ReadServoMemory(ReadMemory, 0, buffer));

    rig.adapter.InjectFault({sim::FaultKind::ErrorFlag, WriteMemory});
    EXPECT_TRUE(rig.transport.WriteServoMemory(WriteMemory, 0, buffer));

    rig.adapter.InjectFault({sim::FaultKind::ErrorFlag, link::Cmd::StatusLed});
    rig.transport.SendCommand(link::Cmd::StatusLed, buffer, 4);
    EXPECT_EQ(rig.transport.ReceiveReply(buffer), 0);
}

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
    for (int i = 0; i < 95; ++i)
        peer.memory[static_cast<std::uint16_t>(i)] = static_cast<std::uint8_t>(i + 1);

    std::vector<std::uint8_t> buffer(95, 0);
    rig.adapter.InjectFault({c.kind, ReadMemory, 1});
    EXPECT_EQ(rig.transport.ReadServoMemory(ReadMemory, 0, buffer), c.readSucceeds);
    for (int i = 0; i < 59; ++i)
        ASSERT_EQ(buffer[i], i + 1) << "first chunk kept";

    if (rig.adapter.Plugged()) {
        std::vector<std::uint8_t> data(95, 0xAB);
        rig.adapter.InjectFault({c.kind, WriteMemory, 1});
        EXPECT_EQ(rig.transport.WriteServoMemory(WriteMemory, 0, data), c.writeSucceeds);
        EXPECT_EQ(peer.memory[0], 0xAB) << "first chunk stays written";
    }
}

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
    for (int i = 0; i < 4; ++i) {
        peer.memory[static_cast<std::uint16_t>(i)] = static_cast<std::uint8_t>(0x10 + i);
        peer.memory[static_cast<std::uint16_t>(0x100 + i)] = static_cast<std::uint8_t>(0x20 + i);
    }
    std::array<std::uint8_t, 4> buffer{};
    rig.adapter.InjectFault({sim::FaultKind::LateReply, ReadMemory});
    EXPECT_FALSE(rig.transport.ReadServoMemory(ReadMemory, 0, buffer));
    ASSERT_EQ(rig.adapter.WaitingReplies(), 1u) << "the late reply has arrived";

    ASSERT_TRUE(rig.transport.ReadServoMemory(ReadMemory, 0x100, buffer));
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0x20, 0x21, 0x22, 0x23})) << "its own address's bytes";

    rig.adapter.InjectFault({sim::FaultKind::LateReply, ReadMemory});
    EXPECT_FALSE(rig.transport.ReadServoMemory(ReadMemory, 0, buffer));
    rig.adapter.InjectFault({sim::FaultKind::Refused, WriteMemory});
    EXPECT_FALSE(rig.transport.WriteServoMemory(WriteMemory, 0, buffer)) << "the refusal is its own reply";

    rig.adapter.InjectFault({sim::FaultKind::LateReply, link::Cmd::StatusLed});
    rig.transport.SendCommand(link::Cmd::StatusLed, buffer, 4);
    EXPECT_EQ(rig.transport.ReceiveReply(buffer), 0);
    rig.adapter.InjectFault({sim::FaultKind::Refused, link::Cmd::StatusLed});
    rig.transport.SendCommand(link::Cmd::StatusLed, buffer, 4);
    EXPECT_EQ(rig.transport.ReceiveReply(buffer), 0) << "the short framing drops late replies too";
    EXPECT_EQ(rig.adapter.WaitingReplies(), 0u);
}

TEST_F(TransportTest, ShortFramingNeedsAReadyAdapterAndReadsNothingWithout) {
    rig.state.AdapterReady = false;
    std::array<std::uint8_t, 1> reply{0x99};
    EXPECT_FALSE(rig.transport.SendCommand(link::Cmd::StatusLed, reply, 1));
    EXPECT_EQ(rig.transport.ReceiveReply(reply), 0);
    EXPECT_TRUE(SentSinceStart().empty());
    EXPECT_EQ(reply[0], 0x99);
}

TEST_F(TransportTest, ReceiveReplyCopiesTheAskedPayloadFromByteFive) {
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
    EXPECT_EQ(rig.transport.ReceiveReply(std::span(reply).first(6)), 6);
    EXPECT_EQ(reply, (std::array<std::uint8_t, 7>{'V', '1', '.', '3', 0x12, 0x34, 0}));
    rig.adapter.RemovePeer(&version);
}

} // namespace
} // namespace servo::testing
