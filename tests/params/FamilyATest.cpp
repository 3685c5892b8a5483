/*
 * Checks how FamilyA editor values are stored into a parameter block and read back out of one.
 * Store tests start from a seeded random block and the typical values with one field changed. They
 * work on a copy made by Applied, so each case in a loop starts from the same bytes. Show tests
 * set chosen bytes in another seeded random block and check the decoded fields. Many cases run
 * twice with different flag bytes beforehand, which proves that stored bits are both set and
 * cleared, not just ORed in.
 */
#include "params/FamilyA.h"

#include "params/BlockTestSupport.h"
#include "params/Conversions.h"

#include <gtest/gtest.h>

namespace servo::params {
namespace {

using test::Be16;
using test::PutBe16;
using L = FamilyALayout;
using BlockA = test::Block<FamilyABlockSize>;

// Baseline values; each store test edits one field. The levels are percent and seconds pairs, and
// their stored bytes are checked by the overload level test.
EditorValues TypicalValues() {
    EditorValues values;
    values.travelLeft = 120;
    values.travelRight = 120;
    values.neutral = 0;
    values.damping = 300;
    values.pwm = 200;
    values.sensitivity = SensitivityHigh;
    values.softStartItem = 2;
    values.lostSignalItem = LostSignalRelease;
    values.levels = {{{60, 1.5}, {40, 5.0}, {29, 10.5}}};
    values.minPower = 20;
    values.sysAmp = 100;
    return values;
}

class FamilyAStore : public testing::Test {
protected:
    FamilyAStore() {
        // A fixed seed keeps the random bytes, and so every byte a test does not touch, the same
        // from run to run.
        std::mt19937 random(95);
        block = test::RandomBlock<FamilyABlockSize>(random);
        // A lower limit of 3062 is at or above the 3002 threshold, so a store with no SR mode
        // keeps both pulse limits instead of restoring them, as the standard mode test shows.
        PutBe16(block, L::LowerPulseLimit, 3062); // standard limits already in place
    }

    // Works on a copy, so block stays the before state that every case starts from and that
    // expectations can compare against.
    BlockA Applied(const EditorValues& values) {
        BlockA result = block;
        ApplyValuesFamilyA(values, result);
        return result;
    }

    BlockA block;
    EditorValues values = TypicalValues();
};

TEST_F(FamilyAStore, TravelGoesToByteFourAndItsCopy) {
    values.travelLeft = 200;
    // Only travelLeft reaches the block, and it is written to both Travel and TravelCopy.
    values.travelRight = 17; // not stored for FamilyA
    BlockA out = Applied(values);
    EXPECT_EQ(out[L::Travel], 200);
    EXPECT_EQ(out[L::TravelCopy], 200);
}

TEST_F(FamilyAStore, NeutralIsOffsetBy128) {
    // The stored byte is offset + 128, so -25 becomes 103 and 25 becomes 153.
    for (auto [offset, byte] : {std::pair{-25, 103}, {0, 128}, {25, 153}}) {
        values.neutral = offset;
        EXPECT_EQ(Applied(values)[L::Neutral], byte) << "offset " << offset;
    }
}

TEST_F(FamilyAStore, SoftStartLevelAndFlag) {
    struct Case {
        int item;
        int byte;
        bool flag;
    };
    // Item n is stored as n + 1, so 9 gives 10. No soft start stores 0 but still sets the on bit,
    // and only the last item stores 255 and clears the bit.
    const Case cases[] = {
        {NoSoftStartItem, 0, true}, {0, 1, true}, {9, 10, true}, {LastSoftStartItem, 255, false}};
    // Both starting states of the on bit give the same results, so the flag is written outright
    // rather than only set.
    for (bool flagBefore : {false, true}) {
        block[L::ModeFlags] = flagBefore ? L::SoftStartOnBit : 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "item " << c.item << ", flag before " << flagBefore);
            values.softStartItem = c.item;
            BlockA out = Applied(values);
            EXPECT_EQ(out[L::SoftStart], c.byte);
            EXPECT_EQ((out[L::ModeFlags] & L::SoftStartOnBit) != 0, c.flag);
        }
    }
}

TEST_F(FamilyAStore, SensitivityWritesTheCodeWithALowNibbleOfZero) {
    // Setting every bit first shows that the old low nibble is not carried over.
    block[L::Sensitivity] = 0xFF;
    // Indexed by position, so each code is position + 1 in the high nibble.
    const int codes[] = {0x10, 0x20, 0x30, 0x40};
    for (int position = SensitivityUltraHigh; position <= SensitivityLow; ++position) {
        values.sensitivity = position;
        EXPECT_EQ(Applied(values)[L::Sensitivity], codes[position]) << "position " << position;
    }
}

