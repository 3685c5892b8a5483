#pragma once

// Importing a service dump: an encrypted text that carries raw parameter bytes for one servo,
// named in the file. The bytes go into a destination buffer (ParamBlock) without passing
// through the editors.

#include "cipher/Xaes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace servo::files {

inline constexpr std::size_t ServiceDumpMaxFileSize = 1024;
inline constexpr std::size_t ServiceDumpCipherSize = 512;

enum class ImportResult {
    Imported, // N bytes stored
    Refused,  // cancelled, too large, or a refusal logged: the caller reports its own failure
    Aborted,  // an error was shown in the standard error display: the caller stops silently
};

// What parsing the decrypted text found.
struct DumpParse {
    enum class Kind { Ok, WrongMarker, WrongHeader, BadCount, Malformed } kind = Kind::Ok;
    std::string message;             // log line (refusals) or error text (Malformed)
    std::vector<std::uint8_t> bytes; // the N bytes, when Ok
};

// Checks and parses the decrypted text (up to its first zero byte) against the attached
// servo's name. At most `capacity` bytes may be carried.
DumpParse ParseServiceDump(std::span<const std::uint8_t> plain, std::string_view servoName,
                           std::size_t capacity);

// What an import did: the result, and the text that goes with a refusal (a log line, when the
// dump says why) or an abort (the error to show).
struct DumpImport {
    ImportResult result = ImportResult::Refused;
    std::string reason; // Refused: the refusal's log line, if any
    std::string error;  // Aborted: the error text
};

// The whole import of the chosen file (nothing: the choice was cancelled): the size limit,
// decryption with the service dump key, the checks, and the store into destination. Nothing is
// stored unless every line of the dump is good.
DumpImport ImportServiceDump(const std::optional<std::string>& path, std::span<std::uint8_t> destination,
                             std::string_view servoName, const cipher::TXAes& aes);

} // namespace servo::files
