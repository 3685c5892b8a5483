/*
 * Reads whole files into byte vectors and writes byte spans out. ReadWholeFile reads any path it
 * can open, in 4096-byte chunks, until end of file. ReadRegularFile checks the file type and size
 * before opening and reports failures as text in a FileRead. PathFromUtf8 builds paths from UTF-8
 * text, and WriteAndClose writes to a stream the caller has opened and then closes it.
 */
#include "cipher/FileBytes.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace servo::cipher {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<char, 4096> chunk;
    // The last read falls short and sets eof and fail, but gcount still appends that partial
    // chunk.
    while (in) {
        in.read(chunk.data(), chunk.size());
        const auto* first = reinterpret_cast<const std::uint8_t*>(chunk.data());
        bytes.insert(bytes.end(), first, first + in.gcount());
    }
    // Any stop other than a clean end of file counts as failure.
    if (in.bad() || !in.eof()) {
        return std::nullopt;
    }
    return bytes;
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    FileRead result;
    std::error_code ec;
    // status follows symbolic links, so a link to a regular file is accepted.
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    if (std::filesystem::is_directory(status)) {
        result.error = "It is a folder, not a file.";
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.error = "It is not a regular file.";
        return result;
    }
    result.size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    // Checked before opening, so an oversized file is never opened; tooLarge is set and error
    // stays empty.
    if (result.size > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    // Cleared so that a stale errno is not reported; when opening sets none, the generic text is
    // used.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = errno != 0 ? std::strerror(errno) : "The file cannot be opened.";
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(result.size));
    in.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(result.bytes.size()));
    // Trims to what was actually read, in case the file shrank after its size was taken.
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        result.error = "The file cannot be read.";
        result.bytes.clear();
    }
    return result;
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
    // Going through char8_t makes the path treat the bytes as UTF-8 rather than as the native
    // narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool WriteAndClose(std::ofstream& out, std::span<const std::uint8_t> bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // close flushes the stream, so this catches failed writes and a failed flush or close.
    return !out.fail();
}

} // namespace servo::cipher
