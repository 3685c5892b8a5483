// The block cipher: published vectors, key schedules and their direction flags.

#include "CipherTestSupport.h"

#include <algorithm>
#include <array>

namespace servo::cipher::test {
namespace {

using Block = std::array<std::uint8_t, AesBlockSize>;

// FIPS-197 appendix C: the same plain block under keys 00 01 02 ... of each size.
constexpr std::string_view FipsPlain = "00112233445566778899aabbccddeeff";
constexpr std::string_view FipsKey32 = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

struct FipsCase {
    const char* name;
    int keyLen;
    const char* cipher;
};

void PrintTo(const FipsCase& c, std::ostream* os) {
    *os << c.name;
}

const FipsCase FipsCases[] = {
    {"Aes128", 16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"Aes192", 24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"Aes256", 32, "8ea2b7ca516745bfeafc49904b496089"},
};

class FipsVectors : public ::testing::TestWithParam<FipsCase> {
protected:
    RecordingPlatform platform;
    TXAes aes{platform};
};

TEST_P(FipsVectors, EncryptAndDecryptAsPublished) {
    const FipsCase& c = GetParam();
    aes.SetKeyLen(c.keyLen);
    const ByteVector key = FromHex(FipsKey32.substr(0, 2 * c.keyLen));
    const ByteVector plain = FromHex(FipsPlain);
    const ByteVector cipher = FromHex(c.cipher);

    Block out{};
    ASSERT_TRUE(aes.AESEncBlk(AsBlock(plain), out, key));
    EXPECT_EQ(ByteVector(out.begin(), out.end()), cipher);
    ASSERT_TRUE(aes.AESDecBlk(AsBlock(cipher), out, key));
    EXPECT_EQ(ByteVector(out.begin(), out.end()), plain);

    // In place, through the same block.
    std::copy(plain.begin(), plain.end(), out.begin());
    ASSERT_TRUE(aes.AESEncBlk(out, out, key));
    EXPECT_EQ(ByteVector(out.begin(), out.end()), cipher);
    ASSERT_TRUE(aes.AESDecBlk(out, out, key));
    EXPECT_EQ(ByteVector(out.begin(), out.end()), plain);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_P(FipsVectors, KeyLengthDecidesHowMuchOfTheKeyIsUsed) {
    // The 32-byte key begins with the 16- and 24-byte keys, so passing all of it must still
    // give the vector of the current key length.
    const FipsCase& c = GetParam();
    aes.SetKeyLen(c.keyLen);
    const ByteVector longKey = FromHex(FipsKey32);
    Block out{};
    ASSERT_TRUE(aes.AESEncBlk(AsBlock(FromHex(FipsPlain)), out, longKey));
    EXPECT_EQ(ByteVector(out.begin(), out.end()), FromHex(c.cipher));
}

INSTANTIATE_TEST_SUITE_P(Fips197, FipsVectors, ::testing::ValuesIn(FipsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockOperations, KeyShorterThanKeyLenFailsAndWritesNothing) {
    RecordingPlatform platform;
    TXAes aes{platform};
    aes.SetKeyLen(24);
    const ByteVector key16 = FromHex(FipsKey32.substr(0, 32));
    Block out;
    out.fill(0xEE);
    EXPECT_FALSE(aes.AESEncBlk(AsBlock(FromHex(FipsPlain)), out, key16));
    EXPECT_FALSE(aes.AESDecBlk(AsBlock(FromHex(FipsPlain)), out, key16));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0xEE; }));
}

// Key schedules and the direction of a context.

const ByteVector Key32 = FromHex(FipsKey32);

int Encrypt(const aes_ctx& ctx, Block& out) {
    return TXAes::aes_enc_blk(AsBlock(FromHex(FipsPlain)), out, ctx);
}

int Decrypt(const aes_ctx& ctx, Block& out) {
    return TXAes::aes_dec_blk(AsBlock(FromHex(FipsPlain)), out, ctx);
}

bool Untouched(const Block& out) {
    return std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0xEE; });
}

TEST(KeySchedule, GoodSizesSetRoundsAndOneDirection) {
    const struct {
        std::size_t size;
        std::uint32_t rounds;
    } cases[] = {{16, 10}, {24, 12}, {32, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const auto key = std::span(Key32).first(c.size);
        aes_ctx ctx;
        ASSERT_EQ(TXAes::aes_enc_key(key, ctx), 1);
        EXPECT_EQ(ctx.Rounds, c.rounds);
        EXPECT_EQ(ctx.BlockWord, 16u | EncryptScheduleFlag);
        // Rebuilding the same context for the other direction drops the first one.
        ASSERT_EQ(TXAes::aes_dec_key(key, ctx), 1);
        EXPECT_EQ(ctx.Rounds, c.rounds);
        EXPECT_EQ(ctx.BlockWord, 16u | DecryptScheduleFlag);
    }
}

TEST(KeySchedule, BadSizeGivesZeroRoundsAndAnUnusableContext) {
    for (const std::size_t size : {0u, 1u, 15u, 17u, 20u, 31u, 33u}) {
        SCOPED_TRACE(size);
        ByteVector key(size, 0x42);
        // Start from contexts that held good schedules, so stale state would show.
        aes_ctx enc;
        aes_ctx dec;
        ASSERT_EQ(TXAes::aes_enc_key(std::span(Key32).first(16), enc), 1);
        ASSERT_EQ(TXAes::aes_dec_key(std::span(Key32).first(16), dec), 1);

        EXPECT_EQ(TXAes::aes_enc_key(key, enc), 0);
        EXPECT_EQ(enc.Rounds, 0u);
        EXPECT_EQ(TXAes::aes_dec_key(key, dec), 0);
        EXPECT_EQ(dec.Rounds, 0u);

        Block out;
        out.fill(0xEE);
        EXPECT_EQ(Encrypt(enc, out), 0);
        EXPECT_EQ(Decrypt(dec, out), 0);
        EXPECT_TRUE(Untouched(out));
    }
}

TEST(KeySchedule, BlockOperationRefusesAContextOfTheOtherDirection) {
    aes_ctx enc;
    aes_ctx dec;
    const aes_ctx empty;
    ASSERT_EQ(TXAes::aes_enc_key(Key32, enc), 1);
    ASSERT_EQ(TXAes::aes_dec_key(Key32, dec), 1);

    Block out;
    out.fill(0xEE);
    EXPECT_EQ(Decrypt(enc, out), 0);
    EXPECT_EQ(Encrypt(dec, out), 0);
    EXPECT_EQ(Encrypt(empty, out), 0);
    EXPECT_EQ(Decrypt(empty, out), 0);
    EXPECT_TRUE(Untouched(out));

    // The matching direction works on the same contexts.
    EXPECT_EQ(Encrypt(enc, out), 1);
    EXPECT_EQ(ByteVector(out.begin(), out.end()), FromHex(FipsCases[2].cipher));
}

TEST(KeySchedule, DirectionFlagWithAnImpossibleRoundCountIsRefused) {
    // A context whose direction flag is set but whose round count would walk past the round
    // keys (a damaged or hand-made context) must not be used.
    aes_ctx ctx;
    ASSERT_EQ(TXAes::aes_enc_key(Key32, ctx), 1);
    ctx.Rounds = 15;
    Block out;
    out.fill(0xEE);
    EXPECT_EQ(Encrypt(ctx, out), 0);
    EXPECT_TRUE(Untouched(out));
}

} // namespace
} // namespace servo::cipher::test
