// Every command of servo-programmer-cli against the simulated adapter, servo and boot loader:
// its main path, its refusals and their exit statuses, and what reaches the servo.

#include "cli/CliFiles.h"
#include "cli/CliRig.h"
#include "sim/DemoFirmware.h"

#include <gtest/gtest.h>

namespace servo::testing {
namespace {

using cli::ExitBusy;
using cli::ExitDone;
using cli::ExitFailed;
using cli::ExitNoAdapter;
using cli::ExitNoServo;
using cli::ExitUsage;

// The memory writes (command 0xCB) the simulated adapter received.
int MemoryWrites(const cli::SimWorld& world) {
    // Counts the received reports whose byte 1 is 0xCB; each comparison adds 1 or 0.
    int writes = 0;
    for (const link::Report& report : world.adapter.received)
        writes += report[1] == 0xCB;
    return writes;
}

// One run of the program and what it must show: the exit status and a piece each of standard
// output and standard error.
struct Case {
    const char* sim; // --sim
    std::vector<std::string> args;
    int status;
    const char* out; // expected within standard output ("" for any)
    const char* err; // expected within standard error ("" for any)
};

// Each case gets a new CliRig, so the simulated servo and adapter start fresh and no case sees
// another's changes. An empty expected text matches any output, since find of an empty string
// returns 0.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        CliRig rig(c.sim);
        const CliResult result = rig.Run(c.args);
        std::string command;
        for (const std::string& arg : c.args)
            command += " " + arg;
        // The trace is built after the run, so a failure shows the full command with both captured
        // outputs.
        SCOPED_TRACE(std::string("--sim ") + c.sim + command + "\nout: " + result.out +
                     "\nerr: " + result.err);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(Contains(result.out, c.out));
        EXPECT_TRUE(Contains(result.err, c.err));
    }
}

TEST(CliCommands, MainPaths) {
    TempDir dir;
    // The demo firmware, encrypted as the program reads it; check and flash below both take this
    // file.
    const std::string firmware = WriteFirmwareFile(dir, "demo.sfw", sim::DemoFirmwareText());
    // Linked at 0x08001000: objcopy's extended linear address record before the data.
    const std::string linkedHigh =
        WriteFirmwareFile(dir, "high.sfw",
                          "@0A1BHIGH\r\n$1004\r\n:020000040800F2\r\n:"
                          "10100000214601360121470136007EFE09D2190131\r\n:00000001FF\r\n");
    // A passing case needs ExitDone and the listed text somewhere in the output, so info checks
    // all four of its lines while a read case checks only its leading settings or a JSON piece.
    // The trace case expects the outgoing report in hex on standard error, and list with --sim
    // none still names the simulated adapter.
    RunCases({
        {"A",
         {"info"},
         ExitDone,
         "family=A\nname=SV-A100\nmanufactured=2021/3/15\nfirmware=V0A0123\n",
         "Success read parameter!"},
        {"B", {"info"}, ExitDone, "family=B\nname=SV-B200\nmanufactured=2022/6/10\nfirmware=V020110\n", ""},
        {"C", {"info"}, ExitDone, "family=C\nname=SV-C300\nmanufactured=2019/9/1\nfirmware=V010105\n", ""},
        {"D", {"info"}, ExitDone, "family=D\nname=SV-D400\nmanufactured=2021/3/15\nfirmware=V0105\n", ""},
        // The poll does not know FamilyE; Read does, and shows the version only.
        {"E", {"info"}, ExitDone, "family=E\nname=\nmanufactured=\nfirmware=V030100\n", ""},
        {"A", {"read"}, ExitDone, "travel=200\nneutral=0\ndamping=200\npwm_power=86.3\n", ""},
        {"C", {"read"}, ExitDone, "pwm_power=78.4\ninversion=false\nprotection_time=6.4\n", ""},
        {"D", {"read", "--json"}, ExitDone, "\"soft_start\": true,\n", ""},
        {"E", {"read", "--json"}, ExitDone, "\"firmware\": \"V030100\"\n  },\n  \"settings\": {}\n", ""},
        {"B", {"--yes", "default"}, ExitDone, "", "Success to default!"},
        {"E", {"--yes", "default"}, ExitDone, "", "Success to default!"},
        {"none", {"list"}, ExitDone, "sim:adapter:1\tServo Programmer 1.2\tSTM32 Servo Link\n", ""},
        {"A",
         {"check", firmware},
         ExitDone,
         "model code: 0A1B\nmodel name: DEMO0001\nerase records: 1\ndata records: 64 (1024 bytes)\n"
         "address ranges: 0x1000-0x13FF\n",
         ""},
        {"A",
         {"check", linkedHigh},
         ExitDone,
         "address ranges: 0x1000-0x100F\n"
         "address base: 0x08000000 (the file's addresses; the boot loader is sent the low 16 bits)\n",
         ""},
        {"A", {"--yes", "flash", firmware}, ExitDone, "", "Success Update!"},
        // No servo needed: a servo whose firmware is damaged answers no status query.
        {"none", {"--yes", "flash", firmware}, ExitDone, "", "Success Update!"},
        {"A", {"--help"}, ExitDone, "Usage: servo-programmer-cli", ""},
        {"A", {"--version"}, ExitDone, "servo-programmer-cli 3.0.0\n", ""},
        {"A", {"--trace", "info"}, ExitDone, "", "out 04 91 00 00 20 00"},
    });
}

