#include "firmware/BootPayloads.h"

#include "firmware/FirmwareRecords.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace servo::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Hands out 0xA0, 0xA1, ... and counts the draws, so a test sees which payload bytes are
// padding and in what order they were drawn.
class CountingRandom {
public:
    RandomByteSource Source() {
        return [this] { return static_cast<std::uint8_t>(0xA0 + draws_++); };
    }
    int Draws() const { return draws_; }

private:
    int draws_ = 0;
};

Bytes YieldOf(const std::string& line) {
    const auto bytes = ReadDataBytes(line);
    EXPECT_TRUE(bytes) << line;
    return bytes.value_or(Bytes{});
}

// A data record line of `count` data bytes 0x00, 0x01, ... with a correct checksum.
std::string RecordLine(int count) {
    std::vector<int> bytes = {count, 0x12, 0x34, 0x00};
    for (int i = 0; i < count; ++i) {
        bytes.push_back(i);
    }
    int sum = 0;
    for (int b : bytes) {
        sum += b;
    }
    bytes.push_back((0x100 - (sum & 0xFF)) & 0xFF);
    std::string line = ":";
    for (int b : bytes) {
        static const char digits[] = "0123456789ABCDEF";
        line += digits[b >> 4];
        line += digits[b & 0x0F];
    }
    return line;
}

TEST(RandomPayloadByteTest, StaysBelow255) {
    EXPECT_EQ(RandomPayloadByte(0), 0);
    EXPECT_EQ(RandomPayloadByte(254), 254);
    EXPECT_EQ(RandomPayloadByte(255), 0);
    EXPECT_EQ(RandomPayloadByte(256), 1);
    EXPECT_EQ(RandomPayloadByte(0x7FFFFFFF), 127);
}

TEST(ErasePayloadTest, MarkerParametersThenRandomTail) {
    CountingRandom random;
    const Payload payload = BuildErasePayload(0x12, 0x34, random.Source());
    const Payload expected = {0x0A, 0x12, 0x34, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                              0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2};
    EXPECT_EQ(payload, expected);
    EXPECT_EQ(random.Draws(), 19);
}

TEST(DataPayloadTest, SixteenDataBytesHideTheChecksumBehindOneRandomByte) {
    const Bytes yielded = YieldOf(":10010000214601360121470136007EFE09D2190140");
    CountingRandom random;
    const auto built = BuildDataPayload(yielded, random.Source());
    ASSERT_TRUE(built);
    const Payload expected = {':',  0x10, 0x01, 0x00, 0x00, 0x21, 0x46, 0x01, 0x36, 0x01, 0x21,
                              0x47, 0x01, 0x36, 0x00, 0x7E, 0xFE, 0x09, 0xD2, 0x19, 0x01, 0xA0};
    EXPECT_EQ(built->payload, expected);
    EXPECT_EQ(built->expectedAnswer, 0x40);
    EXPECT_EQ(random.Draws(), 1);
}

TEST(DataPayloadTest, SeventeenDataBytesFillThePayloadAndTheChecksumStaysBehind) {
    const Bytes yielded = YieldOf(RecordLine(17));
    ASSERT_EQ(yielded.size(), 22u);
    CountingRandom random;
    const auto built = BuildDataPayload(yielded, random.Source());
    ASSERT_TRUE(built);
    EXPECT_EQ(built->payload[0], ':');
    // Count, address, type and all 17 data bytes travel; the checksum (yielded byte 21,
    // command buffer byte 22) is only the expected answer.
    EXPECT_TRUE(std::equal(yielded.begin(), yielded.begin() + 21, built->payload.begin() + 1));
    EXPECT_EQ(built->expectedAnswer, yielded[21]);
    EXPECT_EQ(random.Draws(), 0);
}

TEST(DataPayloadTest, ShortRecordIsPaddedWithRandomBytesFromTheChecksumOn) {
    CountingRandom random;
    const auto built = BuildDataPayload(YieldOf(":0100000055AA"), random.Source());
    ASSERT_TRUE(built);
    const Payload expected = {':',  0x01, 0x00, 0x00, 0x00, 0x55, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4,
                              0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
    EXPECT_EQ(built->payload, expected);
    EXPECT_EQ(built->expectedAnswer, 0xAA);
}

TEST(DataPayloadTest, BytesTheLineDoesNotSupplyStayFilled) {
    // The count says 16 data bytes but the line carries two: the checksum position holds the
    // buffer's fill byte.
    CountingRandom random;
    const auto built = BuildDataPayload(YieldOf(":10000000AABB"), random.Source());
    ASSERT_TRUE(built);
    const Payload expected = {':',  0x10, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xA0};
    EXPECT_EQ(built->payload, expected);
    EXPECT_EQ(built->expectedAnswer, 0xFF);
}

TEST(DataPayloadTest, RecordsBeyondTheCommandBufferAreRefused) {
    CountingRandom random;
    // Largest count whose checksum position (LL + 5 = 63) is still inside the 64-byte buffer.
    const auto lastInside = BuildDataPayload(Bytes{58, 0, 0, 0}, random.Source());
    ASSERT_TRUE(lastInside);
    EXPECT_EQ(lastInside->expectedAnswer, 0xFF);

    EXPECT_FALSE(BuildDataPayload(Bytes{59, 0, 0, 0}, random.Source()));
    EXPECT_FALSE(BuildDataPayload(Bytes{}, random.Source()));
    EXPECT_TRUE(BuildDataPayload(Bytes(63, 0x00), random.Source()));
    EXPECT_FALSE(BuildDataPayload(Bytes(64, 0x00), random.Source()));
}

TEST(SessionMaskTest, MaskIsChallengeXorAnswerAndAppliesBytewise) {
    Payload challenge{};
    Payload answer{};
    for (std::size_t i = 0; i < PayloadLength; ++i) {
        challenge[i] = static_cast<std::uint8_t>(i);
        answer[i] = static_cast<std::uint8_t>(0xF0 - i);
    }
    const SessionMask mask = DeriveSessionMask(challenge, answer);
    EXPECT_EQ(mask[0], 0xF0);
    EXPECT_EQ(mask[1], 0xEE);  // 0x01 ^ 0xEF
    EXPECT_EQ(mask[21], 0xCE); // 0x15 ^ 0xDB

    CountingRandom random;
    const Payload erase = BuildErasePayload(0x12, 0x34, random.Source());
    const Payload masked = ApplyMask(erase, mask);
    EXPECT_EQ(masked[0], 0x0A ^ 0xF0);
    EXPECT_EQ(masked[2], 0x34 ^ mask[2]);
    EXPECT_EQ(masked[21], 0xB2 ^ 0xCE);
    // The boot loader undoes the mask with the same bytes.
    EXPECT_EQ(ApplyMask(masked, mask), erase);
}

} // namespace
} // namespace servo::firmware
