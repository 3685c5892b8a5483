/*
 * Checks that results::Messages turns every command result into the exact ordered steps the user
 * gets: log lines, error-box texts and LED colours. A table pairs each result type and outcome
 * with its expected steps. A parameterised test compares each row's steps and checks that
 * TellsUser agrees with whether any non-LED step is expected. A second test walks each outcome
 * enum from 0 and requires a row for every value. AnnounceTest then sends one fixed announcement
 * through Announce for three adapter setups and checks that each step reaches its channel in
 * order, with LED steps reaching only an adapter that lights them.
 */
#include "results/Messages.h"

#include "support/OutcomeNames.h"
#include "support/StepRig.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace servo::testing {
namespace {

using results::Announcement;
using results::Led;
using results::Step;
using ::testing::ElementsAre;

// --- The mapping: one row for every outcome of every command ---------------------------------

struct Row {
    std::string name; // the result type and the outcome (and what sets the row apart)
    std::string type; // the result type
    int outcome;      // the outcome, as its value
    // Messages is called lazily: the lambda keeps its own copy of the result and renders it only
    // when the row's test runs.
    std::function<Announcement()> messages;
    Announcement expected;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The row's name joins the type, the outcome's name and the variant, e.g. "DumpWrite" + "_" +
// "Refused" + "WithReason"; the variant keeps rows that share an outcome distinct as test names.
template <class Result>
Row Case(std::string type, Result result, Announcement expected, std::string variant = {}) {
    return {type + "_" + Name(result.outcome) + variant, type, static_cast<int>(result.outcome),
            [result] { return results::Messages(result); }, std::move(expected)};
}

// L and E make log-line and error-box steps; Green and Red are the two LED steps that the rows
// use.
Step L(std::string text) {
    return Step::LogLine(std::move(text));
}
Step E(std::string text) {
    return Step::ErrorBox(std::move(text));
}
const Step Green = Step::SetLed(Led::Green);
const Step Red = Step::SetLed(Led::Red);

using namespace results;

// Texts that several rows expect verbatim.
const std::string Error01 = "Error 01:Please check connect of module!";
const std::string Error05 = "Error 05:Please check connect or module";
const std::string ReadOk = "Success read parameter!";
const std::string WriteOk = "Success write parameter!";
const std::string OpenError = "Cannot open file \"/x/a.svo\". It is a folder, not a file.";
const std::string SaveError = "Cannot create file \"/x/b.svo\". It is a folder.";

// A mismatch result carries both model codes, and its line quotes them: MismatchOf("0A1B", "0C2D")
// must yield "Firmware file is for model 0A1B, the boot loader is model 0C2D: not flashed."
UpdateResult MismatchOf(std::string fileModel, std::string bootModel) {
    UpdateResult result{UpdateOutcome::ModelMismatchDeclined};
    result.fileModel = std::move(fileModel);
    result.bootModel = std::move(bootModel);
    return result;
}

// An empty expectation means the outcome tells the user nothing and leaves the LED alone, as every
// Busy row does. Each row lists its steps in the exact order Messages must return them, LED steps
// included; for example, a firmware write failure logs its error, lights red, then logs the byte
// and the line.
const std::vector<Row> Rows = {
    Case("Read", ReadResult{ReadOutcome::Busy}, {}),
    Case("Read", ReadResult{ReadOutcome::NotReady}, {L(Error01), Red}),
    Case("Read", ReadResult{ReadOutcome::RestartPending}, {}),
    Case("Read", ReadResult{ReadOutcome::Shown, ServoFamily::FamilyA, {1, 2}}, {L(ReadOk), Green}),
    Case("Read", ReadResult{ReadOutcome::RecognisedOnly, ServoFamily::FamilyE}, {}),
    Case("Read", ReadResult{ReadOutcome::NotRecognised},
         {L("Error 02:Please check connect of module!"), Red}),
    Case("Read", ReadResult{ReadOutcome::ReadFailed, ServoFamily::FamilyB},
         {L("Error 03:Can't read parameter!"), Red}),
    // The polled family's read does not touch the LED.
    Case("Read", ReadResult{ReadOutcome::PolledShown, ServoFamily::FamilyD, {3}}, {L(ReadOk)}),
    Case("Read", ReadResult{ReadOutcome::PolledReadFailed, ServoFamily::FamilyD},
         {L("Error 03:Can't read parameter!")}),

    Case("Write", WriteResult{WriteOutcome::Busy}, {}),
    Case("Write", WriteResult{WriteOutcome::NotReady}, {L(Error05), Red}),
    Case("Write", WriteResult{WriteOutcome::RestartPending}, {}),
    Case("Write", WriteResult{WriteOutcome::ReadFailed}, {L("Error 04:Can't read parameter!"), Red}),
    Case("Write", WriteResult{WriteOutcome::WriteFailed}, {L("Error 06:Can't write parameter!"), Red}),
    Case("Write", WriteResult{WriteOutcome::Done}, {L(WriteOk), Green}),

    Case("DumpWrite", DumpWriteResult{DumpWriteOutcome::Busy}, {}),
    Case("DumpWrite", DumpWriteResult{DumpWriteOutcome::NotReady}, {L(Error05), Red}),
    Case("DumpWrite", DumpWriteResult{DumpWriteOutcome::RestartPending}, {}),
    Case("DumpWrite", DumpWriteResult{DumpWriteOutcome::Refused},
         {L("Error 506:Can't write parameter!"), Red}, "WithoutReason"),
    Case("DumpWrite", DumpWriteResult{DumpWriteOutcome::Refused, "Error 702:Incorrect config file!"},
         {L("Error 702:Incorrect config file!"), L("Error 506:Can't write parameter!"), Red}, "WithReason"),
    Case("DumpWrite", DumpWriteResult{DumpWriteOutcome::Unreadable, {}, OpenError}, {E(OpenError)}),
    Case("DumpWrite", DumpWriteResult{DumpWriteOutcome::WriteFailed},
         {L("Error 507:Can't write parameter!"), Red}),
    Case("DumpWrite", DumpWriteResult{DumpWriteOutcome::Done}, {L(WriteOk), Green}),

    Case("Default", DefaultResult{DefaultOutcome::Busy}, {}),
    Case("Default", DefaultResult{DefaultOutcome::NotReady}, {}),
    Case("Default", DefaultResult{DefaultOutcome::Failed}, {L("Error! Can't set default!")}),
    Case("Default", DefaultResult{DefaultOutcome::Done}, {L("Success to default!")}),

    Case("Open", OpenResult{OpenOutcome::Busy}, {}),
    Case("Open", OpenResult{OpenOutcome::Shown}, {}),
    Case("Open", OpenResult{OpenOutcome::Unreadable, OpenError}, {E(OpenError)}),
    Case("Open", OpenResult{OpenOutcome::WrongFile}, {L("Incorrect config file,please check it.")}),
    Case("Open", OpenResult::ForOtherServo("SV-C300", "SV-A100"),
         {L("The file holds the parameters of the servo \"SV-C300\", the servo on the adapter is "
            "\"SV-A100\".")}),

    Case("Save", SaveResult{SaveOutcome::Busy}, {}),
    Case("Save", SaveResult{SaveOutcome::Saved}, {}),
    Case("Save", SaveResult{SaveOutcome::NothingToSave}, {L("No parameters to save.")}),
    Case("Save", SaveResult{SaveOutcome::WriteFailed, SaveError}, {E(SaveError)}),

    Case("Update", UpdateResult{UpdateOutcome::Busy}, {}),
    Case("Update", UpdateResult{UpdateOutcome::NotReady}, {L("Error :Please check connect of module!")}),
    Case("Update", UpdateResult{UpdateOutcome::NoBootLoader}, {L("Boot Version:ERROR!"), Red}),
    Case("Update", UpdateResult{UpdateOutcome::BootLoaderTooOld},
         {L("Boot Version is too old, Can't update.Please use v1.1 software to update.")}),
    Case("Update", UpdateResult{UpdateOutcome::Cancelled}, {L("Error Update,please check connect."), Red}),
    Case("Update", UpdateResult{UpdateOutcome::NotChosen}, {}),
    // Refused before any report: the line alone, no LED.
    Case("Update", UpdateResult{UpdateOutcome::Refused, "Firmware file line 3: checksum is 0x9D."},
         {L("Firmware file line 3: checksum is 0x9D.")}),
    Case("Update", UpdateResult{UpdateOutcome::Declined}, {L("Update not confirmed: nothing was erased.")}),
    Case("Update", MismatchOf("0A1B", "0C2D"),
         {L("Firmware file is for model 0A1B, the boot loader is model 0C2D: not flashed.")}),
    Case("Update", UpdateResult{UpdateOutcome::KeyExchangeFailed},
         {L("Error Update-01 please check connect.")}),
    Case("Update", UpdateResult{UpdateOutcome::EraseFailed, {}, 1}, {L("Error Update-02 Erase error."), Red}),
    Case("Update", UpdateResult{UpdateOutcome::RecordNotSent, {}, 7},
         {L("Firmware file line 7: record cannot be sent."), Red}),
    Case("Update", UpdateResult{UpdateOutcome::WriteFailed, {}, 5, 0x07},
         {L("Error Update-02 Write error."), Red, L("-->0x07 at 5 line")}, "Answered"),
    // No answer came: the byte is reported as 0x00.
    Case("Update", UpdateResult{UpdateOutcome::WriteFailed, {}, 123},
         {L("Error Update-02 Write error."), Red, L("-->0x00 at 123 line")}, "Unanswered"),
    Case("Update", UpdateResult{UpdateOutcome::Done}, {L("Success Update!"), Green}),
};

// Parameterised over Rows; each row checks the rendered steps and TellsUser with no window or
// adapter involved.
class MessagesTest : public ::testing::TestWithParam<Row> {};

TEST_P(MessagesTest, AnnouncesTheOutcomesLinesErrorsAndLedInOrder) {
    const Row& row = GetParam();
    const Announcement messages = row.messages();
    EXPECT_THAT(messages, ::testing::ElementsAreArray(row.expected));
    // The user counts as told when at least one step is not an LED step. Default Done ({L(...)})
    // is told and Read Busy ({}) is not; a row holding only an LED step would also count as
    // untold.
    const bool tells = std::any_of(row.expected.begin(), row.expected.end(),
                                   [](const Step& s) { return s.kind != Step::Kind::Led; });
    EXPECT_EQ(results::TellsUser(messages), tells);
}

// Test names come from row.name, so each one must be unique and usable as a test name, which is
// why variants are single words.
INSTANTIATE_TEST_SUITE_P(EveryOutcome, MessagesTest, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return info.param.name; });

// Every outcome has a row: Name names all of them (the build fails on one it does not), and the
// outcomes count up from 0.
template <class Outcome> void ExpectEveryOutcomeHasARow(const std::string& type) {
    int count = 0;
    // Name returns nullptr one past the last outcome, so the loop visits 0, 1, 2 and so on, and
    // count ends as the number of outcomes; each visited value must match some row of this type.
    for (int value = 0; Name(static_cast<Outcome>(value)) != nullptr; ++value, ++count) {
        const bool found = std::any_of(Rows.begin(), Rows.end(), [&](const Row& row) {
            return row.type == type && row.outcome == value;
        });
        EXPECT_TRUE(found) << type << " " << Name(static_cast<Outcome>(value)) << " has no row";
    }
    EXPECT_GT(count, 0) << type;
    const auto rows =
        std::count_if(Rows.begin(), Rows.end(), [&](const Row& row) { return row.type == type; });
    // Rows may outnumber outcomes because variant rows share an outcome, as the two Refused rows
    // of DumpWrite do; count must be positive so that an enum walk finding nothing cannot pass.
    EXPECT_GE(rows, count) << type;
}

TEST(MessagesTableTest, EveryOutcomeOfEveryCommandHasARow) {
    ExpectEveryOutcomeHasARow<ReadOutcome>("Read");
    ExpectEveryOutcomeHasARow<WriteOutcome>("Write");
    ExpectEveryOutcomeHasARow<DumpWriteOutcome>("DumpWrite");
    ExpectEveryOutcomeHasARow<DefaultOutcome>("Default");
    ExpectEveryOutcomeHasARow<OpenOutcome>("Open");
    ExpectEveryOutcomeHasARow<SaveOutcome>("Save");
    ExpectEveryOutcomeHasARow<UpdateOutcome>("Update");
}

// --- Announce: each step through its channel, in order ---------------------------------------

struct AdapterCase {
    const char* name;
    std::string vendor; // empty: no adapter plugged in
    bool lit;           // whether the LED steps reach the adapter
};

void PrintTo(const AdapterCase& c, std::ostream* os) {
    *os << c.name;
}

class AnnounceTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AnnounceTest, LinesGoToTheLogErrorsToTheErrorDisplayAndTheLedToAnAdapterThatHasOne) {
    const AdapterCase& c = GetParam();
    StepRig rig;
    if (!c.vendor.empty()) {
        rig.adapter.vendorName = c.vendor;
        rig.PlugAdapter();
    }
    // The mark and both sizes are taken after plugging, so the log lines and LED colours that
    // plugging produced stay out of every comparison.
    const std::size_t mark = rig.Mark();
    const std::size_t lines = rig.view.log.size();
    const std::size_t leds = rig.adapter.ledColours.size();

