#pragma once

// A simulated servo boot loader behind the adapter. It answers the version request (0x80),
// agrees a session mask in the key exchange (0x81), takes masked erase and data records
// (0x82) into a 64 KiB flash image, and notes reset commands (0x83). Its answers are the ones
// the update relies on: the 6-byte version, a 22-byte answer to the challenge, 0x55 after an
// erase, and after a data record the Intel HEX checksum of what it received. Link faults on
// any of these exchanges come from SimAdapter::InjectFault.

#include "link/Protocol.h"
#include "sim/SimPeer.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace servo::sim {

class SimBootLoader : public SimPeer {
public:
    static constexpr std::size_t RecordLength = 22;
    static constexpr std::size_t FlashSize = 0x10000;
    using Record = std::array<std::uint8_t, RecordLength>;

    SimBootLoader();

    // Configuration.
    // Answer to a version request that carries the boot-entry pattern: "V", three version
    // characters, two model bytes. A request without the pattern is answered with the error flag.
    std::array<std::uint8_t, 6> versionReply = {'V', '1', '.', '3', 0x0A, 0x1B};
    bool present = true;          // false: the boot loader answers nothing at all
    bool failKeyExchange = false; // true: the key exchange is answered with the error flag
    // Answers given instead of the right one: by the index (from 0) of the erase command, or
    // of the data record, among those received since construction.
    std::map<int, std::uint8_t> eraseAnswers;
    std::map<int, std::uint8_t> dataAnswers;

    // Observation.
    std::array<std::uint8_t, FlashSize> flash; // 0xFF where nothing was written
    struct Erase {
        std::uint8_t first;
        std::uint8_t second;
    };
    std::vector<Erase> erases; // the parameters of every erase command, unmasked
    int versionRequests = 0;
    int keyExchanges = 0;
    int dataRecords = 0;               // data records written into the flash image
    int strayRecords = 0;              // 0x82 commands without an agreed mask or with an unknown marker
    int resets = 0;                    // reset commands (whatever their pattern)
    std::optional<Record> sessionMask; // the mask of the running session, until the next reset

    // The 22-byte answer to a challenge: a fixed function of it.
    static Record AnswerTo(const Record& challenge);

    bool Handle(const link::Report& request, link::Report& reply) override;

private:
    void AnswerVersion(const link::Report& request, link::Report& reply);
    void AnswerKeyExchange(const link::Report& request, link::Report& reply);
    void AnswerRecord(const link::Report& request, link::Report& reply);
    std::uint8_t WriteData(const Record& record);
};

} // namespace servo::sim
