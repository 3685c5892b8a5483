// Parameter files between servos, through the window's mapping of Open and Save: a file of
// another family or servo, a servo swapped in one session, and what Save adds or tells first.

#include "files/ParameterFiles.h"
#include "link/FamilyTable.h"
#include "sim/SimServo.h"
#include "support/HexBytes.h"
#include "support/LinkRig.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace servo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A session with a simulated servo of a family, identified and read as a user would.
struct ServoAtHand {
    explicit ServoAtHand(ServoFamily family) { SwapIn(family); }

    // Pulls the servo that is there (if any) and puts one of `family` in, then Read.
    results::ReadResult SwapIn(ServoFamily family) {
        if (servo)
            rig.adapter.RemovePeer(servo.get());
        servo = std::make_unique<sim::SimServo>(family);
        rig.adapter.AddPeer(servo.get());
        if (!rig.state.AdapterReady)
            rig.PlugAdapter();
        for (int tick = 0; tick < 6 && (rig.state.CurrentFamily != family || !rig.state.ServoPresent); ++tick)
            rig.Tick();
        rig.session.RestartTick();
        const results::ReadResult read = rig.session.Read();
        rig.session.RestartTick();
        return read;
    }
    // Save through the window's button with the dialog answering `path`.
    std::vector<std::uint8_t> Save(const std::string& path) {
        rig.platform.saveAnswers.push_back(path);
        rig.buttons.Save();
        return TempDir::Read(path);
    }

    LinkRig rig;
    std::unique_ptr<sim::SimServo> servo;
};

// The file a user of a servo of the family saves after Read.
std::vector<std::uint8_t> FileSavedWith(ServoFamily family, const TempDir& dir) {
    ServoAtHand at(family);
    const results::ReadResult read = at.rig.session.Read();
    at.rig.session.PutWorkingBlock(family, read.block);
    return at.Save(dir.File(std::string("saved-") + FamilyName(family) + ".svo"));
}

struct FileCase {
    ServoFamily servo;
    ServoFamily file;
    results::OpenOutcome outcome; // of the first Open
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << FamilyName(c.file) << " file into a " << FamilyName(c.servo) << " servo";
}

using results::OpenOutcome;
constexpr ServoFamily A = ServoFamily::FamilyA, B = ServoFamily::FamilyB, C = ServoFamily::FamilyC,
                      D = ServoFamily::FamilyD;

// Each family's file into each family's servo. FamilyA and FamilyC files carry no family mark:
// their servo names tell them apart. A FamilyB file has no name where FamilyC keeps it.
const FileCase FileCases[] = {
    {A, A, OpenOutcome::Shown},     {A, B, OpenOutcome::WrongFile}, {A, C, OpenOutcome::OtherServo},
    {A, D, OpenOutcome::WrongFile}, {B, A, OpenOutcome::WrongFile}, {B, B, OpenOutcome::Shown},
    {B, C, OpenOutcome::WrongFile}, {B, D, OpenOutcome::WrongFile}, {C, A, OpenOutcome::OtherServo},
    {C, B, OpenOutcome::Shown},     {C, C, OpenOutcome::Shown},     {C, D, OpenOutcome::WrongFile},
    {D, A, OpenOutcome::WrongFile}, {D, B, OpenOutcome::WrongFile}, {D, C, OpenOutcome::WrongFile},
    {D, D, OpenOutcome::Shown},
};

class FileIntoServoTest : public ::testing::TestWithParam<FileCase> {
protected:
    TempDir dir;
};

TEST_P(FileIntoServoTest, AFileOfAnotherServoOpensOnlyAfterYes) {
    const FileCase c = GetParam();
    const std::vector<std::uint8_t> file = FileSavedWith(c.file, dir);
    const std::string path = dir.Write("in.svo", file);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "answered yes" : "answered no");
        ServoAtHand at(c.servo);
        const std::vector<std::uint8_t> blockBefore(at.rig.session.ParamBlock().begin(),
                                                    at.rig.session.ParamBlock().end());
        at.rig.view.log.clear();
        at.rig.view.shown.clear();
        at.rig.platform.openAnswers.push_back(path);
        at.rig.platform.confirmAnswers.push_back(yes);

        at.rig.buttons.Open();

        const bool asked = c.outcome == OpenOutcome::OtherServo;
        const bool shown = c.outcome == OpenOutcome::Shown || (asked && yes);
        EXPECT_EQ(at.rig.platform.confirmations.size(), asked ? 1u : 0u);
        EXPECT_EQ(at.rig.view.shown.size(), shown && link::Describe(c.servo).hasEditors ? 1u : 0u);
        if (asked) {
            const std::string fileName = link::TakeServoName(
                std::span(file).subspan(link::Describe(c.servo).identityInBlock->name, 8));
            ASSERT_FALSE(fileName.empty());
            const std::string servoName = at.rig.state.ServoName;
            ASSERT_THAT(at.rig.view.log, ElementsAre(HasSubstr("\"" + fileName + "\"")));
            EXPECT_THAT(at.rig.view.log[0], HasSubstr("\"" + servoName + "\""));
            EXPECT_THAT(at.rig.platform.confirmations[0].first, HasSubstr(fileName));
            EXPECT_THAT(at.rig.platform.confirmations[0].first, HasSubstr(servoName));
        } else if (c.outcome == OpenOutcome::WrongFile) {
            EXPECT_THAT(at.rig.view.log, ElementsAre("Incorrect config file,please check it."));
        } else {
            EXPECT_THAT(at.rig.view.log, IsEmpty());
        }
        if (!shown) {
            EXPECT_EQ(HexBytes(std::vector<std::uint8_t>(at.rig.session.ParamBlock().begin(),
                                                         at.rig.session.ParamBlock().end())),
                      HexBytes(blockBefore))
                << "a refused file does not replace the working block";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachFamily, FileIntoServoTest, ::testing::ValuesIn(FileCases), [](const auto& info) {
    return std::string(FamilyName(info.param.file)) + "FileInto" + FamilyName(info.param.servo);
});

