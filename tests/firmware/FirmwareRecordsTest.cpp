/*
 * Tests for reading single firmware lines. IsEraseRecord and IsDataRecord classify a line;
 * ReadEraseParams and ReadDataBytes turn it into values; ReadFirmwareHeader reads the model code
 * and name from a header. Each RecordCase row gives the expected classes, and values only where
 * the class applies. A separate test checks the checksum arithmetic on a sixteen-byte record. The
 * tables pin lenient parsing: markers may stand anywhere, hex positions count from the start of
 * the line, lower-case hex is accepted and a trailing odd digit is dropped.
 */
#include "firmware/FirmwareRecords.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace servo::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A data record with 16 data bytes: count 0x10, address 0x0100, type 00, checksum 0x40.
const std::string SixteenByteRecord = ":10010000214601360121470136007EFE09D2190140";
// The hex pairs of SixteenByteRecord after the colon: count, two address bytes, type, sixteen data
// bytes and the checksum last, 21 bytes in all.
const Bytes SixteenByteRecordBytes = {0x10, 0x01, 0x00, 0x00, 0x21, 0x46, 0x01, 0x36, 0x01, 0x21, 0x47,
                                      0x01, 0x36, 0x00, 0x7E, 0xFE, 0x09, 0xD2, 0x19, 0x01, 0x40};

