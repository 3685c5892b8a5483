/*
 * Builds the 22-byte payloads of the boot loader's erase and data commands, plus the XOR session
 * mask laid over them. Random padding comes from the caller's RandomByteSource and is drawn in
 * byte order. Applying the same mask twice gives the payload back, since XOR undoes itself.
 */
#include "firmware/BootPayloads.h"

#include <algorithm>

namespace servo::firmware {

namespace {

Payload Xor(const Payload& left, const Payload& right) {
    Payload result{};
    for (std::size_t i = 0; i < PayloadLength; ++i) {
        result[i] = static_cast<std::uint8_t>(left[i] ^ right[i]);
    }
    return result;
}

} // namespace

Payload BuildErasePayload(std::uint8_t first, std::uint8_t second, const RandomByteSource& random) {
    Payload payload{};
    payload[0] = EraseMarker;
    payload[1] = first;
    payload[2] = second;
    for (std::size_t i = 3; i < PayloadLength; ++i) {
        payload[i] = random();
    }
    return payload;
}

std::optional<DataPayload> BuildDataPayload(std::span<const std::uint8_t> yielded,
                                            const RandomByteSource& random) {
    if (yielded.size() > CommandBufferLength - 1) {
        return std::nullopt;
    }
    std::array<std::uint8_t, CommandBufferLength> buffer;
    buffer.fill(0xFF);
    buffer[0] = DataMarker;
    std::copy(yielded.begin(), yielded.end(), buffer.begin() + 1);

    // The record's count LL sits at buffer byte 1, so its checksum sits at LL + 5. LL = 16 puts it
    // at byte 21, which is then overwritten by a random byte; LL = 17 puts it at 22, outside the
    // bytes sent.
    const std::size_t checksumIndex = std::size_t{buffer[1]} + 5;
    if (checksumIndex >= CommandBufferLength) {
        return std::nullopt;
    }
    DataPayload result;
    result.expectedAnswer = buffer[checksumIndex];
    for (std::size_t i = checksumIndex; i < PayloadLength; ++i) {
        buffer[i] = random();
    }
    std::copy_n(buffer.begin(), PayloadLength, result.payload.begin());
    return result;
}

SessionMask DeriveSessionMask(const Payload& challenge, const Payload& answer) {
    return Xor(challenge, answer);
}

Payload ApplyMask(const Payload& payload, const SessionMask& mask) {
    return Xor(payload, mask);
}

} // namespace servo::firmware
