#include "params/Conversions.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace servo::params {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {0.0, 0},       {0.5, 0},       {1.5, 2},         {2.5, 2},
        {3.5, 4},       {2.4999, 2},    {2.5001, 3},      {7.0, 7},
        {-0.5, 0},      {-1.5, -2},     {-2.5, -2},       {-2.6, -3},
        {3799.5, 3800}, {3800.5, 3800}, {25500.0, 25500}, {0.49999999999999994, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.expected);
    }
}

TEST(PowerConversion, StoresTheDescribedCounts) {
    struct Case {
        double percent;
        int count;
    };
    // 14.9 % * 255 is 3799.5 in double precision: the half goes to the even 3800. Taking the
    // editor's value in single precision instead would give 3799.4999 and so 37.
    const Case cases[] = {{14.9, 38}, {100.0, 255}, {1.0, 2}, {0.0, 0}, {50.0, 127}, {60.0, 153}, {29.0, 73}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(PowerCountFromPercent(c.percent), c.count);
    }
}

TEST(PowerConversion, ShowsPercentInSinglePrecision) {
    static_assert(std::is_same_v<decltype(PowerPercentFromCount(0)), float>);
    EXPECT_EQ(PowerPercentFromCount(255), 100.0f);
    EXPECT_EQ(PowerPercentFromCount(25), static_cast<float>(2500.0 / 255.0));
    EXPECT_EQ(PowerPercentFromCount(0), 0.0f);
}

TEST(PowerConversion, EveryCountShownAndStoredComesBack) {
    for (int count = 0; count <= 255; ++count) {
        double editorValue = PowerPercentFromCount(count); // what the power editor holds
        EXPECT_EQ(PowerCountFromPercent(editorValue), count) << "count " << count;
    }
}

TEST(TimeConversion, StoresTheDescribedCounts) {
    struct Case {
        double seconds;
        TimeUnit unit;
        int count;
    };
    const Case cases[] = {
        {1.5, TimeUnit::FamilyA, 14},
        {25.5, TimeUnit::FamilyA, 250},
        {0.0, TimeUnit::FamilyA, 0},
        {1.5, TimeUnit::Short, 19},
        {18.0, TimeUnit::Short, 233},
        {19.6, TimeUnit::Short, 254},
        {5.0, TimeUnit::FamilyA, 49},
        {10.5, TimeUnit::FamilyA, 102},
        // Single precision decides: (1.0 + 0.001) / 0.077 is 12.99999... in double precision,
        // but the padded seconds rounded to single precision reach 13.
        {1.0, TimeUnit::Short, 13},
        // The reciprocal itself is not rounded to single precision: with a single-precision
        // 1/0.077 these would land one count lower (122 and 82).
        {9.47, TimeUnit::Short, 123},
        {8.465, TimeUnit::FamilyA, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, unit " << SecondsPerCount(c.unit));
        EXPECT_EQ(TimeCountFromSeconds(c.seconds, c.unit), c.count);
    }
}

TEST(TimeConversion, ShowsCountTimesUnit) {
    EXPECT_DOUBLE_EQ(SecondsFromTimeCount(250, TimeUnit::FamilyA), 25.5);
    EXPECT_DOUBLE_EQ(SecondsFromTimeCount(254, TimeUnit::Short), 19.558);
    EXPECT_DOUBLE_EQ(SecondsFromTimeCount(64, TimeUnit::Tenth), 6.4);
}

TEST(TimeConversion, EveryCountShownAndStoredComesBackInEveryUnit) {
    for (TimeUnit unit : {TimeUnit::FamilyA, TimeUnit::Short, TimeUnit::Tenth}) {
        for (int count = 0; count <= 255; ++count) {
            double shown = SecondsFromTimeCount(count, unit);
            EXPECT_EQ(TimeCountFromSeconds(shown, unit), count)
                << "count " << count << ", unit " << SecondsPerCount(unit);
        }
    }
}

} // namespace
} // namespace servo::params
