/*
 * Tests the Open and Save of raw parameter files through a LinkRig. The scripted platform answers
 * the file dialogs, the buttons run Open or Save, and the recording view collects log lines, shown
 * blocks and the families whose editors were applied. Each test sets the current family on the rig
 * state before pressing a button, because the family decides the accepted file size (22 bytes for
 * FamilyD, 95 for the others tested), the FamilyB marker rule and how many bytes a Save writes.
 * The fixture fills the working block with 0xEE so any stored byte shows, and makes the editors
 * set byte 1 to 0x77 so a saved file proves they ran first.
 */
#include "files/ParameterFiles.h"

#include "files/AtomicWrite.h"
#include "support/HexBytes.h"
#include "support/LimitedDisk.h"
#include "support/LinkRig.h"
#include "support/TempDir.h"

#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace servo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds a counting pattern that wraps past 255, so Bytes(4, 254) is FE FF 00 01 and neighbouring
// positions of a file always differ.
std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

class ParameterFilesTest : public ::testing::Test {
protected:
    ParameterFilesTest() {
        // 0xEE is the mark BlockUntouched looks for; the 95-byte files opened here count up from
        // 1, 3, 5 or 9 and never reach 0xEE, so no stored byte can pass for untouched.
        std::ranges::fill(paramBlock, 0xEE);
        // The editors own byte 1 of every family in this fixture.
        rig.view.applyEditors = [](ServoFamily, std::span<std::uint8_t> block) { block[1] = 0x77; };
    }

    // The family must be set before the press because it picks the expected size and marker rule;
    // every call writes over the same in.svo in the test folder.
    void Open(ServoFamily family, const std::vector<std::uint8_t>& file) {
        rig.state.CurrentFamily = family;
        rig.platform.openAnswers.push_back(dir.Write("in.svo", file));
        rig.buttons.Open();
    }
    // Returns the bytes on disk after the press, which are the old ones when Save wrote nothing.
    std::vector<std::uint8_t> Save(ServoFamily family, const std::string& name = "out.svo") {
        rig.state.CurrentFamily = family;
        rig.platform.saveAnswers.push_back(dir.File(name));
        rig.buttons.Save();
        return TempDir::Read(dir.File(name));
    }
    // True only while all 95 bytes still hold the constructor's 0xEE fill.
    bool BlockUntouched() const {
        return std::all_of(paramBlock.begin(), paramBlock.end(), [](auto b) { return b == 0xEE; });
    }

    // The entries of the folder, to tell that no temporary file is left.
    std::ptrdiff_t FilesInFolder() const {
        return std::distance(std::filesystem::directory_iterator(dir.Path()), {});
    }

    LinkRig rig;
    TempDir dir;
    // Lets a test cap through room how many bytes a write may put on disk.
    LimitedDisk& disk = rig.disk;
    // Fixed 95-byte view of the session's working block: writes through it change what Save
    // writes, and reads see what Open stored.
    std::span<std::uint8_t, 95> paramBlock = rig.session.ParamBlock();
};

// A family paired with a file size that family must refuse.
struct WrongSizeCase {
    ServoFamily family;
    std::size_t size;
};

// Lets gtest print a failing case as family and size instead of raw struct bytes.
void PrintTo(const WrongSizeCase& c, std::ostream* os) {
    *os << FamilyName(c.family) << ", a file of " << c.size << " bytes";
}

class WrongSizeTest : public ParameterFilesTest, public ::testing::WithParamInterface<WrongSizeCase> {};

// Each refusal logs exactly one line, stores no byte and shows nothing.
TEST_P(WrongSizeTest, AFileOfTheWrongSizeIsRefusedAndChangesNothing) {
    Open(GetParam().family, Bytes(GetParam().size, 1));
    EXPECT_THAT(rig.view.log, ElementsAre("Incorrect config file,please check it."));
    EXPECT_TRUE(BlockUntouched());
    EXPECT_TRUE(rig.view.shown.empty());
}

// 95 bytes is too many for FamilyD and 22 too few for FamilyA; 94 and 96 sit one either side of
// 95; FamilyNone refuses even an empty file; a 1 MiB file is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WrongSizeTest,
    ::testing::Values(WrongSizeCase{ServoFamily::FamilyD, 95}, WrongSizeCase{ServoFamily::FamilyA, 22},
                      WrongSizeCase{ServoFamily::FamilyB, 94}, WrongSizeCase{ServoFamily::FamilyC, 96},
                      WrongSizeCase{ServoFamily::FamilyNone, 0},
                      WrongSizeCase{ServoFamily::FamilyA, 1 << 20}),
    [](const auto& info) {
        // Gives names such as FamilyD_95Bytes, which gtest accepts only if FamilyName returns
        // letters, digits or underscores.
        return std::string(FamilyName(info.param.family)) + "_" + std::to_string(info.param.size) + "Bytes";
    });