TEST_F(FamilyAStore, LostSignalBits) {
    struct Case {
        int item;
        bool hold;
        bool neutral;
    };
    // Release clears both bits, KeepPosition sets hold only and GoNeutral sets both. Starting from
    // 0x60 shows that bits left from before are cleared.
    const Case cases[] = {{LostSignalRelease, false, false},
                          {LostSignalKeepPosition, true, false},
                          {LostSignalGoNeutral, true, true}};
    for (std::uint8_t before : {std::uint8_t{0x00}, std::uint8_t{0x60}}) {
        block[L::ModeFlags] = before;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "item " << c.item << ", flags before " << int(before));
            values.lostSignalItem = c.item;
            std::uint8_t flags = Applied(values)[L::ModeFlags];
            EXPECT_EQ((flags & L::LostSignalHoldBit) != 0, c.hold);
            EXPECT_EQ((flags & L::LostSignalNeutralBit) != 0, c.neutral);
        }
    }
}

TEST_F(FamilyAStore, SignalModesSetTheirBitAndPulseLimits) {
    struct Case {
        const char* name;
        bool futaba;
        bool sanwa;
        std::uint8_t bits; // bits 3 and 2 after the store
        int upper;
        int lower;
    };
    // FUTABA SR and SANWA SR each write their own bit and fixed pulse limits, and FUTABA SR wins
    // when both are chosen. With neither chosen, the 12000 upper limit and the fixture's 3062
    // lower limit stay as they are.
    const Case cases[] = {
        {"FUTABA SR", true, false, L::FutabaSrBit, 0x191F, 0x0AC4},
        {"SANWA SR", false, true, L::SanwaSrBit, 0x0B3E, 0x031C},
        {"both: FUTABA SR wins", true, true, L::FutabaSrBit, 0x191F, 0x0AC4},
        {"standard keeps limits", false, false, 0, 12000, 3062},
    };
    PutBe16(block, L::UpperPulseLimit, 12000);
    // 0x0C starts with both signal bits set, so each case must also clear the bit it does not own.
    for (std::uint8_t before : {std::uint8_t{0x00}, std::uint8_t{0x0C}}) {
        block[L::ModeFlags] = before;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", flags before " << int(before));
            values.futabaSR = c.futaba;
            values.sanwaSR = c.sanwa;
            BlockA out = Applied(values);
            EXPECT_EQ(out[L::ModeFlags] & (L::FutabaSrBit | L::SanwaSrBit), c.bits);
            EXPECT_EQ(Be16(out, L::UpperPulseLimit), c.upper);
            EXPECT_EQ(Be16(out, L::LowerPulseLimit), c.lower);
        }
    }
}

TEST_F(FamilyAStore, StandardModeRestoresLimitsOnlyBelow490Microseconds) {
    struct Case {
        int upperBefore;
        int lowerBefore;
        int upper;
        int lower;
    };
    // The limits are reset to 15312 and 3062 only when the lower limit is below 3002, which covers
    // the limits either SR mode leaves behind. The uppers 12281 and 12000 are ones that
    // ShowValuesFamilyA classes as 900 to 2100 and 1100 to 1900.
    const Case cases[] = {
        {0x0B3E, 796, 15312, 3062},  // left over from SANWA SR
        {0x191F, 2756, 15312, 3062}, // left over from FUTABA SR
        {20000, 3001, 15312, 3062},  // 489.96 us
        {12000, 3002, 12000, 3002},  // 490.12 us: kept
        {12281, 3062, 12281, 3062},  // class 1 kept
        {12000, 3062, 12000, 3062},  // class 2 kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lower before " << c.lowerBefore);
        PutBe16(block, L::UpperPulseLimit, c.upperBefore);
        PutBe16(block, L::LowerPulseLimit, c.lowerBefore);
        BlockA out = Applied(values);
        EXPECT_EQ(Be16(out, L::UpperPulseLimit), c.upper);
        EXPECT_EQ(Be16(out, L::LowerPulseLimit), c.lower);
    }
}

