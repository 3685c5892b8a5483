// The fault matrix over every operation that talks to the adapter: each exchange of each
// operation meets each way a link fails (write fails, read fails, no answer, accepted flag 0,
// error flag, unplug before the reply), and the operation must end as the table says.

#include "reliability/FaultMatrix.h"

#include "firmware/UpdateRig.h"
#include "link/Protocol.h"
#include "params/BlockLayout.h"
#include "support/ServiceDumps.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>

namespace servo::testing {
namespace {

namespace Cmd = link::Cmd;

// Exact log lines that the exits below expect. They are shared constants because several scenarios
// repeat them: NoFamily and CantRead, for example, also close the update's Read-first exits.
const std::string ServoPlugIn = "Servo plug-in!";
const std::string ReadOk = "Success read parameter!";
const std::string NoFamily = "Error 02:Please check connect of module!";
const std::string CantRead = "Error 03:Can't read parameter!";
const std::string WriteOk = "Success write parameter!";
const std::string WriteCantRead = "Error 04:Can't read parameter!";
const std::string CantWrite = "Error 06:Can't write parameter!";
const std::string HighLevel = "High Level Write Mode!";
const std::string HighLevelCantWrite = "Error 507:Can't write parameter!";
const std::string BootError = "Boot Version:ERROR!";
const std::string V13 = "Boot Version:V1.3";
const std::string KeyFailed = "Error Update-01 please check connect.";
const std::string Start = "Update....Don't Remove device!";
const std::string UpdateOk = "Success Update!";
const std::string EraseError = "Error Update-02 Erase error.";
const std::string WriteError = "Error Update-02 Write error.";
const std::string Abort = "Error Update,please check connect.";

// Per-family expectations used by the scenario builders. blockChunks sets how many ReadMemory
// steps Read, Write and PollTick list, and writeChunks sets how many WriteMemory steps Write and
// HighLevelWrite list. FamilyA, for example, gets two reads and two writes, and FamilyB gets one
// of each.
struct FamilyFacts {
    ServoFamily family;
    const char* name;
    int blockChunks;         // memory chunks of a block read at 0x0000
    int writeChunks;         // chunks of a block write
    link::IdentityBox box;   // where the poll shows the identity
    const char* firmware;    // the firmware label after the poll
    const char* manufacture; // the manufacture label after the poll
};

// Searches the static table for the entry of `family`. Callers must pass one of the five listed
// families, because the table has no entry for FamilyNone or any other value.
const FamilyFacts& Facts(ServoFamily family) {
    // Built once, on the first call, and shared by every later call.
    static const std::vector<FamilyFacts> facts = {
        {ServoFamily::FamilyA, "SV-A100", 2, 2, link::IdentityBox::Main, "Firmware: V0A0123",
         "Manufacture: 2021/3/15"},
        {ServoFamily::FamilyB, "SV-B200", 1, 1, link::IdentityBox::Main, "Firmware: V020110",
         "Manufacture: 2022/6/10"},
        {ServoFamily::FamilyC, "SV-C300", 2, 2, link::IdentityBox::FamilyC, "Firmware: V010105",
         "Manufacture: 2019/9/1"},
        {ServoFamily::FamilyD, "SV-D400", 1, 1, link::IdentityBox::Main, "Firmware: V0105",
         "Manufacture: 2021/3/15"},
        {ServoFamily::FamilyE, "SV-E500", 2, 2, link::IdentityBox::Main, "", ""},
    };
    return *std::find_if(facts.begin(), facts.end(),
                         [family](const FamilyFacts& f) { return f.family == family; });
}

// Indexes "-ABCDE" by the family's integer value. A family whose value is 3 yields "C", and a
// value of 0 would yield "-".
std::string Letter(ServoFamily family) {
    return std::string(1, "-ABCDE"[static_cast<int>(family)]);
}

// App benches get a suffix, so the window run of a scenario prints under a name distinct from its
// link run.
std::string BenchName(BenchKind kind) {
    return kind == BenchKind::App ? " (window)" : "";
}

// ASSERT_TRUE in a void helper returns only from this helper when it fails. The calling prepare
// lambda goes on, but the test is already marked failed.
void Attached(Bench& bench) {
    bench.PlugAdapter();
    ASSERT_TRUE(bench.State().AdapterReady);
}

// --- Attach and preparation -----------------------------------------------------------------

Scenario Attach(std::uint8_t mode) {
    // The adapter's state block byte 0 is set before plugging, so the attach sees that mode on its
    // first state read.
    Scenario s;
    s.name = "attach, adapter in mode " + std::to_string(mode);
    s.prepare = [mode](Bench& b) { b.Adapter().stateBlock[0] = mode; };
    s.run = [](Bench& b) { b.PlugAdapter(); };
    s.exits = {
        {.name = "prepared",
         .log = {"Info:Servo Programmer 1.2", "Adapter plug-in!"},
         .completes = true,
         .check =
             [](Bench& b) {
                 EXPECT_TRUE(b.State().AdapterReady);
                 EXPECT_TRUE(b.PollRunning());
                 EXPECT_EQ(b.State().AdapterVendorName, "STM32 Servo Link");
             }},
        {.name = "notPrepared",
         .check =
             [](Bench& b) {
                 EXPECT_FALSE(b.State().AdapterReady);
                 EXPECT_FALSE(b.State().AdapterAnnounced);
                 EXPECT_FALSE(b.PollRunning());
                 // Even on failure the device handle is held, so the exit checks that it is
                 // non-null.
                 EXPECT_NE(b.State().AdapterDevice.get(), nullptr) << "taken, not prepared";
             }},
    };
    // Mode 1 lists a single exchange, the state read. Mode 0 adds a SetAdapterMode step and a
    // second state read, giving three exchanges. The Effect step names three exits, and "prepared"
    // is reachable only through it.
    s.steps = {Fails(Cmd::ReadAdapterState, "notPrepared")};
    if (mode == 0) {
        s.steps.push_back(Effect(Cmd::SetAdapterMode, "notPrepared", "prepared", "notPrepared"));
        s.steps.push_back(Fails(Cmd::ReadAdapterState, "notPrepared"));
    }
    return s;
}

// --- A poll tick that finds a servo and reads its identity ----------------------------------

Scenario PollTick(BenchKind kind, ServoFamily family) {
    // Taken by reference into a function-static table, so copying it into the lambdas below is
    // cheap and outlives this call.
    const FamilyFacts& f = Facts(family);
    Scenario s;
    s.name = "poll tick, Family" + Letter(family) + BenchName(kind);
    s.bench = kind;
    s.family = family;
    s.prepare = [family](Bench& b) {
        Attached(b);
        b.State().PollToggle = family == ServoFamily::FamilyD ? 1 : 0; // this tick's probe can find it
    };
    s.run = [](Bench& b) { b.Tick(); };
    // The presence check shared by three exits, captured by value into each one's check.
    auto present = [family](Bench& b) {
        EXPECT_TRUE(b.State().ServoPresent);
        EXPECT_FALSE(b.State().PollInProgress);
        EXPECT_EQ(b.State().CurrentFamily, family);
    };
    // The identity label with nothing after it. identityFailed expects exactly this bare text,
    // while the other exits append the family's name.
    static const std::string bareName = "Servo Name: ";
    s.exits = {
        {.name = "identified",
         .log = {ServoPlugIn},
         .completes = true,
         .shows = true,
         .check =
             [present, f](Bench& b) {
                 present(b);
                 EXPECT_EQ(b.Identity(f.box), (IdentityTexts{bareName + f.name, f.manufacture, f.firmware}));
                 EXPECT_EQ(b.State().ServoName, f.name);
             }},
        // The tick ends at once and leaves PollInProgress set; the next tick completes.
        {.name = "aborted",
         .check =
             [family](Bench& b) {
                 EXPECT_TRUE(b.State().PollInProgress);
                 EXPECT_FALSE(b.State().ServoPresent);
                 // The retry below needs the adapter plugged, so a fault that unplugged it ends
                 // the check here.
                 if (!b.Adapter().Plugged())
                     return;
                 // The toggle is reset as in prepare, because the first tick may have moved it and
                 // the retry must probe the same way.
                 b.State().PollToggle = family == ServoFamily::FamilyD ? 1 : 0;
                 b.Tick();
                 EXPECT_FALSE(b.State().PollInProgress) << "a later tick completes";
                 EXPECT_TRUE(b.State().ServoPresent);
             }},
        {.name = "noServo",
         .check =
             [](Bench& b) {
                 EXPECT_FALSE(b.State().ServoPresent);
                 EXPECT_FALSE(b.State().PollInProgress);
                 EXPECT_EQ(b.State().CurrentFamily, ServoFamily::FamilyNone);
             }},
        // Announced, but without name, date or parameters until it is plugged in again.
        {.name = "identityFailed",
         .log = {ServoPlugIn},
         .check =
             [present, f, family](Bench& b) {
                 present(b);
                 // On a failed identity only FamilyD's firmware label is bare as well. The other
                 // families keep their table's firmware label.
                 const std::string firmware = family == ServoFamily::FamilyD ? "Firmware: " : f.firmware;
                 EXPECT_EQ(b.Identity(f.box), (IdentityTexts{bareName, "Manufacture: ", firmware}));
                 EXPECT_EQ(b.State().ServoName, "");
             }},
        {.name = "blockFailed",
         .log = {ServoPlugIn},
         .check =
             [present, f](Bench& b) {
                 present(b);
                 EXPECT_EQ(b.Identity(f.box), (IdentityTexts{bareName + f.name, f.manufacture, f.firmware}));
             }},
    };
    // The status probe comes first. FamilyD then lists one identity read, and the others list
    // blockChunks reads (two for FamilyA and FamilyC, one for FamilyB). FamilyD adds one further
    // read, whose failure leaves the identity shown but ends in blockFailed. FamilyA thus has
    // three exchanges, and FamilyD has three as well.
    s.steps = {Probe(Cmd::StatusQuery, "aborted", "noServo")};
    const int identityReads = family == ServoFamily::FamilyD ? 1 : f.blockChunks;
    for (int i = 0; i < identityReads; ++i)
        s.steps.push_back(Fails(Cmd::ReadMemory, "identityFailed"));
    if (family == ServoFamily::FamilyD)
        s.steps.push_back(Fails(Cmd::ReadMemory, "blockFailed"));
    return s;
}

// --- Read -------------------------------------------------------------------------------------

Scenario Read(BenchKind kind, ServoFamily family) {
    const FamilyFacts& f = Facts(family);
    Scenario s;
    s.name = "Read, Family" + Letter(family) + BenchName(kind);
    s.bench = kind;
    s.family = family;
    // Only FamilyD is identified beforehand. The other families start with no current family, so a
    // failed status query can leave CurrentFamily at FamilyNone.
    s.prepare = [family](Bench& b) {
        Attached(b);
        // Read finds the family itself; FamilyD is read by the family the poll found.
        if (family == ServoFamily::FamilyD)
            b.Identify();
    };
    s.run = [](Bench& b) { b.Read(); };
    // LED colours are expected only for families other than FamilyD. FamilyD's exits expect an
    // empty LED string.
    const bool ledAdapter = family != ServoFamily::FamilyD;
    s.exits = {
        {.name = "ok",
         .log = {ReadOk},
         .leds = ledAdapter ? "g" : "",
         .completes = true,
         .shows = true,
         .check =
             [family, f](Bench& b) {
                 EXPECT_EQ(b.State().CurrentFamily, family);
                 EXPECT_EQ(b.State().ServoName, f.name);
                 EXPECT_FALSE(b.PollRunning()) << "the poll waits for tmr2";
             }},
        {.name = "noFamily",
         .log = {NoFamily},
         .leds = "r",
         .check =
             [](Bench& b) {
                 EXPECT_EQ(b.State().CurrentFamily, ServoFamily::FamilyNone);
                 EXPECT_EQ(b.State().ServoName, "");
                 EXPECT_EQ(b.Identity(link::IdentityBox::Main),
                           (IdentityTexts{"Servo Name: ", "Manufacture: ", "Firmware: "}));
             }},
        {.name = "cantRead",
         .log = {CantRead},
         .leds = ledAdapter ? "r" : "",
         .check = [family](Bench& b) { EXPECT_EQ(b.State().CurrentFamily, family); }},
    };
    // FamilyE's success replaces the first exit, which is "ok" because it is listed first. It
    // keeps the name but expects no log line, no LED and no shown identity.
    if (family == ServoFamily::FamilyE)
        s.exits.front() = {.name = "ok", .completes = true, .check = [](Bench& b) {
                               EXPECT_EQ(b.State().CurrentFamily, ServoFamily::FamilyE);
                           }};
    // FamilyD lists a single block read and no status query or LED step, and returns early.
    if (family == ServoFamily::FamilyD) {
        s.steps = {Fails(Cmd::ReadMemory, "cantRead")};
        return s;
    }
    // The other families list a status query and then blockChunks reads, and all but FamilyE add
    // an LED step. FamilyB gives 1 + 1 + 1 = 3 exchanges, and FamilyE gives 1 + 2 = 3.
    s.steps = {Fails(Cmd::StatusQuery, "noFamily")};
    for (int i = 0; i < f.blockChunks; ++i)
        s.steps.push_back(Fails(Cmd::ReadMemory, "cantRead"));
    if (family != ServoFamily::FamilyE)
        s.steps.push_back(Ignored(Cmd::StatusLed, "ok", "ok"));
    return s;
}

// --- Write ------------------------------------------------------------------------------------

Scenario Write(BenchKind kind, ServoFamily family) {
    const FamilyFacts& f = Facts(family);
    Scenario s;
    s.name = "Write, Family" + Letter(family) + BenchName(kind);
    s.bench = kind;
    s.family = family;
    // Identify sets the current family before Write, and ChangeEditors runs before the write reads
    // the block.
    s.prepare = [](Bench& b) {
        Attached(b);
        b.Identify();
        b.ChangeEditors();
    };
    s.run = [](Bench& b) { b.Write(); };
    s.exits = {
        {.name = "ok",
         .log = {WriteOk},
         .leds = "g",
         .completes = true,
         .fillsParamBlock = true,
         .check = [](Bench& b) { EXPECT_FALSE(b.PollRunning()); }},
        // Nothing is sent and ParamBlock keeps what it held.
        {.name = "cantRead", .log = {WriteCantRead}, .leds = "r"},
        // ParamBlock keeps the block that was meant for the servo.
        {.name = "cantWrite", .log = {CantWrite}, .leds = "r", .fillsParamBlock = true},
    };
    // The read count follows PollTick's rule: FamilyD reads once, and the others read blockChunks
    // times. Then come writeChunks writes and one LED step, so FamilyA lists 2 + 2 + 1 = 5
    // exchanges.
    const int reads = family == ServoFamily::FamilyD ? 1 : f.blockChunks;
    for (int i = 0; i < reads; ++i)
        s.steps.push_back(Fails(Cmd::ReadMemory, "cantRead"));
    for (int i = 0; i < f.writeChunks; ++i)
        s.steps.push_back(WriteChunk(Cmd::WriteMemory, "cantWrite", "ok"));
    s.steps.push_back(Ignored(Cmd::StatusLed, "ok", "ok"));
    return s;
}

// --- The high-level write: a block from a service dump ---------------------------------------

Scenario HighLevelWrite(ServoFamily family) {
    const FamilyFacts& f = Facts(family);
    Scenario s;
    s.name = "high-level write, Family" + Letter(family);
    s.family = family;
    s.prepare = [family, f](Bench& b) {
        Attached(b);
        b.Identify();
        // The block is sized by the family's transfer layout and filled with i * 5 + 3, truncated
        // to a byte. Byte 51 gives 258, which is stored as 2.
        std::vector<std::uint8_t> bytes(params::BlockTransferFor(family)->blockSize);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 5 + 3);
        // The dump text is encrypted and written to block.svc, and that path is queued as the open
        // dialog's next answer. With shift set, both exits expect a log that begins with
        // HighLevel.
        const std::vector<std::uint8_t> dump = EncryptDumpText(DumpText(f.name, bytes));
        b.Platform().openAnswers.push_back(b.dir.Write("block.svc", dump));
        b.Platform().shift = true;
    };
    s.run = [](Bench& b) { b.Write(); };
    s.exits = {
        {.name = "ok",
         .log = {HighLevel, WriteOk},
         .leds = "g",
         .completes = true,
         .fillsParamBlock = true,
         .check = [](Bench& b) { EXPECT_TRUE(b.PollRunning()) << "restarted at once"; }},
        {.name = "cantWrite", .log = {HighLevel, HighLevelCantWrite}, .leds = "r", .fillsParamBlock = true},
    };
    // No read steps are listed, since the block comes from the dump. Only writeChunks writes and
    // an LED step follow.
    for (int i = 0; i < f.writeChunks; ++i)
        s.steps.push_back(WriteChunk(Cmd::WriteMemory, "cantWrite", "ok"));
    s.steps.push_back(Ignored(Cmd::StatusLed, "ok", "ok"));
    return s;
}

// --- Default ----------------------------------------------------------------------------------

Scenario Default() {
    Scenario s;
    s.name = "Default";
    s.prepare = [](Bench& b) {
        Attached(b);
        // XOR with a nonzero constant changes every byte, so 0x00 becomes 0x5A and 0x5A becomes
        // 0x00.
        for (std::uint8_t& byte : b.servo.defaults)
            byte ^= 0x5A; // defaults that differ from the servo's block
    };
    s.run = [](Bench& b) { b.Default(); };
    s.exits = {
        {.name = "ok", .log = {"Success to default!"}, .completes = true},
        {.name = "failed", .log = {"Error! Can't set default!"}},
    };
    // The single exchange, so Default's matrix covers only the restore command.
    s.steps = {Fails(Cmd::RestoreDefaults, "failed")};
    return s;
}

// --- The firmware update ----------------------------------------------------------------------

// The header, one erase record, three data records (the middle one with the checksum 0x00,
// which a missing reply reads as) and the end-of-file record.
std::string FirmwareText() {
    // Three 16-byte data records with distinct byte patterns, so a record written to the wrong
    // place would not match.
    std::vector<std::uint8_t> first(16), middle(16), last(16);
    for (std::size_t k = 0; k < 16; ++k) {
        first[k] = static_cast<std::uint8_t>(0x11 * k + 1);
        middle[k] = static_cast<std::uint8_t>(0x07 * k + 0x40);
        last[k] = static_cast<std::uint8_t>(0xF0 - 3 * k);
    }
    // Starts the Intel HEX sum of the middle record with its byte count 16 and its address bytes
    // 0x20 and 0x10. Record type 00 adds nothing.
    unsigned sum = 16 + 0x20 + 0x10;
    for (std::size_t k = 0; k + 1 < 16; ++k)
        sum += middle[k];
    // Picks the last byte so the whole sum is 0 mod 256, which makes the record's checksum 0x00.
    // If the low byte of the sum is 0, then 0x100 - 0 truncates to 0, which still holds.
    middle[15] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    return JoinLines({SampleHeader, "$2004", DataRecordLine(0x2000, first), DataRecordLine(0x2010, middle),
                      DataRecordLine(0x2020, last), ":00000001FF"});
}

// Builds the detail line of a failed data record. For example, 3 gives "-->0x00 at 3 line".
std::string WriteErrorAt(int line) {
    return "-->0x00 at " + std::to_string(line) + " line";
}

// `modeSwitch`: no servo identified yet on an adapter whose product name has "1.2": the update
// switches the adapter's mode around the transfer and runs Read first.
Scenario Update(BenchKind kind, bool modeSwitch) {
    Scenario s;
    s.name = std::string("firmware update") + (modeSwitch ? ", adapter mode switched, Read first" : "") +
             BenchName(kind);
    s.bench = kind;
    s.prepare = [modeSwitch](Bench& b) {
        Attached(b);
        if (!modeSwitch)
            b.Identify();
        // The firmware text is encrypted with the firmware key into servo.sfw, and that path is
        // queued as the answer to Update's open dialog.
        const std::string text = FirmwareText();
        const std::vector<std::uint8_t> plain(text.begin(), text.end());
        cipher::TXAes aes(b.Platform());
        b.Platform().openAnswers.push_back(
            b.dir.Write("servo.sfw", aes.EncryptBufferToFileFormat(plain, cipher::FirmwareKey())));
    };
    s.run = [](Bench& b) { b.Update(); };

    // Read's lines and LED colour, when the update runs it.
    const std::vector<std::string> read =
        modeSwitch ? std::vector<std::string>{ReadOk} : std::vector<std::string>{};
    const std::string readLed = modeSwitch ? "g" : "";
    // Captures `read` by reference. This holds only because every call happens while building the
    // exits in this function.
    auto lines = [&read](std::vector<std::string> more) {
        std::vector<std::string> all = read;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Builds a check that expects the poll running or stopped. Version and key failures expect it
    // restarted, while erase and write failures expect it stopped.
    auto pollRestarted = [](bool restarted) {
        return [restarted](Bench& b) { EXPECT_EQ(b.PollRunning(), restarted); };
    };
    s.exits = {
        {.name = "ok",
         .log = lines({V13, Start, UpdateOk}),
         .leds = readLed + "g",
         .completes = true,
         .shows = modeSwitch,
         .check =
             [](Bench& b) {
                 EXPECT_TRUE(b.PollRunning());
                 EXPECT_EQ(b.State().CurrentFamily, ServoFamily::FamilyNone)
                     << "the next poll identifies afresh";
                 EXPECT_FALSE(b.State().ServoPresent);
                 EXPECT_FALSE(b.State().PollInProgress);
             }},
        {.name = "noVersion",
         .log = lines({BootError}),
         .leds = readLed + "r",
         .shows = modeSwitch,
         .check = pollRestarted(true)},
        {.name = "keyFailed",
         .log = lines({V13, KeyFailed}),
         .leds = readLed,
         .shows = modeSwitch,
         .check = pollRestarted(true)},
        {.name = "eraseFailed",
         .log = lines({V13, Start, EraseError, Abort}),
         .leds = readLed + "rr",
         .shows = modeSwitch,
         .check = pollRestarted(false)},
    };
    // Three write exits, one for each data record step listed after the erase step, in the same
    // order.
    for (int line : {2, 3, 4})
        s.exits.push_back({.name = "writeFailed" + std::to_string(line),
                           .log = lines({V13, Start, WriteError, WriteErrorAt(line), Abort}),
                           .leds = readLed + "rr",
                           .shows = modeSwitch,
                           .check = pollRestarted(false)});

    // These exits exist only when Update runs Read first. A failed Read still leads to a completed
    // update with LEDs "rg", while an unplugged adapter ends at BootError with "rr".
    if (modeSwitch) {
        // Read fails, the update goes on; or the adapter is gone and nothing after it answers.
        s.exits.push_back({.name = "readFailedUpdated",
                           .log = {NoFamily, V13, Start, UpdateOk},
                           .leds = "rg",
                           .completes = true});
        s.exits.push_back({.name = "blockFailedUpdated",
                           .log = {CantRead, V13, Start, UpdateOk},
                           .leds = "rg",
                           .completes = true});
        s.exits.push_back({.name = "lostBeforeRead", .log = {NoFamily, BootError}, .leds = "rr"});
        s.exits.push_back({.name = "lostInRead", .log = {CantRead, BootError}, .leds = "rr"});
        const sim::FaultKind unplug = sim::FaultKind::UnplugBeforeReply;
        // Read's exchanges sit between the first SetAdapterMode and the boot version. Each Except
        // gives UnplugBeforeReply its own exit, separate from the other faults.
        s.steps = {Ignored(Cmd::SetAdapterMode, "ok", "lostBeforeRead"),
                   Fails(Cmd::StatusQuery, "readFailedUpdated").Except(unplug, "lostBeforeRead"),
                   Fails(Cmd::ReadMemory, "blockFailedUpdated").Except(unplug, "lostInRead"),
                   Fails(Cmd::ReadMemory, "blockFailedUpdated").Except(unplug, "lostInRead"),
                   Ignored(Cmd::StatusLed, "ok", "noVersion")};
    }
    // The boot version, key exchange, erase record and three data records follow for both
    // variants. With modeSwitch, a second SetAdapterMode precedes Reset and the LED, giving 14
    // exchanges in all against 8 without it.
    s.steps.push_back(Fails(Cmd::BootVersion, "noVersion"));
    s.steps.push_back(Fails(Cmd::KeyExchange, "keyFailed"));
    s.steps.push_back(Fails(Cmd::FirmwareRecord, "eraseFailed"));
    for (int line : {2, 3, 4})
        s.steps.push_back(Fails(Cmd::FirmwareRecord, "writeFailed" + std::to_string(line)));
    if (modeSwitch)
        s.steps.push_back(Ignored(Cmd::SetAdapterMode, "ok", "ok"));
    s.steps.push_back(Ignored(Cmd::Reset, "ok", "ok"));
    s.steps.push_back(Ignored(Cmd::StatusLed, "ok", "ok"));
    return s;
}

// --- The Save keywords that send a command ----------------------------------------------------

Scenario SaveKeyword(const std::string& keyword) {
    // Only this keyword is expected to write the file and light the LED red. The other keyword
    // expects a Reset exchange and no file.
    const bool saves = keyword == "kvhumb";
    Scenario s;
    s.name = "Save with Shift and " + keyword;
    s.prepare = [keyword](Bench& b) {
        Attached(b);
        b.Identify();
        b.TypeIntoLog(keyword);
        b.Platform().shift = true;
        // Queues k.svo as the save dialog's answer, so the check can look for that exact path.
        b.Platform().saveAnswers.push_back(b.dir.File("k.svo"));
    };
    s.run = [](Bench& b) { b.Save(); };
    s.exits = {{.name = "ok",
                .leds = saves ? "r" : "",
                .completes = true,
                .fillsParamBlock = saves,
                .check = [saves](Bench& b) {
                    const std::string file = b.dir.File("k.svo");
                    EXPECT_EQ(std::filesystem::exists(file), saves);
                    if (saves) {
                        // The exact size of the saved file when the keyword saves.
                        EXPECT_EQ(std::filesystem::file_size(file), 95u);
                    }
                }}};
    s.steps = {Ignored(saves ? Cmd::StatusLed : Cmd::Reset, "ok", "ok")};
    return s;
}

std::vector<Scenario> AllScenarios() {
    const std::vector<ServoFamily> families = {ServoFamily::FamilyA, ServoFamily::FamilyB,
                                               ServoFamily::FamilyC, ServoFamily::FamilyD,
                                               ServoFamily::FamilyE};
    // Both attach modes are run: mode 1 with one exchange and mode 0 with three.
    std::vector<Scenario> all = {Attach(1), Attach(0)};
    // Each family contributes Read, Write and HighLevelWrite, and each but FamilyE adds a poll
    // tick. That gives 19 scenarios, and 26 on the link bench once Default, the two updates and
    // the two keywords are added.
    for (ServoFamily family : families) {
        if (family != ServoFamily::FamilyE) // the poll does not recognise FamilyE
            all.push_back(PollTick(BenchKind::Link, family));
        all.push_back(Read(BenchKind::Link, family));
        all.push_back(Write(BenchKind::Link, family));
        all.push_back(HighLevelWrite(family));
    }
    all.push_back(Default());
    all.push_back(Update(BenchKind::Link, false));
    all.push_back(Update(BenchKind::Link, true));
    all.push_back(SaveKeyword("kvdanor"));
    all.push_back(SaveKeyword("kvhumb"));
    // Through the whole window, where the real editors show and apply the blocks.
    if (WindowBenchBuilt) {
        all.push_back(PollTick(BenchKind::App, ServoFamily::FamilyA));
        all.push_back(Read(BenchKind::App, ServoFamily::FamilyA));
        all.push_back(Read(BenchKind::App, ServoFamily::FamilyC));
        all.push_back(Write(BenchKind::App, ServoFamily::FamilyA));
        all.push_back(Write(BenchKind::App, ServoFamily::FamilyD));
        all.push_back(Update(BenchKind::App, true));
    }
    return all;
}

// RunFaultMatrix adds to the shared count, so each scenario's case count is the difference from
// `before`. The totals printed at the end cover every scenario.
TEST(FaultMatrixTest, EveryExchangeOfEveryOperationSurvivesEveryLinkFault) {
    MatrixCount count;
    int operations = 0;
    for (const Scenario& scenario : AllScenarios()) {
        const int before = count.cases;
        RunFaultMatrix(scenario, count);
        ++operations;
        std::cout << "  " << scenario.name << ": " << scenario.steps.size() << " exchanges, "
                  << count.cases - before << " cases\n";
    }
    std::cout << "Fault matrix: " << count.cases << " cases over " << operations << " operations, and "
              << count.silentCases << " cases of an adapter that falls silent for good"
              << "; the longest faulted run attempted " << count.longestRun
              << " exchanges; on hardware a faulted run holds the window at most " << count.longestHoldMs
              << " ms (" << count.longestHoldCase << ")\n";
}

} // namespace
} // namespace servo::testing
