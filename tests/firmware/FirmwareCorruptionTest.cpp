// Every single-byte corruption of a real firmware file: the sample program's firmware text,
// encrypted as a firmware file, with one byte of the file XORed with 0x01, and then with 0x80,
// in turn. Each corrupted file either is refused before the boot loader sees any erase or data
// record, with a log line that says why, or flashes exactly what the clean file flashes.

#include "firmware/SampleImage.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace servo::testing {
namespace {

struct Outcome {
    bool refusedBeforeErase = false;
    bool flashedTheImage = false;
    std::string kind; // the refusal line without its numbers, or what happened instead
};

// The refusal line with line numbers and byte values left out, so that refusals count by kind.
std::string RefusalKind(const std::string& line) {
    static const std::regex numbers("line [0-9]+|0x[0-9A-F]{2}|type is [0-9A-F]{2}|code -?[0-9]+");
    return std::regex_replace(line, numbers, "#");
}

class FirmwareCorruptionTest : public ::testing::Test {
protected:
    Outcome Run(const std::vector<std::uint8_t>& file) {
        UpdateRig rig;
        rig.Tick();
        const std::filesystem::path path = rig.files.Path() / "servo.sfw";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        rig.platform.openAnswers.push_back(path.string());
        rig.update.Update(rig.platform.OpenFileDialog(2), firmware::ApproveAll());

        const sim::SimBootLoader& boot = rig.bootLoader;
        const std::string& last = rig.view.hidden.back();
        Outcome outcome;
        if (boot.erases.empty() && boot.dataRecords == 0 && boot.strayRecords == 0 &&
            last.rfind("Firmware file ", 0) == 0) {
            outcome.refusedBeforeErase = true;
            outcome.kind = "refused: " + RefusalKind(last);
        } else if (last == "Success Update!" && boot.flash == cleanFlash) {
            outcome.flashedTheImage = true;
            outcome.kind = "flashed the clean image";
        } else {
            outcome.kind = "FAULT: " + last + " after " + std::to_string(boot.erases.size()) +
                           " erases and " + std::to_string(boot.dataRecords) + " data records";
        }
        return outcome;
    }

    std::array<std::uint8_t, sim::SimBootLoader::FlashSize> cleanFlash{};
};

TEST_F(FirmwareCorruptionTest, EveryOneByteCorruptionIsRefusedBeforeAnyEraseOrFlashesTheImage) {
    const std::string text = JoinLines(SampleFirmwareLines());
    const std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    std::vector<std::uint8_t> file;
    {
        UpdateRig clean;
        file = clean.xs1.EncryptBufferToFileFormat(plain, cipher::FirmwareKey());
        clean.Tick();
        clean.ChooseFirmware(text);
        clean.update.Update(clean.platform.OpenFileDialog(2), firmware::ApproveAll());
        ASSERT_EQ(clean.view.hidden.back(), "Success Update!");
        cleanFlash = clean.bootLoader.flash;
    }
    const std::vector<std::uint8_t> image = SampleImageBytes();
    ASSERT_TRUE(std::equal(image.begin(), image.end(), cleanFlash.begin() + SampleAddress));
    ASSERT_EQ(Run(file).kind, "flashed the clean image") << "the file itself";

    std::map<std::string, int> counts;
    int faults = 0;
    for (const std::uint8_t mask : {0x01, 0x80}) {
        for (std::size_t i = 0; i < file.size(); ++i) {
            std::vector<std::uint8_t> corrupted = file;
            corrupted[i] ^= mask;
            const Outcome outcome = Run(corrupted);
            ++counts[outcome.kind];
            if (!outcome.refusedBeforeErase && !outcome.flashedTheImage && ++faults <= 20) {
                ADD_FAILURE() << "byte " << i << " XOR 0x" << std::hex << int{mask} << std::dec << ": "
                              << outcome.kind;
            }
        }
    }
    EXPECT_EQ(faults, 0);

    std::printf("%zu corruptions of a %zu-byte firmware file (%zu-byte text):\n", 2 * file.size(),
                file.size(), text.size());
    for (const auto& [kind, count] : counts) {
        std::printf("  %6d  %s\n", count, kind.c_str());
    }
}

} // namespace
} // namespace servo::testing
