/*
 * Checks CheckFirmwareText, which takes firmware text already split into lines plus an optional
 * NUL position and returns either nothing for usable text or the first problem, with its line
 * index and log message. Table cases run in two named suites, "Whole" for texts that are accepted
 * as they are and "Refused" for one defect each, so gtest reports each case by its name.
 * FirmwareDataBase is then checked for the address base in effect at the first data. The last two
 * tests start from raw bytes through SplitFirmwareText, so line indices and NUL cuts come from
 * real splitting.
 */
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

// A header is '@' in column one, four hex digits of model code, then any name; "@0A1B" alone and
// lower-case digits are accepted too, but a name ending in "$100" or "00:" makes the line read as
// a record and is refused.
const std::string Header = "@0A1BSERVO 01";
// An erase record is '$' and exactly two hex pairs: "$01" is refused as not hexadecimal and
// "$0102$" for its extra text. It is also refused when no data record with bytes appears anywhere
// in the file.
const std::string Erase = "$0102";
// Count 0x10, address 0x0100, checksum 0x40.
const std::string Sixteen = ":10010000214601360121470136007EFE09D2190140";
// 17 data bytes 0x01..0x11, count 0x11, address 0x1234, checksum 0x10.
const std::string Seventeen = ":111234000102030405060708090A0B0C0D0E0F101110";
// 18 data bytes 0x00..0x11 at address 0, checksum 0x55.
const std::string Eighteen = ":12000000000102030405060708090A0B0C0D0E0F101155";
// The end-of-file record carries no data, and its checksum is worked as 0x100 - (0x00 + 0x00 +
// 0x00 + 0x01) = 0xFF; ":00000001FE" is refused with both values in the message.
const std::string EndOfFile = ":00000001FF";

// One input text and its expected verdict; line and what matter only for cases that must be
// refused.
struct CheckCase {
    const char* name;
    Lines lines;
    // When set, the index at which a NUL stopped the text. The text is still accepted if an
    // end-of-file record comes at any earlier index, even with other records after it; otherwise
    // the problem is reported at this index. An earlier problem still wins, as in
    // FirmwareCheckTest's FirstProblemWins case, where the NUL is at 5 and the report is at 2.
    std::optional<std::size_t> nulBeforeMoreText;
    std::optional<int> line; // the line of the problem; nothing when the text is whole
    std::string what;
};

// gtest calls this to print a parameter in failure output; printing only the name keeps out the
// whole list of lines.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Both suites share this fixture. A case is accepted only when no problem is found, and refused
// with exactly the expected line and message otherwise.
class CheckFirmwareTextTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckFirmwareTextTest, ReportsTheFirstProblem) {
    const CheckCase& c = GetParam();
    const auto problem = CheckFirmwareText(c.lines, c.nulBeforeMoreText);
    // The presence of a problem must match the presence of an expected line. The streamed text
    // shows the actual message on a mismatch, and the ASSERT stops the test before *c.line would
    // be read when it is empty.
    ASSERT_EQ(problem.has_value(), c.line.has_value()) << (problem ? problem->what : "no problem");
    if (problem) {
        EXPECT_EQ(problem->line, *c.line);
        EXPECT_EQ(problem->what, c.what);
    }
}