TEST(CliCommands, Refusals) {
    TempDir dir;
    // Settings files of raw bytes: 95 for families A and B, 22 for D. B's copy differs from A's
    // only in its last two bytes. The write cases below expect each to be refused on a servo of
    // another family.
    const std::string familyA = dir.Write("a.svo", std::vector<std::uint8_t>(95, 0x11));
    const std::string familyD = dir.Write("d.svo", std::vector<std::uint8_t>(22, 0x11));
    std::vector<std::uint8_t> marked(95, 0x11);
    marked[93] = 0x56, marked[94] = 0x33;
    const std::string familyB = dir.Write("b.svo", marked);
    // A JSON file made by a real read of a FamilyA servo, so it names FamilyA; writing it to
    // FamilyD is refused with both family names.
    const std::string jsonA = WriteText(dir, "a.json", CliRig("A").Run({"read", "--json"}).out);
    // A dump for a servo name no simulated family has, which import refuses with error 702.
    const std::string dumpOther = WriteDump(dir, "other.svc", "SV-X999", std::vector<std::uint8_t>(95, 1));
    // Text that is not encrypted firmware; check and flash refuse it as undecryptable, even with
    // no adapter present.
    const std::string notFirmware = WriteText(dir, "bad.sfw", "not a firmware file at all");
    // Only a path in the folder; nothing is written there.
    const std::string missing = dir.File("missing.svo");
    // File and servo refusals end with ExitFailed, and a missing adapter or servo with
    // ExitNoAdapter or ExitNoServo. Malformed command lines end with ExitUsage. Each gives its
    // message on standard error.
    RunCases({
        {"absent", {"info"}, ExitNoAdapter, "", "No adapter found."},
        {"absent", {"list"}, ExitNoAdapter, "", "No adapter found."},
        {"absent", {"--yes", "flash", notFirmware}, ExitFailed, "", "cannot be decrypted"},
        {"none", {"read"}, ExitNoServo, "", "Error 02:Please check connect of module!"},
        {"none", {"--yes", "default"}, ExitNoServo, "", "No servo identified."},
        {"E", {"read", "-o", dir.File("e.svo")}, ExitFailed, "", "FamilyE servo has no settings"},
        {"E", {"--yes", "write", familyA}, ExitFailed, "", "FamilyE servo has no settings"},
        {"E", {"--yes", "set", "travel=100"}, ExitFailed, "", "FamilyE servo has no settings"},
        {"A",
         {"--yes", "set", "signal_mode=futaba-ur"},
         ExitFailed,
         "",
         "futaba-ur is not a choice of FamilyA"},
        {"A", {"--yes", "set", "travel_left=100"}, ExitFailed, "", "travel_left is not a setting of FamilyA"},
        {"A",
         {"--yes", "set", "overload_protection=off", "level1_power=50"},
         ExitFailed,
         "",
         "level1_power is stored only while overload_protection is true"},
        {"D", {"--yes", "write", jsonA}, ExitFailed, "", "the file is for FamilyA, the servo is FamilyD"},
        {"A", {"--yes", "write", familyD}, ExitFailed, "", "Incorrect config file,please check it."},
        {"A", {"--yes", "write", familyB}, ExitFailed, "", "Incorrect config file,please check it."},
        {"B", {"--yes", "write", familyA}, ExitFailed, "", "Incorrect config file,please check it."},
        {"D", {"--yes", "write", familyA}, ExitFailed, "", "Incorrect config file,please check it."},
        {"A", {"--yes", "write", missing}, ExitFailed, "", "Cannot open file"},
        {"A", {"--yes", "write", dir.File("missing.json")}, ExitFailed, "", "cannot read"},
        {"A", {"--yes", "import", dumpOther}, ExitFailed, "", "Error 702:Incorrect config file!"},
        {"A", {"--yes", "import", missing}, ExitFailed, "", "Error: Cannot open file"},
        {"A", {"--yes", "flash", notFirmware}, ExitFailed, "", "bad.sfw: Firmware file cannot be decrypted"},
        {"A", {"check", notFirmware}, ExitFailed, "", "Firmware file cannot be decrypted"},
        {"A", {"read", "-o", dir.File("no/such/folder/x.svo")}, ExitFailed, "", "Cannot create file"},
        {"A", {}, ExitUsage, "", "no command given"},
        {"A", {"frobnicate"}, ExitUsage, "", "unknown command 'frobnicate'"},
        {"A", {"write"}, ExitUsage, "", "'write' needs a file name"},
        {"A", {"flash", "a.sfw", "b.sfw"}, ExitUsage, "", "too many arguments"},
        {"A", {"info", "-o", "x.json"}, ExitUsage, "", "-o is an option of 'read' only"},
        {"A", {"--yes", "set", "speed=3"}, ExitUsage, "", "unknown setting 'speed'"},
        {"A", {"--yes", "set", "travel"}, ExitUsage, "", "'travel' is not NAME=VALUE"},
        {"A", {"--yes", "set", "travel=wide"}, ExitUsage, "", "'wide' is not a value of travel"},
        {"A", {"--yes", "set", "sensitivity=quick"}, ExitUsage, "", "'quick' is not a value of sensitivity"},
        {"A", {"--frobnicate", "info"}, ExitUsage, "", "unknown option '--frobnicate'"},
        {"A", {"--yes=no", "info"}, ExitUsage, "", "takes no value"},
        {"A", {"--sim", "F", "info"}, ExitUsage, "", "unknown simulated family 'F'"},
    });
}

