// The firmware file's container: the encrypted-file format around the text. The first byte
// chooses the form of the rest:
//   0: the file itself, loaded from disk as the update loads it;
//   1: a header block with the length from the next four bytes (little-endian), encrypted with
//      the firmware key, followed by the remaining bytes as they are (garbled or cut data);
//   2: a plain text encrypted into a whole file, then cut by the count in the next byte.

#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "firmware/FirmwareCheck.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareLines.h"
#include "fuzz/FuzzSupport.h"
#include "support/ScriptedPlatform.h"

#include <algorithm>
#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace servo;
    if (size == 0)
        return 0;
    testing::ScriptedPlatform platform;
    cipher::TXAes aes(platform);
    const cipher::Key128 key = cipher::FirmwareKey();
    const std::span<const std::uint8_t> rest(data + 1, size - 1);

    switch (data[0] % 3) {
    case 0: {
        const std::string path = fuzz::ScratchFolder::Get().Write("firmware.sfw", rest);
        const firmware::FirmwareText text = firmware::LoadFirmwareText(aes, path);
        fuzz::Require(text.Loaded() == firmware::FirmwareLoadMessage(text).empty(), "a failed load says why");
        fuzz::Require(text.Loaded() == !text.lines.empty(), "a loaded text has lines");
        if (text.Loaded())
            firmware::CheckFirmwareText(text.lines, text.nulBeforeMoreText);
        break;
    }
    case 1: {
        if (rest.size() < 4)
            return 0;
        std::array<std::uint8_t, 16> header;
        header.fill(cipher::FileFillerByte);
        std::copy_n(rest.begin(), 4, header.begin());
        std::vector<std::uint8_t> file(16);
        aes.AESEncBlk(header, std::span<std::uint8_t, 16>(file.data(), 16), key);
        file.insert(file.end(), rest.begin() + 4, rest.end());
        const cipher::DecryptedFile plain = aes.DecryptBufferFromFileFormat(file, key);
        const std::uint32_t stored = std::uint32_t{rest[0]} | std::uint32_t{rest[1]} << 8 |
                                     std::uint32_t{rest[2]} << 16 | std::uint32_t{rest[3]} << 24;
        if (plain.result == cipher::DecResult::Done)
            fuzz::Require(plain.plain.size() == stored, "a decrypted file has its stored length");
        else
            fuzz::Require(plain.plain.size() <= file.size(),
                          "a partial decryption is no longer than the file");
        {
            const firmware::SplitText split = firmware::SplitFirmwareText(plain.plain);
            firmware::CheckFirmwareText(split.lines, split.nulBeforeMoreText);
        }
        break;
    }
    default: {
        if (rest.empty())
            return 0;
        const std::span<const std::uint8_t> text = rest.subspan(1);
        std::vector<std::uint8_t> file = aes.EncryptBufferToFileFormat(text, key);
        const std::size_t cut = std::min<std::size_t>(rest[0], file.size());
        file.resize(file.size() - cut);
        const cipher::DecryptedFile plain = aes.DecryptBufferFromFileFormat(file, key);
        if (cut == 0) {
            fuzz::Require(plain.result == cipher::DecResult::Done, "a whole file decrypts");
            fuzz::Require(std::equal(plain.plain.begin(), plain.plain.end(), text.begin(), text.end()),
                          "a whole file decrypts to its text");
        } else {
            fuzz::Require(plain.result != cipher::DecResult::Done, "a cut file does not decrypt whole");
        }
        break;
    }
    }
    return 0;
}