// Texts the update sends as they are.
INSTANTIATE_TEST_SUITE_P(
    Whole, CheckFirmwareTextTest,
    testing::Values(
        CheckCase{"GoodFile", {Header, Erase, ":020000040000FA", Sixteen, Seventeen, EndOfFile}, {}, {}, ""},
        CheckCase{"HeaderOnly", {Header}, {}, {}, ""},
        CheckCase{"ShortestHeader", {"@0A1B", Erase, Sixteen}, {}, {}, ""},
        CheckCase{"RecordsThatSendNothing",
                  {Header, ":020000021000EC", ":0400000508000131BD", ":0000000000", EndOfFile},
                  {},
                  {},
                  ""},
        CheckCase{
            "EmptyAndBlankLines", {Header, "", " \t", "\x1A", Erase, "", Sixteen, "\t\x1A "}, {}, {}, ""},
        CheckCase{
            "LowerCase", {"@0a1bservo", "$a0ff", ":10010000214601360121470136007efe09d2190140"}, {}, {}, ""},
        CheckCase{"HeaderNameWithRecordCharacters", {"@0A1B:SV-A1", Erase, Sixteen}, {}, {}, ""},
        CheckCase{"NulAfterTheEndOfFileRecord", {Header, Erase, Sixteen, EndOfFile}, 4, {}, ""},
        // An end-of-file record before the NUL counts, although other records follow it.
        CheckCase{"NulAfterARecordBehindTheEndOfFileRecord",
                  {Header, Erase, Sixteen, EndOfFile, Seventeen},
                  5,
                  {},
                  ""},
        // objcopy of a program linked at 0x08000000: the one base sends nothing.
        CheckCase{
            "AllDataUnderOneHighBase", {Header, Erase, ":020000040800F2", Sixteen, Seventeen}, {}, {}, ""},
        CheckCase{
            "BaseChangedBeforeAnyData",
            {Header, Erase, ":020000040001F9", ":020000040000FA", Sixteen, ":020000040000FA", Seventeen},
            {},
            {},
            ""},
        CheckCase{"DataUpToAddressFFFF", {Header, Erase, ":08FFF8000001020304050607E5"}, {}, {}, ""}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Each kind of defect once.
INSTANTIATE_TEST_SUITE_P(
    Refused, CheckFirmwareTextTest,
    testing::Values(
        CheckCase{"Empty", {}, {}, 0, "Firmware file is empty."},
        CheckCase{"HeaderWithoutAt",
                  {"#0A1BSERVO", Erase, Sixteen},
                  {},
                  0,
                  "Firmware file line 0: not a firmware header."},
        CheckCase{
            "AtNotInColumnOne", {"X0A1B@", Sixteen}, {}, 0, "Firmware file line 0: not a firmware header."},
        CheckCase{"ModelCodeNotHex",
                  {"@0A1ZSERVO", Erase},
                  {},
                  0,
                  "Firmware file line 0: model code is not hexadecimal."},
        CheckCase{
            "ModelCodeCut", {"@0A1", Erase}, {}, 0, "Firmware file line 0: model code is not hexadecimal."},
        CheckCase{"HeaderIsAnEraseRecord",
                  {"@0A1BSV$100", Sixteen},
                  {},
                  0,
                  "Firmware file line 0: header is also a record."},
        CheckCase{"HeaderIsADataRecord",
                  {"@0A1BSV00:", Sixteen},
                  {},
                  0,
                  "Firmware file line 0: header is also a record."},
        CheckCase{"CommentLine",
                  {Header, Erase, "; built 2021-04-01", Sixteen},
                  {},
                  2,
                  "Firmware file line 2: not a firmware record."},
        CheckCase{"DollarNotInColumnOne",
                  {Header, " $0102", Sixteen},
                  {},
                  1,
                  "Firmware file line 1: not a firmware record."},
        CheckCase{"ColonNotInColumnOne",
                  {Header, Erase, " " + Sixteen},
                  {},
                  2,
                  "Firmware file line 2: not a firmware record."},
        CheckCase{"EraseNotHex",
                  {Header, Erase, "$0G02", Sixteen},
                  {},
                  2,
                  "Firmware file line 2: erase record is not hexadecimal."},
        CheckCase{"EraseCutShort",
                  {Header, "$01", Sixteen},
                  {},
                  1,
                  "Firmware file line 1: erase record is not hexadecimal."},
        CheckCase{"EraseWithOtherText",
                  {Header, "$0102$", Sixteen},
                  {},
                  1,
                  "Firmware file line 1: erase record has text after its two pairs."},
        CheckCase{"DataNotHex",
                  {Header, Erase, Sixteen, ":10010000214601360121470136007EFE09D21901 0"},
                  {},
                  3,
                  "Firmware file line 3: data record is not hexadecimal."},
        CheckCase{"TypeNotHex",
                  {Header, Erase, ":0200000G0000F8", Sixteen},
                  {},
                  2,
                  "Firmware file line 2: record is not hexadecimal."},
        CheckCase{"CountNotHex",
                  {Header, Erase, ":X00100010E"},
                  {},
                  2,
                  "Firmware file line 2: record is not hexadecimal."},
        CheckCase{"OnlyAColon", {Header, Erase, ":"}, {}, 2, "Firmware file line 2: record is cut short."},
        CheckCase{"DigitDropped",
                  {Header, Erase, ":10010000214601360121470136007EFE09D219014"},
                  {},
                  2,
                  "Firmware file line 2: data record is cut short."},
        CheckCase{"DigitAfterTheChecksum",
                  {Header, Erase, ":0100000055AAF"},
                  {},
                  2,
                  "Firmware file line 2: data record has text after its checksum."},
        CheckCase{"BlankAfterTheChecksum",
                  {Header, Erase, Sixteen, EndOfFile + " "},
                  {},
                  3,
                  "Firmware file line 3: record has text after its checksum."},
        CheckCase{"TypeSix",
                  {Header, Erase, Sixteen, ":0100000655A4"},
                  {},
                  3,
                  "Firmware file line 3: record type is 06, not 00 to 05."},
        CheckCase{"WrongChecksum",
                  {Header, Erase, ":10010000214601360121470136007EFE09D2190141"},
                  {},
                  2,
                  "Firmware file line 2: checksum is 0x41, the record's bytes give 0x40."},
        CheckCase{"WrongChecksumOfAnEndOfFileRecord",
                  {Header, Erase, Sixteen, ":00000001FE"},
                  {},
                  3,
                  "Firmware file line 3: checksum is 0xFE, the record's bytes give 0xFF."},
        CheckCase{"EighteenDataBytes",
                  {Header, Erase, Eighteen},
                  {},
                  2,
                  "Firmware file line 2: data record has 18 data bytes, more than the 17 that one boot "
                  "loader command "
                  "carries."},
        CheckCase{"DataRunsPastAddressFFFF",
                  {Header, Erase, ":10FFF800000102030405060708090A0B0C0D0E0F81"},
                  {},
                  2,
                  "Firmware file line 2: data record runs past address 0xFFFF."},
        CheckCase{"DataUnderASecondLinearBase",
                  {Header, Erase, Sixteen, ":020000040001F9", Seventeen},
                  {},
                  4,
                  "Firmware file line 4: data record is at 0x00011234, under another address base than the "
                  "first data (at 0x00000100); the boot loader takes 16-bit addresses only."},
        CheckCase{"DataUnderASecondSegmentBase",
                  {Header, Erase, Sixteen, ":020000020001FB", Seventeen},
                  {},
                  4,
                  "Firmware file line 4: data record is at 0x00001244, under another address base than the "
                  "first data (at 0x00000100); the boot loader takes 16-bit addresses only."},
        CheckCase{"AddressRecordOfOneByte",
                  {Header, Erase, ":0100000400FB", Sixteen},
                  {},
                  2,
                  "Firmware file line 2: address record holds 1 byte, not 2."},
        CheckCase{"AddressRecordOfFourBytes",
                  {Header, Erase, Sixteen, ":0400000400000000F8"},
                  {},
                  3,
                  "Firmware file line 3: address record holds 4 bytes, not 2."},
        CheckCase{"CutByANul",
                  {Header, Erase, Sixteen},
                  3,
                  3,
                  "Firmware file line 3: the text stops at a NUL with no end-of-file record before it."},
        CheckCase{"EraseWithoutData",
                  {Header, Erase, "$0202", EndOfFile},
                  {},
                  1,
                  "Firmware file line 1: erase record in a file that writes no data."},
        CheckCase{"EraseWithAnEmptyDataRecordOnly",
                  {Header, ":0000000000", Erase},
                  {},
                  2,
                  "Firmware file line 2: erase record in a file that writes no data."},
        CheckCase{"FirstProblemWins",
                  {Header, Sixteen, "$XX00", ":10000000GG"},
                  5,
                  2,
                  "Firmware file line 2: erase record is not hexadecimal."},
        CheckCase{"LineBothEraseAndData",
                  {Header, ":01000000G5AA$"},
                  {},
                  1,
                  "Firmware file line 1: data record is not hexadecimal."}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// FirmwareDataBase gives the 32-bit base in effect at the first data record that has bytes. A type
// 04 record ":020000040800F2" sets the upper half, so 0x0800 becomes 0x08000000. A type 02 record
// ":020000021000EC" gives a segment, so 0x1000 * 16 becomes 0x00010000.
TEST(FirmwareDataBaseTest, IsTheBaseSetBeforeTheFirstData) {
    struct Case {
        Lines lines;
        std::uint32_t base;
    };
    // Cases are checked in sequence. The fourth shows that an earlier base is overridden, that the
    // empty record ":0000000000" is skipped and that a base after the data has no effect. The last
    // shows that a base with no data after it yields 0.
    const Case cases[] = {
        {{Header, Erase, Sixteen, EndOfFile}, 0},
        {{Header, Erase, ":020000040800F2", Sixteen, EndOfFile}, 0x08000000},
        {{Header, Erase, ":020000021000EC", Sixteen}, 0x00010000},
        // The last base before the data counts; an empty data record is no data; a base after
        // the data adds to nothing.
        {{Header, ":020000040001F9", ":020000040800F2", ":0000000000", Sixteen, ":020000040000FA"},
         0x08000000},
        {{Header, ":020000040800F2"}, 0}, // no data to place
    };
    // The whole line list is printed so that a failure shows which case it came from.
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareDataBase(c.lines), c.base) << ::testing::PrintToString(c.lines);
}

// The text mixes CRLF, a blank line, a bare LF and a trailing CR. The blank line keeps its own
// index, so the bad record is index 4: Header 0, Erase 1, "" 2, Sixteen 3.
TEST(CheckFirmwareTextTest, LineNumbersAreIndicesOfTheSplitText) {
    const std::string plain = Header + "\r\n" + Erase + "\r\n\r\n" + Sixteen + "\n:0100000055GA\r";
    // SplitFirmwareText takes a byte span, so the string's characters are viewed as unsigned bytes
    // without copying.
    const SplitText text =
        SplitFirmwareText(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    // Five lines means the trailing CR closes the last line without adding an empty sixth one.
    ASSERT_EQ(text.lines.size(), 5u);
    const auto problem = CheckFirmwareText(text.lines, text.nulBeforeMoreText);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, 4);
    // The 'G' in the type/data field makes the record non-hexadecimal, and the index reported is
    // the split index, not a count from one.
    EXPECT_EQ(problem->what, "Firmware file line 4: data record is not hexadecimal.");
}

// A NUL in the middle of a line cuts that line. The part before it is still checked as a record
// and reported at its own index, here as a record cut short after its address.
TEST(CheckFirmwareTextTest, ANulInsideARecordLineIsReportedThere) {
    using namespace std::string_literals;
    // The s suffix makes a std::string that keeps the embedded NUL, where a plain literal would
    // end at it; "01FF" after it is text beyond the cut.
    const std::string plain = Header + "\r\n" + Erase + "\r\n" + Sixteen + "\r\n:000000\0"s + "01FF\r\n";
    const SplitText text =
        SplitFirmwareText(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    const auto problem = CheckFirmwareText(text.lines, text.nulBeforeMoreText);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->what, "Firmware file line 3: record is cut short.");
}

} // namespace
} // namespace servo::firmware
