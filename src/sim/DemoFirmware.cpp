/*
 * Builds firmware texts for the simulated boot loader: a fixed preamble followed by Intel HEX
 * lines, either generated or taken from a given HEX text. IntelHexDataLine produces each generated
 * data record.
 */
#include "sim/DemoFirmware.h"

#include <algorithm>
#include <array>
#include <vector>

namespace servo::sim {

// For 16 bytes 0..15 at 0x1000 the byte sum is 0x10+0x10+0x00+0x00+120 = 0x98, so the checksum is
// 0x68.
std::string IntelHexDataLine(std::uint16_t address, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(data.size()),
                                       static_cast<std::uint8_t>(address >> 8),
                                       static_cast<std::uint8_t>(address & 0xFF), 0x00};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    // Two's complement of the low sum byte; a sum ending in 0x00 gives 0x100, which the cast turns
    // into 0x00.
    bytes.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    static const char digits[] = "0123456789ABCDEF";
    std::string line = ":";
    for (std::uint8_t b : bytes) {
        line += digits[b >> 4];
        line += digits[b & 0x0F];
    }
    return line;
}

namespace {

// The header (the simulated boot loader's model code 0A1B) and one erase record.
constexpr std::string_view DemoPreamble = "@0A1BDEMO0001\r\n$0001\r\n";

} // namespace

std::string DemoFirmwareText(int records) {
    std::string text(DemoPreamble);
    // Record r holds bytes r*16 to r*16+15, wrapping past 255, at address 0x1000+16r; 64 records
    // end at 0x13F0.
    for (int r = 0; r < records; ++r) {
        std::array<std::uint8_t, 16> data{};
        for (std::size_t k = 0; k < data.size(); ++k)
            data[k] = static_cast<std::uint8_t>(r * 16 + static_cast<int>(k));
        text += IntelHexDataLine(static_cast<std::uint16_t>(0x1000 + 16 * r), data) + "\r\n";
    }
    return text + ":00000001FF\r\n";
}

std::string FirmwareTextAround(std::string_view intelHex) {
    std::string text(DemoPreamble);
    std::size_t start = 0;
    while (start < intelHex.size()) {
        const std::size_t end = std::min(intelHex.find_first_of("\r\n", start), intelHex.size());
        // A CR LF pair leaves an empty piece between CR and LF, which this test skips.
        if (end > start)
            text.append(intelHex.substr(start, end - start)).append("\r\n");
        // When no line end is left, end is the size, so start passes it and the loop stops.
        start = end + 1;
    }
    return text;
}

} // namespace servo::sim
