// A firmware file made from a real program: the sample program's .text as Intel HEX (objcopy
// -O ihex) inside a firmware text, encrypted in the firmware file format, flashed through the
// simulated boot loader and compared byte for byte with objcopy -O binary of the same section.

#include "firmware/SampleImage.h"
#include "sim/DemoFirmware.h"

#include <gtest/gtest.h>

namespace servo::testing {
namespace {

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
    const auto& flash = rig.bootLoader.flash;
    const auto at = flash.begin() + SampleAddress;
    EXPECT_TRUE(std::equal(image.begin(), image.end(), at)) << "the flash holds the program";
    EXPECT_TRUE(std::all_of(flash.begin(), at, [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(at + static_cast<long>(image.size()), flash.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(rig.bootLoader.erases.size(), 2u);
    EXPECT_EQ(rig.bootLoader.dataRecords, static_cast<int>((image.size() + 15) / 16));
}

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
        const auto& flash = rig.bootLoader.flash;
        const auto at = flash.begin() + SampleAddress;
        EXPECT_TRUE(std::equal(image.begin(), image.end(), at));
        EXPECT_TRUE(std::all_of(flash.begin(), at, [](std::uint8_t b) { return b == 0xFF; }));
        EXPECT_TRUE(std::all_of(at + static_cast<long>(image.size()), flash.end(),
                                [](std::uint8_t b) { return b == 0xFF; }));
        EXPECT_EQ(rig.bootLoader.dataRecords, static_cast<int>((image.size() + 15) / 16));
    }
}

} // namespace
} // namespace servo::testing
