// A firmware file made from a real program: the sample program's .text as Intel HEX (objcopy
// -O ihex) inside a firmware text, encrypted in the firmware file format, flashed through the
// simulated boot loader and compared byte for byte with objcopy -O binary of the same section.

#include "firmware/SampleImage.h"
#include "sim/DemoFirmware.h"

#include <gtest/gtest.h>

namespace servo::testing {
namespace {

// The image at SampleAddress and nothing written anywhere else.
::testing::AssertionResult
FlashHoldsOnly(const std::array<std::uint8_t, sim::SimBootLoader::FlashSize>& flash,
               const std::vector<std::uint8_t>& image) {
    const auto at = flash.begin() + SampleAddress;
    if (!std::equal(image.begin(), image.end(), at))
        return ::testing::AssertionFailure() << "the flash at 0x1000 is not the image";
    const auto erased = [](std::uint8_t b) { return b == 0xFF; };
    if (!std::all_of(flash.begin(), at, erased) ||
        !std::all_of(at + static_cast<long>(image.size()), flash.end(), erased))
        return ::testing::AssertionFailure() << "something was written outside the image";
    return ::testing::AssertionSuccess();
}

TEST(FirmwareImageTest, AProgramFlashesThroughTheBootLoaderByteForByte) {
    const std::vector<std::uint8_t> image = SampleImageBytes();
    ASSERT_GT(image.size(), 200u) << "the sample program was built";
    ASSERT_LE(SampleAddress + image.size(), sim::SimBootLoader::FlashSize);
    const std::vector<std::string> lines = SampleFirmwareLines();
    ASSERT_EQ(lines.back(), ":00000001FF");

    UpdateRig rig;
    rig.Tick();
    rig.ChooseFirmware(JoinLines(lines));
    rig.update.imgUPFClick();

    ASSERT_EQ(rig.view.hidden.back(), "Success Update!");
    EXPECT_TRUE(FlashHoldsOnly(rig.bootLoader.flash, image));
    EXPECT_EQ(rig.bootLoader.erases.size(), 2u);
    EXPECT_EQ(rig.bootLoader.dataRecords, static_cast<int>((image.size() + 15) / 16));
}

// Linked at 0x08001000, objcopy puts one extended linear address record (0x0800) before the
// data: the boot loader is sent the low 16 bits, so the program lands at 0x1000 as before.
TEST(FirmwareImageTest, AProgramLinkedHighFlashesAtItsLow16Bits) {
    const std::vector<std::uint8_t> image = SampleImageBytes();
    const std::vector<std::string> lines = SampleFirmwareLines(SERVO_SAMPLE_HIGH_HEX);
    ASSERT_EQ(lines[3], ":020000040800F2") << "objcopy wrote the base first";

    UpdateRig rig;
    rig.Tick();
    rig.ChooseFirmware(JoinLines(lines));
    rig.update.imgUPFClick();

    ASSERT_EQ(rig.view.hidden.back(), "Success Update!");
    EXPECT_TRUE(FlashHoldsOnly(rig.bootLoader.flash, image));
}

// Placed from 0xFF80, the program runs past 64 KiB: objcopy's segment address record moves the
// rest to 0x10000, which 16-bit addresses would lay over 0x0000. Refused before anything is
// erased, naming the first record under the new base.
TEST(FirmwareImageTest, AProgramAcross64KiBIsRefusedBeforeAnyErase) {
    const std::vector<std::string> lines = SampleFirmwareLines(SERVO_SAMPLE_STRADDLING_HEX);
    const auto base = std::find(lines.begin(), lines.end(), ":020000021000EC");
    ASSERT_NE(base, lines.end()) << "objcopy wrote a segment base for the part above 64 KiB";
    const long line = base - lines.begin() + 1;

    UpdateRig rig;
    rig.Tick();
    rig.ChooseFirmware(JoinLines(lines));
    rig.update.imgUPFClick();

    EXPECT_TRUE(rig.bootLoader.erases.empty());
    EXPECT_EQ(rig.bootLoader.dataRecords, 0);
    EXPECT_TRUE(std::any_of(rig.view.hidden.begin(), rig.view.hidden.end(), [&](const std::string& l) {
        return l == "Firmware file line " + std::to_string(line) +
                        ": data record is at 0x00010000, under another address base than the first data (at "
                        "0x0000FF80); the boot loader takes 16-bit addresses only.";
    })) << ::testing::PrintToString(rig.view.hidden);
    EXPECT_NE(rig.view.hidden.back(), "Success Update!");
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

    UpdateRig rig;
    rig.Tick();
    rig.ChooseFirmware(JoinLines(lines));
    rig.update.imgUPFClick();

    ASSERT_EQ(rig.view.hidden.back(), "Success Update!");
    const auto& flash = rig.bootLoader.flash;
    EXPECT_TRUE(std::equal(binary.begin(), binary.end(), flash.begin(),
                           [](char b, std::uint8_t f) { return static_cast<std::uint8_t>(b) == f; }));
    EXPECT_TRUE(std::all_of(flash.begin() + static_cast<long>(binary.size()), flash.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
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

    UpdateRig rig;
    rig.Tick();
    rig.ChooseFirmware(JoinLines(lines));
    rig.update.imgUPFClick();

    EXPECT_TRUE(rig.bootLoader.erases.empty());
    EXPECT_EQ(rig.bootLoader.dataRecords, 0);
    EXPECT_NE(std::find(rig.view.hidden.begin(), rig.view.hidden.end(), expected), rig.view.hidden.end())
        << expected << "\n"
        << ::testing::PrintToString(rig.view.hidden);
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
        UpdateRig rig;
        rig.Tick();
        rig.ChooseFirmware(sim::FirmwareTextAround(input));
        rig.update.imgUPFClick();

        ASSERT_EQ(rig.view.hidden.back(), "Success Update!");
        EXPECT_TRUE(FlashHoldsOnly(rig.bootLoader.flash, image));
        EXPECT_EQ(rig.bootLoader.dataRecords, static_cast<int>((image.size() + 15) / 16));
    }
}

} // namespace
} // namespace servo::testing
