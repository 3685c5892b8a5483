/*
 * Checks each family's editor ranges: which families have view settings, how out-of-range block
 * values are shown as the range end and stored back in bytes, and that every range end survives an
 * apply followed by a show. Blocks are random but seeded, so each test sees the same bytes. Values
 * move from decode (ShowValues) through LimitToEditorRanges into ApplyValues, which writes them
 * back into the same block.
 */
#include "params/ViewSettings.h"

#include "params/BlockTestSupport.h"
#include "params/Conversions.h"
#include "params/FamilyA.h"
#include "params/FamilyB.h"
#include "params/FamilyC.h"
#include "params/FamilyD.h"

#include <gtest/gtest.h>

namespace servo::params {
namespace {

using test::PutBe16;

// A missing family is recorded as a failure, and a default-built value is returned so the test can
// go on.
FamilyViewSettings View(ServoFamily family) {
    auto view = ViewSettingsFor(family);
    EXPECT_TRUE(view.has_value());
    return view.value_or(FamilyViewSettings{});
}

// What the editors hold after showing a block: decoded, then limited to the family's ranges.
EditorValues ShownInEditors(const test::Block<FamilyABlockSize>& block) {
    return LimitToEditorRanges(ShowValuesFamilyA(block), View(ServoFamily::FamilyA));
}

// Only FamilyA, FamilyB and FamilyD have settings; FamilyC, FamilyE and FamilyNone give an empty
// optional.
TEST(ViewSettings, OnlyTheMainPageFamiliesHaveThem) {
    EXPECT_TRUE(ViewSettingsFor(ServoFamily::FamilyA));
    EXPECT_TRUE(ViewSettingsFor(ServoFamily::FamilyB));
    EXPECT_TRUE(ViewSettingsFor(ServoFamily::FamilyD));
    EXPECT_FALSE(ViewSettingsFor(ServoFamily::FamilyC));
    EXPECT_FALSE(ViewSettingsFor(ServoFamily::FamilyE));
    EXPECT_FALSE(ViewSettingsFor(ServoFamily::FamilyNone));
}

class LimitedShow : public testing::Test {
protected:
    // All three blocks come from one generator seeded with 1, drawn in the order a, b, d;
    // reordering the draws changes every block's contents.
    LimitedShow() {
        std::mt19937 random(1);
        a = test::RandomBlock<FamilyABlockSize>(random);
        b = test::RandomBlock<FamilyBBlockSize>(random);
        d = test::RandomBlock<FamilyDBlockSize>(random);
    }
    test::Block<FamilyABlockSize> a;
    test::Block<FamilyBBlockSize> b;
    test::Block<FamilyDBlockSize> d;
};

// Raw 200 lies outside the neutral range, so the editor holds the range end 25, and apply stores
// the byte for 25, which is 153.
TEST_F(LimitedShow, FamilyANeutralOutsideTheRangeIsStoredAtItsEnd) {
    a[FamilyALayout::Neutral] = 200;
    EditorValues values = ShownInEditors(a);
    EXPECT_EQ(values.neutral, 25);
    ApplyValuesFamilyA(values, a);
    EXPECT_EQ(a[FamilyALayout::Neutral], 153);
}

// A minimum power of 0 in power set 1 is shown as 1, and apply then writes 9, 1, 1, 1 into bytes
// 20 through 23.
TEST_F(LimitedShow, FamilyAMinPowerZeroIsShownAsOne) {
    a[FamilyAPowerSets[1].minPower] = 0;
    EditorValues values = ShownInEditors(a);
    EXPECT_EQ(values.minPower, 1);
    ApplyValuesFamilyA(values, a);
    EXPECT_EQ(a[20], 9);
    EXPECT_EQ(a[21], 1);
    EXPECT_EQ(a[22], 1);
    EXPECT_EQ(a[23], 1);
}

// With selector 0, set 0's pwm of 10 is raised to 25. Set three is stored 20 below it, at 5, where
// 10 would have gone below zero.
TEST_F(LimitedShow, FamilyAPwmBelowTheMinimumIsRaisedSoSetThreeStaysPositive) {
    a[FamilyALayout::SetSelector] = 0;
    a[FamilyAPowerSets[0].pwm] = 10;
    EditorValues values = ShownInEditors(a);
    EXPECT_EQ(values.pwm, 25);
    ApplyValuesFamilyA(values, a);
    EXPECT_EQ(ReadPowerSet(a, 0).pwm, 25);
    EXPECT_EQ(ReadPowerSet(a, 3).pwm, 5);
}

// 0x0123 is 291, above the slider's 255, so the editor holds 255 and every power set is stored
// with 255.
TEST_F(LimitedShow, FamilyAAmplitudeAboveTheSliderIsStoredAs255) {
    PutBe16(a, FamilyAPowerSets[1].amplitude, 0x0123);
    EditorValues values = ShownInEditors(a);
    EXPECT_EQ(values.sysAmp, 255);
    ApplyValuesFamilyA(values, a);
    for (std::size_t set = 0; set < PowerSetCount; ++set)
        EXPECT_EQ(ReadPowerSet(a, set).amplitude, 255) << "set " << set;
}

// Raw 3 is below the FamilyB slider, so it is shown and stored as 6.
TEST_F(LimitedShow, FamilyBAmplitudeBelowTheSliderIsStoredAsSix) {
    b[FamilyBLayout::Amplitude] = 3;
    EditorValues values = LimitToEditorRanges(ShowValuesFamilyB(b), View(ServoFamily::FamilyB));
    EXPECT_EQ(values.sysAmp, 6);
    ApplyValuesFamilyB(values, b);
    EXPECT_EQ(b[FamilyBLayout::Amplitude], 6);
}

TEST_F(LimitedShow, LevelsOutsideTheEditorsAreStoredAtTheirEnds) {
    // Times above an editor's maximum come back as the maximum's count; power 0 as 1 %.
    a[FamilyALayout::ModeFlags] = FamilyALayout::OverloadOnBit;
    a[53] = 0;
    a[54] = 255; // 26.01 s
    EditorValues va = ShownInEditors(a);
    ApplyValuesFamilyA(va, a);
    // The first level's power byte rises from 0 to 2, and its time byte falls from 255 to 250, the
    // count for the editor's maximum.
    EXPECT_EQ(a[53], 2);
    EXPECT_EQ(a[54], 250);

    b[FamilyBLayout::FirstLevelTime] = 240; // 18.48 s
    ApplyValuesFamilyB(LimitToEditorRanges(ShowValuesFamilyB(b), View(ServoFamily::FamilyB)), b);
    EXPECT_EQ(b[FamilyBLayout::FirstLevelTime], 233);

    d[FamilyDLayout::FirstOverloadLevel + 1] = 255; // 19.635 s
    ApplyValuesFamilyD(LimitToEditorRanges(ShowValuesFamilyD(d), View(ServoFamily::FamilyD)), d);
    EXPECT_EQ(d[FamilyDLayout::FirstOverloadLevel + 1], 254);
}

// From an all-zero block, the FamilyC pwm is raised to 2 while a protection time of 0 is kept.
TEST(LimitedShowFamilyC, PwmBelowTheTrackBarIsRaised) {
    auto block = test::FilledBlock<FamilyCBlockSize>(0);
    FamilyCValues values = LimitToEditorRanges(ShowValuesFamilyC(block));
    EXPECT_EQ(values.pwm, 2);
    EXPECT_EQ(values.protectionTime, 0);
}

// Every editor value at either end of its range is stored in its bytes without wrapping and
// shown again unchanged.
TEST(ViewSettings, RangeEndsSurviveApplyAndShow) {
    // For each family, every value is set to its range minimum and then to its maximum, applied to
    // a random block and shown again; each value must come back unchanged.
    std::mt19937 random(2);
    for (ServoFamily family : {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyD}) {
        FamilyViewSettings view = View(family);
        for (bool atMax : {false, true}) {
            SCOPED_TRACE(testing::Message() << FamilyName(family) << (atMax ? " maxima" : " minima"));
            auto pick = [atMax](IntRange r) { return atMax ? r.max : r.min; };
            EditorValues values;
            values.travelLeft = values.travelRight = pick(view.travel);
            values.neutral = pick(view.neutral);
            values.damping = pick(view.damping);
            values.pwm = pick(view.pwm);
            values.sensitivity = pick(SensitivityRange);
            values.minPower = pick(MinPowerRange);
            values.sysAmp = pick(SysAmpRange);
            values.overloadOn = true;
            for (OverloadLevel& level : values.levels)
                level = {atMax ? LevelPercentMax : LevelPercentMin, atMax ? view.timeMax : LevelSecondsMin};

            EditorValues shown;
            if (family == ServoFamily::FamilyA) {
                auto block = test::RandomBlock<FamilyABlockSize>(random);
                ApplyValuesFamilyA(values, block);
                shown = ShowValuesFamilyA(block);
                // In FamilyA each power set is stored with pwm at most 20 below the editor value
                // and minPower at most 8 below it, and minPower is never below 1.
                for (std::size_t set = 0; set < PowerSetCount; ++set) {
                    PowerSet stored = ReadPowerSet(block, set);
                    EXPECT_GE(stored.pwm, values.pwm - 20) << "set " << set;
                    EXPECT_GE(stored.minPower, values.minPower - 8) << "set " << set;
                    EXPECT_GE(stored.minPower, 1) << "set " << set;
                }
            } else if (family == ServoFamily::FamilyB) {
                auto block = test::RandomBlock<FamilyBBlockSize>(random);
                ApplyValuesFamilyB(values, block);
                shown = ShowValuesFamilyB(block);
            } else {
                auto block = test::RandomBlock<FamilyDBlockSize>(random);
                ApplyValuesFamilyD(values, block);
                // The FamilyD neutral's second byte is 47 plus the neutral value.
                EXPECT_EQ(block[FamilyDLayout::NeutralSecond], 47 + values.neutral);
                shown = ShowValuesFamilyD(block);
            }
            EXPECT_EQ(shown.travelLeft, values.travelLeft);
            EXPECT_EQ(shown.travelRight, values.travelRight);
            EXPECT_EQ(shown.neutral, values.neutral);
            EXPECT_EQ(shown.damping, values.damping);
            EXPECT_EQ(shown.pwm, values.pwm);
            EXPECT_EQ(shown.sensitivity, values.sensitivity);
            EXPECT_EQ(shown.minPower, values.minPower);
            EXPECT_EQ(shown.sysAmp, values.sysAmp);
            // Percentages are compared as power counts, because only the count is stored. Times
            // must stay within timeMax, and at the maximum must come back within 1 % of it.
            for (const OverloadLevel& level : shown.levels) {
                EXPECT_EQ(PowerCountFromPercent(level.percent),
                          PowerCountFromPercent(values.levels[0].percent));
                EXPECT_LE(level.seconds, view.timeMax);
                EXPECT_GE(level.seconds, view.timeMax * (atMax ? 0.99 : 0.0));
            }
        }
    }
}

} // namespace
} // namespace servo::params
