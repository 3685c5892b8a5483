/*
 * Checks the FamilyB store and show functions, mostly as round trips. The fixture decodes a seeded
 * random block into values, so fields a test leaves alone start from what the block holds, and
 * many store results are read back through ShowValuesFamilyB. The layout differs from FamilyA in
 * several ways: a signed little-endian neutral word, separate left and right travel, single-byte
 * amplitude and damping, levels that are always present, and a signal-mode code byte beside the
 * flag bits.
 */
#include "params/FamilyB.h"

#include "params/BlockTestSupport.h"
#include "params/Conversions.h"

#include <gtest/gtest.h>

namespace servo::params {
namespace {

using L = FamilyBLayout;
using BlockB = test::Block<FamilyBBlockSize>;

class FamilyBTest : public testing::Test {
protected:
    FamilyBTest() {
        std::mt19937 random(43);
        block = test::RandomBlock<FamilyBBlockSize>(random);
        // Starting from the block's own decoded values means untouched fields are stored back as
        // they were read.
        values = ShowValuesFamilyB(block);
    }

    BlockB Applied(const EditorValues& v) {
        BlockB result = block;
        ApplyValuesFamilyB(v, result);
        return result;
    }

    BlockB block;
    EditorValues values;
};

TEST_F(FamilyBTest, NeutralIsASignedLittleEndianWord) {
    struct Case {
        int offset;
        std::uint8_t low;
        std::uint8_t high;
    };
    // The neutral word is 16-bit two's complement, low byte first, so -25 is 0xFFE7 and is stored
    // as E7 then FF.
    const Case cases[] = {
        {-1, 0xFF, 0xFF}, {1, 0x01, 0x00}, {0, 0x00, 0x00}, {-25, 0xE7, 0xFF}, {25, 0x19, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        values.neutral = c.offset;
        BlockB out = Applied(values);
        EXPECT_EQ(out[L::Neutral], c.low);
        EXPECT_EQ(out[L::Neutral + 1], c.high);
        EXPECT_EQ(ShowValuesFamilyB(out).neutral, c.offset);
    }
}

TEST_F(FamilyBTest, SignalModesStore) {
    struct Case {
        const char* name;
        bool futabaSR;
        bool sanwaSR;
        bool futabaUR;
        bool bit4;
        bool bit7;
        std::uint8_t code; // 0x10: the code byte keeps its value
    };
    // FUTABA SR sets bit 4 and leaves the code byte alone. SANWA SR and FUTABA UR set bit 7 and
    // write their code, with UR winning over SANWA SR. FUTABA SR plus SANWA SR writes the SANWA
    // code and clears bit 4.
    const Case cases[] = {
        {"none", false, false, false, false, false, 0x10},
        {"FUTABA SR", true, false, false, true, false, 0x10},
        {"SANWA SR", false, true, false, false, true, 0xDC},
        {"FUTABA UR", false, false, true, false, true, 0x8F},
        {"SANWA SR and FUTABA UR: UR wins", false, true, true, false, true, 0x8F},
        {"FUTABA SR and SANWA SR: the code wins", true, true, false, false, true, 0xDC},
    };
    block[L::SignalModeCode] = 0x10;
    // Starting from 0x90 shows that both bits are cleared when their mode is not chosen.
    for (std::uint8_t before : {std::uint8_t{0x00}, std::uint8_t{0x90}}) {
        block[L::ModeFlags] = before;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", flags before " << int(before));
            values.futabaSR = c.futabaSR;
            values.sanwaSR = c.sanwaSR;
            values.futabaUR = c.futabaUR;
            BlockB out = Applied(values);
            EXPECT_EQ((out[L::ModeFlags] & L::FutabaSrBit) != 0, c.bit4);
            EXPECT_EQ((out[L::ModeFlags] & L::SignalModeCodeBit) != 0, c.bit7);
            EXPECT_EQ(out[L::SignalModeCode], c.code);
        }
    }
}

TEST_F(FamilyBTest, SignalModesShow) {
    struct Case {
        std::uint8_t flags;
        std::uint8_t code;
        bool futabaSR;
        bool sanwaSR;
        bool futabaUR;
    };
    // Bit 4 reads as FUTABA SR whatever the code. Otherwise bit 7 picks SANWA SR or FUTABA UR by
    // code, an unlisted code gives neither, and without bit 7 the code is ignored.
    const Case cases[] = {
        {0x10, 0x00, true, false, false},  {0x90, 0xDC, true, false, false},
        {0x80, 0xDC, false, true, false},  {0x80, 0x8F, false, false, true},
        {0x80, 0x10, false, false, false}, {0x00, 0xDC, false, false, false},
        {0x00, 0x8F, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << ", code " << int(c.code));
        block[L::ModeFlags] = c.flags;
        block[L::SignalModeCode] = c.code;
        EditorValues shown = ShowValuesFamilyB(block);
        EXPECT_EQ(shown.futabaSR, c.futabaSR);
        EXPECT_EQ(shown.sanwaSR, c.sanwaSR);
        EXPECT_EQ(shown.futabaUR, c.futabaUR);
        EXPECT_EQ(shown.ppmClass, NoPulseRangeClass);
    }
}

TEST_F(FamilyBTest, TwoIndependentTravels) {
    values.travelLeft = 100;
    values.travelRight = 200;
    BlockB out = Applied(values);
    EXPECT_EQ(out[L::TravelLeft], 100);
    EXPECT_EQ(out[L::TravelRight], 200);
    EditorValues shown = ShowValuesFamilyB(out);
    EXPECT_EQ(shown.travelLeft, 100);
    EXPECT_EQ(shown.travelRight, 200);
}

TEST_F(FamilyBTest, SensitivityThresholds) {
    // Show uses these same values as upper bounds: up to 25 is position 0, 26 to 50 is 1, 51 to
    // 100 is 2, and anything higher is 3.
    const int stored[] = {25, 50, 100, 150};
    for (int position = SensitivityUltraHigh; position <= SensitivityLow; ++position) {
        values.sensitivity = position;
        EXPECT_EQ(Applied(values)[L::Sensitivity], stored[position]) << "position " << position;
    }
    struct Case {
        std::uint8_t byte;
        int position;
    };
    const Case shown[] = {{0, 0}, {25, 0}, {26, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}, {150, 3}, {255, 3}};
    for (const Case& c : shown) {
        block[L::Sensitivity] = c.byte;
        EXPECT_EQ(ShowValuesFamilyB(block).sensitivity, c.position) << "byte " << int(c.byte);
    }
}

TEST_F(FamilyBTest, LostSignalBits) {
    struct Case {
        int item;
        std::uint8_t bits; // bits 6 and 3
    };
    // Hold is bit 6 (0x40), and go neutral adds bit 3 (0x08). Each item round-trips through show.
    const Case cases[] = {
        {LostSignalRelease, 0x00}, {LostSignalKeepPosition, 0x40}, {LostSignalGoNeutral, 0x48}};
    for (std::uint8_t before : {std::uint8_t{0x00}, std::uint8_t{0x48}}) {
        block[L::ModeFlags] = before;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "item " << c.item << ", flags before " << int(before));
            values.lostSignalItem = c.item;
            BlockB out = Applied(values);
            EXPECT_EQ(out[L::ModeFlags] & 0x48, c.bits);
            EXPECT_EQ(ShowValuesFamilyB(out).lostSignalItem, c.item);
        }
    }
    block[L::ModeFlags] = 0x08; // neutral bit without hold: release
    EXPECT_EQ(ShowValuesFamilyB(block).lostSignalItem, LostSignalRelease);
}