TEST_F(ParameterFilesTest, TheFamilyBMarkerSeparatesFamilyBFilesFromFamilyAFiles) {
    std::vector<std::uint8_t> familyB = Bytes(95, 3);
    // The comma operator makes this one statement that sets both marker bytes.
    familyB[93] = 0x56, familyB[94] = 0x33;
    std::vector<std::uint8_t> familyA = Bytes(95, 5);

    // A FamilyA servo refuses a file that carries the FamilyB marker.
    Open(ServoFamily::FamilyA, familyB);
    EXPECT_THAT(rig.view.log, ElementsAre("Incorrect config file,please check it."));
    EXPECT_TRUE(BlockUntouched()) << "a refused file does not replace the block";
    // A FamilyB servo refuses a 95-byte file without the marker, which adds the second log line.
    Open(ServoFamily::FamilyB, familyA);
    EXPECT_EQ(rig.view.log.size(), 2u);
    EXPECT_TRUE(rig.view.shown.empty());

    Open(ServoFamily::FamilyB, familyB);
    ASSERT_EQ(rig.view.shown.size(), 1u);
    EXPECT_EQ(rig.view.shown[0].family, ServoFamily::FamilyB);
    // Only the first 43 bytes of a FamilyB file are shown, although the marker test sees bytes 93
    // and 94 stored too.
    EXPECT_EQ(rig.view.shown[0].bytes, std::vector<std::uint8_t>(familyB.begin(), familyB.begin() + 43));
    Open(ServoFamily::FamilyA, familyA);
    EXPECT_EQ(rig.view.shown.back().bytes, familyA);
    // FamilyC neither needs nor refuses the marker.
    Open(ServoFamily::FamilyC, familyB);
    EXPECT_EQ(rig.view.shown.back().family, ServoFamily::FamilyC) << "FamilyC takes any 95-byte file";
    // Still two lines: the three accepted Opens added none.
    EXPECT_EQ(rig.view.log.size(), 2u) << "a good Open logs nothing";
}

// Bytes 93 and 94 of a 95-byte file, 56 33, mark a FamilyB file; one of them alone marks nothing.
struct MarkerCase {
    ServoFamily family;
    std::array<std::uint8_t, 2> marker; // bytes 93 and 94
    // Whether the Open must accept the file.
    bool taken;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << FamilyName(c.family) << ", bytes 93-94 " << HexBytes(c.marker) << ": "
        << (c.taken ? "taken" : "refused");
}

class FamilyBMarkerTest : public ParameterFilesTest, public ::testing::WithParamInterface<MarkerCase> {};

// Every case starts from Bytes(95, 3), so the cases differ only in bytes 93 and 94.
TEST_P(FamilyBMarkerTest, OnlyBothMarkerBytesMakeAFamilyBFile) {
    const MarkerCase& c = GetParam();
    std::vector<std::uint8_t> file = Bytes(95, 3);
    file[93] = c.marker[0];
    file[94] = c.marker[1];
    Open(c.family, file);
    if (c.taken) {
        EXPECT_TRUE(rig.view.log.empty());
        ASSERT_EQ(rig.view.shown.size(), 1u);
        EXPECT_EQ(rig.view.shown[0].family, c.family);
        // An accepted file is stored whole, marker included, not only the part that is shown.
        EXPECT_EQ(paramBlock[93], c.marker[0]);
        EXPECT_EQ(paramBlock[94], c.marker[1]);
    } else {
        EXPECT_THAT(rig.view.log, ElementsAre("Incorrect config file,please check it."));
        EXPECT_TRUE(BlockUntouched());
        EXPECT_TRUE(rig.view.shown.empty());
    }
}

