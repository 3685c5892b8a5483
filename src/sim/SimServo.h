#pragma once

// A simulated servo behind the adapter, of any family. It answers the status query with its
// type code and version bytes, keeps its parameter block (and, for FamilyD, its identity
// record) as the servo's memory, takes writes, checks FamilyD's write frame, and restores its
// defaults on request. A servo can be plugged into and out of the adapter.

#include "link/ServoFamily.h"
#include "link/ServoMemoryMap.h"
#include "sim/SimPeer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace servo::sim {

class SimServo : public SimPeer {
public:
    // A servo of the family with plausible contents: a name, a manufacture date, parameters.
    explicit SimServo(ServoFamily family);

    ServoFamily Family() const { return family_; }

    // Status answer: type code and the three version bytes (for FamilyA, B, C, E the middle
    // one must be 1 for the servo to count as present; for FamilyD the first one).
    std::uint8_t typeCode = 0;
    std::array<std::uint8_t, 3> version{};

    // The parameter block as the servo holds it (95, 43 or 22 bytes). FamilyD also has its
    // 13-byte identity record.
    std::vector<std::uint8_t> block;
    std::array<std::uint8_t, link::FamilyDIdentitySize> familyDIdentity{};

    // What the servo sets its block to on the defaults command, and the byte it answers.
    std::vector<std::uint8_t> defaults;
    std::uint8_t defaultsAnswer = 0xAA;

    bool plugged = true;

    // Observation.
    struct Write {
        std::uint16_t address;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Write> writes; // every memory write accepted, chunk by chunk
    int rejectedFrames = 0;    // FamilyD write frames with a wrong lead byte or sum
    int defaultsRestored = 0;

    // Identity helpers for tests and the demo.
    void SetName(const std::string& name);
    void SetManufactureDate(int year, int month, int day);

    bool Handle(const link::Report& request, link::Report& reply) override;

private:
    bool AnswerStatus(const link::Report& request, link::Report& reply) const;
    bool Read(std::uint16_t address, std::size_t length, link::Report& reply) const;
    bool WriteMemory(std::uint16_t address, const std::uint8_t* data, std::size_t length,
                     link::Report& reply);

    ServoFamily family_;
};

} // namespace servo::sim
