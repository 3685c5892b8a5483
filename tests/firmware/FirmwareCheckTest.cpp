#include "firmware/FirmwareCheck.h"

#include "firmware/FirmwareLines.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace servo::firmware {
namespace {

using Lines = std::vector<std::string>;

const std::string Header = "@0A1BSERVO 01";
const std::string Erase = "$0102";
const std::string Sixteen = ":10010000214601360121470136007EFE09D2190140";
// 17 data bytes 0x01..0x11, count 0x11, address 0x1234, checksum 0x10.
const std::string Seventeen = ":111234000102030405060708090A0B0C0D0E0F101110";

std::string DataLineYielding(int bytes) {
    // Count 0x10, address 0, type 00, then filler pairs up to the wanted number of bytes.
    std::string line = ":10000000";
    for (int i = 4; i < bytes; ++i) {
        line += "AA";
    }
    return line;
}

struct CheckCase {
    const char* name;
    Lines lines;
    std::optional<int> line;
    std::string what;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckFirmwareTextTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckFirmwareTextTest, ReportsTheFirstProblem) {
    const CheckCase& c = GetParam();
    const auto problem = CheckFirmwareText(c.lines);
    ASSERT_EQ(problem.has_value(), c.line.has_value()) << (problem ? problem->what : "no problem");
    if (problem) {
        EXPECT_EQ(problem->line, *c.line);
        EXPECT_EQ(problem->what, c.what);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckFirmwareTextTest,
    testing::Values(
        CheckCase{"GoodFile", {Header, Erase, ":020000040000FA", Sixteen, Seventeen, ":00000001FF"}, {}, ""},
        CheckCase{"HeaderOnly", {Header}, {}, ""},
        CheckCase{"OtherLinesAreNotRead", {Header, "", "; comment", ":00000001ZZ", Sixteen}, {}, ""},
        CheckCase{"Empty", {}, 0, "Firmware file is empty."},
        CheckCase{
            "BadModelCode", {"@0A1ZSERVO", Erase}, 0, "Firmware file line 0: model code is not hexadecimal."},
        CheckCase{
            "MissingModelCode", {"@", Erase}, 0, "Firmware file line 0: model code is not hexadecimal."},
        CheckCase{"HeaderWithoutAtIsNotAProblem", {"#0A1Z", "$ZZZZ", ":10000000ZZ"}, {}, ""},
        CheckCase{"EraseNotHex",
                  {Header, Erase, "$0G02", Sixteen},
                  2,
                  "Firmware file line 2: erase record is not hexadecimal."},
        CheckCase{
            "EraseCutShort", {Header, "$01"}, 1, "Firmware file line 1: erase record is not hexadecimal."},
        CheckCase{"DataNotHex",
                  {Header, Erase, Sixteen, ":10010000214601360121470136007EFE09D21901 0"},
                  3,
                  "Firmware file line 3: data record is not hexadecimal."},
        CheckCase{"EighteenDataBytes",
                  {Header, Erase, ":1200000000010203040506070809AABBCCDDEEFF1011EE"},
                  2,
                  "Firmware file line 2: data record has more than 17 data bytes."},
        CheckCase{"CountAboveSeventeen",
                  {Header, ":12000000AA"},
                  1,
                  "Firmware file line 1: data record has more than 17 data bytes."},
        CheckCase{"LineCarriesMoreThanItsCount",
                  {Header, Seventeen + "00"},
                  1,
                  "Firmware file line 1: data record has more than 17 data bytes."},
        CheckCase{"YieldsSixtyFourBytes",
                  {Header, DataLineYielding(64)},
                  1,
                  "Firmware file line 1: data record yields more than 63 bytes."},
        CheckCase{"FirstProblemWins",
                  {Header, Sixteen, "$XX00", ":10000000GG"},
                  2,
                  "Firmware file line 2: erase record is not hexadecimal."},
        CheckCase{"LineBothEraseAndDataCheckedAsData",
                  {Header, ":01000000G5AA$"},
                  1,
                  "Firmware file line 1: data record is not hexadecimal."}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(CheckFirmwareTextTest, LineNumbersAreIndicesOfTheSplitText) {
    const std::string plain = Header + "\r\n" + Erase + "\r\n\r\n" + Sixteen + "\n:0100000055GA\r";
    const Lines lines =
        SplitFirmwareLines(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    ASSERT_EQ(lines.size(), 5u);
    const auto problem = CheckFirmwareText(lines);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, 4);
    EXPECT_EQ(problem->what, "Firmware file line 4: data record is not hexadecimal.");
}

} // namespace
} // namespace servo::firmware
