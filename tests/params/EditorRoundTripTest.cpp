// Showing a block in the real editors and applying them right away must give back the block,
// except for the normalisations the rules define. Two kinds:
// - the store rules of the block codecs (RoundTripExpectations.h): signal-mode pulse limits,
//   travel copies, soft-start levels, sensitivity codes, lost-signal bits, power set spreading;
// - the editor ranges, which limit every shown value to the nearer end (Limited* below).
// Families follow one another at random, as servos do, so whatever one view leaves behind must
// not leak into the next. The apply operations must not change any control.

#include "params/EditorFixture.h"
#include "params/RoundTripExpectations.h"

#include <random>

namespace servo::params::test {
namespace {

constexpr int Rounds = 1200;

std::uint8_t AtLeast(std::uint8_t byte, int minimum) {
    return static_cast<std::uint8_t>(std::max<int>(byte, minimum));
}
std::uint8_t AtMost(std::uint8_t byte, int maximum) {
    return static_cast<std::uint8_t>(std::min<int>(byte, maximum));
}

// Level power counts 0 and 1 are below the power editors' 1 % and come back as 2 (1 %).
std::uint8_t LimitedLevelPower(std::uint8_t count) {
    return AtLeast(count, 2);
}

// Editor range limits, in block terms. FamilyA: travel 1..255, neutral -25..25, damping
// 50..600 and PWM 25..255 (the shown power set), SysAmp 6..255 and MinPower 1..255 (set 1),
// level times up to 25.5 s (250 counts) while protection is on.
BlockA LimitedA(BlockA b) {
    b[4] = AtLeast(b[4], 1);
    b[6] = static_cast<std::uint8_t>(std::clamp<int>(b[6], 128 - 25, 128 + 25));
    const bool setOne = (b[38] & 0x40) != 0;
    const std::size_t damping = setOne ? 39 : 10;
    PutBe16(b, damping, std::clamp(Be16(b, damping), 50, 600));
    const std::size_t pwm = setOne ? 19 : 18;
    b[pwm] = AtLeast(b[pwm], 25);
    PutBe16(b, 25, std::clamp(Be16(b, 25), 6, 255));
    b[21] = AtLeast(b[21], 1);
    if (b[37] & 0x80) {
        for (std::size_t at : {53, 55, 57})
            b[at] = LimitedLevelPower(b[at]);
        for (std::size_t at : {54, 56, 58})
            b[at] = AtMost(b[at], 250);
    }
    return b;
}

// FamilyB: SysAmp 6.., damping 1.., PWM 25.., MinPower 1.., travels 10.., neutral -25..25, level
// times up to 18 s (233 counts).
BlockB LimitedB(BlockB b) {
    b[0] = AtLeast(b[0], 6);
    b[1] = AtLeast(b[1], 1);
    b[6] = AtLeast(b[6], 25);
    b[7] = AtLeast(b[7], 1);
    b[8] = AtLeast(b[8], 10);
    b[9] = AtLeast(b[9], 10);
    auto neutral = static_cast<std::int16_t>(b[22] | (b[23] << 8));
    auto limited = static_cast<std::uint16_t>(std::clamp<int>(neutral, -25, 25));
    b[22] = static_cast<std::uint8_t>(limited & 0xFF);
    b[23] = static_cast<std::uint8_t>(limited >> 8);
    for (std::size_t at : {12, 13, 14})
        b[at] = LimitedLevelPower(b[at]);
    for (std::size_t at : {15, 16, 17})
        b[at] = AtMost(b[at], 233);
    return b;
}

// FamilyC: PWM 2..255.
BlockC LimitedC(BlockC b) {
    b[18] = AtLeast(b[18], 2);
    return b;
}

// FamilyD: SysAmp 6.., damping 5..100, neutral -14..14, PWM 1.., MinPower 1.., travel 130..,
// level times up to 19.6 s (254 counts).
BlockD LimitedD(BlockD b) {
    b[0] = AtLeast(b[0], 6);
    b[1] = static_cast<std::uint8_t>(std::clamp<int>(b[1], 5, 100));
    b[4] = static_cast<std::uint8_t>(std::clamp<int>(b[4], 240 - 14, 240 + 14));
    b[6] = AtLeast(b[6], 1);
    b[7] = AtLeast(b[7], 1);
    b[9] = AtLeast(b[9], 130);
    for (std::size_t at : {12, 14, 16})
        b[at] = LimitedLevelPower(b[at]);
    for (std::size_t at : {13, 15, 17})
        b[at] = AtMost(b[at], 254);
    return b;
}

BlockC ExpectedAfterRoundTripC(BlockC b) {
    return b;
}

// Random blocks; every other one has its fields put inside the editor ranges, so that both the
// limits and the plain values are exercised. Signal-mode codes and soft-start levels are drawn
// from their meaningful values often.
class RandomBlocks {
public:
    explicit RandomBlocks(unsigned seed) : random_(seed) {}

