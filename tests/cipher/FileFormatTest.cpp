// The encrypted-file format through files and in memory.

#include "CipherTestSupport.h"
#include "cipher/FormatConstants.h"

#include <array>
#include <sstream>

namespace servo::cipher::test {
namespace {

namespace fs = std::filesystem;

// Byte i is i*7+3 cut to 8 bits, so i=0 gives 3, i=1 gives 10 and i=40 gives 283-256=27. The
// sequence repeats every 256 bytes.
ByteVector Pattern(std::size_t length) {
    ByteVector bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// Both keys are 32 bytes long, so they cover every key length. They differ in their first 16 bytes
// too, so they differ at length 16.
const ByteVector Key = FromHex("2b7e151628aed2a6abf7158809cf4f3c603deb1015ca71be2b73aef0857d7781");
const ByteVector OtherKey = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
// Written into each output file before a call. The output must end up holding exactly the expected
// bytes, so a leftover stale byte from an output that was not replaced would show.
const ByteVector Stale(100, 0x5A);

class CipherFiles : public TempDirTest {
protected:
    // Writes plain to a file, encrypts it with AESEncFile and checks the encrypted bytes against
    // the in-memory form. Returns the encrypted bytes.
    ByteVector EncryptThroughFile(const ByteVector& plain) {
        WriteFile(Path("plain.bin"), plain);
        WriteFile(Path("cipher.bin"), Stale);
        EXPECT_TRUE(aes.AESEncFile(Path("plain.bin"), Path("cipher.bin"), Key));
        const ByteVector file = ReadFile(Path("cipher.bin"));
        // The file form and the in-memory form must give identical bytes for the same plain text
        // and key.
        EXPECT_EQ(file, aes.EncryptBufferToFileFormat(plain, Key));
        return file;
    }

    // Decrypts `file` with AESDecFile into a stale output file and checks that the in-memory
    // forms agree with the result and the written bytes.
    DecryptedFile DecryptThroughFile(const ByteVector& file, const ByteVector& key) {
        WriteFile(Path("in.bin"), file);
        WriteFile(Path("out.bin"), Stale);
        DecryptedFile written;
        // All three decryption paths, to a file, to memory from a file, and from a buffer, must
        // agree on both the result and the plain bytes.
        written.result = aes.AESDecFile(Path("in.bin"), Path("out.bin"), key);
        written.plain = ReadFile(Path("out.bin"));

        const DecryptedFile memory = aes.DecryptFileToMemory(Path("in.bin"), key);
        EXPECT_EQ(memory.result, written.result);
        EXPECT_EQ(memory.plain, written.plain);
        const DecryptedFile buffer = aes.DecryptBufferFromFileFormat(file, key);
        EXPECT_EQ(buffer.result, written.result);
        EXPECT_EQ(buffer.plain, written.plain);
        return written;
    }

    RecordingPlatform platform;
    TXAes aes{platform};
};

// Whole round trips for every key length.

TEST_F(CipherFiles, RoundTripGivesTheSizesAndBytesBack) {
    // The encrypted size is a 16-byte header plus the plain text rounded up to whole blocks. So 0
    // gives 16, 16 gives 32 with no extra block, 17 gives 48 and 100 gives 16+112=128.
    const struct {
        std::size_t plain;
        std::size_t encrypted;
    } cases[] = {{0, 16}, {1, 32}, {15, 32}, {16, 32}, {17, 48}, {100, 128}, {1000, 1024}};
    for (const int keyLen : {16, 24, 32}) {
        aes.SetKeyLen(keyLen);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "key " << keyLen << ", plain " << c.plain);
            const ByteVector plain = Pattern(c.plain);
            const ByteVector file = EncryptThroughFile(plain);
            EXPECT_EQ(file.size(), c.encrypted);
            const DecryptedFile back = DecryptThroughFile(file, Key);
            EXPECT_EQ(back.result, DecResult::Done);
            EXPECT_EQ(back.plain, plain);
        }
    }
}

// Damaged and foreign files. Every case decrypts with Key at key length 16.

using Builder = ByteVector (*)(const TXAes& aes, const ByteVector& plain);

// A file whose header carries `stored` as its length, followed by `blocks` data blocks.
// Header byte 5 can be set apart from the filler.
ByteVector WithStoredLength(const TXAes& aes, std::int32_t stored, std::size_t blocks,
                            std::uint8_t byte5 = FileFillerByte) {
    // The header holds the stored length little-endian in bytes 0 to 3 and filler elsewhere, with
    // byte 5 set separately. For example, -16 becomes f0 ff ff ff.
    std::array<std::uint8_t, 16> header;
    header.fill(FileFillerByte);
    header[5] = byte5;
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(stored) >> (8 * i));
    }
    // The data blocks are raw 0x33 bytes and are never encrypted. Only the header is encrypted
    // with Key at the current key length.
    ByteVector file(16 + 16 * blocks, 0x33);
    EXPECT_TRUE(aes.AESEncBlk(header, std::span(file).first<16>(), Key));
    return file;
}

