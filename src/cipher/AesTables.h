#pragma once

// Lookup tables of the block cipher, computed at compile time from the field arithmetic of
// GF(2^8) with the polynomial x^8 + x^4 + x^3 + x + 1. Words are big-endian: the byte of row 0
// of a column is the most significant one.
//
// Te[0][x] is the column (2s, s, s, 3s) for s = SubBytes(x); Te[1..3] are its rotations, so
// one round is four lookups per column. Td holds the same for the inverse cipher with
// (14s, 9s, 13s, 11s) and s = InvSubBytes(x).

#include <array>
#include <cstdint>

namespace servo::cipher::tables {

using ByteTable = std::array<std::uint8_t, 256>;
using WordTables = std::array<std::array<std::uint32_t, 256>, 4>;

constexpr std::uint8_t Xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0x00));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = Xtime(a);
        b = static_cast<std::uint8_t>(b >> 1);
    }
    return product;
}

// x^254, the multiplicative inverse of x (0 for 0).
constexpr std::uint8_t Inverse(std::uint8_t x) {
    std::uint8_t result = 1;
    std::uint8_t power = x;
    for (int exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0) {
            result = Multiply(result, power);
        }
        power = Multiply(power, power);
    }
    return result;
}

constexpr std::uint8_t RotateByteLeft(std::uint8_t x, int shift) {
    return static_cast<std::uint8_t>((x << shift) | (x >> (8 - shift)));
}

constexpr ByteTable MakeSBox() {
    ByteTable box{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
        box[x] = static_cast<std::uint8_t>(b ^ RotateByteLeft(b, 1) ^ RotateByteLeft(b, 2) ^
                                           RotateByteLeft(b, 3) ^ RotateByteLeft(b, 4) ^ 0x63);
    }
    return box;
}

constexpr ByteTable MakeInverseSBox(const ByteTable& box) {
    ByteTable inverse{};
    for (int x = 0; x < 256; ++x) {
        inverse[box[x]] = static_cast<std::uint8_t>(x);
    }
    return inverse;
}

constexpr std::uint32_t RotateRight(std::uint32_t word, int shift) {
    return (word >> shift) | (word << (32 - shift));
}

constexpr std::uint32_t Column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
    return (std::uint32_t{r0} << 24) | (std::uint32_t{r1} << 16) | (std::uint32_t{r2} << 8) | r3;
}

constexpr WordTables MakeRotations(const std::array<std::uint32_t, 256>& first) {
    WordTables rotated{};
    for (int x = 0; x < 256; ++x) {
        for (int t = 0; t < 4; ++t) {
            rotated[t][x] = t == 0 ? first[x] : RotateRight(first[x], 8 * t);
        }
    }
    return rotated;
}

constexpr WordTables MakeEncryptTables(const ByteTable& box) {
    std::array<std::uint32_t, 256> first{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = box[x];
        first[x] = Column(Multiply(s, 2), s, s, Multiply(s, 3));
    }
    return MakeRotations(first);
}

constexpr WordTables MakeDecryptTables(const ByteTable& inverseBox) {
    std::array<std::uint32_t, 256> first{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = inverseBox[x];
        first[x] = Column(Multiply(s, 14), Multiply(s, 9), Multiply(s, 13), Multiply(s, 11));
    }
    return MakeRotations(first);
}

inline constexpr ByteTable SBox = MakeSBox();
inline constexpr ByteTable InverseSBox = MakeInverseSBox(SBox);
inline constexpr WordTables Te = MakeEncryptTables(SBox);
inline constexpr WordTables Td = MakeDecryptTables(InverseSBox);

// Round constants of the key expansion: x^(i-1) for i = 1..10.
inline constexpr std::array<std::uint8_t, 10> RoundConstants = {0x01, 0x02, 0x04, 0x08, 0x10,
                                                                0x20, 0x40, 0x80, 0x1B, 0x36};

// Spot checks against the published tables.
static_assert(SBox[0x00] == 0x63 && SBox[0x53] == 0xED && SBox[0xFF] == 0x16);
static_assert(InverseSBox[0x63] == 0x00 && InverseSBox[0x00] == 0x52);
static_assert(Te[0][0x00] == 0xC66363A5 && Te[1][0x00] == 0xA5C66363);
static_assert(Td[0][0x00] == 0x51F4A750);

} // namespace servo::cipher::tables
