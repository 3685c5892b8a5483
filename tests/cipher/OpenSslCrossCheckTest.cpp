// Cross-checks against OpenSSL's AES on random keys, chain values and lengths, and an
// independent build of the encrypted-file format.

#include "CipherTestSupport.h"
#include "cipher/FormatConstants.h"

#include <memory>
#include <openssl/evp.h>
#include <random>

namespace servo::cipher::test {
namespace {

// Maps the key size to OpenSSL's AES of that size, and chained picks CBC over ECB. Any size other
// than 16 or 24 falls to the 256-bit cipher.
const EVP_CIPHER* OpenSslCipher(std::size_t keySize, bool chained) {
    switch (keySize) {
    case 16:
        return chained ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
        return chained ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    default:
        return chained ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    }
}

// AES without padding through OpenSSL: CBC when an iv is given, ECB otherwise.
ByteVector OpenSsl(bool encrypt, const ByteVector& key, const ByteVector* iv, const ByteVector& in) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    // One block more than the input as room for OpenSSL's output; the vector is cut to what was
    // written below.
    ByteVector out(in.size() + AesBlockSize);
    int written = 0;
    int last = 0;
    // The steps run in order and stop at the first that fails. Padding is off, so every input must
    // be whole blocks, and a null iv selects ECB.
    const bool ok =
        ctx &&
        EVP_CipherInit_ex(ctx.get(), OpenSslCipher(key.size(), iv != nullptr), nullptr, key.data(),
                          iv != nullptr ? iv->data() : nullptr, encrypt ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) == 1 &&
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) == 1;
    // A failure is only an expectation, so the test carries on and compares the bytes written so
    // far.
    EXPECT_TRUE(ok) << "OpenSSL failed";
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// Draws ints in 0..255 and narrows them, since std::uniform_int_distribution is not defined for
// 8-bit types.
ByteVector RandomBytes(std::mt19937& random, std::size_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    ByteVector bytes(count);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(random));
    }
    return bytes;
}

TEST(OpenSslCrossCheck, CbcAgreesOnRandomKeysIvsAndLengths) {
    // A fixed seed makes every case reproducible from its trace.
    std::mt19937 random(20240517);
    std::uniform_int_distribution<std::size_t> blocks(1, 40);
    const int keySizes[] = {16, 24, 32};
    RecordingPlatform platform;
    TXAes aes{platform};
    for (int n = 0; n < 300; ++n) {
        // n % 3 cycles through the sizes, so each is used for 100 of the 300 cases. SetKeyLen
        // keeps the object's length matched to the key.
        const int keySize = keySizes[n % 3];
        aes.SetKeyLen(keySize);
        const ByteVector key = RandomBytes(random, static_cast<std::size_t>(keySize));
        const ByteVector iv = RandomBytes(random, AesBlockSize);
        // Between 1 and 40 whole blocks, 16 to 640 bytes, since the buffer calls and OpenSSL here
        // use no padding.
        const ByteVector data = RandomBytes(random, AesBlockSize * blocks(random));
        SCOPED_TRACE(::testing::Message()
                     << "case " << n << ", key " << keySize << ", length " << data.size());

        // Encryption, out of place and in place.
        ByteVector encrypted(data.size());
        ASSERT_TRUE(aes.AESEncBuf(data, encrypted, key, AsBlock(iv)));
        EXPECT_EQ(encrypted, OpenSsl(true, key, &iv, data));
        ByteVector inPlace = data;
        ASSERT_TRUE(aes.AESEncBuf(inPlace, inPlace, key, AsBlock(iv)));
        EXPECT_EQ(inPlace, encrypted);

        // Decryption of arbitrary bytes, out of place and in place.
        ByteVector decrypted(data.size());
        ASSERT_TRUE(aes.AESDecBuf(data, decrypted, key, AsBlock(iv)));
        EXPECT_EQ(decrypted, OpenSsl(false, key, &iv, data));
        inPlace = data;
        ASSERT_TRUE(aes.AESDecBuf(inPlace, inPlace, key, AsBlock(iv)));
        EXPECT_EQ(inPlace, decrypted);

        // And the way back.
        ByteVector back(data.size());
        ASSERT_TRUE(aes.AESDecBuf(encrypted, back, key, AsBlock(iv)));
        EXPECT_EQ(back, data);
    }
    EXPECT_TRUE(platform.messages.empty());
}

// The expected file is built here. First comes a header block holding the length in its first four
// bytes, low byte first, with filler after, encrypted alone with ECB. Then come the plain bytes,
// zero-padded to whole blocks and CBC-encrypted from a zero iv. Length 17 gives a 16-byte header
// and a 32-byte body, 48 bytes in all.
TEST(OpenSslCrossCheck, FileFormatIsAnOwnHeaderBlockThenDataChainedFromZero) {
    std::mt19937 random(7);
    RecordingPlatform platform;
    TXAes aes{platform};
    const ByteVector zeroIv(AesBlockSize, 0);
    for (const int keySize : {16, 24, 32}) {
        aes.SetKeyLen(keySize);
        const ByteVector key = RandomBytes(random, static_cast<std::size_t>(keySize));
        for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u, 300u}) {
            SCOPED_TRACE(::testing::Message() << "key " << keySize << ", length " << length);
            const ByteVector plain = RandomBytes(random, length);

            ByteVector header(AesBlockSize, FileFillerByte);
            // Length 300 gives 0x2C, 0x01, 0x00, 0x00.
            for (int i = 0; i < 4; ++i) {
                header[i] = static_cast<std::uint8_t>(length >> (8 * i));
            }
            ByteVector expected = OpenSsl(true, key, nullptr, header);
            ByteVector padded = plain;
            // Rounds up to whole blocks: 15 and 16 give 16, 17 gives 32, and 0 stays 0.
            padded.resize((length + 15) / 16 * 16, 0);
            // A zero length has no body, so the file is the header block alone.
            if (!padded.empty()) {
                const ByteVector body = OpenSsl(true, key, &zeroIv, padded);
                expected.insert(expected.end(), body.begin(), body.end());
            }

            const ByteVector file = aes.EncryptBufferToFileFormat(plain, key);
            EXPECT_EQ(file, expected);
            const DecryptedFile decrypted = aes.DecryptBufferFromFileFormat(file, key);
            EXPECT_EQ(decrypted.result, DecResult::Done);
            // The padding is gone: for length 17, the 32 decrypted body bytes give back 17.
            EXPECT_EQ(decrypted.plain, plain);
        }
    }
}

} // namespace
} // namespace servo::cipher::test
