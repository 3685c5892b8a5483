#pragma once

// A reader of firmware texts of the tests' own, written apart from src/firmware: it decides
// from the plain bytes alone whether a text is a whole firmware script and which erase and
// write commands a servo should then receive. The firmware text fuzz target holds the
// pre-flight check and the update to it; it shares no code with the check it judges.
//
// A whole text: line 0 is "@" and four hex digits, then anything without "$" and without a ":"
// that would make the update send it (its characters 8-9 "00"); every later line is blank
// (spaces, tabs, 0x1A), "$" and four hex digits, or ":" and an even number of hex digits,
// decoding to count, address, type, count data bytes and a checksum that makes the sum of all
// of them 0 modulo 256, the type at most 5 and a data record (type 0) at most 17 data bytes
// that end at or below 0xFFFF. An address record (type 2: segment, times 16; type 4: linear,
// times 65536) has 2 data bytes, and every non-empty data record comes after the same address
// record value as the first one (the boot loader is sent 16-bit addresses). A NUL ends the
// text; bytes other than NUL after it need an end-of-file record (type 1) before it. A text
// with an erase line writes at least one data byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace servo::testing {

struct ReferenceErase {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    bool operator==(const ReferenceErase&) const = default;
};

struct ReferenceWrite {
    std::uint16_t address = 0;
    std::vector<std::uint8_t> data;
};

struct ReferenceFirmware {
    bool whole = false;
    std::string why; // for a text that is not whole, in the reader's own words
    std::vector<ReferenceErase> erases;
    std::vector<ReferenceWrite> writes;

    // The 64 KiB flash after the writes, in order, into an erased (0xFF) flash; addresses wrap.
    std::array<std::uint8_t, 0x10000> Flash() const {
        std::array<std::uint8_t, 0x10000> flash;
        flash.fill(0xFF);
        for (const ReferenceWrite& write : writes) {
            for (std::size_t i = 0; i < write.data.size(); ++i) {
                flash[(write.address + i) & 0xFFFF] = write.data[i];
            }
        }
        return flash;
    }
};

namespace reference_hex {

inline int Nibble(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of a run of hex digits; false when a character is no digit or the run is odd.
inline bool Decode(const std::string& digits, std::vector<std::uint8_t>& bytes) {
    if (digits.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = Nibble(static_cast<unsigned char>(digits[i]));
        const int low = Nibble(static_cast<unsigned char>(digits[i + 1]));
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

inline ReferenceFirmware NotWhole(std::string why) {
    ReferenceFirmware firmware;
    firmware.why = std::move(why);
    return firmware;
}

} // namespace reference_hex

inline ReferenceFirmware ReadReferenceFirmware(std::span<const std::uint8_t> plain) {
    using namespace reference_hex;
    std::size_t end = 0;
    while (end < plain.size() && plain[end] != 0)
        ++end;
    bool moreAfterNul = false;
    for (std::size_t i = end; i < plain.size(); ++i)
        moreAfterNul = moreAfterNul || plain[i] != 0;

    // Lines end at CR LF, CR or LF; a last line end opens no further line.
    std::vector<std::string> lines;
    std::string current;
    bool open = false;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = static_cast<char>(plain[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < end && plain[i + 1] == '\n')
                ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(current);

    if (lines.empty())
        return NotWhole("no line");
    const std::string& header = lines[0];
    std::vector<std::uint8_t> bytes;
    if (header.size() < 5 || header[0] != '@' || !Decode(header.substr(1, 4), bytes))
        return NotWhole("no header");
    const bool sentAsData =
        header.find(':') != std::string::npos && header.size() >= 9 && header[7] == '0' && header[8] == '0';
    if (header.find('$') != std::string::npos || sentAsData)
        return NotWhole("header sent as a record");

    ReferenceFirmware firmware;
    bool endOfFile = false;
    std::size_t dataBytes = 0;
    long offset = 0;      // the last address record's, in bytes
    long dataOffset = -1; // the offset the first non-empty data record came under
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::string where = " in line " + std::to_string(n);
        if (line.find_first_not_of(" \t\x1A") == std::string::npos)
            continue;
        if (line[0] == '$') {
            if (line.size() != 5 || !Decode(line.substr(1), bytes))
                return NotWhole("bad erase" + where);
            firmware.erases.push_back({bytes[0], bytes[1]});
            continue;
        }
        if (line[0] != ':')
            return NotWhole("stray text" + where);
        if (!Decode(line.substr(1), bytes) || bytes.size() < 5 || bytes.size() != bytes[0] + 5u)
            return NotWhole("bad record shape" + where);
        unsigned sum = 0;
        for (std::uint8_t b : bytes)
            sum += b;
        if (sum % 256 != 0)
            return NotWhole("bad checksum" + where);
        const std::uint8_t type = bytes[3];
        if (type > 5)
            return NotWhole("bad type" + where);
        if (type == 1)
            endOfFile = true;
        if (type == 2 || type == 4) {
            if (bytes[0] != 2)
                return NotWhole("address record of other than 2 bytes" + where);
            offset = (bytes[4] * 256L + bytes[5]) * (type == 2 ? 16L : 65536L);
        }
        if (type == 0) {
            if (bytes[0] > 17)
                return NotWhole("record too long" + where);
            if (bytes[1] * 256 + bytes[2] + bytes[0] > 65536)
                return NotWhole("record past 64 KiB" + where);
            if (bytes[0] > 0 && dataOffset >= 0 && offset != dataOffset)
                return NotWhole("data under two offsets" + where);
            if (bytes[0] > 0 && dataOffset < 0)
                dataOffset = offset;
            firmware.writes.push_back({static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]),
                                       std::vector<std::uint8_t>(bytes.begin() + 4, bytes.end() - 1)});
            dataBytes += bytes[0];
        }
    }
    if (moreAfterNul && !endOfFile)
        return NotWhole("cut by a NUL");
    if (!firmware.erases.empty() && dataBytes == 0)
        return NotWhole("erases without data");
    firmware.whole = true;
    return firmware;
}

} // namespace servo::testing
