// CBC over buffers: the published CBC vectors and the length rules.

#include "CipherTestSupport.h"

#include <algorithm>
#include <array>

namespace servo::cipher::test {
namespace {

// NIST SP 800-38A, F.2.1 to F.2.6: one IV and plain text, one cipher text per key size.
constexpr std::string_view Iv = "000102030405060708090a0b0c0d0e0f";
// Plain is four 16-byte blocks, 64 bytes in all, and each cipher string in CbcCases is also 128
// hex digits, 64 bytes, so the buffer functions add no padding, header or extra block.
constexpr std::string_view Plain = "6bc1bee22e409f96e93d7e117393172a"
                                   "ae2d8a571e03ac9c9eb76fac45af8e51"
                                   "30c81c46a35ce411e5fbc1191a0a52ef"
                                   "f69f2445df4f9b17ad2b417be66c3710";

// keyLen goes to SetKeyLen before each test and key holds exactly that many bytes, so the whole
// key is used.
struct CbcCase {
    const char* name;
    int keyLen;
    const char* key;
    const char* cipher;
};

// Lets gtest print the case name instead of the raw bytes of the struct when a parameterised test
// fails.
void PrintTo(const CbcCase& c, std::ostream* os) {
    *os << c.name;
}

const CbcCase CbcCases[] = {
    {"Aes128", 16, "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"Aes192", 24, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"Aes256", 32, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

// The const members are built from GetParam() when the fixture is constructed, so every test body
// sees the key, IV and texts of its own case.
class Sp80038aCbc : public ::testing::TestWithParam<CbcCase> {
protected:
    // The key length must be set before any buffer call, because it decides how many key bytes are
    // used.
    void SetUp() override { aes.SetKeyLen(GetParam().keyLen); }

    RecordingPlatform platform;
    TXAes aes{platform};
    const ByteVector iv = FromHex(Iv);
    const ByteVector plain = FromHex(Plain);
    const ByteVector key = FromHex(GetParam().key);
    const ByteVector cipher = FromHex(GetParam().cipher);
};

TEST_P(Sp80038aCbc, Encrypt) {
    ByteVector out(plain.size());
    ASSERT_TRUE(aes.AESEncBuf(plain, out, key, AsBlock(iv)));
    EXPECT_EQ(out, cipher);

    // Input and output are the same buffer here, and the result must match the separate-buffer run
    // byte for byte.
    ByteVector inPlace = plain;
    ASSERT_TRUE(aes.AESEncBuf(inPlace, inPlace, key, AsBlock(iv)));
    EXPECT_EQ(inPlace, cipher);
}

TEST_P(Sp80038aCbc, Decrypt) {
    ByteVector out(cipher.size());
    ASSERT_TRUE(aes.AESDecBuf(cipher, out, key, AsBlock(iv)));
    EXPECT_EQ(out, plain);

    // In-place decryption needs each cipher block for chaining after its slot has been overwritten
    // with plain text, so the function must keep that block before writing.
    ByteVector inPlace = cipher;
    ASSERT_TRUE(aes.AESDecBuf(inPlace, inPlace, key, AsBlock(iv)));
    EXPECT_EQ(inPlace, plain);
}

INSTANTIATE_TEST_SUITE_P(F2, Sp80038aCbc, ::testing::ValuesIn(CbcCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Length rules. A refused call must leave the output as it was.

struct LengthCase {
    std::size_t length;
    bool accepted;
};

// Zero is refused although it is a multiple of 16, so an empty buffer counts as a failure. 48 is
// three whole blocks and is accepted.
const LengthCase LengthCases[] = {{0, false}, {15, false}, {16, true}, {17, false}, {31, false}, {48, true}};

TEST(CbcBufferLength, OnlyWholeBlocksAreAccepted) {
    RecordingPlatform platform;
    TXAes aes{platform};
    const ByteVector key = FromHex(CbcCases[0].key);
    const ByteVector iv = FromHex(Iv);
    // The doubled Plain gives 128 bytes, enough for every length here. The 64-byte output always
    // has room, so only the length can cause a refusal.
    const ByteVector source = FromHex(std::string(Plain) + std::string(Plain));
    for (const LengthCase& c : LengthCases) {
        SCOPED_TRACE(c.length);
        const auto in = std::span(source).first(c.length);
        for (const bool encrypt : {true, false}) {
            ByteVector out(64, 0xEE);
            const bool ok =
                encrypt ? aes.AESEncBuf(in, out, key, AsBlock(iv)) : aes.AESDecBuf(in, out, key, AsBlock(iv));
            EXPECT_EQ(ok, c.accepted);
            // Counts changed bytes against the 0xEE fill. An output byte can equal 0xEE by chance,
            // so an accepted call checks for more than zero changes, not for an exact count.
            const auto written =
                std::count_if(out.begin(), out.end(), [](std::uint8_t b) { return b != 0xEE; });
            if (c.accepted) {
                // Exactly the length is written, nothing behind it.
                EXPECT_TRUE(
                    std::all_of(out.begin() + c.length, out.end(), [](std::uint8_t b) { return b == 0xEE; }));
                EXPECT_GT(written, 0);
            } else {
                EXPECT_EQ(written, 0);
            }
        }
    }
}

// With a single block, CBC reduces to one block encryption of input XOR IV. Both calls use the
// same TXAes at its default key length.
TEST(CbcBufferLength, OneBlockIsTheBlockCipherOfInputXorIv) {
    RecordingPlatform platform;
    TXAes aes{platform};
    const ByteVector key = FromHex(CbcCases[0].key);
    const ByteVector iv = FromHex(Iv);
    // The first 32 hex digits are the first 16-byte block of Plain.
    const ByteVector in = FromHex(Plain.substr(0, 32));
    ByteVector mixed(16);
    std::transform(in.begin(), in.end(), iv.begin(), mixed.begin(), [](auto a, auto b) { return a ^ b; });
    std::array<std::uint8_t, 16> expected{};
    ASSERT_TRUE(aes.AESEncBlk(AsBlock(mixed), expected, key));

    ByteVector out(16);
    ASSERT_TRUE(aes.AESEncBuf(in, out, key, AsBlock(iv)));
    EXPECT_EQ(out, ByteVector(expected.begin(), expected.end()));
}

TEST(CbcBufferLength, OutputShorterThanInputIsRefused) {
    RecordingPlatform platform;
    TXAes aes{platform};
    const ByteVector key = FromHex(CbcCases[0].key);
    const ByteVector iv = FromHex(Iv);
    const ByteVector in = FromHex(Plain);
    // The output is one block short, 48 bytes for 64 of input, so both directions must refuse and
    // leave every 0xEE byte in place.
    ByteVector out(in.size() - 16, 0xEE);
    EXPECT_FALSE(aes.AESEncBuf(in, out, key, AsBlock(iv)));
    EXPECT_FALSE(aes.AESDecBuf(in, out, key, AsBlock(iv)));
    EXPECT_EQ(out, ByteVector(in.size() - 16, 0xEE));
}

} // namespace
} // namespace servo::cipher::test