TEST(CliCommands, ChangesNeedAnAnswerThatCanCome) {
    TempDir dir;
    const std::string firmware = WriteFirmwareFile(dir, "demo.sfw", sim::DemoFirmwareText());
    // The files x.json and x.svc are never written, so the refusal must come before the program
    // tries to read them.
    const std::vector<std::vector<std::string>> changes = {{"set", "travel=100"},
                                                           {"write", dir.File("x.json")},
                                                           {"default"},
                                                           {"import", dir.File("x.svc")},
                                                           {"flash", firmware}};
    for (const auto& args : changes) {
        // Standard input is not a terminal: refused at once, before the adapter is touched.
        CliRig rig("A");
        const CliResult result = rig.Run(args);
        // Without --yes and with a non-terminal input nothing can confirm the change, so the
        // status is ExitUsage.
        EXPECT_EQ(result.status, ExitUsage) << args.front();
        EXPECT_TRUE(Contains(result.err, "standard input is not a terminal")) << result.err;
        EXPECT_TRUE(rig.world->adapter.received.empty()) << args.front();
    }
    // On a terminal the question is asked; anything but yes leaves the servo as it was.
    for (const char* answer : {"n\n", "\n", "", "maybe\n"}) {
        CliRig rig("A");
        rig.terminal = true;
        rig.input = answer;
        // A copy of the servo's block, to show that the refused run left every byte as it was.
        const std::vector<std::uint8_t> before = rig.Servo().block;
        const CliResult result = rig.Run({"set", "travel=100"});
        EXPECT_EQ(result.status, ExitFailed) << answer;
        EXPECT_TRUE(Contains(result.err, "Write this change to the FamilyA servo SV-A100? [y/N] "))
            << result.err;
        EXPECT_TRUE(Contains(result.err, "Nothing was changed.")) << result.err;
        EXPECT_EQ(rig.Servo().block, before);
        // No memory write report reached the adapter either.
        EXPECT_EQ(MemoryWrites(*rig.world), 0);
    }
    // An answer of y confirms: the set then runs, and travel, byte 4 of the block, becomes 100.
    CliRig rig("A");
    rig.terminal = true;
    rig.input = "y\n";
    EXPECT_EQ(rig.Run({"set", "travel=100"}).status, ExitDone);
    EXPECT_EQ(rig.Servo().block[4], 100);
}

