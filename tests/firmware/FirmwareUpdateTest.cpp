/*
 * Tests of the firmware update, run against UpdateRig's simulated adapter, boot loader, platform
 * and view. The fixture marks where the log, reports, LED commands, resets and sleeps stood just
 * before Update, so every check sees only what the update added. A parameterised table drives each
 * exit of the update. Every case arranges the rig, lists the non-progress log lines, and gives the
 * Effects on LEDs, resets, the poll timer, state flags and the boot loader. Further tests cover
 * the summary questions, request framing, records, progress on a long file, temporary files and
 * the adapter mode switch.
 */
#include "firmware/FirmwareUpdate.h"

#include "firmware/UpdateRig.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace servo::testing {
namespace {

using link::Cmd::BootVersion;
using link::Cmd::FirmwareRecord;
using link::Cmd::KeyExchange;
using link::Cmd::SetAdapterMode;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Each byte equals its index, so flash[0x2000 + i] == i shows every byte landed at its own
// address.
const std::uint8_t Counting[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Three bytes at 0x2010 leave 0x2013 unwritten, so its 0xFF shows nothing was written past the
// record.
const std::uint8_t Short[3] = {0xAA, 0xBB, 0xCC};

// Header, two erase records, an address record, two data records (lines 4 and 5), end of file.
const std::vector<std::string> GoodText = {SampleHeader,
                                           "$2004",
                                           "$2104",
                                           ":020000040000FA",
                                           DataRecordLine(0x2000, Counting),
                                           DataRecordLine(0x2010, Short),
                                           ":00000001FF"};

// A progress line is digits followed by '%', such as "57%". A bare "%" also counts, because all_of
// over an empty range is true.
bool IsProgressLine(const std::string& line) {
    return !line.empty() && line.back() == '%' &&
           std::all_of(line.begin(), line.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

// A rig with an identified FamilyA servo and the poll running, as the user finds the tool
// before clicking UPF.
class FirmwareUpdateTest : public ::testing::Test {
protected:
    FirmwareUpdateTest() { rig.Tick(); }

    // Runs the update and remembers where the log and the reports stood before it.
    void RunUpdate() {
        // The marks are taken here, after the case's arrangement, so lines, reports or LEDs
        // produced while arranging are not counted as the update's.
        logFrom = rig.view.hidden.size();
        reportsFrom = rig.adapter.received.size();
        ledsFrom = rig.adapter.ledColours.size();
        resetsBefore = rig.adapter.resetCommands;
        sleepsFrom = rig.platform.sleeps.size();
        // The rig's decisions are passed so that cases can replace the goAhead and
        // flashDespiteMismatch answers before the run.
        rig.update.Update(rig.platform.OpenFileDialog(2), rig.decisions);
    }

    // What the update wrote to cxm1, without the progress lines.
    std::vector<std::string> Logged() const {
        std::vector<std::string> lines;
        // Logged and Progress split the same range by IsProgressLine, so together they hold every
        // line written since logFrom.
        for (std::size_t i = logFrom; i < rig.view.hidden.size(); ++i) {
            if (!IsProgressLine(rig.view.hidden[i])) {
                lines.push_back(rig.view.hidden[i]);
            }
        }
        return lines;
    }
    std::vector<std::string> Progress() const {
        std::vector<std::string> lines;
        for (std::size_t i = logFrom; i < rig.view.hidden.size(); ++i) {
            if (IsProgressLine(rig.view.hidden[i])) {
                lines.push_back(rig.view.hidden[i]);
            }
        }
        return lines;
    }
    // The colour letters of the LED commands the update sent.
    std::string Leds() const {
        // The letters since ledsFrom, such as "rr" for the two red LED commands of a record error.
        return {rig.adapter.ledColours.begin() + static_cast<long>(ledsFrom), rig.adapter.ledColours.end()};
    }
    int Resets() const { return rig.adapter.resetCommands - resetsBefore; }
    // rig.Sent keeps only reports of this command, counted from the mark taken before the update.
    std::vector<link::Report> Sent(std::uint8_t command) const { return rig.Sent(command, reportsFrom); }

    UpdateRig rig;
    std::size_t logFrom = 0, reportsFrom = 0, ledsFrom = 0, sleepsFrom = 0;
    int resetsBefore = 0;
};

// --- Every exit of the update -----------------------------------------------------------------

// What an exit does besides logging.
struct Effects {
    std::string leds; // colour letters of the LED commands
    int resets;       // reset commands sent
    // Whether tmr1 is enabled after the update.
    bool pollRestarted;
    bool flagsCleared; // ServoPresent, ServoWasPresent, PollInProgress, CurrentFamily
    bool keyExchanged; // a key exchange was sent
    bool recordsSent;  // any erase or data record was sent
    bool reportsSent = true; // any report at all reached the adapter
};

// The guard exits send no report at all and leave the poll timer off, even when it ran before the
// update.
const Effects Guard{"", 0, false, false, false, false, false};
// A failed version request lights red once and resets once; a version that is too old only resets.
// Both restart the poll.
const Effects NoVersion{"r", 1, true, false, false, false};
const Effects TooOldVersion{"", 1, true, false, false, false};
// No file, or a file the check refuses: not a single report.
const Effects NotChosen{"", 0, true, false, false, false, false};
const Effects FileRefused{"", 0, true, false, false, false, false};
// A "no" to a question: the abort, as after a failed record, with nothing erased.
const Effects Declined{"r", 1, false, false, false, false};
// The key exchange was sent but failed: a reset and the poll back on, with nothing erased.
const Effects KeyFailed{"", 1, true, false, true, false};
// A failed erase or write lights red twice, resets once and leaves the poll off.
const Effects RecordError{"rr", 1, false, false, true, true};
// Only success clears the servo flags, so the next poll treats the servo as newly plugged in.
const Effects Success{"g", 1, true, true, true, true};
const Effects AdapterGone{"", 0, false, false, true, true}; // nothing reaches the adapter any more

struct ExitCase {
    const char* name;
    std::function<void(UpdateRig&)> arrange;
    std::vector<std::string> logged; // lines the update logs, progress lines left out
    Effects effects;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

void Choose(UpdateRig& r, const std::vector<std::string>& lines) {
    r.ChooseFirmware(JoinLines(lines));
}
void ChooseGood(UpdateRig& r) {
    Choose(r, GoodText);
}
// The good text with one line replaced.
std::function<void(UpdateRig&)> ChooseGoodWith(std::size_t index, std::string line) {
    // Index and line are captured by value, so the returned function outlives the arguments it was
    // built from.
    return [index, line](UpdateRig& r) {
        auto lines = GoodText;
        lines[index] = line;
        Choose(r, lines);
    };
}
// The good text without the given lines.
std::function<void(UpdateRig&)> ChooseGoodWithout(std::vector<std::size_t> dropped) {
    return [dropped](UpdateRig& r) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < GoodText.size(); ++i) {
            if (std::find(dropped.begin(), dropped.end(), i) == dropped.end()) {
                lines.push_back(GoodText[i]);
            }
        }
        Choose(r, lines);
    };
}
// The good text up to the given line, then a NUL and the rest of it: damage that ends the text
// early.
std::function<void(UpdateRig&)> ChooseTextCutAt(std::size_t line) {
    return [line](UpdateRig& r) {
        // The casts turn the size_t index into the iterator's signed difference type.
        const std::vector<std::string> before(GoodText.begin(), GoodText.begin() + static_cast<long>(line));
        const std::vector<std::string> after(GoodText.begin() + static_cast<long>(line), GoodText.end());
        r.ChooseFirmware(JoinLines(before) + std::string(1, '\0') + JoinLines(after));
    };
}
// A setting of the simulation, then the good text.
std::function<void(UpdateRig&)> ChooseGoodAfter(std::function<void(UpdateRig&)> set) {
    return [set](UpdateRig& r) {
        set(r);
        ChooseGood(r);
    };
}

const std::string V13 = "Boot Version:V1.3";
const std::string Abort = "Error Update,please check connect.";
const std::string Start = "Update....Don't Remove device!";
const std::string GuardLine = "Error :Please check connect of module!";
const std::string TooOldLine = "Boot Version is too old, Can't update.Please use v1.1 software to update.";
const std::string KeyLine = "Error Update-01 please check connect.";

class UpdateExitTest : public FirmwareUpdateTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(UpdateExitTest, LogsSetsTheLedResetsAndRestartsThePollAsTheExitRequires) {
    const ExitCase& c = GetParam();
    const Effects& e = c.effects;
    c.arrange(rig);
    // A snapshot taken after arranging, so exits that leave the flags alone can be checked against
    // the values they started with.
    const bool present = rig.state.ServoPresent, wasPresent = rig.state.ServoWasPresent;
    const ServoFamily family = rig.state.CurrentFamily;
    // The poll timer must be running unless the case removed the adapter, so a false pollRestarted
    // shows that the update itself stopped it.
    ASSERT_TRUE(rig.tmr1.Enabled() || !rig.state.AdapterReady);

    RunUpdate();

    EXPECT_THAT(Logged(), ElementsAreArray(c.logged));
    EXPECT_EQ(Leds(), e.leds);
    EXPECT_EQ(Resets(), e.resets);
    EXPECT_EQ(rig.tmr1.Enabled(), e.pollRestarted);
    // PollInProgress is checked only when cleared, since the PollRunning case sets it before the
    // run.
    if (e.flagsCleared) {
        EXPECT_FALSE(rig.state.ServoPresent);
        EXPECT_FALSE(rig.state.ServoWasPresent);
        EXPECT_FALSE(rig.state.PollInProgress);
        EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyNone);
    } else {
        EXPECT_EQ(rig.state.ServoPresent, present);
        EXPECT_EQ(rig.state.ServoWasPresent, wasPresent);
        EXPECT_EQ(rig.state.CurrentFamily, family);
    }
    EXPECT_EQ(!Sent(KeyExchange).empty(), e.keyExchanged);
    EXPECT_EQ(!Sent(FirmwareRecord).empty(), e.recordsSent);
    EXPECT_EQ(rig.adapter.received.size() > reportsFrom, e.reportsSent);
    // An exit that sent no record must also leave the boot loader without any erase.
    if (!e.recordsSent) {
        EXPECT_TRUE(rig.bootLoader.erases.empty());
    }
}

void Nothing(UpdateRig&) {}
void Unplugged(UpdateRig& r) {
    r.adapter.Unplug();
    // WatchDevices lets the session observe the unplugging before the update starts.
    r.session.WatchDevices();
}
void PollRunning(UpdateRig& r) {
    r.state.PollInProgress = true;
}
void NoBootLoader(UpdateRig& r) {
    r.bootLoader.present = false;
}
void VersionUnanswered(UpdateRig& r) {
    r.adapter.InjectFault({sim::FaultKind::NoAnswer, BootVersion});
}
void LowerCaseV(UpdateRig& r) {
    // The reply is four characters and two model bytes. A lower-case 'v' is enough to turn it into
    // "Boot Version:ERROR!".
    r.bootLoader.versionReply = {'v', '1', '.', '3', 0, 0};
}
// V0x2 is refused as too old while V1x2 is accepted, so the age check depends on the character
// after 'V', not on the '.'.
void V0x2(UpdateRig& r) {
    r.bootLoader.versionReply = {'V', '0', 'x', '2', 0x0A, 0x1B};
}
void V1x2(UpdateRig& r) {
    r.bootLoader.versionReply = {'V', '1', 'x', '2', 0x0A, 0x1B};
}
std::function<void(UpdateRig&)> AnswerSummary(bool goAhead) {
    // Only goAhead is replaced; the rig's other decisions are left as they were.
    return [goAhead](UpdateRig& r) { r.decisions.goAhead = [goAhead](const auto&) { return goAhead; }; };
}
// A boot loader of model 0C2D, for a file of model 0A1B; the answer to "flash anyway?".
std::function<void(UpdateRig&)> BootLoaderOfModel0C2D(bool flashAnyway) {
    return [flashAnyway](UpdateRig& r) {
        r.bootLoader.versionReply = {'V', '1', '.', '3', 0x0C, 0x2D};
        r.decisions.flashDespiteMismatch = [flashAnyway](const auto&) { return flashAnyway; };
    };
}
void KeyRefused(UpdateRig& r) {
    r.bootLoader.failKeyExchange = true;
}
void KeyUnanswered(UpdateRig& r) {
    r.adapter.InjectFault({sim::FaultKind::ReadFails, KeyExchange});
}
void SecondEraseAnswered0x54(UpdateRig& r) {
    r.bootLoader.eraseAnswers[1] = 0x54;
}
void FirstEraseUnanswered(UpdateRig& r) {
    r.adapter.InjectFault({sim::FaultKind::NoAnswer, FirmwareRecord});
}
void SecondDataAnswered0x07(UpdateRig& r) {
    r.bootLoader.dataAnswers[1] = 0x07;
}
void FirstDataWithErrorFlag(UpdateRig& r) {
    // The third argument counts reports of this command from zero. Index 2 skips the two erase
    // records and hits the line-4 data record.
    r.adapter.InjectFault({sim::FaultKind::ErrorFlag, FirmwareRecord, 2});
}
// Line 5 replaced by a data record whose checksum, the answer the boot loader must give, is 0x00:
// 0x01 + 0x20 + 0x10 + 0x00 + 0xCF = 0x100.
const std::string ZeroChecksumRecord = ":01201000CF00";
std::function<void(UpdateRig&)> ZeroChecksumRecordWith(std::optional<sim::FaultKind> fault) {
    // With 0x00 as the expected answer, a missing or lost reply must still count as a write error,
    // even though the byte it reports is also 0x00.
    return [fault](UpdateRig& r) {
        if (fault) {
            // Two erase records, then the data records of lines 4 and 5.
            r.adapter.InjectFault({*fault, FirmwareRecord, 3});
        }
        ChooseGoodWith(5, ZeroChecksumRecord)(r);
    };
}
void UnplugAtFirstRecord(UpdateRig& r) {
    // The first record is an erase, so the log names an erase error. With the adapter gone, no LED
    // or reset report follows.
    r.adapter.InjectFault({sim::FaultKind::UnplugBeforeReply, FirmwareRecord});
}
void MissingFile(UpdateRig& r) {
    // A path in the files folder that nothing ever writes.
    r.platform.openAnswers.push_back((r.files.Path() / "missing.sfw").string());
}
void FileOfAnotherKey(UpdateRig& r) {
    cipher::Key128 other = cipher::FirmwareKey();
    // One flipped key bit is enough for decryption with the real key to fail, with code -1.
    other[0] ^= 0x01;
    r.platform.openAnswers.push_back(r.WriteFirmwareFile(JoinLines(GoodText), other).string());
}
void FileWithoutLastBlock(UpdateRig& r) {
    const auto path = r.WriteFirmwareFile(JoinLines(GoodText));
    // Removing the last 16 bytes drops one whole block and gives code -3. The 40-byte cut later
    // gives code -2 instead.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 16);
    r.platform.openAnswers.push_back(path.string());
}
void EmptyText(UpdateRig& r) {
    r.ChooseFirmware("");
}
// The dialog hands over the name as UTF-8, whatever the system's own encoding of names.
void FileNamedBeyondAscii(UpdateRig& r) {
    const auto path =
        r.WriteFirmwareFile(JoinLines(GoodText), cipher::FirmwareKey(), "Servo Ünité ß € ш 日本.sfw");
    // The path is handed over through Utf8, whatever the system's own encoding of file names.
    r.platform.openAnswers.push_back(Utf8(path));
}

INSTANTIATE_TEST_SUITE_P(
    Exits, UpdateExitTest,
    ::testing::Values(
        ExitCase{"GuardNoAdapter", Unplugged, {GuardLine}, Guard},
        ExitCase{"GuardPollInProgress", PollRunning, {GuardLine}, Guard},
        ExitCase{"NoBootLoader", ChooseGoodAfter(NoBootLoader), {"Boot Version:ERROR!"}, NoVersion},
        ExitCase{"NoVersionReply", ChooseGoodAfter(VersionUnanswered), {"Boot Version:ERROR!"}, NoVersion},
        ExitCase{"ReplyWithoutV", ChooseGoodAfter(LowerCaseV), {"Boot Version:ERROR!"}, NoVersion},
        ExitCase{"TooOld", ChooseGoodAfter(V0x2), {"Boot Version:V0x2", TooOldLine}, TooOldVersion},
        ExitCase{"V1x2IsNotTooOld",
                 ChooseGoodAfter(V1x2),
                 {"Boot Version:V1x2", Start, "Success Update!"},
                 Success},
        ExitCase{"KeyExchangeRefused", ChooseGoodAfter(KeyRefused), {V13, KeyLine}, KeyFailed},
        ExitCase{"KeyExchangeUnanswered", ChooseGoodAfter(KeyUnanswered), {V13, KeyLine}, KeyFailed},
        ExitCase{"HeaderWithoutAt",
                 ChooseGoodWith(0, "#0A1BSV-A100 "),
                 {"Firmware file line 0: not a firmware header."},
                 FileRefused},
        ExitCase{"DialogCancelled", Nothing, {}, NotChosen},
        ExitCase{"SummaryDeclined",
                 ChooseGoodAfter(AnswerSummary(false)),
                 {V13, "Update not confirmed: nothing was erased.", Abort},
                 Declined},
        ExitCase{"ModelMismatchDeclined",
                 ChooseGoodAfter(BootLoaderOfModel0C2D(false)),
                 {V13, "Firmware file is for model 0A1B, the boot loader is model 0C2D: not flashed.", Abort},
                 Declined},
        ExitCase{"ModelMismatchFlashedAnyway",
                 ChooseGoodAfter(BootLoaderOfModel0C2D(true)),
                 {V13, Start, "Success Update!"},
                 Success},
        ExitCase{"ModelMismatchNotAskedWhenDeclinedBefore",
                 ChooseGoodAfter([](UpdateRig& r) {
                     // The mismatch would be accepted, but the summary is refused first, so the
                     // mismatch question never decides anything.
                     BootLoaderOfModel0C2D(true)(r);
                     AnswerSummary(false)(r);
                 }),
                 {V13, "Update not confirmed: nothing was erased.", Abort},
                 Declined},
        ExitCase{"EraseAnsweredWrongly",
                 ChooseGoodAfter(SecondEraseAnswered0x54),
                 {V13, Start, "Error Update-02 Erase error.", Abort},
                 RecordError},
        ExitCase{"EraseUnanswered",
                 ChooseGoodAfter(FirstEraseUnanswered),
                 {V13, Start, "Error Update-02 Erase error.", Abort},
                 RecordError},
        ExitCase{"WriteAnsweredWrongly",
                 ChooseGoodAfter(SecondDataAnswered0x07),
                 {V13, Start, "Error Update-02 Write error.", "-->0x07 at 5 line", Abort},
                 RecordError},
        ExitCase{"WriteWithErrorFlag",
                 ChooseGoodAfter(FirstDataWithErrorFlag),
                 {V13, Start, "Error Update-02 Write error.", "-->0x00 at 4 line", Abort},
                 RecordError},
        ExitCase{"ZeroChecksumRecordAnswered",
                 ZeroChecksumRecordWith(std::nullopt),
                 {V13, Start, "Success Update!"},
                 Success},
        ExitCase{"ZeroChecksumRecordUnanswered",
                 ZeroChecksumRecordWith(sim::FaultKind::NoAnswer),
                 {V13, Start, "Error Update-02 Write error.", "-->0x00 at 5 line", Abort},
                 RecordError},
        ExitCase{"ZeroChecksumRecordNeverArrives",
                 ZeroChecksumRecordWith(sim::FaultKind::WriteFails),
                 {V13, Start, "Error Update-02 Write error.", "-->0x00 at 5 line", Abort},
                 RecordError},
        ExitCase{"AdapterLeavesDuringTheTransfer",
                 ChooseGoodAfter(UnplugAtFirstRecord),
                 {V13, Start, "Error Update-02 Erase error.", Abort},
                 AdapterGone},
        ExitCase{"Success", ChooseGood, {V13, Start, "Success Update!"}, Success},
        ExitCase{"FileNamedBeyondAscii", FileNamedBeyondAscii, {V13, Start, "Success Update!"}, Success},
        ExitCase{"FileCannotBeOpened", MissingFile, {"Firmware file cannot be opened."}, FileRefused},
        ExitCase{"FileOfAnotherKey",
                 FileOfAnotherKey,
                 {"Firmware file cannot be decrypted (code -1)."},
                 FileRefused},
        ExitCase{"FileCutShort",
                 FileWithoutLastBlock,
                 {"Firmware file cannot be decrypted (code -3)."},
                 FileRefused},
        ExitCase{"FileDecryptsToNothing", EmptyText, {"Firmware file is empty."}, FileRefused},
        ExitCase{"RecordNotHexadecimal",
                 ChooseGoodWith(5, ":03201000AABXCC9C"),
                 {"Firmware file line 5: data record is not hexadecimal."},
                 FileRefused},
        ExitCase{"ModelCodeNotHexadecimal",
                 ChooseGoodWith(0, "@0G1BSV-A100 "),
                 {"Firmware file line 0: model code is not hexadecimal."},
                 FileRefused},
        ExitCase{"RecordChecksumWrong",
                 ChooseGoodWith(5, ":03201000AABBCC9D"),
                 {"Firmware file line 5: checksum is 0x9D, the record's bytes give 0x9C."},
                 FileRefused},
        ExitCase{"RecordTypeGarbled",
                 ChooseGoodWith(6, ":00000041BF"),
                 {"Firmware file line 6: record type is 41, not 00 to 05."},
                 FileRefused},
        ExitCase{"TextCutByANul",
                 ChooseTextCutAt(5),
                 {"Firmware file line 5: the text stops at a NUL with no end-of-file record before it."},
                 FileRefused},
        ExitCase{"EraseWithoutData",
                 ChooseGoodWithout({4, 5}),
                 {"Firmware file line 1: erase record in a file that writes no data."},
                 FileRefused}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The summary and its questions ------------------------------------------------------------

TEST_F(FirmwareUpdateTest, TheSummaryComesAfterTheBootLoaderAnsweredAndBeforeAnythingThatErases) {
    ChooseGood(rig);
    // Model 0C2D differs from the file's 0A1B, so both questions are asked: the summary is
    // approved and the mismatch declined.
    rig.bootLoader.versionReply = {'V', '1', '.', '4', 0x0C, 0x2D};
    std::string text, mismatch;
    std::size_t reportsAtSummary = 0;
    rig.decisions.goAhead = [&](const firmware::UpdateSummary& s) {
        text = firmware::UpdateSummaryText(s);
        reportsAtSummary = rig.adapter.received.size();
        return true;
    };
    rig.decisions.flashDespiteMismatch = [&](const firmware::UpdateSummary& s) {
        mismatch = firmware::ModelMismatchText(s);
        return false;
    };
    RunUpdate();

    const std::string path = (rig.files.Path() / "servo.sfw").string();
    // The 19 bytes are 16 plus 3. The range ends inclusively at 0x2012, the last of the three
    // bytes written from 0x2010.
    EXPECT_EQ(text, "file: " + path +
                        "\nmodel code: 0A1B\nmodel name: SV-A100\nerase records: 2\n"
                        "data records: 2 (19 bytes)\naddress ranges: 0x2000-0x2012\n"
                        "servo: " + rig.state.ServoName + ", firmware " + rig.state.ServoFirmware +
                        "\nboot loader: V1.4, model code 0C2D\n");
    EXPECT_FALSE(rig.state.ServoName.empty());
    EXPECT_FALSE(rig.state.ServoFirmware.empty());
    EXPECT_EQ(mismatch, "The file is for model 0A1B, but the boot loader is model 0C2D.");
    EXPECT_EQ(Sent(BootVersion).size(), 1u);
    // Only the reset and the red LED follow the summary, so nothing that erases is sent before the
    // questions are answered.
    EXPECT_EQ(reportsAtSummary, rig.adapter.received.size() - 2) << "after it only the reset and the red LED";
    EXPECT_TRUE(Sent(KeyExchange).empty());
}

TEST_F(FirmwareUpdateTest, ADecisionTheFrontEndDoesNotSupplyIsANo) {
    ChooseGood(rig);
    // An empty std::function counts as no. The second run then differs only in the last model
    // byte, 0A1C against 0A1B.
    rig.decisions.goAhead = nullptr;
    RunUpdate();
    EXPECT_THAT(Logged(), ElementsAre(V13, "Update not confirmed: nothing was erased.", Abort));

    ChooseGood(rig);
    rig.bootLoader.versionReply = {'V', '1', '.', '3', 0x0A, 0x1C};
    rig.decisions = firmware::ApproveAll();
    rig.decisions.flashDespiteMismatch = nullptr;
    RunUpdate();
    EXPECT_THAT(Logged(), ElementsAre(V13, "Firmware file is for model 0A1B, the boot loader is model 0A1C: not flashed.",
                                      Abort));
    EXPECT_TRUE(Sent(KeyExchange).empty());
    EXPECT_TRUE(rig.bootLoader.erases.empty());
}

// --- Requests as the boot loader expects them ---------------------------------------------------

TEST_F(FirmwareUpdateTest, TheVersionRequestAndTheChallengeAreFramedAsTheBootLoaderExpects) {
    ChooseGood(rig);
    // 22 values are queued, one per challenge byte. The check below expects challenge byte i to
    // come out as i.
    for (std::uint32_t i = 0; i < 22; ++i) {
        rig.platform.randoms.push_back(255 * (i + 1) + i); // RandomPayloadByte: i
    }
    RunUpdate();

    const auto version = Sent(BootVersion);
    ASSERT_EQ(version.size(), 1u);
    EXPECT_THAT(std::span(version[0]).first(7), ElementsAre(0x04, 0x80, 4, 0x5A, 0xA5, 0x3C, 0xC3));
    EXPECT_THAT(std::vector<int>(rig.platform.sleeps.begin() + sleepsFrom, rig.platform.sleeps.end()),
                ElementsAre(5))
        << "the only pause is the one after the version request";
    // The file dialog is opened once, with the filter index that RunUpdate passes.
    EXPECT_EQ(rig.platform.openFilterIndexes, std::vector<int>{2});

    const auto challenge = Sent(KeyExchange);
    ASSERT_EQ(challenge.size(), 1u);
    // Byte 2 of the report holds the payload length, and the payload starts at byte 3.
    EXPECT_EQ(challenge[0][2], 22);
    for (std::size_t i = 0; i < 22; ++i) {
        EXPECT_EQ(challenge[0][3 + i], i) << "challenge byte " << i;
    }
    EXPECT_EQ(Logged().back(), "Success Update!");
}

TEST_F(FirmwareUpdateTest, RecordsAreSentMaskedAndWrittenWhereTheirAddressSays) {
    ChooseGood(rig);
    RunUpdate();

    const auto records = Sent(FirmwareRecord);
    ASSERT_EQ(records.size(), 4u) << "two erase records, two data records";
    EXPECT_EQ(rig.bootLoader.erases.size(), 2u);
    // Erase parameters come from the characters of "$2004" and "$2104": 0x20, 0x04 and 0x21.
    EXPECT_EQ(rig.bootLoader.erases[0].first, 0x20);
    EXPECT_EQ(rig.bootLoader.erases[0].second, 0x04);
    EXPECT_EQ(rig.bootLoader.erases[1].first, 0x21);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(rig.bootLoader.flash[0x2000 + i], i);
    }
    EXPECT_THAT(std::span(rig.bootLoader.flash).subspan(0x2010, 4), ElementsAre(0xAA, 0xBB, 0xCC, 0xFF));
    // The payload on the wire is not the plain record.
    EXPECT_FALSE(records[0][3] == 0x0A && records[0][4] == 0x20 && records[0][5] == 0x04);
    // The reset follows the last record.
    EXPECT_EQ(rig.adapter.received.back()[1], link::Cmd::StatusLed);
    EXPECT_EQ(rig.adapter.received[rig.adapter.received.size() - 2][1], link::Cmd::Reset);
}

// --- Progress and the write error on a long file ------------------------------------------------

TEST_F(FirmwareUpdateTest, TwoHundredLinesShowZeroToOneHundredPercentUnderTheWarning) {
    rig.ChooseFirmware(JoinLines(FirmwareLines(200)));
    RunUpdate();

    std::vector<std::string> expected;
    for (int j = 0; j < 200; ++j) {
        expected.push_back(std::to_string((j + 1) / 2) + "%");
    }
    EXPECT_THAT(Progress(), ElementsAreArray(expected));
    // Every line repaints the scene with the warning and its percentage, while the hidden log is
    // repainted once.
    ASSERT_EQ(rig.view.sceneRepaints.size(), 200u);
    for (std::size_t j = 0; j < 200; ++j) {
        EXPECT_THAT(rig.view.sceneRepaints[j], ElementsAre(Start, expected[j])) << "repaint " << j;
    }
    EXPECT_EQ(rig.view.hiddenRepaints, 1);
    // The visible log keeps only the last percentage between the warning and the result.
    EXPECT_THAT(rig.view.log, ElementsAre(Start, "100%", "Success Update!"));
    EXPECT_EQ(rig.bootLoader.dataRecords, 197);
}

TEST_F(FirmwareUpdateTest, AWrongAnswerOnLine57NamesTheByteAndTheLine) {
    rig.ChooseFirmware(JoinLines(FirmwareLines(200)));
    rig.bootLoader.dataAnswers[55] = 0x3C; // lines 0 and 1 are the header and the erase record
    RunUpdate();

    EXPECT_THAT(Logged(),
                ElementsAre(V13, Start, "Error Update-02 Write error.", "-->0x3c at 57 line", Abort));
    EXPECT_EQ(Progress().size(), 57u) << "lines 0 to 56 completed";
    // 57 completed lines of 200 show 57 / 2 = 28%.
    EXPECT_THAT(rig.view.log,
                ElementsAre(Start, "28%", "Error Update-02 Write error.", "-->0x3c at 57 line", Abort));
    EXPECT_EQ(Sent(FirmwareRecord).size(), 57u) << "the erase and 56 data records, nothing after line 57";
    EXPECT_EQ(Leds(), "rr");
    EXPECT_FALSE(rig.tmr1.Enabled());
}

TEST_F(FirmwareUpdateTest, AMalformedRecordDeepInTheFileErasesNothing) {
    auto lines = FirmwareLines(200);
    lines[150].replace(20, 2, "G0");
    rig.ChooseFirmware(JoinLines(lines));
    RunUpdate();

    EXPECT_THAT(Logged(), ElementsAre("Firmware file line 150: data record is not hexadecimal."));
    EXPECT_EQ(rig.adapter.received.size(), reportsFrom) << "refused before any report";
    EXPECT_TRUE(rig.bootLoader.erases.empty());
    EXPECT_EQ(rig.bootLoader.dataRecords, 0);
    EXPECT_EQ(Leds(), "");
    EXPECT_EQ(Resets(), 0);
    EXPECT_TRUE(rig.tmr1.Enabled());
}

// --- After the update ---------------------------------------------------------------------------

TEST_F(FirmwareUpdateTest, AfterSuccessTheNextPollFindsTheServoAsNewlyPluggedIn) {
    ASSERT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA);
    ChooseGood(rig);
    RunUpdate();
    ASSERT_EQ(Logged().back(), "Success Update!");
    // Success clears the family, so the next tick reports a plug-in and reads the servo's block
    // again.
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyNone);

    const std::size_t shown = rig.view.shown.size();
    rig.Tick();
    EXPECT_EQ(rig.view.log.back(), "Servo plug-in!");
    EXPECT_EQ(rig.state.CurrentFamily, ServoFamily::FamilyA);
    EXPECT_EQ(rig.view.shown.size(), shown + 1) << "its block is read and shown again";
}

TEST_F(FirmwareUpdateTest, NoDecryptedFirmwareReachesTheTemporaryFolder) {
    ChooseGood(rig);
    RunUpdate();
    ASSERT_EQ(Logged().back(), "Success Update!");
    // The decrypted text never appears in the temporary folder, on success or on a decryption
    // failure.
    EXPECT_TRUE(std::filesystem::is_empty(rig.temp.Path()));

    rig.Tick();
    rig.platform.openAnswers.push_back(
        rig.WriteFirmwareFile(JoinLines(GoodText), cipher::FirmwareKey(), "other.sfw").string());
    // 40 bytes is not a multiple of 16, so decryption fails with code -2.
    std::filesystem::resize_file(rig.files.Path() / "other.sfw", 40); // cut into no whole number of blocks
    RunUpdate();
    ASSERT_EQ(Logged().back(), "Firmware file cannot be decrypted (code -2).");
    EXPECT_TRUE(std::filesystem::is_empty(rig.temp.Path()));
}

// --- Adapters that switch mode for the update ---------------------------------------------------

struct ModeCase {
    const char* name;
    std::string productName;
    bool servoIdentified;
    std::function<void(UpdateRig&)> arrange;
    bool succeeds;
    bool switched; // the opening 0x90 exchange and the Read
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ModeSwitchTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeSwitchTest, OnlyA12AdapterWithoutAServoSwitchesModeAndOnlySuccessSwitchesBack) {
    const ModeCase& c = GetParam();
    UpdateRig rig;
    // The product name is set before the first tick, and servoIdentified decides whether that tick
    // runs at all.
    rig.adapter.productName = c.productName;
    if (c.servoIdentified) {
        rig.Tick();
    }
    ChooseGood(rig);
    c.arrange(rig);
    // The mark is taken after choosing and arranging, so only reports from the update are
    // compared.
    const std::size_t from = rig.adapter.received.size();
    rig.update.Update(rig.platform.OpenFileDialog(2), firmware::ApproveAll());

    ASSERT_EQ(rig.view.hidden.back() == "Success Update!", c.succeeds);
    const auto modes = rig.Sent(SetAdapterMode, from);
    const std::vector<link::Report> sent(rig.adapter.received.begin() + static_cast<long>(from),
                                         rig.adapter.received.end());
    if (!c.switched) {
        EXPECT_TRUE(modes.empty());
        EXPECT_TRUE(rig.readClicks.empty());
        return;
    }
    ASSERT_FALSE(sent.empty());
    EXPECT_THAT(std::span(sent[0]).first(3), ElementsAre(0x04, 0x90, 0x00))
        << "the opening report comes first";
    // The opening report is zero after its first three bytes.
    EXPECT_TRUE(std::all_of(sent[0].begin() + 3, sent[0].end(), [](std::uint8_t b) { return b == 0; }));
    ASSERT_EQ(rig.readClicks.size(), 1u);
    // readClicks records the report count at the Read click; from + 1 means the opening report was
    // the only one before it.
    EXPECT_EQ(rig.readClicks[0], from + 1) << "Read runs right after the opening exchange";
    EXPECT_EQ(sent[1][1], BootVersion) << "and before the version request";
    if (c.succeeds) {
        ASSERT_EQ(modes.size(), 2u);
        EXPECT_THAT(std::span(modes[1]).first(3), ElementsAre(0x04, 0x90, 0x01));
        // Finding the closing report in the sequence lets the test check that the reset comes
        // right after it.
        const auto closing = std::find(sent.begin(), sent.end(), modes[1]);
        ASSERT_NE(closing + 1, sent.end());
        EXPECT_EQ((*(closing + 1))[1], link::Cmd::Reset) << "the closing report precedes the reset";
        // The simulated adapter's state block holds its mode in byte 0.
        EXPECT_EQ(rig.adapter.stateBlock[0], 1) << "the adapter is back in mode 1";
    } else {
        EXPECT_EQ(modes.size(), 1u) << "a failed update does not switch back";
    }
}

// Only the "NoServo" rows switch mode, whether the update then succeeds or fails. An identified
// servo or another product name never switches.
INSTANTIATE_TEST_SUITE_P(
    Adapters, ModeSwitchTest,
    ::testing::Values(
        ModeCase{"NoServoSuccess", "Servo Programmer 1.2", false, [](UpdateRig&) {}, true, true},
        ModeCase{"NoServoWriteError", "Servo Programmer 1.2", false,
                 [](UpdateRig& r) { r.bootLoader.dataAnswers[0] = 0x3C; }, false, true},
        ModeCase{"NoServoNoBootLoader", "Servo Programmer 1.2", false,
                 [](UpdateRig& r) { r.bootLoader.present = false; }, false, true},
        ModeCase{"ServoIdentified", "Servo Programmer 1.2", true, [](UpdateRig&) {}, true, false},
        ModeCase{"OtherAdapter", "Servo Programmer 2.0", false, [](UpdateRig&) {}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace servo::testing
