/*
 * Checks how ParseControlLine turns one text line of the simulator's control channel into a
 * ControlCommand or an error. Each test feeds lines in and inspects the ParsedControlLine it gets
 * back. On success the command is set. Otherwise the error explains the failure, and it stays
 * empty for a blank line. Fault lines are compared field by field with a FaultRule. Short-reply
 * lines are judged by which exchanges their ShortReplyRule hits. Other commands are checked by
 * kind, milliseconds and path.
 */
#include "sim/uhid/ControlCommand.h"

#include <gtest/gtest.h>

namespace servo::sim::uhid {
namespace {

using Kind = ControlCommand::Kind;

// One table row: a control line and the FaultRule fields it must produce. The rows show that an
// omitted or "any" command byte gives std::nullopt, and that an omitted occurrence and count give
// 0 and 1.
struct FaultLine {
    const char* line;
    FaultKind kind;
    std::optional<std::uint8_t> command;
    int occurrence;
    int count;
};

class FaultLineTest : public ::testing::TestWithParam<FaultLine> {};

TEST_P(FaultLineTest, BecomesTheRuleItNames) {
    const FaultLine& c = GetParam();
    ParsedControlLine parsed = ParseControlLine(c.line);
    // An assertion rather than an expectation, so the test stops before the empty command is
    // dereferenced below; the parser's error says why.
    ASSERT_TRUE(parsed.command) << parsed.error;
    ASSERT_EQ(parsed.command->kind, Kind::Fault);
    ASSERT_TRUE(parsed.command->fault);
    const FaultRule& rule = *parsed.command->fault;
    EXPECT_EQ(rule.kind, c.kind);
    EXPECT_EQ(rule.command, c.command);
    EXPECT_EQ(rule.occurrence, c.occurrence);
    EXPECT_EQ(rule.count, c.count);
}

// The rows also show that the parser accepts leading and trailing spaces, a tab between words, a
// trailing \r, and hex bytes in either case with or without 0x.
INSTANTIATE_TEST_SUITE_P(
    Lines, FaultLineTest,
    ::testing::Values(FaultLine{"fault late-reply", FaultKind::LateReply, std::nullopt, 0, 1},
                      FaultLine{"fault late-reply 8A", FaultKind::LateReply, 0x8A, 0, 1},
                      FaultLine{"  fault\tno-answer 0xcd 2 3 ", FaultKind::NoAnswer, 0xCD, 2, 3},
                      FaultLine{"fault write-fails any 1 0", FaultKind::WriteFails, std::nullopt, 1, 0},
                      FaultLine{"fault read-fails 82", FaultKind::ReadFails, 0x82, 0, 1},
                      FaultLine{"fault refused 9a", FaultKind::Refused, 0x9A, 0, 1},
                      FaultLine{"fault error-flag CB", FaultKind::ErrorFlag, 0xCB, 0, 1},
                      FaultLine{"fault unplug-before-reply 82 5\r", FaultKind::UnplugBeforeReply, 0x82, 5,
                                1}));

// Round trip: each listed kind's word from FaultKindWord, placed after "fault", must parse back to
// that same kind.
TEST(ControlLineTest, EveryFaultKindHasAWordThatParsesBackToIt) {
    for (FaultKind kind :
         {FaultKind::WriteFails, FaultKind::ReadFails, FaultKind::NoAnswer, FaultKind::Refused,
          FaultKind::ErrorFlag, FaultKind::UnplugBeforeReply, FaultKind::LateReply}) {
        ParsedControlLine parsed = ParseControlLine(std::string("fault ") + FaultKindWord(kind));
        ASSERT_TRUE(parsed.command) << FaultKindWord(kind) << ": " << parsed.error;
        EXPECT_EQ(parsed.command->fault->kind, kind);
    }
}

// Hits is called once per exchange, in order, so the rule counts matching exchanges. In
// "short-reply 5 cd 1" over {CD, 8A, CD, CD}, only CD counts: the first CD is occurrence 0 and is
// skipped, the second is hit, and count 1 lets the last one pass. With count 0, as in "1 0xCD 0
// 0", every CD from occurrence 0 on is hit.
TEST(ControlLineTest, ShortRepliesHitTheExchangesTheyName) {
    struct Case {
        const char* line;
        std::vector<std::uint8_t> codes; // the exchanges' command codes, in order
        // The expected result of Hits for each code in codes, position by position.
        std::vector<bool> hits;
    };
    for (const Case& c : {
             Case{"short-reply 20", {0x8A, 0xCD, 0xCD}, {true, false, false}},
             Case{"short-reply 20 CD", {0x8A, 0xCD, 0xCD}, {false, true, false}},
             Case{"short-reply 5 cd 1", {0xCD, 0x8A, 0xCD, 0xCD}, {false, false, true, false}},
             Case{"short-reply 63 any 1 2", {0x8A, 0xCD, 0xCB, 0x8A}, {false, true, true, false}},
             Case{"short-reply 1 0xCD 0 0", {0xCD, 0x8A, 0xCD, 0xCD}, {true, false, true, true}},
             Case{"small-report", {0x8A, 0xCD}, {true, false}},
             Case{"small-report CD 0 0", {0xCD, 0x8A, 0xCD}, {true, false, true}},
         }) {
        ParsedControlLine parsed = ParseControlLine(c.line);
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.error;
        ASSERT_EQ(parsed.command->kind, Kind::ShortReply) << c.line;
        ShortReplyRule rule = *parsed.command->shortReply;
        // Both spellings give Kind::ShortReply; AsSmallReport must be true exactly for lines
        // written as "small-report", which takes no leading number.
        EXPECT_EQ(rule.AsSmallReport(), std::string_view(c.line).starts_with("small-report")) << c.line;
        std::vector<bool> hits;
        for (std::uint8_t code : c.codes)
            hits.push_back(rule.Hits(code));
        EXPECT_EQ(hits, c.hits) << c.line;
    }
    // Each of these must yield no command and a non-empty error. The first number must lie in
    // 1..63, so 0 and 64 fail, and five or more arguments are too many.
    for (const char* wrong :
         {"short-reply", "short-reply 0", "short-reply 64", "short-reply x", "short-reply 20 ZZ",
          "short-reply 20 CD x", "short-reply 20 CD 1 2 3", "small-report ZZ", "small-report CD 1 2 3"}) {
        ParsedControlLine parsed = ParseControlLine(wrong);
        EXPECT_FALSE(parsed.command) << wrong;
        EXPECT_FALSE(parsed.error.empty()) << wrong;
    }
}

// Only late-ms sets milliseconds, and only save-flash and save-block set path. The rest keep 0 and
// "", and no command here carries a fault.
TEST(ControlLineTest, CommandsWithoutFaults) {
    struct Case {
        const char* line;
        Kind kind;
        int milliseconds;
        const char* path;
    };
    for (const Case& c :
         {Case{"plug", Kind::Plug, 0, ""}, Case{"unplug\r", Kind::Unplug, 0, ""},
          Case{"servo in", Kind::ServoIn, 0, ""}, Case{"servo out", Kind::ServoOut, 0, ""},
          Case{"clear-faults", Kind::ClearFaults, 0, ""}, Case{"late-ms 1500", Kind::LateMs, 1500, ""},
          Case{"save-flash /tmp/flash.bin", Kind::SaveFlash, 0, "/tmp/flash.bin"},
          Case{"save-block out/block.bin", Kind::SaveBlock, 0, "out/block.bin"},
          Case{"quit", Kind::Quit, 0, ""}}) {
        ParsedControlLine parsed = ParseControlLine(c.line);
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command->kind, c.kind) << c.line;
        EXPECT_EQ(parsed.command->milliseconds, c.milliseconds) << c.line;
        EXPECT_EQ(parsed.command->path, c.path) << c.line;
        EXPECT_FALSE(parsed.command->fault) << c.line;
    }
}

// A blank or whitespace-only line gives neither a command nor an error, so a caller can tell
// "nothing to do" apart from "wrong".
TEST(ControlLineTest, ABlankLineIsNothingAndAWrongOneSaysWhy) {
    for (const char* blank : {"", "   ", "\r", " \t "}) {
        ParsedControlLine parsed = ParseControlLine(blank);
        EXPECT_FALSE(parsed.command);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    }
    struct Case {
        const char* line;
        const char* saying;
    };
    // Each expected text only has to appear somewhere in the error, found with find. "18A" has
    // three digits, so it is not a byte, and "-1" is rejected as a count.
    for (const Case& c :
         {Case{"unplugg", "unknown command 'unplugg'"}, Case{"plug now", "takes no arguments"},
          Case{"fault", "usage: fault"}, Case{"fault slow-reply", "unknown fault kind 'slow-reply'"},
          Case{"fault late-reply 18A", "is not a hexadecimal byte"},
          Case{"fault late-reply 8G", "is not a hexadecimal byte"},
          Case{"fault late-reply 8A -1", "is not a number"},
          Case{"fault late-reply 8A 0 x", "is not a number"},
          Case{"fault late-reply 8A 0 1 2", "usage: fault"}, Case{"servo", "usage: servo in|out"},
          Case{"servo sideways", "usage: servo in|out"}, Case{"late-ms soon", "usage: late-ms"},
          Case{"late-ms", "usage: late-ms"}, Case{"save-flash", "usage: save-flash FILE"},
          Case{"save-block a b", "usage: save-block FILE"}}) {
        ParsedControlLine parsed = ParseControlLine(c.line);
        EXPECT_FALSE(parsed.command) << c.line;
        EXPECT_NE(parsed.error.find(c.saying), std::string::npos) << c.line << " -> " << parsed.error;
    }
}

} // namespace
} // namespace servo::sim::uhid
