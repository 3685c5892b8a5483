#include "files/ParameterFiles.h"

#include "files/AtomicWrite.h"
#include "support/LinkRig.h"
#include "support/TempDir.h"

#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace servo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

class ParameterFilesTest : public ::testing::Test {
protected:
    ParameterFilesTest() {
        paramBlock.fill(0xEE);
        // The editors own byte 1 of every family in this fixture.
        rig.view.applyEditors = [](ServoFamily, std::span<std::uint8_t> block) { block[1] = 0x77; };
    }

    void Open(ServoFamily family, const std::vector<std::uint8_t>& file) {
        rig.state.CurrentFamily = family;
        rig.platform.openAnswers.push_back(dir.Write("in.svo", file));
        files.imgOpenClick();
    }
    std::vector<std::uint8_t> Save(ServoFamily family, const std::string& name = "out.svo") {
        rig.state.CurrentFamily = family;
        rig.platform.saveAnswers.push_back(dir.File(name));
        files.imgSaveClick();
        return TempDir::Read(dir.File(name));
    }
    bool BlockUntouched() const {
        return std::all_of(paramBlock.begin(), paramBlock.end(), [](auto b) { return b == 0xEE; });
    }

    LinkRig rig;
    TempDir dir;
    std::array<std::uint8_t, 95> paramBlock{};
    files::ParameterFiles files{rig.state, paramBlock, rig.adapterLink, rig.view, rig.platform};
};

struct WrongSizeCase {
    ServoFamily family;
    std::size_t size;
};

class WrongSizeTest : public ParameterFilesTest, public ::testing::WithParamInterface<WrongSizeCase> {};

