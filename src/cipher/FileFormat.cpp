// The encrypted-file format. The file operations and their in-memory forms share one encoder
// and one decoder over whole byte buffers, so AESEncFile, AESDecFile, EncryptBufferToFileFormat
// and DecryptFileToMemory give the same bytes and the same results.

#include "cipher/FileBytes.h"
#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"

#include <algorithm>
#include <istream>
#include <limits>

namespace servo::cipher {
namespace {

// The header is exactly one cipher block, encrypted on its own, so the data blocks start at byte
// 16 of the file.
constexpr std::size_t HeaderSize = AesBlockSize;
// Bytes 0..3 of the plain header hold the length, and the filler starts here; the decoder compares
// only bytes 4 and 5 of it.
constexpr std::size_t FillerOffset = 4;
constexpr std::array<std::uint8_t, AesBlockSize> ZeroChain{};
// Caps the plain length at the largest signed 32-bit value, so the stored length never reads back
// as negative.
constexpr auto MaxPlainLength = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// Rounds up to whole blocks: 0 gives 0, 1 and 16 give 1, 17 gives 2. Callers pass lengths no
// larger than MaxPlainLength.
std::size_t BlocksFor(std::size_t length) {
    return (length + AesBlockSize - 1) / AesBlockSize;
}

} // namespace

int TXAes::GetFileSize(std::istream& stream) {
    const std::istream::pos_type position = stream.tellg();
    if (position == std::istream::pos_type(-1)) {
        return -1;
    }
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    // The position is restored before the size is judged, so a too-large file also leaves the
    // stream where it was.
    stream.seekg(position);
    if (size < 0 || size > std::streamoff{std::numeric_limits<std::int32_t>::max()}) {
        return -1;
    }
    return static_cast<int>(size);
}

// Builds the whole file in one buffer. For 20 plain bytes that is 16 header bytes plus
// BlocksFor(20) = 2 blocks, 48 bytes in all.
std::vector<std::uint8_t> TXAes::EncryptBufferToFileFormat(Bytes plain, Bytes key) const {
    if (UsedKey(key).empty() || plain.size() > MaxPlainLength) {
        return {};
    }
    // Zero-initialised, so the tail of the last data block already holds the zero padding the
    // format requires.
    std::vector<std::uint8_t> file(HeaderSize + AesBlockSize * BlocksFor(plain.size()), 0);

    std::array<std::uint8_t, AesBlockSize> header;
    header.fill(FileFillerByte);
    const auto length = static_cast<std::uint32_t>(plain.size());
    // Little-endian: a length of 20 gives header bytes 14 00 00 00 in hex, followed by the twelve
    // filler bytes.
    for (std::size_t i = 0; i < FillerOffset; ++i) {
        header[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    AESEncBlk(header, std::span(file).first<HeaderSize>(), key);

    // The data blocks: the plain bytes, zero-filled to whole blocks, chained from zero.
    const std::span<std::uint8_t> body = std::span(file).subspan(HeaderSize);
    // An empty plain input gives a 16-byte file holding only the header; AESEncBuf refuses a
    // length of 0, hence the guard.
    if (!body.empty()) {
        std::copy(plain.begin(), plain.end(), body.begin());
        AESEncBuf(body, body, key, ZeroChain);
    }
    return file;
}

DecryptedFile TXAes::DecryptBufferFromFileFormat(Bytes file, Bytes key) const {
    if (UsedKey(key).empty()) {
        return {DecResult::CannotOpen, {}};
    }
    // A file shorter than its header cannot carry the filler: not such a file.
    if (file.size() < HeaderSize) {
        return {DecResult::BadHeader, {}};
    }
    std::array<std::uint8_t, AesBlockSize> header;
    AESDecBlk(file.first<HeaderSize>(), header, key);
    // A wrong key, or a file of another kind, shows up here as a filler mismatch.
    if (header[FillerOffset] != FileFillerByte || header[FillerOffset + 1] != FileFillerByte) {
        return {DecResult::BadHeader, {}};
    }

    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < FillerOffset; ++i) {
        stored |= std::uint32_t{header[i]} << (8 * i);
    }
    // Stored values with the top bit set turn negative through this cast.
    const auto length = static_cast<std::int32_t>(stored);
    // A negative length only comes from a damaged header; it counts as a size mismatch.
    if (length < 0 || file.size() < static_cast<std::size_t>(length) || file.size() % AesBlockSize != 0) {
        return {DecResult::BadSize, {}};
    }

    const std::size_t needed = BlocksFor(static_cast<std::size_t>(length));
    const std::size_t present = (file.size() - HeaderSize) / AesBlockSize;
    // Blocks beyond the stored length are ignored, and a short file decrypts only the blocks it
    // has.
    const std::size_t blocks = std::min(needed, present);
    DecryptedFile result{DecResult::Done, std::vector<std::uint8_t>(AesBlockSize * blocks)};
    // There are no blocks when the length is 0 or when only the header is present, and AESDecBuf
    // would refuse a length of 0.
    if (blocks > 0) {
        AESDecBuf(file.subspan(HeaderSize, AesBlockSize * blocks), result.plain, key, ZeroChain);
    }
    // In the 32-byte example, needed is 2 and present is 1, so the 16 decrypted bytes come back
    // with Truncated.
    if (blocks < needed) {
        // Every block before the missing one is a whole block of data.
        result.result = DecResult::Truncated;
        return result;
    }
    // Drops the zero padding: a 48-byte file with length 20 decrypts 32 bytes and keeps 20.
    result.plain.resize(static_cast<std::size_t>(length));
    return result;
}

DecryptedFile TXAes::DecryptFileToMemory(const std::filesystem::path& input, Bytes key) const {
    if (UsedKey(key).empty()) {
        return {DecResult::CannotOpen, {}};
    }
    const auto file = ReadWholeFile(input);
    if (!file) {
        return {DecResult::CannotOpen, {}};
    }
    return DecryptBufferFromFileFormat(*file, key);
}

// The output is created only after the input has been read. It is then filled with whatever plain
// bytes the decoder returned, so a bad header leaves an empty output file and a truncated input
// leaves its whole blocks.
int TXAes::AESDecFile(const std::filesystem::path& input, const std::filesystem::path& output,
                      Bytes key) const {
    if (UsedKey(key).empty()) {
        return DecResult::CannotOpen;
    }
    const auto file = ReadWholeFile(input);
    if (!file) {
        return DecResult::CannotOpen;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (!out) {
        return DecResult::CannotOpen;
    }
    const DecryptedFile decrypted = DecryptBufferFromFileFormat(*file, key);
    // A failed write replaces any decoder result, Done included, with CannotOpen.
    if (!WriteAndClose(out, decrypted.plain)) {
        return DecResult::CannotOpen;
    }
    return decrypted.result;
}

bool TXAes::AESEncFile(const std::filesystem::path& input, const std::filesystem::path& output,
                       Bytes key) const {
    if (UsedKey(key).empty()) {
        return false;
    }
    const auto plain = ReadWholeFile(input);
    // Repeats the encoder's size limit, so an oversized input fails before the output file is
    // created or truncated.
    if (!plain || plain->size() > MaxPlainLength) {
        return false;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    return WriteAndClose(out, EncryptBufferToFileFormat(*plain, key));
}

} // namespace servo::cipher