TEST_F(FamilyAStore, InversionTogglesTheCompanionBitOnlyOnAChange) {
    // Runs with the companion bit clear and then set, because only its change is checked, not its
    // value.
    for (std::uint8_t companion : {std::uint8_t{0}, L::InversionCompanionBit}) {
        SCOPED_TRACE(testing::Message() << "companion before " << int(companion));
        block[L::ModeFlags] = companion;

        values.inversion = true;
        // Inversion goes from off to on here, so the companion bit flips from its starting value.
        ApplyValuesFamilyA(values, block);
        EXPECT_EQ(block[L::ModeFlags] & L::InversionBit, L::InversionBit);
        EXPECT_EQ(block[L::ModeFlags] & L::InversionCompanionBit, companion ^ L::InversionCompanionBit);

        ApplyValuesFamilyA(values, block); // on again: nothing changes
        EXPECT_EQ(block[L::ModeFlags] & L::InversionBit, L::InversionBit);
        EXPECT_EQ(block[L::ModeFlags] & L::InversionCompanionBit, companion ^ L::InversionCompanionBit);

        values.inversion = false;
        ApplyValuesFamilyA(values, block); // off: toggled a second time
        EXPECT_EQ(block[L::ModeFlags] & L::InversionBit, 0);
        EXPECT_EQ(block[L::ModeFlags] & L::InversionCompanionBit, companion);

        // Storing off a second time leaves the companion where it was, so only a change of the
        // inversion bit toggles it.
        ApplyValuesFamilyA(values, block);
        EXPECT_EQ(block[L::ModeFlags] & L::InversionCompanionBit, companion);
    }
}

TEST_F(FamilyAStore, OverloadLevelsAreWrittenOnlyWhileProtectionIsOn) {
    values.overloadOn = true;
    BlockA on = Applied(values);
    EXPECT_NE(on[L::ModeFlags] & L::OverloadOnBit, 0);
    // The bytes run power then time for each level, with fractions dropped. For example, 10.5 s at
    // 0.102 s per count is 102.9 and is stored as 102, and 29 % of 255 is 73.95 and is stored as
    // 73.
    const int expected[] = {153, 14, 102, 49, 73, 102}; // 60 %, 1.5 s, 40 %, 5 s, 29 %, 10.5 s
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(on[L::FirstOverloadLevel + i], expected[i]) << "byte " << L::FirstOverloadLevel + i;

    // Protection goes from on to off, so the bit must clear and the six level bytes must equal the
    // block's old ones.
    block[L::ModeFlags] = L::OverloadOnBit;
    values.overloadOn = false;
    BlockA off = Applied(values);
    EXPECT_EQ(off[L::ModeFlags] & L::OverloadOnBit, 0);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(off[L::FirstOverloadLevel + i], block[L::FirstOverloadLevel + i])
            << "byte " << L::FirstOverloadLevel + i;
}

TEST_F(FamilyAStore, PowerSetsTakeOneAmplitudeDampingAndPwm) {
    values.sysAmp = 200;
    values.damping = 600;
    values.pwm = 25;
    // Every set gets the same 16-bit big-endian amplitude and damping. PWM 25 is stored as 25 in
    // sets 0 to 2, but set 3 holds 5.
    BlockA out = Applied(values);
    for (std::size_t set = 0; set < PowerSetCount; ++set) {
        SCOPED_TRACE(testing::Message() << "set " << set);
        const PowerSetLayout& at = FamilyAPowerSets[set];
        EXPECT_EQ(Be16(out, at.amplitude), 200);
        EXPECT_EQ(Be16(out, at.damping), 600);
        EXPECT_EQ(out[at.pwm], set == 3 ? 5 : 25);
    }
    // The fixed byte indexes pin where each set keeps its PWM byte, and these positions do not run
    // in set order.
    EXPECT_EQ(out[18], 25); // set 0
    EXPECT_EQ(out[19], 25); // set 1
    EXPECT_EQ(out[17], 25); // set 2
    EXPECT_EQ(out[15], 5);  // set 3
}

