#pragma once

// Where things lie in a servo's memory, as the adapter's memory commands reach it: the
// parameter block of each family, FamilyD's write frame and identity record, and where the
// identity (name, manufacture date) lies inside the FamilyA, FamilyB and FamilyC blocks.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace servo::link {

// Block sizes: FamilyA, FamilyC and FamilyE keep 95 bytes, FamilyB 43, FamilyD 22.
inline constexpr std::size_t FamilyABlockSize = 95;
inline constexpr std::size_t FamilyBBlockSize = 43;
inline constexpr std::size_t FamilyCBlockSize = FamilyABlockSize;
inline constexpr std::size_t FamilyDBlockSize = 22;
inline constexpr std::size_t FamilyEBlockSize = FamilyABlockSize;

// ParamBlock, the block image that Write, Open and the service dump import fill and Save
// stores, holds the largest block; so does a parameter file.
inline constexpr std::size_t ParamBlockSize =
    std::max({FamilyABlockSize, FamilyBBlockSize, FamilyCBlockSize, FamilyDBlockSize, FamilyEBlockSize});

// A FamilyB write sends bytes 0 to 23 only; a FamilyD write sends a 23-byte frame.
inline constexpr std::size_t FamilyBWriteLength = 24;
inline constexpr std::size_t FamilyDFrameSize = 23;
inline constexpr std::uint8_t FamilyDFrameLead = 0xA9;

// Addresses (command 0xCD reads, 0xCB writes).
inline constexpr std::uint16_t BlockAddress = 0x0000;           // FamilyA, B, C, E: read and write
inline constexpr std::uint16_t FamilyDBlockAddress = 0x55A7;    // FamilyD block, read
inline constexpr std::uint16_t FamilyDFrameAddress = 0x55A9;    // FamilyD write frame, write
inline constexpr std::uint16_t FamilyDIdentityAddress = 0x55AA; // FamilyD identity record, read
inline constexpr std::size_t FamilyDIdentitySize = 13;

// Identity inside the blocks: 8 name bytes, then day, month, year - 2000 at the date offset.
struct IdentityOffsets {
    std::size_t name;
    std::size_t day; // month at day + 1, year at day + 2
};
inline constexpr IdentityOffsets FamilyACIdentity{64, 48};
inline constexpr IdentityOffsets FamilyBIdentity{34, 31};

// FamilyD's identity record: name 0..7, packed date 8..9, version 10..11.
inline constexpr std::size_t FamilyDRecordDate = 8;
inline constexpr std::size_t FamilyDRecordVersion = 10;

} // namespace servo::link
