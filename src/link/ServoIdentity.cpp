/*
 * Turns status answers, identity records and block bytes into a family, a name, version and date
 * texts, and the update cutoff decision. The presence poll and Read pass reply bytes in.
 */
#include "link/ServoIdentity.h"

#include <chrono>
#include <cstdio>

namespace servo::link {

// Both checks are exact: an accepted byte of 2 is invalid.
bool IsValidStatusAnswer(const Report& answer) {
    return answer[ReplyAcceptedByte] == 1 && answer[ReplyErrorByte] == 0;
}

// FamilyA to FamilyC need payload byte 2 to equal 1. FamilyD ignores that byte and counts only
// when pollToggle is 0.
ServoFamily ClassifyStatusAnswer(const Report& answer, int pollToggle) {
    if (!IsValidStatusAnswer(answer))
        return ServoFamily::FamilyNone;
    const std::uint8_t type = answer[ReplyPayloadByte];
    const bool present = answer[ReplyPayloadByte + 2] == 1;
    if (type == TypeFamilyA && present)
        return ServoFamily::FamilyA;
    if (type == TypeFamilyB && present)
        return ServoFamily::FamilyB;
    if (type == TypeFamilyC && present)
        return ServoFamily::FamilyC;
    if (type == TypeFamilyD && pollToggle == 0)
        return ServoFamily::FamilyD;
    return ServoFamily::FamilyNone;
}

ServoFamily FamilyFromIdentityRecord(std::span<const std::uint8_t, 4> record) {
    const bool present = record[2] == 1;
    if (record[0] == TypeFamilyA && present)
        return ServoFamily::FamilyA;
    if (record[0] == TypeFamilyE && present)
        return ServoFamily::FamilyE;
    if (record[0] == TypeFamilyB && present)
        return ServoFamily::FamilyB;
    // FamilyC is recognised by its type alone, without the present flag.
    if (record[0] == TypeFamilyC)
        return ServoFamily::FamilyC;
    return ServoFamily::FamilyNone;
}

// Stops at a zero byte or after eight bytes: "AB*CD" followed by zero gives "AB CD".
std::string TakeServoName(std::span<const std::uint8_t> eightBytes) {
    std::string name;
    for (std::size_t i = 0; i < eightBytes.size() && i < 8; ++i) {
        std::uint8_t c = eightBytes[i];
        if (c == 0)
            break;
        name += c == '*' ? ' ' : static_cast<char>(c);
    }
    return name;
}

std::string HexVersionText(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "V%.2X%.2X%.2X", a, b, c);
    return text;
}

std::string DecimalVersionText(std::uint8_t major, std::uint8_t minor) {
    char text[16];
    std::snprintf(text, sizeof text, "V%.2d%.2d", major, minor);
    return text;
}

ManufactureDate DateInBlock(std::span<const std::uint8_t> block, std::size_t dayOffset) {
    return {2000 + block[dayOffset + 2], block[dayOffset + 1], block[dayOffset]};
}

ManufactureDate UnpackFamilyDDate(std::uint8_t high, std::uint8_t low) {
    // Example: high 0x28 and low 0xCF give 0x28CF; bits 15..9 are 20, bits 8..5 are 6 and bits
    // 4..0 are 15, so the date is 2020/6/15.
    const unsigned packed = static_cast<unsigned>(high) << 8 | low;
    return {static_cast<int>(2000 + (packed >> 9)), static_cast<int>((packed >> 5) & 0x0F),
            static_cast<int>(packed & 0x1F)};
}

std::string DateText(const ManufactureDate& date) {
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%d", date.year, date.month, date.day);
    return text;
}

bool MadeOnOrAfterUpdateCutoff(const ManufactureDate& date) {
    using namespace std::chrono;
    const year_month_day made{year{date.year}, month{static_cast<unsigned>(date.month)},
                              day{static_cast<unsigned>(date.day)}};
    // The range check together with ok() rejects dates such as 2021/2/29 or month 13 as earlier.
    // 2020/4/30 gives false and 2020/5/1 gives true.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || !made.ok())
        return false;
    return made >= year_month_day{year{2020}, May, day{1}};
}

} // namespace servo::link