TEST_F(FamilyBTest, InversionIsBitZeroWithoutCompanion) {
    values.futabaSR = values.sanwaSR = values.futabaUR = false;
    values.lostSignalItem = LostSignalRelease;
    block[L::ModeFlags] = 0x00;
    values.inversion = true;
    EXPECT_EQ(Applied(values)[L::ModeFlags], 0x01);

    block[L::ModeFlags] = 0xFF; // bits 1, 2 and 5 are carried through
    values.inversion = false;
    values.futabaSR = true;
    values.lostSignalItem = LostSignalGoNeutral;
    // In 0x7E, bit 0 is clear because inversion is off and bit 7 is clear because no code mode is
    // chosen. Bits 3, 4 and 6 come from the values, and bits 1, 2 and 5 are kept.
    EXPECT_EQ(Applied(values)[L::ModeFlags], 0x7E);
}

TEST_F(FamilyBTest, LevelsAreAlwaysStoredAndShown) {
    values.overloadOn = false; // FamilyB has no protection flag
    // Times use 0.077 s per count with the fraction dropped, so 1.5 s gives 19, 18.0 s gives 233
    // and 19.6 s gives 254. 100 % gives 255.
    values.levels = {{{60, 1.5}, {40, 18.0}, {100, 19.6}}};
    BlockB out = Applied(values);
    const int expected[] = {153, 102, 255, 19, 233, 254}; // powers at 12-14, times at 15-17
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(out[L::FirstLevelPower + i], expected[i]) << "byte " << L::FirstLevelPower + i;

    EditorValues shown = ShowValuesFamilyB(out);
    // Show reports protection as on even though the store was given off.
    EXPECT_TRUE(shown.overloadOn);
    EXPECT_TRUE(shown.levelsShown);
    EXPECT_EQ(shown.levels[2].percent, 100.0);
    EXPECT_DOUBLE_EQ(shown.levels[1].seconds, 233 * 0.077);
}

TEST_F(FamilyBTest, SingleByteFields) {
    values.sysAmp = 6;
    values.damping = 255;
    values.pwm = 25;
    values.minPower = 1;
    values.softStartItem = LastSoftStartItem;
    BlockB out = Applied(values);
    EXPECT_EQ(out[L::Amplitude], 6);
    EXPECT_EQ(out[L::Damping], 255);
    EXPECT_EQ(out[L::Pwm], 25);
    EXPECT_EQ(out[L::MinPower], 1);
    EXPECT_EQ(out[L::SoftStart], 255);

    // No soft start stores 0, while the last item stores 255.
    values.softStartItem = NoSoftStartItem;
    EXPECT_EQ(Applied(values)[L::SoftStart], 0);
}

} // namespace
} // namespace servo::params
