/*
 * Builds the summary of a firmware file: it loads and decrypts the file, runs the pre-flight
 * check, then walks every line once to count erase and data records, sum data bytes and collect
 * the address ranges the data records fill, which Merge sorts and joins. A load or check failure
 * returns at once with only problem set. SummaryText renders a finished summary as the text the
 * check prints.
 */
#include "firmware/FirmwareSummary.h"

#include "cipher/FileBytes.h"
#include "firmware/FirmwareCheck.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareRecords.h"

#include <algorithm>
#include <cstdio>

namespace servo::firmware {

namespace {

// Indices into the byte vector ReadDataBytes returns: count, then the address high and low bytes.
constexpr std::size_t CountByte = 0, AddressHigh = 1, AddressLow = 2;

// "%0*X" pads the value to the given digit count; 16 characters hold "0x", eight digits and the
// NUL.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::vector<AddressRange> Merge(std::vector<AddressRange> ranges) {
    // Sorting by first address lets one pass join neighbours: 0x0100-0x010F and 0x0110-0x011F
    // become 0x0100-0x011F because 0x0110 is at most 0x010F + 1.
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AddressRange> merged;
    for (const AddressRange& r : ranges) {
        if (!merged.empty() && r.first <= merged.back().last + 1)
            merged.back().last = std::max(merged.back().last, r.last);
        else
            merged.push_back(r);
    }
    return merged;
}

} // namespace

FirmwareSummary SummariseFirmwareFile(cipher::TXAes& xs1, const std::string& path) {
    FirmwareSummary summary;
    FirmwareText text = LoadFirmwareText(xs1, cipher::PathFromUtf8(path));
    if (!text.Loaded()) {
        summary.problem = FirmwareLoadMessage(text);
        return summary;
    }
    if (const auto problem = CheckFirmwareText(text.lines, text.nulBeforeMoreText)) {
        summary.problem = problem->what;
        return summary;
    }
    summary.lines = std::move(text.lines);

    const FirmwareHeader header = ReadFirmwareHeader(summary.lines.front());
    if (header.valid && header.modelCode) {
        // Bytes 0x0A and 0x1B give 0x0A1B, formatted "0x0A1B" and cut to "0A1B", the form
        // BootModelCode gives.
        summary.modelCode = Hex((*header.modelCode)[0] << 8 | (*header.modelCode)[1], 4).substr(2);
        summary.modelName = header.modelName;
    }
    std::vector<AddressRange> ranges;
    int records = 0;
    for (const std::string& line : summary.lines) {
        // The two tests are independent, so a line that is both counts once in each tally and
        // twice in records.
        if (IsEraseRecord(line)) {
            ++summary.eraseRecords;
            ++records;
        }
        if (IsDataRecord(line)) {
            ++summary.dataRecords;
            ++records;
            const auto bytes = ReadDataBytes(line);
            // The size test makes index 2 readable; a count of 0 adds no range, which also keeps
            // first + count - 1 from wrapping below first.
            if (bytes && bytes->size() > AddressLow && (*bytes)[CountByte] > 0) {
                const std::uint32_t first = (*bytes)[AddressHigh] << 8 | (*bytes)[AddressLow];
                // Count 0x10 at address 0x0100 covers 0x0100-0x010F.
                ranges.push_back({first, first + (*bytes)[CountByte] - 1});
                summary.dataBytes += (*bytes)[CountByte];
            }
        }
        summary.recordsThroughLine.push_back(records);
    }
    summary.ranges = Merge(std::move(ranges));
    summary.base = FirmwareDataBase(summary.lines);
    return summary;
}

std::string SummaryText(const FirmwareSummary& s) {
    std::string out;
    out += "model code: " + (s.modelCode ? *s.modelCode : std::string("(none)")) + "\n";
    out += "model name: " + s.modelName + "\n";
    out += "erase records: " + std::to_string(s.eraseRecords) + "\n";
    out +=
        "data records: " + std::to_string(s.dataRecords) + " (" + std::to_string(s.dataBytes) + " bytes)\n";
    out += "address ranges:";
    if (s.ranges.empty())
        out += " (none)";
    for (const AddressRange& r : s.ranges)
        out += " " + Hex(r.first, 4) + "-" + Hex(r.last, 4);
    out += "\n";
    // The base line is printed only when it is not zero.
    if (s.base != 0)
        out += "address base: " + Hex(s.base, 8) +
               " (the file's addresses; the boot loader is sent the low 16 bits)\n";
    return out;
}

} // namespace servo::firmware
