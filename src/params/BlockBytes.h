/*
 * Reads and writes 16-bit values high byte first, and tests or sets masked bits of a byte. No
 * offset is checked here, so the caller keeps offset + 1 inside the block.
 */
#pragma once

// Small byte-level helpers for block images: big-endian words and single bits.

#include <cstddef>
#include <cstdint>
#include <span>

namespace servo::params {

inline std::uint16_t ReadU16BE(std::span<const std::uint8_t> block, std::size_t offset) {
    // Bytes 0x12, 0x34 give 0x1234.
    return static_cast<std::uint16_t>((block[offset] << 8) | block[offset + 1]);
}

inline void WriteU16BE(std::span<std::uint8_t> block, std::size_t offset, std::uint16_t value) {
    block[offset] = static_cast<std::uint8_t>(value >> 8);
    block[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

inline bool HasBit(std::uint8_t byte, std::uint8_t mask) {
    return (byte & mask) != 0;
}

inline void SetBit(std::uint8_t& byte, std::uint8_t mask, bool on) {
    // On sets every mask bit and off clears them all; other bits keep their values.
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

} // namespace servo::params
