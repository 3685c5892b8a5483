// What each session command returns in each situation, and that what the user is told (the log,
// the error display, the LED) is what results::Messages makes of that very result: the command
// line renders the result, the window shows the log, and the two cannot tell different stories.

#include "firmware/UpdateRig.h"
#include "results/Messages.h"
#include "session/Session.h"
#include "sim/SimBootLoader.h"
#include "sim/SimServo.h"
#include "support/OutcomeNames.h"
#include "support/ServiceDumps.h"
#include "support/StepRig.h"
#include "support/TempDir.h"

#include <deque>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

namespace servo::testing {
namespace {

using namespace results;
using link::Cmd::FirmwareRecord;
using link::Cmd::ReadMemory;
using link::Cmd::StatusQuery;
using link::Cmd::WriteMemory;

// The adapter plugged in with a boot loader behind it; a servo when the row puts one there.
struct World {
    // Every world starts with the boot loader as a peer and the adapter plugged in; rows that need
    // no adapter undo this with Unplugged, and a servo is added only by the row's arrange.
    World() {
        rig.adapter.AddPeer(&bootLoader);
        rig.PlugAdapter();
        // The editors own byte 1 of every family.
        rig.view.applyEditors = [](ServoFamily, std::span<std::uint8_t> block) { block[1] = 0x77; };
    }

    // Creates a servo of the family, keeps ownership in the world and adds it as an adapter peer;
    // it is returned so a row can adjust it, as AnsweredOtherwise does with defaultsAnswer.
    sim::SimServo& Servo(ServoFamily family) {
        servo = std::make_unique<sim::SimServo>(family);
        rig.adapter.AddPeer(servo.get());
        return *servo;
    }
    // A servo of the family, found and identified by the presence poll.
    void Identified(ServoFamily family) {
        // Ticks at most four times and stops as soon as the family is current. If it never becomes
        // current, the assertion is a fatal failure and Check skips the command.
        Servo(family);
        // The poll's probes take turns between the families: a few ticks find any of them.
        for (int tick = 0; tick < 4 && rig.state.CurrentFamily != family; ++tick)
            rig.Tick();
        ASSERT_EQ(rig.state.CurrentFamily, family);
    }
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return dir.Write(name, bytes);
    }
    // Makes a directory inside the temporary directory and returns its path as a file name, so
    // commands meet a folder where they expect a file.
    std::string Folder(const std::string& name) {
        std::filesystem::create_directory(dir.Path() / name);
        return dir.File(name);
    }
    // Encrypts the joined lines with the session's own cipher under FirmwareKey, in file format,
    // and writes them to servo.sfw, so the command has to decrypt the file on its way in; the
    // file's path is returned.
    std::string FirmwareFile(const std::vector<std::string>& lines) {
        const std::string text = JoinLines(lines);
        const std::span<const std::uint8_t> plain(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                  text.size());
        return WriteFile("servo.sfw",
                         rig.session.Cipher().EncryptBufferToFileFormat(plain, cipher::FirmwareKey()));
    }