TEST(ServoFiles, AFileWithoutANameOpensAsBefore) {
    TempDir dir;
    ServoAtHand at(ServoFamily::FamilyA);
    std::vector<std::uint8_t> file = FileSavedWith(ServoFamily::FamilyC, dir);
    const std::size_t nameAt = link::Describe(ServoFamily::FamilyA).identityInBlock->name;
    std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(nameAt), 8, 0);
    at.rig.view.shown.clear();
    at.rig.platform.openAnswers.push_back(dir.Write("nameless.svo", file));
    at.rig.buttons.Open();
    EXPECT_THAT(at.rig.platform.confirmations, IsEmpty());
    ASSERT_EQ(at.rig.view.shown.size(), 1u);
    EXPECT_EQ(HexBytes(at.rig.view.shown[0].bytes), HexBytes(file));
}

// Read and Save with a FamilyB servo, then with a FamilyA servo swapped in: the FamilyA file
// holds nothing of the FamilyB block, and the tool opens it again.
TEST(ServoFiles, SaveAfterAServoSwapWritesNoByteOfTheEarlierBlock) {
    TempDir dir;
    ServoAtHand at(ServoFamily::FamilyB);
    // The FamilyB servo's block in the working block, as a Write or the command line's read -o leaves it.
    at.rig.session.PutWorkingBlock(ServoFamily::FamilyB, at.servo->block);
    const std::vector<std::uint8_t> b = at.Save(dir.File("b.svo"));
    ASSERT_EQ(b.size(), 95u);
    ASSERT_EQ(b[93], 0x56);

    at.SwapIn(ServoFamily::FamilyA);
    ASSERT_EQ(at.rig.state.CurrentFamily, ServoFamily::FamilyA);
    const std::vector<std::uint8_t> a = at.Save(dir.File("a.svo"));
    ASSERT_EQ(a.size(), 95u);
    EXPECT_FALSE(a[93] == 0x56 && a[94] == 0x33) << HexBytes(a);
    for (std::size_t i = 0; i < 43; ++i)
        if (b[i] != 0) {
            EXPECT_NE(a[i], b[i]) << "byte " << i << " of the FamilyB block reached the FamilyA file";
        }

    at.rig.view.log.clear();
    at.rig.platform.openAnswers.push_back(dir.File("a.svo"));
    at.rig.buttons.Open();
    EXPECT_THAT(at.rig.view.log, IsEmpty());
}

TEST(ServoFiles, SaveGivesANameWithoutAnExtensionSvo) {
    struct Case {
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {{"plane", "plane.svo"},
                          {"plane.svo", "plane.svo"},
                          {"plane.json", "plane.json"},
                          {"plane.svc", "plane.svc"},
                          {"my.folder/plane", "my.folder/plane.svo"},
                          {".plane", ".plane.svo"}};
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "my.folder");
    ServoAtHand at(ServoFamily::FamilyA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        at.rig.platform.saveAnswers.push_back(dir.File(c.chosen));
        at.rig.buttons.Save();
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / c.saved));
        ASSERT_TRUE(at.rig.buttons.LastFile());
        EXPECT_EQ(at.rig.buttons.LastFile()->path, dir.File(c.saved));
    }
}

TEST(ServoFiles, SaveWithNothingToSaveSaysSoBeforeTheDialog) {
    ServoAtHand at(ServoFamily::FamilyE);
    at.rig.view.log.clear();
    at.rig.buttons.Save();
    EXPECT_THAT(at.rig.platform.saveFilterIndexes, IsEmpty()) << "no dialog";
    EXPECT_THAT(at.rig.view.log, ElementsAre("No parameters to save."));
    EXPECT_FALSE(at.rig.buttons.LastFile());
}

} // namespace
} // namespace servo::testing