TEST_P(WrongSizeTest, AFileOfTheWrongSizeIsRefusedAndChangesNothing) {
    Open(GetParam().family, Bytes(GetParam().size, 1));
    EXPECT_THAT(rig.view.log, ElementsAre("Incorrect config file,please check it."));
    EXPECT_TRUE(BlockUntouched());
    EXPECT_TRUE(rig.view.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WrongSizeTest,
                         ::testing::Values(WrongSizeCase{ServoFamily::FamilyD, 95},
                                           WrongSizeCase{ServoFamily::FamilyA, 22},
                                           WrongSizeCase{ServoFamily::FamilyB, 94},
                                           WrongSizeCase{ServoFamily::FamilyC, 96},
                                           WrongSizeCase{ServoFamily::FamilyNone, 0},
                                           WrongSizeCase{ServoFamily::FamilyA, 1 << 20}));

TEST_F(ParameterFilesTest, TheFamilyBMarkerSeparatesFamilyBFilesFromFamilyAFiles) {
    std::vector<std::uint8_t> familyB = Bytes(95, 3);
    familyB[93] = 0x56, familyB[94] = 0x33;
    std::vector<std::uint8_t> familyA = Bytes(95, 5);

    Open(ServoFamily::FamilyA, familyB);
    EXPECT_THAT(rig.view.log, ElementsAre("Incorrect config file,please check it."));
    EXPECT_TRUE(BlockUntouched()) << "a refused file does not replace the block";
    Open(ServoFamily::FamilyB, familyA);
    EXPECT_EQ(rig.view.log.size(), 2u);
    EXPECT_TRUE(rig.view.shown.empty());

    Open(ServoFamily::FamilyB, familyB);
    ASSERT_EQ(rig.view.shown.size(), 1u);
    EXPECT_EQ(rig.view.shown[0].family, ServoFamily::FamilyB);
    EXPECT_EQ(rig.view.shown[0].bytes, std::vector<std::uint8_t>(familyB.begin(), familyB.begin() + 43));
    Open(ServoFamily::FamilyA, familyA);
    EXPECT_EQ(rig.view.shown.back().bytes, familyA);
    Open(ServoFamily::FamilyC, familyB);
    EXPECT_EQ(rig.view.shown.back().family, ServoFamily::FamilyC) << "FamilyC takes any 95-byte file";
    EXPECT_EQ(rig.view.log.size(), 2u) << "a good Open logs nothing";
}

TEST_F(ParameterFilesTest, FamilyDFilesAre22Bytes) {
    Open(ServoFamily::FamilyD, Bytes(22, 9));
    ASSERT_EQ(rig.view.shown.size(), 1u);
    EXPECT_EQ(rig.view.shown[0].bytes, Bytes(22, 9));
    EXPECT_EQ(paramBlock[21], 9 + 21);
    EXPECT_EQ(paramBlock[22], 0xEE);
}

TEST_F(ParameterFilesTest, WithoutAShowingFamilyAFileIsOnlyRead) {
    for (ServoFamily family : {ServoFamily::FamilyE, ServoFamily::FamilyNone}) {
        paramBlock.fill(0xEE);
        Open(family, Bytes(95, 1));
        EXPECT_EQ(paramBlock[94], 95);
        EXPECT_TRUE(rig.view.shown.empty());
        EXPECT_TRUE(rig.view.log.empty());
    }
}

// With no family whose editors make a block, Save has nothing to write: the chosen file keeps
// what it holds (or is not created), and the log says why nothing happened.
TEST_F(ParameterFilesTest, SaveWithNothingToWriteLeavesTheTargetAlone) {
    const std::vector<std::uint8_t> existing = Bytes(95, 40);
    for (ServoFamily family : {ServoFamily::FamilyE, ServoFamily::FamilyNone}) {
        SCOPED_TRACE(static_cast<int>(family));
        rig.view.log.clear();
        dir.Write("kept.svo", existing);
        EXPECT_EQ(Save(family, "kept.svo"), existing);
        Save(family, "new.svo");
        EXPECT_FALSE(std::filesystem::exists(dir.File("new.svo"))) << "no file is created";
        EXPECT_THAT(rig.view.log, ElementsAre("No parameters to save.", "No parameters to save."));
        EXPECT_TRUE(rig.view.applied.empty());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
    EXPECT_TRUE(rig.platform.errors.empty());
}

TEST_F(ParameterFilesTest, SaveWritesTheBlockAfterTheEditorsPerFamily) {
    std::vector<std::uint8_t> a = Save(ServoFamily::FamilyA);
    ASSERT_EQ(a.size(), 95u);
    EXPECT_EQ(a[1], 0x77);
    EXPECT_EQ(a[0], 0xEE);
    EXPECT_THAT(rig.platform.saveFilterIndexes, ElementsAre(1));

    std::vector<std::uint8_t> d = Save(ServoFamily::FamilyD, "d.svo");
    EXPECT_EQ(d.size(), 22u);

    paramBlock.fill(0x10);
    std::vector<std::uint8_t> b = Save(ServoFamily::FamilyB, "b.svc");
    ASSERT_EQ(b.size(), 95u);
    EXPECT_EQ(b[1], 0x77);
    EXPECT_EQ(b[50], 0x10) << "bytes 43..92 are whatever the block holds";
    EXPECT_EQ(b[93], 0x56);
    EXPECT_EQ(b[94], 0x33);
    EXPECT_THAT(rig.view.applied,
                ElementsAre(ServoFamily::FamilyA, ServoFamily::FamilyD, ServoFamily::FamilyB));
}

TEST_F(ParameterFilesTest, SaveReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    dir.Write("out.svo", Bytes(10, 0));
    EXPECT_EQ(Save(ServoFamily::FamilyC).size(), 95u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(ParameterFilesTest, AFailedSaveShowsTheReasonAndKeepsTheOldFile) {
    const std::vector<std::uint8_t> old = Bytes(30, 100);
    dir.Write("out.svo", old);
    // Writes beyond 50 bytes fail, as on a full disk.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 50;
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<std::uint8_t> after = Save(ServoFamily::FamilyA);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(after, old);
    ASSERT_EQ(rig.platform.errors.size(), 1u);
    EXPECT_THAT(rig.platform.errors[0], HasSubstr("Cannot create file"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file left";

    rig.platform.saveAnswers.push_back(dir.File("no/such/folder/x.svo"));
    files.imgSaveClick();
    EXPECT_EQ(rig.platform.errors.size(), 2u);
}

TEST_F(ParameterFilesTest, AFileThatCannotBeOpenedShowsTheReasonAndChangesNothing) {
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    for (std::string path : {dir.File("missing.svo"), dir.Path().string()}) {
        rig.platform.openAnswers.push_back(path);
        files.imgOpenClick();
    }
    EXPECT_EQ(rig.platform.errors.size(), 2u);
    EXPECT_TRUE(BlockUntouched());
    EXPECT_TRUE(rig.view.log.empty());
}

TEST_F(ParameterFilesTest, ACancelledDialogDoesNothing) {
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    files.imgOpenClick();
    files.imgSaveClick();
    EXPECT_TRUE(rig.view.log.empty());
    EXPECT_TRUE(rig.view.applied.empty());
    EXPECT_TRUE(BlockUntouched());
}

class SaveKeywordTest : public ParameterFilesTest {
protected:
    void SaveWithShift(const std::string& typed, bool shift = true) {
        rig.view.typed = typed;
        rig.platform.shift = shift;
        rig.platform.saveAnswers.push_back(dir.File("k.svo"));
        files.imgSaveClick();
    }
    bool Saved() const { return std::filesystem::exists(dir.File("k.svo")); }
};

TEST_F(SaveKeywordTest, TheFamilyDSwitchWinsOverTheFamilyASwitch) {
    rig.state.CurrentFamily = ServoFamily::FamilyC;
    SaveWithShift("xx kv614 yy kv271");
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyD);
    ASSERT_EQ(rig.view.shown.size(), 1u);
    EXPECT_EQ(rig.view.shown[0].family, ServoFamily::FamilyD);
    EXPECT_EQ(rig.view.shown[0].bytes, std::vector<std::uint8_t>(22, 0));
    EXPECT_THAT(rig.view.pages, ElementsAre(link::ParamPage::Main));
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(rig.view.log.empty());
}

TEST_F(SaveKeywordTest, FamilySwitchesShowAScratchBlockOfTheirFamily) {
    SaveWithShift("kv615");
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyB);
    EXPECT_EQ(rig.view.shown.back().bytes.size(), 43u);
    SaveWithShift("kv614");
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA);
    SaveWithShift("kvtra");
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA) << "the FamilyC page leaves the family";
    EXPECT_EQ(rig.view.shown.back().family, ServoFamily::FamilyC);
    EXPECT_EQ(rig.view.pages.back(), link::ParamPage::FamilyC);
    EXPECT_FALSE(Saved());
}

TEST_F(SaveKeywordTest, KeywordsCountOnlyWithShiftAndInTheirExactCase) {
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    SaveWithShift("kv271", false);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA);
    std::filesystem::remove(dir.File("k.svo"));
    SaveWithShift("KV271 no keyword here");
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(rig.view.shown.empty());
}

TEST_F(SaveKeywordTest, TheRedLedKeywordSendsTheLedCommandThenSaves) {
    rig.adapter.vendorName = "Generic"; // no vendor test for this keyword
    rig.PlugAdapter();
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    SaveWithShift("kvhumb");
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre('r'));
    EXPECT_TRUE(Saved());
}

TEST_F(SaveKeywordTest, TheResetKeywordSendsTheResetAndSavesNothing) {
    rig.PlugAdapter();
    SaveWithShift("kvdanor");
    EXPECT_EQ(rig.adapter.resetCommands, 1);
    EXPECT_FALSE(Saved());
}

TEST_F(SaveKeywordTest, TheLogDisplayTestLeaves99PercentInTheVisibleLogOnly) {
    rig.view.LogMessage("V3.0.0");
    SaveWithShift("kvpim");
    EXPECT_THAT(rig.view.visible, ElementsAre("99%"));
    EXPECT_EQ(rig.view.VisibleLogText(), "99%") << "what the user typed is gone";
    EXPECT_THAT(rig.view.log, ElementsAre("V3.0.0")) << "the hidden log is not touched";
    EXPECT_EQ(rig.view.repaints, 99);
    EXPECT_EQ(rig.platform.sleeps, std::vector<int>(99, 20));
    EXPECT_FALSE(Saved());
}

} // namespace
} // namespace servo::testing