// FamilyB needs 56 then 33 in that order, and swapped bytes fail; FamilyA refuses only the full
// pair, so one marker byte alone still passes.
INSTANTIATE_TEST_SUITE_P(Markers, FamilyBMarkerTest,
                         ::testing::Values(MarkerCase{ServoFamily::FamilyB, {0x56, 0x33}, true},
                                           MarkerCase{ServoFamily::FamilyB, {0x56, 0x00}, false},
                                           MarkerCase{ServoFamily::FamilyB, {0x00, 0x33}, false},
                                           MarkerCase{ServoFamily::FamilyB, {0x33, 0x56}, false},
                                           MarkerCase{ServoFamily::FamilyA, {0x56, 0x33}, false},
                                           MarkerCase{ServoFamily::FamilyA, {0x56, 0x00}, true},
                                           MarkerCase{ServoFamily::FamilyA, {0x00, 0x33}, true}),
                         [](const auto& info) {
                             // Names such as FamilyB_5633: the marker in hex with no separator.
                             return std::string(FamilyName(info.param.family)) + "_" +
                                    HexBytes(info.param.marker, "");
                         });

// FamilyD stores its 22 bytes at the start of the block: byte 21 holds 9 + 21 = 30 and byte 22
// keeps the fill.
TEST_F(ParameterFilesTest, FamilyDFilesAre22Bytes) {
    Open(ServoFamily::FamilyD, Bytes(22, 9));
    ASSERT_EQ(rig.view.shown.size(), 1u);
    EXPECT_EQ(rig.view.shown[0].bytes, Bytes(22, 9));
    EXPECT_EQ(paramBlock[21], 9 + 21);
    EXPECT_EQ(paramBlock[22], 0xEE);
}

// FamilyE and FamilyNone have no editors that show a block, so the file is stored but nothing is
// shown or logged.
TEST_F(ParameterFilesTest, WithoutAShowingFamilyAFileIsOnlyRead) {
    for (ServoFamily family : {ServoFamily::FamilyE, ServoFamily::FamilyNone}) {
        // Refilling each pass keeps the first family's stored bytes from satisfying the check for
        // the second.
        std::ranges::fill(paramBlock, 0xEE);
        Open(family, Bytes(95, 1));
        // Byte 94 of Bytes(95, 1) is 1 + 94 = 95, so the whole file was stored.
        EXPECT_EQ(paramBlock[94], 95);
        EXPECT_TRUE(rig.view.shown.empty());
        EXPECT_TRUE(rig.view.log.empty());
    }
}

