#pragma once

// A small firmware text for trying the update against the simulated boot loader: a header, an
// erase record, Intel HEX data records and the end-of-file record.

#include <cstdint>
#include <span>
#include <string>

namespace servo::sim {

// One Intel HEX data record (type 00) with its checksum, in upper-case hexadecimal.
std::string IntelHexDataLine(std::uint16_t address, std::span<const std::uint8_t> data);

// `records` data records of 16 bytes from address 0x1000 on, lines ending in CR LF.
std::string DemoFirmwareText(int records = 64);

} // namespace servo::sim
