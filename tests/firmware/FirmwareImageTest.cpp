// A firmware file made from a real program: the sample program's .text as Intel HEX (objcopy
// -O ihex) inside a firmware text, encrypted in the firmware file format, flashed through the
// simulated boot loader and compared byte for byte with objcopy -O binary of the same section.

#include "firmware/UpdateRig.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace servo::testing {
namespace {

// Where the build put the image (tests/firmware/CMakeLists.txt).
constexpr std::uint16_t SampleAddress = SERVO_SAMPLE_ADDRESS;

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> HexLines(const std::string& hex) {
    std::vector<std::string> lines;
    std::istringstream in(hex);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(FirmwareImageTest, AProgramFlashesThroughTheBootLoaderByteForByte) {
    const std::string hex = ReadText(SERVO_SAMPLE_HEX);
    const std::string binText = ReadText(SERVO_SAMPLE_BIN);
    const std::vector<std::uint8_t> image(binText.begin(), binText.end());
    ASSERT_GT(image.size(), 200u) << "the sample program was built";
    ASSERT_LE(SampleAddress + image.size(), sim::SimBootLoader::FlashSize);

    std::vector<std::string> lines = {SampleHeader, "$1004", "$1104"};
    const std::vector<std::string> records = HexLines(hex);
    lines.insert(lines.end(), records.begin(), records.end());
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

} // namespace
} // namespace servo::testing