struct DamageCase {
    const char* name;
    std::size_t plainSize;
    Builder build;
    int result;
    // Used as a count of leading Pattern bytes: 0 means the output must be empty.
    std::size_t plainWritten; // leading bytes of the plain text the output holds
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// The Truncated cases keep whole blocks. 50 bytes take 4 data blocks, and removing one leaves 3,
// so 48 bytes come out. 17 bytes take 2 blocks, and 16 bytes remain after one is removed.
const DamageCase DamageCases[] = {
    {"Intact", 50, [](const TXAes& a, const ByteVector& p) { return a.EncryptBufferToFileFormat(p, Key); },
     DecResult::Done, 50},
    {"LastBlockRemoved", 50,
     [](const TXAes& a, const ByteVector& p) {
         ByteVector f = a.EncryptBufferToFileFormat(p, Key);
         f.resize(f.size() - 16);
         return f;
     },
     DecResult::Truncated, 48},
    {"LastBlockOf17BytesRemoved", 17,
     [](const TXAes& a, const ByteVector& p) {
         ByteVector f = a.EncryptBufferToFileFormat(p, Key);
         f.resize(f.size() - 16);
         return f;
     },
     DecResult::Truncated, 16},
    {"OneByteAppended", 50,
     [](const TXAes& a, const ByteVector& p) {
         // Once the size is no longer a header plus whole blocks, the call fails as BadSize before
         // writing anything.
         ByteVector f = a.EncryptBufferToFileFormat(p, Key);
         f.push_back(0);
         return f;
     },
     DecResult::BadSize, 0},
    {"WholeBlockAppendedIsIgnored", 50,
     [](const TXAes& a, const ByteVector& p) {
         // The stored length, 50, decides how much comes out, so a trailing extra block is not
         // decrypted into the output.
         ByteVector f = a.EncryptBufferToFileFormat(p, Key);
         f.resize(f.size() + 16, 0x11);
         return f;
     },
     DecResult::Done, 50},
    {"HeaderOnly", 50,
     [](const TXAes& a, const ByteVector& p) {
         // A header with no data blocks is BadSize rather than Truncated, although the stored
         // length is valid.
         ByteVector f = a.EncryptBufferToFileFormat(p, Key);
         f.resize(16);
         return f;
     },
     DecResult::BadSize, 0},
    {"EncryptedWithAnotherKey", 50,
     [](const TXAes& a, const ByteVector& p) { return a.EncryptBufferToFileFormat(p, OtherKey); },
     DecResult::BadHeader, 0},
    {"ShorterThanAHeader", 5, [](const TXAes&, const ByteVector& p) { return p; }, DecResult::BadHeader, 0},
    {"EmptyFile", 0, [](const TXAes&, const ByteVector&) { return ByteVector{}; }, DecResult::BadHeader, 0},
    {"NegativeStoredLength", 0, [](const TXAes& a, const ByteVector&) { return WithStoredLength(a, -16, 2); },
     DecResult::BadSize, 0},
    {"MostNegativeStoredLength", 0,
     [](const TXAes& a, const ByteVector&) { return WithStoredLength(a, INT32_MIN, 1); }, DecResult::BadSize,
     0},
    {"FillerOfByte5Wrong", 0,
     [](const TXAes& a, const ByteVector&) {
         // Flipping one bit of byte 5 alone is enough for BadHeader, so the filler bytes take part
         // in the header check.
         return WithStoredLength(a, 16, 1, static_cast<std::uint8_t>(FileFillerByte ^ 1));
     },
     DecResult::BadHeader, 0},
    {"StoredLengthBeyondTheFile", 0,
     [](const TXAes& a, const ByteVector&) { return WithStoredLength(a, 1000, 2); }, DecResult::BadSize, 0},
};

// Adds the damage parameter to the file fixture, so each case runs the full file-and-memory
// comparison.
class DamagedFiles : public CipherFiles, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, ResultAndOutputAgreeInEveryForm) {
    const DamageCase& c = GetParam();
    const ByteVector plain = Pattern(c.plainSize);
    const DecryptedFile back = DecryptThroughFile(c.build(aes, plain), Key);
    EXPECT_EQ(back.result, c.result);
    EXPECT_EQ(back.plain, ByteVector(plain.begin(), plain.begin() + c.plainWritten));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFiles, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that cannot be opened or created.

TEST_F(CipherFiles, MissingOrUnreadableInputCreatesNoOutput) {
    const ByteVector file = aes.EncryptBufferToFileFormat(Pattern(20), Key);
    WriteFile(Path("good.bin"), file);
    fs::create_directory(Path("a_directory"));
    const struct {
        const char* name;
        fs::path input;
        ByteVector key;
    } cases[] = {
        {"missing", Path("missing.bin"), Key},
        {"directory", Path("a_directory"), Key},
        {"key shorter than KeyLen", Path("good.bin"), ByteVector(Key.begin(), Key.begin() + 15)},
    };
    // In each case, including a key shorter than the key length, both file functions fail without
    // creating an output file. The in-memory form returns CannotOpen with empty plain text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aes.AESDecFile(c.input, Path("dec.bin"), c.key), DecResult::CannotOpen);
        EXPECT_FALSE(fs::exists(Path("dec.bin")));
        EXPECT_EQ(aes.DecryptFileToMemory(c.input, c.key).result, DecResult::CannotOpen);
        EXPECT_TRUE(aes.DecryptFileToMemory(c.input, c.key).plain.empty());
        EXPECT_FALSE(aes.AESEncFile(c.input, Path("enc.bin"), c.key));
        EXPECT_FALSE(fs::exists(Path("enc.bin")));
    }
}

