// Showing a block and applying the shown values again must give back the block, except for
// the normalisations the store rules define. Each family's expected block is built byte by byte
// from those rules (RoundTripExpectations.h); every byte they do not name must come back unchanged.

#include "params/BlockTestSupport.h"
#include "params/FamilyA.h"
#include "params/FamilyB.h"
#include "params/FamilyC.h"
#include "params/FamilyD.h"
#include "params/RoundTripExpectations.h"

#include <gtest/gtest.h>

namespace servo::params {
namespace {

using test::ExpectedAfterRoundTripA;
using test::ExpectedAfterRoundTripB;
using test::ExpectedAfterRoundTripD;

constexpr int BlocksPerFamily = 3000;

TEST(ShowApplyRoundTrip, FamilyAChangesOnlyTheNormalisedBytes) {
    std::mt19937 random(0xA);
    for (int i = 0; i < BlocksPerFamily; ++i) {
        auto block = test::RandomBlock<FamilyABlockSize>(random);
        if (i % 4 == 0)
            block[7] = static_cast<std::uint8_t>(i % 12); // soft-start levels 0..11
        auto expected = ExpectedAfterRoundTripA(block);
        ApplyValuesFamilyA(ShowValuesFamilyA(block), block);
        ASSERT_EQ(test::ByteDiff(expected, block), "") << "block " << i;
    }
}

TEST(ShowApplyRoundTrip, FamilyBChangesOnlyTheNormalisedBytes) {
    std::mt19937 random(0xB);
    const std::uint8_t codes[] = {0xDC, 0x8F, 0x10};
    for (int i = 0; i < BlocksPerFamily; ++i) {
        auto block = test::RandomBlock<FamilyBBlockSize>(random);
        if (i % 2 == 0)
            block[18] = codes[(i / 2) % 3];
        if (i % 4 == 0)
            block[10] = static_cast<std::uint8_t>(i % 12);
        auto expected = ExpectedAfterRoundTripB(block);
        ApplyValuesFamilyB(ShowValuesFamilyB(block), block);
        ASSERT_EQ(test::ByteDiff(expected, block), "") << "block " << i;
    }
}

TEST(ShowApplyRoundTrip, FamilyCChangesNothing) {
    std::mt19937 random(0xC);
    for (int i = 0; i < BlocksPerFamily; ++i) {
        auto block = test::RandomBlock<FamilyCBlockSize>(random);
        auto expected = block;
        ApplyValuesFamilyC(ShowValuesFamilyC(block), block);
        ASSERT_EQ(test::ByteDiff(expected, block), "") << "block " << i;
    }
}

TEST(ShowApplyRoundTrip, FamilyDChangesOnlyTheNormalisedBytes) {
    std::mt19937 random(0xD);
    for (int i = 0; i < BlocksPerFamily; ++i) {
        auto block = test::RandomBlock<FamilyDBlockSize>(random);
        if (i % 4 == 0)
            block[10] = static_cast<std::uint8_t>(i % 12);
        auto expected = ExpectedAfterRoundTripD(block);
        ApplyValuesFamilyD(ShowValuesFamilyD(block), block);
        ASSERT_EQ(test::ByteDiff(expected, block), "") << "block " << i;
    }
}

} // namespace
} // namespace servo::params
