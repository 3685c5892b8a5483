// Writes the seed corpus of every fuzz target: fuzz_make_corpus <folder> writes
// <folder>/<target>/<seed> files. The device seeds are whole sessions against the simulated
// adapter, recorded reply by reply, so the fuzzer starts from runs that reach the end.

#include "cipher/FormatConstants.h"
#include "cipher/Xaes.h"
#include "fuzz/DeviceSession.h"
#include "sim/SimBootLoader.h"
#include "sim/SimServo.h"
#include "support/ServiceDumps.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace servo::fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Writes each seed to <folder>/<target>/<name> and counts the writes for main's summary. A name
// added twice under one target replaces the earlier file but is counted again.
class Corpus {
public:
    explicit Corpus(fs::path folder) : folder_(std::move(folder)) {}

    // create_directories comes first because the ofstream does not create a missing target folder.
    // Repeated calls for the same target find the folder already there.
    void Add(const std::string& target, const std::string& name, const Bytes& bytes) {
        fs::create_directories(folder_ / target);
        std::ofstream out(folder_ / target / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ++count_;
    }
    int Count() const { return count_; }

private:
    fs::path folder_;
    int count_ = 0;
};

Bytes Text(const std::string& text) {
    return {text.begin(), text.end()};
}

Bytes Prefixed(std::uint8_t first, const Bytes& rest) {
    Bytes bytes{first};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Builds one Intel HEX record line: ':' and then, in upper-case hex, the count, the address high
// then low byte, the type, the data and a checksum. For example, Record(0, {0x10, 0x00}, 2) gives
// ":020000021000EC", because the bytes sum to 0x14 and 0x100 - 0x14 = 0xEC. The count is narrowed
// to one byte.
std::string Record(std::uint16_t address, const Bytes& data, std::uint8_t type = 0) {
    Bytes bytes = {static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
                   static_cast<std::uint8_t>(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    // The checksum makes all bytes sum to zero modulo 256. When the low byte of the sum is already
    // 0, 0x100 narrows to 0.
    bytes.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    std::string line = ":";
    // Three chars hold the two hex digits of "%02X" and the terminator, so snprintf never cuts a
    // byte.
    char pair[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line;
}

// A text with CRLF line ends. An extended address record with base 0 is followed by 16 data bytes
// (7, 20, 33, … as i * 13 + 7) at 0x2000 and two more at 0x2010, and the text closes with the end
// record. The same text seeds firmware_text and, encrypted, firmware_container.
std::string FirmwareText() {
    Bytes data(16);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 13 + 7);
    return "@0A1BSV-A100 \r\n$2004\r\n:020000040000FA\r\n" + Record(0x2000, data) + "\r\n" +
           Record(0x2010, {0xAB, 0xCD}) + "\r\n:00000001FF\r\n";
}

// Each seed's first byte is the family's value, which the parameter_open target reads modulo 6,
// and the rest is the simulator's block for that family. The FamilyB seed is brought to 95 bytes
// with its last two bytes set.
void ParameterFiles(Corpus& corpus) {
    for (ServoFamily family : {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC,
                               ServoFamily::FamilyD, ServoFamily::FamilyE}) {
        sim::SimServo servo(family);
        Bytes file = servo.block;
        if (family == ServoFamily::FamilyB) {
            file.resize(95, 0);
            file[93] = 0x56, file[94] = 0x33;
        }
        corpus.Add("parameter_open", "family" + std::to_string(static_cast<int>(family)),
                   Prefixed(static_cast<std::uint8_t>(family), file));
    }
    corpus.Add("parameter_open", "no-family", Prefixed(0, Bytes(95, 0x41)));
}

// The block bytes are i * 7 narrowed to a byte, so from i = 37 on they wrap (37 * 7 = 259 gives
// 3). The text target's capacity is 95, so the count 96 lies one past it. In service_dump_file
// seeds, first byte 0 is the file itself and 1 is a text the target encrypts.
void ServiceDumps(Corpus& corpus) {
    Bytes block(95);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7);
    const std::string good = testing::DumpText("SV-A100", block);
    const std::string marker(cipher::DumpMarker);
    corpus.Add("service_dump_text", "good", Text(good));
    corpus.Add("service_dump_text", "lower-case", Text(testing::DumpText("sv-a100", {0x0A, 0xFF, 0})));
    corpus.Add("service_dump_text", "lone-line-ends", Text(marker + "\r1\nSV-A100\r2\n7\rab\n"));
    corpus.Add("service_dump_text", "count-too-large", Text(marker + "\n1\nSV-A100\n96\n"));
    corpus.Add("service_dump_file", "encrypted", Prefixed(0, testing::EncryptDumpText(good)));
    corpus.Add("service_dump_file", "plain", Prefixed(1, Text(testing::DumpText("SV-A100", {1, 2, 3}))));
}

void Firmware(Corpus& corpus) {
    testing::ScriptedPlatform platform;
    cipher::TXAes aes(platform);
    const std::string text = FirmwareText();
    const Bytes file = aes.EncryptBufferToFileFormat(Text(text), cipher::FirmwareKey());
    corpus.Add("firmware_text", "good", Text(text));
    // Lower-casing reaches every character, the header and the hex digits of the record included.
    std::string lower = "@0a1bsv-a100 \n$2004\n" + Record(0x2010, {0xAB, 0xCD}) + "\n";
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    corpus.Add("firmware_text", "lower-case", Text(lower));
    corpus.Add("firmware_text", "no-header", Text("#0A1BSV-A100 \n" + Record(0x10, {1})));
    // This seed uses CR line ends and has a whitespace line, a 0x1A line and records of types 2, 5
    // and 3. It has 17 data bytes at 0xFFE0, ending at 0xFFF0, and after the end record a NUL with
    // more text.
    corpus.Add("firmware_text", "every-line-kind",
               Text("@0A1BSV-A100 \r$2004\r \t\r\x1A\r" + Record(0, {0x10, 0x00}, 2) + "\r" +
                    Record(0, {0x08, 0x00, 0x01, 0x31}, 5) + "\r" + Record(0, {0, 0, 0x10, 0}, 3) + "\r" +
                    Record(0xFFE0, Bytes(17, 0x5A)) + "\r:00000001FF\r" + std::string(1, '\0') + "trailer"));
    // Extended address records: one base for all data (whole), data under two bases (refused).
    corpus.Add("firmware_text", "address-bases",
               Text("@0A1BSV-A100 \n$1004\n" + Record(0, {0x08, 0x00}, 4) + "\n" + Record(0x1000, {1, 2, 3}) +
                    "\n" + Record(0, {0x10, 0x00}, 2) + "\n:00000001FF\n"));
    corpus.Add("firmware_text", "two-bases",
               Text("@0A1BSV-A100 \n$1004\n" + Record(0xFFF0, {1, 2}) + "\n" + Record(0, {0x10, 0x00}, 2) +
                    "\n" + Record(0, {3, 4}) + "\n:00000001FF\n"));
    // The NUL sits before the second data record's line, with text still following it.
    corpus.Add("firmware_text", "cut-by-nul",
               Text("@0A1BSV-A100 \n$2004\n" + Record(0x2000, {1, 2, 3}) + "\n" + std::string(1, '\0') +
                    Record(0x2003, {4}) + "\n:00000001FF\n"));
    corpus.Add("firmware_container", "file", Prefixed(0, file));
    Bytes header = {2, 0x30, 0, 0, 0};
    header.resize(header.size() + 48, 0x5A);
    corpus.Add("firmware_container", "garbled-body", header);
    // The first byte 2 chooses the encrypt-then-cut form, and 5 is the count of bytes cut from the
    // end of the encrypted file.
    corpus.Add("firmware_container", "cut", Prefixed(2, Prefixed(5, Text(text))));
}

struct Recorded {
    Bytes seed;
    std::vector<std::string> log;
};

// One session against the simulator, every reply recorded in ReplyFeed's form.
Recorded RecordSession(ServoFamily family, std::uint8_t adapterMode, const SessionFiles& files) {
    sim::SimAdapter real;
    real.stateBlock[0] = adapterMode;
    sim::SimServo servo(family);
    sim::SimBootLoader bootLoader;
    real.AddPeer(&servo);
    real.AddPeer(&bootLoader);
    real.Plug();

    // The first seed byte is the family's value minus 1, which ReplaySession turns back with 1 +
    // seed[0] % 5. For example, a family of value 3 is stored as 2 and replayed as 3.
    Bytes seed = {static_cast<std::uint8_t>(static_cast<int>(family) - 1)};
    Session session;
    // Each request goes to the real simulator, and OnRead runs only if OnWrite took the request. A
    // failed exchange is recorded as a no-reply entry, so the replay keeps the same order of
    // answers.
    session.adapter.answerHook = [&](const link::Report& request, link::Report& reply) {
        const bool answered =
            real.OnWrite(real.Attachment(), request) && real.OnRead(real.Attachment(), reply);
        AppendReply(seed, answered ? &reply : nullptr);
        return answered;
    };
    session.Run(family, files);
    return {seed, session.view.log};
}

// The same session answered from the recorded replies, as the fuzz target answers it.
std::vector<std::string> ReplaySession(const Bytes& seed, const SessionFiles& files) {
    // subspan(1) skips the family byte; the replies follow it.
    ReplyFeed feed(std::span(seed).subspan(1));
    Session session;
    // The replay ignores the request and answers strictly in order. A session that sends other
    // requests than the recorded one gets mismatched replies, which shows up as a different log.
    session.adapter.answerHook = [&feed](const link::Report&, link::Report& reply) {
        return feed.Next(reply);
    };
    session.Run(static_cast<ServoFamily>(1 + seed[0] % 5), files);
    return session.view.log;
}

// A seed is written only if replaying it gives the same log as the simulator run. Otherwise the
// program stops with exit code 1, before any later seeds are written.
void DeviceSession(Corpus& corpus, const std::string& name, ServoFamily family, std::uint8_t adapterMode,
                   const SessionFiles& files) {
    const Recorded recorded = RecordSession(family, adapterMode, files);
    if (ReplaySession(recorded.seed, files) != recorded.log) {
        std::cerr << "device/" << name << ": the replayed session differs from the recorded one\n";
        std::exit(1);
    }
    std::cout << "device/" << name << ": " << recorded.log.size() << " log lines, the last \""
              << (recorded.log.empty() ? "" : recorded.log.back()) << "\"\n";
    corpus.Add("device", name, recorded.seed);
}

void DeviceSessions(Corpus& corpus, const SessionFiles& files) {
    for (ServoFamily family : {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC,
                               ServoFamily::FamilyD, ServoFamily::FamilyE}) {
        // Every family runs with adapter mode 1; a single extra run covers FamilyA with mode 0.
        DeviceSession(corpus, "family" + std::to_string(static_cast<int>(family)), family, 1, files);
    }
    DeviceSession(corpus, "adapter-mode-0", ServoFamily::FamilyA, 0, files);
}

} // namespace
} // namespace servo::fuzz

int main(int argc, char** argv) {
    using namespace servo::fuzz;
    // Exactly one argument, the corpus folder, is accepted; anything else ends with status 2.
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }
    Corpus corpus{fs::path(argv[1])};
    ParameterFiles(corpus);
    ServiceDumps(corpus);
    Firmware(corpus);
    // The session files go into a fixed folder under the temporary directory. They are removed
    // once all device seeds are recorded and replayed, since each run reads them.
    const fs::path scratch = fs::temp_directory_path() / "servo-fuzz-corpus-files";
    fs::create_directories(scratch);
    DeviceSessions(corpus, WriteSessionFiles(scratch.string()));
    fs::remove_all(scratch);
    std::cout << "Wrote " << corpus.Count() << " seeds under " << argv[1] << "\n";
    return 0;
}
