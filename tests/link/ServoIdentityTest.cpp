/*
 * Checks the version and date texts, the bit unpacking of FamilyD manufacture dates, and which
 * family each four-byte identity record maps to.
 */
#include "link/ServoIdentity.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>
#include <ostream>

namespace servo::link {
namespace {

TEST(ServoIdentityTest, VersionTexts) {
    // Each byte becomes two uppercase hex digits after a V.
    EXPECT_EQ(HexVersionText(0x0A, 0x01, 0x23), "V0A0123");
    EXPECT_EQ(HexVersionText(0xFF, 0x00, 0xAB), "VFF00AB");
    EXPECT_EQ(DecimalVersionText(1, 5), "V0105");
    EXPECT_EQ(DecimalVersionText(12, 34), "V1234");
}

TEST(ServoIdentityTest, FamilyDDatesUnpackFromTheirBitFields) {
    // The expected dates fit a 16-bit word, first byte high, split into 7 year bits over 2000, 4
    // month bits and 5 day bits: 0x2A6F gives 21, 3 and 15.
    ManufactureDate date = UnpackFamilyDDate(0x2A, 0x6F);
    EXPECT_EQ(DateText(date), "2021/3/15");
    EXPECT_EQ(DateText(UnpackFamilyDDate(0xFF, 0xFF)), "2127/15/31");
}

struct RecordCase {
    std::array<std::uint8_t, 4> record;
    ServoFamily family;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << "record " << testing::HexBytes(c.record) << " -> " << FamilyName(c.family);
}

class IdentityRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(IdentityRecordTest, ReadRecognisesFamiliesInItsOrder) {
    EXPECT_EQ(FamilyFromIdentityRecord(GetParam().record), GetParam().family);
}

// With lead byte 0x03, byte 2 decides between FamilyA and FamilyNone.
INSTANTIATE_TEST_SUITE_P(Records, IdentityRecordTest,
                         ::testing::Values(RecordCase{{0x03, 0, 1, 0}, ServoFamily::FamilyA},
                                           RecordCase{{0x03, 0, 0, 0}, ServoFamily::FamilyNone},
                                           RecordCase{{0x02, 0, 1, 0}, ServoFamily::FamilyE},
                                           RecordCase{{0x33, 0, 1, 0}, ServoFamily::FamilyB},
                                           RecordCase{{0x04, 0, 0, 0}, ServoFamily::FamilyC},
                                           RecordCase{{0xA5, 1, 1, 0}, ServoFamily::FamilyNone}),
                         [](const auto& info) {
                             // An empty separator keeps the name to letters, digits and
                             // underscores, as gtest requires of parameter names.
                             return "Record" + testing::HexBytes(info.param.record, "") + "_" +
                                    FamilyName(info.param.family);
                         });

} // namespace
} // namespace servo::link