TEST(CliCommands, SetPrintsEveryValueThatChangedAndWritesThem) {
    CliRig rig("A");
    const std::vector<std::uint8_t> before = rig.Servo().block;
    // The assignments are given out of table order and with an upper-case choice, which the output
    // shows as low.
    const CliResult result = rig.Run({"--yes", "set", "sensitivity=LOW", "travel=150.5", "level1_time=2"});
    ASSERT_EQ(result.status, ExitDone) << result.err;
    // Table order; 150.5 is the bar's 150, 2 s the text "2.0" of 20 counts of 0.102 s (2.040 s).
    EXPECT_EQ(result.out, "travel: 200 -> 150\nsensitivity: high -> low\nlevel1_time: 1.4 -> 2.0\n");
    // Travel is expected in both bytes 4 and 5, sensitivity low as 0x40 in byte 12, and
    // level1_time as 20 in byte 54.
    EXPECT_EQ(rig.Servo().block[4], 150);
    EXPECT_EQ(rig.Servo().block[5], 150);
    EXPECT_EQ(rig.Servo().block[12], 0x40);
    EXPECT_EQ(rig.Servo().block[54], 20);
    // Identity and every byte no editor owns stay as they were.
    for (std::size_t i = 24; i < before.size(); ++i) {
        if ((i < 25 || i > 30) && i != 37 && (i < 39 || i > 44) && (i < 53 || i > 58)) {
            EXPECT_EQ(rig.Servo().block[i], before[i]) << "byte " << i;
        }
    }

    // Switching protection off drops the levels from what is stored; nothing else changes.
    const CliResult off = rig.Run({"--yes", "set", "overload_protection=false"});
    ASSERT_EQ(off.status, ExitDone) << off.err;
    EXPECT_EQ(off.out, "overload_protection: true -> false\nlevel1_power: 60.0 -> -\nlevel1_time: 2.0 -> -\n"
                       "level2_power: 40.0 -> -\nlevel2_time: 5.0 -> -\nlevel3_power: 29.0 -> -\n"
                       "level3_time: 10.5 -> -\n");
    // The switch is bit 0x80 of byte 37; the level bytes are only seen here as printed drops.
    EXPECT_EQ(rig.Servo().block[37] & 0x80, 0);
}

