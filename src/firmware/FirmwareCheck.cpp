/*
 * Checks a decrypted firmware text before any of it is sent. CheckFirmwareText checks the header,
 * then walks the later lines in order through CheckRecordLine. That function sorts each line into
 * blank, erase or Intel HEX record and keeps in TextContents what the walk has seen so far.
 * CheckHexRecord checks a record's digits, length, type, count and checksum and reads its fields,
 * while CheckDataPlace uses the base held in TextContents to keep all data under one base.
 * FirmwareDataBase runs CheckHexRecord again over the lines to find the base of the first data.
 */
#include "firmware/FirmwareCheck.h"

#include "firmware/FirmwareRecords.h"
#include "firmware/HexPair.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace servo::firmware {

namespace {

FirmwareTextProblem Problem(std::size_t line, const std::string& what) {
    return {static_cast<int>(line), "Firmware file line " + std::to_string(line) + ": " + what};
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool AllHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsHexDigit);
}

// The byte at pair k (from 0) of a record's digits, which must be hexadecimal.
std::uint8_t PairAt(const std::string& line, std::size_t k) {
    // Pair 0 is the count LL. A pair that cannot be read gives 0, so callers test the digits with
    // AllHex first.
    return ReadHexPair(line, static_cast<int>(2 * k + 2)).value_or(0);
}

std::string Hex2(unsigned value) {
    char text[8];
    // Gives two uppercase digits of the low byte: 5 gives "05" and 0x1A3 gives "A3".
    std::snprintf(text, sizeof text, "%.2X", value & 0xFFu);
    return text;
}

bool IsBlank(const std::string& line) {
    // all_of is true on an empty line, so an empty line counts as blank.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\x1A'; });
}

std::optional<FirmwareTextProblem> CheckHeader(const std::string& line) {
    if (line.empty() || line[0] != '@') {
        return Problem(0, "not a firmware header.");
    }
    // The size test is needed because substr clamps to the end, so without it a short code such as
    // "@1F" would pass.
    if (line.size() < 5 || !AllHex(std::string_view(line).substr(1, 4))) {
        return Problem(0, "model code is not hexadecimal.");
    }
    if (IsEraseRecord(line) || IsDataRecord(line)) {
        return Problem(0, "header is also a record.");
    }
    return std::nullopt;
}

std::optional<FirmwareTextProblem> CheckEraseRecord(std::size_t index, const std::string& line) {
    // Only the length is tested here, since CheckRecordLine has already seen the '$'. A good
    // record is exactly five characters, e.g. "$01A0".
    if (line.size() < 5 || !AllHex(std::string_view(line).substr(1, 4))) {
        return Problem(index, "erase record is not hexadecimal.");
    }
    if (line.size() > 5) {
        return Problem(index, "erase record has text after its two pairs.");
    }
    return std::nullopt;
}

std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%.8X", static_cast<unsigned>(value));
    return text;
}

// What a whole Intel HEX record line says of itself.
struct HexRecord {
    std::uint8_t count = 0;
    std::uint8_t type = 0;
    std::uint16_t address = 0;
    std::uint32_t base = 0; // of an extended address record: what it adds to the later addresses
};

constexpr int ExtendedSegmentAddressType = 0x02;
constexpr int ExtendedLinearAddressType = 0x04;

struct HexRecordCheck {
    std::optional<HexRecord> record;
    std::optional<FirmwareTextProblem> problem;
};

HexRecordCheck CheckHexRecord(std::size_t index, const std::string& line) {
    // The textual type test of the update's walk names the record in the messages.
    const std::string name = IsDataRecord(line) ? "data record" : "record";
    const std::string_view digits = std::string_view(line).substr(1);
    // Count, address high, address low, type and checksum are five pairs; the count adds its
    // data pairs once it can be read.
    std::size_t needed = 10;
    if (digits.size() >= 2 && AllHex(digits.substr(0, 2))) {
        // Once the count can be read, the record needs 2 × (LL + 5) digits, so LL = 0x10 gives 42.
        needed = 2 * (std::size_t{PairAt(line, 0)} + 5);
    }
    // substr clamps to the digits present. A short line is therefore tested for hexadecimal first
    // and only then reported as cut short.
    if (!AllHex(digits.substr(0, needed))) {
        return {{}, Problem(index, name + " is not hexadecimal.")};
    }
    if (digits.size() < needed) {
        return {{}, Problem(index, name + " is cut short.")};
    }
    if (digits.size() > needed) {
        return {{}, Problem(index, name + " has text after its checksum.")};
    }
    const std::size_t pairs = needed / 2;
    HexRecord record;
    record.count = PairAt(line, 0);
    record.type = PairAt(line, 3);
    record.address = static_cast<std::uint16_t>(PairAt(line, 1) << 8 | PairAt(line, 2));
    if (record.type > LastRecordType) {
        return {{}, Problem(index, "record type is " + Hex2(record.type) + ", not 00 to 05.")};
    }
    if (record.type == DataRecordType && record.count > MaxDataRecordBytes) {
        return {{},
                Problem(index, "data record has " + std::to_string(record.count) +
                                   " data bytes, more than the 17 that one boot loader command carries.")};
    }
    unsigned sum = 0;
    // Sums every pair but the last. For ":00000001FF" the sum is 1, so the expected checksum is
    // 0x100 - 1 = 0xFF.
    for (std::size_t k = 0; k + 1 < pairs; ++k) {
        sum += PairAt(line, k);
    }
    const unsigned expected = (0x100 - (sum & 0xFF)) & 0xFF;
    const unsigned checksum = PairAt(line, pairs - 1);
    if (checksum != expected) {
        return {{},
                Problem(index, "checksum is 0x" + Hex2(checksum) + ", the record's bytes give 0x" +
                                   Hex2(expected) + ".")};
    }
    // The sum is taken in int and cannot wrap. Address 0xFFF0 with 16 bytes reaches 0x10000 and
    // passes with its last byte at 0xFFFF, while 0xFFF8 with 16 bytes is refused.
    if (record.type == DataRecordType && record.address + record.count > 0x10000) {
        return {{}, Problem(index, "data record runs past address 0xFFFF.")};
    }
    const bool extendedAddress =
        record.type == ExtendedSegmentAddressType || record.type == ExtendedLinearAddressType;
    if (extendedAddress && record.count != 2) {
        const std::string bytes = std::to_string(record.count) + (record.count == 1 ? " byte" : " bytes");
        return {{}, Problem(index, "address record holds " + bytes + ", not 2.")};
    }
    if (extendedAddress) {
        // The two data bytes give the value. ":020000040001F9" gives 0x0001 and a linear base of
        // 0x10000, and a segment value of 0x1000 gives the same base.
        const std::uint32_t value = PairAt(line, 4) << 8 | PairAt(line, 5);
        record.base = record.type == ExtendedLinearAddressType ? value << 16 : value << 4;
    }
    return {record, {}};
}