    StepRig rig;
    sim::SimBootLoader bootLoader;
    std::unique_ptr<sim::SimServo> servo;
    TempDir dir;
    // Open and Save dereference path, so their rows always set it; the update hands it to the open
    // dialog, and the NoFileChosen row leaves it unset.
    std::optional<std::string> path; // the file the command is handed
};

// One situation and the result the command must return in it.
template <class Result> struct Row {
    const char* name;
    std::function<void(World&)> arrange;
    // expected is evaluated only after the command has run, so it can use what arrange put into
    // the world, such as w.path or the servo's block.
    std::function<Result(World&)> expected;
    // Lines the command logs on its way, before the outcome's announcement.
    std::vector<std::string> before = {};
};

template <class Result> void PrintTo(const Row<Result>& row, std::ostream* os) {
    *os << row.name;
}

// For rows whose expected result does not depend on the world.
template <class Result> std::function<Result(World&)> Returns(Result result) {
    return [result](World&) { return result; };
}

// Runs the row's command and checks the result and what reached the user: the lines logged on the
// way, then exactly Messages(result), then `after`.
template <class Result>
void Check(const Row<Result>& row, const std::function<Result(World&)>& command,
           const std::function<Announcement(const Result&)>& after = {}) {
    // Each row gets a fresh World, so servos, faults, files and scripted answers never carry over
    // between rows.
    World world;
    row.arrange(world);
    if (::testing::Test::HasFatalFailure())
        return;
    // The mark is taken after arrange, so steps produced during setup, such as the presence poll's
    // in Identified, are not counted as the command's.
    const std::size_t mark = world.rig.Mark();

    const Result result = command(world);

    EXPECT_EQ(Fields(result), Fields(row.expected(world)));
    Announcement told;
    for (const std::string& line : row.before)
        told.push_back(Step::LogLine(line));
    // The LED is lit through the adapter: with none plugged in, the LED's steps reach no one.
    for (const Step& step : Messages(result))
        if (step.kind != Step::Kind::Led || world.rig.adapter.Plugged())
            told.push_back(step);
    // after appends steps that are announced beyond the outcome's own; the update uses it for the
    // abort that follows a late failure.
    if (after) {
        const Announcement more = after(result);
        told.insert(told.end(), more.begin(), more.end());
    }
    // The comparison is exact and ordered: an extra log line, a missing LED step or a swapped
    // order fails the row.
    EXPECT_THAT(world.rig.StepsSince(mark), ::testing::ElementsAreArray(told));
}

auto RowName = [](const auto& info) { return std::string(info.param.name); };

void Nothing(World&) {}
void Unplugged(World& w) {
    w.rig.UnplugAdapter();
}
// ServoOf only places a servo; IdentifiedAs also ticks the poll until that family is current.
std::function<void(World&)> ServoOf(ServoFamily family) {
    return [family](World& w) { w.Servo(family); };
}
std::function<void(World&)> IdentifiedAs(ServoFamily family) {
    return [family](World& w) { w.Identified(family); };
}
// Runs first, then then, on the same world; nested Thens chain three steps, as WriteNotSent does.
std::function<void(World&)> Then(std::function<void(World&)> first, std::function<void(World&)> then) {
    return [first, then](World& w) {
        first(w);
        then(w);
    };
}
// The rule is captured by value and injected only when arrange runs, so its place in a Then chain
// decides which traffic comes before it.
std::function<void(World&)> Fault(sim::FaultRule rule) {
    return [rule](World& w) { w.rig.adapter.InjectFault(rule); };
}

// --- Read -------------------------------------------------------------------------------------

class ReadResultTest : public ::testing::TestWithParam<Row<ReadResult>> {};

TEST_P(ReadResultTest, ReturnsTheOutcomeAndAnnouncesItsMessages) {
    Check<ReadResult>(GetParam(), [](World& w) { return w.rig.session.Read(); });
}

// The block the servo holds, as a Read returns it.
std::function<ReadResult(World&)> ShownBlock(ReadOutcome outcome) {
    // Reads the servo's family and block when the expectation is evaluated, so the expected block
    // is whatever that servo holds.
    return [outcome](World& w) { return ReadResult{outcome, w.servo->Family(), w.servo->block}; };
}
// Sets CurrentFamily directly instead of ticking the poll; this is the situation whose Read
// returns the Polled outcomes.
void FamilyDPolled(World& w) {
    w.Servo(ServoFamily::FamilyD);
    w.rig.state.CurrentFamily = ServoFamily::FamilyD;
}

// RestartPending arranges one Read first, so the Read under test finds a restart pending; NoServo
// keeps the bare world, with no servo for the probes to find.
INSTANTIATE_TEST_SUITE_P(
    Situations, ReadResultTest,
    ::testing::Values(
        Row<ReadResult>{"NoAdapter", Unplugged, Returns(ReadResult{ReadOutcome::NotReady})},
        Row<ReadResult>{"FamilyA", ServoOf(ServoFamily::FamilyA), ShownBlock(ReadOutcome::Shown)},
        Row<ReadResult>{"FamilyB", ServoOf(ServoFamily::FamilyB), ShownBlock(ReadOutcome::Shown)},
        Row<ReadResult>{"FamilyC", ServoOf(ServoFamily::FamilyC), ShownBlock(ReadOutcome::Shown)},
        Row<ReadResult>{"FamilyE", ServoOf(ServoFamily::FamilyE),
                        Returns(ReadResult{ReadOutcome::RecognisedOnly, ServoFamily::FamilyE})},
        Row<ReadResult>{"NoServo", Nothing, Returns(ReadResult{ReadOutcome::NotRecognised})},
        Row<ReadResult>{"IdentityRecordUnanswered",
                        Then(ServoOf(ServoFamily::FamilyA), Fault({sim::FaultKind::NoAnswer, StatusQuery})),
                        Returns(ReadResult{ReadOutcome::NotRecognised})},
        Row<ReadResult>{"BlockWithErrorFlag",
                        Then(ServoOf(ServoFamily::FamilyB), Fault({sim::FaultKind::ErrorFlag, ReadMemory})),
                        Returns(ReadResult{ReadOutcome::ReadFailed, ServoFamily::FamilyB})},
        Row<ReadResult>{"PolledFamilyD", FamilyDPolled, ShownBlock(ReadOutcome::PolledShown)},
        Row<ReadResult>{"PolledFamilyDUnread",
                        Then(FamilyDPolled, Fault({sim::FaultKind::ReadFails, ReadMemory})),
                        Returns(ReadResult{ReadOutcome::PolledReadFailed, ServoFamily::FamilyD})},
        Row<ReadResult>{"RestartPending",
                        Then(ServoOf(ServoFamily::FamilyA), [](World& w) { w.rig.session.Read(); }),
                        Returns(ReadResult{ReadOutcome::RestartPending})}),
    RowName);

// --- Write ------------------------------------------------------------------------------------

class WriteResultTest : public ::testing::TestWithParam<Row<WriteResult>> {};

TEST_P(WriteResultTest, ReturnsTheOutcomeAndAnnouncesItsMessages) {
    // Write is handed the view, whose applyEditors the world set up in its constructor.
    Check<WriteResult>(GetParam(), [](World& w) { return w.rig.session.Write(w.rig.view); });
}

// A servo that is present but never identified gives NotReady for Write, whereas the same setup
// lets Read show the block; FamilyD is identified here through ticks, not set directly.
INSTANTIATE_TEST_SUITE_P(
    Situations, WriteResultTest,
    ::testing::Values(Row<WriteResult>{"NoAdapter", Unplugged, Returns(WriteResult{WriteOutcome::NotReady})},
                      Row<WriteResult>{"NoServoIdentified", ServoOf(ServoFamily::FamilyA),
                                       Returns(WriteResult{WriteOutcome::NotReady})},
                      Row<WriteResult>{"FamilyA", IdentifiedAs(ServoFamily::FamilyA),
                                       Returns(WriteResult{WriteOutcome::Done})},
                      Row<WriteResult>{"FamilyD", IdentifiedAs(ServoFamily::FamilyD),
                                       Returns(WriteResult{WriteOutcome::Done})},
                      Row<WriteResult>{"ReadBackUnanswered",
                                       Then(IdentifiedAs(ServoFamily::FamilyA),
                                            Fault({sim::FaultKind::NoAnswer, ReadMemory})),
                                       Returns(WriteResult{WriteOutcome::ReadFailed})},
                      Row<WriteResult>{"SecondChunkRefused",
                                       Then(IdentifiedAs(ServoFamily::FamilyA),
                                            Fault({sim::FaultKind::Refused, WriteMemory, 1})),
                                       Returns(WriteResult{WriteOutcome::WriteFailed})},
                      Row<WriteResult>{
                          "RestartPending",
                          Then(IdentifiedAs(ServoFamily::FamilyA), [](World& w) { w.rig.session.Read(); }),
                          Returns(WriteResult{WriteOutcome::RestartPending})}),
    RowName);

// --- The service dump's write -----------------------------------------------------------------

class DumpWriteResultTest : public ::testing::TestWithParam<Row<DumpWriteResult>> {};

TEST_P(DumpWriteResultTest, ReturnsTheOutcomeAndAnnouncesItsMessages) {
    // w.path is passed as the optional itself, so a row that sets no file passes an empty one; the
    // Cancelled row shows that this gives Refused with no reason.
    Check<DumpWriteResult>(GetParam(), [](World& w) { return w.rig.session.WriteServiceDump(w.path); });
}

// Logged before every outcome reached once a servo is identified; its absence in NoServoIdentified
// shows that the readiness check runs first.
const std::string HighLevel = "High Level Write Mode!";

// Writes a dump file that names the servo and holds three data bytes, encrypted by
// EncryptDumpText; "SV-A100" matches the FamilyA servo, while "SV-B200" makes the write refuse
// with "Error 702".
std::function<void(World&)> DumpFor(std::string servoName) {
    return [servoName](World& w) {
        w.path = w.WriteFile("a.svc", EncryptDumpText(DumpText(servoName, {1, 2, 3})));
    };
}
void DumpIsAFolder(World& w) {
    w.path = w.Folder("dump");
}

INSTANTIATE_TEST_SUITE_P(
    Situations, DumpWriteResultTest,
    ::testing::Values(Row<DumpWriteResult>{"NoServoIdentified", DumpFor("SV-A100"),
                                           Returns(DumpWriteResult{DumpWriteOutcome::NotReady})},
                      Row<DumpWriteResult>{"Cancelled",
                                           IdentifiedAs(ServoFamily::FamilyA),
                                           Returns(DumpWriteResult{DumpWriteOutcome::Refused}),
                                           {HighLevel}},
                      Row<DumpWriteResult>{"ForAnotherServo",
                                           Then(IdentifiedAs(ServoFamily::FamilyA), DumpFor("SV-B200")),
                                           Returns(DumpWriteResult{DumpWriteOutcome::Refused,
                                                                   "Error 702:Incorrect config file!"}),
                                           {HighLevel}},
                      Row<DumpWriteResult>{"AFolder",
                                           Then(IdentifiedAs(ServoFamily::FamilyA), DumpIsAFolder),
                                           [](World& w) {
                                               return DumpWriteResult{DumpWriteOutcome::Unreadable,
                                                                      {},
                                                                      "Cannot open file \"" + *w.path +
                                                                          "\". It is a folder, not a file."};
                                           },
                                           {HighLevel}},
                      Row<DumpWriteResult>{"WriteNotSent",
                                           Then(Then(IdentifiedAs(ServoFamily::FamilyA), DumpFor("SV-A100")),
                                                Fault({sim::FaultKind::WriteFails, WriteMemory})),
                                           Returns(DumpWriteResult{DumpWriteOutcome::WriteFailed}),
                                           {HighLevel}},
                      Row<DumpWriteResult>{"Written",
                                           Then(IdentifiedAs(ServoFamily::FamilyA), DumpFor("SV-A100")),
                                           Returns(DumpWriteResult{DumpWriteOutcome::Done}),
                                           {HighLevel}}),
    RowName);

// --- RestoreDefaults --------------------------------------------------------------------------

class DefaultResultTest : public ::testing::TestWithParam<Row<DefaultResult>> {};

TEST_P(DefaultResultTest, ReturnsTheOutcomeAndAnnouncesItsMessages) {
    Check<DefaultResult>(GetParam(), [](World& w) { return w.rig.session.RestoreDefaults(); });
}

// AnsweredOtherwise sets a defaults answer the session does not accept, and Unanswered drops the
// reply; both give Failed, so the result does not distinguish an unexpected reply from a missing
// one.
INSTANTIATE_TEST_SUITE_P(
    Situations, DefaultResultTest,
    ::testing::Values(
        Row<DefaultResult>{"NoAdapter", Unplugged, Returns(DefaultResult{DefaultOutcome::NotReady})},
        Row<DefaultResult>{"Restored", ServoOf(ServoFamily::FamilyA),
                           Returns(DefaultResult{DefaultOutcome::Done})},
        Row<DefaultResult>{"AnsweredOtherwise",
                           [](World& w) { w.Servo(ServoFamily::FamilyA).defaultsAnswer = 0x55; },
                           Returns(DefaultResult{DefaultOutcome::Failed})},
        Row<DefaultResult>{"Unanswered",
                           Then(ServoOf(ServoFamily::FamilyA),
                                Fault({sim::FaultKind::NoAnswer, link::Cmd::RestoreDefaults})),
                           Returns(DefaultResult{DefaultOutcome::Failed})}),
    RowName);

// --- Open and Save ----------------------------------------------------------------------------

class OpenResultTest : public ::testing::TestWithParam<Row<OpenResult>> {};

TEST_P(OpenResultTest, ReturnsTheOutcomeAndAnnouncesItsMessages) {
    Check<OpenResult>(GetParam(), [](World& w) { return w.rig.session.Open(*w.path); });
}

// Sets the current family and writes a file of size bytes, all 0x42. For FamilyA, 95 bytes are
// shown and 94 are refused as WrongFile; FamilyD takes 22 bytes, and FamilyB rejects 95 bytes that
// lack its marker.
std::function<void(World&)> FileOf(ServoFamily family, std::size_t size) {
    return [family, size](World& w) {
        w.rig.state.CurrentFamily = family;
        w.path = w.WriteFile("in.svo", std::vector<std::uint8_t>(size, 0x42));
    };
}

INSTANTIATE_TEST_SUITE_P(
    Situations, OpenResultTest,
    ::testing::Values(Row<OpenResult>{"FamilyAFile", FileOf(ServoFamily::FamilyA, 95),
                                      Returns(OpenResult{OpenOutcome::Shown})},
                      Row<OpenResult>{"FamilyDFile", FileOf(ServoFamily::FamilyD, 22),
                                      Returns(OpenResult{OpenOutcome::Shown})},
                      Row<OpenResult>{"WrongSize", FileOf(ServoFamily::FamilyA, 94),
                                      Returns(OpenResult{OpenOutcome::WrongFile})},
                      Row<OpenResult>{"FamilyBFileWithoutItsMarker", FileOf(ServoFamily::FamilyB, 95),
                                      Returns(OpenResult{OpenOutcome::WrongFile})},
                      Row<OpenResult>{"AFolder",
                                      [](World& w) {
                                          w.rig.state.CurrentFamily = ServoFamily::FamilyA;
                                          w.path = w.Folder("params");
                                      },
                                      [](World& w) {
                                          // The error quotes the folder's full path, so the
                                          // expectation is built from w.path after arrange.
                                          return OpenResult{OpenOutcome::Unreadable,
                                                            "Cannot open file \"" + *w.path +
                                                                "\". It is a folder, not a file."};
                                      }}),
    RowName);

class SaveResultTest : public ::testing::TestWithParam<Row<SaveResult>> {};

TEST_P(SaveResultTest, ReturnsTheOutcomeAndAnnouncesItsMessages) {
    Check<SaveResult>(GetParam(), [](World& w) { return w.rig.session.Save(*w.path, w.rig.view); });
}

// Points path at a file in the temporary directory that does not exist yet; rows for FamilyNone
// and FamilyE expect NothingToSave.
std::function<void(World&)> SaveAs(ServoFamily family) {
    return [family](World& w) {
        w.rig.state.CurrentFamily = family;
        w.path = w.dir.File("out.svo");
    };
}

INSTANTIATE_TEST_SUITE_P(Situations, SaveResultTest,
                         ::testing::Values(Row<SaveResult>{"FamilyA", SaveAs(ServoFamily::FamilyA),
                                                           Returns(SaveResult{SaveOutcome::Saved})},
                                           Row<SaveResult>{"NoFamily", SaveAs(ServoFamily::FamilyNone),
                                                           Returns(SaveResult{SaveOutcome::NothingToSave})},
                                           Row<SaveResult>{"FamilyE", SaveAs(ServoFamily::FamilyE),
                                                           Returns(SaveResult{SaveOutcome::NothingToSave})},
                                           Row<SaveResult>{"OntoAFolder",
                                                           [](World& w) {
                                                               w.rig.state.CurrentFamily =
                                                                   ServoFamily::FamilyA;
                                                               w.path = w.Folder("params");
                                                           },
                                                           [](World& w) {
                                                               return SaveResult{SaveOutcome::WriteFailed,
                                                                                 "Cannot create file \"" +
                                                                                     *w.path +
                                                                                     "\". It is a folder."};
                                                           }}),
                         RowName);

// --- The firmware update ----------------------------------------------------------------------

class UpdateResultTest : public ::testing::TestWithParam<Row<UpdateResult>> {};

// A failure after the key exchange is followed by the abort's announcement.
Announcement AbortAfter(const UpdateResult& result) {
    // These outcomes, including both declined questions, are followed by the Cancelled outcome's
    // own steps, "Error Update,please check connect." and red; every other outcome adds nothing
    // after its messages.
    switch (result.outcome) {
    case UpdateOutcome::EraseFailed:
    case UpdateOutcome::RecordNotSent:
    case UpdateOutcome::WriteFailed:
    case UpdateOutcome::Declined:
    case UpdateOutcome::ModelMismatchDeclined:
        return Messages(UpdateResult{UpdateOutcome::Cancelled});
    default:
        return {};
    }
}

TEST_P(UpdateResultTest, ReturnsTheOutcomeAndAnnouncesItsMessages) {
    // Through the window's buttons: the file from the open dialog, the questions answered from the
    // script (yes where the row scripts nothing).
    Check<UpdateResult>(
        GetParam(),
        [](World& w) {
            // The open dialog answers with the arranged path, which is empty when the row set
            // none, and any question the row did not script is answered yes.
            w.rig.platform.openAnswers = {w.path};
            w.rig.platform.confirmWhenUnscripted = true;
            return w.rig.buttons.UpdateFirmware();
        },
        AbortAfter);
}

// Header, erase record (line 1), data records (lines 2 and 3), end of file.
const std::vector<std::string> Firmware = FirmwareLines(5);
// The version line is logged once the boot loader answers. Start is logged only when flashing
// begins, so rows that stop at a question or at the key exchange list V13 alone.
const std::string V13 = "Boot Version:V1.3";
const std::string Start = "Update....Don't Remove device!";

// An identified FamilyA servo, then `set`, and the good firmware chosen.
std::function<void(World&)> GoodFileAfter(std::function<void(World&)> set) {
    // set runs after identification and before the file is written, so boot-loader changes and
    // injected faults take effect only after the presence poll has finished.
    return [set](World& w) {
        w.Identified(ServoFamily::FamilyA);
        set(w);
        w.path = w.FirmwareFile(Firmware);
    };
}

// The good firmware (model 0A1B) for a boot loader of model 0C2D, and the answers to the questions.
std::function<void(World&)> MismatchAnswered(std::deque<bool> answers) {
    // The version reply's last two bytes, 0x0C and 0x2D, give the boot loader's model code 0C2D.
    // Answers are consumed in order: the summary question first, then the mismatch question.
    return [answers](World& w) {
        w.Identified(ServoFamily::FamilyA);
        w.bootLoader.versionReply = {'V', '1', '.', '3', 0x0C, 0x2D};
        w.rig.platform.confirmAnswers = answers;
        w.path = w.FirmwareFile(Firmware);
    };
}

// The result both mismatch tests expect: the outcome plus both model codes, as the second question
// quotes them.
UpdateResult Mismatch() {
    UpdateResult result{UpdateOutcome::ModelMismatchDeclined};
    result.fileModel = "0A1B";
    result.bootModel = "0C2D";
    return result;
}

TEST(UpdateQuestionsTest, TheWindowAsksWithTheSummaryAndAgainWithBothModelCodes) {
    World w;
    // Yes to the summary, no to the mismatch.
    MismatchAnswered({true, false})(w);
    w.rig.platform.openAnswers = {w.path};
    // Counting reports before the command shows that the command did talk to the adapter, while
    // the empty erases shows that declining the mismatch stopped before anything was erased.
    const std::size_t reports = w.rig.adapter.received.size();
    const UpdateResult result = w.rig.buttons.UpdateFirmware();

    EXPECT_EQ(Fields(result), Fields(Mismatch()));
    const auto& asked = w.rig.platform.confirmations;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].second, "Firmware update");
    // The summary lists the file's model code and name, record counts and address range, the
    // identified servo, and the boot loader's version and model, then asks the question.
    for (const char* part :
         {"model code: 0A1B", "model name: SV-A100", "erase records: 1", "data records: 2",
          "address ranges: 0x2000-0x201F", "servo: SV-A100, firmware V", "boot loader: V1.3, model code 0C2D",
          "Erase the servo's firmware and flash this file?"})
        EXPECT_THAT(asked[0].first, ::testing::HasSubstr(part));
    EXPECT_EQ(asked[1].second, "Firmware update: model mismatch");
    EXPECT_EQ(asked[1].first,
              "The file is for model 0A1B, but the boot loader is model 0C2D.\nFlash this file anyway?");
    EXPECT_TRUE(w.bootLoader.erases.empty());
    EXPECT_GT(w.rig.adapter.received.size(), reports);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, UpdateResultTest,
    ::testing::Values(
        Row<UpdateResult>{"NoAdapter", Unplugged, Returns(UpdateResult{UpdateOutcome::NotReady})},
        Row<UpdateResult>{"NoBootLoader", GoodFileAfter([](World& w) { w.bootLoader.present = false; }),
                          Returns(UpdateResult{UpdateOutcome::NoBootLoader})},
        Row<UpdateResult>{
            "BootLoaderTooOld",
            GoodFileAfter([](World& w) { w.bootLoader.versionReply = {'V', '0', 'x', '2', 0, 0}; }),
            Returns(UpdateResult{UpdateOutcome::BootLoaderTooOld}),
            {"Boot Version:V0x2"}},
        Row<UpdateResult>{"NoFileChosen",
                          IdentifiedAs(ServoFamily::FamilyA),
                          Returns(UpdateResult{UpdateOutcome::NotChosen}),
                          {}},
        Row<UpdateResult>{
            "FileThePreFlightRefuses",
            [](World& w) {
                w.Identified(ServoFamily::FamilyA);
                std::vector<std::string> lines = Firmware;
                lines[0] = "#0A1BSV-A100 ";
                w.path = w.FirmwareFile(lines);
            },
            Returns(UpdateResult{UpdateOutcome::Refused, "Firmware file line 0: not a firmware header."}),
            {}},
        Row<UpdateResult>{"KeyExchangeUnanswered",
                          GoodFileAfter([](World& w) { w.bootLoader.failKeyExchange = true; }),
                          Returns(UpdateResult{UpdateOutcome::KeyExchangeFailed}),
                          {V13}},
        Row<UpdateResult>{"EraseNotAcknowledged",
                          GoodFileAfter([](World& w) { w.bootLoader.eraseAnswers[0] = 0x54; }),
                          Returns(UpdateResult{UpdateOutcome::EraseFailed, {}, 1}),
                          {V13, Start}},
        Row<UpdateResult>{"WriteAnsweredWrongly",
                          GoodFileAfter([](World& w) { w.bootLoader.dataAnswers[1] = 0x07; }),
                          Returns(UpdateResult{UpdateOutcome::WriteFailed, {}, 3, 0x07}),
                          {V13, Start}},
        Row<UpdateResult>{"WriteUnanswered",
                          GoodFileAfter(Fault({sim::FaultKind::NoAnswer, FirmwareRecord, 1})),
                          Returns(UpdateResult{UpdateOutcome::WriteFailed, {}, 2}),
                          {V13, Start}},
        Row<UpdateResult>{
            "Flashed", GoodFileAfter(Nothing), Returns(UpdateResult{UpdateOutcome::Done}), {V13, Start}},
        Row<UpdateResult>{"SummaryDeclined",
                          GoodFileAfter([](World& w) { w.rig.platform.confirmAnswers = {false}; }),
                          Returns(UpdateResult{UpdateOutcome::Declined}),
                          {V13}},
        Row<UpdateResult>{
            "ModelMismatchDeclined", MismatchAnswered({true, false}), Returns(Mismatch()), {V13}},
        Row<UpdateResult>{"ModelMismatchFlashedAnyway",
                          MismatchAnswered({true, true}),
                          Returns(UpdateResult{UpdateOutcome::Done}),
                          {V13, Start}}),
    RowName);

} // namespace
} // namespace servo::testing
