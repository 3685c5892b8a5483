/*
 * Checks ReadHexPair against a table of named cases, each holding a line, the 1-based position of
 * a pair's first digit, and the byte expected. Letters are read in either case, and pairs may
 * start at any position, so they can overlap. A pair that the line's end cuts to one digit yields
 * that digit alone. A position outside the line, or any character that is not a hex digit, gives
 * no byte.
 */
#include "firmware/HexPair.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace servo::firmware {
namespace {

struct HexPairCase {
    const char* name;
    std::string line;
    int position;
    // nullopt when the call must find no byte at that position.
    std::optional<std::uint8_t> byte;
};

// Lets gtest name a failing case by its name field rather than dumping the struct's bytes.
void PrintTo(const HexPairCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadHexPairTest : public testing::TestWithParam<HexPairCase> {};

TEST_P(ReadHexPairTest, ReadsThePairAtTheGivenPosition) {
    EXPECT_EQ(ReadHexPair(GetParam().line, GetParam().position), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadHexPairTest,
    testing::Values(
        HexPairCase{"FirstPosition", "12", 1, 0x12}, HexPairCase{"UpperCase", "@0A1B", 2, 0x0A},
        HexPairCase{"SecondPair", "@0A1B", 4, 0x1B}, HexPairCase{"LowerCase", "$ab", 2, 0xAB},
        HexPairCase{"MixedCase", "xfE", 2, 0xFE}, HexPairCase{"PairsOverlapAtOddPositions", "@0A1B", 3, 0xA1},
        HexPairCase{"CutToOneDigit", "$0A1", 4, 0x01}, HexPairCase{"CutToOneLetterDigit", "$0Af", 4, 0x0F},
        HexPairCase{"WhollyBeyondTheEnd", "$0A", 4, std::nullopt},
        HexPairCase{"FarBeyondTheEnd", "$0A", 40, std::nullopt},
        HexPairCase{"EmptyLine", "", 1, std::nullopt}, HexPairCase{"PositionZero", "12", 0, std::nullopt},
        HexPairCase{"NegativePosition", "12", -1, std::nullopt},
        HexPairCase{"BadFirstCharacter", "$G0", 2, std::nullopt},
        HexPairCase{"BadSecondCharacter", "$0G", 2, std::nullopt},
        HexPairCase{"BadCutCharacter", "$0AZ", 4, std::nullopt}, HexPairCase{"Space", "$ 1", 2, std::nullopt},
        HexPairCase{"TrailingSpace", "$1 ", 2, std::nullopt}, HexPairCase{"Sign", "$-1", 2, std::nullopt},
        HexPairCase{"LetterBeyondF", "$0g", 2, std::nullopt}),
    [](const testing::TestParamInfo<HexPairCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace servo::firmware
