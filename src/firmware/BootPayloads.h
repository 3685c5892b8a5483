#pragma once

// The 22-byte payloads of the boot loader's erase-and-write command (0x82) and the session
// mask laid over them. Each payload is built in a 64-byte command buffer set to 0xFF, of
// which the first 22 bytes are sent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace servo::firmware {

inline constexpr std::size_t PayloadLength = 22;
inline constexpr std::size_t CommandBufferLength = 64;
inline constexpr std::uint8_t EraseMarker = 0x0A;
inline constexpr std::uint8_t DataMarker = ':';
// The boot loader's answer to a good erase.
inline constexpr std::uint8_t EraseAcknowledge = 0x55;

using Payload = std::array<std::uint8_t, PayloadLength>;
using SessionMask = std::array<std::uint8_t, PayloadLength>;

// Draws one padding byte. The update draws them from the platform's generator through
// RandomPayloadByte; tests pass a scripted sequence.
using RandomByteSource = std::function<std::uint8_t()>;

// A padding byte from one value of the platform's generator: 0 to 254.
constexpr std::uint8_t RandomPayloadByte(std::uint32_t value) {
    return static_cast<std::uint8_t>(value % 255);
}

// Erase: byte 0 the marker 0x0A, bytes 1-2 the erase parameters, bytes 3-21 random bytes,
// drawn in that order.
Payload BuildErasePayload(std::uint8_t first, std::uint8_t second, const RandomByteSource& random);

struct DataPayload {
    Payload payload{};
    // The checksum byte of the record (command buffer byte LL + 5), which the boot loader
    // must answer with.
    std::uint8_t expectedAnswer = 0;
};

// Write one data record: byte 0 ":", bytes 1 onward the bytes the record line yields (count
// LL, address, type, data, checksum). The expected answer is buffer byte LL + 5; when LL + 5
// is below 22, bytes LL + 5 to 21 are overwritten with random bytes in that order, so the
// checksum itself is never sent. Bytes the line does not supply stay 0xFF.
// Nothing when the record does not fit the 64-byte command buffer: more than 63 yielded
// bytes, or the checksum position LL + 5 beyond the buffer (an empty record reads LL as 0xFF).
std::optional<DataPayload> BuildDataPayload(std::span<const std::uint8_t> yielded,
                                            const RandomByteSource& random);

// The mask of one update: challenge XOR answer of the key exchange, byte by byte.
SessionMask DeriveSessionMask(const Payload& challenge, const Payload& answer);

// The payload XORed with the mask, byte i with byte i.
Payload ApplyMask(const Payload& payload, const SessionMask& mask);

} // namespace servo::firmware