// With no family whose editors make a block, Save has nothing to write: the chosen file keeps
// what it holds (or is not created), and the log says why nothing happened.
TEST_F(ParameterFilesTest, SaveWithNothingToWriteLeavesTheTargetAlone) {
    // Bytes(95, 40) differs from the 0xEE block, so any write over kept.svo would show.
    const std::vector<std::uint8_t> existing = Bytes(95, 40);
    for (ServoFamily family : {ServoFamily::FamilyE, ServoFamily::FamilyNone}) {
        SCOPED_TRACE(static_cast<int>(family));
        // Clearing per family makes the two-line check count only this family's two Saves.
        rig.view.log.clear();
        dir.Write("kept.svo", existing);
        EXPECT_EQ(Save(family, "kept.svo"), existing);
        Save(family, "new.svo");
        EXPECT_FALSE(std::filesystem::exists(dir.File("new.svo"))) << "no file is created";
        EXPECT_THAT(rig.view.log, ElementsAre("No parameters to save.", "No parameters to save."));
        EXPECT_TRUE(rig.view.applied.empty());
        // Only kept.svo is left: no new file and no temporary file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
    // Having nothing to write is logged, not shown as an error.
    EXPECT_TRUE(rig.platform.errors.empty());
}

// The editors set byte 1, so a[1] is 0x77 while a[0] keeps the 0xEE fill.
TEST_F(ParameterFilesTest, SaveWritesTheBlockAfterTheEditorsPerFamily) {
    std::vector<std::uint8_t> a = Save(ServoFamily::FamilyA);
    ASSERT_EQ(a.size(), 95u);
    EXPECT_EQ(a[1], 0x77);
    EXPECT_EQ(a[0], 0xEE);
    EXPECT_THAT(rig.platform.saveFilterIndexes, ElementsAre(1));

    std::vector<std::uint8_t> d = Save(ServoFamily::FamilyD, "d.svo");
    // FamilyD writes only its 22 bytes.
    EXPECT_EQ(d.size(), 22u);

    // A 0x10 fill shows which FamilyB bytes come from the block and which Save sets itself.
    std::ranges::fill(paramBlock, 0x10);
    std::vector<std::uint8_t> b = Save(ServoFamily::FamilyB, "b.svc");
    ASSERT_EQ(b.size(), 95u);
    EXPECT_EQ(b[1], 0x77);
    EXPECT_EQ(b[50], 0x00) << "bytes 43..92 are not FamilyB's block: zero whatever the working block holds";
    // Save writes the FamilyB marker itself, although the block holds 0x10 at bytes 93 and 94.
    EXPECT_EQ(b[93], 0x56);
    EXPECT_EQ(b[94], 0x33);
    // The editors ran once per Save, in the order of the presses.
    EXPECT_THAT(rig.view.applied,
                ElementsAre(ServoFamily::FamilyA, ServoFamily::FamilyD, ServoFamily::FamilyB));
}

TEST_F(ParameterFilesTest, SaveReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    dir.Write("out.svo", Bytes(10, 0));
    EXPECT_EQ(Save(ServoFamily::FamilyC).size(), 95u);
    // One entry only: the 10 old bytes were replaced by 95 and no temporary file stayed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Save puts a new file in the old one's place rather than writing over its bytes: another name
// of the old file, a hard link as backup tools make them, keeps the old bytes.
TEST_F(ParameterFilesTest, SaveLeavesASecondLinkToTheOldFileWithTheOldBytes) {
    const std::vector<std::uint8_t> old = Bytes(95, 100);
    dir.Write("out.svo", old);
    std::error_code linked;
    // The second name shares the old file's data; if the folder cannot take hard links, the ASSERT
    // stops the test.
    std::filesystem::create_hard_link(dir.File("out.svo"), dir.File("backup.svo"), linked);
    ASSERT_FALSE(linked) << linked.message();
    std::ranges::fill(paramBlock, 0x10);

    const std::vector<std::uint8_t> saved = Save(ServoFamily::FamilyA);

    ASSERT_EQ(saved.size(), 95u);
    EXPECT_EQ(saved[0], 0x10);
    EXPECT_EQ(saved[1], 0x77);
    EXPECT_EQ(HexBytes(TempDir::Read(dir.File("backup.svo"))), HexBytes(old))
        << "the old file is not written over";
    // A link count of 1 shows out.svo is a new file that no longer shares data with backup.svo.
    EXPECT_EQ(std::filesystem::hard_link_count(dir.File("out.svo")), 1u);
}

TEST_F(ParameterFilesTest, SaveAndOpenTakeANameBeyondAscii) {
    const std::string name = "Servo Ünité ß € ш 日本.svo"; // UTF-8, as the dialogs hand names over
    EXPECT_EQ(Save(ServoFamily::FamilyA, name).size(), 95u);
    // The file is looked up through the path built from the UTF-8 name rather than the raw string.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / PathOfUtf8(name)));
    EXPECT_EQ(FilesInFolder(), 1) << "no temporary file left";

    // Opens by path without the dialog; the family is still FamilyA from the Save.
    rig.session.Open(dir.File(name));
    EXPECT_TRUE(rig.platform.errors.empty());
    ASSERT_EQ(rig.view.shown.size(), 1u);
    // The 0x77 the editors put at byte 1 survived the round trip.
    EXPECT_EQ(rig.view.shown[0].bytes[1], 0x77);
}

TEST_F(ParameterFilesTest, AFailedSaveShowsTheReasonAndKeepsTheOldFile) {
    const std::vector<std::uint8_t> old = Bytes(30, 100);
    dir.Write("out.svo", old);
    disk.room = 50; // the disk is full after 50 of the 95 bytes
    std::vector<std::uint8_t> after = Save(ServoFamily::FamilyA);

    // The 30 old bytes are intact, with no 50-byte partial file in their place.
    EXPECT_EQ(after, old);
    ASSERT_EQ(rig.platform.errors.size(), 1u);
    // The error names the step and carries the system's reason text.
    EXPECT_THAT(rig.platform.errors[0], HasSubstr("Cannot create file"));
    EXPECT_THAT(rig.platform.errors[0], HasSubstr("No space left on device"));
    EXPECT_EQ(FilesInFolder(), 1) << "no temporary file left";

    // With the cap removed, a folder that does not exist fails on its own and adds a second error.
    disk.room.reset();
    rig.session.Save(dir.File("no/such/folder/x.svo"), rig.view);
    EXPECT_EQ(rig.platform.errors.size(), 2u);
}

#ifndef _WIN32
// The system's own refusal, where a process can be given a file size limit.
TEST_F(ParameterFilesTest, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
    const std::vector<std::uint8_t> old = Bytes(30, 100);
    dir.Write("out.svo", old);
    // Writes beyond 50 bytes fail, as on a full disk.
    rlimit previous{};
    // previous is put back right after the Save, so the limit reaches no other test.
    getrlimit(RLIMIT_FSIZE, &previous);
    // SIGXFSZ is ignored because otherwise a write past the limit would end the test process
    // instead of failing the write.
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, so setrlimit can raise it back to previous.
    small.rlim_cur = 50;
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<std::uint8_t> after = Save(ServoFamily::FamilyA);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(after, old);
    ASSERT_EQ(rig.platform.errors.size(), 1u);
    EXPECT_THAT(rig.platform.errors[0], HasSubstr("Cannot create file"));
    EXPECT_EQ(FilesInFolder(), 1) << "no temporary file left";

    // The limit is already restored, so this failure comes from the missing folder alone.
    rig.session.Save(dir.File("no/such/folder/x.svo"), rig.view);
    EXPECT_EQ(rig.platform.errors.size(), 2u);
}
#endif

// A missing file and a folder each fail to open: two errors, no log line and the block untouched.
TEST_F(ParameterFilesTest, AFileThatCannotBeOpenedShowsTheReasonAndChangesNothing) {
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    for (std::string path : {dir.File("missing.svo"), dir.Path().string()}) {
        rig.session.Open(path);
    }
    EXPECT_EQ(rig.platform.errors.size(), 2u);
    EXPECT_TRUE(BlockUntouched());
    EXPECT_TRUE(rig.view.log.empty());
}

// No dialog answers are queued, so both dialogs come back cancelled.
TEST_F(ParameterFilesTest, ACancelledDialogDoesNothing) {
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    rig.buttons.Open();
    rig.buttons.Save();
    EXPECT_TRUE(rig.view.log.empty());
    EXPECT_TRUE(rig.view.applied.empty());
    EXPECT_TRUE(BlockUntouched());
}

class SaveKeywordTest : public ParameterFilesTest {
protected:
    // Save as the window maps it: with Shift held, the keyword in the typed text first.
    void SaveWithShift(const std::string& typed, bool shift = true) {
        rig.view.typed = typed;
        // SaveKeywordIn finds the keyword, which runs only with Shift held; when EndsSave is true
        // for it nothing is saved, otherwise the save to k.svo follows.
        if (const auto keyword = files::SaveKeywordIn(typed); keyword && shift) {
            rig.session.RunServiceKeyword(*keyword);
            if (files::EndsSave(*keyword))
                return;
        }
        rig.session.Save(dir.File("k.svo"), rig.view);
    }
    // Whether the save reached k.svo.
    bool Saved() const { return std::filesystem::exists(dir.File("k.svo")); }
};

// kv271 (FamilyD) wins although kv614 (FamilyA) comes first in the text; the shown block is 22
// zero bytes on the Main page, and nothing is saved or logged.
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

// kv615 moves to FamilyB and shows a 43-byte block; kvtra shows the FamilyC page but leaves
// FamilyA as the current family.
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

// Without Shift, kv271 is plain text and the file is saved; upper-case KV271 is no keyword either.
TEST_F(SaveKeywordTest, KeywordsCountOnlyWithShiftAndInTheirExactCase) {
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    SaveWithShift("kv271", false);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA);
    // Removing k.svo lets the next Saved() see the second save alone.
    std::filesystem::remove(dir.File("k.svo"));
    SaveWithShift("KV271 no keyword here");
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(rig.view.shown.empty());
}

TEST_F(SaveKeywordTest, TheRedLedKeywordSendsTheLedCommandThenSaves) {
    rig.adapter.vendorName = "Generic"; // no vendor test for this keyword
    // The adapter is plugged so the LED command has somewhere to go.
    rig.PlugAdapter();
    rig.state.CurrentFamily = ServoFamily::FamilyA;
    SaveWithShift("kvhumb");
    // One LED command, colour 'r', and then the save happens as usual.
    EXPECT_THAT(rig.adapter.ledColours, ElementsAre('r'));
    EXPECT_TRUE(Saved());
}

TEST_F(SaveKeywordTest, TheResetKeywordSendsTheResetAndSavesNothing) {
    rig.PlugAdapter();
    // kvdanor sends one reset command and stops the save.
    SaveWithShift("kvdanor");
    EXPECT_EQ(rig.adapter.resetCommands, 1);
    EXPECT_FALSE(Saved());
}

// kvpim counts the visible log up to 99% over 99 repaints, each followed by a sleep of 20,
// replacing the visible text while the hidden log keeps V3.0.0.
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
