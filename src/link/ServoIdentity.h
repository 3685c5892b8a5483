#pragma once

// Reading a servo's identity: the family from the status answer, the name, the manufacture
// date and the firmware version texts.

#include "link/Protocol.h"
#include "link/ServoFamily.h"

#include <cstdint>
#include <span>
#include <string>

namespace servo::link {

// Type codes of the status query's answer (payload byte 0).
inline constexpr std::uint8_t TypeFamilyA = 0x03;
inline constexpr std::uint8_t TypeFamilyB = 0x33;
inline constexpr std::uint8_t TypeFamilyC = 0x04;
inline constexpr std::uint8_t TypeFamilyD = 0xA5;
inline constexpr std::uint8_t TypeFamilyE = 0x02;

// Probe values of the presence poll (report byte 4).
inline constexpr std::uint8_t ProbeStandard = 4;
inline constexpr std::uint8_t ProbeFamilyD = 0xFE;

// The family a valid status answer names. `pollToggle` is the probe toggle after the probe
// was chosen: 0 means the probe carried 0xFE (or a servo was present), so a FamilyD answer
// counts. Refused or erroneous answers name no family.
ServoFamily ClassifyStatusAnswer(const Report& answer, int pollToggle);

// True when the answer is valid: accepted flag exactly 1 and error flag 0.
bool IsValidStatusAnswer(const Report& answer);

// The family that Read recognises from the 4-byte identity record (type, three version bytes).
ServoFamily FamilyFromIdentityRecord(std::span<const std::uint8_t, 4> record);

// Eight name bytes: every '*' becomes a blank, the text ends at the first zero byte.
std::string TakeServoName(std::span<const std::uint8_t> eightBytes);

// "V%.2X%.2X%.2X": three version bytes in upper-case hexadecimal.
std::string HexVersionText(std::uint8_t a, std::uint8_t b, std::uint8_t c);

// "V%.2d%.2d": FamilyD's two version bytes in decimal.
std::string DecimalVersionText(std::uint8_t major, std::uint8_t minor);

struct ManufactureDate {
    int year = 0; // full year
    int month = 0;
    int day = 0;
};

// The date stored as day, month, year - 2000 from `dayOffset` on.
ManufactureDate DateInBlock(std::span<const std::uint8_t> block, std::size_t dayOffset);

// FamilyD's packed date: bits 15..9 year - 2000, 8..5 month, 4..0 day.
ManufactureDate UnpackFamilyDDate(std::uint8_t high, std::uint8_t low);

// "%d/%d/%d" as year, month, day.
std::string DateText(const ManufactureDate& date);

// Whether the date is a real calendar date on or after 2020/5/1. A date that is not a valid
// calendar date counts as earlier.
bool MadeOnOrAfterUpdateCutoff(const ManufactureDate& date);

} // namespace servo::link