// Signal mode and travel set together: for FamilyA the mode change rescales the travel already
// set, so the order of the assignments matters.
TEST(CliCommands, SetSignalModeRescalesTheTravelAsTheWindowDoes) {
    struct Case {
        const char* family;
        std::vector<std::string> assignments;
        const char* out;
        int travel; // block byte 4 (FamilyA), 9 (FamilyD): the travel stored
    };
    // The values match scaling by the new mode's factor with rounding. sanwa-sr takes 200 to 81,
    // and 180 to 180 * 81 / 200 = 72.9, stored as 73. futaba-sr halves 200 to 100.
    const Case cases[] = {
        {"A", {"signal_mode=futaba-sr"}, "travel: 200 -> 100\nsignal_mode: standard -> futaba-sr\n", 100},
        {"A", {"signal_mode=sanwa-sr"}, "travel: 200 -> 81\nsignal_mode: standard -> sanwa-sr\n", 81},
        // In the order given: a travel after the mode is kept, a travel before it is rescaled.
        {"A",
         {"signal_mode=futaba-sr", "travel=180"},
         "travel: 200 -> 180\nsignal_mode: standard -> futaba-sr\n",
         180},
        {"A",
         {"travel=180", "signal_mode=sanwa-sr"},
         "travel: 200 -> 73\nsignal_mode: standard -> sanwa-sr\n",
         73},
        // FamilyD's travel does not follow its mode.
        {"D", {"signal_mode=futaba-sr"}, "signal_mode: standard -> futaba-sr\n", 200},
    };
    // A fresh rig per case, so each starts from the family's default travel of 200.
    for (const Case& c : cases) {
        CliRig rig(c.family);
        std::vector<std::string> args = {"--yes", "set"};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        const CliResult result = rig.Run(args);
        ASSERT_EQ(result.status, ExitDone) << result.err;
        EXPECT_EQ(result.out, c.out) << c.assignments.front();
        EXPECT_EQ(rig.Servo().block[std::string(c.family) == "A" ? 4 : 9], c.travel) << c.assignments.front();
    }
}

// FamilyD's stored travel is already 200 and its level1_time already 19 counts, so neither
// assignment changes anything.
TEST(CliCommands, SetWithoutAChangeWritesNothing) {
    CliRig rig("D");
    const CliResult result = rig.Run({"--yes", "set", "travel=200", "level1_time=1.5"}); // 1.5 s is 19 counts
    // No change is a success: ExitDone, nothing printed on standard output and no memory write
    // sent.
    EXPECT_EQ(result.status, ExitDone);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(Contains(result.err, "No setting changes; nothing was written."));
    EXPECT_EQ(MemoryWrites(*rig.world), 0);
}

TEST(CliCommands, ImportWritesTheDumpsBlock) {
    TempDir dir;
    // Bytes i * 3 + 1 narrowed to 8 bits, so byte 94 holds 283 - 256 = 27. Any byte the import
    // misplaced would show in the final compare.
    std::vector<std::uint8_t> bytes(95);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 3 + 1);
    // The name is compared without letter case.
    const std::string dump = WriteDump(dir, "a.svc", "sv-a100", bytes);
    CliRig rig("A");
    const CliResult result = rig.Run({"--yes", "import", dump});
    EXPECT_EQ(result.status, ExitDone) << result.err;
    // Both log lines appear in this order on standard error.
    EXPECT_TRUE(Contains(result.err, "High Level Write Mode!\nSuccess write parameter!"));
    // The servo's whole block must equal the dump's 95 bytes.
    EXPECT_EQ(rig.Servo().block, bytes);
}

TEST(CliCommands, FlashRefusesABadFileBeforeAnyReport) {
    TempDir dir;
    // A data record of 18 data bytes cannot be sent in one command.
    const std::string text = "@0A1BDEMO0001\r\n$1004\r\n:12100000000102030405060708090A0B0C0D0E0F101145\r\n"
                             ":00000001FF\r\n";
    const std::string file = WriteFirmwareFile(dir, "long.sfw", text);
    CliRig rig("A");
    const CliResult result = rig.Run({"--yes", "flash", file});
    // The record is refused while the file is read, so the status is ExitFailed and the message
    // names the file and a line.
    EXPECT_EQ(result.status, ExitFailed);
    EXPECT_TRUE(Contains(result.err, "long.sfw: Firmware file line 2")) << result.err;
    // No report reached the adapter: the file is checked in full before the flash starts.
    EXPECT_TRUE(rig.world->adapter.received.empty());
    // check refuses the same file.
    EXPECT_EQ(CliRig("A").Run({"check", file}).status, ExitFailed);
}

