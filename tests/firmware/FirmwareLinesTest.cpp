/*
 * Table-driven tests for splitting decrypted firmware text into lines. Each SplitCase gives a
 * plain text and the lines that both SplitFirmwareLines and SplitFirmwareText must yield. For
 * SplitFirmwareText it also gives the index of a NUL that has more than NULs behind it. The table
 * fixes these rules: CR, LF and CRLF each end one line; LF followed by CR is two ends; blank
 * lines, surrounding whitespace and non-ASCII bytes are kept; a NUL ends the text.
 */
#include "firmware/FirmwareLines.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace servo::firmware {
namespace {

using namespace std::string_literals;

struct SplitCase {
    const char* name;
    std::string plain;
    std::vector<std::string> lines;
    // Empty when there is no NUL or only NULs follow it. "a\r\nb\0c\r\nd\r\n" gives 1, the index
    // of line "b". "a\r\nb\0\0\0" and "a\r\n\0" give nullopt.
    std::optional<std::size_t> nulBeforeMoreText =
        std::nullopt; // the line of a NUL with more than NULs behind it
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

// Views the string's characters as bytes without copying, so the span is valid only while the
// string lives; here that string is the test parameter, which outlives each check.
std::span<const std::uint8_t> Bytes(const std::string& plain) {
    return std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
}

class SplitFirmwareLinesTest : public testing::TestWithParam<SplitCase> {};

// Both entry points are held to the same expected lines, so the lines-only function cannot drift
// from the one that also reports the NUL.
TEST_P(SplitFirmwareLinesTest, SplitsAsATextFileLoadedLineByLine) {
    EXPECT_EQ(SplitFirmwareLines(Bytes(GetParam().plain)), GetParam().lines);
    const SplitText text = SplitFirmwareText(Bytes(GetParam().plain));
    EXPECT_EQ(text.lines, GetParam().lines);
    EXPECT_EQ(text.nulBeforeMoreText, GetParam().nulBeforeMoreText);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitFirmwareLinesTest,
    testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"CrLf", "@0A1B\r\n$0102\r\n", {"@0A1B", "$0102"}},
                    SplitCase{"Lf", "@0A1B\n$0102\n", {"@0A1B", "$0102"}},
                    SplitCase{"Cr", "@0A1B\r$0102\r", {"@0A1B", "$0102"}},
                    SplitCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                    SplitCase{"LastLineWithoutTerminator", "a\r\nb", {"a", "b"}},
                    SplitCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"BlankLinesKept", "a\r\n\r\n\nb\r\n\r\n", {"a", "", "", "b", ""}},
                    SplitCase{"OnlyATerminator", "\r\n", {""}},
                    SplitCase{"NulEndsTheText", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}, 1},
                    SplitCase{"NulRightAfterTerminator", "a\r\n\0b"s, {"a"}, 1},
                    SplitCase{"NulFirst", "\0a\r\n"s, {}, 0},
                    SplitCase{"OnlyNulsAfterTheNul", "a\r\nb\0\0\0"s, {"a", "b"}},
                    SplitCase{"NulAtTheVeryEnd", "a\r\n\0"s, {"a"}},
                    SplitCase{"NotTrimmed", "  :10 \t\r\n", {"  :10 \t"}},
                    SplitCase{"BytesKeptAsTheyAre", "\xB5\xFF@\r\n", {"\xB5\xFF@"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace servo::firmware
