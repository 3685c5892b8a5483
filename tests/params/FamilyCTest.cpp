/*
 * Checks the three FamilyC fields: PWM, protection time and inversion. Show reads them from a
 * block, store writes them and leaves every other byte as it was, and the companion of the
 * inversion bit is toggled only when inversion changes.
 */
#include "params/FamilyC.h"

#include "params/BlockTestSupport.h"

#include <gtest/gtest.h>

namespace servo::params {
namespace {

using L = FamilyCLayout;
using BlockC = test::Block<FamilyCBlockSize>;

TEST(FamilyC, ShowsThreeFields) {
    BlockC block = test::FilledBlock<FamilyCBlockSize>(0x00);
    block[L::Pwm] = 101;
    block[L::ProtectionTime] = 64;
    block[L::ModeFlags] = 0x02;
    FamilyCValues shown = ShowValuesFamilyC(block);
    EXPECT_EQ(shown.pwm, 101);
    EXPECT_EQ(shown.protectionTime, 64);
    EXPECT_TRUE(shown.inversion);

    block[L::ModeFlags] = 0xFD; // every bit but bit 1
    EXPECT_FALSE(ShowValuesFamilyC(block).inversion);
}

TEST(FamilyC, StoresThreeFieldsAndLeavesTheRest) {
    std::mt19937 random(18);
    BlockC before = test::RandomBlock<FamilyCBlockSize>(random);
    before[L::ModeFlags] = 0xF0;
    BlockC block = before;
    ApplyValuesFamilyC({.pwm = 255, .protectionTime = 0, .inversion = true}, block);

    BlockC expected = before;
    expected[L::Pwm] = 255;
    expected[L::ProtectionTime] = 0;
    expected[L::ModeFlags] = 0xF3; // bit 1 set, companion bit 0 toggled
    EXPECT_EQ(test::ByteDiff(expected, block), "");
}

TEST(FamilyC, InversionTogglesTheCompanionBitOnlyOnAChange) {
    BlockC block{};
    FamilyCValues values{.pwm = 100, .protectionTime = 64, .inversion = true};
    ApplyValuesFamilyC(values, block);
    // Starting from zero, inversion sets bit 1 and toggles companion bit 0 on. A repeat changes
    // nothing, and turning inversion off toggles the companion back.
    EXPECT_EQ(block[L::ModeFlags], 0x03);
    ApplyValuesFamilyC(values, block);
    EXPECT_EQ(block[L::ModeFlags], 0x03);
    values.inversion = false;
    ApplyValuesFamilyC(values, block);
    EXPECT_EQ(block[L::ModeFlags], 0x00);
}

} // namespace
} // namespace servo::params
