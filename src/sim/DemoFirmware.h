#pragma once

// Firmware texts for trying the update against the simulated boot loader: a header, an erase
// record, Intel HEX records and the end-of-file record.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace servo::sim {

// One Intel HEX data record (type 00) with its checksum, in upper-case hexadecimal.
std::string IntelHexDataLine(std::uint16_t address, std::span<const std::uint8_t> data);

// `records` data records of 16 bytes from address 0x1000 on, lines ending in CR LF.
std::string DemoFirmwareText(int records = 64);

// The same header and erase record around the records of an Intel HEX file (objcopy -O ihex of
// a compiled program, for instance): every line of `intelHex` that is not empty, as it stands
// (line ends CR LF, LF or CR), lines ending in CR LF. Nothing is checked here: the update's own
// check of the whole text says what is wrong with it.
std::string FirmwareTextAround(std::string_view intelHex);

} // namespace servo::sim
