#include "firmware/FirmwareCheck.h"

#include "firmware/FirmwareRecords.h"

#include <cstddef>

namespace servo::firmware {

namespace {

FirmwareTextProblem Problem(int line, const char* what) {
    return {line, "Firmware file line " + std::to_string(line) + ": " + what};
}

// The bytes a data record carries between its type and its checksum.
std::size_t DataBytesCarried(std::size_t yielded) {
    return yielded > 5 ? yielded - 5 : 0;
}

std::optional<FirmwareTextProblem> CheckRecordLine(int index, const std::string& line) {
    if (IsEraseRecord(line) && !ReadEraseParams(line)) {
        return Problem(index, "erase record is not hexadecimal.");
    }
    if (IsDataRecord(line)) {
        const auto bytes = ReadDataBytes(line);
        if (!bytes) {
            return Problem(index, "data record is not hexadecimal.");
        }
        if (bytes->size() > static_cast<std::size_t>(MaxYieldedBytes)) {
            return Problem(index, "data record yields more than 63 bytes.");
        }
        // IsDataRecord guarantees at least nine characters, so the count byte is there.
        const int count = bytes->front();
        if (count > MaxDataRecordBytes ||
            DataBytesCarried(bytes->size()) > static_cast<std::size_t>(MaxDataRecordBytes)) {
            return Problem(index, "data record has more than 17 data bytes.");
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FirmwareTextProblem> CheckFirmwareText(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return FirmwareTextProblem{0, "Firmware file is empty."};
    }
    const FirmwareHeader header = ReadFirmwareHeader(lines.front());
    if (!header.valid) {
        return std::nullopt;
    }
    if (!header.modelCode) {
        return Problem(0, "model code is not hexadecimal.");
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (auto problem = CheckRecordLine(static_cast<int>(index), lines[index])) {
            return problem;
        }
    }
    return std::nullopt;
}

} // namespace servo::firmware
