// Cipher-block chaining over memory buffers. No padding: callers pass whole blocks.

#include "cipher/Xaes.h"

#include <algorithm>
#include <array>

namespace servo::cipher {
namespace {

using Block = std::array<std::uint8_t, AesBlockSize>;

// Rejects empty input, partial blocks (40 bytes, say) and a too-short output. Output bytes past
// in.size() are never written.
bool WholeBlocks(Bytes in, std::span<std::uint8_t> out) {
    return !in.empty() && in.size() % AesBlockSize == 0 && out.size() >= in.size();
}

void XorInto(Block& target, const std::uint8_t* source) {
    for (std::size_t i = 0; i < AesBlockSize; ++i) {
        target[i] ^= source[i];
    }
}

} // namespace

bool TXAes::AESEncBuf(Bytes in, std::span<std::uint8_t> out, Bytes key, BlockIn iv) const {
    aes_ctx ctx;
    // Fails before writing anything. The key passes through UsedKey before it is scheduled.
    if (!WholeBlocks(in, out) || aes_enc_key(UsedKey(key), ctx) == 0) {
        return false;
    }
    Block chain;
    std::copy(iv.begin(), iv.end(), chain.begin());
    for (std::size_t offset = 0; offset < in.size(); offset += AesBlockSize) {
        // CBC chaining: the plaintext is XORed with the previous ciphertext block, or with the IV
        // for the first block.
        XorInto(chain, in.data() + offset);
        const BlockOut target = out.subspan(offset).first<AesBlockSize>();
        aes_enc_blk(chain, target, ctx);
        // The chain is taken from the written output, so encrypting in place also works.
        std::copy(target.begin(), target.end(), chain.begin());
    }
    return true;
}

bool TXAes::AESDecBuf(Bytes in, std::span<std::uint8_t> out, Bytes key, BlockIn iv) const {
    aes_ctx ctx;
    if (!WholeBlocks(in, out) || aes_dec_key(UsedKey(key), ctx) == 0) {
        return false;
    }
    Block chain;
    std::copy(iv.begin(), iv.end(), chain.begin());
    for (std::size_t offset = 0; offset < in.size(); offset += AesBlockSize) {
        // Kept before the output is written: in and out may be the same buffer.
        Block cipherBlock;
        std::copy_n(in.data() + offset, AesBlockSize, cipherBlock.begin());
        const BlockOut target = out.subspan(offset).first<AesBlockSize>();
        aes_dec_blk(cipherBlock, target, ctx);
        for (std::size_t i = 0; i < AesBlockSize; ++i) {
            // The decrypted block is XORed with the previous ciphertext, or with the IV for the
            // first block.
            target[i] ^= chain[i];
        }
        chain = cipherBlock;
    }
    return true;
}

} // namespace servo::cipher
