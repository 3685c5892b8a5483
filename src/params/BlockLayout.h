#pragma once

// Parameter block layouts: block sizes, where each family's block lives in servo memory, and
// the offsets and bits of the fields the editors own. Bytes not named here are carried through
// unchanged by every operation.

#include "link/FamilyTable.h"
#include "link/ServoFamily.h"
#include "link/ServoMemoryMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace servo::params {

// Block sizes. ParamBlock, the shared buffer, holds any family's block at its start.
inline constexpr std::size_t FamilyABlockSize = link::FamilyABlockSize;
inline constexpr std::size_t FamilyBBlockSize = link::FamilyBBlockSize;
inline constexpr std::size_t FamilyCBlockSize = link::FamilyCBlockSize;
inline constexpr std::size_t FamilyDBlockSize = link::FamilyDBlockSize;
inline constexpr std::size_t FamilyEBlockSize = link::FamilyEBlockSize;
inline constexpr std::size_t ParamBlockSize = link::ParamBlockSize;

// A FamilyB write sends bytes 0 to 23 only; a FamilyD write sends the 23-byte frame.
inline constexpr std::size_t FamilyBWriteLength = link::FamilyBWriteLength;
inline constexpr std::size_t FamilyDFrameSize = link::FamilyDFrameSize;

// Servo memory addresses (commands 0xCD read, 0xCB write).
inline constexpr std::uint16_t BlockAddress = link::BlockAddress;
inline constexpr std::uint16_t FamilyDBlockAddress = link::FamilyDBlockAddress;
inline constexpr std::uint16_t FamilyDFrameAddress = link::FamilyDFrameAddress;
inline constexpr std::uint16_t FamilyDIdentityAddress = link::FamilyDIdentityAddress;
inline constexpr std::size_t FamilyDIdentitySize = link::FamilyDIdentitySize;

// How one family's block moves between the servo and the host (its entry in link::FamilyTable).
struct BlockTransfer {
    std::size_t blockSize;     // bytes read, and the size of the block image
    std::uint16_t readAddress; // where the block is read
    std::uint16_t writeAddress;
    std::size_t writeLength; // bytes sent by a write (FamilyD: the frame)
};

// The transfer of a family's block; nothing for FamilyNone.
constexpr std::optional<BlockTransfer> BlockTransferFor(ServoFamily family) {
    const link::FamilyDescription& d = link::Describe(family);
    if (d.blockSize == 0)
        return std::nullopt;
    return BlockTransfer{d.blockSize, d.readAddress, d.writeAddress, d.writeLength};
}

// FamilyA block, 95 bytes. 16-bit fields are big-endian.
struct FamilyALayout {
    static constexpr std::size_t UpperPulseLimit = 0; // u16, pulse counts (8/49 us)
    static constexpr std::size_t LowerPulseLimit = 2; // u16, pulse counts
    static constexpr std::size_t Travel = 4;
    static constexpr std::size_t TravelCopy = 5;   // written equal to Travel, never read
    static constexpr std::size_t Neutral = 6;      // offset + 128
    static constexpr std::size_t SoftStart = 7;    // level 1..10, 255 = level 11
    static constexpr std::size_t Sensitivity = 12; // high nibble: code 1..4
    static constexpr std::size_t ModeFlags = 37;
    static constexpr std::size_t SetSelector = 38; // bit 6: show power set 1, else set 0
    static constexpr std::size_t ManufactureDay = 48;
    static constexpr std::size_t ManufactureMonth = 49;
    static constexpr std::size_t ManufactureYear = 50;    // year - 2000
    static constexpr std::size_t FirstOverloadLevel = 53; // power, time; three pairs
    static constexpr std::size_t Name = 64;
    static constexpr std::size_t NameLength = 8;

    // Mode flag bits (ModeFlags).
    static constexpr std::uint8_t InversionCompanionBit = 0x01;
    static constexpr std::uint8_t InversionBit = 0x02;
    static constexpr std::uint8_t SanwaSrBit = 0x04;
    static constexpr std::uint8_t FutabaSrBit = 0x08;
    static constexpr std::uint8_t SoftStartOnBit = 0x10;
    static constexpr std::uint8_t LostSignalNeutralBit = 0x20;
    static constexpr std::uint8_t LostSignalHoldBit = 0x40;
    static constexpr std::uint8_t OverloadOnBit = 0x80;
    static constexpr std::uint8_t SetSelectorBit = 0x40; // in SetSelector
};

