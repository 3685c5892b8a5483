#pragma once

// Helpers for parameter block tests: block images, random blocks and readable byte diffs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace servo::params::test {

template <std::size_t N> using Block = std::array<std::uint8_t, N>;

template <std::size_t N> Block<N> FilledBlock(std::uint8_t value) {
    Block<N> block;
    block.fill(value);
    return block;
}

template <std::size_t N> Block<N> RandomBlock(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    Block<N> block;
    for (auto& b : block)
        b = static_cast<std::uint8_t>(byte(random));
    return block;
}

template <std::size_t N> int Be16(const Block<N>& block, std::size_t at) {
    return (block[at] << 8) | block[at + 1];
}

template <std::size_t N> void PutBe16(Block<N>& block, std::size_t at, int value) {
    block[at] = static_cast<std::uint8_t>(value >> 8);
    block[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// "offset: expected xx, actual yy" for every byte that differs; empty when the blocks match.
template <std::size_t N> std::string ByteDiff(const Block<N>& expected, const Block<N>& actual) {
    std::string diff;
    for (std::size_t i = 0; i < N; ++i) {
        if (expected[i] == actual[i])
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "byte %zu: expected %02X, actual %02X\n", i, expected[i], actual[i]);
        diff += line;
    }
    return diff;
}

} // namespace servo::params::test