    const Announcement announcement = {L("first"),         Green, E("an error"), L("second"), Red,
                                       E("another error"), Red,   L("last")};
    results::Announce(announcement, rig.view, rig.adapterLink, rig.platform);

    // The expected steps are the announcement with its LED steps dropped when the adapter does not
    // light them; with a lit adapter, the Green and the two Reds give "grr".
    Announcement expected;
    for (const Step& step : announcement)
        if (step.kind != Step::Kind::Led || c.lit)
            expected.push_back(step);
    EXPECT_THAT(rig.StepsSince(mark), ::testing::ElementsAreArray(expected));
    EXPECT_THAT(std::vector<std::string>(rig.view.log.begin() + static_cast<long>(lines), rig.view.log.end()),
                ElementsAre("first", "second", "last"));
    EXPECT_THAT(rig.platform.errors, ElementsAre("an error", "another error"));
    const std::string colours(rig.adapter.ledColours.begin() + static_cast<long>(leds),
                              rig.adapter.ledColours.end());
    EXPECT_EQ(colours, c.lit ? "grr" : "");
}

// Only the first case lights the LED. The second has an adapter whose vendor name does not, and
// the third plugs nothing in, so its LED steps reach no one.
INSTANTIATE_TEST_SUITE_P(Adapters, AnnounceTest,
                         ::testing::Values(AdapterCase{"AdapterWithTheLed", "STM32 Servo Link", true},
                                           AdapterCase{"AdapterWithoutTheLed", "Generic HID Link", false},
                                           AdapterCase{"NoAdapter", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace servo::testing