TEST(FamilyAPowerSets, MinimumPowerIsSpreadOverTheFourSets) {
    struct Case {
        int minPower;
        std::array<int, 4> sets;
    };
    // Set 0 holds MinPower + 8, set 1 MinPower, set 2 MinPower - 4 and set 3 MinPower - 8, with
    // sets 2 and 3 never below 1. For example, 10 gives 18, 10, 6, 2 and 4 gives 12, 4, 1, 1.
    const Case cases[] = {
        {1, {9, 1, 1, 1}},
        {3, {11, 3, 1, 1}},
        {4, {12, 4, 1, 1}},
        {5, {13, 5, 1, 1}},
        {8, {16, 8, 4, 1}},
        {9, {17, 9, 5, 1}},
        {10, {18, 10, 6, 2}},
        {20, {28, 20, 16, 12}},
        {247, {255, 247, 243, 239}},
        // Set 0 holds MinPower + 8 in one byte: above 247 it stays at 255 instead of wrapping.
        {248, {255, 248, 244, 240}},
        {250, {255, 250, 246, 242}},
        {255, {255, 255, 251, 247}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MinPower " << c.minPower);
        // A zeroed block, so bytes 20 to 23 hold only what the store wrote.
        BlockA block{};
        EditorValues values = TypicalValues();
        values.minPower = c.minPower;
        ApplyValuesFamilyA(values, block);
        EXPECT_EQ(block[20], c.sets[0]);
        EXPECT_EQ(block[21], c.sets[1]);
        EXPECT_EQ(block[22], c.sets[2]);
        EXPECT_EQ(block[23], c.sets[3]);
    }
}

class FamilyAShow : public testing::Test {
protected:
    FamilyAShow() {
        // Uses a different seed from the store fixture, and each test overwrites only the bytes it
        // decodes.
        std::mt19937 random(37);
        block = test::RandomBlock<FamilyABlockSize>(random);
    }
    BlockA block;
};

TEST_F(FamilyAShow, SensitivityFromTheHighNibble) {
    struct Case {
        std::uint8_t byte;
        int position;
    };
    // Only the high nibble counts: 0 and 1 give position 0, 2 gives 1, 3 gives 2, and 4 or more
    // gives 3.
    const Case cases[] = {{0x00, 0}, {0x0F, 0}, {0x10, 0}, {0x1F, 0}, {0x20, 1}, {0x2F, 1},
                          {0x30, 2}, {0x40, 3}, {0x50, 3}, {0x90, 3}, {0xFF, 3}};
    for (const Case& c : cases) {
        block[L::Sensitivity] = c.byte;
        EXPECT_EQ(ShowValuesFamilyA(block).sensitivity, c.position) << "byte " << int(c.byte);
    }
}

TEST_F(FamilyAShow, SoftStartItemFromTheLevelByte) {
    struct Case {
        std::uint8_t byte;
        int item;
    };
    // This is the inverse of the store. Byte 0 means no soft start, and byte b gives item b - 1,
    // capped at item 10 from byte 11 up. Soft start always reads as on.
    const Case cases[] = {{0, NoSoftStartItem}, {1, 0}, {5, 4}, {10, 9}, {11, 10}, {254, 10}, {255, 10}};
    for (const Case& c : cases) {
        block[L::SoftStart] = c.byte;
        EditorValues shown = ShowValuesFamilyA(block);
        EXPECT_EQ(shown.softStartItem, c.item) << "byte " << int(c.byte);
        EXPECT_TRUE(shown.softStartOn);
    }
}

TEST_F(FamilyAShow, SignalModeAndPulseRangeClass) {
    struct Case {
        std::uint8_t flags;
        int upper;
        bool futaba;
        bool sanwa;
        int ppmClass;
    };
    // With no SR bit, the upper limit picks the class: 15007 and up is 500 to 2500, 12281 to 15006
    // is 900 to 2100, and 12280 and below is 1100 to 1900. Either SR bit gives no class, and 0x0C
    // reads as FUTABA SR alone.
    const Case cases[] = {
        {0x00, 15007, false, false, PulseRange500To2500},  {0x00, 15006, false, false, PulseRange900To2100},
        {0x00, 12281, false, false, PulseRange900To2100},  {0x00, 12280, false, false, PulseRange1100To1900},
        {0x00, 0xFFFF, false, false, PulseRange500To2500}, {0x00, 0, false, false, PulseRange1100To1900},
        {0x08, 15312, true, false, NoPulseRangeClass},     {0x04, 15312, false, true, NoPulseRangeClass},
        {0x0C, 15312, true, false, NoPulseRangeClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << ", upper " << c.upper);
        block[L::ModeFlags] = c.flags;
        PutBe16(block, L::UpperPulseLimit, c.upper);
        EditorValues shown = ShowValuesFamilyA(block);
        EXPECT_EQ(shown.futabaSR, c.futaba);
        EXPECT_EQ(shown.sanwaSR, c.sanwa);
        EXPECT_FALSE(shown.futabaUR);
        EXPECT_EQ(shown.ppmClass, c.ppmClass);
    }
}

TEST_F(FamilyAShow, FlagBits) {
    struct Case {
        std::uint8_t flags;
        bool inversion;
        int lostSignal;
        bool overload;
    };
    // Bit 1 is inversion and bit 7 is protection. Lost signal reads bit 6 as hold, and bits 6 and
    // 5 together as go neutral. Bit 5 alone or bit 0 alone changes none of the three fields.
    const Case cases[] = {
        {0x00, false, LostSignalRelease, false},      {0x01, false, LostSignalRelease, false},
        {0x02, true, LostSignalRelease, false},       {0x20, false, LostSignalRelease, false},
        {0x40, false, LostSignalKeepPosition, false}, {0x60, false, LostSignalGoNeutral, false},
        {0x80, false, LostSignalRelease, true},       {0xFF, true, LostSignalGoNeutral, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags));
        block[L::ModeFlags] = c.flags;
        EditorValues shown = ShowValuesFamilyA(block);
        EXPECT_EQ(shown.inversion, c.inversion);
        EXPECT_EQ(shown.lostSignalItem, c.lostSignal);
        EXPECT_EQ(shown.overloadOn, c.overload);
    }
}

