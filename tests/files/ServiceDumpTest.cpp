/*
 * Tests service dumps in two layers: ParseServiceDump on plain text, then ImportServiceDump on
 * files encrypted by EncryptDumpText and chosen through a scripted open dialog. A dump is text
 * lines: a marker, a version (1 passes, 2 is refused), the servo name matched without regard to
 * case, a byte count, then one hex byte per line. The parse returns a Kind, the bytes and a
 * message. The import ends as Imported, Refused (logged, or silent for a cancelled dialog or an
 * oversized file) or Aborted (an error shown), and writes the 95-byte destination only after every
 * line was read.
 */
#include "files/ServiceDump.h"
#include "session/ButtonCommands.h"

#include "support/HexBytes.h"
#include "support/RecordingLinkView.h"
#include "support/ServiceDumps.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace servo::testing {
namespace {

using files::DumpParse;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Pads the text with zeros to 512 bytes, the part of a file the import hands the parser, so each
// case sees the trailing zeros a decrypted dump has.
DumpParse Parse(const std::string& text, const std::string& servoName = "SV-A100",
                std::size_t capacity = 95) {
    std::vector<std::uint8_t> plain(text.begin(), text.end());
    plain.resize(512, 0);
    return files::ParseServiceDump(plain, servoName, capacity);
}

// The marker from cipher as a string, so cases can append lines to it or change its case.
const std::string Marker(cipher::DumpMarker);

struct ParseCase {
    const char* name;
    std::string text;
    DumpParse::Kind kind;
    std::vector<std::uint8_t> bytes;
    // For a failing case, a part the message must contain; ignored for Ok, whose message must be
    // empty.
    const char* message;
};

// Spells the kind for PrintTo; "?" comes back only for a value outside the enum.
const char* KindName(DumpParse::Kind kind) {
    switch (kind) {
    case DumpParse::Kind::Ok:
        return "Ok";
    case DumpParse::Kind::WrongMarker:
        return "WrongMarker";
    case DumpParse::Kind::WrongHeader:
        return "WrongHeader";
    case DumpParse::Kind::BadCount:
        return "BadCount";
    case DumpParse::Kind::Malformed:
        return "Malformed";
    }
    return "?";
}

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name << ": " << QuotedText(c.text) << " -> " << KindName(c.kind) << ", bytes ["
        << HexBytes(c.bytes) << "], message " << QuotedText(c.message);
}

// A whole parameter block: as many bytes as the parse is given room for.
const std::vector<std::uint8_t> FullBlock = [] {
    // 0xA0 + 3i wraps past 255 yet gives 95 distinct values, since no two multiples of 3 below 285
    // differ by 256, so a lost or moved byte shows.
    std::vector<std::uint8_t> bytes(95);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(0xA0 + 3 * i);
    return bytes;
}();

class ParseServiceDumpTest : public ::testing::TestWithParam<ParseCase> {};

// An Ok case must match its bytes exactly; other cases check only that the message holds the
// expected part.
TEST_P(ParseServiceDumpTest, ChecksTheHeaderAndReadsOneByteALine) {
    const ParseCase& c = GetParam();
    DumpParse parse = Parse(c.text);
    EXPECT_EQ(parse.kind, c.kind);
    if (c.kind == DumpParse::Kind::Ok) {
        EXPECT_EQ(parse.bytes, c.bytes);
        EXPECT_EQ(parse.message, "") << "a good dump carries no message";
    } else {
        EXPECT_THAT(parse.message, HasSubstr(c.message));
    }
}

