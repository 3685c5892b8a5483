#pragma once

// The cipher component TXAes: the AES block cipher (16-byte blocks, keys of 16, 24 or 32
// bytes), CBC over memory buffers, the encrypted-file format and two hexadecimal text
// conversions.
//
// The component keeps no key. Every operation takes the key bytes and builds a fresh key
// schedule for that call from them and the current key length; a key argument must hold at
// least KeyLen() bytes, of which the first KeyLen() are used, and a shorter one fails the call.
//
// Encrypted file layout:
//   0   16 bytes  header block, encrypted on its own: bytes 0..3 the plain length L, signed
//                 32-bit little-endian; bytes 4..15 FileFillerByte twelve times
//   16  16 x ceil(L / 16) bytes  the plain bytes in blocks, CBC-encrypted with the chain
//                 starting at sixteen zero bytes; the last block filled up with zero bytes

#include "cipher/AesContext.h"
#include "platform/Platform.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

namespace servo::cipher {

using BlockIn = std::span<const std::uint8_t, AesBlockSize>;
using BlockOut = std::span<std::uint8_t, AesBlockSize>;
using Bytes = std::span<const std::uint8_t>;

// Results of AESDecFile and DecryptFileToMemory.
namespace DecResult {
inline constexpr int Done = 1;
inline constexpr int CannotOpen = 0; // input not opened, or output not created
inline constexpr int BadHeader = -1; // wrong key, or not an encrypted file
inline constexpr int BadSize = -2;   // size below the stored length or not whole blocks
inline constexpr int Truncated = -3; // a data block cut short
} // namespace DecResult

// The plain bytes of an encrypted file and how far its decryption got. `plain` holds what
// AESDecFile writes for the same result: all L bytes for Done, the blocks decrypted so far for
// Truncated, nothing otherwise.
struct DecryptedFile {
    int result = DecResult::CannotOpen;
    std::vector<std::uint8_t> plain;
};

class TXAes {
public:
    // Messages about a wrong key length go to the platform's message box.
    explicit TXAes(Platform& platform) : platform_(platform) {}

    // --- Block cipher over an explicit schedule -------------------------------------------

    // Fill ctx with the schedule of key (16, 24 or 32 bytes) for one direction. 1 done; 0 for
    // any other key size, with ctx.Rounds set to 0 and no direction flag.
    static int aes_enc_key(Bytes key, aes_ctx& ctx);
    static int aes_dec_key(Bytes key, aes_ctx& ctx);

    // One block with a prepared schedule; in and out may be the same block. 1 done; 0, with
    // nothing written, if ctx holds no schedule for that direction.
    static int aes_enc_blk(BlockIn in, BlockOut out, const aes_ctx& ctx);
    static int aes_dec_blk(BlockIn in, BlockOut out, const aes_ctx& ctx);

    // --- Key length ------------------------------------------------------------------------

    // 16, 24 or 32. Any other value shows "密钥长度只能为16，24，32" and keeps the old length.
    void SetKeyLen(int length);
    int KeyLen() const { return keyLen_; }

    // --- Single blocks and CBC buffers with the current key length -------------------------

    bool AESEncBlk(BlockIn in, BlockOut out, Bytes key) const;
    bool AESDecBlk(BlockIn in, BlockOut out, Bytes key) const;

    // CBC over in.size() bytes into out (at least as long); iv is the initial chain value and
    // is not changed. in and out may be the same buffer. False, with nothing written, for a
    // length of 0 or not a multiple of 16, or an out shorter than in.
    bool AESEncBuf(Bytes in, std::span<std::uint8_t> out, Bytes key, BlockIn iv) const;
    bool AESDecBuf(Bytes in, std::span<std::uint8_t> out, Bytes key, BlockIn iv) const;

    // --- Encrypted files ---------------------------------------------------------------------

    // The size of the stream's file in bytes, or -1 if it cannot be told or does not fit a
    // signed 32-bit count. The stream's position is restored.
    static int GetFileSize(std::istream& stream);

    // Encrypts the file at input into a new file at output (replacing one that exists). The
    // input is only read. False when the input cannot be read or the output not written; the
    // input is read whole before the output is created.
    bool AESEncFile(const std::filesystem::path& input, const std::filesystem::path& output, Bytes key) const;

    // Decrypts the file at input into a new file at output (replacing one that exists). One of
    // the DecResult values. The output is created once the input has been read, and then
    // exists whatever the result; a failed write of it gives CannotOpen.
    int AESDecFile(const std::filesystem::path& input, const std::filesystem::path& output, Bytes key) const;

    // The same decryption without an output file: the plain bytes stay in memory.
    DecryptedFile DecryptFileToMemory(const std::filesystem::path& input, Bytes key) const;

    // The bytes of an encrypted file for the given plain bytes, as AESEncFile writes them.
    // Empty if the key is too short or the plain bytes exceed a signed 32-bit length.
    std::vector<std::uint8_t> EncryptBufferToFileFormat(Bytes plain, Bytes key) const;

    // Decryption of the bytes of an encrypted file. CannotOpen only for a key shorter than
    // KeyLen(), like every file operation.
    DecryptedFile DecryptBufferFromFileFormat(Bytes file, Bytes key) const;

    // --- Hexadecimal text ----------------------------------------------------------------------

    // Writes two upper-case hex digits per byte of data, high half first, then a zero byte.
    // Returns out.data(), or nullptr (nothing written) when out is shorter than 2 x count + 1.
    static char* HexToStr(Bytes data, std::span<char> out);

    // Reads text as 2 x out.size() hex digits, padded on the left with "0" when shorter.
    // False, with out unchanged, for a longer text or a character that is not a hex digit.
    static bool StrToHex(std::string_view text, std::span<std::uint8_t> out);

private:
    // The first KeyLen() bytes of key, or an empty span when key is shorter.
    Bytes UsedKey(Bytes key) const;

    Platform& platform_;
    int keyLen_ = 16;
};

} // namespace servo::cipher