// What the lines after the header hold, for the checks of the whole text.
struct TextContents {
    std::optional<std::size_t> firstErase;
    bool writesData = false;
    bool endOfFile = false;
    std::uint32_t base = 0; // of the last extended address record
    // The base under which the first data byte lies, and where the file places that byte.
    std::optional<std::uint32_t> dataBase;
    std::uint32_t firstData = 0;
};

// The boot loader takes 16-bit addresses and extended address records send nothing, so all
// data must lie under one base: bytes the file places 64 KiB apart would land on each other,
// and bytes under a segment base 16 bytes further would land 16 bytes off.
std::optional<FirmwareTextProblem> CheckDataPlace(std::size_t index, const HexRecord& record,
                                                  TextContents& contents) {
    // The first data record fixes the base for all later ones. Only bases are compared, so any
    // 16-bit address under the same base passes.
    if (!contents.dataBase) {
        contents.dataBase = contents.base;
        contents.firstData = contents.base + record.address;
    } else if (*contents.dataBase != contents.base) {
        return Problem(index, "data record is at " + Hex8(contents.base + record.address) +
                                  ", under another address base than the first data (at " +
                                  Hex8(contents.firstData) +
                                  "); the boot loader takes 16-bit addresses only.");
    }
    return std::nullopt;
}

std::optional<FirmwareTextProblem> CheckRecordLine(std::size_t index, const std::string& line,
                                                   TextContents& contents) {
    // Blank lines include empty ones, so line[0] below always exists.
    if (IsBlank(line)) {
        return std::nullopt;
    }
    if (line[0] == '$') {
        if (!contents.firstErase) {
            contents.firstErase = index;
        }
        return CheckEraseRecord(index, line);
    }
    if (line[0] == ':') {
        const HexRecordCheck check = CheckHexRecord(index, line);
        if (!check.record) {
            return check.problem;
        }
        const HexRecord& record = *check.record;
        contents.endOfFile |= record.type == EndOfFileRecordType;
        if (record.type == ExtendedSegmentAddressType || record.type == ExtendedLinearAddressType) {
            contents.base = record.base;
        }
        // A data record with count 0 writes nothing, so it neither sets writesData nor fixes the
        // data base.
        if (record.type == DataRecordType && record.count > 0) {
            contents.writesData = true;
            return CheckDataPlace(index, record, contents);
        }
        return std::nullopt;
    }
    return Problem(index, "not a firmware record.");
}

} // namespace

std::optional<FirmwareTextProblem> CheckFirmwareText(const std::vector<std::string>& lines,
                                                     std::optional<std::size_t> nulBeforeMoreText) {
    if (lines.empty()) {
        return FirmwareTextProblem{0, "Firmware file is empty."};
    }
    // The first problem in file order is returned. The whole-text checks below run only after
    // every line has passed.
    if (auto problem = CheckHeader(lines.front())) {
        return problem;
    }
    TextContents contents;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        if (auto problem = CheckRecordLine(index, lines[index], contents)) {
            return problem;
        }
    }
    // endOfFile is set by a type 01 record anywhere in the walked lines.
    if (nulBeforeMoreText && !contents.endOfFile) {
        return Problem(*nulBeforeMoreText, "the text stops at a NUL with no end-of-file record before it.");
    }
    if (contents.firstErase && !contents.writesData) {
        return Problem(*contents.firstErase, "erase record in a file that writes no data.");
    }
    return std::nullopt;
}

std::uint32_t FirmwareDataBase(const std::vector<std::string>& lines) {
    std::uint32_t base = 0;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        // Lines that are not ':' records, and records CheckHexRecord refuses, are passed over, so
        // this also works on a text that has not been checked.
        if (lines[index].empty() || lines[index][0] != ':') {
            continue;
        }
        const std::optional<HexRecord> record = CheckHexRecord(index, lines[index]).record;
        if (!record) {
            continue;
        }
        if (record->type == ExtendedSegmentAddressType || record->type == ExtendedLinearAddressType) {
            base = record->base;
        } else if (record->type == DataRecordType && record->count > 0) {
            // Returns the base in force at the first data record with bytes; later extended
            // records do not change the answer.
            return base;
        }
    }
    // With no data record carrying bytes the result is 0, even when an extended record set a base.
    return 0;
}

} // namespace servo::firmware
