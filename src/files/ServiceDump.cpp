/*
 * Imports a service dump. The chosen file may hold at most ServiceDumpMaxFileSize bytes, and its
 * first ServiceDumpCipherSize bytes are decrypted with the service dump key. ParseServiceDump then
 * checks the text line by line: the marker, version 1, the servo's name, a byte count N and N
 * hexadecimal byte lines. ImportServiceDump maps each parse kind to an ImportResult. Only an Ok
 * parse writes into the destination, so a bad dump leaves it as it was.
 */
#include "files/ServiceDump.h"

#include "cipher/FileBytes.h"
#include "cipher/FormatConstants.h"
#include "files/TextLines.h"

#include <algorithm>
#include <array>

namespace servo::files {

namespace {

std::string LineText(std::size_t index) {
    return "service dump line " + std::to_string(index + 1);
}

} // namespace

DumpParse ParseServiceDump(std::span<const std::uint8_t> plain, std::string_view servoName,
                           std::size_t capacity) {
    DumpParse parse;
    // The text stops at the first zero byte; when there is none, all of plain is taken.
    const auto end = std::find(plain.begin(), plain.end(), std::uint8_t{0});
    const std::string text(plain.begin(), end);
    const std::vector<std::string> lines = SplitLines(text);
    // Returns a copy of parse marked Malformed, so each check below can end with a single return.
    auto malformed = [&parse](std::string message) {
        parse.kind = DumpParse::Kind::Malformed;
        parse.message = std::move(message);
        return parse;
    };

    if (lines.empty() || !EqualIgnoringCase(lines[0], cipher::DumpMarker)) {
        parse.kind = DumpParse::Kind::WrongMarker;
        parse.message = "Error 701:Can't Open config file!";
        return parse;
    }
    if (lines.size() < 2)
        return malformed("The " + LineText(1) + " is missing.");
    long long version = 0;
    if (!ParseDecimal(lines[1], version))
        return malformed("'" + lines[1] + "' on " + LineText(1) + " is not a decimal number.");
    // With a version other than 1, a short dump counts as a wrong header rather than a missing
    // line. Because the test below stops at version != 1, lines[2] is read only when it exists.
    if (lines.size() < 3 && version == 1)
        return malformed("The " + LineText(2) + " is missing.");
    if (version != 1 || !EqualIgnoringCase(lines[2], servoName)) {
        parse.kind = DumpParse::Kind::WrongHeader;
        parse.message = "Error 702:Incorrect config file!";
        return parse;
    }
    if (lines.size() < 4)
        return malformed("The " + LineText(3) + " is missing.");
    long long count = 0;
    if (!ParseDecimal(lines[3], count))
        return malformed("'" + lines[3] + "' on " + LineText(3) + " is not a decimal number.");
    // The cast comes after the sign test, so a negative count never becomes a huge one. Since
    // capacity is the destination's size, an Ok parse always fits in it.
    if (count < 0 || static_cast<unsigned long long>(count) > capacity) {
        parse.kind = DumpParse::Kind::BadCount;
        parse.message = "Error 703:Incorrect config file! It declares " + std::to_string(count) +
                        " bytes; a parameter block holds at most " + std::to_string(capacity) + ".";
        return parse;
    }
    for (long long i = 0; i < count; ++i) {
        const std::size_t index = 4 + static_cast<std::size_t>(i);
        if (index >= lines.size())
            return malformed("The " + LineText(index) + " is missing: the dump declares " +
                             std::to_string(count) + " bytes but carries only " +
                             std::to_string(lines.size() - 4) + ".");
        unsigned long value = 0;
        if (lines[index] == "00")
            value = 0;
        else if (!ParseHex(lines[index], value))
            return malformed("'" + lines[index] + "' on " + LineText(index) +
                             " is not a hexadecimal number.");
        // Only the low byte is kept, so "1FF" stores 0xFF.
        parse.bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    return parse;
}

DumpImport ImportServiceDump(const std::optional<std::string>& path, std::span<std::uint8_t> destination,
                             std::string_view servoName, const cipher::TXAes& aes) {
    if (!path)
        return {ImportResult::Refused, {}, {}};

    cipher::FileRead file = cipher::ReadRegularFile(cipher::PathFromUtf8(*path), ServiceDumpMaxFileSize);
    if (file.tooLarge)
        return {ImportResult::Refused, {}, {}};
    if (!file.error.empty())
        return {ImportResult::Aborted, {}, "Cannot open file \"" + *path + "\". " + file.error};

    // A file shorter than 512 bytes is padded with zeros, and bytes past 512 are not used.
    std::array<std::uint8_t, ServiceDumpCipherSize> encrypted{};
    std::copy_n(file.bytes.begin(), std::min(file.bytes.size(), encrypted.size()), encrypted.begin());
    std::array<std::uint8_t, ServiceDumpCipherSize> plain{};
    const std::array<std::uint8_t, 16> iv{};
    aes.AESDecBuf(encrypted, plain, cipher::ServiceDumpKey, iv);

    DumpParse parse = ParseServiceDump(plain, servoName, destination.size());
    switch (parse.kind) {
    case DumpParse::Kind::Ok:
        // Writes only the N parsed bytes, and the rest of destination keeps its old contents. N =
        // 0 stores nothing yet still counts as Imported.
        std::copy(parse.bytes.begin(), parse.bytes.end(), destination.begin());
        return {ImportResult::Imported, {}, {}};
    case DumpParse::Kind::WrongMarker:
    case DumpParse::Kind::WrongHeader:
    case DumpParse::Kind::BadCount:
        return {ImportResult::Refused, parse.message, {}};
    case DumpParse::Kind::Malformed:
        return {ImportResult::Aborted, {}, parse.message};
    }
    // Reached only for a kind outside the five enumerators.
    return {ImportResult::Refused, {}, {}};
}

} // namespace servo::files