// The summary comes once the boot loader has answered; a file of another model needs --force.
TEST(CliCommands, FlashShowsTheSummaryAndFlashesAnotherModelOnlyWithForce) {
    TempDir dir;
    const std::string firmware = WriteFirmwareFile(dir, "demo.sfw", sim::DemoFirmwareText());
    // One flash run: its arguments and what the terminal answers, whether the boot loader reports
    // another model, and the status. It also lists the pieces expected on standard error and
    // whether an erase reached the boot loader.
    struct Case {
        std::vector<std::string> args;
        std::string input; // on a terminal
        bool otherModel;
        int status;
        std::vector<std::string> told;
        bool flashed;
    };
    // Ends at "model code " so each case appends the code the boot loader reported, 0A1B or 0C2D.
    const std::string summary = "model code: 0A1B\nmodel name: DEMO0001\nerase records: 1\n"
                                "data records: 64 (1024 bytes)\naddress ranges: 0x1000-0x13FF\n"
                                "servo: SV-A100, firmware V0A0123\nboot loader: V1.3, model code ";
    const std::string mismatch = "The file is for model 0A1B, but the boot loader is model 0C2D.";
    // A no stops the update before any erase, and a yes flashes. A model mismatch is refused even
    // with --yes unless --force is given. --force alone still asks and then flashes, while --yes
    // with --force neither asks nor refuses.
    const std::vector<Case> cases = {
        {{"flash", firmware},
         "n\n",
         false,
         ExitFailed,
         {summary + "0A1B\n", "[y/N] ", "Nothing was changed.", "Update not confirmed: nothing was erased.",
          "Error Update,please check connect."},
         false},
        {{"flash", firmware}, "y\n", false, ExitDone, {summary + "0A1B\n", "Success Update!"}, true},
        {{"--yes", "flash", firmware},
         "",
         true,
         ExitFailed,
         {summary + "0C2D\n", mismatch + " Add --force to flash it anyway.",
          "Firmware file is for model 0A1B, the boot loader is model 0C2D: not flashed.",
          "Error Update,please check connect."},
         false},
        {{"--force", "flash", firmware},
         "y\n",
         true,
         ExitDone,
         {"[y/N] ", mismatch + " Flashing anyway (--force).", "Success Update!"},
         true},
        {{"--yes", "--force", "flash", firmware}, "", true, ExitDone, {"Success Update!"}, true},
    };
    for (const Case& c : cases) {
        CliRig rig("A");
        rig.terminal = true;
        rig.input = c.input;
        if (c.otherModel)
            rig.world->bootLoader.versionReply = {'V', '1', '.', '3', 0x0C, 0x2D};
        const CliResult result = rig.Run(c.args);
        const std::string name = c.args.front() + " " + c.input;
        EXPECT_EQ(result.status, c.status) << name << result.err;
        for (const std::string& part : c.told)
            EXPECT_TRUE(Contains(result.err, part)) << name << ": " << part << "\n" << result.err;
        // Flashed means the simulated boot loader recorded at least one erase.
        EXPECT_EQ(!rig.world->bootLoader.erases.empty(), c.flashed) << name;
    }
}

