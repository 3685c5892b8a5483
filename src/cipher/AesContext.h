#pragma once

// The key schedule of one direction, as the block operations of TXAes use it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace servo::cipher {

// Bytes in one AES block.
inline constexpr std::size_t AesBlockSize = 16;

// Flags in the low bits of aes_ctx::BlockWord: which direction the schedule was built for.
inline constexpr std::uint32_t EncryptScheduleFlag = 1;
inline constexpr std::uint32_t DecryptScheduleFlag = 2;

struct aes_ctx {
    // 4 x (Rounds + 1) words are used: 44, 52 or 60.
    std::array<std::uint32_t, 64> RoundKeys{};
    // 10, 12 or 14 for a 16-, 24- or 32-byte key; 0 after a failed schedule.
    std::uint32_t Rounds = 0;
    // The block size 16, with EncryptScheduleFlag or DecryptScheduleFlag set by the schedule
    // operation that filled this context. A context is ready for one direction only.
    std::uint32_t BlockWord = 0;
};

} // namespace servo::cipher
