// Firmware files made from real programs by real toolchains, inside a firmware text, encrypted
// in the firmware file format and flashed through the simulated boot loader: the sample
// program's .text as GCC and objcopy write it (-O ihex, placed at 0x1000, linked high, across
// 64 KiB), compared byte for byte with objcopy -O binary of the same section, and the whole
// program as SDCC builds it for two microcontrollers, compared with makebin's binary.

#include "firmware/SampleImage.h"
#include "sim/DemoFirmware.h"

#include <gtest/gtest.h>

namespace servo::testing {
namespace {

// A rig in which the user chose this firmware text and clicked UPF.
std::unique_ptr<UpdateRig> UpdateWith(const std::string& text) {
    auto rig = std::make_unique<UpdateRig>();
    rig->Tick();
    rig->ChooseFirmware(text);
    rig->update.Update(rig->platform.OpenFileDialog(2), firmware::ApproveAll());
    return rig;
}

// The image at `address` and nothing written anywhere else.
template <typename Bytes>
::testing::AssertionResult
FlashHoldsOnly(const std::array<std::uint8_t, sim::SimBootLoader::FlashSize>& flash, const Bytes& image,
               std::size_t address = SampleAddress) {
    const auto at = flash.begin() + static_cast<long>(address);
    if (!std::equal(image.begin(), image.end(), at,
                    [](auto b, std::uint8_t f) { return static_cast<std::uint8_t>(b) == f; }))
        return ::testing::AssertionFailure() << "the flash is not the image";
    const auto erased = [](std::uint8_t b) { return b == 0xFF; };
    if (!std::all_of(flash.begin(), at, erased) ||
        !std::all_of(at + static_cast<long>(image.size()), flash.end(), erased))
        return ::testing::AssertionFailure() << "something was written outside the image";
    return ::testing::AssertionSuccess();
}

// Nothing erased or written, and this line in the log.
::testing::AssertionResult RefusedBeforeAnyErase(const UpdateRig& rig, const std::string& line) {
    if (!rig.bootLoader.erases.empty() || rig.bootLoader.dataRecords != 0)
        return ::testing::AssertionFailure() << "the boot loader was sent records";
    if (std::find(rig.view.hidden.begin(), rig.view.hidden.end(), line) == rig.view.hidden.end())
        return ::testing::AssertionFailure()
               << "no \"" << line << "\" in " << ::testing::PrintToString(rig.view.hidden);
    return ::testing::AssertionSuccess();
}

TEST(FirmwareImageTest, AProgramFlashesThroughTheBootLoaderByteForByte) {
    const std::vector<std::uint8_t> image = SampleImageBytes();
    ASSERT_GT(image.size(), 200u) << "the sample program was built";
    ASSERT_LE(SampleAddress + image.size(), sim::SimBootLoader::FlashSize);
    const std::vector<std::string> lines = SampleFirmwareLines();
    ASSERT_EQ(lines.back(), ":00000001FF");

    const auto rig = UpdateWith(JoinLines(lines));

    ASSERT_EQ(rig->view.hidden.back(), "Success Update!");
    EXPECT_TRUE(FlashHoldsOnly(rig->bootLoader.flash, image));
    EXPECT_EQ(rig->bootLoader.erases.size(), 2u);
    EXPECT_EQ(rig->bootLoader.dataRecords, static_cast<int>((image.size() + 15) / 16));
}

// Linked at 0x08001000, objcopy puts one extended linear address record (0x0800) before the
// data: the boot loader is sent the low 16 bits, so the program lands at 0x1000 as before.
TEST(FirmwareImageTest, AProgramLinkedHighFlashesAtItsLow16Bits) {
    const std::vector<std::uint8_t> image = SampleImageBytes();
    const std::vector<std::string> lines = SampleFirmwareLines(SERVO_SAMPLE_HIGH_HEX);
    ASSERT_EQ(lines[3], ":020000040800F2") << "objcopy wrote the base first";

    const auto rig = UpdateWith(JoinLines(lines));

    ASSERT_EQ(rig->view.hidden.back(), "Success Update!");
    EXPECT_TRUE(FlashHoldsOnly(rig->bootLoader.flash, image));
}

// Placed from 0xFF80, the program runs past 64 KiB: objcopy's segment address record moves the
// rest to 0x10000, which 16-bit addresses would lay over 0x0000. Refused before anything is
// erased, naming the first record under the new base.
TEST(FirmwareImageTest, AProgramAcross64KiBIsRefusedBeforeAnyErase) {
    const std::vector<std::string> lines = SampleFirmwareLines(SERVO_SAMPLE_STRADDLING_HEX);
    const auto base = std::find(lines.begin(), lines.end(), ":020000021000EC");
    ASSERT_NE(base, lines.end()) << "objcopy wrote a segment base for the part above 64 KiB";
    const long line = base - lines.begin() + 1;

    const auto rig = UpdateWith(JoinLines(lines));

    EXPECT_TRUE(RefusedBeforeAnyErase(
        *rig, "Firmware file line " + std::to_string(line) +
                  ": data record is at 0x00010000, under another address base than the first data (at "
                  "0x0000FF80); the boot loader takes 16-bit addresses only."));
    EXPECT_NE(rig->view.hidden.back(), "Success Update!");
}

// The sample as a whole program for a microcontroller, built with SDCC.
struct SdccImage {
    const char* mcu;
    std::string Path(const char* file) const {
        return std::string(SERVO_SDCC_DIR) + "/sdcc-" + mcu + "/" + file;
    }
};

void PrintTo(const SdccImage& image, std::ostream* os) {
    *os << image.mcu;
}

class SdccImageTest : public ::testing::TestWithParam<SdccImage> {};

// packihx's 16-byte records, out of address order as the linker placed them: the flash ends up
// as makebin's binary of the linker's file, byte for byte, with nothing else written.
TEST_P(SdccImageTest, RepackedIntoSixteenByteRecordsItFlashesAsTheToolchainsBinary) {
    const std::string binary = ReadWholeFile(GetParam().Path("ServoFirmware.bin").c_str());
    ASSERT_GT(binary.size(), SampleAddress + 500u) << "SDCC built the program";
    ASSERT_LE(binary.size(), sim::SimBootLoader::FlashSize);
    const std::vector<std::string> lines = SampleFirmwareLines(GetParam().Path("ServoFirmware.hex").c_str());

    const auto rig = UpdateWith(JoinLines(lines));

    ASSERT_EQ(rig->view.hidden.back(), "Success Update!");
    EXPECT_TRUE(FlashHoldsOnly(rig->bootLoader.flash, binary, 0));
}

// The linker's own file has records of up to 32 bytes, more than one boot loader command
// carries: refused before anything is erased, naming the first such record.
TEST_P(SdccImageTest, TheLinkersLongRecordsAreRefusedBeforeAnyErase) {
    const std::vector<std::string> lines = SampleFirmwareLines(GetParam().Path("ServoFirmware.ihx").c_str());
    const auto longRecord = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.size() > 3 && line[0] == ':' && std::stoi(line.substr(1, 2), nullptr, 16) > 17;
    });
    ASSERT_NE(longRecord, lines.end()) << "the linker wrote records longer than 17 bytes";
    const std::string expected = "Firmware file line " + std::to_string(longRecord - lines.begin()) +
                                 ": data record has " +
                                 std::to_string(std::stoi(longRecord->substr(1, 2), nullptr, 16)) +
                                 " data bytes, more than the 17 that one boot loader command carries.";