// Where the four FamilyA power sets lie. Amplitude and damping are u16 big-endian.
struct PowerSetLayout {
    std::size_t amplitude;
    std::size_t damping;
    std::size_t pwm;
    std::size_t minPower;
};

inline constexpr std::size_t PowerSetCount = 4;
inline constexpr std::array<PowerSetLayout, PowerSetCount> FamilyAPowerSets = {{
    {8, 10, 18, 20},
    {25, 39, 19, 21},
    {27, 41, 17, 22},
    {29, 43, 15, 23},
}};

// FamilyB block, 43 bytes.
struct FamilyBLayout {
    static constexpr std::size_t Amplitude = 0; // SysAmp
    static constexpr std::size_t Damping = 1;
    static constexpr std::size_t Sensitivity = 2; // threshold 25, 50, 100, 150
    static constexpr std::size_t Pwm = 6;
    static constexpr std::size_t MinPower = 7;
    static constexpr std::size_t TravelRight = 8;
    static constexpr std::size_t TravelLeft = 9;
    static constexpr std::size_t SoftStart = 10;       // as FamilyA SoftStart
    static constexpr std::size_t FirstLevelPower = 12; // levels 1..3 at 12, 13, 14
    static constexpr std::size_t FirstLevelTime = 15;  // levels 1..3 at 15, 16, 17
    static constexpr std::size_t SignalModeCode = 18;  // in force while SignalModeCodeBit is set
    static constexpr std::size_t ModeFlags = 20;
    static constexpr std::size_t Neutral = 22; // i16 little-endian
    static constexpr std::size_t ManufactureDay = 31;
    static constexpr std::size_t ManufactureMonth = 32;
    static constexpr std::size_t ManufactureYear = 33;
    static constexpr std::size_t Name = 34;
    static constexpr std::size_t NameLength = 8;

    static constexpr std::uint8_t SanwaSrCode = 0xDC;
    static constexpr std::uint8_t FutabaUrCode = 0x8F;

    // Mode flag bits (ModeFlags).
    static constexpr std::uint8_t InversionBit = 0x01;
    static constexpr std::uint8_t LostSignalNeutralBit = 0x08;
    static constexpr std::uint8_t FutabaSrBit = 0x10;
    static constexpr std::uint8_t LostSignalHoldBit = 0x40;
    static constexpr std::uint8_t SignalModeCodeBit = 0x80;
};

// FamilyC block, 95 bytes; identity and mode flags where FamilyA has them.
struct FamilyCLayout {
    static constexpr std::size_t Pwm = 18;
    static constexpr std::size_t ModeFlags = 37;
    static constexpr std::size_t ProtectionTime = 54; // tenth counts

    static constexpr std::uint8_t InversionCompanionBit = 0x01;
    static constexpr std::uint8_t InversionBit = 0x02;
};

// FamilyD block, 22 bytes. The identity record is read separately.
struct FamilyDLayout {
    static constexpr std::size_t Amplitude = 0; // SysAmp
    static constexpr std::size_t Damping = 1;
    static constexpr std::size_t Sensitivity = 2;   // threshold 14, 28, 52, 78
    static constexpr std::size_t Neutral = 4;       // 240 + offset
    static constexpr std::size_t NeutralSecond = 5; // 47 + offset, never read
    static constexpr std::size_t Pwm = 6;
    static constexpr std::size_t MinPower = 7;
    static constexpr std::size_t TravelCopy = 8; // written equal to Travel, never read
    static constexpr std::size_t Travel = 9;
    static constexpr std::size_t SoftStart = 10;          // 10 on, 255 off
    static constexpr std::size_t FirstOverloadLevel = 12; // power, time; three pairs
    static constexpr std::size_t ModeFlags = 20;

    static constexpr std::uint8_t SoftStartOnValue = 10;
    static constexpr std::uint8_t SoftStartOffValue = 255;

    // Mode flag bits (ModeFlags).
    static constexpr std::uint8_t InversionBit = 0x01;
    static constexpr std::uint8_t FutabaSrBit = 0x10;
    static constexpr std::uint8_t LostSignalKeepBit = 0x20;
};

} // namespace servo::params
