#pragma once

// The pre-flight check of a firmware text, run before anything is erased: a text is sent only
// when every line of it is whole, so that a damaged or wrong file is refused while the servo's
// firmware is still intact.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace servo::firmware {

// Data records carry at most this many data bytes: marker, count, address, type and data
// then fill the 22 bytes of one command.
inline constexpr int MaxDataRecordBytes = 17;
// Intel HEX record types: 00 data, 01 end of file, 02 and 04 extended segment and linear
// address, 03 and 05 start addresses.
inline constexpr int DataRecordType = 0x00;
inline constexpr int EndOfFileRecordType = 0x01;
inline constexpr int LastRecordType = 0x05;

struct FirmwareTextProblem {
    int line = 0;     // zero-based index in the text, the header being line 0
    std::string what; // one complete log line, e.g. "Firmware file line 12: not a firmware record."
};

// The first problem in file order, or nothing when the text is whole:
// - line 0 is the header: "@" in column 1, the model code as four hexadecimal digits at
//   positions 2-5, then anything (the model name) that does not make it an erase or data
//   record as the update walks the lines;
// - every later line is empty (nothing but blanks, tabs and 0x1A), an erase record ("$" in
//   column 1 and two hex pairs, nothing else) or one complete Intel HEX record: ":", then the
//   count LL, the address, the type, LL data bytes and the checksum, all as hex pairs in
//   either case and nothing after them; the type is 00 to 05, the checksum is the two's
//   complement of the sum of the bytes before it, and a data record (type 00) carries at most
//   17 data bytes and does not run past address 0xFFFF; an extended address record (type 02
//   or 04) holds two bytes, and every data record lies under the base of the first one: the
//   update sends only the 16 address bits of a record, so data that the file places in
//   another 64 KiB would land on top of the rest;
// - when a NUL ends the text with more than NULs behind it (nulBeforeMoreText, the line it
//   stands in: SplitText), an end-of-file record must come before it;
// - a text with an erase record writes at least one data byte.
// Such a text is walked by the update exactly as the firmware text's own rules walk it.
std::optional<FirmwareTextProblem> CheckFirmwareText(const std::vector<std::string>& lines,
                                                     std::optional<std::size_t> nulBeforeMoreText);

// Where the file places its data: the base that the extended address records (type 02 or 04)
// before the first data record set; 0 when none does or the text writes no data. For a text
// that CheckFirmwareText accepts every data byte lies under this one base; the boot loader is
// sent only the low 16 bits of each address.
std::uint32_t FirmwareDataBase(const std::vector<std::string>& lines);

} // namespace servo::firmware
