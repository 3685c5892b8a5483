/*
 * Checks LoadFirmwareText, which reads a firmware file through the rig's xs1 cipher component,
 * decrypts it with the firmware key and splits the text into lines. It also checks
 * FirmwareLoadMessage, which turns the result into a log message that is empty on success. One
 * test covers a good file; a parameterized suite builds bad files in the rig's folders and expects
 * the matching error, decrypt code and message with no lines.
 */
#include "firmware/FirmwareFile.h"

#include "firmware/UpdateRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace servo::firmware {
namespace {

using ::testing::ElementsAre;

class LoadFirmwareTextTest : public ::testing::Test {
protected:
    servo::testing::UpdateRig rig; // for its cipher component and its private folders
};

// The key length is set to 32 first, so reading 16 afterwards shows that loading sets it. The text
// ends lines with CRLF, LF and a bare CR, and all three split, while the header's trailing space
// is kept.
TEST_F(LoadFirmwareTextTest, DecryptsWithTheFirmwareKeyAtKeyLength16AndSplitsTheLines) {
    const auto path = rig.WriteFirmwareFile("@0A1BSV-A100 \r\n$2004\n:00000001FF\r");
    rig.xs1.SetKeyLen(32);

    const FirmwareText text = LoadFirmwareText(rig.xs1, path);

    EXPECT_TRUE(text.Loaded());
    EXPECT_EQ(text.decryptResult, cipher::DecResult::Done);
    EXPECT_THAT(text.lines, ElementsAre("@0A1BSV-A100 ", "$2004", ":00000001FF"));
    EXPECT_EQ(rig.xs1.KeyLen(), 16);
    EXPECT_EQ(FirmwareLoadMessage(text), "");
    // Loading leaves no file behind in the rig's temporary folder.
    EXPECT_TRUE(std::filesystem::is_empty(rig.temp.Path()));
}

// make writes a file into the given rig and returns its path. decryptResult is compared as an int:
// 0 for a file that cannot be opened, -1 to -3 for decrypt failures, 1 for decrypted text that is
// empty.
struct FailureCase {
    const char* name;
    std::function<std::filesystem::path(servo::testing::UpdateRig&)> make;
    FirmwareLoadError error;
    int decryptResult;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Deriving from the fixture gives every case a fresh rig, so files and key length never carry over
// between cases.
class LoadFailureTest : public LoadFirmwareTextTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, SaysWhatWentWrongAndYieldsNoLines) {
    const FailureCase& c = GetParam();
    const FirmwareText text = LoadFirmwareText(rig.xs1, c.make(rig));
    EXPECT_FALSE(text.Loaded());
    EXPECT_EQ(text.error, c.error);
    EXPECT_EQ(text.decryptResult, c.decryptResult);
    EXPECT_TRUE(text.lines.empty());
    EXPECT_EQ(FirmwareLoadMessage(text), c.message);
}

const std::string Text = "@0A1BSV-A100 \r\n$2004\r\n:10200000000102030405060708090A0B0C0D0E0F58\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailureTest,
    ::testing::Values(
        FailureCase{"Missing", [](auto& r) { return r.files.Path() / "missing.sfw"; },
                    FirmwareLoadError::CannotOpen, 0, "Firmware file cannot be opened."},
        FailureCase{"PlainText",
                    [](auto& r) {
                        const auto path = r.files.Path() / "plain.sfw";
                        std::ofstream(path) << Text;
                        return path;
                    },
                    FirmwareLoadError::CannotDecrypt, -1, "Firmware file cannot be decrypted (code -1)."},
        FailureCase{"AnotherKey",
                    [](auto& r) {
                        // A key of all 0x33 bytes with its last byte changed if it equals the
                        // firmware key, so the file is always encrypted under a different key.
                        cipher::Key128 key{};
                        key.fill(0x33);
                        if (key == cipher::FirmwareKey()) {
                            key[15] = 0x34;
                        }
                        return r.WriteFirmwareFile(Text, key);
                    },
                    FirmwareLoadError::CannotDecrypt, -1, "Firmware file cannot be decrypted (code -1)."},
        FailureCase{"OneByteAppended",
                    [](auto& r) {
                        const auto path = r.WriteFirmwareFile(Text);
                        // One extra byte after the encrypted data gives code -2, unlike a wrong
                        // key, which gives -1.
                        std::ofstream(path, std::ios::app | std::ios::binary) << 'x';
                        return path;
                    },
                    FirmwareLoadError::CannotDecrypt, -2, "Firmware file cannot be decrypted (code -2)."},
        FailureCase{"LastBlockMissing",
                    [](auto& r) {
                        const auto path = r.WriteFirmwareFile(Text);
                        // Dropping the final 16 bytes gives code -3. A text whose first byte is a
                        // NUL counts as empty, the same as no text.
                        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 16);
                        return path;
                    },
                    FirmwareLoadError::CannotDecrypt, -3, "Firmware file cannot be decrypted (code -3)."},
        FailureCase{"NoText", [](auto& r) { return r.WriteFirmwareFile(""); }, FirmwareLoadError::Empty, 1,
                    "Firmware file is empty."},
        FailureCase{"NulFirst", [](auto& r) { return r.WriteFirmwareFile(std::string("\0@0A1B", 6)); },
                    FirmwareLoadError::Empty, 1, "Firmware file is empty."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace servo::firmware
