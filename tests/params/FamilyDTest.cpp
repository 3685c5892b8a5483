/*
 * Checks the FamilyD store and show functions, which round-trip like FamilyB from values decoded
 * out of a seeded random block, and the write frame built from a FamilyD block. Some fields are
 * stored twice or in a second form that show never reads, and soft start is only on or off. The
 * frame sends a lead byte, then the leading 21 block bytes, then their sum.
 */
#include "params/FamilyD.h"

#include "params/BlockTestSupport.h"
#include "params/WriteFrame.h"

#include <gtest/gtest.h>

namespace servo::params {
namespace {

using L = FamilyDLayout;
using BlockD = test::Block<FamilyDBlockSize>;

class FamilyDTest : public testing::Test {
protected:
    FamilyDTest() {
        std::mt19937 random(22);
        block = test::RandomBlock<FamilyDBlockSize>(random);
        values = ShowValuesFamilyD(block);
    }

    BlockD Applied(const EditorValues& v) {
        BlockD result = block;
        ApplyValuesFamilyD(v, result);
        return result;
    }

    BlockD block;
    EditorValues values;
};

TEST_F(FamilyDTest, NeutralInTwoForms) {
    struct Case {
        int offset;
        int first;
        int second;
    };
    // The first byte is 240 + offset and the second is 47 + offset, so -14 gives 226 and 33. Show
    // decodes only the first.
    const Case cases[] = {{-14, 226, 33}, {0, 240, 47}, {14, 254, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        values.neutral = c.offset;
        BlockD out = Applied(values);
        EXPECT_EQ(out[L::Neutral], c.first);
        EXPECT_EQ(out[L::NeutralSecond], c.second);
        out[L::NeutralSecond] = 0; // never read
        EXPECT_EQ(ShowValuesFamilyD(out).neutral, c.offset);
    }
}

TEST_F(FamilyDTest, TravelAndItsCopy) {
    values.travelLeft = 130;
    values.travelRight = 250; // not stored for FamilyD
    BlockD out = Applied(values);
    EXPECT_EQ(out[L::Travel], 130);
    EXPECT_EQ(out[L::TravelCopy], 130);
    out[L::TravelCopy] = 1; // never read
    EditorValues shown = ShowValuesFamilyD(out);
    EXPECT_EQ(shown.travelLeft, 130);
    EXPECT_EQ(shown.travelRight, 130);
}

TEST_F(FamilyDTest, SoftStartOnOrOff) {
    values.softStartOn = true;
    // On stores 10 and off stores 255, and reading treats any byte up to 10 as on.
    EXPECT_EQ(Applied(values)[L::SoftStart], 10);
    values.softStartOn = false;
    EXPECT_EQ(Applied(values)[L::SoftStart], 255);

    for (auto [byte, on] : {std::pair{0, true}, {10, true}, {11, false}, {255, false}}) {
        block[L::SoftStart] = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(ShowValuesFamilyD(block).softStartOn, on) << "byte " << byte;
    }
}

TEST_F(FamilyDTest, SensitivityThresholds) {
    // Show uses these same values as upper bounds: up to 14 is position 0, up to 28 is 1, up to 52
    // is 2, and anything higher is 3.
    const int stored[] = {14, 28, 52, 78};
    for (int position = SensitivityUltraHigh; position <= SensitivityLow; ++position) {
        values.sensitivity = position;
        EXPECT_EQ(Applied(values)[L::Sensitivity], stored[position]) << "position " << position;
    }
    struct Case {
        std::uint8_t byte;
        int position;
    };
    const Case shown[] = {{0, 0}, {14, 0}, {15, 1}, {28, 1}, {29, 2}, {52, 2}, {53, 3}, {78, 3}, {255, 3}};
    for (const Case& c : shown) {
        block[L::Sensitivity] = c.byte;
        EXPECT_EQ(ShowValuesFamilyD(block).sensitivity, c.position) << "byte " << int(c.byte);
    }
}

TEST_F(FamilyDTest, FlagBits) {
    struct Case {
        bool inversion;
        bool futabaSR;
        int lostSignal;
        std::uint8_t bits; // bits 0, 4 and 5
    };
    // Inversion is bit 0, FUTABA SR is bit 4 and keep position is bit 5. Go neutral sets no bit,
    // so it reads back as release.
    const Case cases[] = {
        {false, false, LostSignalRelease, 0x00},   {true, false, LostSignalRelease, 0x01},
        {false, true, LostSignalRelease, 0x10},    {false, false, LostSignalKeepPosition, 0x20},
        {false, false, LostSignalGoNeutral, 0x00}, {true, true, LostSignalKeepPosition, 0x31},
    };
    for (std::uint8_t before : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
        block[L::ModeFlags] = before;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "bits " << int(c.bits) << ", flags before " << int(before));
            values.inversion = c.inversion;
            values.futabaSR = c.futabaSR;
            values.lostSignalItem = c.lostSignal;
            BlockD out = Applied(values);
            // Bits outside 0x31 keep their old value, whether they started all clear or all set.
            EXPECT_EQ(out[L::ModeFlags], (before & ~0x31) | c.bits);
            EditorValues shown = ShowValuesFamilyD(out);
            EXPECT_EQ(shown.inversion, c.inversion);
            EXPECT_EQ(shown.futabaSR, c.futabaSR);
            EXPECT_EQ(shown.lostSignalItem,
                      c.lostSignal == LostSignalKeepPosition ? LostSignalKeepPosition : LostSignalRelease);
            EXPECT_FALSE(shown.sanwaSR);
            EXPECT_FALSE(shown.futabaUR);
        }
    }
}

TEST_F(FamilyDTest, LevelsArePowerTimePairs) {
    values.levels = {{{60, 1.5}, {40, 18.0}, {1, 19.6}}};
    BlockD out = Applied(values);
    // Power and time alternate for each level. 1 % is 2.55 counts and is stored as 2, and times
    // use 0.077 s per count, so 19.6 s gives 254.
    const int expected[] = {153, 19, 102, 233, 2, 254};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(out[L::FirstOverloadLevel + i], expected[i]) << "byte " << L::FirstOverloadLevel + i;
    EditorValues shown = ShowValuesFamilyD(out);
    EXPECT_TRUE(shown.overloadOn);
    EXPECT_TRUE(shown.levelsShown);
    EXPECT_DOUBLE_EQ(shown.levels[2].seconds, 254 * 0.077);
}

TEST_F(FamilyDTest, SingleByteFields) {
    values.sysAmp = 255;
    values.damping = 5;
    values.pwm = 1;
    values.minPower = 77;
    BlockD out = Applied(values);
    EXPECT_EQ(out[L::Amplitude], 255);
    EXPECT_EQ(out[L::Damping], 5);
    EXPECT_EQ(out[L::Pwm], 1);
    EXPECT_EQ(out[L::MinPower], 77);
    // Byte 21 lies outside the single-byte fields and keeps its value.
    EXPECT_EQ(out[21], block[21]);
}

TEST(WriteFrameFamilyD, LeadBlockBytesAndSum) {
    BlockD block{};
    for (std::size_t i = 0; i < FamilyDBlockSize; ++i)
        block[i] = static_cast<std::uint8_t>(i + 1);
    const BlockD before = block;
    // The frame is lead byte 0xA9, then block bytes 0 to 20, then their sum modulo 256 at index
    // 22. The lead byte is not in the sum, and the block itself is not changed.
    auto frame = WriteFrameFamilyD(block);
    EXPECT_EQ(frame[0], 0xA9);
    for (std::size_t i = 0; i < 21; ++i)
        EXPECT_EQ(frame[i + 1], block[i]) << "block byte " << i;
    EXPECT_EQ(frame[22], 231); // 1 + 2 + ... + 21
    EXPECT_EQ(block, before);

    block[21] = 0x77; // not sent
    EXPECT_EQ(WriteFrameFamilyD(block), frame);
}

TEST(WriteFrameFamilyD, SumWrapsAroundModulo256) {
    auto frame = WriteFrameFamilyD(test::FilledBlock<FamilyDBlockSize>(0xFF));
    EXPECT_EQ(frame[22], 0xEB); // 21 * 255 = 5355 = 0x14EB
    // The last block byte sent sits at index 21, just before the sum.
    EXPECT_EQ(frame[21], 0xFF);
}

} // namespace
} // namespace servo::params
