// The decrypted firmware text: line splitting, the pre-flight check, and every record walked as
// the update walks it. A text the check lets through must be sendable whole: every erase record
// has its parameters and every data record fits one command.

#include "firmware/BootPayloads.h"
#include "firmware/FirmwareCheck.h"
#include "firmware/FirmwareLines.h"
#include "firmware/FirmwareRecords.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace servo;
    const std::vector<std::string> lines = firmware::SplitFirmwareLines({data, size});
    for (const std::string& line : lines) {
        fuzz::Require(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                      "a line holds no line end and no NUL");
    }
    const auto problem = firmware::CheckFirmwareText(lines);
    if (problem) {
        fuzz::Require(!problem->what.empty(), "a problem says what it is");
        fuzz::Require(lines.empty() || static_cast<std::size_t>(problem->line) < lines.size(),
                      "a problem names a line of the text");
        return 0;
    }
    fuzz::Require(!lines.empty(), "an empty text is a problem");
    const firmware::FirmwareHeader header = firmware::ReadFirmwareHeader(lines.front());
    if (!header.valid)
        return 0; // the update stops quietly at this header
    std::uint8_t next = 0;
    const firmware::RandomByteSource random = [&next] { return next++; };
    for (const std::string& line : lines) {
        if (firmware::IsEraseRecord(line)) {
            fuzz::Require(firmware::ReadEraseParams(line).has_value(),
                          "a checked erase record has its parameters");
        }
        if (firmware::IsDataRecord(line)) {
            const auto bytes = firmware::ReadDataBytes(line);
            fuzz::Require(bytes.has_value(), "a checked data record is hexadecimal");
            fuzz::Require(firmware::BuildDataPayload(*bytes, random).has_value(),
                          "a checked data record fits one command");
        }
    }
    return 0;
}
