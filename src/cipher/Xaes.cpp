// The key length, and single blocks with a schedule built per call.

#include "cipher/Xaes.h"

namespace servo::cipher {
namespace {

constexpr std::string_view KeyLengthMessage = "密钥长度只能为16，24，32";
constexpr std::string_view KeyLengthCaption = "Error";

} // namespace

// A rejected length shows the message and leaves keyLen_ unchanged.
void TXAes::SetKeyLen(int length) {
    if (length != 16 && length != 24 && length != 32) {
        platform_.MessageBox(KeyLengthMessage, KeyLengthCaption);
        return;
    }
    keyLen_ = length;
}

// An empty span marks a key that is too short. For example, with length 24 a 16-byte key gives an
// empty span, and the callers test for that.
Bytes TXAes::UsedKey(Bytes key) const {
    const auto length = static_cast<std::size_t>(keyLen_);
    return key.size() < length ? Bytes{} : key.first(length);
}

// With a too-short key, aes_enc_key fails on the empty span, so the block call returns 0 and this
// returns false.
bool TXAes::AESEncBlk(BlockIn in, BlockOut out, Bytes key) const {
    aes_ctx ctx;
    aes_enc_key(UsedKey(key), ctx);
    return aes_enc_blk(in, out, ctx) == 1;
}

bool TXAes::AESDecBlk(BlockIn in, BlockOut out, Bytes key) const {
    aes_ctx ctx;
    aes_dec_key(UsedKey(key), ctx);
    return aes_dec_blk(in, out, ctx) == 1;
}

} // namespace servo::cipher