    int Next(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::uint8_t Byte(int low, int high) { return static_cast<std::uint8_t>(Between(low, high)); }

    BlockA A() {
        auto b = RandomBlock<FamilyABlockSize>(random_);
        if (Next(3) == 0)
            b[7] = Byte(0, 11);
        if (Next(2) == 0) {
            b[6] = Byte(103, 153);
            for (const PowerSetLayout& set : FamilyAPowerSets) {
                PutBe16(b, set.amplitude, Between(6, 255));
                PutBe16(b, set.damping, Between(50, 600));
                b[set.pwm] = Byte(25, 255);
                b[set.minPower] = Byte(1, 255);
            }
            for (std::size_t at : {53, 55, 57})
                b[at] = Byte(2, 255);
            for (std::size_t at : {54, 56, 58})
                b[at] = Byte(0, 250);
        }
        return b;
    }

    BlockB B() {
        auto b = RandomBlock<FamilyBBlockSize>(random_);
        const std::uint8_t codes[] = {0xDC, 0x8F, 0x10};
        if (Next(2) == 0)
            b[18] = codes[Next(3)];
        if (Next(3) == 0)
            b[10] = Byte(0, 11);
        if (Next(2) == 0) {
            auto neutral = static_cast<std::uint16_t>(static_cast<std::int16_t>(Between(-25, 25)));
            b[22] = static_cast<std::uint8_t>(neutral & 0xFF);
            b[23] = static_cast<std::uint8_t>(neutral >> 8);
            b[0] = Byte(6, 255);
            b[6] = Byte(25, 255);
            for (std::size_t at : {15, 16, 17})
                b[at] = Byte(0, 233);
        }
        return b;
    }

    BlockC C() { return RandomBlock<FamilyCBlockSize>(random_); }

    BlockD D() {
        auto b = RandomBlock<FamilyDBlockSize>(random_);
        if (Next(3) == 0)
            b[10] = Byte(0, 11);
        if (Next(2) == 0) {
            b[1] = Byte(5, 100);
            b[4] = Byte(226, 254);
            b[9] = Byte(130, 255);
        }
        return b;
    }

private:
    std::mt19937 random_;
};

class EditorRoundTripTest : public EditorTest {
protected:
    // Shows the block, applies the editors to a copy of it and checks the copy against the
    // expected block; the apply must leave every control as the show left it.
    template <std::size_t N>
    void RoundTrip(void (EditorTest::*show)(const Block<N>&), Block<N> (EditorTest::*apply)(Block<N>),
                   const Block<N>& block, const Block<N>& expected, int round) {
        (this->*show)(block);
        const QStringList shown = SnapshotControls(form);
        const Block<N> applied = (this->*apply)(block);
        ASSERT_EQ(SnapshotControls(form), shown) << "the apply changed a control, round " << round;
        ASSERT_EQ(ByteDiff(expected, applied), "") << "round " << round;
    }
};

TEST_F(EditorRoundTripTest, ShowThenApplyChangesOnlyTheNormalisedBytesInEveryFamily) {
    RandomBlocks blocks(20240517);
    for (int round = 0; round < Rounds; ++round) {
        form.Session().Link().UpdateAllowed = blocks.Next(2) == 0;
        switch (blocks.Next(4)) {
        case 0: {
            auto b = blocks.A();
            RoundTrip(&EditorTest::Show, &EditorTest::Applied, b, ExpectedAfterRoundTripA(LimitedA(b)),
                      round);
            break;
        }
        case 1: {
            auto b = blocks.B();
            RoundTrip(&EditorTest::Show, &EditorTest::Applied, b, ExpectedAfterRoundTripB(LimitedB(b)),
                      round);
            break;
        }
        case 2: {
            // The FamilyC show touches neither the main page nor the dialog.
            const QStringList mainAndDialog = SnapshotWidgets({form.cxtbsht1, &form.Form3});
            auto b = blocks.C();
            RoundTrip(&EditorTest::ShowC, &EditorTest::AppliedC, b, ExpectedAfterRoundTripC(LimitedC(b)),
                      round);
            ASSERT_EQ(SnapshotWidgets({form.cxtbsht1, &form.Form3}), mainAndDialog) << "round " << round;
            break;
        }
        default: {
            auto b = blocks.D();
            RoundTrip(&EditorTest::Show, &EditorTest::Applied, b, ExpectedAfterRoundTripD(LimitedD(b)),
                      round);
            break;
        }
        }
        if (HasFatalFailure())
            return;
    }
}

// Applying twice in a row, with nothing edited between, gives the same bytes as applying once:
// the apply reads the editors only and leaves nothing behind that a second apply would see.
TEST_F(EditorRoundTripTest, ASecondApplyChangesNothingMore) {
    RandomBlocks blocks(7);
    for (int round = 0; round < 200; ++round) {
        auto a = blocks.A();
        Show(a);
        auto onceA = Applied(a);
        ASSERT_EQ(ByteDiff(onceA, Applied(onceA)), "") << "FamilyA round " << round;
        auto b = blocks.B();
        Show(b);
        auto onceB = Applied(b);
        ASSERT_EQ(ByteDiff(onceB, Applied(onceB)), "") << "FamilyB round " << round;
    }
}

} // namespace
} // namespace servo::params::test