struct RecordCase {
    const char* name;
    std::string line;
    bool erase;
    bool data;
    std::optional<EraseParams> params; // checked only for erase records
    std::optional<Bytes> bytes;        // checked only for data records
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordClassificationTest : public testing::TestWithParam<RecordCase> {};

// The class checks are ASSERTs, so a misclassified line stops before its values are read. Params
// and bytes are compared only for the class a row marks, which is why other rows leave them empty.
TEST_P(RecordClassificationTest, ClassifiesAndYields) {
    const RecordCase& c = GetParam();
    ASSERT_EQ(IsEraseRecord(c.line), c.erase);
    ASSERT_EQ(IsDataRecord(c.line), c.data);
    if (c.erase) {
        const auto params = ReadEraseParams(c.line);
        ASSERT_EQ(params.has_value(), c.params.has_value());
        if (params) {
            EXPECT_EQ(params->first, c.params->first);
            EXPECT_EQ(params->second, c.params->second);
        }
    }
    if (c.data) {
        EXPECT_EQ(ReadDataBytes(c.line), c.bytes);
    }
}

// Positions count from the line start whatever the marker's place. In "x0102$" the erase pairs are
// characters 1-2 and 3-4. "$012" reads its cut second pair from the single '2', while "$01" is too
// short. In "A01020000FF:" the type is at characters 7-8, giving bytes 01 02 00 00 FF. The type
// must be exactly "00", so end-of-file and address records are not data. A non-hex data line still
// counts as data but yields nullopt. One line can be both erase and data.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordClassificationTest,
    testing::Values(
        RecordCase{"Header", "@0A1BSERVO 01", false, false, {}, {}},
        RecordCase{"EmptyLine", "", false, false, {}, {}},
        RecordCase{"OtherText", "built 2021-04-01", false, false, {}, {}},
        RecordCase{"EndOfFile", ":00000001FF", false, false, {}, {}},
        RecordCase{"ExtendedSegmentAddress", ":020000021000EC", false, false, {}, {}},
        RecordCase{"ExtendedLinearAddress", ":020000040800F2", false, false, {}, {}},
        RecordCase{"StartLinearAddress", ":0400000508000131BD", false, false, {}, {}},
        RecordCase{"Erase", "$0102", true, false, EraseParams{0x01, 0x02}, {}},
        RecordCase{"EraseLowerCase", "$a0ff", true, false, EraseParams{0xA0, 0xFF}, {}},
        RecordCase{"EraseDollarAnywhere", "x0102$", true, false, EraseParams{0x01, 0x02}, {}},
        RecordCase{"EraseSecondPairCut", "$012", true, false, EraseParams{0x01, 0x02}, {}},
        RecordCase{"EraseTooShort", "$01", true, false, std::nullopt, {}},
        RecordCase{"EraseNotHex", "$0G02", true, false, std::nullopt, {}},
        RecordCase{"SixteenDataBytes", SixteenByteRecord, false, true, {}, SixteenByteRecordBytes},
        RecordCase{"LowerCase",
                   ":10010000214601360121470136007efe09d2190140",
                   false,
                   true,
                   {},
                   SixteenByteRecordBytes},
        RecordCase{"OddCharacterDropped",
                   ":0100000055AAF",
                   false,
                   true,
                   {},
                   Bytes{0x01, 0x00, 0x00, 0x00, 0x55, 0xAA}},
        RecordCase{"ShortestDataRecord", ":01000000", false, true, {}, Bytes{0x01, 0x00, 0x00, 0x00}},
        RecordCase{"TooShortForAType", ":0100000", false, false, {}, {}},
        RecordCase{"TypeIsTextual", ":010000 00AA", false, false, {}, {}},
        RecordCase{"TypeMustBeAtPositionsEightAndNine",
                   ":0100000000AA",
                   false,
                   true,
                   {},
                   Bytes{0x01, 0x00, 0x00, 0x00, 0x00, 0xAA}},
        RecordCase{"NoColonNoDataRecord", "X0100000055AA", false, false, {}, {}},
        RecordCase{"ColonAnywherePositionsFromLineStart",
                   "A01020000FF:",
                   false,
                   true,
                   {},
                   Bytes{0x01, 0x02, 0x00, 0x00, 0xFF}},
        RecordCase{"DataNotHex", ":01000000G5AA", false, true, {}, std::nullopt},
        RecordCase{"BothEraseAndData", ":0100000055AA$", true, true, EraseParams{0x01, 0x00},
                   Bytes{0x01, 0x00, 0x00, 0x00, 0x55, 0xAA}}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST(DataRecordTest, SixteenDataBytesYieldTwentyOneWithTheChecksumLast) {
    const auto bytes = ReadDataBytes(SixteenByteRecord);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 21u);
    // The count is 0x10, so the checksum sits at index 16 + 4 = 20, the last of the 21 bytes.
    const std::size_t count = bytes->front();
    EXPECT_EQ((*bytes)[count + 4], 0x40);
    // The checksum is the two's complement of the sum of the bytes before it.
    unsigned sum = 0;
    for (std::size_t i = 0; i < count + 4; ++i) {
        sum += (*bytes)[i];
    }
    // The cast keeps only the low byte, so the carry of the unsigned sum past 255 is dropped
    // before comparing with zero.
    EXPECT_EQ(static_cast<std::uint8_t>(sum + (*bytes)[count + 4]), 0);
}

struct HeaderCase {
    const char* name;
    std::string line;
    bool valid;
    // Empty when the four characters after position 0 are not all hex, or when the line is too
    // short to hold them.
    std::optional<std::array<std::uint8_t, 2>> modelCode;
    std::string modelName;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(FirmwareHeaderTest, ReadsModelCodeAndName) {
    const HeaderCase& c = GetParam();
    const FirmwareHeader header = ReadFirmwareHeader(c.line);
    EXPECT_EQ(header.valid, c.valid);
    EXPECT_EQ(header.modelCode, c.modelCode);
    EXPECT_EQ(header.modelName, c.modelName);
}

// The code is read from characters 1-4 and the name from characters 5 to 12 with spaces dropped.
// "@0a1b AB CD EFGH" keeps " AB CD E" and gives "ABCDE". Without an '@' the header is invalid, but
// its code and name are still read. A lone "@" is valid with neither.
INSTANTIATE_TEST_SUITE_P(
    Table, FirmwareHeaderTest,
    testing::Values(
        HeaderCase{"Full", "@0A1BSERVO 01", true, std::array<std::uint8_t, 2>{0x0A, 0x1B}, "SERVO01"},
        HeaderCase{"NameEndsAtThirteen", "@0a1b AB CD EFGH", true, std::array<std::uint8_t, 2>{0x0A, 0x1B},
                   "ABCDE"},
        HeaderCase{"ShortName", "@0A1BXY", true, std::array<std::uint8_t, 2>{0x0A, 0x1B}, "XY"},
        HeaderCase{"NoName", "@0A1B", true, std::array<std::uint8_t, 2>{0x0A, 0x1B}, ""},
        HeaderCase{"AtAnywhere", "X0A1BNAME@", true, std::array<std::uint8_t, 2>{0x0A, 0x1B}, "NAME@"},
        HeaderCase{"NoAt", "#0A1BSERVO", false, std::array<std::uint8_t, 2>{0x0A, 0x1B}, "SERVO"},
        HeaderCase{"ModelCodeNotHex", "@0A1ZSERVO", true, std::nullopt, "SERVO"},
        HeaderCase{"ModelCodeMissing", "@", true, std::nullopt, ""}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace servo::firmware
