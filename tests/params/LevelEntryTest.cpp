/*
 * Tests how typed overload levels (times in seconds, power in percent) become the byte counts a
 * servo stores, and how those counts are shown and stepped. SettleLevelValue turns a typed number
 * into a count and the value shown for that count. CountText and CountShownAs tie each count to
 * one text. StepLevelValue moves an arrow press from one storable value to the next. Each scale
 * comes from LevelPowerScale or LevelTimeScale, and only some families have a time scale.
 */
#include "params/LevelEntry.h"

#include <gtest/gtest.h>
#include <limits>

namespace servo::params {
namespace {

// Dereferences the optional without a check, so it is only called for FamilyA, FamilyB and
// FamilyD. The last test shows these are the families that have a scale; any other family would
// dereference an empty optional.
LevelScale TimeScale(ServoFamily family) {
    return *LevelTimeScale(family);
}

// Each case gives a typed value, the count it settles on and the value shown for that count. On
// FamilyA's 0.102 s unit, 1.45 s lies between count 14 (1.428 s) and count 15 (1.530 s) and
// settles on 14. 1.5 is count 15's text, so it settles on 15 even though 1.5 / 0.102 is about
// 14.7. Power counts are 255ths of 100 %: 14.9 % gives 38 (14.902 %). Below 2 counts the shown
// value stays at the 1 % minimum.
TEST(LevelEntry, TypedValuesSettleOnTheValueOfTheirStoredCount) {
    struct Case {
        const char* what;
        LevelScale scale;
        double typed;
        int count;
        double value;
    };
    const LevelScale power = LevelPowerScale();
    const LevelScale timeA = TimeScale(ServoFamily::FamilyA);
    const LevelScale timeB = TimeScale(ServoFamily::FamilyB);
    const LevelScale timeD = TimeScale(ServoFamily::FamilyD);
    const Case cases[] = {
        {"FamilyA 1.45 s stores 14", timeA, 1.45, 14, 14 * 0.102},
        {"FamilyA 1.5, the text of 15 (1.530 s), is 15", timeA, 1.5, 15, 15 * 0.102},
        {"FamilyA 0.1, the text of 1, is 1 (the store formula gives 0)", timeA, 0.1, 1, 0.102},
        {"FamilyA 7.7, the text of 75 (7.650 s, a tie)", timeA, 7.7, 75, 75 * 0.102},
        {"a count's own value stays", timeA, 15 * 0.102, 15, 15 * 0.102},
        {"FamilyA top of the range", timeA, 25.5, 250, 25.5},
        {"beyond the range: the nearest end", timeA, 30, 250, 25.5},
        {"below the range: the nearest end", timeA, -3, 0, 0},
        {"FamilyB 1.5 s stores 19", timeB, 1.5, 19, 19 * 0.077},
        {"FamilyB 18 s stores 233, below 18 s", timeB, 18, 233, 233 * 0.077},
        {"FamilyB beyond 18 s", timeB, 19.6, 233, 233 * 0.077},
        {"FamilyD 19.6 s stores 254", timeD, 19.6, 254, 254 * 0.077},
        {"FamilyD beyond 19.6 s", timeD, 25.5, 254, 254 * 0.077},
        {"14.9 % stores 38", power, 14.9, 38, 38 * 100.0 / 255},
        {"60.1 % stores 153, which is 60 %", power, 60.1, 153, 60},
        {"100 %", power, 100, 255, 100},
        {"above 100 %", power, 150, 255, 100},
        {"1 % stores 2: shown as the minimum", power, 1, 2, 1},
        {"below 1 %", power, 0.2, 2, 1},
    };
    for (const Case& c : cases) {
        // Attaches the case description to any failure in this iteration, so a failing row of the
        // table can be identified.
        SCOPED_TRACE(c.what);
        const LevelEntry entry = SettleLevelValue(c.scale, c.typed);
        EXPECT_EQ(entry.count, c.count);
        // The tolerance absorbs floating-point differences between the expected products such as
        // 15 * 0.102 and the value the code computes.
        EXPECT_NEAR(entry.value, c.value, 1e-5);
    }
}

// Whatever is typed, the value shown stores the count given, lies in the range, and settles on
// itself when it is typed again.
TEST(LevelEntry, EverySettledValueStoresItsCountAndStaysPut) {
    struct Named {
        const char* name;
        LevelScale scale;
    };
    const Named scales[] = {{"power", LevelPowerScale()},
                            {"time A", TimeScale(ServoFamily::FamilyA)},
                            {"time B", TimeScale(ServoFamily::FamilyB)},
                            {"time D", TimeScale(ServoFamily::FamilyD)}};
    for (const Named& named : scales) {
        const LevelScale& scale = named.scale;
        // Sweeps in 0.001 steps from 2 below the minimum to 2 above the maximum, so out-of-range
        // typing on both sides is covered. ASSERT stops the test at the first failure instead of
        // reporting thousands.
        for (double typed = scale.min - 2; typed <= scale.max + 2; typed += 0.001) {
            const LevelEntry entry = SettleLevelValue(scale, typed);
            // Recomputes the stored count independently with the store formula for the scale's
            // quantity. The shown value must store exactly the count that SettleLevelValue
            // returned.
            const int stored = scale.quantity == LevelScale::Quantity::PowerPercent
                                   ? PowerCountFromPercent(entry.value)
                                   : TimeCountFromSeconds(entry.value, scale.unit);
            ASSERT_EQ(stored, entry.count) << named.name << " typed " << typed;
            ASSERT_GE(entry.value, scale.min) << named.name << " typed " << typed;
            ASSERT_LE(entry.value, scale.max) << named.name << " typed " << typed;
            // Typing the shown value again must give the same count and a bit-identical value
            // (ASSERT_EQ, not NEAR), so repeated settling can never drift.
            const LevelEntry again = SettleLevelValue(scale, entry.value);
            ASSERT_EQ(again.count, entry.count) << named.name << " typed " << typed;
            ASSERT_EQ(again.value, entry.value) << named.name << " typed " << typed;
        }
    }
}

// The one text of a count: every count of every level editor's range (and the FamilyC
// protection time's) has a text of its own; the text typed settles on the same count and is the
// text shown for that count's value, whether it came from a block or from typing.
TEST(LevelEntry, EveryCountHasOneTextThatTypedBackGivesTheSameCount) {
    struct Named {
        const char* name;
        LevelScale scale;
    };
    // The FamilyC protection time has no LevelTimeScale, so its scale is built directly: seconds
    // in Tenth units, 0 to 25.5.
    const Named scales[] = {{"power", LevelPowerScale()},
                            {"time A", TimeScale(ServoFamily::FamilyA)},
                            {"time B", TimeScale(ServoFamily::FamilyB)},
                            {"time D", TimeScale(ServoFamily::FamilyD)},
                            {"time C", {CountQuantity::TimeSeconds, TimeUnit::Tenth, 0, 25.5}}};
    for (const Named& named : scales) {
        const LevelScale& scale = named.scale;
        // The loop runs over exactly the counts that the scale's two ends store, which are the
        // counts the editor can reach.
        const int first = StoredCount(scale.Unit(), scale.min), last = StoredCount(scale.Unit(), scale.max);
        std::string previous;
        for (int count = first; count <= last; ++count) {
            const std::string text = CountText(scale.Unit(), count);
            // Only neighbouring counts are compared, which catches two adjacent counts rounding to
            // the same text. previous starts empty, so the first count always passes.
            ASSERT_NE(text, previous) << named.name << " count " << count;
            previous = text;
            // The text is parsed back with std::stod, as if typed. It must settle on the same
            // count, and both the settled value and the count's exact value must display as that
            // same text.
            const LevelEntry typed = SettleLevelValue(scale, std::stod(text));
            ASSERT_EQ(typed.count, count) << named.name << " " << text;
            ASSERT_EQ(LevelValueText(scale, typed.value), text) << named.name << " count " << count;
            ASSERT_EQ(LevelValueText(scale, CountValue(scale.Unit(), count)), text) << named.name;
        }
        // Numbers far beyond every count are no count's text (and are not converted to one).
        for (const double far : {1e9, 2.9e65, std::numeric_limits<double>::max()})
            EXPECT_FALSE(CountShownAs(scale.Unit(), far)) << named.name << " " << far;
    }
}

// A count's exact value is rounded with halves going up. FamilyA count 75 is 7.650 s and shows
// "7.7"; count 175 is 17.850 s and shows "17.9". Short units use two decimals: count 2 is 0.154 s,
// shown "0.15". Power uses one decimal: 2 counts is 0.784 %, shown "0.8".
TEST(LevelEntry, ACountsTextIsItsExactValueRoundedHalvesUp) {
    const struct {
        CountUnit unit;
        int count;
        const char* text;
    } cases[] = {
        {{CountQuantity::TimeSeconds, TimeUnit::FamilyA}, 75, "7.7"},   // 7.650 s
        {{CountQuantity::TimeSeconds, TimeUnit::FamilyA}, 175, "17.9"}, // 17.850 s
        {{CountQuantity::TimeSeconds, TimeUnit::FamilyA}, 1, "0.1"},
        {{CountQuantity::TimeSeconds, TimeUnit::FamilyA}, 250, "25.5"},
        {{CountQuantity::TimeSeconds, TimeUnit::Short}, 2, "0.15"}, // 0.154 s
        {{CountQuantity::TimeSeconds, TimeUnit::Short}, 3, "0.23"}, // 0.231 s
        {{CountQuantity::TimeSeconds, TimeUnit::Short}, 240, "18.48"},
        {{CountQuantity::TimeSeconds, TimeUnit::Tenth}, 64, "6.4"},
        {{CountQuantity::PowerPercent}, 2, "0.8"},
        {{CountQuantity::PowerPercent}, 51, "20.0"},
        {{CountQuantity::PowerPercent}, 255, "100.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountText(c.unit, c.count), c.text) << c.count;
    // Numbers that are no count's text.
    const CountUnit timeA{CountQuantity::TimeSeconds, TimeUnit::FamilyA};
    // CountShownAs matches only numbers that are exactly some count's text. 7.65 is count 75's
    // exact value but not its text. 7.6 lies between "7.5" (count 74, 7.548 s) and "7.7". Neither
    // therefore maps to a count.
    EXPECT_FALSE(CountShownAs(timeA, 7.65));
    EXPECT_FALSE(CountShownAs(timeA, 7.6));
    EXPECT_EQ(CountShownAs(timeA, 7.7), 75);
    // Under Short units, count 233 shows "17.94" (17.941 s) and count 234 shows "18.02" (18.018
    // s), so 18.0 belongs to no count.
    EXPECT_FALSE(CountShownAs({CountQuantity::TimeSeconds, TimeUnit::Short}, 18.0));
}

TEST(LevelEntry, ArrowsStepFromOneStorableValueToTheNext) {
    const LevelScale timeA = TimeScale(ServoFamily::FamilyA);
    for (int count = 0; count < 250; ++count) {
        // The step starts from the settled value, the value the editor would actually display,
        // rather than from the raw product.
        const double value = SettleLevelValue(timeA, count * 0.102).value;
        EXPECT_EQ(StepLevelValue(timeA, value, 1).count, count + 1) << count;
        EXPECT_EQ(StepLevelValue(timeA, value, -1).count, std::max(count - 1, 0)) << count;
    }
    const LevelScale power = LevelPowerScale();
    // Starts at 2 because 2 counts is the power scale's shown minimum. A step of 10 near the top
    // clamps at 255.
    for (int count = 2; count < 255; ++count) {
        const double value = SettleLevelValue(power, count * 100.0 / 255).value;
        EXPECT_EQ(StepLevelValue(power, value, 1).count, count + 1) << count;
        EXPECT_EQ(StepLevelValue(power, value, 10).count, std::min(count + 10, 255)) << count;
    }
}

TEST(LevelEntry, AValueBetweenTwoStorableValuesStepsToTheNearerOneInTheStepsDirection) {
    const LevelScale timeA = TimeScale(ServoFamily::FamilyA);
    // 1.5 s lies between 1.428 s (14, what it stores) and 1.530 s (15).
    EXPECT_EQ(StepLevelValue(timeA, 1.5, 1).count, 15);
    EXPECT_EQ(StepLevelValue(timeA, 1.5, -1).count, 14);
    EXPECT_EQ(StepLevelValue(timeA, 1.5, -2).count, 13);
    // 1.5295 s lies just below 1.530 s, the value of 15, the count it stores.
    EXPECT_EQ(StepLevelValue(timeA, 1.5295, 1).count, 15);
    EXPECT_EQ(StepLevelValue(timeA, 1.5295, -1).count, 14);
    // 14.9 % lies just below 14.902 %, the value of 38, the count it stores.
    const LevelScale power = LevelPowerScale();
    EXPECT_EQ(StepLevelValue(power, 14.9, 1).count, 38);
    EXPECT_NEAR(StepLevelValue(power, 14.9, 1).value, 38 * 100.0 / 255, 1e-5);
    EXPECT_EQ(StepLevelValue(power, 14.9, -1).count, 37);
    // The ends hold.
    EXPECT_EQ(StepLevelValue(timeA, 25.5, 1).value, 25.5);
    EXPECT_EQ(StepLevelValue(timeA, 0, -1).value, 0);
    EXPECT_EQ(StepLevelValue(power, 1, -1).value, 1);
    EXPECT_EQ(StepLevelValue(TimeScale(ServoFamily::FamilyB), 17.9, 5).count, 233);
}

// Only FamilyA, FamilyB and FamilyD have a time scale. FamilyB and FamilyD share the Short unit;
// the other families get an empty optional.
TEST(LevelEntry, OnlyFamiliesWithOverloadLevelsHaveATimeScale) {
    EXPECT_EQ(TimeScale(ServoFamily::FamilyA).unit, TimeUnit::FamilyA);
    EXPECT_EQ(TimeScale(ServoFamily::FamilyB).unit, TimeUnit::Short);
    EXPECT_EQ(TimeScale(ServoFamily::FamilyD).unit, TimeUnit::Short);
    for (ServoFamily family : {ServoFamily::FamilyC, ServoFamily::FamilyE, ServoFamily::FamilyNone})
        EXPECT_FALSE(LevelTimeScale(family).has_value());
}

} // namespace
} // namespace servo::params
