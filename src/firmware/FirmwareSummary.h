#pragma once

// A firmware file as the update and the front ends see it before anything is sent: decrypted
// and checked by the pre-flight (CheckFirmwareText), with what it would send: the header's
// model code and name, the erase and data records, and the address ranges the data records
// fill. The update takes its text from here; the command line's check prints it.

#include "cipher/Xaes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace servo::firmware {

struct AddressRange {
    std::uint32_t first = 0; // first address written
    std::uint32_t last = 0;  // last address written
};

struct FirmwareSummary {
    // Why the update would refuse the file (its log line); nothing for a file it sends whole.
    std::optional<std::string> problem;

    std::vector<std::string> lines;       // the firmware text
    std::optional<std::string> modelCode; // "0A1B", from the header
    std::string modelName;                // spaces removed
    int eraseRecords = 0;
    int dataRecords = 0;
    std::uint32_t dataBytes = 0;
    std::vector<AddressRange> ranges;    // merged, in address order, as the boot loader is sent them
    std::uint32_t base = 0;              // what the file's extended address records add to them
    std::vector<int> recordsThroughLine; // records sent once line j has been walked
};

FirmwareSummary SummariseFirmwareFile(cipher::TXAes& xs1, const std::string& path);

// The summary as lines (the command line's check prints them; the update's summary holds them).
std::string SummaryText(const FirmwareSummary& summary);

} // namespace servo::firmware
