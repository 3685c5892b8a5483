/*
 * Reads fields of firmware text lines by character position through ReadHexPair: the header's
 * model code and name, an erase record's two parameters and a data record's bytes. The record
 * tests only look for a marker character anywhere and, for data, the type field; neither reader
 * repeats those tests, so callers test first.
 */
#include "firmware/FirmwareRecords.h"

#include "firmware/HexPair.h"

#include <algorithm>

namespace servo::firmware {

FirmwareHeader ReadFirmwareHeader(const std::string& line) {
    FirmwareHeader header;
    header.valid = line.find('@') != std::string::npos;
    const auto codeHigh = ReadHexPair(line, 2);
    const auto codeLow = ReadHexPair(line, 4);
    if (codeHigh && codeLow) {
        header.modelCode = std::array<std::uint8_t, 2>{*codeHigh, *codeLow};
    }
    if (line.size() > 5) {
        // The guard keeps substr from throwing on a line of 5 characters or fewer; a line of 6 to
        // 12 characters gives a shorter name.
        header.modelName = line.substr(5, 8);
        std::erase(header.modelName, ' ');
    }
    return header;
}

bool IsEraseRecord(const std::string& line) {
    return line.find('$') != std::string::npos;
}

std::optional<EraseParams> ReadEraseParams(const std::string& line) {
    const auto first = ReadHexPair(line, 2);
    const auto second = ReadHexPair(line, 4);
    if (!first || !second) {
        return std::nullopt;
    }
    return EraseParams{*first, *second};
}

bool IsDataRecord(const std::string& line) {
    // The length test comes first so compare sees a whole type field at index 7, positions 8-9.
    return line.find(':') != std::string::npos && line.size() >= 9 && line.compare(7, 2, "00") == 0;
}

std::optional<std::vector<std::uint8_t>> ReadDataBytes(const std::string& line) {
    // Position 1 is skipped: an 11-character line gives 5 bytes from positions 2, 4, 6, 8 and 10,
    // so every pair read is whole; an empty line gives an empty vector.
    const std::size_t count = line.empty() ? 0 : (line.size() - 1) / 2;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto byte = ReadHexPair(line, static_cast<int>(2 * k + 2));
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

} // namespace servo::firmware
