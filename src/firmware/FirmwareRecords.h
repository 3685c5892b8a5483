#pragma once

// The lines of a firmware text and the bytes each of them yields. Line 0 is the header; any
// line (line 0 included) is an erase record when it contains "$" and, tested independently,
// a data record when it contains ":" and its characters 8-9 are "00". A line may be both, or
// neither, in which case it yields nothing (Intel HEX end-of-file and address records, empty
// lines, any other text). Character positions are counted from 1.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace servo::firmware {

// Line 0 of a firmware text: "@", the model code at positions 2-5, the model name at 6-13.
struct FirmwareHeader {
    bool valid = false;                                   // line 0 contains "@" anywhere
    std::optional<std::array<std::uint8_t, 2>> modelCode; // pairs at 2 and 4; none when not hex
    std::string modelName;                                // positions 6-13, every space removed
};

FirmwareHeader ReadFirmwareHeader(const std::string& line);

// The two parameters of an erase record, the pairs at positions 2 and 4.
struct EraseParams {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

bool IsEraseRecord(const std::string& line);

// The erase parameters of a line, wherever its "$" stands. Nothing when either pair is not
// hexadecimal. Meaningful only for a line that IsEraseRecord accepts.
std::optional<EraseParams> ReadEraseParams(const std::string& line);

bool IsDataRecord(const std::string& line);

// The bytes a data record yields: (L - 1) / 2 of them for a line of L characters, byte k read
// from positions 2k+2 and 2k+3, so a last odd character is dropped. In order: the count LL,
// address high, address low, type, the data bytes and the checksum at index LL + 4. Nothing
// when a pair is not hexadecimal. Meaningful only for a line that IsDataRecord accepts.
std::optional<std::vector<std::uint8_t>> ReadDataBytes(const std::string& line);

} // namespace servo::firmware
