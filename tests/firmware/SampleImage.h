#pragma once

// The sample program that the build compiles and converts (tests/firmware/CMakeLists.txt): its
// .text as Intel HEX at SERVO_SAMPLE_ADDRESS (and placed elsewhere: SERVO_SAMPLE_HIGH_HEX,
// SERVO_SAMPLE_STRADDLING_HEX) and as the plain bytes, and the firmware text that wraps the
// Intel HEX lines as a real firmware file would.

#include "firmware/UpdateRig.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace servo::testing {

// Where the build put the image.
inline constexpr std::uint16_t SampleAddress = SERVO_SAMPLE_ADDRESS;

inline std::string ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The non-empty lines of objcopy's Intel HEX, line ends removed.
inline std::vector<std::string> SampleHexLines(const char* hexPath = SERVO_SAMPLE_HEX) {
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(hexPath));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The program's bytes as objcopy -O binary wrote them.
inline std::vector<std::uint8_t> SampleImageBytes() {
    const std::string bin = ReadWholeFile(SERVO_SAMPLE_BIN);
    return {bin.begin(), bin.end()};
}

// The firmware text: the header, two erase records, then the Intel HEX lines.
inline std::vector<std::string> SampleFirmwareLines(const char* hexPath = SERVO_SAMPLE_HEX) {
    std::vector<std::string> lines = {SampleHeader, "$1004", "$1104"};
    const std::vector<std::string> records = SampleHexLines(hexPath);
    lines.insert(lines.end(), records.begin(), records.end());
    return lines;
}

} // namespace servo::testing