// The unsigned char cast keeps tolower defined for bytes above 127.
std::string Lower(std::string s) {
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseServiceDumpTest,
    ::testing::Values(
        ParseCase{"Good",
                  Marker + "\r\n1\r\nSV-A100\r\n3\r\n0A\r\nff\r\n00\r\n",
                  DumpParse::Kind::Ok,
                  {0x0A, 0xFF, 0},
                  ""},
        ParseCase{
            "MarkerAndNameInOtherCase", Lower(Marker) + "\n1\nsv-a100\n1\n7\n", DumpParse::Kind::Ok, {7}, ""},
        ParseCase{"LoneCarriageReturns", Marker + "\r1\rSV-A100\r1\r42", DumpParse::Kind::Ok, {0x42}, ""},
        ParseCase{
            "ThreeDigitsKeepTheLow8Bits", Marker + "\n1\nSV-A100\n1\n1AB\n", DumpParse::Kind::Ok, {0xAB}, ""},
        ParseCase{"NoBytes", Marker + "\n1\nSV-A100\n0\n", DumpParse::Kind::Ok, {}, ""},
        ParseCase{
            "LinesAfterTheBytesIgnored", Marker + "\n1\nSV-A100\n1\n05\nzz\n", DumpParse::Kind::Ok, {5}, ""},
        ParseCase{"WrongMarker",
                  "OTHER\n1\nSV-A100\n0\n",
                  DumpParse::Kind::WrongMarker,
                  {},
                  "Error 701:Can't Open config file!"},
        ParseCase{"Empty", "", DumpParse::Kind::WrongMarker, {}, "Error 701:Can't Open config file!"},
        ParseCase{"VersionTwo",
                  Marker + "\n2\nSV-A100\n0\n",
                  DumpParse::Kind::WrongHeader,
                  {},
                  "Error 702:Incorrect config file!"},
        ParseCase{"AnotherServo",
                  Marker + "\n1\nSV-B200\n0\n",
                  DumpParse::Kind::WrongHeader,
                  {},
                  "Error 702:Incorrect config file!"},
        ParseCase{
            "NameNotTrimmed", Marker + "\n1\nSV-A100 \n0\n", DumpParse::Kind::WrongHeader, {}, "Error 702"},
        ParseCase{"CountOfTheWholeBlock", DumpText("SV-A100", FullBlock), DumpParse::Kind::Ok, FullBlock, ""},
        ParseCase{"CountAboveTheBlock", Marker + "\n1\nSV-A100\n96\n", DumpParse::Kind::BadCount, {}, "96"},
        ParseCase{"NegativeCount", Marker + "\n1\nSV-A100\n-1\n", DumpParse::Kind::BadCount, {}, "-1"},
        ParseCase{"VersionNotANumber",
                  Marker + "\nx\nSV-A100\n0\n",
                  DumpParse::Kind::Malformed,
                  {},
                  "service dump line 2"},
        ParseCase{"CountNotANumber",
                  Marker + "\n1\nSV-A100\n1 2\n",
                  DumpParse::Kind::Malformed,
                  {},
                  "service dump line 4"},
        ParseCase{"ByteNotHex",
                  Marker + "\n1\nSV-A100\n2\n01\nG1\n",
                  DumpParse::Kind::Malformed,
                  {},
                  "service dump line 6"},
        ParseCase{"TooFewLines",
                  Marker + "\n1\nSV-A100\n3\n01\n02\n",
                  DumpParse::Kind::Malformed,
                  {},
                  "service dump line 7 is missing"},
        ParseCase{
            "NoNameLine", Marker + "\n1", DumpParse::Kind::Malformed, {}, "service dump line 3 is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

class ImportServiceDumpTest : public ::testing::Test {
protected:
    // The import of the file the scripted open dialog answers; a refusal's line goes to the log
    // and an abort's error to the error display, as the commands announce them.
    files::ImportResult Import(const std::string& servoName = "SV-A100") {
        // The reason and the error go to different lists, so a test can tell a refusal from an
        // abort by which list grew.
        const files::DumpImport import = files::ImportServiceDump(
            platform.OpenFileDialog(session::ServiceDumpFilter), destination, servoName, aes);
        if (!import.reason.empty())
            view.LogMessage(import.reason);
        if (!import.error.empty())
            platform.ShowError(import.error);
        return import.result;
    }
    // Pads the ciphertext to padTo bytes, 512 by default, so the file covers the import's 512-byte
    // read; a longer ciphertext is kept whole.
    std::string DumpFile(const std::string& text, std::size_t padTo = 512) {
        std::vector<std::uint8_t> file = EncryptDumpText(text);
        file.resize(std::max(padTo, file.size()), 0x5A);
        return dir.Write("dump.svc", file);
    }

    TempDir dir;
    ScriptedPlatform platform;
    RecordingLinkView view;
    cipher::TXAes aes{platform};
    // The 0xEE fill shows which destination bytes an import wrote.
    std::array<std::uint8_t, 95> destination = [] {
        std::array<std::uint8_t, 95> d{};
        d.fill(0xEE);
        return d;
    }();
};

// The name in lower case still matches SV-A100; only the three dump bytes are stored, and byte 3
// keeps the fill.
TEST_F(ImportServiceDumpTest, StoresTheBytesAndLeavesTheRestOfTheDestination) {
    platform.openAnswers.push_back(DumpFile(DumpText("sv-a100", {1, 2, 3})));
    EXPECT_EQ(Import(), files::ImportResult::Imported);
    EXPECT_THAT(platform.openFilterIndexes, ElementsAre(3));
    EXPECT_EQ(destination[0], 1);
    EXPECT_EQ(destination[2], 3);
    EXPECT_EQ(destination[3], 0xEE);
    EXPECT_TRUE(view.log.empty());
}

// A 1024-byte file is still read, using its first 512 bytes; at 1025 the import refuses with no
// log line and no error.
TEST_F(ImportServiceDumpTest, UsesTheFirst512BytesOfAFileUpTo1024AndRefusesLargerOnesSilently) {
    platform.openAnswers.push_back(DumpFile(DumpText("SV-A100", {9}), 1024));
    EXPECT_EQ(Import(), files::ImportResult::Imported);
    EXPECT_EQ(destination[0], 9);

    destination.fill(0xEE);
    platform.openAnswers.push_back(DumpFile(DumpText("SV-A100", {9}), 1025));
    EXPECT_EQ(Import(), files::ImportResult::Refused);
    EXPECT_EQ(destination[0], 0xEE);
    EXPECT_TRUE(view.log.empty());
    EXPECT_TRUE(platform.errors.empty());
}

struct RefusalCase {
    const char* name;
    std::string text;
    const char* logLine;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name << ": " << QuotedText(c.text) << " -> " << QuotedText(c.logLine);
}

// Reuses the import fixture, with each case's dump text as its parameter.
class ImportRefusalTest : public ImportServiceDumpTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal logs one line and leaves all 95 destination bytes at the fill.
TEST_P(ImportRefusalTest, ARefusedDumpIsLoggedAndStoresNothing) {
    platform.openAnswers.push_back(DumpFile(GetParam().text));
    EXPECT_EQ(Import(), files::ImportResult::Refused);
    ASSERT_EQ(view.log.size(), 1u);
    EXPECT_THAT(view.log[0], HasSubstr(GetParam().logLine));
    EXPECT_TRUE(std::all_of(destination.begin(), destination.end(), [](auto b) { return b == 0xEE; }));
}

// The count case holds 96 bytes, one more than the 95-byte capacity, which gives Error 703.
INSTANTIATE_TEST_SUITE_P(
    Dumps, ImportRefusalTest,
    ::testing::Values(RefusalCase{"AnotherServo", DumpText("SV-B200", {1}),
                                  "Error 702:Incorrect config file!"},
                      RefusalCase{"WrongMarker", DumpText("SV-A100", {1}, "WRONG"), "Error 701"},
                      RefusalCase{"CountAboveTheBlock", DumpText("SV-A100", std::vector<std::uint8_t>(96, 1)),
                                  "Error 703"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain 95-byte file is decrypted like a dump; the result lacks the marker, so it is refused
// with Error 701.
TEST_F(ImportServiceDumpTest, AParameterFileChosenByMistakeDecryptsToNoise) {
    std::vector<std::uint8_t> raw(95, 0x11);
    platform.openAnswers.push_back(dir.Write("params.svo", raw));
    EXPECT_EQ(Import(), files::ImportResult::Refused);
    EXPECT_THAT(view.log, ElementsAre("Error 701:Can't Open config file!"));
}

TEST_F(ImportServiceDumpTest, AMalformedDumpIsReportedByLineAndStoresNothing) {
    platform.openAnswers.push_back(DumpFile(Marker + "\r\n1\r\nSV-A100\r\n3\r\n01\r\n02\r\nxyz\r\n"));
    EXPECT_EQ(Import(), files::ImportResult::Aborted);
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_THAT(platform.errors[0], HasSubstr("service dump line 7"));
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(destination[0], 0xEE) << "nothing stored before every line was read";
}

// A dump has no checksum: in CBC a changed cipher byte garbles its own block and changes the
// same bit of the next one. Every one-bit change of a whole dump, at every byte, either is
// refused with nothing stored or imports exactly the dump's bytes: never a changed value.
TEST_F(ImportServiceDumpTest, EveryOneBitCorruptionIsRefusedOrImportsTheSameBytes) {
    // FullBlock makes the dump long enough that corruptions hit both the text and the zeros behind
    // it.
    const std::vector<std::uint8_t> good = EncryptDumpText(DumpText("SV-A100", FullBlock));
    int refused = 0, same = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Flips the lowest and the highest bit of each byte.
        for (std::uint8_t mask : {0x01, 0x80}) {
            std::vector<std::uint8_t> corrupt = good;
            corrupt[at] ^= mask;
            // Refilled on every pass so each import is judged alone.
            destination.fill(0xEE);
            platform.openAnswers.push_back(dir.Write("corrupt.svc", corrupt));
            const files::ImportResult result = Import();
            if (result == files::ImportResult::Imported) {
                // An import that succeeds must have stored exactly FullBlock; any other value
                // fails at once with the byte and mask named.
                ASSERT_TRUE(std::equal(FullBlock.begin(), FullBlock.end(), destination.begin()))
                    << "byte " << at << " ^ " << int{mask} << " imported other bytes";
                ++same;
            } else {
                // A refused or aborted import must have stored nothing at all.
                ASSERT_TRUE(
                    std::all_of(destination.begin(), destination.end(), [](auto b) { return b == 0xEE; }))
                    << "byte " << at << " ^ " << int{mask} << " was refused after storing bytes";
                ++refused;
            }
        }
    }
    // The text fills the first blocks: a change there is refused. A change in the zeros behind
    // the text's end changes nothing the import reads.
    EXPECT_GT(refused, 0);
    EXPECT_GT(same, 0);
}

// No answer queued means the dialog is cancelled and the import is Refused; a folder and a missing
// file both abort, adding one error each, and the folder's error mentions "folder".
TEST_F(ImportServiceDumpTest, CancelledOrUnreadableChoices) {
    EXPECT_EQ(Import(), files::ImportResult::Refused); // dialog cancelled
    platform.openAnswers.push_back(dir.Path().string());
    EXPECT_EQ(Import(), files::ImportResult::Aborted);
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_THAT(platform.errors[0], HasSubstr("folder"));
    platform.openAnswers.push_back(dir.File("missing.svc"));
    EXPECT_EQ(Import(), files::ImportResult::Aborted);
    EXPECT_EQ(platform.errors.size(), 2u);
}

} // namespace
} // namespace servo::testing
