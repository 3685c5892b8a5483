#pragma once

// The pre-flight check of a firmware text, run before anything is erased, so that a file the
// update could not send whole is refused while the servo's firmware is still intact.

#include <optional>
#include <string>
#include <vector>

namespace servo::firmware {

// Data records carry at most this many data bytes: marker, count, address, type and data
// then fill the 22 bytes of one command.
inline constexpr int MaxDataRecordBytes = 17;
// A record line yields at most this many bytes: the 64-byte command buffer less the marker.
inline constexpr int MaxYieldedBytes = 63;

struct FirmwareTextProblem {
    int line = 0;     // zero-based index in the text, the header being line 0
    std::string what; // one complete log line, e.g. "Firmware file line 12: data record is not hexadecimal."
};

// The first problem in file order, or nothing when the update can send every record:
// - the text has no line at all;
// - line 0 contains "@" and its model code (pairs at 2 and 4) is not hexadecimal;
// - an erase record's parameters are not hexadecimal;
// - a data record has a pair that is not hexadecimal, yields more than 63 bytes, or has more
//   than 17 data bytes by its count LL or by the bytes the line carries.
// A line 0 without "@" is no problem here and nothing after it is checked: the update stops
// quietly at that header before it reads any record.
std::optional<FirmwareTextProblem> CheckFirmwareText(const std::vector<std::string>& lines);

} // namespace servo::firmware
