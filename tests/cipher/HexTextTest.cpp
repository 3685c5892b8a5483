// Hexadecimal text conversions.

#include "CipherTestSupport.h"

#include <array>

namespace servo::cipher::test {
namespace {

// One conversion: the bytes given and the exact text expected, with no terminator.
struct HexToStrCase {
    ByteVector data;
    std::string text;
};

TEST(HexToStr, WritesUpperCaseDigitsHighHalfFirstAndAZero) {
    const HexToStrCase cases[] = {
        {{0x0A, 0xFF}, "0AFF"},
        {{0x00, 0x9B, 0xC4, 0x5D}, "009BC45D"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Prefilled with '#', so the checks below see the digits, the terminator right after them
        // and an untouched next char. The empty input must still write its terminator at index 0.
        std::array<char, 16> out;
        out.fill('#');
        // On success the call returns the start of the buffer it wrote.
        const char* result = TXAes::HexToStr(c.data, out);
        ASSERT_EQ(result, out.data());
        EXPECT_EQ(std::string(out.data(), c.text.size()), c.text);
        EXPECT_EQ(out[c.text.size()], '\0');
        EXPECT_EQ(out[c.text.size() + 1], '#');
    }
}

// Two bytes need four digits plus the terminator, five chars, one more than this buffer holds. The
// call returns null and leaves every '#'.
TEST(HexToStr, OutputWithoutRoomForTheZeroIsRefused) {
    const ByteVector data = {0x0A, 0xFF};
    std::array<char, 4> out;
    out.fill('#');
    EXPECT_EQ(TXAes::HexToStr(data, out), nullptr);
    EXPECT_EQ(std::string(out.data(), out.size()), "####");
}

struct StrToHexCase {
    const char* text;
    std::size_t count;
    bool ok;
    ByteVector bytes; // expected when ok
};

TEST(StrToHex, ReadsDigitsPaddedOnTheLeft) {
    const StrToHexCase cases[] = {
        {"abc", 2, true, {0x0A, 0xBC}},
        {"0AFF", 2, true, {0x0A, 0xFF}},
        {"aBcD", 2, true, {0xAB, 0xCD}},
        {"7", 3, true, {0x00, 0x00, 0x07}},
        {"", 2, true, {0x00, 0x00}},
        {"12345", 2, false, {}},
        {"0G", 1, false, {}},
        {"12x4", 2, false, {}}, // a bad digit after good ones: nothing written either
        {"-1", 1, false, {}},
        {" 1", 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Prefilled with 0x77, so a refusal shows as no byte changed, and a success must overwrite
        // every byte, the zero padding included. "abc" in two bytes reads as "0abc".
        ByteVector out(c.count, 0x77);
        EXPECT_EQ(TXAes::StrToHex(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.bytes : ByteVector(c.count, 0x77));
    }
}

TEST(HexText, RoundTripOfEveryByteValue) {
    ByteVector all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<std::uint8_t>(i);
    }
    std::vector<char> text(2 * all.size() + 1);
    ASSERT_NE(TXAes::HexToStr(all, text), nullptr);
    ByteVector back(all.size());
    ASSERT_TRUE(TXAes::StrToHex(std::string_view(text.data()), back));
    EXPECT_EQ(back, all);
}

} // namespace
} // namespace servo::cipher::test