TEST_F(CipherFiles, OutputThatCannotBeCreatedFails) {
    WriteFile(Path("plain.bin"), Pattern(20));
    WriteFile(Path("cipher.bin"), aes.EncryptBufferToFileFormat(Pattern(20), Key));
    // The parent directory does not exist, so the output cannot be created in either direction.
    const fs::path nowhere = Path("no_such_dir") / "out.bin";
    EXPECT_FALSE(aes.AESEncFile(Path("plain.bin"), nowhere, Key));
    EXPECT_EQ(aes.AESDecFile(Path("cipher.bin"), nowhere, Key), DecResult::CannotOpen);
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(CipherFiles, ReadOnlyInputIsEncryptedAndLeftAsItWas) {
    const ByteVector plain = Pattern(33);
    WriteFile(Path("plain.bin"), plain);
    // A read-only file must still be readable for encryption. TearDown has to remove it
    // afterwards.
    fs::permissions(Path("plain.bin"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto modified = fs::last_write_time(Path("plain.bin"));

    ASSERT_TRUE(aes.AESEncFile(Path("plain.bin"), Path("cipher.bin"), Key));
    EXPECT_EQ(ReadFile(Path("plain.bin")), plain);
    // An unchanged modification time shows the input was only read, never opened for writing.
    EXPECT_EQ(fs::last_write_time(Path("plain.bin")), modified);
    EXPECT_EQ(ReadFile(Path("cipher.bin")), aes.EncryptBufferToFileFormat(plain, Key));
}

TEST(GetFileSize, GivesTheSizeAndRestoresThePosition) {
    std::istringstream stream(std::string(37, 'x'));
    // Starting mid-stream checks that the size counts the whole stream, 37 bytes, and not the 26
    // that remain from position 11.
    stream.seekg(11);
    EXPECT_EQ(TXAes::GetFileSize(stream), 37);
    EXPECT_EQ(stream.tellg(), std::streampos(11));
    // The next read continues at position 11, so GetFileSize seeks back to where it started.
    EXPECT_EQ(stream.get(), 'x');
}

} // namespace
} // namespace servo::cipher::test
