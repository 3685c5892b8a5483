// The settings table: every value a setting can take reaches the block and comes back as the
// same count, typed values snap to what the servo stores, settings files are held to the ranges,
// and the README's table is the table the code has.

#include "cli/Settings.h"

#include "cli/NumberText.h"
#include "params/EditorModel.h"
#include "sim/SimServo.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace servo::cli {
namespace {

// The four families whose settings are checked, one after another, by the round-trip test below.
constexpr ServoFamily EditorFamilies[] = {ServoFamily::FamilyA, ServoFamily::FamilyB, ServoFamily::FamilyC,
                                          ServoFamily::FamilyD};

// Whole, Percent and Seconds settings are the numeric kinds; choice words and booleans go through
// other tests.
bool IsNumber(const Setting& s) {
    return s.kind == SettingKind::Whole || s.kind == SettingKind::Percent || s.kind == SettingKind::Seconds;
}

// Values to type for a number setting: a fine grid over and beyond its range, and every count's
// exact value.
std::vector<std::string> TypedValues(const Setting& s, const SettingRange& r) {
    std::vector<std::string> typed;
    // Whole settings step by halves, so ties such as 100.5 are typed. The others step by 0.001,
    // the three decimals FormatNumber prints. The grid runs 3 past each end of the range so
    // clamping at both ends is exercised.
    const double step = s.kind == SettingKind::Whole ? 0.5 : 0.001;
    for (double v = r.min - 3; v <= r.max + 3; v += step)
        typed.push_back(FormatNumber(v, 3));
    // Adds the exact value of every count from 0 to 255: count*100/255 for percent, count times
    // the unit's seconds per count for time. Whole settings add nothing here because the half-step
    // grid already covers them.
    for (int count = 0; count <= 255; ++count) {
        if (s.kind == SettingKind::Percent)
            typed.push_back(FormatNumber(count * 100.0 / 255.0, 3));
        if (s.kind == SettingKind::Seconds)
            typed.push_back(FormatNumber(count * params::SecondsPerCount(r.unit), 3));
    }
    return typed;
}

// A editors state as a servo of the family shows it, with FamilyA's protection on so that its
// levels are stored.
struct ShownServo {
    // The block is set before ShowBlock, so the editors start from exactly the bytes the simulated
    // servo holds.
    explicit ShownServo(ServoFamily family) : family(family), servo(family) {
        if (family == ServoFamily::FamilyA)
            servo.block[37] |= 0x80;
        editors.ShowBlock(family, servo.block);
    }
    // Stores the value, writes the editors into the block and shows the block again: the count
    // the setting then holds.
    int ThroughBlock(const Setting& s, const SettingValue& value) {
        // The order matters. The value goes into the editor state, that state is laid onto the
        // block, and the block is shown again. The count read back therefore comes from the bytes,
        // not from the state just stored. If ReadSettings does not list the setting, -1 is
        // returned and the caller's comparison fails.
        StoreSetting(s, value, editors.Values(), family);
        editors.ApplyEditors(family, servo.block);
        editors.ShowBlock(family, servo.block);
        for (const NamedSetting& shown : ReadSettings(editors.Values(), family))
            if (shown.setting == &s)
                return shown.value.count;
        return -1;
    }
    ServoFamily family;
    sim::SimServo servo;
    params::EditorModel editors;
};

TEST(Settings, EveryTypedNumberSnapsToAStoredValueThatSurvivesTheBlock) {
    // How many values each setting can store: its counts within the editor's range.
    const std::map<std::pair<std::string_view, ServoFamily>, std::size_t> storable = {
        {{"level1_time", ServoFamily::FamilyA}, 251},  // 0..250 counts of 0.102 s (25.5 s)
        {{"level1_time", ServoFamily::FamilyB}, 234},  // 0..233 counts of 0.077 s (18 s)
        {{"level1_time", ServoFamily::FamilyD}, 255},  // 0..254 counts of 0.077 s (19.6 s)
        {{"level1_power", ServoFamily::FamilyA}, 254}, // 2..255: 1 % stores 2
        {{"pwm_power", ServoFamily::FamilyA}, 231},    // 25..255
        {{"pwm_power", ServoFamily::FamilyC}, 254},    // 2..255
        {{"pwm_power", ServoFamily::FamilyD}, 255},    // 1..255
        {{"protection_time", ServoFamily::FamilyC}, 256}, {{"damping", ServoFamily::FamilyA}, 551},
        {{"neutral", ServoFamily::FamilyD}, 29},
    };
    for (const ServoFamily family : EditorFamilies) {
        for (const Setting& s : AllSettings()) {
            const auto range = s.RangeIn(family);
            // A setting the family lacks has no range and is skipped, as are non-numeric kinds.
            if (!range || !IsNumber(s))
                continue;
            SCOPED_TRACE(std::string(s.name) + " in " + FamilyName(family));
            // One servo serves every count of this setting, so each ThroughBlock call writes over
            // what the previous one left in the same block.
            ShownServo servo(family);
            // Keyed by count, so each distinct stored count keeps one representative value; the
            // map's size is the number of storable values reached.
            std::map<int, SettingValue> counts;
            for (const std::string& typed : TypedValues(s, *range)) {
                // Every typed value must parse, even one outside the range, because typed input is
                // limited to the range and snapped rather than refused.
                const ParsedValue snapped = ParseTypedValue(s, typed, family);
                ASSERT_TRUE(snapped.value) << typed << ": " << snapped.error;
                const std::string shown = FormatValue(s, *snapped.value, family);
                // The value shown is the value stored: typing it again changes nothing, and a
                // settings file may hold it.
                const ParsedValue again = ParseTypedValue(s, shown, family);
                // Typing the shown text back must give the same count; snapping is idempotent.
                ASSERT_EQ(again.value->count, snapped.value->count) << typed << " -> " << shown;
                // The settings-file path takes the shown text as a plain number and must accept it
                // without snapping, so every shown value is in range.
                const ParsedValue strict =
                    ParseStrictValue(s, StrictInput::Number(*ParseNumber(shown)), family);
                ASSERT_TRUE(strict.value) << shown << ": " << strict.error;
                ASSERT_EQ(strict.value->count, snapped.value->count) << shown;
                counts[snapped.value->count] = *snapped.value;
            }
            // Each distinct count must come back unchanged after a write into the block and a
            // fresh read.
            for (const auto& [count, value] : counts)
                ASSERT_EQ(servo.ThroughBlock(s, value), count) << "count " << count;
            const auto expected = storable.find({s.name, family});
            // Pairs not in the table are not counted.
            if (expected != storable.end()) {
                EXPECT_EQ(counts.size(), expected->second);
            }
        }
    }
}

// What the command line prints after a read is the text of the count read, the window's text,
// and typed back it stores the same count. A count beyond the range (FamilyB 240, 18.48 s) prints
// as the range's top count (233, "17.94"), which a write stores.
TEST(Settings, EveryTimeCountReadPrintsTheTextThatTypedBackStoresIt) {
    // For each family: the byte that holds level1_time, and the top count its range allows.
    const struct {
        ServoFamily family;
        std::size_t at; // level1_time's byte
        int last;       // the range's top count
    } families[] = {
        {ServoFamily::FamilyA, 54, 250}, {ServoFamily::FamilyB, 15, 233}, {ServoFamily::FamilyD, 13, 254}};
    const Setting& s = *FindSetting("level1_time");
    for (const auto& f : families) {
        ShownServo servo(f.family);
        // The count unit comes from the family's range and gives the text a count is expected to
        // print as.
        const params::CountUnit unit = s.CountUnitIn(*s.RangeIn(f.family));
        for (int count = 0; count <= 255; ++count) {
            // The count is written straight into the byte and the block shown again, as a read
            // from a servo would do, including counts past the range.
            servo.servo.block[f.at] = static_cast<std::uint8_t>(count);
            servo.editors.ShowBlock(f.family, servo.servo.block);
            std::string printed;
            for (const NamedSetting& shown : ReadSettings(servo.editors.Values(), f.family))
                if (shown.setting == &s)
                    printed = FormatValue(s, shown.value, f.family);
            // Counts above the range print as the top count; for FamilyB, 240 prints as 233.
            const int stored = std::min(count, f.last);
            ASSERT_EQ(printed, params::CountText(unit, stored)) << FamilyName(f.family) << " count " << count;
            const ParsedValue typed = ParseTypedValue(s, printed, f.family);
            ASSERT_EQ(typed.value->count, stored) << FamilyName(f.family) << " " << printed;
        }
    }
    // Checks CountText on its own with a fixed count, apart from FormatValue, so the expected
    // texts above cannot drift along with it.
    EXPECT_EQ(params::CountText({params::CountQuantity::TimeSeconds, params::TimeUnit::Short}, 233), "17.94");
}

struct SnapCase {
    ServoFamily family;
    const char* name;
    const char* typed;
    const char* stored; // the value shown after snapping
};

TEST(Settings, TypedValuesAreLimitedThenTakeTheValueOfTheirStoredCount) {
    // The cases cover clamping at both ends, rounding between neighbouring counts, ties,
    // case-folded choice words, and booleans typed as "on" or "0".
    const SnapCase cases[] = {
        {ServoFamily::FamilyA, "level1_time", "1.45", "1.4"}, // stores 14 (1.428 s)
        {ServoFamily::FamilyA, "level1_time", "1.5", "1.5"},  // the text of 15 (1.530 s)
        {ServoFamily::FamilyA, "level1_time", "7.65", "7.7"}, // 75: 7.650 s, a tie
        {ServoFamily::FamilyA, "level1_time", "30", "25.5"},
        {ServoFamily::FamilyA, "level1_time", "-1", "0.0"},
        {ServoFamily::FamilyB, "level2_time", "1.5", "1.46"}, // stores 19
        {ServoFamily::FamilyB, "level2_time", "19.6", "17.94"},
        {ServoFamily::FamilyD, "level3_time", "19.6", "19.56"},
        {ServoFamily::FamilyB, "level1_power", "0.5", "0.8"}, // 1 % stores count 2 (0.784 %)
        {ServoFamily::FamilyB, "level1_power", "14.9", "14.9"},
        {ServoFamily::FamilyD, "level3_power", "150", "100.0"},
        {ServoFamily::FamilyA, "pwm_power", "5", "9.8"}, // count 25
        {ServoFamily::FamilyD, "pwm_power", "0.1", "0.4"},
        {ServoFamily::FamilyC, "pwm_power", "0", "0.8"},
        {ServoFamily::FamilyC, "protection_time", "6.44", "6.4"},
        {ServoFamily::FamilyC, "protection_time", "99", "25.5"},
        {ServoFamily::FamilyA, "neutral", "-40", "-25"},
        {ServoFamily::FamilyD, "neutral", "20", "14"},
        {ServoFamily::FamilyA, "travel", "100.5", "100"}, // halves to the even neighbour
        {ServoFamily::FamilyA, "travel", "101.5", "102"},
        {ServoFamily::FamilyD, "travel", "1", "130"},
        {ServoFamily::FamilyB, "travel_right", "300", "255"},
        {ServoFamily::FamilyA, "damping", "20", "50"},
        {ServoFamily::FamilyA, "soft_start_level", "12", "11"},
        {ServoFamily::FamilyB, "soft_start_level", "0", "0"},
        {ServoFamily::FamilyD, "sys_amp", "0", "6"},
        {ServoFamily::FamilyA, "sensitivity", "ULTRA-HIGH", "ultra-high"},
        {ServoFamily::FamilyB, "signal_mode", "Futaba-UR", "futaba-ur"},
        {ServoFamily::FamilyD, "lost_signal", "keep-position", "keep-position"},
        {ServoFamily::FamilyC, "inversion", "on", "true"},
        {ServoFamily::FamilyD, "soft_start", "0", "false"},
    };
    // The parse must succeed, and formatting its result must give the stored text, not the typed
    // one.
    for (const SnapCase& c : cases) {
        const Setting& s = *FindSetting(c.name);
        const ParsedValue parsed = ParseTypedValue(s, c.typed, c.family);
        ASSERT_TRUE(parsed.value) << c.name << "=" << c.typed << ": " << parsed.error;
        EXPECT_EQ(FormatValue(s, *parsed.value, c.family), c.stored)
            << c.name << "=" << c.typed << " in " << FamilyName(c.family);
    }
}

struct RefusalCase {
    ServoFamily family;
    const char* name;
    const char* typed;
    // When false, the value is a possible one that only this family refuses.
    bool usage; // no family takes it (found before connecting)
};

TEST(Settings, TypedValuesThatNoEditorTakesAreRefused) {
    // Cases marked false name a value or setting that some other family has, so the refusal can
    // only come once the family is known.
    const RefusalCase cases[] = {
        {ServoFamily::FamilyA, "signal_mode", "futaba-ur", false}, // FamilyB's only
        {ServoFamily::FamilyD, "signal_mode", "sanwa-sr", false},
        {ServoFamily::FamilyD, "lost_signal", "go-neutral", false},
        {ServoFamily::FamilyA, "travel_left", "100", false},
        {ServoFamily::FamilyB, "travel", "100", false},
        {ServoFamily::FamilyC, "neutral", "0", false},
        {ServoFamily::FamilyA, "soft_start", "true", false},
        {ServoFamily::FamilyA, "sensitivity", "fast", true},
        {ServoFamily::FamilyA, "travel", "wide", true},
        {ServoFamily::FamilyA, "travel", "nan", true},
        {ServoFamily::FamilyA, "travel", "0x20", true},
        {ServoFamily::FamilyA, "inversion", "maybe", true},
    };
    for (const RefusalCase& c : cases) {
        const Setting& s = *FindSetting(c.name);
        const ParsedValue parsed = ParseTypedValue(s, c.typed, c.family);
        EXPECT_FALSE(parsed.value) << c.name << "=" << c.typed;
        // The usage flag is compared only when the family has the setting at all.
        if (s.In(c.family)) {
            EXPECT_EQ(parsed.usageError, c.usage) << c.name << "=" << c.typed << ": " << parsed.error;
        }
        // IsPossibleValue ignores the family: it is true exactly for the values that are not usage
        // errors.
        EXPECT_EQ(IsPossibleValue(s, c.typed), !c.usage) << c.name << "=" << c.typed;
    }
}

TEST(Settings, SettingsFilesKeepToTheRangesAndTypes) {
    struct Case {
        ServoFamily family;
        const char* name;
        StrictInput input;
        // Each expected error is a substring to be found in the parser's error message, not the
        // whole text.
        const char* error; // empty: accepted
    };
    // Strict input is not snapped into the range. For FamilyA pwm_power, 9.804 and 9.8 (the texts
    // near count 25) are taken, but 9.75, below them, is out of range.
    const Case cases[] = {
        {ServoFamily::FamilyA, "travel", StrictInput::Number(255), ""},
        {ServoFamily::FamilyA, "travel", StrictInput::Number(256), "out of range"},
        {ServoFamily::FamilyD, "travel", StrictInput::Number(129), "out of range"},
        {ServoFamily::FamilyA, "travel", StrictInput::Number(100.5), "not a whole number"},
        {ServoFamily::FamilyA, "travel", StrictInput::Word("100"), "expected a number"},
        {ServoFamily::FamilyA, "pwm_power", StrictInput::Number(9.804), ""},
        {ServoFamily::FamilyA, "pwm_power", StrictInput::Number(9.8), ""}, // the text of count 25
        {ServoFamily::FamilyA, "pwm_power", StrictInput::Number(9.75), "out of range"},
        {ServoFamily::FamilyB, "level1_power", StrictInput::Number(0.8), ""}, // the text of count 2
        {ServoFamily::FamilyD, "pwm_power", StrictInput::Number(0.392), ""},
        {ServoFamily::FamilyB, "level1_time", StrictInput::Number(18), ""},
        {ServoFamily::FamilyB, "level1_time", StrictInput::Number(18.01), "out of range"},
        {ServoFamily::FamilyB, "level1_power", StrictInput::Number(0.9), "out of range"},
        {ServoFamily::FamilyA, "sensitivity", StrictInput::Word("low"), ""},
        {ServoFamily::FamilyA, "sensitivity", StrictInput::Number(3), "expected one of"},
        {ServoFamily::FamilyA, "signal_mode", StrictInput::Word("futaba-ur"), "not a choice of FamilyA"},
        {ServoFamily::FamilyC, "inversion", StrictInput::Boolean(true), ""},
        {ServoFamily::FamilyC, "inversion", StrictInput::Number(1), "expected true or false"},
        {ServoFamily::FamilyC, "travel", StrictInput::Number(100), "not a setting of FamilyC"},
    };
    for (const Case& c : cases) {
        const ParsedValue parsed = ParseStrictValue(*FindSetting(c.name), c.input, c.family);
        // An empty expected error means the value must be accepted; otherwise only the error text
        // is checked.
        if (*c.error == 0) {
            EXPECT_TRUE(parsed.value) << c.name << ": " << parsed.error;
        } else {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.name << ": " << parsed.error;
        }
    }
}

TEST(Settings, TheReadmeHasTheTableOfEverySetting) {
    // SERVO_SOURCE_DIR is pasted into the literal, so the README is read from the source tree, not
    // the build directory.
    std::ifstream readme(SERVO_SOURCE_DIR "/README.md");
    const std::string text{std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()};
    // An empty text means the README was not read, which is reported apart from a table that does
    // not match.
    ASSERT_FALSE(text.empty());
    // The whole generated table must appear word for word somewhere in the README.
    EXPECT_NE(text.find(SettingsTableMarkdown()), std::string::npos) << "README.md should hold this table:\n"
                                                                     << SettingsTableMarkdown();
}

// The words of a shell variable assigned in the completion script: local name="w1 w2 ...".
std::set<std::string> CompletionWords(const std::string& script, const std::string& assignment) {
    std::set<std::string> words;
    // Looks for the assignment followed by =" and returns an empty set when it is not there.
    const auto start = script.find(assignment + "=\"");
    if (start == std::string::npos)
        return words;
    // The 2 skips the equals sign and the opening quote.
    const auto from = start + assignment.size() + 2;
    // The words run up to the next quote; if there is none, find gives npos and substr takes the
    // rest of the script.
    std::istringstream list(script.substr(from, script.find('"', from) - from));
    // Words are split on whitespace into a set, so their order and repeats do not matter.
    for (std::string word; list >> word;)
        words.insert(word);
    return words;
}

TEST(Settings, BashCompletionKnowsEverySettingAndWord) {
    std::ifstream file(SERVO_SOURCE_DIR "/packaging/servo-programmer-cli.bash-completion");
    const std::string script{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(script.empty());
    std::set<std::string> names, words;
    // Every setting's name is collected. For each choice setting, its case arm `name) values="`
    // must also be present, with the same words as the setting, compared as sets.
    for (const Setting& s : AllSettings()) {
        names.insert(std::string(s.name));
        if (s.kind == SettingKind::Choice) {
            const std::string line = std::string(s.name) + ") values=\"";
            const auto at = script.find(line);
            ASSERT_NE(at, std::string::npos) << s.name;
            std::set<std::string> listed;
            std::istringstream list(
                script.substr(at + line.size(), script.find('"', at + line.size()) - at - line.size()));
            for (std::string word; list >> word;)
                listed.insert(word);
            EXPECT_EQ(listed, std::set<std::string>(s.words.begin(), s.words.end())) << s.name;
        }
    }
    // The completion's settings list must match the names exactly: a missing name and an extra one
    // both fail.
    EXPECT_EQ(CompletionWords(script, "local settings"), names);
}

} // namespace
} // namespace servo::cli
