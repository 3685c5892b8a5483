// The block cipher: key expansion and one-block encryption and decryption, table-driven.
// The decryption schedule is the equivalent inverse cipher's: round keys in reverse order with
// InvMixColumns applied to all but the first and last, so both directions run the same shape
// of round.

#include "cipher/AesTables.h"
#include "cipher/Xaes.h"

#include <utility>

namespace servo::cipher {
namespace {

using tables::InverseSBox;
using tables::SBox;
using tables::Td;
using tables::Te;

// The value 16 leaves bits 0 and 1 of BlockWord free for the direction flags.
constexpr std::uint32_t BlockSizeWord = AesBlockSize;

// Big-endian: the bytes 00 11 22 33 load as 0x00112233, so byte 0 is row 0, as the tables expect.
std::uint32_t LoadWord(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

void StoreWord(std::uint32_t word, std::uint8_t* bytes) {
    bytes[0] = static_cast<std::uint8_t>(word >> 24);
    bytes[1] = static_cast<std::uint8_t>(word >> 16);
    bytes[2] = static_cast<std::uint8_t>(word >> 8);
    bytes[3] = static_cast<std::uint8_t>(word);
}

// Index 0 is the most significant byte: Byte(0x00112233, 2) is 0x22.
constexpr std::uint8_t Byte(std::uint32_t word, int index) {
    return static_cast<std::uint8_t>(word >> (24 - 8 * index));
}

std::uint32_t SubWord(std::uint32_t word) {
    return tables::Column(SBox[Byte(word, 0)], SBox[Byte(word, 1)], SBox[Byte(word, 2)], SBox[Byte(word, 3)]);
}

// Used on the decryption schedule. Each Td row already contains InvSubBytes, so feeding it SBox[x]
// cancels that step and leaves only InvMixColumns of the column.
std::uint32_t InvMixColumn(std::uint32_t word) {
    // Td[t][SBox[x]] is InvMixColumns of x alone in row t.
    return Td[0][SBox[Byte(word, 0)]] ^ Td[1][SBox[Byte(word, 1)]] ^ Td[2][SBox[Byte(word, 2)]] ^
           Td[3][SBox[Byte(word, 3)]];
}

// Rounds for a key size in bytes, or 0 when the size is not one of AES.
std::uint32_t RoundsFor(std::size_t keySize) {
    switch (keySize) {
    case 16:
        return 10;
    case 24:
        return 12;
    case 32:
        return 14;
    default:
        return 0;
    }
}

// FIPS-197 KeyExpansion into ctx.RoundKeys. Returns false (ctx marked empty) for a bad size.
bool ExpandKey(Bytes key, aes_ctx& ctx) {
    // Set before the size check, so a failed schedule leaves no direction flag and Rounds at 0,
    // and Ready rejects the context.
    ctx.BlockWord = BlockSizeWord;
    ctx.Rounds = RoundsFor(key.size());
    if (ctx.Rounds == 0) {
        return false;
    }
    // Nk is 4, 6 or 8 words, and the schedule is 44, 52 or 60 words long.
    const std::size_t keyWords = key.size() / 4;
    const std::size_t totalWords = 4 * (ctx.Rounds + 1);
    auto& w = ctx.RoundKeys;
    // The first Nk words are the key itself.
    for (std::size_t i = 0; i < keyWords; ++i) {
        w[i] = LoadWord(key.data() + 4 * i);
    }
    for (std::size_t i = keyWords; i < totalWords; ++i) {
        std::uint32_t temp = w[i - 1];
        // Every Nk-th word gets RotWord (a right rotation by 24 is a left rotation by 8), then
        // SubWord, then a round constant in its top byte. For a 16-byte key, i = 4 uses
        // RoundConstants[0] and i = 40 uses RoundConstants[9].
        if (i % keyWords == 0) {
            temp = SubWord(tables::RotateRight(temp, 24)) ^
                   (std::uint32_t{tables::RoundConstants[i / keyWords - 1]} << 24);
        } else if (keyWords > 6 && i % keyWords == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - keyWords] ^ temp;
    }
    return true;
}

} // namespace

int TXAes::aes_enc_key(Bytes key, aes_ctx& ctx) {
    if (!ExpandKey(key, ctx)) {
        return 0;
    }
    // Marks the context as usable for encryption only.
    ctx.BlockWord |= EncryptScheduleFlag;
    return 1;
}

int TXAes::aes_dec_key(Bytes key, aes_ctx& ctx) {
    if (!ExpandKey(key, ctx)) {
        return 0;
    }
    auto& w = ctx.RoundKeys;
    const std::uint32_t rounds = ctx.Rounds;
    // Reverse the order of the round keys, four words at a time.
    for (std::uint32_t low = 0, high = 4 * rounds; low < high; low += 4, high -= 4) {
        for (std::uint32_t j = 0; j < 4; ++j) {
            std::swap(w[low + j], w[high + j]);
        }
    }
    // Only round keys 1 to Rounds-1 change; the first and last groups are used without
    // InvMixColumns.
    for (std::uint32_t i = 4; i < 4 * rounds; ++i) {
        w[i] = InvMixColumn(w[i]);
    }
    ctx.BlockWord |= DecryptScheduleFlag;
    return 1;
}

namespace {

bool Ready(const aes_ctx& ctx, std::uint32_t flag) {
    // The round count is checked too: it bounds the walk through RoundKeys.
    const bool knownRounds = ctx.Rounds == 10 || ctx.Rounds == 12 || ctx.Rounds == 14;
    return (ctx.BlockWord & flag) != 0 && knownRounds;
}

} // namespace

// Returns 0 and leaves out untouched when ctx holds no encryption schedule.
int TXAes::aes_enc_blk(BlockIn in, BlockOut out, const aes_ctx& ctx) {
    if (!Ready(ctx, EncryptScheduleFlag)) {
        return 0;
    }
    const std::uint32_t* rk = ctx.RoundKeys.data();
    // The initial AddRoundKey.
    std::uint32_t s0 = LoadWord(in.data()) ^ rk[0];
    std::uint32_t s1 = LoadWord(in.data() + 4) ^ rk[1];
    std::uint32_t s2 = LoadWord(in.data() + 8) ^ rk[2];
    std::uint32_t s3 = LoadWord(in.data() + 12) ^ rk[3];
    // Rounds-1 full rounds. Output column c takes row r from state column (c + r) mod 4, so
    // ShiftRows happens through the choice of state word.
    for (std::uint32_t round = 1; round < ctx.Rounds; ++round) {
        rk += 4;
        const std::uint32_t t0 =
            Te[0][Byte(s0, 0)] ^ Te[1][Byte(s1, 1)] ^ Te[2][Byte(s2, 2)] ^ Te[3][Byte(s3, 3)] ^ rk[0];
        const std::uint32_t t1 =
            Te[0][Byte(s1, 0)] ^ Te[1][Byte(s2, 1)] ^ Te[2][Byte(s3, 2)] ^ Te[3][Byte(s0, 3)] ^ rk[1];
        const std::uint32_t t2 =
            Te[0][Byte(s2, 0)] ^ Te[1][Byte(s3, 1)] ^ Te[2][Byte(s0, 2)] ^ Te[3][Byte(s1, 3)] ^ rk[2];
        const std::uint32_t t3 =
            Te[0][Byte(s3, 0)] ^ Te[1][Byte(s0, 1)] ^ Te[2][Byte(s1, 2)] ^ Te[3][Byte(s2, 3)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    // rk now points at word 4 x Rounds, the last round key, which is at most word 56 of the 64
    // kept.
    rk += 4;
    // Last round: SubBytes and ShiftRows without MixColumns.
    const auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return tables::Column(SBox[Byte(a, 0)], SBox[Byte(b, 1)], SBox[Byte(c, 2)], SBox[Byte(d, 3)]);
    };
    StoreWord(last(s0, s1, s2, s3) ^ rk[0], out.data());
    StoreWord(last(s1, s2, s3, s0) ^ rk[1], out.data() + 4);
    StoreWord(last(s2, s3, s0, s1) ^ rk[2], out.data() + 8);
    StoreWord(last(s3, s0, s1, s2) ^ rk[3], out.data() + 12);
    return 1;
}

// Returns 0 and leaves out untouched when ctx holds no decryption schedule.
int TXAes::aes_dec_blk(BlockIn in, BlockOut out, const aes_ctx& ctx) {
    if (!Ready(ctx, DecryptScheduleFlag)) {
        return 0;
    }
    const std::uint32_t* rk = ctx.RoundKeys.data();
    std::uint32_t s0 = LoadWord(in.data()) ^ rk[0];
    std::uint32_t s1 = LoadWord(in.data() + 4) ^ rk[1];
    std::uint32_t s2 = LoadWord(in.data() + 8) ^ rk[2];
    std::uint32_t s3 = LoadWord(in.data() + 12) ^ rk[3];
    for (std::uint32_t round = 1; round < ctx.Rounds; ++round) {
        rk += 4;
        // Column c takes row r from column (c - r) mod 4, which is InvShiftRows.
        const std::uint32_t t0 =
            Td[0][Byte(s0, 0)] ^ Td[1][Byte(s3, 1)] ^ Td[2][Byte(s2, 2)] ^ Td[3][Byte(s1, 3)] ^ rk[0];
        const std::uint32_t t1 =
            Td[0][Byte(s1, 0)] ^ Td[1][Byte(s0, 1)] ^ Td[2][Byte(s3, 2)] ^ Td[3][Byte(s2, 3)] ^ rk[1];
        const std::uint32_t t2 =
            Td[0][Byte(s2, 0)] ^ Td[1][Byte(s1, 1)] ^ Td[2][Byte(s0, 2)] ^ Td[3][Byte(s3, 3)] ^ rk[2];
        const std::uint32_t t3 =
            Td[0][Byte(s3, 0)] ^ Td[1][Byte(s2, 1)] ^ Td[2][Byte(s1, 2)] ^ Td[3][Byte(s0, 3)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // Last round: InvShiftRows and InvSubBytes without InvMixColumns.
    const auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return tables::Column(InverseSBox[Byte(a, 0)], InverseSBox[Byte(b, 1)], InverseSBox[Byte(c, 2)],
                              InverseSBox[Byte(d, 3)]);
    };
    StoreWord(last(s0, s3, s2, s1) ^ rk[0], out.data());
    StoreWord(last(s1, s0, s3, s2) ^ rk[1], out.data() + 4);
    StoreWord(last(s2, s1, s0, s3) ^ rk[2], out.data() + 8);
    StoreWord(last(s3, s2, s1, s0) ^ rk[3], out.data() + 12);
    return 1;
}

} // namespace servo::cipher