TEST(CliCommands, FlashProgressOnAPipeIsPlainLines) {
    TempDir dir;
    const std::string firmware = WriteFirmwareFile(dir, "demo.sfw", sim::DemoFirmwareText(100));
    CliRig rig("A");
    const CliResult result = rig.Run({"--yes", "flash", firmware});
    ASSERT_EQ(result.status, ExitDone) << result.err;
    // One line at every tenth of the 101 records, after the log line that starts the transfer.
    EXPECT_TRUE(Contains(result.err, "Update....Don't Remove device!\n0/101 records  0%  -:-- left\n"))
        << result.err;
    // A tenth of 101 is 10.1 records, and 11 is the first count past it. It is shown as 10%, since
    // 11 * 100 / 101 is 10.9, cut to 10.
    EXPECT_TRUE(Contains(result.err, "11/101 records  10%  "));
    EXPECT_TRUE(Contains(result.err, "101/101 records  100%  0:00 taken\nSuccess Update!\n"));
    // Standard error is captured in a string stream, not a terminal, so progress lines must never
    // be redrawn with a carriage return.
    EXPECT_FALSE(Contains(result.err, "\r"));
}

TEST(CliCommands, TheLockAndTheHardware) {
    CliRig rig("A");
    // Records whether the program tried to start the HID layer at all.
    bool hardwareOpened = false;
    rig.openHardware = [&](std::string& error) -> std::unique_ptr<link::HidEnumerator> {
        hardwareOpened = true;
        error = "no HID here";
        return nullptr;
    };
    // The lock is held elsewhere.
    rig.takeInstanceLock = [] { return false; };
    // RunWithout adds no --sim, so the lock and hardware hooks are used.
    const CliResult busy = rig.RunWithout({"info"});
    EXPECT_EQ(busy.status, ExitBusy);
    EXPECT_EQ(busy.err, "Servo Programmer is already running.\n");
    // The busy refusal comes before the HID layer is touched.
    EXPECT_FALSE(hardwareOpened);
    // --sim takes no lock; check needs no adapter.
    EXPECT_EQ(rig.Run({"info"}).status, ExitDone);
    // x.sfw does not exist, so check fails anyway; the test only asks that it is not refused as
    // busy.
    EXPECT_NE(rig.RunWithout({"check", "x.sfw"}).status, ExitBusy);

    // With the lock granted the hardware hook runs. Its null enumerator and error text turn into
    // ExitNoAdapter and a message carrying that text.
    rig.takeInstanceLock = [] { return true; };
    const CliResult noHid = rig.RunWithout({"info"});
    EXPECT_EQ(noHid.status, ExitNoAdapter);
    EXPECT_TRUE(Contains(noHid.err, "the HID library could not start: no HID here"));
    EXPECT_TRUE(hardwareOpened);
}

TEST(CliCommands, AnAdapterThatCannotBeOpenedIsToldWithTheReasonAndTheHint) {
    for (const char* command : {"info", "list"}) {
        CliRig rig("A");
        // The simulated adapter is found but refuses to open with this reason.
        rig.world->adapter.openError = "Permission denied";
        const CliResult result = rig.Run({command});
        EXPECT_EQ(result.status, ExitNoAdapter) << command;
        EXPECT_TRUE(Contains(result.err, "Permission denied")) << result.err;
        // Both commands pass the reason on and add the udev hint.
        EXPECT_TRUE(Contains(result.err, "install the udev rule (see README)")) << result.err;
    }
}

TEST(CliCommands, SimSaveWritesTheServosBlockAndTheFlash) {
    TempDir dir;
    CliRig rig("D");
    // --sim-save names a folder. After the set, the simulated servo's block and the boot loader's
    // flash are written into it as files.
    const CliResult result = rig.Run({"--sim-save", dir.File("saved"), "--yes", "set", "neutral=-3"});
    ASSERT_EQ(result.status, ExitDone) << result.err;
    // The saved block equals the servo's block after the change.
    EXPECT_EQ(ReadBytes(dir.File("saved/servo-block.bin")), rig.Servo().block);
    EXPECT_EQ(rig.Servo().block[4], 237);
    const std::vector<std::uint8_t> flash = ReadBytes(dir.File("saved/boot-flash.bin"));
    // The flash file holds 0x10000 bytes, 64 KiB, though nothing was flashed.
    EXPECT_EQ(flash.size(), 0x10000u);
}

} // namespace
} // namespace servo::testing
