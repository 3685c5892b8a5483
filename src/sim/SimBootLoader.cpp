/*
 * Plays a boot loader behind the simulated adapter. Handle picks the answer by command byte. A key
 * exchange stores a session mask, and each later record is XORed with that mask before it is read
 * as an erase or a data record. A reset, or a failed key exchange, drops the mask, so records
 * count as stray until the next exchange. Counters and the flash image, which starts out all 0xFF,
 * record what arrived.
 */
#include "sim/SimBootLoader.h"

#include <algorithm>

namespace servo::sim {

using namespace servo::link;

namespace {

constexpr std::uint8_t EraseMarker = 0x0A;
constexpr std::uint8_t DataMarker = ':';
constexpr std::uint8_t EraseDone = 0x55;
// Marker, count, address high and low, type: the data follow.
constexpr std::size_t DataOffset = 5;

// Always copies 22 bytes whatever length the request declares; callers check the length before
// this.
SimBootLoader::Record PayloadOf(const Report& request) {
    SimBootLoader::Record record{};
    std::copy_n(request.begin() + ShortPayloadByte, record.size(), record.begin());
    return record;
}

} // namespace

SimBootLoader::SimBootLoader() {
    flash.fill(0xFF);
}

SimBootLoader::Record SimBootLoader::AnswerTo(const Record& challenge) {
    Record answer{};
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const std::uint8_t c = challenge[i];
        // Rotates the byte left by 3 and XORs it with 0x5B+13*i cut to 8 bits; for c = 0x01 at i =
        // 0 that gives 0x08 ^ 0x5B = 0x53.
        answer[i] = static_cast<std::uint8_t>(((c << 3) | (c >> 5)) ^ (0x5B + 13 * i));
    }
    return answer;
}

bool SimBootLoader::Handle(const Report& request, Report& reply) {
    if (!present) {
        // With no peer answering, the adapter sets the error flag, except on status queries and
        // resets.
        return false;
    }
    switch (request[1]) {
    case Cmd::BootVersion:
        AnswerVersion(request, reply);
        return true;
    case Cmd::KeyExchange:
        AnswerKeyExchange(request, reply);
        return true;
    case Cmd::FirmwareRecord:
        AnswerRecord(request, reply);
        return true;
    case Cmd::Reset:
        ++resets;
        sessionMask.reset();
        // Returning false lets later peers and the adapter handle the reset too.
        return false; // the adapter acknowledges it
    default:
        return false;
    }
}

void SimBootLoader::AnswerVersion(const Report& request, Report& reply) {
    ++versionRequests;
    const bool entry =
        request[ShortLengthByte] == BootEntryPattern.size() &&
        std::equal(BootEntryPattern.begin(), BootEntryPattern.end(), request.begin() + ShortPayloadByte);
    if (!entry) {
        reply[ReplyErrorByte] = 1;
        return;
    }
    std::copy(versionReply.begin(), versionReply.end(), reply.begin() + ReplyPayloadByte);
}

void SimBootLoader::AnswerKeyExchange(const Report& request, Report& reply) {
    ++keyExchanges;
    // A refused exchange also drops any mask agreed earlier.
    if (failKeyExchange || request[ShortLengthByte] != RecordLength) {
        reply[ReplyErrorByte] = 1;
        sessionMask.reset();
        return;
    }
    const Record challenge = PayloadOf(request);
    const Record answer = AnswerTo(challenge);
    Record mask{};
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = static_cast<std::uint8_t>(challenge[i] ^ answer[i]);
    }
    sessionMask = mask;
    std::copy(answer.begin(), answer.end(), reply.begin() + ReplyPayloadByte);
}

void SimBootLoader::AnswerRecord(const Report& request, Report& reply) {
    // Nothing is written and nothing is unmasked.
    if (!sessionMask || request[ShortLengthByte] != RecordLength) {
        ++strayRecords;
        return; // answers 0x00
    }
    Record record = PayloadOf(request);
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] ^= (*sessionMask)[i];
    }
    std::uint8_t answer = 0;
    if (record[0] == EraseMarker) {
        // Taken before the push, so the first erase has index 0, matching the keys of
        // eraseAnswers.
        const int index = static_cast<int>(erases.size());
        erases.push_back({record[1], record[2]});
        const auto forced = eraseAnswers.find(index);
        answer = forced != eraseAnswers.end() ? forced->second : EraseDone;
    } else if (record[0] == DataMarker) {
        // Read before WriteData increments the count, so the first record is index 0. A forced
        // answer replaces the checksum, but the flash is still written.
        const int index = dataRecords;
        answer = WriteData(record);
        const auto forced = dataAnswers.find(index);
        if (forced != dataAnswers.end()) {
            answer = forced->second;
        }
    } else {
        // Unknown marker: the answer stays 0.
        ++strayRecords;
    }
    reply[ReplyPayloadByte] = answer;
}

std::uint8_t SimBootLoader::WriteData(const Record& record) {
    ++dataRecords;
    // Only as many data bytes as one command carries reach the flash.
    const std::size_t count = std::min<std::size_t>(record[1], RecordLength - DataOffset);
    const unsigned address = static_cast<unsigned>(record[2] << 8 | record[3]);
    unsigned sum = 0;
    // Sums count, address and type as well as the data. For 1 byte 0xAB at 0x1000 the sum is
    // 0x01+0x10+0x00+0x00+0xAB = 0xBC, and the answer is 0x44.
    for (std::size_t i = 1; i < DataOffset + count; ++i) {
        sum += record[i];
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Addresses past 0xFFFF wrap to the start of the image.
        flash[(address + i) % FlashSize] = record[DataOffset + i];
    }
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

} // namespace servo::sim
