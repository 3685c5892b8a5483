#pragma once

// The adapter's report protocol: report framing constants and the command table.
// This header is the one place where report layout and command codes are written down.

#include <array>
#include <cstddef>
#include <cstdint>

namespace servo::link {

inline constexpr std::uint16_t AdapterVendorId = 0x0471;
inline constexpr std::uint16_t AdapterProductId = 0x13AA;

// Every exchange is one 64-byte output report and one 64-byte input report, report id first.
inline constexpr std::size_t ReportSize = 64;
inline constexpr std::uint8_t ReportId = 0x04;
using Report = std::array<std::uint8_t, ReportSize>;

// Short framing (SendCommand): [0] id, [1] command, [2] payload length n, [3..3+n) payload.
inline constexpr std::size_t ShortLengthByte = 2;
inline constexpr std::size_t ShortPayloadByte = 3;
inline constexpr int MaxShortPayload = 61;

// Memory framing: [0] id, [1] command, [2] address high, [3] address low, [4] chunk length,
// [5..) data of a write.
inline constexpr std::size_t AddressHighByte = 2;
inline constexpr std::size_t AddressLowByte = 3;
inline constexpr std::size_t ChunkLengthByte = 4;
inline constexpr std::size_t MemoryDataByte = 5;
inline constexpr std::size_t MaxChunk = 59;

// Reply: [1] accepted flag (0 = refused), [2] error flag (0 = no error), [5..64) payload.
inline constexpr std::size_t ReplyAcceptedByte = 1;
inline constexpr std::size_t ReplyErrorByte = 2;
inline constexpr std::size_t ReplyPayloadByte = 5;
inline constexpr std::size_t MaxReplyPayload = 59;

// Pacing and patience.
inline constexpr int ChunkPauseMs = 25;    // before every memory chunk
inline constexpr int ReadTimeoutMs = 1000; // a reply that has not come by then counts as a failed read

// Command codes.
namespace Cmd {
inline constexpr std::uint8_t RestoreDefaults = 0x5A;  // memory read, 1 byte at 0: 0xAA = done
inline constexpr std::uint8_t BootVersion = 0x80;      // short, the boot-entry pattern
inline constexpr std::uint8_t KeyExchange = 0x81;      // short, 22 challenge bytes
inline constexpr std::uint8_t FirmwareRecord = 0x82;   // short, 22 masked record bytes
inline constexpr std::uint8_t Reset = 0x83;            // short, 22 bytes: the reset pattern first
inline constexpr std::uint8_t StatusQuery = 0x8A;      // memory framing, byte 4 = probe value
inline constexpr std::uint8_t SetAdapterMode = 0x90;   // memory write at 0x0100: byte 2 = mode 1
inline constexpr std::uint8_t ReadAdapterState = 0x91; // memory read, 32 bytes at 0
inline constexpr std::uint8_t StatusLed = 0x9A;        // short, 22 bytes: colour letter, 0x14 0x14 0x03
inline constexpr std::uint8_t WriteMemory = 0xCB;      // memory write
inline constexpr std::uint8_t ReadMemory = 0xCD;       // memory read
} // namespace Cmd

// Fixed values that the servo's boot loader and firmware expect with commands 0x80 and 0x83.
inline constexpr std::array<std::uint8_t, 4> BootEntryPattern = {0x5A, 0xA5, 0x3C, 0xC3};
inline constexpr std::array<std::uint8_t, 3> ResetPattern = {0xA5, 0x5A, 0x96};

// Adapter state block (commands 0x91 / 0x90).
inline constexpr std::size_t AdapterStateSize = 32;
inline constexpr std::uint16_t AdapterStateAddress = 0x0000;
inline constexpr std::uint16_t AdapterModeWriteAddress = 0x0100;
// Command 0x90 carries the mode in report byte 2 (in the memory framing: the address's high byte).
inline constexpr std::size_t AdapterModeByte = AddressHighByte;

// Status LED payload.
inline constexpr int LedPayloadLength = 22;
inline constexpr std::uint8_t LedGreen = 'g';
inline constexpr std::uint8_t LedRed = 'r';
inline constexpr std::array<std::uint8_t, 3> LedTiming = {0x14, 0x14, 0x03};

inline constexpr int ResetPayloadLength = 22;

} // namespace servo::link