TEST_F(FamilyAShow, LevelsAreReadOnlyWhileProtectionIsOn) {
    // The last pair checks the top of both scales: count 255 reads as 100 %, and 250 counts at
    // 0.102 s each read as 25.5 s.
    const std::uint8_t levels[] = {153, 14, 102, 49, 255, 250};
    std::copy(std::begin(levels), std::end(levels), block.begin() + L::FirstOverloadLevel);

    block[L::ModeFlags] = L::OverloadOnBit;
    EditorValues on = ShowValuesFamilyA(block);
    EXPECT_TRUE(on.levelsShown);
    EXPECT_EQ(on.levels[0].percent, PowerPercentFromCount(153));
    EXPECT_DOUBLE_EQ(on.levels[0].seconds, 14 * 0.102);
    EXPECT_EQ(on.levels[1].percent, PowerPercentFromCount(102));
    EXPECT_DOUBLE_EQ(on.levels[1].seconds, 49 * 0.102);
    EXPECT_EQ(on.levels[2].percent, 100.0);
    EXPECT_DOUBLE_EQ(on.levels[2].seconds, 25.5);

    // Without the protection bit, the levels are not decoded at all.
    block[L::ModeFlags] = 0;
    EXPECT_FALSE(ShowValuesFamilyA(block).levelsShown);
}

TEST_F(FamilyAShow, SetSelectorChoosesPwmAndDampingButNotTheDialogValues) {
    const std::uint16_t amplitudes[] = {1000, 1001, 1002, 1003};
    for (std::size_t set = 0; set < PowerSetCount; ++set) {
        const PowerSetLayout& at = FamilyAPowerSets[set];
        PutBe16(block, at.amplitude, amplitudes[set]);
        PutBe16(block, at.damping, 500 + static_cast<int>(set));
        block[at.pwm] = static_cast<std::uint8_t>(100 + set);
        block[at.minPower] = static_cast<std::uint8_t>(10 + set);
    }

    // Every bit except the selector is set, which proves that only SetSelectorBit chooses the set.
    block[L::SetSelector] = static_cast<std::uint8_t>(~L::SetSelectorBit);
    EditorValues setZero = ShowValuesFamilyA(block);
    // PWM and damping follow the selected set, but minPower and sysAmp come from set 1 in both
    // cases.
    EXPECT_EQ(setZero.pwm, 100);
    EXPECT_EQ(setZero.damping, 500);
    EXPECT_EQ(setZero.minPower, 11);
    EXPECT_EQ(setZero.sysAmp, 1001);

    block[L::SetSelector] = L::SetSelectorBit;
    EditorValues setOne = ShowValuesFamilyA(block);
    EXPECT_EQ(setOne.pwm, 101);
    EXPECT_EQ(setOne.damping, 501);
    EXPECT_EQ(setOne.minPower, 11);
    EXPECT_EQ(setOne.sysAmp, 1001);
}

TEST_F(FamilyAShow, TravelAndNeutral) {
    block[L::Travel] = 200;
    block[L::TravelCopy] = 7; // never read
    block[L::Neutral] = 103;
    EditorValues shown = ShowValuesFamilyA(block);
    EXPECT_EQ(shown.travelLeft, 200);
    EXPECT_EQ(shown.travelRight, 200);
    EXPECT_EQ(shown.neutral, -25);

    block[L::Neutral] = 200; // outside the editor's range; the editor limits it
    // Neutral is read as byte - 128 with no clamping, so 200 gives 72.
    EXPECT_EQ(ShowValuesFamilyA(block).neutral, 72);
}

} // namespace
} // namespace servo::params