    const auto rig = UpdateWith(JoinLines(lines));

    EXPECT_TRUE(RefusedBeforeAnyErase(*rig, expected));
}

INSTANTIATE_TEST_SUITE_P(Sdcc, SdccImageTest, ::testing::Values(SdccImage{"stm8"}, SdccImage{"mcs51"}),
                         [](const ::testing::TestParamInfo<SdccImage>& info) {
                             return std::string(info.param.mcu);
                         });

// The demo's --make-firmware --image wraps objcopy's output as it stands, whatever its line
// ends; the file flashes as the program, nothing else.
TEST(FirmwareImageTest, TheDemosWrapperAroundObjcopysOutputFlashesTheProgram) {
    const std::vector<std::uint8_t> image = SampleImageBytes();
    ASSERT_GT(image.size(), 200u) << "the sample program was built";
    const std::string hex = ReadWholeFile(SERVO_SAMPLE_HEX);
    std::string crlf, cr;
    for (char c : hex) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    for (const std::string& input : {hex, crlf, cr, "\n" + hex + "\n\n"}) {
        const auto rig = UpdateWith(sim::FirmwareTextAround(input));

        ASSERT_EQ(rig->view.hidden.back(), "Success Update!");
        EXPECT_TRUE(FlashHoldsOnly(rig->bootLoader.flash, image));
        EXPECT_EQ(rig->bootLoader.dataRecords, static_cast<int>((image.size() + 15) / 16));
    }
}

} // namespace
} // namespace servo::testing
